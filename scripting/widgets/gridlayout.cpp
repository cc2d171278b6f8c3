/*
 * Adds widgets and layouts to grid cells after two checks, first the cell numbers and then parent
 * loops, and passes each widget through release, Qt's addition and added, in that order.
 */
#include "scripting/widgets/gridlayout.h"

#include "scripting/widgets/widgetarguments.h"

namespace {

// Only the upper end is checked: 10000 passes and 10001 throws. Negative values go on to Qt, where
// a span of -1 means up to the last row or column.
void checkCell(const char* call, int row, int column, int rowSpan, int columnSpan)
{
    checkedLayoutArgument(call, "row", row);
    checkedLayoutArgument(call, "column", column);
    checkedLayoutArgument(call, "rowSpan", rowSpan);
    checkedLayoutArgument(call, "columnSpan", columnSpan);
}

} // namespace

GridLayout::GridLayout() : m_held(this)
{
}

GridLayout::~GridLayout() = default;

QWidget* GridLayout::addWidget(QWidget* widget, int row, int column)
{
    return addWidget(widget, row, column, 1, 1);
}

QWidget* GridLayout::addWidget(QWidget* widget, int row, int column, int rowSpan, int columnSpan)
{
    // Checked before release, so a throw leaves the widget in the layout that held it.
    checkCell("GridLayout:addWidget", row, column, rowSpan, columnSpan);
    if (HeldWidgets::closesLoop(parentWidget(), widget)) {
        qWarning("GridLayout::addWidget: a widget cannot hold its own ancestor");
        return widget;
    }
    m_held.release(widget);
    QGridLayout::addWidget(widget, row, column, rowSpan, columnSpan);
    m_held.added(widget);
    return widget;
}

QLayout* GridLayout::addLayout(QLayout* layout, int row, int column)
{
    return addLayout(layout, row, column, 1, 1);
}

QLayout* GridLayout::addLayout(QLayout* layout, int row, int column, int rowSpan, int columnSpan)
{
    checkCell("GridLayout:addLayout", row, column, rowSpan, columnSpan);
    // The first test catches this layout itself or one above it, the second a layout whose items
    // include the widget this one belongs to.
    if (HeldWidgets::holdsLayout(layout, this) || HeldWidgets::closesLoop(parentWidget(), layout)) {
        qWarning("GridLayout::addLayout: a layout cannot hold itself or its own ancestor");
        return layout;
    }
    QGridLayout::addLayout(layout, row, column, rowSpan, columnSpan);
    return layout;
}
