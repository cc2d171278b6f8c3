#pragma once
// The palette remap table: draw the sprites that use palette (group, number)
// with palette (group, number) instead. Not stored in any file.

#include <QAbstractTableModel>
#include <QList>

class QSprites;

class QRemapModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit QRemapModel(QObject* parent = nullptr);
    ~QRemapModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool addRow();
    bool removeRow(int row);
    void clear();

    // The palette to draw instead of palette p of the archive, or -1.
    int remapPalette(int p, const QSprites* sprites) const;

private:
    struct Row
    {
        int values[4]; // source group, source number, destination group, destination number
    };
    QList<Row*> m_rows;
};
