#pragma once
// The sprites of one group as thumbnails: one row per sprite, in archive
// order, showing the picture with the sprite's number below it.

#include <QAbstractListModel>
#include <QList>
#include <QPixmap>

class QSprites;

class QThumbModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit QThumbModel(QObject* parent = nullptr);
    ~QThumbModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Decoration: the thumbnail; display: the sprite's number as an int.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The rows of that group's sprites, each picture fitted into size x size.
    bool setGroup(const QSprites* sprites, quint16 group, int size);
    quint16 number(int row) const { return m_rows.at(row).number; }

private:
    struct Row
    {
        QPixmap thumbnail;
        quint16 number = 0;
    };
    QList<Row> m_rows;
};
