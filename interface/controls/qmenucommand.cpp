/*
 * Turns each row of a menu table into an action, adds it to the menu in table order, and registers
 * a control for it with the controller. The process-wide controller must exist before the call, as
 * it supplies the action manager.
 */
#include "interface/controls/qmenucommand.h"

#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/qinterface.h"

#include <QMenu>

void addMenuCommands(QMenu* menu, const QMenuCommand* commands, std::size_t count, const int* scopes,
                     QObject* receiver)
{
    QInterface* controller = QInterface::instance();
    QActionManager* actions = controller->actions();
    for (std::size_t i = 0; i < count; ++i) {
        const QMenuCommand& command = commands[i];
        // Without follows the enabling signal is null, so the action is given no signal to follow.
        QAction2* action = actions->createAction(scopes, QLatin1String(command.key), command.textId,
                                                 command.checkable, receiver, command.slot,
                                                 command.follows ? SIGNAL(enabled(bool)) : nullptr);
        menu->addAction(action);
        if (command.separatorAfter)
            menu->addSeparator();
        // Registered under the key the action itself reports, the name by which a preset can place
        // it.
        controller->addControl(action->key(), new QInterfaceControlAction(action));
    }
}
