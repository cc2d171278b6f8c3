#pragma once
// A panel control showing one named action as tool buttons, one button per
// placement.

#include "interface/controls/qinterfacecontrol.h"

#include <QList>
#include <QPointer>

class QAction2;
class QToolButton;

class QInterfaceControlAction : public QInterfaceControl
{
public:
    explicit QInterfaceControlAction(QAction2* action);
    ~QInterfaceControlAction() override;

    QAction2* action() const { return m_action; }

    void release() override;
    // Null outside the buttons placed since the last release.
    QWidget* widget(int index) override;
    QWidget* place(QWidget* parent, const QString& name, int x, int y, int w, int h,
                   QTranslationUnit* texts) override;
    // The buttons show their action, whose texts the action manager renews.
    void retranslate(QTranslationUnit*) override {}

private:
    QAction2* m_action;
    // A page that goes first takes its buttons with it.
    QList<QPointer<QToolButton>> m_buttons;
};
