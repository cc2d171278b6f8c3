#pragma once
// Widget, layout and page arguments of the widget classes take nil for none,
// as Qt takes a null parent, item or page. Included wherever those classes
// are bound, before any use of their converters.

#include "scripting/binding/luaconvert.h"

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
} // namespace lua
