#pragma once
// How values of the program's types cross into and out of Lua. Each
// converter says whether a Lua value can be taken as the type (check), takes
// it (get), hands a value to Lua (push) and names the type for error texts.
// Text crosses as UTF-8: a Lua string that is not valid UTF-8 is read byte
// by byte as ISO 8859-1, so every string comes back as it went in.

#include "scripting/binding/luaregistry.h"

#include <QString>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace lua {

QString toQString(lua_State* L, int index);
void pushQString(lua_State* L, const QString& text);

// A Lua number as an integer type: truncated, NaN as 0, held to the range of
// a signed type; a negative number wraps into an unsigned type, so an index
// of -1 is out of range rather than 0.
template <class T>
T toInteger(lua_Number v)
{
    if (std::isnan(v))
        return 0;
    if constexpr (std::is_signed_v<T>) {
        if (v <= lua_Number(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        if (v >= lua_Number(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return T(v);
    } else {
        if (v < 0) {
            if (v <= lua_Number(std::numeric_limits<long long>::min()))
                return T(std::numeric_limits<long long>::min());
            return T(static_cast<long long>(v));
        }
        if (v >= lua_Number(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        return T(v);
    }
}

template <class T, class Enable = void>
struct Convert;

template <class T>
struct Convert<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static bool check(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T get(lua_State* L, int i) { return toInteger<T>(lua_tonumber(L, i)); }
    static void push(lua_State* L, T v) { lua_pushnumber(L, lua_Number(v)); }
    static std::string name(lua_State*) { return "number"; }
};

// The Lua number at the index as a whole number from first to last; any
// other number raises a Lua error naming it and the range.
template <class T>
T checkedInteger(lua_State* L, int i, lua_Number first, lua_Number last)
{
    const lua_Number v = lua_tonumber(L, i);
    if (!(v >= first && v <= last) || v != std::floor(v))
        luaL_error(L, "%f is out of range (a whole number from %f to %f)", v, first, last);
    return T(v);
}

// The values an enumeration takes from Lua: those of its underlying type,
// unless specialized for an enumeration whose values are fewer.
template <class T>
struct EnumRange
{
    static constexpr lua_Number first = lua_Number(std::numeric_limits<std::underlying_type_t<T>>::min());
    static constexpr lua_Number last = lua_Number(std::numeric_limits<std::underlying_type_t<T>>::max());
};

// An enumeration takes a number, or a string that reads as one, in its range.
template <class T>
struct Convert<T, std::enable_if_t<std::is_enum_v<T>>>
{
    using Int = std::underlying_type_t<T>;
    static bool check(lua_State* L, int i) { return lua_isnumber(L, i) != 0; }
    static T get(lua_State* L, int i)
    {
        return static_cast<T>(checkedInteger<Int>(L, i, EnumRange<T>::first, EnumRange<T>::last));
    }
    static void push(lua_State* L, T v) { lua_pushnumber(L, lua_Number(static_cast<Int>(v))); }
    static std::string name(lua_State*) { return "number"; }
};

template <class T>
struct Convert<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static bool check(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T get(lua_State* L, int i) { return T(lua_tonumber(L, i)); }
    static void push(lua_State* L, T v) { lua_pushnumber(L, lua_Number(v)); }
    static std::string name(lua_State*) { return "number"; }
};

template <>
struct Convert<bool>
{
    static bool check(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
    static bool get(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }
    static void push(lua_State* L, bool v) { lua_pushboolean(L, v); }
    static std::string name(lua_State*) { return "boolean"; }
};

template <>
struct Convert<QString>
{
    static bool check(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static QString get(lua_State* L, int i) { return toQString(L, i); }
    static void push(lua_State* L, const QString& v) { pushQString(L, v); }
    static std::string name(lua_State*) { return "string"; }
};

template <class T>
ClassInfo* classOf(lua_State* L)
{
    Registry* registry = Registry::of(L);
    return registry ? registry->find(typeid(T)) : nullptr;
}

// Whether an argument of the class takes nil, passing a null pointer; a
// class whose bound functions all take null says so with a specialization
// seen wherever they are bound.
template <class T>
struct NilArgument : std::false_type
{
};

// A reference to an object of a registered class.
template <class T>
struct Convert<T*, std::enable_if_t<std::is_base_of_v<QObject, T>>>
{
    static bool check(lua_State* L, int i) { return (NilArgument<T>::value && lua_isnil(L, i)) || isObject(L, i); }
    // An object of the class or of one derived from it; nil is none.
    static bool isObject(lua_State* L, int i)
    {
        Box* box = toBox(L, i);
        ClassInfo* cls = classOf<T>(L);
        return box && cls && box->cls->derivesFrom(cls);
    }
    static T* get(lua_State* L, int i)
    {
        if (lua_isnil(L, i))
            return nullptr;
        T* object = dynamic_cast<T*>(liveObject(L, toBox(L, i)));
        if (!object)
            luaL_error(L, "object was deleted");
        return object;
    }
    static void push(lua_State* L, T* v) { pushObject(L, v, classOf<T>(L), false); }
    static std::string name(lua_State* L)
    {
        ClassInfo* cls = classOf<T>(L);
        return cls ? cls->name : "userdata";
    }
};

template <class T>
using Plain = std::remove_cv_t<std::remove_reference_t<T>>;

template <class T>
using ConvertOf = Convert<Plain<T>>;

// A value written to a property. Unlike an index argument, a number written
// to an integer field must fit it: -1 in an unsigned field is an error.
template <class T>
Plain<T> fieldValue(lua_State* L, int i)
{
    using V = Plain<T>;
    if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>)
        return checkedInteger<V>(L, i, lua_Number(std::numeric_limits<V>::min()),
                                 lua_Number(std::numeric_limits<V>::max()));
    else
        return ConvertOf<V>::get(L, i);
}

} // namespace lua
