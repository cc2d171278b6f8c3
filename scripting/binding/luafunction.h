#pragma once
// Overloads made from the program's functions: free functions, member
// functions (called with the object first, as Lua's colon syntax passes it),
// and free functions taking the object as their first argument.
// Every argument is required; a call matches an overload only with exactly
// its number of arguments, each of a type its converter takes.

#include "scripting/binding/luaconvert.h"

#include <string>
#include <utility>

namespace lua {

namespace detail {

template <class... A>
std::string argumentNames([[maybe_unused]] lua_State* L)
{
    std::string text;
    ((text += (text.empty() ? "" : ", ") + ConvertOf<A>::name(L)), ...);
    return text;
}

template <class... A, size_t... I>
bool argumentsMatch([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, std::index_sequence<I...>)
{
    return (ConvertOf<A>::check(L, first + int(I)) && ...);
}

template <class R, class... A, class F, size_t... I>
int invoke(lua_State* L, int first, F&& f, std::index_sequence<I...>)
{
    if constexpr (std::is_void_v<R>) {
        f(ConvertOf<A>::get(L, first + int(I))...);
        return 0;
    } else {
        R result = f(ConvertOf<A>::get(L, first + int(I))...);
        ConvertOf<R>::push(L, result);
        return 1;
    }
}

template <class R, class... A, class F>
Overload makeOverload(std::string signature, F f)
{
    Overload o;
    o.signature = std::move(signature);
    o.arity = int(sizeof...(A));
    o.matches = [](lua_State* L) { return argumentsMatch<A...>(L, 1, std::index_sequence_for<A...>{}); };
    o.invoke = [f](lua_State* L) { return invoke<R, A...>(L, 1, f, std::index_sequence_for<A...>{}); };
    return o;
}

// The object a method is called on comes first and is checked like an
// argument, except that nil is none.
template <class T, class R, class... A, class F>
Overload makeMethodOverload(lua_State* L, const std::string& cls, const std::string& name, F f)
{
    Overload o;
    o.signature = cls + ":" + name + "(" + argumentNames<A...>(L) + ")";
    o.arity = 1 + int(sizeof...(A));
    o.matches = [](lua_State* L) {
        return Convert<T*>::isObject(L, 1) && argumentsMatch<A...>(L, 2, std::index_sequence_for<A...>{});
    };
    o.invoke = [f](lua_State* L) {
        T* self = Convert<T*>::get(L, 1);
        return invoke<R, A...>(
            L, 2, [self, &f](A... args) -> R { return f(self, std::forward<A>(args)...); },
            std::index_sequence_for<A...>{});
    };
    return o;
}

} // namespace detail

template <class R, class... A>
Overload function(lua_State* L, const std::string& name, R (*f)(A...))
{
    return detail::makeOverload<R, A...>(name + "(" + detail::argumentNames<A...>(L) + ")",
                                         [f](A... args) -> R { return f(std::forward<A>(args)...); });
}

template <class T, class R, class C, class... A>
Overload method(lua_State* L, const std::string& cls, const std::string& name, R (C::*m)(A...))
{
    return detail::makeMethodOverload<T, R, A...>(
        L, cls, name, [m](T* self, A... args) -> R { return (self->*m)(std::forward<A>(args)...); });
}

template <class T, class R, class C, class... A>
Overload method(lua_State* L, const std::string& cls, const std::string& name, R (C::*m)(A...) const)
{
    return detail::makeMethodOverload<T, R, A...>(
        L, cls, name, [m](T* self, A... args) -> R { return (self->*m)(std::forward<A>(args)...); });
}

template <class T, class R, class C, class... A>
Overload method(lua_State* L, const std::string& cls, const std::string& name, R (*f)(C*, A...))
{
    return detail::makeMethodOverload<T, R, A...>(
        L, cls, name, [f](T* self, A... args) -> R { return f(self, std::forward<A>(args)...); });
}

} // namespace lua
