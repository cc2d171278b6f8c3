/*
 * Makes a control's widget twice. For kinds that hold a value the first copy talks to the receiver
 * and the second is wired to the first, the change signal of each on the setter of the other; for
 * the rest both copies talk to the receiver. Placements hand out the first copy and then the
 * second, until release starts again with the first.
 */
#include "interface/controls/qinterfacecontrolwidget2.h"

#include <QWidget>

namespace {
// The setter and change signal that link the copies of a value widget.
struct Link
{
    const char* setter;
    const char* changed;
};

// Null for kinds with no value to share here, such as a label or tool button; the constructor then
// wires both copies alike.
Link linkOf(int kind)
{
    switch (kind) {
    case QInterfaceControl::ScrollBar:
    case QInterfaceControl::SpinBox:
        return {SLOT(setValue(int)), SIGNAL(valueChanged(int))};
    case QInterfaceControl::LineEdit:
        return {SLOT(setText(QString)), SIGNAL(textChanged(QString))};
    case QInterfaceControl::DoubleSpinBox:
        return {SLOT(setValue(double)), SIGNAL(valueChanged(double))};
    case QInterfaceControl::CheckBox:
        return {SLOT(setChecked(bool)), SIGNAL(toggled(bool))};
    case QInterfaceControl::ComboBox:
        return {SLOT(setCurrentIndex(int)), SIGNAL(currentIndexChanged(int))};
    case QInterfaceControl::EditableComboBox:
        return {SLOT(setEditText(QString)), SIGNAL(editTextChanged(QString))};
    default:
        return {nullptr, nullptr};
    }
}
}  // namespace

QInterfaceControlWidget2::QInterfaceControlWidget2(int kind, int textId, QObject* receiver, const char* slot,
                                                   const char* signal, const char* enabler, const void* extra)
    : QInterfaceControlWidgetBase(kind, textId, extra)
{
    m_first = createWidget(receiver, slot, signal, enabler);
    const Link link = linkOf(kind);
    // When the receiver sends 5, the first spin box goes to 5 and its signal sets the second; the
    // second's signal calls setValue(5) on the first, which is already at 5 and stays silent.
    if (link.setter && m_first) {
        // The setters emit only on a real change, which ends the round trip.
        m_second = createWidget(m_first, link.setter, link.changed, nullptr);
        // The link carries values only, so the second copy must hear the enabling signal from the
        // receiver itself.
        if (m_second && receiver && enabler)
            QObject::connect(receiver, enabler, m_second.data(), SLOT(setEnabled(bool)));
    } else {
        m_second = createWidget(receiver, slot, signal, enabler);
    }
}

QInterfaceControlWidget2::~QInterfaceControlWidget2()
{
    // Placed copies belong to their pages.
    if (m_second && !m_second->parent())
        delete m_second.data();
    if (m_first && !m_first->parent())
        delete m_first.data();
}

void QInterfaceControlWidget2::release()
{
    if (m_first)
        m_first->setParent(nullptr);
    if (m_second)
        m_second->setParent(nullptr);
    m_firstPending = true;
}

QWidget* QInterfaceControlWidget2::widget(int index)
{
    return index == 0 ? m_first.data() : m_second.data();
}

QWidget* QInterfaceControlWidget2::place(QWidget* parent, const QString& name, int x, int y, int w, int h,
                                         QTranslationUnit*)
{
    if (m_firstPending) {
        m_firstPending = false;
        return placeWidget(m_first.data(), parent, name, x, y, w, h);
    }
    // With both copies out, a further placement moves the second from the page it is on.
    return placeWidget(m_second.data(), parent, name, x, y, w, h);
}

void QInterfaceControlWidget2::retranslate(QTranslationUnit* texts)
{
    retranslateWidget(m_first.data(), texts);
    retranslateWidget(m_second.data(), texts);
}
