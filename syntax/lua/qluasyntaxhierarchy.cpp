/*
 * Serves the outline as an item model over a tree of LuaOutlineItem. The root has no index of its
 * own: itemOf maps an invalid index to it, so its children are the top rows. Valid indexes carry
 * their item's pointer, so rebuild announces the removal of rows before it frees the tree. The
 * other queries use the same tree or give a fixed empty answer.
 */
#include "syntax/lua/qluasyntaxhierarchy.h"

QLuaSyntaxHierarchy::QLuaSyntaxHierarchy() = default;

QLuaSyntaxHierarchy::~QLuaSyntaxHierarchy()
{
    delete root;
}

LuaOutlineItem* QLuaSyntaxHierarchy::itemOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<LuaOutlineItem*>(index.internalPointer()) : root;
}

QModelIndex QLuaSyntaxHierarchy::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks the row against rowCount, which is 0 without a root, so the item below is
    // not null and at(row) stays in range.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    LuaOutlineItem* item = itemOf(parent);
    return createIndex(row, column, item->children.at(row));
}

QModelIndex QLuaSyntaxHierarchy::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int QLuaSyntaxHierarchy::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    const LuaOutlineItem* item = itemOf(parent);
    return item ? int(item->children.size()) : 0;
}

int QLuaSyntaxHierarchy::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant QLuaSyntaxHierarchy::data(const QModelIndex&, int) const
{
    return QVariant();
}

QVariant QLuaSyntaxHierarchy::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

Qt::ItemFlags QLuaSyntaxHierarchy::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

void QLuaSyntaxHierarchy::rebuild(const QString& text)
{
    const int count = root ? int(root->children.size()) : 0;
    // The last row is inclusive: three entries give 0 to 2. With none the range would be 0 to -1,
    // which Qt does not accept.
    if (count > 0)
        beginRemoveRows(QModelIndex(), 0, count - 1);
    delete root;
    root = nullptr;
    if (count > 0)
        endRemoveRows();
    if (!text.isEmpty())
        root = new LuaOutlineItem;
}

int QLuaSyntaxHierarchy::lineOf(const QModelIndex&) const
{
    return 0;
}

QModelIndex QLuaSyntaxHierarchy::indexAt(int) const
{
    return QModelIndex();
}

bool QLuaSyntaxHierarchy::sectionExists(const QString& name) const
{
    if (!root)
        return false;
    for (const LuaOutlineItem* item : root->children) {
        if (item->name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString QLuaSyntaxHierarchy::findValue(const QString&, const QString&) const
{
    return QString();
}

void QLuaSyntaxHierarchy::setViewMode(int)
{
}
