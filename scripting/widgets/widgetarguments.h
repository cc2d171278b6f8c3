#pragma once
// Widget, layout and page arguments of the widget classes take nil for none,
// as Qt takes a null parent, item or page; a box layout's direction is one of
// its four. Included wherever those classes are bound, before any use of
// their converters.

#include "scripting/binding/luaconvert.h"

#include <QBoxLayout>
#include <QLayout>
#include <QWidget>
#include <QWizardPage>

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
