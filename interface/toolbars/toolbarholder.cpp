/*
 * Shows a toolbar description on a widget it does not own, either replacing the present actions or
 * adding to them.
 */
#include "interface/toolbars/toolbarholder.h"

#include "interface/toolbars/toolbarinfo.h"

#include <QAction>
#include <QToolBar>

ToolbarHolder::ToolbarHolder(QToolBar* toolbar)
    : m_toolbar(toolbar)
{
}

void ToolbarHolder::fillToolBar(const ToolbarInfo* info, bool append)
{
    if (!m_toolbar)
        return;
    if (!append) {
        if (info)
            m_toolbar->setIconSize(QSize(info->iconSize, info->iconSize));
        m_toolbar->clear();
        m_toolbar->setVisible(info && !info->entries.isEmpty());
    } else {
        const bool filled = !m_toolbar->actions().isEmpty() || (info && !info->entries.isEmpty());
        // Judged before the new entries are added, so both the present actions and the coming ones
        // count.
        m_toolbar->setVisible(filled);
    }
    if (!info)
        return;
    for (QAction* action : info->entries) {
        if (action)
            m_toolbar->addAction(action);
        else
            m_toolbar->addSeparator();
    }
}
