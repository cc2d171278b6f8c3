// The script manager: the scan of the scripts folder, the runs and their
// errors, the output list that print fills, the translation context, and
// what a script can and cannot reach of the system.

#include "scripting/binding/luacall.h"
#include "scripting/binding/luaclass.h"
#include "scripting/binding/luamodule.h"
#include "scripting/qscriptmanager.h"
#include "tests/support/scriptedprompt.h"
#include "scriptingtestenv.h"

#include <lua.hpp>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Bound to Lua as a class so that a test can see when a closed state destroys the objects its
// script made. The counters are static, so a test sets them to zero first.
class Counted : public QObject
{
    Q_OBJECT
public:
    Counted() { ++made; }
    ~Counted() override { ++deleted; }
    static int made;
    static int deleted;
};
int Counted::made = 0;
int Counted::deleted = 0;

// Shows the disambiguation of every lookup in the translated text.
class ShowingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override
    {
        // A null string tells Qt that this translator has nothing for the text, so other contexts
        // stay as they are.
        if (QByteArray(context) != "QScriptManager")
            return QString();
        // "Hello" looked up with the disambiguation "tool/Fix" becomes "[tool/Fix]Hello". A null
        // pointer converts to empty text.
        return QStringLiteral("[%1]%2").arg(QString::fromUtf8(disambiguation), QString::fromUtf8(source));
    }
    // A QTranslator without a loaded file counts as empty, and installTranslator() returns false
    // for an empty one. This one makes its text in code.
    bool isEmpty() const override { return false; }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QVERIFY(writeTestFile(path, bytes));
}

QStringList outputRows()
{
    // Reads the static list, so it also works after close().
    QStringList rows;
    for (int i = 0; i < QScriptManager::output.rowCount(); ++i)
        rows << QScriptManager::output.data(QScriptManager::output.index(i), Qt::DisplayRole).toString();
    return rows;
}

// Bytes of a precompiled chunk, made by Lua itself.
QByteArray bytecode()
{
    // A plain state of its own, apart from the manager, gives a real string.dump and bytes in the
    // format of the Lua library linked here.
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, "return string.dump(function() return 1 end)");
    size_t n = 0;
    const char* bytes = lua_tolstring(L, -1, &n);
    // The length is needed because a precompiled chunk contains zero bytes. The bytes belong to
    // the Lua state, so they are copied before lua_close().
    QByteArray result(bytes, qsizetype(n));
    lua_close(L);
    return result;
}

// The functions bound for scripts are plain function pointers and cannot capture anything, so what
// they read lives in globals. This one points to a local of stopIsAskedOnce() and is valid only
// while that test runs.
ScriptedPrompt* askedPrompt = nullptr;
// A test has to start it before its script calls elapsed().
QElapsedTimer askClock;

int questionsAsked()
{
    return int(askedPrompt->calls.size());
}

int msElapsed()
{
    return int(askClock.elapsed());
}

// Set by the timer in timersRunWhileAScriptLoops(), which clears it first.
bool timerFired = false;

bool hasTimerFired()
{
    return timerFired;
}

} // namespace

// The tests share an order of calls: errorString() is read while the state is open, since close()
// empties it, while outputRows() may be read afterwards because the list outlives the state.
class TestScriptManager : public QObject
{
    Q_OBJECT
private slots:
    void scanOrder_data();
    void scanOrder();
    void missingFolderHasNoGroups();
    void printRows_data();
    void printRows();
    void eachRunEmptiesTheOutput();
    void errors_data();
    void errors();
    void missingScriptNamesThePath();
    void extensionInAnyCaseRuns_data();
    void extensionInAnyCaseRuns();
    void errorStringOnEmptyStack();
    void chunkResultsStayOnTheStack();
    void translateDisambiguation();
    void sandbox_data();
    void sandbox();
    void precompiledFilesAreRefused_data();
    void precompiledFilesAreRefused();
    void ioStillReadsAndWrites();
    void runClosesALeftOpenState();
    void runawayScriptIsOfferedToStop_data();
    void runawayScriptIsOfferedToStop();
    void stopIsAskedOnce();
    void stopIsAskedAgainAfterNo();
    void timersRunWhileAScriptLoops();
    void noFinalizerOfTheScriptRunsAtClose_data();
    void noFinalizerOfTheScriptRunsAtClose();
    void memoryIsBounded_data();
    void memoryIsBounded();
    void onlyRegularFilesLoad_data();
    void onlyRegularFilesLoad();

private:
    // Shared by tests that need no script files, and kept for the whole run. Tests that write
    // scripts make a folder of their own, so this one never gets a scripts folder.
    QTemporaryDir m_folder;
};

void TestScriptManager::scanOrder_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("expected");

    // A sub-folder takes its place among the files by name, so b/x and b/y stand between
    // archive.old and c. Just the last extension is cut: archive.old.lua is listed as
    // "archive.old".
    QTest::newRow("files and sub-folders by name") << "tool" << QStringList{"a", "archive.old", "b/x", "b/y", "c"};
    QTest::newRow("hidden folder is no group") << ".svn" << QStringList{};
    // The folders tool and Tool exist side by side, which needs a case-sensitive file system.
    QTest::newRow("case-sensitive group") << "Tool" << QStringList{"t"};
    QTest::newRow("group with only text") << "notes" << QStringList{};
    QTest::newRow("absent group") << "nothing" << QStringList{};
}

void TestScriptManager::scanOrder()
{
    QFETCH(QString, group);
    QFETCH(QStringList, expected);
    QTemporaryDir app;
    const QString s = app.path() + "/scripts/";
    // Written out of order, so the sorted result cannot come from the order of creation. The scan
    // has to take c.LUA in spite of its capitals, and to leave out deep/z.lua, one level too far
    // down, the dot files and the text files.
    for (const char* name : {"tool/c.LUA", "tool/a.lua", "tool/archive.old.lua", "tool/b/y.lua", "tool/b/x.lua",
                             "tool/b/deep/z.lua", "tool/.hidden.lua", "tool/b/.dot.lua.txt", ".svn/s.lua",
                             "Tool/t.lua", "notes/readme.txt"})
        writeFile(s + name, "-- x\n");
    writeFile(s + "tool/readme.txt", "text");
    QScriptManager manager(nullptr, app.path());
    QCOMPARE(manager.scripts(group), expected);
}

void TestScriptManager::missingFolderHasNoGroups()
{
    QScriptManager manager(nullptr, m_folder.path() + "/absent");
    QVERIFY(manager.scripts("tool").isEmpty());
}

void TestScriptManager::printRows_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("rows");

    // A call without arguments still adds a row, an empty one.
    QTest::newRow("no arguments") << "print()" << QStringList{""};
    // The separator is a comma and a space, not the tab of Lua's own print.
    QTest::newRow("number, nil and string") << "print(1, nil, 'x')" << QStringList{"1, nil, x"};
    QTest::newRow("boolean") << "print(true)" << QStringList{"true"};
    QTest::newRow("one row per call") << "print('a') print('b')" << QStringList{"a", "b"};
    // print has to use the global tostring as it is at the time of the call, so a script's
    // replacement takes effect.
    QTest::newRow("tostring looked up at the call")
        << "tostring = function(v) return 'v' end print(1, 2)" << QStringList{"v, v"};
    // A table is no text, so both values come out empty and only the separator between them is
    // left.
    QTest::newRow("tostring giving no text keeps the separator")
        << "tostring = function(v) return {} end print(1, 2)" << QStringList{", "};
    QTest::newRow("utf-8 text") << "print('\xc3\xa9')" << QStringList{"\xc3\xa9"};
    QTest::newRow("rows before an error stay") << "print('before') error('stop')" << QStringList{"before"};
}

void TestScriptManager::printRows()
{
    QFETCH(QString, script);
    QFETCH(QStringList, rows);
    QScriptManager manager(nullptr, m_folder.path());
    // The last row throws on purpose. The exception is dropped because the rows decide the test;
    // an unexpected one shows as missing rows.
    try {
        manager.runString(script);
    } catch (const std::exception&) {
    }
    manager.close();
    QCOMPARE(outputRows(), rows);
}

void TestScriptManager::eachRunEmptiesTheOutput()
{
    QScriptManager manager(nullptr, m_folder.path());
    // Together with printRows(), which reads the rows after close(), this fixes the moment of
    // clearing: at the start of a run, not at its end.
    manager.runString("print('first')");
    manager.close();
    manager.runString("print('second')");
    manager.close();
    QCOMPARE(outputRows(), QStringList{"second"});
}

void TestScriptManager::errors_data()
{
    QTest::addColumn<QString>("script");
    // A part of the message; an empty one demands no particular text.
    QTest::addColumn<QString>("message");

    QTest::newRow("syntax") << "x = = 1" << "unexpected symbol near '='";
    QTest::newRow("runtime") << "error('broken')" << "broken";
    // Level 0 keeps error() from adding a position, and the number arrives as text.
    QTest::newRow("number error value") << "error(42, 0)" << "42";
    // A table or nil has no text of its own. These rows check that an exception still comes and
    // that its text agrees with errorString().
    QTest::newRow("table error value") << "error({})" << "";
    QTest::newRow("nil error value") << "error(nil)" << "";
    // The message lists the Lua types that were passed, not their values.
    QTest::newRow("wrong arguments to a global") << "translate(1)" << "no matching overload of 'translate' for (number)";
}

void TestScriptManager::errors()
{
    QFETCH(QString, script);
    QFETCH(QString, message);
    QScriptManager manager(nullptr, m_folder.path());
    // Tells a missing exception apart even in rows with an empty message, where contains() is true
    // for anything: errorString() would then have to be "no exception" as well.
    QString what = "no exception";
    try {
        manager.runString(script);
    } catch (const std::runtime_error& e) {
        what = QString::fromUtf8(e.what());
    }
    QVERIFY2(what.contains(message), qPrintable(what));
    // The error value stays on the stack until close(), so both ways of asking must give the same
    // text.
    QCOMPARE(manager.errorString(), what);
    manager.close();
}

void TestScriptManager::missingScriptNamesThePath()
{
    QScriptManager manager(nullptr, m_folder.path());
    // The script name has neither folder nor extension; the message has to show the full path that
    // was tried.
    const QString path = m_folder.path() + "/scripts/tool/nope.lua";
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, manager.runScript("tool/nope"));
    QCOMPARE(manager.errorString(), QStringLiteral("cannot open %1: No such file or directory").arg(path));
    manager.close();
}

void TestScriptManager::extensionInAnyCaseRuns_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("runs");

    QTest::newRow("lower case") << "tool/a.lua" << "tool/a" << true;
    QTest::newRow("upper-case extension") << "tool/c.LUA" << "tool/c" << true;
    QTest::newRow("mixed-case extension in a sub-folder") << "tool/b/d.Lua" << "tool/b/d" << true;
    // Case is ignored in the extension alone, so "tool/e" must not find E.lua. This too needs a
    // case-sensitive file system.
    QTest::newRow("base name case still counts") << "tool/E.lua" << "tool/e" << false;
}

void TestScriptManager::extensionInAnyCaseRuns()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(bool, runs);
    QTemporaryDir app;
    writeFile(app.path() + "/scripts/" + file, "print('ran')");
    QScriptManager manager(nullptr, app.path());
    bool ran = true;
    try {
        manager.runScript(name);
    } catch (const std::runtime_error&) {
        ran = false;
    }
    manager.close();
    QCOMPARE(ran, runs);
}

void TestScriptManager::errorStringOnEmptyStack()
{
    QScriptManager manager(nullptr, m_folder.path());
    // Asked before the first run, when no state has been opened yet, then after a chunk without
    // results, then after close(): each time the answer is an empty string and not an error.
    QCOMPARE(manager.errorString(), QString());
    manager.runString("");
    QCOMPARE(manager.errorString(), QString());
    manager.close();
    QCOMPARE(manager.errorString(), QString());
    // A second close() in a row has to be accepted.
    manager.close();
}

void TestScriptManager::chunkResultsStayOnTheStack()
{
    QScriptManager manager(nullptr, m_folder.path());
    // The results of a chunk are left on the stack and errorString() reads the top one, here
    // 'last'. Later tests use this to get a value out of a script: they return it and compare
    // errorString().
    manager.runString("return 'a', 'last'");
    QCOMPARE(lua_gettop(manager.luaState), 2);
    QCOMPARE(manager.errorString(), QStringLiteral("last"));
    manager.close();
}

void TestScriptManager::translateDisambiguation()
{
    ShowingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QTemporaryDir app;
    writeFile(app.path() + "/scripts/tool/Fix.lua", "print(translate('Hello'))");
    QScriptManager manager(nullptr, app.path());
    // The name is static and may be left from a script run by an earlier test; the first lookup
    // expects it to be empty.
    QScriptManager::scriptName.clear();
    manager.runString("print(translate('Hello'), translate(nil))");
    manager.close();
    // nil is looked up as an empty text, hence the bare brackets.
    QCOMPARE(outputRows(), QStringList{"[]Hello, []"});
    manager.runScript("tool/Fix");
    manager.close();
    // runScript() records the script's name, and translate then uses it as the disambiguation.
    QCOMPARE(outputRows(), QStringList{"[tool/Fix]Hello"});
    manager.runString("print(translate('Hello'))");
    manager.close();
    // runString() does not touch the recorded name, so the one from the last runScript() still
    // applies.
    QCOMPARE(outputRows(), QStringList{"[tool/Fix]Hello"});
    // Called from C++, the function takes the disambiguation as an argument and needs no open
    // state.
    QCOMPARE(QScriptManager::translate("Stage", "project"), QStringLiteral("[project]Stage"));
    // The translator applies to the whole application and would otherwise go on answering lookups
    // after these checks.
    QCoreApplication::removeTranslator(&translator);
}

void TestScriptManager::sandbox_data()
{
    // Each script checks itself with assert; a failed one throws and ends in QFAIL.
    QTest::addColumn<QString>("script");

    QTest::newRow("no io.popen") << "assert(io.popen == nil)";
    QTest::newRow("no os") << "assert(os == nil)";
    QTest::newRow("no debug") << "assert(debug == nil)";
    QTest::newRow("no require") << "assert(require == nil and package == nil and module == nil)";
    // The counterpart of the rows above: removing functions must not take the ordinary libraries
    // along.
    QTest::newRow("libraries present") << "assert(table.insert and string.format and math.floor and io.open and coroutine.wrap)";
    // The refusal follows Lua's convention for loaders, nil and a message, and raises no error.
    QTest::newRow("loadstring refuses bytecode")
        << "local f, m = loadstring(string.dump(function() end)) assert(f == nil and m:find('precompiled'))";
    QTest::newRow("loadstring still loads text") << "assert(loadstring('return 5')() == 5)";
    // load asks its function for pieces until it returns nil. This one hands out the whole dump
    // once, then nil.
    QTest::newRow("load refuses bytecode")
        << "local s = string.dump(function() end) local done "
           "local f, m = load(function() if done then return nil end done = true return s end) "
           "assert(f == nil and m:find('precompiled'))";
    // A check of the first piece alone would see '' here and miss the bytecode that follows.
    QTest::newRow("load refuses bytecode after an empty piece")
        << "local pieces = {'', string.dump(function() end)} local i = 0 "
           "local f = load(function() i = i + 1 return pieces[i] end) assert(f == nil)";
    // The pieces have to be joined before compiling: 'return ' and '7' make a chunk that gives 7.
    QTest::newRow("load still loads text pieces")
        << "local pieces = {'return ', '7'} local i = 0 "
           "assert(load(function() i = i + 1 return pieces[i] end)() == 7)";
}

void TestScriptManager::sandbox()
{
    QFETCH(QString, script);
    QScriptManager manager(nullptr, m_folder.path());
    try {
        manager.runString(script);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    manager.close();
}

void TestScriptManager::precompiledFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("plain") << QByteArray();
    // Lua skips a first line that starts with #, so the check has to look at what comes after it.
    QTest::newRow("after a # line") << QByteArray("#!/usr/bin/lua\n");
}

void TestScriptManager::precompiledFilesAreRefused()
{
    QFETCH(QByteArray, prefix);
    QTemporaryDir app;
    const QString file = app.path() + "/scripts/tool/compiled.lua";
    writeFile(file, prefix + bytecode());
    QScriptManager manager(nullptr, app.path());

    // Precompiled code is tried on four ways in: runScript(), loadfile, dofile and the text given
    // to runString().
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, manager.runScript("tool/compiled"));
    QVERIFY2(manager.errorString().contains("precompiled"), qPrintable(manager.errorString()));
    manager.close();

    const QString quoted = "'" + file + "'";
    // loadfile reports by its results, so this run succeeds and the script checks the message;
    // dofile below raises the error instead.
    manager.runString("local f, m = loadfile(" + quoted + ") assert(f == nil and m:find('precompiled'))");
    manager.close();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, manager.runString("dofile(" + quoted + ")"));
    QVERIFY(manager.errorString().contains("precompiled"));
    manager.close();
    // Character 27 followed by "Lua" is the signature that starts a precompiled chunk. The
    // signature alone must be enough for a refusal.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, manager.runString(QString(QChar(27)) + "Lua"));
    manager.close();
}

void TestScriptManager::ioStillReadsAndWrites()
{
    QTemporaryDir app;
    // Skipping the # line must still work for text files, so dofile has to reach the return below
    // it.
    writeFile(app.path() + "/scripts/tool/lib.lua", "#!first line\nreturn 'from lib'");
    QScriptManager manager(nullptr, app.path());
    const QString out = app.path() + "/out.txt";
    // The script closes the file before reading it again, which makes sure the text has been
    // written out.
    manager.runString("local f = assert(io.open('" + out + "', 'w')) f:write('written') f:close() "
                      "print(io.open('" + out + "'):read('*a')) "
                      "print(dofile('" + app.path() + "/scripts/tool/lib.lua'))");
    manager.close();
    QCOMPARE(outputRows(), (QStringList{"written", "from lib"}));
}

void TestScriptManager::runClosesALeftOpenState()
{
    Counted::made = Counted::deleted = 0;
    QScriptManager manager(nullptr, m_folder.path());
    // Connected before the first run because the signal comes during a run, for each new state.
    // The lambda reads luaState through the manager when called, so it binds into the state being
    // set up.
    connect(&manager, &QScriptManager::registerBinding, &manager,
            [&manager] { lua::Class<Counted>(manager.luaState, "Counted").constructor<>(); });
    manager.runString("keep = Counted()");
    manager.runString("keep = Counted()");
    // The second run found the first state still open and closed it, which destroyed the first
    // object. The second object lives until close() below.
    QCOMPARE(Counted::deleted, 1);
    manager.close();
    QCOMPARE(Counted::made, 2);
    QCOMPARE(Counted::deleted, 2);
}

void TestScriptManager::runawayScriptIsOfferedToStop_data()
{
    QTest::addColumn<QString>("chunk");
    // A global function to call once the chunk has run; empty for none.
    QTest::addColumn<QString>("function");

    QTest::newRow("chunk") << "while true do end" << "";
    // The chunk itself ends at once. The loop runs in the later call, which shows that the limit
    // also covers calls made after runString().
    QTest::newRow("main") << "function main() while true do end end" << "main";
    // pcall catches the error that stops the script, and the outer loop would start over; the stop
    // has to get past it.
    QTest::newRow("pcall cannot hold the stop") << "while true do pcall(function() while true do end end) end" << "";
    // coroutine.resume turns errors into results just as pcall does, and the loop here runs in a
    // Lua thread of its own.
    QTest::newRow("coroutine cannot hold the stop")
        << "while true do coroutine.resume(coroutine.create(function() while true do end end)) end" << "";
    // One long call into C. No Lua instruction runs during it, so a check tied to counted
    // instructions alone would not come in time.
    QTest::newRow("backtracking string.find") << "string.find(string.rep('a', 30000), '.-.-.-.-x')" << "";
    // Each round runs few Lua instructions and spends its time copying 50 million bytes, so an
    // instruction count says little about the time used.
    QTest::newRow("large C calls in a loop") << "while true do local s = string.rep('x', 50000000) end" << "";
}

void TestScriptManager::runawayScriptIsOfferedToStop()
{
    QFETCH(QString, chunk);
    QFETCH(QString, function);
    ScriptedPrompt prompt;
    // One answer for one question; kinds() below shows whether it was asked more than once.
    prompt.buttons.enqueue(QMessageBox::Yes);
    QScriptManager manager(nullptr, m_folder.path());
    manager.limits().setTimeLimit(100);
    bool stopped = false;
    try {
        manager.runString(chunk);
        if (!function.isEmpty())
            lua::call<void>(manager.luaState, function.toUtf8().constData());
    } catch (const std::exception&) {
        // Only the end is compared, so a position or other text may stand before it.
        stopped = manager.errorString().endsWith(ScriptLimits::stoppedText);
    }
    QVERIFY2(stopped, qPrintable(manager.errorString()));
    manager.close();
    QCOMPARE(prompt.kinds(), QStringList{"question"});
    QCOMPARE(prompt.calls.first().title, QStringLiteral("Script running"));
    QVERIFY2(prompt.calls.first().text.contains("Stop it?"), qPrintable(prompt.calls.first().text));
}

void TestScriptManager::stopIsAskedOnce()
{
    ScriptedPrompt prompt;
    prompt.buttons.enqueue(QMessageBox::No);
    QScriptManager manager(nullptr, m_folder.path());
    manager.limits().setTimeLimit(100);
    // Set before the run, because the script's questions() reads through this pointer.
    askedPrompt = &prompt;
    askClock.start();
    // The script uses these two functions to see the question come and to time itself. It waits
    // for the question, with a way out after 5000 ms, then runs 400 ms more, four times the limit.
    // The repeat interval is left at its default, so no second question may come in that time.
    connect(&manager, &QScriptManager::registerBinding, &manager, [&manager] {
        lua::Module(manager.luaState).def("questions", &questionsAsked).def("elapsed", &msElapsed);
    });
    // The script keeps running past the first answer, twice the limit and more.
    manager.runString("while questions() == 0 and elapsed() < 5000 do end "
                      "local t = elapsed() while elapsed() - t < 400 do end return questions()");
    // The script's own result: one question had been asked when it ended, and the No let it finish
    // normally.
    QCOMPARE(manager.errorString(), QStringLiteral("1"));
    manager.close();
    QCOMPARE(prompt.kinds(), QStringList{"question"});
}

// Each No buys the script one more repeat interval of running, then the
// question comes back, until the author says Yes.
void TestScriptManager::stopIsAskedAgainAfterNo()
{
    ScriptedPrompt prompt;
    // The first question comes after 100 ms and the next two 150 ms after each No, so the script
    // runs for about 400 ms before the Yes ends it.
    prompt.buttons << QMessageBox::No << QMessageBox::No << QMessageBox::Yes;
    QScriptManager manager(nullptr, m_folder.path());
    manager.limits().setTimeLimit(100);
    manager.limits().setRepeatInterval(150);
    // The exception is expected; errorString() below tells whether it was the stop.
    try {
        manager.runString("while true do end");
    } catch (const std::exception&) {
    }
    const bool stopped = manager.errorString().endsWith(ScriptLimits::stoppedText);
    QVERIFY2(stopped, qPrintable(manager.errorString()));
    manager.close();
    QCOMPARE(prompt.kinds(), QStringList({"question", "question", "question"}));
}

void TestScriptManager::timersRunWhileAScriptLoops()
{
    QScriptManager manager(nullptr, m_folder.path());
    askClock.start();
    timerFired = false;
    connect(&manager, &QScriptManager::registerBinding, &manager, [&manager] {
        lua::Module(manager.luaState).def("fired", &hasTimerFired).def("elapsed", &msElapsed);
    });
    // No event loop runs in this test, so the timer can fire only if events are handled while the
    // script is looping.
    QTimer::singleShot(20, &manager, [] { timerFired = true; });
    // The window's timers and paint events go on while the script runs.
    manager.runString("while not fired() and elapsed() < 5000 do end return tostring(fired())");
    // If the timer never fired, the loop would end after 5000 ms and give "false".
    QCOMPARE(manager.errorString(), QStringLiteral("true"));
    manager.close();
}

void TestScriptManager::noFinalizerOfTheScriptRunsAtClose_data()
{
    QTest::addColumn<QString>("script");

    // newproxy(true) makes a userdata whose metatable a script can reach, which would let it set a
    // finalizer in plain Lua.
    QTest::newRow("newproxy") << "local p = newproxy(true) getmetatable(p).__gc = function() while true do end end";
    // Open files share one metatable, so a finalizer set through io.stdout would also run for the
    // temporary file kept until close().
    QTest::newRow("files' metatable")
        << "getmetatable(io.stdout).__gc = function() while true do end end keep = io.tmpfile()";
    // rawset goes past __newindex, so a refusal built on that metamethod alone would not catch
    // this row.
    QTest::newRow("files' metatable through rawset")
        << "rawset(getmetatable(io.stdout), '__gc', function() while true do end end) keep = io.tmpfile()";
}

void TestScriptManager::noFinalizerOfTheScriptRunsAtClose()
{
    QFETCH(QString, script);
    ScriptedPrompt prompt;
    // Should a question come after all, it is answered and the test goes on to the check that none
    // was asked.
    prompt.buttons.enqueue(QMessageBox::Yes);
    QScriptManager manager(nullptr, m_folder.path());
    manager.limits().setTimeLimit(100);
    // The script has to fail at the attempt itself, before any finalizer is in place.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, manager.runString(script));
    // Lua runs finalizers without the hook: one of the script's would never end here.
    manager.close();
    QVERIFY(prompt.calls.isEmpty());
}

void TestScriptManager::memoryIsBounded_data()
{
    QTest::addColumn<QString>("script");
    // 0 keeps the manager's default limit.
    QTest::addColumn<int>("limitMegabytes");

    // 2^30 bytes are 1024 MB, twice the default limit, so a single request has to be refused.
    QTest::newRow("string.rep of a gigabyte") << "local s = string.rep('x', 2^30)" << 0;
    QTest::newRow("growing table") << "local t = {} for i = 1, 1e9 do t[i] = i end" << 64;
    // The length doubles each round from one byte: after 26 rounds it would be 2^26 bytes, the
    // whole 64 MB, so the loop fails by then.
    QTest::newRow("growing string") << "local s = 'x' while true do s = s .. s end" << 64;
}

void TestScriptManager::memoryIsBounded()
{
    QFETCH(QString, script);
    QFETCH(int, limitMegabytes);
    QScriptManager manager(nullptr, m_folder.path());
    // Shifting by 20 turns megabytes into bytes: 512 MB are 536870912 bytes.
    QCOMPARE(manager.limits().memoryLimit(), size_t(512) << 20);
    if (limitMegabytes > 0)
        manager.limits().setMemoryLimit(size_t(limitMegabytes) << 20);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, manager.runString(script));
    QCOMPARE(manager.errorString(), QStringLiteral("not enough memory"));
    // Read before close(), while the failed script's state is still counted: the request that
    // failed must not have pushed the use past the limit.
    QVERIFY(manager.limits().memoryUsed() <= manager.limits().memoryLimit());
    manager.close();
    // The next run starts afresh.
    manager.runString("return #string.rep('x', 1000)");
    QCOMPARE(manager.errorString(), QStringLiteral("1000"));
    manager.close();
}

void TestScriptManager::onlyRegularFilesLoad_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("device") << "/dev/null";
    QTest::newRow("folder") << m_folder.path();
    // Opening a FIFO for reading waits until someone writes to it, so the kind of file has to be
    // found out before it is opened, or this row would hang.
    QTest::newRow("FIFO") << m_folder.path() + "/fifo";
}

void TestScriptManager::onlyRegularFilesLoad()
{
    QFETCH(QString, path);
    const QString fifo = m_folder.path() + "/fifo";
    // The function runs once per row while the folder stays, and mkfifo fails on an existing path.
    // The first row makes the FIFO for the others.
    if (!QFileInfo::exists(fifo))
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QScriptManager manager(nullptr, m_folder.path());
    const QString quoted = "'" + path + "'";
    // loadfile gives nil and a message; joining them into one string lets errorString() show both.
    manager.runString("local f, m = loadfile(" + quoted + ") return tostring(f) .. ' ' .. m");
    QCOMPARE(manager.errorString(), QStringLiteral("nil cannot read %1: not a regular file").arg(path));
    manager.close();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, manager.runString("dofile(" + quoted + ")"));
    // dofile raises the same message as an error, with no position in front of it.
    QCOMPARE(manager.errorString(), QStringLiteral("cannot read %1: not a regular file").arg(path));
    manager.close();
}

// Creates a QCoreApplication without a GUI, enough for the timers and the translator; the
// questions are answered by ScriptedPrompt.
QTEST_GUILESS_MAIN(TestScriptManager)
#include "tst_qscriptmanager.moc"
