/*
 * Holds finished thumbnails of one sprite group for a list view. setGroup scales the pictures once
 * and stores them with their numbers, and data only hands out the stored rows, so drawing and
 * scrolling do not read the sprites again.
 */
#include "editors/animations/thumbnails/qthumbmodel.h"

#include "sprites/qsprites.h"

QThumbModel::QThumbModel(QObject* parent) : QAbstractListModel(parent) {}

QThumbModel::~QThumbModel() = default;

int QThumbModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant QThumbModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const Row& row = m_rows.at(index.row());
    if (role == Qt::DecorationRole)
        return row.thumbnail;
    if (role == Qt::DisplayRole)
        return int(row.number);
    return QVariant();
}

bool QThumbModel::setGroup(const QSprites* sprites, quint16 group, int size)
{
    // Qt wants the last row inclusive: 3 rows are removed as 0 to 2. An empty list would give 0 to
    // -1, which is no valid range, so it is skipped.
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, int(m_rows.size()) - 1);
        m_rows.clear();
        endRemoveRows();
    }
    QList<Row> rows;
    // A null sprites ends the loop at once and leaves the model empty.
    for (int i = 0; sprites && i < sprites->count(); ++i) {
        const SpriteInfo info = sprites->info(uint(i));
        if (info.group != group)
            continue;
        // A quick reduction first, then a smooth one: large sprites stay cheap.
        const QImage picture = sprites->image(uint(i), -1)
                                   .scaled(4 * size, 4 * size, Qt::KeepAspectRatio, Qt::FastTransformation)
                                   .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        rows.append({QPixmap::fromImage(picture), info.number});
    }
    if (!rows.isEmpty()) {
        beginInsertRows(QModelIndex(), 0, int(rows.size()) - 1);
        m_rows = rows;
        endInsertRows();
    }
    return true;
}
