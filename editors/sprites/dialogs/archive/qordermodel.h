#pragma once
// The sprites that must move before an SFF 1.01 save can give them the
// character palette: one row each, with its index, group and number.

#include <QAbstractTableModel>
#include <QList>

class QSprites;

class QOrderModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    QOrderModel(const QSprites* sprites, const QList<uint>& rows, QObject* parent);
    ~QOrderModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const QSprites* m_sprites; // not owned
    QList<uint> m_rows;
};
