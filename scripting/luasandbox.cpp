#include "scripting/luasandbox.h"

#include "scripting/luapatterns.h"
#include "scripting/scriptlimits.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace luasandbox {

namespace {

const char* const refusedText = "precompiled chunks are not accepted";

bool isBinary(const char* text, size_t length)
{
    return length > 0 && text[0] == LUA_SIGNATURE[0];
}

// The (nil, message) or (function) results of Lua's own loaders.
int loadResult(lua_State* L, int status)
{
    if (status == 0)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int luaLoadstring(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    const char* chunkName = luaL_optstring(L, 2, text);
    return loadResult(L, loadBuffer(L, text, length, chunkName));
}

int luaLoadfile(lua_State* L)
{
    const char* path = luaL_optstring(L, 1, nullptr);
    return loadResult(L, loadFile(L, path));
}

int luaDofile(lua_State* L)
{
    const char* path = luaL_optstring(L, 1, nullptr);
    const int n = lua_gettop(L);
    if (loadFile(L, path) != 0)
        lua_error(L);
    lua_call(L, 0, LUA_MULTRET);
    return lua_gettop(L) - n;
}

struct PieceReader
{
    bool first = true;
    bool refused = false;
};

// Lua's reader for load(function), which also looks at the first byte.
const char* readPiece(lua_State* L, void* data, size_t* size)
{
    auto* reader = static_cast<PieceReader*>(data);
    luaL_checkstack(L, 2, "too many nested functions");
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    if (lua_isnil(L, -1)) {
        *size = 0;
        return nullptr;
    }
    if (!lua_isstring(L, -1))
        luaL_error(L, "reader function must return a string");
    lua_replace(L, 3);
    const char* piece = lua_tolstring(L, 3, size);
    if (reader->first && *size > 0) {
        reader->first = false;
        if (isBinary(piece, *size)) {
            reader->refused = true;
            *size = 0;
            return nullptr;
        }
    }
    return piece;
}

int luaLoad(lua_State* L)
{
    const char* chunkName = luaL_optstring(L, 2, "=(load)");
    luaL_checktype(L, 1, LUA_TFUNCTION);
    lua_settop(L, 3);
    PieceReader reader;
    int status = lua_load(L, readPiece, &reader, chunkName);
    if (status == 0 && reader.refused) {
        lua_pop(L, 1);
        lua_pushstring(L, refusedText);
        status = LUA_ERRSYNTAX;
    }
    return loadResult(L, status);
}

void openLibrary(lua_State* L, lua_CFunction opener, const char* name)
{
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    lua_call(L, 1, 0);
}

int fileError(lua_State* L, const char* what, const char* path, const char* reason)
{
    lua_pushfstring(L, "cannot %s %s: %s", what, path, reason);
    return LUA_ERRFILE;
}

int fileError(lua_State* L, const char* what, const char* path, int error)
{
    return fileError(L, what, path, std::strerror(error));
}

// Why a file of this kind and size cannot be a script, or null when it can:
// a device, a FIFO or a folder could block the run or never end.
const char* refusal(lua_State* L, const struct stat& info)
{
    if (!S_ISREG(info.st_mode))
        return "not a regular file";
    const ScriptLimits* limits = ScriptLimits::of(L);
    const size_t limit = limits ? limits->memoryLimit() : ScriptLimits::defaultMemoryLimit;
    if (info.st_size < 0 || size_t(info.st_size) > limit)
        return "file too large";
    return nullptr;
}

} // namespace

int loadBuffer(lua_State* L, const char* text, size_t length, const char* chunkName)
{
    if (isBinary(text, length)) {
        lua_pushstring(L, refusedText);
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(L, text, length, chunkName);
}

int loadFile(lua_State* L, const char* path)
{
    std::string chunkName = path ? std::string("@") + path : std::string("=stdin");
    const char* shownName = path ? path : "stdin";
    // Looked at before the open, which blocks on a FIFO until a writer comes.
    struct stat info;
    if (path ? ::stat(path, &info) == 0 : ::fstat(fileno(stdin), &info) == 0) {
        if (const char* reason = refusal(L, info))
            return fileError(L, "read", shownName, reason);
    }
    FILE* file = path ? std::fopen(path, "rb") : stdin;
    if (!file)
        return fileError(L, "open", shownName, errno);
    std::string text;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    if (path)
        std::fclose(file);
    if (failed)
        return fileError(L, "read", shownName, error);
    // A first line starting with '#' is skipped, its line end kept for the line numbers.
    size_t start = 0;
    std::string prefix;
    if (!text.empty() && text[0] == '#') {
        const size_t end = text.find('\n');
        start = end == std::string::npos ? text.size() : end + 1;
        prefix = "\n";
    }
    if (isBinary(text.data() + start, text.size() - start)) {
        lua_pushfstring(L, "%s: %s", shownName, refusedText);
        return LUA_ERRSYNTAX;
    }
    const std::string chunk = prefix + text.substr(start);
    return luaL_loadbuffer(L, chunk.data(), chunk.size(), chunkName.c_str());
}

void openLibraries(lua_State* L)
{
    openLibrary(L, luaopen_base, "");
    openLibrary(L, luaopen_table, LUA_TABLIBNAME);
    openLibrary(L, luaopen_io, LUA_IOLIBNAME);
    openLibrary(L, luaopen_string, LUA_STRLIBNAME);
    openLibrary(L, luaopen_math, LUA_MATHLIBNAME);

    lua_getglobal(L, LUA_IOLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "popen");
    lua_pop(L, 1);

    lua_getglobal(L, LUA_STRLIBNAME);
    luapatterns::replace(L);
    lua_pop(L, 1);

    // Lua 5.1 runs finalizers with the instruction hook off, so a script must
    // not be able to give any userdata a finalizer of its own: newproxy makes
    // userdata with a free metatable, and the files' metatable is shared.
    lua_pushnil(L);
    lua_setglobal(L, "newproxy");
    luaL_getmetatable(L, LUA_FILEHANDLE);
    lua_pushstring(L, LUA_FILEHANDLE);
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);

    lua_register(L, "loadstring", luaLoadstring);
    lua_register(L, "loadfile", luaLoadfile);
    lua_register(L, "dofile", luaDofile);
    lua_register(L, "load", luaLoad);
}

} // namespace luasandbox
