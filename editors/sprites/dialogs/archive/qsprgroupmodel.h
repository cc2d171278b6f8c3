#pragma once
// The distinct sprite groups of an archive, in the order they first occur,
// one row each; the display text is the bare group number.

#include <QAbstractListModel>
#include <QList>

class QSprites;

class QSprGroupModel : public QAbstractListModel
{
    Q_OBJECT
public:
    QSprGroupModel(const QSprites* sprites, QObject* parent);
    ~QSprGroupModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QList<int> m_groups;
};
