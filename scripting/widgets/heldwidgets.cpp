/*
 * Tracks which layout answers for a widget that has no parent yet. An addition calls release, then
 * Qt's own add, then added, which sets the layout as holder only while the widget is parentless.
 * The destroyed signal leads to dropItemsOf, and the destructor deletes what is still held.
 */
#include "scripting/widgets/heldwidgets.h"

#include "scripting/binding/luaregistry.h"

#include <QLayout>
#include <QWidget>

HeldWidgets::HeldWidgets(QLayout* layout) : m_layout(layout)
{
}

HeldWidgets::~HeldWidgets()
{
    // Disconnected first, since the deletions below would otherwise call dropItemsOf on an object
    // being destroyed.
    for (const QPointer<QWidget>& widget : std::as_const(m_widgets)) {
        if (widget)
            QObject::disconnect(widget, &QObject::destroyed, m_layout, nullptr);
    }
    for (const QPointer<QWidget>& widget : std::as_const(m_widgets)) {
        // A widget that moved to another layout stays in this list, so its recorded holder
        // decides.
        if (!widget || lua::holderOf(widget) != m_layout)
            continue;
        lua::setHolder(widget, nullptr);
        if (!widget->parent())
            delete widget.data();
    }
}

void HeldWidgets::release(QWidget* widget)
{
    if (!widget)
        return;
    auto* holder = qobject_cast<QLayout*>(lua::holderOf(widget));
    if (holder && holder != m_layout) {
        holder->removeWidget(widget);
        lua::setHolder(widget, nullptr);
    }
}

void HeldWidgets::added(QWidget* widget)
{
    // A negative index means that Qt did not take the widget.
    if (!widget || m_layout->indexOf(widget) < 0)
        return;
    // Adding the same widget twice must not connect it twice.
    if (!m_widgets.contains(widget)) {
        m_widgets.append(widget);
        // Compared, never read: the widget is being destroyed then.
        QObject::connect(widget, &QObject::destroyed, m_layout, [this, widget] { dropItemsOf(widget); });
    }
    lua::setHolder(widget, widget->parent() ? nullptr : m_layout);
}

void HeldWidgets::dropItemsOf(const QWidget* widget)
{
    // Counts down, so that taking an item does not shift those still to be visited.
    for (int i = m_layout->count() - 1; i >= 0; --i) {
        if (m_layout->itemAt(i)->widget() == widget)
            delete m_layout->takeAt(i);
    }
    m_widgets.removeAll(nullptr);
}

bool HeldWidgets::closesLoop(const QWidget* container, const QWidget* widget)
{
    if (!container || !widget)
        return false;
    for (const QWidget* w = container; w; w = w->parentWidget()) {
        if (w == widget)
            return true;
    }
    return false;
}

bool HeldWidgets::closesLoop(const QWidget* container, const QLayout* layout)
{
    if (!container || !layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Nested layouts are searched recursively; the null widget or layout of an item counts as
        // no loop.
        if (closesLoop(container, item->widget()) || closesLoop(container, item->layout()))
            return true;
    }
    return false;
}

bool HeldWidgets::holdsLayout(const QLayout* layout, const QLayout* holder)
{
    for (const QObject* l = holder; l; l = l->parent()) {
        if (l == layout)
            return true;
        if (!qobject_cast<const QLayout*>(l))
            break;
    }
    return false;
}
