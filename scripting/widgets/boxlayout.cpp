/*
 * Adds widgets and layouts after refusing those that would close a parent loop; a widget must
 * leave its former holder through release before Qt adds it, and added must follow to record
 * whether this layout or a parent now owns it.
 */
#include "scripting/widgets/boxlayout.h"

BoxLayout::BoxLayout(QBoxLayout::Direction direction) : QBoxLayout(direction), m_held(this)
{
}

BoxLayout::~BoxLayout() = default;

QWidget* BoxLayout::addWidget(QWidget* widget)
{
    if (HeldWidgets::closesLoop(parentWidget(), widget)) {
        qWarning("BoxLayout::addWidget: a widget cannot hold its own ancestor");
        return widget;
    }
    m_held.release(widget);
    QBoxLayout::addWidget(widget, 0);
    m_held.added(widget);
    return widget;
}

QLayout* BoxLayout::addLayout(QLayout* layout)
{
    if (HeldWidgets::holdsLayout(layout, this) || HeldWidgets::closesLoop(parentWidget(), layout)) {
        qWarning("BoxLayout::addLayout: a layout cannot hold itself or its own ancestor");
        return layout;
    }
    QBoxLayout::addLayout(layout, 0);
    return layout;
}
