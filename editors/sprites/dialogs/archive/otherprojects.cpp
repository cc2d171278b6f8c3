/*
 * Fills a combo box with the open projects apart from one, and adds nothing when there is no
 * interface instance.
 */
#include "editors/sprites/dialogs/archive/otherprojects.h"

#include "interface/qinterface.h"
#include "project/qproject.h"

#include <QComboBox>
#include <QTabBar>

void fillOtherProjects(QComboBox* list, const QProject* exclude)
{
    QInterface* controller = QInterface::instance();
    if (!controller)
        return;
    const QList<QProject*>& projects = controller->projects();
    QTabBar* tabs = controller->projectTabs();
    for (int i = 0; i < projects.size(); ++i) {
        QProject* project = projects.at(i);
        if (project == exclude)
            continue;
        // Tab i is taken as project i's; past the last tab the project's own name serves.
        const QString name = tabs && i < tabs->count() ? tabs->tabText(i) : project->name();
        // Stored as QObject*, so a reader must take out that type and cast it back.
        list->addItem(name, QVariant::fromValue(static_cast<QObject*>(project)));
    }
}
