// The Lua vocabulary shipped beside the program colours only what a script
// can reach: every name of Lua's libraries it holds exists in the libraries
// scripts get, and none comes from the libraries they do not get (os, debug,
// package, io.popen).

#include "scripting/luasandbox.h"
#include "syntax/lua/qluasyntaxproperties.h"

#include <QSet>
#include <QtTest>

#include <lua.hpp>

namespace {

// The names of the globals, of the fields of every global table and of the
// methods of a file handle in the state.
QSet<QString> reachableNames(lua_State* L, QSet<QString>* tables)
{
    QSet<QString> names;
    auto collect = [&](int index, bool recordTables) {
        lua_pushnil(L);
        while (lua_next(L, index) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING) {
                const QString name = QString::fromUtf8(lua_tostring(L, -2));
                names.insert(name);
                if (recordTables && lua_istable(L, -1))
                    tables->insert(name);
            }
            lua_pop(L, 1);
        }
    };
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    const int globals = lua_gettop(L);
    collect(globals, true);
    for (const QString& table : QSet<QString>(*tables)) {
        lua_getfield(L, globals, table.toUtf8().constData());
        collect(lua_gettop(L), false);
        lua_pop(L, 1);
    }
    // A file handle's methods sit in the __index of its metatable.
    lua_getfield(L, globals, "io");
    if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "stdout");
        if (lua_getmetatable(L, -1)) {
            lua_getfield(L, -1, "__index");
            if (lua_istable(L, -1))
                collect(lua_gettop(L), false);
            lua_pop(L, 2);
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return names;
}

} // namespace

class TestScriptVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void colouredNamesAreReachable();
};

void TestScriptVocabulary::colouredNamesAreReachable()
{
    QLuaSyntaxProperties properties;
    QVERIFY(properties.load(QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_lua.xml")));

    lua_State* sandbox = luaL_newstate();
    luasandbox::openLibraries(sandbox);
    QSet<QString> sandboxTables;
    const QSet<QString> reachable = reachableNames(sandbox, &sandboxTables);
    lua_close(sandbox);

    lua_State* full = luaL_newstate();
    luaL_openlibs(full);
    QSet<QString> allTables;
    const QSet<QString> everything = reachableNames(full, &allTables);
    lua_close(full);

    QVERIFY(reachable.contains(QStringLiteral("print")));
    QVERIFY(!reachable.contains(QStringLiteral("popen")));
    QVERIFY(everything.contains(QStringLiteral("popen")));

    // Names of Lua's own libraries must be ones a script has; names Lua
    // does not know belong to the script API and are checked elsewhere.
    QStringList unreachable;
    for (const QString& name : properties.functions)
        if (everything.contains(name) && !reachable.contains(name))
            unreachable.append(name);
    for (const QString& name : properties.classes)
        if (allTables.contains(name) && !sandboxTables.contains(name))
            unreachable.append(name);
    QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable.join(QLatin1String(", "))));
}

QTEST_GUILESS_MAIN(TestScriptVocabulary)
#include "tst_scriptvocabulary.moc"
