/*
 * Serves a fixed list of sprite indexes as a read-only table. The list is copied at construction,
 * while group and number are fetched from the archive whenever a cell is drawn, so the archive
 * must outlive the model.
 */
#include "editors/sprites/dialogs/archive/qordermodel.h"

#include "sprites/qsprites.h"

QOrderModel::QOrderModel(const QSprites* sprites, const QList<uint>& rows, QObject* parent)
    : QAbstractTableModel(parent), m_sprites(sprites), m_rows(rows)
{
}

QOrderModel::~QOrderModel() = default;

int QOrderModel::rowCount(const QModelIndex&) const
{
    return int(m_rows.size());
}

int QOrderModel::columnCount(const QModelIndex&) const
{
    return 3;
}

QVariant QOrderModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    // The row is only a position in the list: with m_rows {4, 9}, row 1 shows sprite 9.
    const uint sprite = m_rows.at(index.row());
    if (index.column() == 0)
        return sprite;
    // Read now: the archive may have changed since the list was made.
    const SpriteInfo info = m_sprites->info(sprite);
    return uint(index.column() == 1 ? info.group : info.number);
}

QVariant QOrderModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case 0:
        return QStringLiteral("#");
    case 1:
        // Looked up in the translation context of QAbstractTableModel, not of this class.
        return QAbstractTableModel::tr("Group");
    case 2:
        return QAbstractTableModel::tr("Index");
    default:
        return QVariant();
    }
}
