#pragma once
// A panel control with one widget, which sits on the page of its last placement.

#include "interface/controls/qinterfacecontrolwidgetbase.h"

#include <QPointer>

class QInterfaceControlWidget : public QInterfaceControlWidgetBase
{
public:
    // receiver, slot, signal, enabler: see createWidget; each may be null.
    QInterfaceControlWidget(int kind, int textId, QObject* receiver, const char* slot, const char* signal,
                            const char* enabler, const void* extra = nullptr);
    ~QInterfaceControlWidget() override;

    void release() override;
    QWidget* widget(int index) override;
    QWidget* place(QWidget* parent, const QString& name, int x, int y, int w, int h,
                   QTranslationUnit* texts) override;
    void retranslate(QTranslationUnit* texts) override;

private:
    QPointer<QWidget> m_widget;
};
