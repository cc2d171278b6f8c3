#pragma once
// A panel control made twice so that it can stand on two pages at once; the
// two copies of a value widget follow each other, and the receiver hears and
// drives the second copy through the first.

#include "interface/controls/qinterfacecontrolwidgetbase.h"

#include <QPointer>

class QInterfaceControlWidget2 : public QInterfaceControlWidgetBase
{
public:
    QInterfaceControlWidget2(int kind, int textId, QObject* receiver, const char* slot, const char* signal,
                             const char* enabler, const void* extra = nullptr);
    ~QInterfaceControlWidget2() override;

    void release() override;
    // 0 the first copy, any other index the second.
    QWidget* widget(int index) override;
    // The first placement after a release takes the first copy, every later one the second.
    QWidget* place(QWidget* parent, const QString& name, int x, int y, int w, int h,
                   QTranslationUnit* texts) override;
    void retranslate(QTranslationUnit* texts) override;

private:
    QPointer<QWidget> m_first;
    QPointer<QWidget> m_second;
    bool m_firstPending = true;
};
