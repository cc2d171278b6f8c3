#include "interface/controls/qfieldwheelguard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QChildEvent>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

namespace {
// Spin boxes, combo boxes, and sliders that take the focus: a scroll bar that
// never does belongs to its list, which the wheel scrolls.
bool isField(const QObject* widget)
{
    if (qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget))
        return true;
    const auto* slider = qobject_cast<const QAbstractSlider*>(widget);
    return slider && slider->focusPolicy() != Qt::NoFocus;
}
}  // namespace

QFieldWheelGuard::QFieldWheelGuard(QWidget* area) : QObject(area)
{
    watch(area);
}

void QFieldWheelGuard::watch(QWidget* widget)
{
    QList<QWidget*> widgets = widget->findChildren<QWidget*>();
    widgets.prepend(widget);
    for (QWidget* each : std::as_const(widgets)) {
        each->installEventFilter(this);
        // Qt gives the focus before any filter sees the wheel.
        if (isField(each) && (each->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
            each->setFocusPolicy(Qt::StrongFocus);
    }
}

bool QFieldWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildPolished:
        // Polished once whole, so its kind is known; its children were polished first.
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            watch(child);
        break;
    case QEvent::Wheel:
        if (isField(watched) && !static_cast<QWidget*>(watched)->hasFocus()) {
            // Ignored, the wheel goes on to the parents and so to the scroll area.
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}
