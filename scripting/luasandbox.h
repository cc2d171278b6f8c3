#pragma once
// The Lua libraries a script gets, and the only ways it can load code.
// Scripts have the base, table, io, string and math libraries, without
// io.popen and newproxy, and with pattern functions that the script limits
// can stop; every load path (the host's own, loadstring, loadfile, dofile
// and load) refuses precompiled chunks, since crafted bytecode can corrupt
// the interpreter's memory, and the file loaders refuse what is not a
// regular file, which could block the run or never end.

#include <lua.hpp>

namespace luasandbox {

// Opens the libraries and puts the checked loaders in place of Lua's.
void openLibraries(lua_State* L);

// As luaL_loadbuffer, refusing a chunk that starts with Lua's binary signature.
int loadBuffer(lua_State* L, const char* text, size_t length, const char* chunkName);
// As luaL_loadfile (null path: standard input), refusing precompiled files,
// files that are not regular and files larger than the state may hold.
int loadFile(lua_State* L, const char* path);

} // namespace luasandbox
