#include "editors/text/wizards/throwscript.h"

#include "scripting/binding/luaconvert.h"
#include "scripting/binding/luaerrors.h"
#include "scripting/qscriptmanager.h"

#include <lua.hpp>

namespace {
void setInteger(lua_State* L, const char* key, int value)
{
    lua_pushinteger(L, lua_Integer(value));
    lua_setfield(L, -2, key);
}

void setBoolean(lua_State* L, const char* key, bool value)
{
    lua_pushboolean(L, value ? 1 : 0);
    lua_setfield(L, -2, key);
}

void setNumber(lua_State* L, const char* key, double value)
{
    lua_pushnumber(L, lua_Number(value));
    lua_setfield(L, -2, key);
}

// Builds the two tables and calls makeThrow inside the protected call, so that
// running out of memory on the way is a Lua error like any other.
int callMakeThrow(lua_State* L)
{
    const auto& values = *static_cast<const ThrowValues*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    lua_getglobal(L, "makeThrow");

    lua_newtable(L);
    setInteger(L, "StateDef", values.StateDef);
    setInteger(L, "P1AnimStart", values.P1AnimStart);
    setInteger(L, "P1Anim", values.P1Anim);
    setInteger(L, "P2Anim", values.P2Anim);
    setInteger(L, "XVelocity", values.XVelocity);
    setInteger(L, "YVelocity", values.YVelocity);
    setInteger(L, "BindCount", int(values.binds.size()));
    setInteger(L, "P1AnimElemCount", values.P1AnimElemCount);
    setBoolean(L, "P1AnimEndless", values.P1AnimEndless);
    setInteger(L, "P1AnimStartElemCount", values.P1AnimStartElemCount);
    setBoolean(L, "P1AnimStartEndless", values.P1AnimStartEndless);

    lua_newtable(L);
    for (int i = 0; i < values.binds.size(); ++i) {
        const ThrowBind& bind = values.binds.at(i);
        lua_newtable(L);
        setNumber(L, "X", bind.X);
        setNumber(L, "Y", bind.Y);
        setInteger(L, "SprPriority", bind.SprPriority);
        lua_rawseti(L, -2, i + 1);
    }
    // A missing makeThrow is a call of nil, which fails like an error inside it.
    lua_call(L, 2, 1);
    return 1;
}
}  // namespace

QString makeThrowText(QScriptManager* manager, const ThrowValues& values)
{
    manager->runScript(QStringLiteral("common/Throw"));
    lua_State* L = manager->luaState;
    lua_settop(L, 0);
    lua_pushcfunction(L, &callMakeThrow);
    lua_pushlightuserdata(L, const_cast<ThrowValues*>(&values));
    if (lua_pcall(L, 1, 1, 0) != 0)
        throw lua::RuntimeError();
    if (lua_type(L, -1) != LUA_TSTRING)
        throw lua::CastError();
    QString text = lua::toQString(L, -1);
    lua_pop(L, 1);
    // The engine's files hold no zero bytes: the text ends at the first.
    const qsizetype end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    return text;
}
