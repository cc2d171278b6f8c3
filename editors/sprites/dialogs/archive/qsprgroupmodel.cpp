/*
 * Collects the distinct group numbers of an archive once, at construction, and serves them as list
 * rows. The archive is not kept, so later changes to it do not show here.
 */
#include "editors/sprites/dialogs/archive/qsprgroupmodel.h"

#include "sprites/qsprites.h"

QSprGroupModel::QSprGroupModel(const QSprites* sprites, QObject* parent) : QAbstractListModel(parent)
{
    // Sprites in groups 0, 0, 9000, 0 give the two rows 0 and 9000.
    for (int i = 0; i < sprites->count(); ++i) {
        const int group = sprites->info(uint(i)).group;
        // A group is mostly the one just added: the search runs from the end.
        if (m_groups.lastIndexOf(group) < 0)
            m_groups.append(group);
    }
}

QSprGroupModel::~QSprGroupModel() = default;

int QSprGroupModel::rowCount(const QModelIndex&) const
{
    return int(m_groups.size());
}

QVariant QSprGroupModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_groups.size())
        return QVariant();
    return QStringLiteral("%1").arg(m_groups.at(index.row()));
}
