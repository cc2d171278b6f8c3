/*
 * Carries one widget from page to page: the constructor has it made without a parent, placing
 * gives it to a page, and release takes it back, so that the destructor deletes it unless a page
 * still owns it.
 */
#include "interface/controls/qinterfacecontrolwidget.h"

#include <QWidget>

QInterfaceControlWidget::QInterfaceControlWidget(int kind, int textId, QObject* receiver, const char* slot,
                                                 const char* signal, const char* enabler, const void* extra)
    : QInterfaceControlWidgetBase(kind, textId, extra)
{
    m_widget = createWidget(receiver, slot, signal, enabler);
}

QInterfaceControlWidget::~QInterfaceControlWidget()
{
    // A placed widget belongs to its page; one that was never placed has no other owner.
    if (m_widget && !m_widget->parent())
        delete m_widget.data();
}

void QInterfaceControlWidget::release()
{
    // Without a parent the widget outlives the page and waits, hidden, for its next placement; one
    // that died with its page already reads as null.
    if (m_widget)
        m_widget->setParent(nullptr);
}

QWidget* QInterfaceControlWidget::widget(int)
{
    return m_widget.data();
}

QWidget* QInterfaceControlWidget::place(QWidget* parent, const QString& name, int x, int y, int w, int h,
                                        QTranslationUnit*)
{
    return placeWidget(m_widget.data(), parent, name, x, y, w, h);
}

void QInterfaceControlWidget::retranslate(QTranslationUnit* texts)
{
    retranslateWidget(m_widget.data(), texts);
}
