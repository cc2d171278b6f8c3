// The binding layer on its own: overloads and their error text, class
// constants, properties, inheritance, dynamic classes of results, typed calls
// with their two failures, object lifetime and the text rule.

#include "scripting/binding/luacall.h"
#include "scripting/binding/luaclass.h"
#include "scripting/binding/luamodule.h"

#include <QPointer>
#include <QtTest>

namespace {

// Gives the bindings one of each thing to handle: two constructors, a virtual method, an
// enumeration, properties with and without a setter, and overloads. Constructors and destructor
// count, so tests can tell how often an object was built and deleted.
class Shape : public QObject
{
    Q_OBJECT
public:
    // The values are written out because scripts see them as plain numbers: Shape.Hatched reads as
    // 2.
    enum Fill { Empty = 0, Solid = 1, Hatched = 2 };

    Shape() { ++created; }
    explicit Shape(const QString& label) : label(label) { ++created; }
    ~Shape() override { ++deleted; }

    virtual QString kind() const { return QStringLiteral("shape"); }
    int corners() const { return 0; }
    QString name() const { return label; }
    void setName(const QString& name) { label = name; }
    Fill fill() const { return m_fill; }
    void setFill(Fill fill) { m_fill = fill; }
    int serial() const { return 7; }
    // Overloads on the object: by count and by type.
    QString grow() { return QStringLiteral("grow()"); }
    QString growBy(int n) { return QStringLiteral("grow(%1)").arg(n); }
    QString growNamed(const QString& how) { return QStringLiteral("grow(%1)").arg(how); }

    QString label;
    Fill m_fill = Empty;

    static int created;
    static int deleted;
};
int Shape::created = 0;
int Shape::deleted = 0;

class Square : public Shape
{
    Q_OBJECT
public:
    Square() = default;
    QString kind() const override { return QStringLiteral("square"); }
    int side() const { return 4; }
};

// A subclass nobody registered: results of it show as the nearest registered class.
class TiltedSquare : public Square
{
    Q_OBJECT
};

// A QPointer turns null when its object is deleted, whoever deletes it, so a test can ask whether
// the last object from makeShape still lives without touching freed memory.
QPointer<Shape> lastMade;

// The return type is Shape* whatever was built, so the binding has to find the real class from the
// object. Any text but "square" and "tilted" gives a plain Shape. The object has no parent and
// stays the program's to delete.
Shape* makeShape(const QString& kind)
{
    Shape* s = kind == QLatin1String("square") ? new Square
             : kind == QLatin1String("tilted") ? new TiltedSquare
                                               : new Shape;
    lastMade = s;
    return s;
}

QString pick() { return QStringLiteral("pick()"); }
QString pickNumber(int n) { return QStringLiteral("pick(number %1)").arg(n); }
QString pickText(const QString& s) { return QStringLiteral("pick(string %1)").arg(s); }
QString pickPair(int n, bool b) { return QStringLiteral("pick(%1, %2)").arg(n).arg(b ? "true" : "false"); }
QString pickShape(Shape* s) { return QStringLiteral("pick(%1)").arg(s->kind()); }
unsigned echoUnsigned(unsigned v) { return v; }
int echoInt(int v) { return v; }
QString echoText(const QString& s) { return s; }
int codeUnits(const QString& s) { return int(s.size()); }
int firstUnit(const QString& s) { return s.isEmpty() ? -1 : s.at(0).unicode(); }
void fail() { throw std::runtime_error("failure inside the program"); }

// A free function bound as a method: the first parameter takes the object, so Shape():grow(1, 2)
// arrives with a = 1 and b = 2.
QString shapeGrow(Shape*, int a, int b) { return QStringLiteral("grow(%1, %2)").arg(a).arg(b); }

class State
{
public:
    State()
    {
        L = luaL_newstate();
        luaL_openlibs(L);
        // The registry is opened ahead of all registrations, and Shape is registered ahead of
        // Square, which names it as its base.
        lua::Registry::open(L);
        lua::Module(L)
            .def("pick", &pick)
            .def("pick", &pickNumber)
            .def("pick", &pickText)
            .def("pick", &pickPair)
            .def("pick", &pickShape)
            .def("makeShape", &makeShape)
            .def("echoUnsigned", &echoUnsigned)
            .def("echoInt", &echoInt)
            .def("echoText", &echoText)
            .def("codeUnits", &codeUnits)
            .def("firstUnit", &firstUnit)
            .def("fail", &fail);
        // Repeated def calls with one name add overloads. The order of the grow lines is the order
        // of the candidates in the error text that noOverloadTextIsStable compares in full. serial
        // has no setter, which makes it read-only.
        lua::Class<Shape>(L, "Shape")
            .constructor<>()
            .constructor<const QString&>()
            .constant("Solid", Shape::Solid)
            .constant("Hatched", Shape::Hatched)
            .property("name", &Shape::name, &Shape::setName)
            .property("fill", &Shape::fill, &Shape::setFill)
            .property("serial", &Shape::serial)
            .def("kind", &Shape::kind)
            .def("corners", &Shape::corners)
            .def("grow", &Shape::grow)
            .def("grow", &Shape::growBy)
            .def("grow", &Shape::growNamed)
            .def("grow", &shapeGrow);
        lua::Class<Square>(L, "Square").base<Shape>().constructor<>().constant("Sides", 4).def("side", &Square::side);
    }
    ~State() { close(); }
    // Tests call this early to see what closing does to the objects, since lua_close runs the
    // finalizers of all that is left. L is null afterwards, so the call from the destructor then
    // does nothing.
    void close()
    {
        if (L)
            lua_close(L);
        L = nullptr;
    }

    // Runs the chunk; the error message, or an empty text after success.
    QString run(const QString& script)
    {
        const QByteArray text = script.toUtf8();
        // The = in the chunk name makes Lua print the rest as it stands, so errors begin with
        // "test:1:". A syntax error stops at the load and a run-time error at the call; both leave
        // one error value on the stack, popped once it is read. Success leaves nothing, as no
        // results are asked for.
        if (luaL_loadbuffer(L, text.constData(), size_t(text.size()), "=test") || lua_pcall(L, 0, 0, 0)) {
            QString message = lua::toQString(L, -1);
            lua_pop(L, 1);
            // Callers take an empty text for success, so an error without a message needs some
            // text of its own.
            return message.isEmpty() ? QStringLiteral("<error>") : message;
        }
        return QString();
    }
    // The value of a global after a run, as text.
    QString global(const char* name)
    {
        lua_getglobal(L, name);
        // Lua's own text conversion covers strings and numbers, so nil and booleans are spelled
        // out.
        QString value = lua_isnil(L, -1) ? QStringLiteral("nil") : lua::toQString(L, -1);
        if (lua_isboolean(L, -1))
            value = lua_toboolean(L, -1) ? QStringLiteral("true") : QStringLiteral("false");
        lua_pop(L, 1);
        return value;
    }

    lua_State* L = nullptr;
};

} // namespace

class TestLuaBinding : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before each test function and each data row, so the static counters do not
    // carry over from one row to the next.
    void init()
    {
        Shape::created = 0;
        Shape::deleted = 0;
    }

    void results_data();
    void results();
    void errors_data();
    void errors();
    void readOnlyWriteChangesNothing();
    void noOverloadTextIsStable();
    void typedCalls();
    void typedCallFailures_data();
    void typedCallFailures();
    void typedCallErrorLeavesMessage();
    void objectsBuiltByLuaAreDeletedOnce_data();
    void objectsBuiltByLuaAreDeletedOnce();
    void programObjectsAreNotOwned();
    void deletedObjectIsAnError_data();
    void deletedObjectIsAnError();
    void textRoundTrips_data();
    void textRoundTrips();
    void integerConversion_data();
    void integerConversion();
};

void TestLuaBinding::results_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // Overloads told apart by count and Lua type.
    QTest::newRow("no arguments") << "r = pick()" << "pick()";
    QTest::newRow("a number") << "r = pick(5)" << "pick(number 5)";
    QTest::newRow("a string") << "r = pick('x')" << "pick(string x)";
    // Lua itself would accept '5' where a number is wanted. The overload is chosen by the value's
    // actual type, so the string version has to win.
    QTest::newRow("a numeric string stays a string") << "r = pick('5')" << "pick(string 5)";
    QTest::newRow("number and boolean") << "r = pick(2, true)" << "pick(2, true)";
    QTest::newRow("an object") << "r = pick(Square())" << "pick(square)";
    QTest::newRow("method by count") << "r = Shape():grow()" << "grow()";
    QTest::newRow("method by type") << "r = Shape():grow('up')" << "grow(up)";
    QTest::newRow("method free function") << "r = Shape():grow(1, 2)" << "grow(1, 2)";
    // Constants are fields of the class table.
    QTest::newRow("constant") << "r = Shape.Hatched" << "2";
    QTest::newRow("own constant of the derived class") << "r = Square.Sides" << "4";
    // Solid is a field of the class table, which a lookup on an object does not reach. The miss
    // gives nil here, while an unknown name on the class itself is an error.
    QTest::newRow("no constants on objects") << "r = Shape().Solid" << "nil";
    // Properties are fields of the object.
    QTest::newRow("property read") << "r = Shape('box').name" << "box";
    QTest::newRow("property write") << "s = Shape('a') s.name = 'b' r = s.name" << "b";
    // A numeric string is converted for a property that holds a number: '2' is stored as Hatched
    // and reads back as 2. The other direction is refused, as the error row for name = 5 shows.
    QTest::newRow("enumeration property from a numeric string") << "s = Shape() s.fill = '2' r = s.fill" << "2";
    QTest::newRow("read-only property") << "r = Shape().serial" << "7";
    QTest::newRow("unknown field of an object") << "r = Shape().nothing" << "nil";
    // Inheritance and dynamic classes.
    QTest::newRow("inherited method") << "r = Square():corners()" << "0";
    QTest::newRow("virtual method") << "r = Square():kind()" << "square";
    QTest::newRow("inherited property") << "s = Square() s.name = 'q' r = s.name" << "q";
    QTest::newRow("result carries its dynamic class") << "r = makeShape('square'):side()" << "4";
    // side() is registered for Square and not for Shape, so finding it shows that the nearest
    // registered class was chosen and not the declared one.
    QTest::newRow("unregistered class as its nearest registered base") << "r = makeShape('tilted'):side()" << "4";
    QTest::newRow("two results are two values") << "a = makeShape('x') r = tostring(rawequal(a, pick and a))"
                                                << "true";
}

void TestLuaBinding::results()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    State state;
    QCOMPARE(state.run(script), QString());
    QCOMPARE(state.global("r"), expected);
}

void TestLuaBinding::errors_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("error");

    QTest::newRow("argument of no overload's type") << "pick(true)" << "no matching overload of 'pick' for (boolean)";
    QTest::newRow("extra argument") << "pick(1, true, 3)" << "no matching overload of 'pick' for (number, boolean, number)";
    QTest::newRow("number for a boolean") << "pick(1, 1)" << "no matching overload of 'pick' for (number, number)";
    // The dot passes no object, so 5 lands in the object's place and the message lists a single
    // argument type.
    QTest::newRow("method without the object") << "local s = Shape() s.grow(5)"
                                                << "no matching overload of 'Shape:grow' for (number)";
    QTest::newRow("missing argument") << "makeShape()" << "no matching overload of 'makeShape' for ()";
    QTest::newRow("extra argument of a method") << "local s = Shape() s:grow(1, 2, 3)"
                                      << "no matching overload of 'Shape:grow' for (Shape, number, number, number)";
    QTest::newRow("method on another class") << "local side = Square().side side(Shape())"
                                             << "no matching overload of 'Square:side' for (Shape)";
    QTest::newRow("unknown constant") << "local x = Shape.Round" << "class Shape has no constant 'Round'";
    // Unlike methods and properties, constants are looked up in the class's own table alone, so
    // Shape's Solid is not found through Square.
    QTest::newRow("constants are not inherited") << "local x = Square.Solid" << "class Square has no constant 'Solid'";
    QTest::newRow("read-only property") << "Shape().serial = 1" << "property 'serial' of class Shape is read-only";
    QTest::newRow("property of the wrong type") << "Shape().name = 5"
                                                << "property 'name' of class Shape takes a string, not a number";
    QTest::newRow("unknown property") << "Shape().colour = 1" << "class Shape has no property 'colour'";
    QTest::newRow("constructor overloads") << "Shape(1)" << "no matching overload of 'Shape' for (number)";
    // A C++ exception must not unwind through Lua's C frames. It is turned into a Lua error with
    // the same text, which lua_pcall in run() then returns.
    QTest::newRow("program exception becomes a Lua error") << "fail()" << "failure inside the program";
}

void TestLuaBinding::errors()
{
    QFETCH(QString, script);
    QFETCH(QString, error);
    State state;
    const QString message = state.run(script);
    QVERIFY2(message.contains(error), qPrintable(message));
}

void TestLuaBinding::readOnlyWriteChangesNothing()
{
    State state;
    // pcall catches the error inside the script, so run() reports success and the outcome is read
    // from the globals: ok is false and serial still reads 7.
    QCOMPARE(state.run("s = Shape('kept') ok = pcall(function() s.serial = 1 end) r = s.serial"), QString());
    QCOMPARE(state.global("r"), QStringLiteral("7"));
    QCOMPARE(state.global("ok"), QStringLiteral("false"));
}

void TestLuaBinding::noOverloadTextIsStable()
{
    State state;
    const QString message = state.run("Shape():grow(true)");
    // Compared as a whole, so wording, spacing and candidate order are all fixed. The argument
    // list begins with Shape because the colon call passes the object first.
    QCOMPARE(message, QStringLiteral("test:1: no matching overload of 'Shape:grow' for (Shape, boolean); candidates:\n"
                                     "  Shape:grow()\n"
                                     "  Shape:grow(number)\n"
                                     "  Shape:grow(string)\n"
                                     "  Shape:grow(number, number)"));
}

void TestLuaBinding::typedCalls()
{
    State state;
    QCOMPARE(state.run("function twice(n) return n * 2 end "
                       "function greet(s) return 'hi ' .. s end "
                       "function isSquare(s) return s:kind() == 'square' end "
                       "function nothing() end"),
             QString());
    QCOMPARE(lua::call<int>(state.L, "twice", 21), 42);
    QCOMPARE(lua::call<QString>(state.L, "greet", QStringLiteral("Ünï")), QStringLiteral("hi Ünï"));
    Square square;
    // The argument has the static type Shape*, so the script sees a square only through the
    // object's real class. The object lives on the C++ stack, so Lua must not take ownership, or
    // closing the state would delete it.
    Shape* asShape = &square;
    QCOMPARE(lua::call<bool>(state.L, "isSquare", asShape), true);
    lua::call<void>(state.L, "nothing");
    // A call has to take its function, arguments and result off the stack again; leftovers would
    // pile up in a long-lived state.
    QCOMPARE(lua_gettop(state.L), 0);
}

void TestLuaBinding::typedCallFailures_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("castFailure");

    QTest::newRow("error") << "error('bad')" << false;
    QTest::newRow("error with a table") << "error({})" << false;
    QTest::newRow("call of nil") << "local x = nil; x()" << false;
    QTest::newRow("nil result") << "return nil" << true;
    QTest::newRow("no result") << "" << true;
    // Lua treats 1 as true in a condition, but the conversion to bool accepts a real boolean only,
    // so this is a cast failure like nil.
    QTest::newRow("number result") << "return 1" << true;
    QTest::newRow("string result") << "return 'true'" << true;
}

void TestLuaBinding::typedCallFailures()
{
    QFETCH(QString, body);
    QFETCH(bool, castFailure);
    State state;
    QCOMPARE(state.run("function f() " + body + " end"), QString());
    try {
        lua::call<bool>(state.L, "f");
        QFAIL("no exception");
    } catch (const lua::CastError& e) {
        QVERIFY(castFailure);
        QCOMPARE(QString(e.what()), QStringLiteral("unable to make cast"));
    } catch (const lua::RuntimeError& e) {
        QVERIFY(!castFailure);
        QCOMPARE(QString(e.what()), QStringLiteral("lua runtime error"));
    }
}

void TestLuaBinding::typedCallErrorLeavesMessage()
{
    State state;
    // Level 0 keeps Lua from putting a position in front, so the message is exactly "value 3".
    QCOMPARE(state.run("function f(n) error('value ' .. n, 0) end"), QString());
    QVERIFY_THROWS_EXCEPTION(lua::RuntimeError, lua::call<int>(state.L, "f", 3));
    // The exception has a fixed text; the Lua message stays on top of the stack for the caller,
    // who has to remove it, as the next step does.
    QCOMPARE(lua::toQString(state.L, -1), QStringLiteral("value 3"));
    // A missing function is a Lua error too, not a crash.
    lua_settop(state.L, 0);
    QVERIFY_THROWS_EXCEPTION(lua::RuntimeError, lua::call<int>(state.L, "missing"));
}

void TestLuaBinding::objectsBuiltByLuaAreDeletedOnce_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("deletedBeforeClose");

    QTest::newRow("kept until close") << "keep = Shape()" << 0;
    QTest::newRow("collected") << "do local s = Shape() end collectgarbage() collectgarbage()" << 1;
    // Assignment copies the reference, and "pick and a" yields a because pick is not nil. Three
    // globals share one object, which has to be deleted once and not three times.
    QTest::newRow("several references, one owner") << "a = Shape() b = pick and a c = a" << 0;
}

void TestLuaBinding::objectsBuiltByLuaAreDeletedOnce()
{
    QFETCH(QString, script);
    QFETCH(int, deletedBeforeClose);
    State state;
    QCOMPARE(state.run(script), QString());
    // Before closing, only a collected object may be gone. Afterwards one deletion for one
    // construction must be counted, which rules out leaks, copies and double deletes.
    QCOMPARE(Shape::deleted, deletedBeforeClose);
    state.close();
    QCOMPARE(Shape::created, 1);
    QCOMPARE(Shape::deleted, 1);
}

void TestLuaBinding::programObjectsAreNotOwned()
{
    Shape parent;
    {
        State state;
        // Lua builds a child and gives it a Qt parent: the parent deletes it, Lua does not.
        QCOMPARE(state.run("child = Shape('child')"), QString());
        QCOMPARE(state.run("made = makeShape('square')"), QString());
        QVERIFY(lastMade);
        lua_getglobal(state.L, "child");
        QObject* child = lua::toBox(state.L, -1)->object.data();
        lua_pop(state.L, 1);
        // The parent is set after Lua built the object, so ownership cannot be settled at
        // construction; it has to be judged when Lua lets go of the object.
        child->setParent(&parent);
        state.close();
        QCOMPARE(parent.children().size(), 1);
        // The object the program made and handed out survives the state.
        QVERIFY(lastMade);
        delete lastMade.data();
    }
    // Built are parent, the child and the square, three in all. Deleted so far is the square, by
    // hand above. Deleting the child makes two; parent itself goes when the function returns,
    // after the last count.
    QCOMPARE(Shape::created, 3);
    QCOMPARE(Shape::deleted, 1);
    qDeleteAll(parent.children());
    QCOMPARE(Shape::deleted, 2);
}

void TestLuaBinding::deletedObjectIsAnError_data()
{
    QTest::addColumn<QString>("use");

    QTest::newRow("method") << "held:kind()";
    QTest::newRow("property read") << "local x = held.name";
    QTest::newRow("property write") << "held.name = 'x'";
    QTest::newRow("argument") << "pick(held)";
}

void TestLuaBinding::deletedObjectIsAnError()
{
    QFETCH(QString, use);
    State state;
    QCOMPARE(state.run("held = makeShape('square')"), QString());
    // The program deletes the object while the Lua value held still refers to it. A later use has
    // to end in an error instead of reaching freed memory.
    delete lastMade.data();
    const QString message = state.run(use);
    QVERIFY2(message.endsWith(QLatin1String("object was deleted")), qPrintable(message));
    // The parent-less object built by Lua and deleted by the program is not deleted again.
    QCOMPARE(state.run("own = Shape()"), QString());
    lua_getglobal(state.L, "own");
    delete lua::toBox(state.L, -1)->object.data();
    lua_pop(state.L, 1);
    state.close();
    // One deletion for held and one for own, both by the program; closing the state must add none.
    QCOMPARE(Shape::deleted, 2);
}

void TestLuaBinding::textRoundTrips_data()
{
    QTest::addColumn<QByteArray>("luaBytes");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("first");
    QTest::addColumn<QByteArray>("back");

    // Each row gives the bytes in Lua, the QString's length in UTF-16 units, its first unit and
    // the bytes that return. Valid UTF-8 is decoded. In the rows with invalid bytes each byte is
    // read as one Latin-1 character, so the text comes back longer: e9 returns as c3 a9.
    QTest::newRow("ascii") << QByteArray("abc") << 3 << int('a') << QByteArray("abc");
    QTest::newRow("utf-8") << QByteArray("\xc3\xa9t\xc3\xa9") << 3 << 0xe9 << QByteArray("\xc3\xa9t\xc3\xa9");
    QTest::newRow("latin-1 byte") << QByteArray("\xe9") << 1 << 0xe9 << QByteArray("\xc3\xa9");
    QTest::newRow("truncated sequence") << QByteArray("a\xc3") << 2 << int('a') << QByteArray("a\xc3\x83");
    // An overlong spelling is not valid UTF-8 although its bit layout looks right, so it becomes
    // the two characters U+00C0 and U+00AF.
    QTest::newRow("overlong form") << QByteArray("\xc0\xaf") << 2 << 0xc0 << QByteArray("\xc3\x80\xc2\xaf");
    QTest::newRow("byte-order mark kept") << QByteArray("\xef\xbb\xbfx") << 2 << 0xfeff << QByteArray("\xef\xbb\xbfx");
    QTest::newRow("zero byte kept") << QByteArray("a\0b", 3) << 3 << int('a') << QByteArray("a\0b", 3);
    QTest::newRow("outside the basic plane") << QByteArray("\xf0\x9f\x98\x80") << 2 << 0xd83d
                                             << QByteArray("\xf0\x9f\x98\x80");
    QTest::newRow("empty") << QByteArray() << 0 << -1 << QByteArray();
}

void TestLuaBinding::textRoundTrips()
{
    QFETCH(QByteArray, luaBytes);
    QFETCH(int, units);
    QFETCH(int, first);
    QFETCH(QByteArray, back);
    State state;
    // The bytes are set as a global and not written into the script, because run() encodes its
    // text as UTF-8 and would change the invalid ones. The push takes a length, so a zero byte
    // does not end the string.
    lua_pushlstring(state.L, luaBytes.constData(), size_t(luaBytes.size()));
    lua_setglobal(state.L, "s");
    QCOMPARE(state.run("units = codeUnits(s) first = firstUnit(s) back = echoText(s)"), QString());
    QCOMPARE(state.global("units").toInt(), units);
    QCOMPARE(state.global("first").toInt(), first);
    lua_getglobal(state.L, "back");
    size_t length = 0;
    const char* bytes = lua_tolstring(state.L, -1, &length);
    QCOMPARE(QByteArray(bytes, qsizetype(length)), back);
}

void TestLuaBinding::integerConversion_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("asInt");
    QTest::addColumn<QString>("asUnsigned");

    QTest::newRow("plain") << "5" << "5" << "5";
    QTest::newRow("truncated") << "2.9" << "2" << "2";
    // The fraction is dropped toward zero first, then the unsigned value wraps: 4294967296 - 2 =
    // 4294967294.
    QTest::newRow("negative truncated") << "-2.9" << "-2" << "4294967294";
    QTest::newRow("minus one wraps") << "-1" << "-1" << "4294967295";
    // Values far out of range stop at the nearest limit instead of wrapping, so the huge negative
    // number below gives 0 as unsigned while -1 gives 4294967295.
    QTest::newRow("huge") << "1e300" << "2147483647" << "4294967295";
    QTest::newRow("huge negative") << "-1e300" << "-2147483648" << "0";
    QTest::newRow("not a number") << "0/0" << "0" << "0";
}

void TestLuaBinding::integerConversion()
{
    QFETCH(QString, expression);
    QFETCH(QString, asInt);
    QFETCH(QString, asUnsigned);
    State state;
    // arg() fills both places of %1 and leaves %d and %.0f for Lua, as they are not place markers.
    // The unsigned value is printed as a floating-point number, so 4294967295 does not pass
    // through a signed integer format.
    QCOMPARE(state.run(QStringLiteral("i = string.format('%d', echoInt(%1)) u = string.format('%.0f', echoUnsigned(%1))")
                           .arg(expression)),
             QString());
    QCOMPARE(state.global("i"), asInt);
    QCOMPARE(state.global("u"), asUnsigned);
}

QTEST_GUILESS_MAIN(TestLuaBinding)
#include "tst_luabinding.moc"
