// The stoppable pattern functions of the script states: every call gives what
// Lua's own string library gives, a match that backtracks for too long is
// stopped through the script limits, and a pattern nested too deep is refused
// instead of overflowing the stack.

#include "scripting/luapatterns.h"
#include "scripting/scriptlimits.h"

#include <lua.hpp>

#include <QtTest>

namespace {

// A state with Lua's string library, its pattern functions replaced or not.
class State
{
public:
    // Builds either a plain state, which the destructor closes, or one handed out by the given
    // limits, which is not closed here. The limits must therefore outlive this object, as they do
    // where they are declared before it.
    State(bool replaced, ScriptLimits* limits = nullptr)
    {
        L = limits ? limits->newState() : luaL_newstate();
        m_owned = !limits;
        luaL_openlibs(L);
        if (replaced) {
            // The library table has to be on top of the stack when the replacement runs, and is
            // popped afterwards so that evaluate() starts from a balanced stack.
            lua_getglobal(L, LUA_STRLIBNAME);
            luapatterns::replace(L);
            lua_pop(L, 1);
        }
    }
    ~State()
    {
        if (m_owned)
            lua_close(L);
    }

    // The results of the expression joined with "|", or "error: " and the message.
    QString evaluate(const QString& expression)
    {
        // The inner pcall puts its status in r[1] and the results after it. Each result becomes
        // type:value, so the number 1 and the string "1" differ: string.find('hello world', 'o w')
        // gives "number:5|number:7". An error raised by the expression is a normal result here,
        // starting with "error: ".
        const QByteArray chunk = ("local r = {pcall(function() return " + expression
                                  + " end)} local out = {} "
                                    "for i = 2, select('#', unpack(r)) do out[#out + 1] = type(r[i]) .. ':' .. "
                                    "tostring(r[i]) end "
                                    "if not r[1] then return 'error: ' .. tostring(r[2]) end "
                                    "return table.concat(out, '|')")
                                     .toUtf8();
        // Reached only when the chunk does not compile or an error gets out past the inner pcall,
        // hence a prefix other than "error: ". The fixed chunk name keeps any position in a
        // message the same in every state.
        if (luaL_loadbuffer(L, chunk.constData(), size_t(chunk.size()), "=test") != 0 || lua_pcall(L, 0, 1, 0) != 0)
            return QStringLiteral("failed: ") + QString::fromLatin1(lua_tostring(L, -1));
        // The text is copied into the QString before the pop, because Lua's pointer is only good
        // while the string is still on the stack.
        const QString result = QString::fromLatin1(lua_tostring(L, -1));
        lua_pop(L, 1);
        return result;
    }

    lua_State* L;

private:
    // True only for a state made with luaL_newstate(), the one kind the destructor closes.
    bool m_owned;
};

} // namespace

class TestLuaPatterns : public QObject
{
    Q_OBJECT
private slots:
    void sameAsLua_data();
    void sameAsLua();
    void longMatchIsStoppable_data();
    void longMatchIsStoppable();
    void deepPatternIsRefused();
};

// The table holds expressions without expected values, since Lua's own library supplies those when
// the row runs. Malformed patterns such as '[a' or '%1' belong here too: their error messages are
// compared like any other result.
void TestLuaPatterns::sameAsLua_data()
{
    QTest::addColumn<QString>("expression");

    // Backslashes are doubled so that Lua, not C++, reads the escape: '\\0' reaches Lua as \0 and
    // does not cut the C string short. The last entry is a long lazy match that has to succeed, at
    // 1 to 5001.
    const char* cases[] = {
        "string.find('hello world', 'o w')",
        "string.find('hello world', 'o', 6)",
        "string.find('hello', 'l', -2)",
        "string.find('hello', 'l', -100)",
        "string.find('hello', '', 10)",
        "string.find('hello', '', 6)",
        "string.find('a.b', '.', 1, true)",
        "string.find('a+b', '+', 1, true)",
        "string.find('hello', 'x')",
        "string.find('a\\0b', '\\0', 1, true)",
        "string.find('key = value', '^(%w+)%s*=%s*(.-)%s*$')",
        "string.find('  key', '^%s*(%w+)')",
        "string.find('xabc', '^abc')",
        "string.find('THE (quick) fox', '%((%a+)%)')",
        "string.find('f(a(b)c)d', '%b()')",
        "string.find('THE (quick) fox', '%f[%a]%a+', 5)",
        "string.find('abcabc', '(abc)%1')",
        "string.find('hello', '()ll()')",
        "string.find('x', '[%]]')",
        "string.find(']', '[%]]')",
        "string.find('a-z', '[a%-z]+')",
        "string.find('m', '[a-z]')",
        "string.find('M', '[^a-z]')",
        "string.find('123abc', '%d+')",
        "string.find('tab\\there', '%c')",
        "string.find('x', '%D%S%W%A%L%U%P%X%C')",
        "string.find('aaa', 'a-b')",
        "string.find('aaab', 'a-b')",
        "string.find('aaab', 'a*')",
        "string.find('b', 'a?b')",
        "string.find('ab$', 'b$')",
        "string.find('a$b', '$b')",
        "string.find('end', 'd$')",
        "string.match('2024-05-06', '(%d+)-(%d+)-(%d+)')",
        "string.match('hello', '.-(l+)(.*)')",
        "string.match('hello', 'h', 2)",
        "string.match('  trim  ', '^%s*(.-)%s*$')",
        "string.match('[Info]', '^%[(.*)%]$')",
        "string.match('a', '%z')",
        "string.match('a\\0', '%z')",
        "string.match('x', '(')",
        "string.match('x', '%')",
        "string.match('x', '[a')",
        "string.match('x', '(()')",
        "string.match('x', 'x)')",
        "string.match('x', '%1')",
        "string.match('x', '%b')",
        "string.match('x', '%fa')",
        "string.gsub('hello world', 'o', '0')",
        "string.gsub('hello world', 'o', '0', 1)",
        "string.gsub('hello', '', '-')",
        "string.gsub('hello world', '(%w+)', '<%1>')",
        "string.gsub('hello', 'l', '%%')",
        "string.gsub('hello', 'l', '%0%0')",
        "string.gsub('hello', '(l)', '%2')",
        "string.gsub('abc', '%w', {a = 1, b = true})",
        "string.gsub('abc', '%w', {a = false})",
        "string.gsub('abc', '%w', function(c) return c:upper() end)",
        "string.gsub('abc', '(%w)', function(c) if c == 'b' then return nil end return c .. c end)",
        "string.gsub('abc', '%w', function() return {} end)",
        "string.gsub('abc', '^%w', 'X')",
        "string.gsub('abc', '%w', 5)",
        "string.gsub('abc', '%w', true)",
        "string.gsub(123, 2, 9)",
        "string.gsub('a,b,,c', ',', ';', -1)",
        "('x'):rep(3):gsub('x', 'yz')",
        "(function() local t = {} for k, v in string.gmatch('a=1, b=2', '(%w+)=(%w+)') do t[#t + 1] = k .. v end "
        "return table.concat(t, ' ') end)()",
        "(function() local t = {} for w in string.gmatch('one two  three', '%a*') do t[#t + 1] = '[' .. w .. ']' end "
        "return table.concat(t) end)()",
        "(function() local t = {} for p in string.gmatch('abc', '()') do t[#t + 1] = p end "
        "return table.concat(t, ',') end)()",
        "(function() local t = {} for w in string.gmatch('^a^b', '^%a') do t[#t + 1] = w end "
        "return table.concat(t, ',') end)()",
        "string.find(string.rep('a', 5000) .. 'b', '.-b')",
    };
    for (const char* expression : cases)
        QTest::newRow(expression) << QString::fromLatin1(expression);
}

void TestLuaPatterns::sameAsLua()
{
    QFETCH(QString, expression);
    // Both states run without limits, so the pattern functions are the only difference between
    // them.
    State lua(false);
    State ours(true);
    const QString expected = lua.evaluate(expression);
    // A case that does not compile would fail alike in both states and compare as equal, so it is
    // caught here. An "error: " result is let through.
    QVERIFY2(!expected.startsWith("failed"), qPrintable(expected));
    QCOMPARE(ours.evaluate(expression), expected);
}

void TestLuaPatterns::longMatchIsStoppable_data()
{
    QTest::addColumn<QString>("expression");

    // The subject has no x, so every way of sharing out the letters is tried before the match can
    // fail. Two lazy items from the first start alone give about 200 million combinations, and
    // this pattern has four.
    QTest::newRow("find backtracking") << "string.find(string.rep('a', 20000), '.-.-.-.-x')";
    QTest::newRow("match backtracking") << "string.match(string.rep('a', 20000), '(.*)(.*)(.*)x')";
    QTest::newRow("gsub backtracking") << "string.gsub(string.rep('a', 20000), 'a-a-a-x', '')";
    QTest::newRow("gmatch backtracking")
        << "(function() for w in string.gmatch(string.rep('a', 20000), '.-.-.-x') do end end)()";
    // No bracket ever closes, so each of the 200000 starts scans to the end, about 20 billion
    // steps. The time goes into the balance scan and not into backtracking, so that scan must be
    // stoppable as well.
    QTest::newRow("balance") << "string.find(string.rep('(', 200000), '%b()%b()')";
    // The needle differs from the subject only in its last letter, so every start can compare
    // 200000 equal letters before it fails. This path uses no pattern matching at all.
    QTest::newRow("plain find of a long needle")
        << "string.find(string.rep('a', 4000000), string.rep('a', 200000) .. 'b', 1, true)";
}

void TestLuaPatterns::longMatchIsStoppable()
{
    QFETCH(QString, expression);
    ScriptLimits limits;
    limits.setTimeLimit(50);
    int asked = 0;
    // Answering true asks for the stop, and the counter shows how often the question was put.
    limits.setStopQuestion([&asked](qint64) {
        ++asked;
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    {
        State ours(true, &limits);
        const QString result = ours.evaluate(expression);
        // The stop raised again after the pcall that caught it: the chunk failed.
        QVERIFY2(result.startsWith("failed: ") && result.endsWith(ScriptLimits::stoppedText), qPrintable(result));
    }
    // One answer is enough: raising the stop again after the pcall does not ask a second time.
    QCOMPARE(asked, 1);
    // The bound is in milliseconds and wide, so a slow machine passes while a match that runs on
    // to its end does not.
    QVERIFY2(clock.elapsed() < 20000, "stopped long after the question");
}

void TestLuaPatterns::deepPatternIsRefused()
{
    State ours(true);
    // Each 'a?' that takes a letter can nest the matcher one level deeper, up to 100000 levels
    // here. The "error: " prefix shows that an ordinary pcall catches the refusal.
    const QString deep = ours.evaluate("string.find(string.rep('a', 100000), string.rep('a?', 100000))");
    QVERIFY2(deep.startsWith("error: ") && deep.endsWith("pattern too complex"), qPrintable(deep));
    // The same state still works after the refusal, and fifty optional items are accepted: the
    // first takes the a, the rest match nothing, and b ends the match at 2.
    QCOMPARE(ours.evaluate("string.find('ab', string.rep('a?', 50) .. 'b')"), QStringLiteral("number:1|number:2"));
}

QTEST_GUILESS_MAIN(TestLuaPatterns)
#include "tst_luapatterns.moc"
