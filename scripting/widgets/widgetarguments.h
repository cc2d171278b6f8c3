#pragma once
// Widget, layout and page arguments of the widget classes take nil for none,
// as Qt takes a null parent, item or page; a box layout's direction is one of
// its four; a grid's cells and a layout's pixels have a most. Included
// wherever those classes are bound, before any use of their converters.

#include "scripting/binding/luaconvert.h"

#include <QBoxLayout>
#include <QLayout>
#include <QWidget>
#include <QWizardPage>

#include <stdexcept>
#include <string>

// Qt allocates a grid's cell table up to its last row and column, outside the
// script's memory limit: a row, column or span of a script's grid is at most
// this, and so is a layout's margin or spacing, in pixels.
constexpr int maxLayoutArgument = 10000;

// The value when it is at most maxLayoutArgument; otherwise throws
// std::invalid_argument naming the call and the argument, which the call
// raises as a Lua error.
inline int checkedLayoutArgument(const char* call, const char* argument, int value)
{
    if (value > maxLayoutArgument)
        throw std::invalid_argument(std::string(call) + ": " + argument + " " + std::to_string(value)
                                    + " is more than " + std::to_string(maxLayoutArgument));
    return value;
}

namespace lua {
template <>
struct NilArgument<QWidget> : std::true_type
{
};
template <>
struct NilArgument<QLayout> : std::true_type
{
};
template <>
struct NilArgument<QWizardPage> : std::true_type
{
};
template <>
struct EnumRange<QBoxLayout::Direction>
{
    static constexpr lua_Number first = QBoxLayout::LeftToRight;
    static constexpr lua_Number last = QBoxLayout::BottomToTop;
};
} // namespace lua
