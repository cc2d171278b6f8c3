/*
 * Holds an editable table of palette substitutions and answers which palette replaces a given one.
 * Views change it through setData(), addRow(), removeRow() and clear(); remapPalette() reads the
 * same rows from the top. The rows are heap objects owned by the model, so whatever drops one must
 * also delete it.
 */
#include "sprites/model/qremapmodel.h"

#include "sprites/qsprites.h"

QRemapModel::QRemapModel(QObject* parent) : QAbstractTableModel(parent) {}

QRemapModel::~QRemapModel()
{
    qDeleteAll(m_rows);
}

int QRemapModel::rowCount(const QModelIndex&) const
{
    return int(m_rows.size());
}

int QRemapModel::columnCount(const QModelIndex&) const
{
    return 4;
}

QVariant QRemapModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() > 3)
        return QVariant();
    // The edit role gets the same value as the display role, so a cell editor opens with the
    // current number.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    return m_rows[index.row()]->values[index.column()];
}

bool QRemapModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.row() >= m_rows.size())
        return false;
    if (index.column() < 0 || index.column() > 3)
        return false;
    // Text that is no number is stored as 0, the result of a failed toInt().
    m_rows[index.row()]->values[index.column()] = value.toInt();
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags QRemapModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

QVariant QRemapModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return tr("Src Grp");
    case 1:
        return tr("Src Num");
    case 2:
        return tr("Dst Grp");
    case 3:
        return tr("Dst Num");
    default:
        return QVariant();
    }
}

bool QRemapModel::addRow()
{
    const int row = int(m_rows.size());
    beginInsertRows(QModelIndex(), row, row);
    // A new row maps (1, 1) to itself, so it redirects nothing until edited.
    m_rows.append(new Row{{1, 1, 1, 1}});
    endInsertRows();
    return true;
}

bool QRemapModel::removeRow(int row)
{
    if (row >= 0 && row < m_rows.size()) {
        beginRemoveRows(QModelIndex(), row, row);
        delete m_rows.takeAt(row);
        endRemoveRows();
    }
    emit dataChanged(QModelIndex(), QModelIndex());
    return true;
}

void QRemapModel::clear()
{
    // Without this return an empty table would announce the removal of rows 0 to -1, which is no
    // valid range.
    if (m_rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
    qDeleteAll(m_rows);
    m_rows.clear();
    endRemoveRows();
    emit dataChanged(QModelIndex(), QModelIndex());
}

// Translates index p into its group and number, then looks up the destination of the first row
// whose source matches; later rows with the same source have no effect. An index outside the list
// is looked up as (0, 0).
int QRemapModel::remapPalette(int p, const QSprites* sprites) const
{
    int group = 0;
    int number = 0;
    if (p >= 0 && p < sprites->paletteCount()) {
        const PaletteInfo info = sprites->paletteInfo(uint(p));
        // The signed values are compared with the source columns, so group -1 is matched by -1 and
        // not by 65535.
        group = info.group;
        number = info.number;
    }
    for (const Row* row : m_rows) {
        if (row->values[0] == group && row->values[1] == number)
            return sprites->findPalette(0, qint16(row->values[2]), qint16(row->values[3]));
    }
    return -1;
}
