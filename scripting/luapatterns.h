#pragma once
// Lua 5.1's pattern functions of the string library (find, match, gmatch and
// gsub) with the same results, whose matcher can be stopped. Lua's own matcher
// backtracks in C, where no instruction hook reaches it: a pattern such as
// "(.-)(.-)(.-)x" over a long text runs for hours, and a pattern of many '?'
// overflows the C stack. This matcher looks at the script limits every few
// thousand steps, so a long match is watched and stopped like a Lua loop, and
// refuses patterns nested deeper than Lua 5.2 allows ("pattern too complex").

#include <lua.hpp>

namespace luapatterns {

// Puts the four functions into the string table (at the top of the stack).
void replace(lua_State* L);

} // namespace luapatterns
