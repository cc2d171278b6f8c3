/*
 * Serves two trees through one item model, with the view mode deciding which is shown. An index
 * carries a bare pointer whose item type follows from the view mode alone, so a change of mode or
 * content goes through replaceTopLevel(), which withdraws the old rows before the change is made.
 * rebuild() returns the items of both trees to the pools and lets the builder fill the trees
 * again, while the two roots stay for the life of the outline. Searches by name read the sections
 * tree in either view.
 */
#include "syntax/mugen/qmugensyntaxhierarchy.h"

#include "syntax/mugen/mugenoutlinebuilder.h"

#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSet>

namespace {

// The initial state of a taken item, apart from its children.
void resetFields(MugenOutlineItem& item)
{
    item.parent = nullptr;
    item.kind.clear();
    item.name.clear();
    item.value.clear();
    item.row = 0;
    item.line = 0;
}

void resetFields(MugenVarItem& item)
{
    item.parent = nullptr;
    item.section = nullptr;
    item.number = -1;
}

// The list all holds every item made and not yet deleted, free those that can be handed out. An
// item must be released once per take: listed twice, it would go to two trees, or be deleted twice
// by trim().
template <typename Item>
struct ItemPool
{
    QRecursiveMutex mutex;
    QList<Item*> all;
    QList<Item*> free;

    Item* take()
    {
        QMutexLocker locker(&mutex);
        if (free.isEmpty()) {
            Item* item = new Item;
            all.append(item);
            return item;
        }
        Item* item = free.takeLast();
        // Emptied in place: the lists keep their room for the next tree.
        item->children.clear();
        resetFields(*item);
        return item;
    }

    void release(Item* item)
    {
        QMutexLocker locker(&mutex);
        free.append(item);
    }

    void trim()
    {
        QMutexLocker locker(&mutex);
        if (free.isEmpty())
            return;
        // The items leave all before they are deleted, or freeAll() would delete them again. The
        // set spares a walk through the free list for each item tested.
        const QSet<Item*> doomed(free.cbegin(), free.cend());
        all.removeIf([&doomed](Item* item) { return doomed.contains(item); });
        qDeleteAll(free);
        free.clear();
    }

    void freeAll()
    {
        // The free items are in all too, so deleting both lists would delete them twice.
        qDeleteAll(all);
        all.clear();
        free.clear();
    }
};

ItemPool<MugenOutlineItem>& itemPool()
{
    static ItemPool<MugenOutlineItem> pool;
    return pool;
}

ItemPool<MugenVarItem>& varItemPool()
{
    static ItemPool<MugenVarItem> pool;
    return pool;
}

QMugenSyntaxHierarchy::IconProvider iconProvider = nullptr;

} // namespace

void QMugenSyntaxHierarchy::setIconProvider(IconProvider provider)
{
    iconProvider = provider;
}

QMugenSyntaxHierarchy::QMugenSyntaxHierarchy()
    : QSyntaxHierarchy(nullptr)
{
    sectionsRoot = takeItem();
    varsRoot = takeVarItem();
}

QMugenSyntaxHierarchy::~QMugenSyntaxHierarchy()
{
    clearVarItem(varsRoot);
    releaseVarItem(varsRoot);
    clearItem(sectionsRoot);
    releaseItem(sectionsRoot);
}

MugenOutlineItem* QMugenSyntaxHierarchy::takeItem() { return itemPool().take(); }
MugenVarItem* QMugenSyntaxHierarchy::takeVarItem() { return varItemPool().take(); }
void QMugenSyntaxHierarchy::releaseItem(MugenOutlineItem* item) { itemPool().release(item); }
void QMugenSyntaxHierarchy::releaseVarItem(MugenVarItem* item) { varItemPool().release(item); }

// Returns the descendants to the pool but not the item itself, so a root can be filled again. A
// child's own subtree is emptied before the child is released, as a released item may be handed
// out at once.
void QMugenSyntaxHierarchy::clearItem(MugenOutlineItem* item)
{
    for (MugenOutlineItem* child : std::as_const(item->children)) {
        clearItem(child);
        releaseItem(child);
    }
    item->children.clear();
    item->kind.clear();
    item->value.clear();
    item->parent = nullptr;
}

void QMugenSyntaxHierarchy::clearVarItem(MugenVarItem* item)
{
    for (MugenVarItem* child : std::as_const(item->children)) {
        clearVarItem(child);
        releaseVarItem(child);
    }
    item->children.clear();
}

void QMugenSyntaxHierarchy::trimItemPool()
{
    itemPool().trim();
    varItemPool().trim();
}

void QMugenSyntaxHierarchy::freeItemPools()
{
    itemPool().freeAll();
    varItemPool().freeAll();
}

int QMugenSyntaxHierarchy::itemPoolSize()
{
    QMutexLocker locker(&itemPool().mutex);
    return int(itemPool().all.size());
}

int QMugenSyntaxHierarchy::varItemPoolSize()
{
    QMutexLocker locker(&varItemPool().mutex);
    return int(varItemPool().all.size());
}

// Counts the real rows even while rowsHidden is set; replaceTopLevel() needs this to announce the
// new rows before they show.
int QMugenSyntaxHierarchy::topLevelCount() const
{
    return int(viewMode == VariablesView ? varsRoot->children.size() : sectionsRoot->children.size());
}

QModelIndex QMugenSyntaxHierarchy::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() asks rowCount(), so it keeps the at() calls below in range and refuses top-level
    // rows while they are hidden.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    void* child;
    if (viewMode == VariablesView) {
        const MugenVarItem* item = parent.isValid() ? static_cast<MugenVarItem*>(parent.internalPointer()) : varsRoot;
        child = item->children.at(row);
    } else {
        const MugenOutlineItem* item =
            parent.isValid() ? static_cast<MugenOutlineItem*>(parent.internalPointer()) : sectionsRoot;
        child = item->children.at(row);
    }
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex QMugenSyntaxHierarchy::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    if (viewMode == VariablesView) {
        MugenVarItem* up = static_cast<MugenVarItem*>(index.internalPointer())->parent;
        // Children of the root are top-level rows, whose parent in the model is the invalid index;
        // the root itself is not exposed.
        if (!up || up == varsRoot)
            return QModelIndex();
        // The row is the parent's place among its own siblings, not that of the index passed in.
        // Variable items store no row, hence the search.
        const int row = up->parent ? int(up->parent->children.indexOf(up)) : 0;
        return createIndex(row, 0, up);
    }
    MugenOutlineItem* up = static_cast<MugenOutlineItem*>(index.internalPointer())->parent;
    if (!up || up == sectionsRoot)
        return QModelIndex();
    const int row = up->parent ? int(up->parent->children.indexOf(up)) : 0;
    return createIndex(row, 0, up);
}

int QMugenSyntaxHierarchy::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children; the invalid parent has column -1 and passes.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return rowsHidden ? 0 : topLevelCount();
    if (viewMode == VariablesView)
        return int(static_cast<MugenVarItem*>(parent.internalPointer())->children.size());
    return int(static_cast<MugenOutlineItem*>(parent.internalPointer())->children.size());
}

int QMugenSyntaxHierarchy::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant QMugenSyntaxHierarchy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (viewMode == VariablesView) {
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
            return QVariant();
        const MugenVarItem* item = static_cast<MugenVarItem*>(index.internalPointer());
        // Groups are tested first: they carry the numbers 0 and 1 and would otherwise be labelled
        // with those.
        if (item->parent == varsRoot)
            return index.row() == 0 ? QStringLiteral("Integer") : QStringLiteral("Float");
        if (item->number >= 0)
            return QString::number(item->number);
        return item->section ? item->section->name : QString();
    }
    const MugenOutlineItem* item = static_cast<MugenOutlineItem*>(index.internalPointer());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return item->name;
    if (role == Qt::DecorationRole)
        return iconProvider ? iconProvider(QLatin1String("st_") + item->kind) : QIcon();
    return QVariant();
}

QVariant QMugenSyntaxHierarchy::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

Qt::ItemFlags QMugenSyntaxHierarchy::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

// Views see one removal of the old top-level rows and one insertion of the
// new ones; in between the top level reads as empty.
template <typename Change>
void QMugenSyntaxHierarchy::replaceTopLevel(Change change)
{
    // Counted while the old tree or view is still in place. An empty range cannot be announced, so
    // with no rows the signals are left out.
    const int oldCount = topLevelCount();
    if (oldCount > 0)
        beginRemoveRows(QModelIndex(), 0, oldCount - 1);
    // Set before endRemoveRows(), because views may ask for the row count in answer to it and must
    // find the rows gone. For the same reason it is cleared before endInsertRows().
    rowsHidden = true;
    if (oldCount > 0)
        endRemoveRows();
    change();
    const int newCount = topLevelCount();
    if (newCount > 0)
        beginInsertRows(QModelIndex(), 0, newCount - 1);
    rowsHidden = false;
    if (newCount > 0)
        endInsertRows();
}

void QMugenSyntaxHierarchy::rebuild(const QString& text)
{
    replaceTopLevel([this, &text] {
        clearItem(sectionsRoot);
        clearVarItem(varsRoot);
        // The builder only counts up, so the count starts again here. An empty text leaves both
        // trees bare, without even the variable numbers, and sends no updated().
        uniqueCommandCount = 0;
        if (!text.isEmpty())
            MugenOutlineBuilder(*this, text).build();
    });
    if (!text.isEmpty())
        emit updated();
}

int QMugenSyntaxHierarchy::lineOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return 0;
    if (viewMode == VariablesView) {
        const MugenVarItem* item = static_cast<MugenVarItem*>(index.internalPointer());
        // A usage leads to the header line of its statedef; groups and variable numbers have no
        // section and give 0.
        return item->section ? item->section->line : 0;
    }
    return static_cast<MugenOutlineItem*>(index.internalPointer())->line;
}

// Climbs to the root and builds the indexes on the way back, from the row each item got in
// append(). Only for the sections view, as index() picks its tree by the view mode.
QModelIndex QMugenSyntaxHierarchy::indexOfItem(MugenOutlineItem* item) const
{
    if (!item || item == sectionsRoot)
        return QModelIndex();
    return index(item->row, 0, indexOfItem(item->parent));
}

QModelIndex QMugenSyntaxHierarchy::indexAt(int line) const
{
    // The items are of the sections tree; in the variables view they would
    // be read as variable items.
    if (viewMode == VariablesView || rowsHidden)
        return QModelIndex();
    // The argument counts lines from 0, the items count from 1.
    const quint32 target = quint32(line) + 1;
    MugenOutlineItem* current = sectionsRoot;
    for (;;) {
        MugenOutlineItem* next = nullptr;
        for (auto it = current->children.crbegin(); it != current->children.crend(); ++it) {
            MugenOutlineItem* child = *it;
            if (quint32(child->line) == target)
                return indexOfItem(child);
            if (quint32(child->line) < target) {
                next = child;
                break;
            }
        }
        // A line above the first section ends at the root and so gives an invalid index.
        if (!next)
            return indexOfItem(current);
        current = next;
    }
}

// Tests top-level names only; that of a statedef is its header text without the leading word, with
// its comment joined on if there is one.
bool QMugenSyntaxHierarchy::sectionExists(const QString& sectionName) const
{
    for (const MugenOutlineItem* section : std::as_const(sectionsRoot->children)) {
        if (section->name.compare(sectionName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Goes on to later sections of the same name until the key is found. The first hit wins even if
// its value is empty; a null string is returned when there is none.
QString QMugenSyntaxHierarchy::findValue(const QString& sectionName, const QString& key) const
{
    for (const MugenOutlineItem* section : std::as_const(sectionsRoot->children)) {
        if (section->name.compare(sectionName, Qt::CaseInsensitive) != 0)
            continue;
        for (const MugenOutlineItem* item : section->children) {
            if (item->name.compare(key, Qt::CaseInsensitive) == 0)
                return item->value;
        }
    }
    return QString();
}

void QMugenSyntaxHierarchy::setViewMode(int mode)
{
    if (mode == viewMode)
        return;
    // The base call runs inside the swap, so the removed rows are counted in the old view and the
    // inserted ones in the new. Changed outside it, the mode would have indexes of one tree cast
    // to items of the other.
    replaceTopLevel([this, mode] { QSyntaxHierarchy::setViewMode(mode); });
}
