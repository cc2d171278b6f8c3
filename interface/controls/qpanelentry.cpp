/*
 * Registers a table of panel controls with the controller, which must already exist. Kind 0
 * becomes an action with a tool button control; other kinds become one widget or a linked pair,
 * wired to the receiver when constructed. A separate helper later finds a registered scroll bar by
 * name and sets its range.
 */
#include "interface/controls/qpanelentry.h"

#include "interface/actions/qaction2.h"
#include "interface/actions/qactionmanager.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "interface/controls/qinterfacecontrolwidget2.h"
#include "interface/qinterface.h"

#include <QAbstractSlider>
#include <QWidget>

void setSliderRange(const char* control, int copy, int count)
{
    QWidget* widget = QInterface::instance()->controlWidget(QLatin1String(control), copy);
    // The cast gives null for a missing widget as well as for one that is no slider, and the call
    // then does nothing.
    if (auto* slider = qobject_cast<QAbstractSlider*>(widget)) {
        slider->setMinimum(0);
        slider->setMaximum(count - 1);
    }
}

void registerPanelEntries(const QPanelEntry* entries, std::size_t count, const int* scopes, QObject* receiver,
                          bool startDisabled)
{
    QInterface* controller = QInterface::instance();
    QActionManager* actions = controller->actions();
    for (std::size_t i = 0; i < count; ++i) {
        const QPanelEntry& entry = entries[i];
        const char* enabler = entry.follows ? SIGNAL(enabled(bool)) : nullptr;
        // Entries that do not follow the receiver stay enabled, since no signal would ever enable
        // them again.
        const bool disabled = startDisabled && entry.follows;
        if (entry.kind == 0) {
            QAction2* action = actions->createAction(scopes, QLatin1String(entry.key), entry.textId, false, receiver,
                                                     entry.slot, enabler);
            if (disabled)
                action->setEnabled(false);
            controller->addControl(QLatin1String(entry.key), new QInterfaceControlAction(action));
            continue;
        }
        // The cast gives both branches one pointer type. Any copies value other than 2 makes a
        // single widget.
        QInterfaceControl* control =
            entry.copies == 2
                ? static_cast<QInterfaceControl*>(new QInterfaceControlWidget2(
                      entry.kind, entry.textId, receiver, entry.slot, entry.valueSignal, enabler, entry.extra))
                : new QInterfaceControlWidget(entry.kind, entry.textId, receiver, entry.slot, entry.valueSignal,
                                              enabler, entry.extra);
        // Each copy is disabled by itself, because linked copies share their value but not their
        // enabled state.
        for (int copy = 0; disabled && copy < entry.copies; ++copy) {
            if (QWidget* widget = control->widget(copy))
                widget->setEnabled(false);
        }
        controller->addControl(QLatin1String(entry.key), control);
    }
}
