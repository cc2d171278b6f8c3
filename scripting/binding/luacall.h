#pragma once
// Calls of global Lua functions from the program with a typed result. A Lua
// error throws RuntimeError and leaves the message on top of the state; a
// result the asked type cannot take throws CastError.

#include "scripting/binding/luaconvert.h"
#include "scripting/binding/luaerrors.h"

#include <functional>
#include <optional>

namespace lua {

namespace detail {

struct CallFrame
{
    const char* name;
    std::function<int(lua_State*)> pushArguments;
    // Takes the result on top; false when it has the wrong type.
    std::function<bool(lua_State*)> takeResult;
    bool castFailed = false;
};

// Runs the frame in protected mode; false after a Lua error (message on top).
bool protectedCall(lua_State* L, CallFrame& frame);

} // namespace detail

template <class R, class... A>
R call(lua_State* L, const char* name, const A&... args)
{
    std::optional<std::conditional_t<std::is_void_v<R>, char, Plain<R>>> result;
    detail::CallFrame frame;
    frame.name = name;
    frame.pushArguments = [&args...]([[maybe_unused]] lua_State* L) {
        (ConvertOf<A>::push(L, args), ...);
        return int(sizeof...(A));
    };
    frame.takeResult = [&result](lua_State* L) {
        if constexpr (std::is_void_v<R>) {
            (void)result;
            return true;
        } else {
            if (!ConvertOf<R>::check(L, -1))
                return false;
            result = ConvertOf<R>::get(L, -1);
            return true;
        }
    };
    if (!detail::protectedCall(L, frame))
        throw RuntimeError();
    if (frame.castFailed)
        throw CastError();
    if constexpr (!std::is_void_v<R>)
        return *result;
}

} // namespace lua
