#pragma once
// What the two layouts that scripts build share. Qt makes a widget added to
// a layout a child of the layout's widget only once the layout has one, so
// until then the layout holds the widget: it deletes the widget with itself,
// and a Lua reference no longer does. A widget deleted elsewhere leaves the
// layout at once: Qt watches only the widgets of the layout's own widget,
// and keeps an item without a widget for any other, which the next layout
// pass reads through a null pointer.

#include <QList>
#include <QPointer>

class QLayout;
class QWidget;

class HeldWidgets
{
public:
    explicit HeldWidgets(QLayout* layout);
    // Deletes the held widgets that no widget has taken since.
    ~HeldWidgets();
    HeldWidgets(const HeldWidgets&) = delete;
    HeldWidgets& operator=(const HeldWidgets&) = delete;

    // Before Qt adds the widget: takes it out of the layout that holds it,
    // as Qt does only for a widget that has a parent.
    void release(QWidget* widget);
    // After Qt added the widget.
    void added(QWidget* widget);

    // True when giving the container the widget, or the widgets of the
    // layout, as children would close a loop in the widget tree (the
    // widget is the container or one of its ancestors); Qt hangs on that.
    static bool closesLoop(const QWidget* container, const QWidget* widget);
    static bool closesLoop(const QWidget* container, const QLayout* layout);
    // True when the layout is the holder or one of the layouts above it.
    static bool holdsLayout(const QLayout* layout, const QLayout* holder);

private:
    void dropItemsOf(const QWidget* widget);

    QLayout* m_layout;
    QList<QPointer<QWidget>> m_widgets;
};
