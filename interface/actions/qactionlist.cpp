/*
 * Filters the manager's actions down to those of one scope and presents them as list rows. The
 * rows are a snapshot of pointers taken in setScope, so an action created later shows up only
 * after the next call.
 */
#include "interface/actions/qactionlist.h"

#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/appearance/qiconsetmanager.h"

QActionList::QActionList(QActionManager* manager)
    : QAbstractListModel(nullptr)
    , m_manager(manager)
{
}

QActionList::~QActionList() = default;

void QActionList::setScope(int scope)
{
    if (!m_rows.isEmpty()) {
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
        m_rows.clear();
        endRemoveRows();
    }
    if (scope > QAction2::GlobalScope || scope < 0)
        return;
    QList<QAction2*> rows;
    for (int i = 0; i < m_manager->count(); ++i) {
        QAction2* action = m_manager->action(i);
        if (action->inScope(scope))
            rows.append(action);
    }
    // An empty range would need a last row of -1, which beginInsertRows does not accept.
    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, rows.size() - 1);
    m_rows = rows;
    endInsertRows();
}

QAction2* QActionList::action(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    return m_rows.at(row);
}

int QActionList::rowCount(const QModelIndex&) const
{
    return m_rows.size();
}

QVariant QActionList::data(const QModelIndex& index, int role) const
{
    QAction2* action = index.isValid() ? this->action(index.row()) : nullptr;
    if (!action)
        return QVariant();
    if (role == Qt::DecorationRole && index.column() == 0)
        return QIconsetManager::iconOf(action->key());
    // The tool tip serves as the row's name because the action's text may carry a key suffix.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return action->toolTip();
    return QVariant();
}
