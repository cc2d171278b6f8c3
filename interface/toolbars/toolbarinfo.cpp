/*
 * Forwards to the entry list, which holds action pointers without owning them.
 */
#include "interface/toolbars/toolbarinfo.h"

bool ToolbarInfo::contains(QAction* action) const
{
    return entries.contains(action);
}

void ToolbarInfo::clear()
{
    entries.clear();
}

void ToolbarInfo::append(QAction* action)
{
    entries.append(action);
}
