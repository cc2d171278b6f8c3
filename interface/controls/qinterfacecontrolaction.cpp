/*
 * Makes a new tool button for the action at each placement and remembers it, so that release,
 * which the destructor calls too, can delete those still alive.
 */
#include "interface/controls/qinterfacecontrolaction.h"

#include "interface/actions/qaction2.h"

#include <QToolButton>

QInterfaceControlAction::QInterfaceControlAction(QAction2* action)
    : QInterfaceControl(ToolButton)
    , m_action(action)
{
}

QInterfaceControlAction::~QInterfaceControlAction()
{
    release();
}

void QInterfaceControlAction::release()
{
    // A button that went with its page reads as null here, and deleting null does nothing.
    for (const QPointer<QToolButton>& button : std::as_const(m_buttons))
        delete button.data();
    m_buttons.clear();
}

QWidget* QInterfaceControlAction::widget(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return nullptr;
    return m_buttons.at(index).data();
}

QWidget* QInterfaceControlAction::place(QWidget* parent, const QString& name, int x, int y, int w, int h,
                                        QTranslationUnit*)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setGeometry(QRect(QPoint(x, y), button->sizeHint()));
    // Sets a lower bound only; the button has no maximum size.
    if (w >= 0 && h >= 0)
        button->setMinimumSize(w, h);
    button->setDefaultAction(m_action);
    m_buttons.append(button);
    return button;
}
