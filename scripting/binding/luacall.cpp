/*
 * Runs lookup, argument pushing, call and result conversion inside one protected C function, so a
 * Lua error from any of them comes back as false.
 */
#include "scripting/binding/luacall.h"

namespace lua::detail {

namespace {

int callFrame(lua_State* L)
{
    auto* frame = static_cast<CallFrame*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    lua_getglobal(L, frame->name);
    const int n = frame->pushArguments(L);
    lua_call(L, n, 1);
    if (!frame->takeResult(L))
        frame->castFailed = true;
    return 0;
}

} // namespace

bool protectedCall(lua_State* L, CallFrame& frame)
{
    return lua_cpcall(L, callFrame, &frame) == 0;
}

} // namespace lua::detail
