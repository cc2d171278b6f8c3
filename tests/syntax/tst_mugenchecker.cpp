/*
 * Feeds short pieces of character code to the syntax processor and compares what it reports:
 * marks, block states, fold levels, section ends, tokens and colours. A small XML vocabulary is
 * written to disk and loaded once before the tests, and the rows rely on its entries and their
 * order. Some tests check a whole text in one go, while others change a live document through a
 * cursor and then look at what was brought up to date. Those documents need a layout first,
 * because without one they report no changes.
 */
#include "mugencheckertestutil.h"

#include "syntax/qtextformats.h"
#include "tests/support/scriptedprompt.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The values rise with the version, with the major number in the top byte and the minor in the
// next. 0 lies below both, and the rows at beta expect entries with a minver of 1.0 to be refused.
const quint32 beta = 0;
const quint32 v10 = 0x01000000;
const quint32 v11 = 0x01010000;

// A small vocabulary made for these tests: one entry per value form and
// per version or deprecation case.
const char* const fixture = R"xml(<?xml version="1.0"?>
<syntax>
  <state_controller name="ChangeState"><param name="value" type="exp"/><param name="ctrl" type="exp"/></state_controller>
  <state_controller name="null"/>
  <state_controller name="Needs"><param name="value" type="exp" required="1"/></state_controller>
  <state_controller name="NewCtrl" minver="1.0"><param name="value" type="exp"/></state_controller>
  <state_controller name="OldCtrl" deprecated="1.0"><param name="value" type="exp"/></state_controller>
  <state_controller name="Types">
    <param name="i" type="int"/><param name="i2" type="int2"/><param name="f" type="float"/>
    <param name="f3" type="float3"/><param name="n" type="intn" max="3"/><param name="n1" type="intn"/>
    <param name="ifo" type="intfloat3opt"/><param name="nil" type="exp3nil"/><param name="s" type="string"/>
    <param name="se" type="strexp" reg_exp="s|f"/><param name="es" type="expstr" reg_exp="hit|miss"/>
    <param name="se2" type="strexp2" reg_exp="s|f"/>
    <param name="v" type="value" reg_exp="p1|p2"/><param name="any"/>
    <param name="new" type="int" minver="1.0"/><param name="old" type="int" deprecated="1.0"/>
    <param name="var\(\d+\)" type="exp"/>
  </state_controller>
  <bg_controller name="normal"><param name="spriteno" type="int2"/></bg_controller>
  <bg_control name="visible"><param name="value" type="int"/></bg_control>
  <fnt_def name="bitmap"><param name="file"/></fnt_def>
  <trigger name="Time"/><trigger name="Abs" type="exp"/><trigger name="IfElse" type="exp3"/>
  <trigger name="Cond" type="exp3" minver="1.0"/><trigger name="Const720p" type="exp" minver="1.1"/>
  <trigger name="TimeMod" type="opint2" deprecated="1.0"/>
  <trigger name="StateType" type="valueeq" reg_exp="s|c|a|l"/>
  <trigger name="HitDefAttr" type="valueeq" reg_exp="[sca]+(,(na|sa))*"/>
  <trigger name="Vel" type="value" reg_exp="x|y"/><trigger name="Command" type="opStr" names="command"/>
  <trigger name="AnimElem" type="op2int2"/><trigger name="NumHelper" type="expopt"/>
  <trigger name="Const" type="const"/><trigger name="projcontact([0-9]*)" type="op2int2"/>
  <consts name="Const"><const name="data.life"/></consts>
  <trigger name="Var" type="exp" assign="1"/><trigger name="SysVar" type="exp"/>
  <trigger name="StageVar" type="const" text="1"/><consts name="StageVar"><const name="info.name"/></consts>
  <trigger name="Name" type="opStr"/><trigger name="Log" type="exp2"/>
  <redirection name="root" argument="none"/><redirection name="enemy" argument="optional"/>
  <redirection name="playerid" argument="required"/>
  <data name="life" type="int"/><data name="sparkno" type="strexp" reg_exp="s"/>
  <command name="name" type="quoted" required="1"/><command name="command" type="keys" required="1"/>
  <command name="time" type="time"/><command name="buffer.time" type="time"/>
  <remap name="x" type="button"/><remap name="y" type="button"/><remap name="a" type="button"/>
  <defaults name="command.time" type="time"/>
  <command_key name="DF" kind="direction"/><command_key name="D" kind="direction"/>
  <command_key name="F" kind="direction"/><command_key name="x" kind="button"/>
  <command_key name="y" kind="button"/><command_key name="a" kind="button"/><command_key name="s" kind="button"/>
  <command_prefix name="&gt;"/><command_prefix name="/"/><command_prefix name="~" ticks="1"/>
  <command_prefix name="$"/>
</syntax>
)xml";

// Turns each mark into one string: line:start-end, then E for an error or W for a warning, then
// the message. A row can so state its whole result as a list. Positions count from 0 and the end
// is exclusive: 0:9-10 is the last character of [Statedef].
QStringList marksOf(QMugenSyntaxProperties* properties, const QString& text, quint32 version, bool checkErrors = true)
{
    QStringList result;
    for (const CheckedMark& mark : checkText(properties, text, version, checkErrors))
        result.append(describe(mark));
    return result;
}

} // namespace

// Qt Test runs the private slots as tests and takes a slot whose name ends in _data as the source
// of rows for the slot named without that ending. The vocabulary loaded in initTestCase serves
// them all, so a test that changed it would change what later ones see.
class TestMugenChecker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void marks_data();
    void marks();
    void blockStates_data();
    void blockStates();
    void foldLevels_data();
    void foldLevels();
    void closesSection_data();
    void closesSection();
    void closesSectionFollowsEdits();
    void controllerMarksFollowEdits();
    void sameLengthEditsRecheck_data();
    void sameLengthEditsRecheck();
    void editsCheckWhatTheyChange_data();
    void editsCheckWhatTheyChange();
    void errorCheckingOff();
    void commandNamesAreLookedUp();
    void deepNestingMarkedOnce_data();
    void deepNestingMarkedOnce();
    void longLineKeepsPositions();
    void tokens_data();
    void tokens();
    void parentheses();
    void formatsByRole_data();
    void formatsByRole();

private:
    // Keeps the vocabulary file on disk for the life of the test object and deletes it at the end.
    QTemporaryDir m_dir;
    QMugenSyntaxProperties m_properties;
};

// Runs once before the other slots; when a check fails here, Qt Test does not run them.
void TestMugenChecker::initTestCase()
{
    QFile file(m_dir.filePath(QStringLiteral("syntax_mugen.xml")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // This overload writes up to the closing NUL. The fixture is a raw string with a delimiter of
    // its own, needed because names such as projcontact([0-9]*) put a parenthesis right before a
    // quote, which would end a plain raw string.
    file.write(fixture);
    // Closing flushes the buffer, so load, which opens the file by name, finds it whole.
    file.close();
    QVERIFY(m_properties.load(file.fileName()));
}

// A row holds a text and the complete list of marks expected for it. A mark on a single token ends
// at start plus length, and a token's length includes the blanks before it: foo at column 7 after
// one blank has length 4 and gives 7-11, one past the text. An empty span such as 16-16 shows
// where something is missing.
void TestMugenChecker::marks_data()
{
    QTest::addColumn<quint32>("version");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Every controller needs a trigger1; these come with one.
    const QString state = QStringLiteral("[State 0, 1]\ntype = ChangeState\ntrigger1 = 1\n");
    const QString types = QStringLiteral("[State 0, 1]\ntype = Types\ntrigger1 = 1\n");
    // A statedef needs a controller after it; a command file, state entries.
    const QString controller = QStringLiteral("\n[State 0, 1]\ntype = null\ntrigger1 = 1");
    // Gives a command file the [Statedef -1] and the entry under it that it must have. Without
    // them the rows about command lines would get a further mark on the first [Command] header.
    const QString entries = QStringLiteral("\n[Statedef -1]\n[State -1, 1]\ntype = null\ntrigger1 = 1");

    // Headers
    // The engine passes over whatever follows the number.
    QTest::newRow("clean statedef")
        << v11 << "[Statedef 200]" + controller + "\n[Statedef -1]" + controller + "\n[Statedef 200, x]" + controller
               + "\n[Statedef 200 x]" + controller + "\n[Statedef 1310 - Hit ground]" + controller
        << QStringList();
    // The mark sits on the closing bracket, the place where the number was due.
    QTest::newRow("statedef without number") << v11 << "[Statedef]" << QStringList{"0:9-10 E Invalid block"};
    QTest::newRow("unknown header") << v11 << "[Foo]" << QStringList{"0:4-5 E Invalid block"};
    // The line still opens a controller, so besides the warning about the bracket it is held to
    // need a trigger1. Both marks span all 13 characters.
    QTest::newRow("state without bracket")
        << v11 << "[State 200, 1" << QStringList{"0:0-13 W Header without ']': M.U.G.E.N. reads it all the same", "0:0-13 E Need at least one trigger: trigger1 is missing"};
    // A scene takes two words. The third, at 11, is the error, and the bracket at 12 no longer
    // closes the header but is warned about as surplus text.
    QTest::newRow("scene with three words") << v11 << "[Scene 1 2 3]" << QStringList{"0:11-13 E Invalid block", "0:12-13 W M.U.G.E.N. ignores the text after the header"};
    QTest::newRow("surplus after header") << v11 << "[Data] x" << QStringList{"0:7-9 W M.U.G.E.N. ignores the text after the header"};
    QTest::newRow("comment after header") << v11 << "[Data] ;note" << QStringList();

    // "type" lines and versions
    QTest::newRow("controller at 1.1") << v11 << "[State 0, 1]\ntype = NewCtrl\ntrigger1 = 1" << QStringList();
    // minver is inclusive: an entry with 1.0 is allowed in 1.0 itself.
    QTest::newRow("controller at 1.0") << v10 << "[State 0, 1]\ntype = NewCtrl\ntrigger1 = 1" << QStringList();
    QTest::newRow("controller at beta")
        << beta << "[State 0, 1]\ntype = NewCtrl\ntrigger1 = 1"
        << QStringList{"1:7-15 E Controller invalid for the M.U.G.E.N. version of the current project"};
    QTest::newRow("deprecated controller")
        << v11 << "[State 0, 1]\ntype = OldCtrl\ntrigger1 = 1" << QStringList{"1:7-15 W State controller deprecated in the M.U.G.E.N 1.0"};
    // The message quotes the name in lower case, however the text spells it.
    QTest::newRow("unknown controller")
        << v11 << "[State 0, 1]\ntype = Foo\ntrigger1 = 1"
        << QStringList{"1:7-11 E Not a valid controller type: foo"};
    // The warning covers the whole second line and names the controller of the first, which stays
    // in force for the lines that follow.
    QTest::newRow("second type line")
        << v11 << state + "type = Null"
        << QStringList{"3:0-11 W Second type line: M.U.G.E.N. uses the first, ChangeState"};
    // Unlike an unknown controller, an unknown type here gives two marks on the same span, and so
    // do the BGCtrl and Def rows below.
    QTest::newRow("unknown bg type")
        << v11 << "[BG 1]\ntype = foo"
        << QStringList{"1:7-11 E Unknown 'BG' type", "1:7-11 E Syntax error - code ends before line"};
    QTest::newRow("unknown bgctrl type")
        << v11 << "[BGCtrl 1]\ntype = foo"
        << QStringList{"1:7-11 E Unknown 'BG Ctrl' type", "1:7-11 E Syntax error - code ends before line"};
    QTest::newRow("unknown def type")
        << v11 << "[Def]\ntype = foo"
        << QStringList{"1:7-11 E Unknown 'Def' type", "1:7-11 E Syntax error - code ends before line"};
    // Without a header the line is taken for a State type line, which shows in the message, and
    // even a known controller name is refused.
    QTest::newRow("type line before any header")
        << v11 << "type = ChangeState"
        << QStringList{"0:7-19 E Unknown 'State' type", "0:7-19 E Syntax error - code ends before line"};

    // Triggers
    QTest::newRow("clean triggers")
        << v11
        << state
               + "trigger1 = Time > 5 && !(abs(-2) = [1, 5)) || vel x = 1\n"
                 "trigger2 = StateType = S && HitDefAttr = SC, NA && Command = \"x\" && AnimElem = 2, >= 1\n"
                 "trigger3 = const(data.life) + NumHelper + NumHelper(5) + root, time + enemy(1), time\n"
                 "triggerall = --5 + ifelse(1, 2, 3)"
        << QStringList();
    // Reading stops at the unknown name, so the = 1 behind it gets no mark of its own.
    QTest::newRow("unknown trigger")
        << v11 << state + "trigger1 = foo = 1"
        << QStringList{"3:11-15 E Invalid trigger: foo"};
    // A plus where an operand is due is no sign: the expression stops there.
    QTest::newRow("plus is no sign")
        << v11 << state + "trigger1 = +1" << QStringList{"3:11-13 E M.U.G.E.N. takes no '+' sign: it refuses '+' before a value"};
    // root is a redirection, and its comma asks for an expression. The empty span at 16 is the end
    // of the line.
    QTest::newRow("redirection without expression")
        << v11 << state + "trigger1 = root," << QStringList{"3:16-16 E No value after ','"};
    QTest::newRow("trigger at 1.1") << v11 << state + "trigger1 = Const720p(5)" << QStringList();
    // cond needs 1.0 and passes; Const720p needs 1.1 and is marked. Nine characters and one blank
    // make 11-21.
    QTest::newRow("trigger at 1.0")
        << v10 << state + "trigger1 = Const720p(5) && cond(1, 2, 3)"
        << QStringList{"3:11-21 E Trigger invalid for the M.U.G.E.N. version of the current project"};
    QTest::newRow("trigger at beta")
        << beta << state + "trigger1 = cond(1, 2, 3)"
        << QStringList{"3:11-16 E Trigger invalid for the M.U.G.E.N. version of the current project"};
    QTest::newRow("deprecated trigger")
        << v11 << state + "trigger1 = TimeMod = 4, 1" << QStringList{"3:11-19 W Trigger deprecated in the M.U.G.E.N 1.0"};
    // The mark falls on what stands where the parenthesis was due, the 1 at column 15, not on abs.
    QTest::newRow("exp without parenthesis")
        << v11 << state + "trigger1 = abs 1" << QStringList{"3:15-17 E 'abs' takes one argument in parentheses: M.U.G.E.N. refuses it without"};
    // The choices in the message match the fixture's pattern s|c|a|l, in upper case and as a
    // readable list. The pattern of HitDefAttr cannot be listed that way, so its message speaks of
    // a value it knows.
    QTest::newRow("unknown value word")
        << v11 << state + "trigger1 = StateType = X" << QStringList{"3:23-25 E 'StateType' takes S, C, A or L: M.U.G.E.N. refuses 'X'"};
    QTest::newRow("value is no word")
        << v11 << state + "trigger1 = vel 1"
        << QStringList{"3:15-17 E 'vel' takes X or Y here: M.U.G.E.N. refuses '1'"};
    // The comma list is judged as one value: the mark runs from SC at 24 to the end of NA, and the
    // message joins the words without their blanks.
    QTest::newRow("unknown value list spans every word")
        << v11 << state + "trigger1 = HitDefAttr = SC, XA, NA" << QStringList{"3:24-35 E 'HitDefAttr' takes a value it knows: M.U.G.E.N. refuses 'SC,XA,NA'"};
    QTest::newRow("unknown constant")
        << v11 << state + "trigger1 = const(data.foo)" << QStringList{"3:17-25 E Unknown constant 'data.foo'"};
    // The colon is a token of its own, hence 16-18 for one blank and one character. The lone colon
    // after && is not marked as well, because checking ends at the first fault of the line.
    QTest::newRow("colon without equals")
        << v11 << state + "trigger1 = time := 1 && time : 2" << QStringList{"3:16-18 E Only var(...) and fvar(...) take a value with ':=': M.U.G.E.N. refuses it here"};
    // The bounds of an interval are whole expressions.
    QTest::newRow("range bound with logical operator")
        << v11 << state + "trigger1 = time = [1 || 2, 3]" << QStringList();
    // The mark runs from the bracket at 18 through the comma at 20.
    QTest::newRow("bracket after greater")
        << v11 << state + "trigger1 = time > [1, 2]"
        << QStringList{"3:18-21 E An interval stands only after '=' or '!=': M.U.G.E.N. refuses it here"};

    // Parameters
    QTest::newRow("clean parameters")
        << v11
        << types
               + "i = -3\ni2 = 1, 2\nf = 1.5\nf3 = 1, 2.5, -3\nn = 1, 2, 3\nifo = 1, 2\nnil = -1\nnil = 1, 2, 3\n"
                 "s = \"x\"\nse = S10\nse = Const720p(2)\nes = 1, hit\nv = P1\nany = whatever, 1 ,,\nold = 1\n"
                 "var(3) = 1\nI2 = 1, 2\nignorehitpause = 1\npersistent = 0"
        << QStringList{"17:0-3 W Parameter deprecated in the M.U.G.E.N 1.0"};
    // A letter from the pattern s|f may be glued to a number, a parenthesis or a known trigger
    // name, so Fifelse is read as F and ifelse. se2 wants two values, except that -1 may stand
    // alone, with or without a comment after it.
    QTest::newRow("prefixes")
        << v11
        << types
               + "se = F(abs(1) + 2)\nse = Fifelse(1, 2, 3)\nse = abs(1)\nse = Sabs(1)\nse2 = S10, 14\n"
                 "se2 = S(abs(3) + 1), 0\nse2 = -1\nse2 = -1 ; no sound\nse2 = F6,0"
        << QStringList();
    // The digits are split from the letter, so just the Q is marked, and what follows it brings no
    // further mark.
    QTest::newRow("unknown prefix before a number")
        << v11 << types + "se2 = Q10, 2" << QStringList{"3:6-8 E Unknown prefix 'Q'"};
    QTest::newRow("unknown prefix before a parenthesis")
        << v11 << types + "se = Q(abs(1))" << QStringList{"3:5-7 E Unknown prefix 'Q'"};
    // Only a letter glued to a number or a parenthesis is a prefix.
    QTest::newRow("prefix letter before an unknown name")
        << v11 << types + "se = Qifelse(1, 2, 3)"
        << QStringList{"3:5-13 E Invalid trigger: Qifelse"};
    QTest::newRow("strexp2 with one value other than -1")
        << v11 << types + "se2 = 5" << QStringList{"3:6-7 E 'se2' takes 2 values: M.U.G.E.N. refuses fewer"};
    // The exception is for a bare -1. An expression that merely begins with it counts as one value
    // out of two.
    QTest::newRow("strexp2 -1 followed by more")
        << v11 << types + "se2 = -1 + 1" << QStringList{"3:6-12 E 'se2' takes 2 values: M.U.G.E.N. refuses fewer"};
    // These two keys are not in the fixture and are accepted before the type line has named a
    // controller.
    QTest::newRow("flags before the type line")
        << v11 << "[State 0, 1]\npersistent = 0\nignorehitpause = 1\ntype = ChangeState\nvalue = 0\ntrigger1 = 1" << QStringList();
    // Words before the = are joined into one key for the message, while the span 2-9 covers them
    // as written. The values of an ignored key are not checked.
    QTest::newRow("unknown parameter")
        << v11 << types + "  foo bar = 1, 2" << QStringList{"3:2-9 W M.U.G.E.N. ignores 'foobar'"};
    // The key is refused first, and then the rest of the line, from the = at 4, gets a second mark
    // because its value is not read.
    QTest::newRow("parameter at beta")
        << beta << types + "new = 1"
        << QStringList{"3:0-3 E Parameter invalid for the M.U.G.E.N. version of the current project", "3:4-8 E Syntax error - code ends before line"};
    QTest::newRow("parameter at 1.0") << v10 << types + "new = 1" << QStringList();
    QTest::newRow("int2 with one value")
        << v11 << types + "i2 = 1" << QStringList{"3:5-6 E 'i2' takes 2 values: M.U.G.E.N. refuses fewer"};
    // A comma with nothing after it does not count as a second value, but the span includes it.
    QTest::newRow("int2 with trailing comma")
        << v11 << types + "i2 = 1," << QStringList{"3:5-7 E 'i2' takes 2 values: M.U.G.E.N. refuses fewer"};
    // x alone would be an unexpected token, as in the float row below, but the shortage is
    // reported over the whole value and replaces that mark.
    QTest::newRow("float3 drops inner marks")
        << v11 << types + "f3 = x, 2" << QStringList{"3:5-9 E 'f3' takes 3 values: M.U.G.E.N. refuses fewer"};
    // A line without = gets a warning on the key alone; that three values are missing is not
    // reported on top.
    QTest::newRow("missing equals keeps its mark")
        << v11 << types + "f3" << QStringList{"3:0-2 W A line without '=': M.U.G.E.N. ignores it"};
    QTest::newRow("int refuses a float")
        << v11 << types + "i = 1.5" << QStringList{"3:4-8 E Unexpected token '1.5'"};
    QTest::newRow("float refuses a word")
        << v11 << types + "f = x" << QStringList{"3:4-6 E Unexpected token 'x'"};
    // The third value is optional, yet a comma announces it, so the empty span after the last
    // comma is an error.
    QTest::newRow("intfloat3opt with trailing comma")
        << v11 << types + "ifo = 1, 2," << QStringList{"3:11-11 E No value after ','"};
    // Three values or a single -1 are accepted, and a single 5 is neither.
    QTest::newRow("exp3nil with one other value")
        << v11 << types + "nil = 5" << QStringList{"3:6-7 E 'nil' takes 3 values: M.U.G.E.N. refuses fewer"};
    // The engine refuses a key given more values than it takes: one mark
    // over all of them.
    QTest::newRow("exp3nil -1 with more values")
        << v11 << types + "nil = -1, 2" << QStringList{"3:8-11 E Too many values: M.U.G.E.N. takes fewer here"};
    // A max of 3 lets three values through. The surplus begins at the comma before the fourth,
    // column 11.
    QTest::newRow("intn reads up to its max")
        << v11 << types + "n = 1, 2, 3, 4" << QStringList{"3:11-14 E Too many values: M.U.G.E.N. takes fewer here"};
    // Without a max attribute the limit is one value.
    QTest::newRow("intn with max 1")
        << v11 << types + "n1 = 1, 2" << QStringList{"3:6-9 E Too many values: M.U.G.E.N. takes fewer here"};
    QTest::newRow("extra value of a controller parameter")
        << v11 << types + "i = 1, 2" << QStringList{"3:5-8 E Too many values: M.U.G.E.N. takes fewer here"};
    QTest::newRow("extra value of a section key")
        << v11 << "[Data]\nsparkno = 0,7" << QStringList{"1:11-13 E Too many values: M.U.G.E.N. takes fewer here"};
    // The surplus is one span up to the end of the line, however many commas and expressions it
    // holds: from the comma at 8 to 18.
    QTest::newRow("several extra values, one mark")
        << v11 << "[Data]\nlife = 1, 2 + 3, 4" << QStringList{"1:8-18 E Too many values: M.U.G.E.N. takes fewer here"};
    // life takes a single value, so even a lone trailing comma counts as surplus. Where another
    // value could follow, as for ifo above, the same comma is reported as a missing value.
    QTest::newRow("trailing comma after the value")
        << v11 << "[Data]\nlife = 1," << QStringList{"1:8-9 E Too many values: M.U.G.E.N. takes fewer here"};
    // Text that starts with a comma is counted as extra values. A parenthesis after a full value
    // is leftover code instead.
    QTest::newRow("leftover that is no value stays an error")
        << v11 << types + "i = 1 (2)" << QStringList{"3:6-10 E Syntax error - code ends before line"};
    QTest::newRow("extra values of a trigger stay an error")
        << v11 << state + "trigger1 = time, 5" << QStringList{"3:15-16 E ',' after a complete value: M.U.G.E.N. refuses it"};
    // The name pattern takes digits directly, so the ID belongs in the name. In parentheses it is
    // passed over with a warning, and the comparison after it is read as usual.
    QTest::newRow("parenthesis after a numbered trigger")
        << v11 << state + "trigger1 = projcontact(1200) = 1"
        << QStringList{"3:22-28 W M.U.G.E.N. reads a projectile ID only glued to the name: projcontact1200"};
    QTest::newRow("line of dashes")
        << v11 << state + "----" << QStringList{"3:0-4 W A line without '=': M.U.G.E.N. ignores it"};
    QTest::newRow("unknown enumerated word")
        << v11 << types + "es = 1, foo" << QStringList{"3:8-12 E Unknown parameter value 'foo'"};
    // The whole value is compared with p1|p2, and the message shows it in lower case and without
    // blanks.
    QTest::newRow("unknown enumerated text")
        << v11 << types + "v = P3, x" << QStringList{"3:4-10 E Unknown parameter value 'p3,x'"};
    QTest::newRow("empty enumerated text")
        << v11 << types + "v =" << QStringList{"3:3-3 E Unknown parameter value ''"};
    // null has no parameter list to hold foo against, so the key and its value pass, but its
    // trigger line is checked like that of another controller.
    QTest::newRow("null accepts anything")
        << v11 << "[State 0, 1]\ntype = null\nfoo = bar baz\ntrigger1 = foo"
        << QStringList{"3:11-15 E Invalid trigger: foo"};
    // Three digits are too many for a trigger key, so trigger100 is looked up as a parameter,
    // which ChangeState does not have.
    QTest::newRow("three-digit trigger goes to the controller")
        << v11 << state + "trigger100 = 1"
        << QStringList{"3:0-10 W M.U.G.E.N. ignores 'trigger100'"};
    QTest::newRow("section table")
        << v11 << "[Data]\nlife = 1000\nfoo = 1"
        << QStringList{"2:0-3 W M.U.G.E.N. ignores 'foo'"};
    // time and ctrlid are accepted although the fixture gives visible just the parameter value.
    // time takes up to three values: the fourth, with its comma at 14, is surplus.
    QTest::newRow("bg controller time and ctrlid")
        << v11 << "[BGCtrl 1]\ntype = visible\ntime = 10\ntime = 0, 20, 5\nctrlid = 1, 2\ntime = 1, 2, 3, 4\nvalue = 1"
        << QStringList{"5:14-17 E Too many values: M.U.G.E.N. takes fewer here"};
    QTest::newRow("bg type and font type")
        << v11 << "[BG 1]\ntype = normal\nspriteno = 1, 2\n[Def]\ntype = bitmap\nfile = a.fnt" << QStringList();

    // Section line rules
    QTest::newRow("remap")
        << v11 << "[Remap]\nx = y\nq = x\nx = q\ny ="
        << QStringList{"2:0-1 W M.U.G.E.N. ignores 'q'", "3:4-6 W No button of x, y, a, s: M.U.G.E.N. loads it all the same"};
    QTest::newRow("defaults")
        << v11 << "[Defaults]\ncommand.time = 15\nfoo = 1"
        << QStringList{"2:0-3 W M.U.G.E.N. ignores 'foo'"};
    QTest::newRow("command")
        << v11 << "[Command]\nname = \"a\"\ncommand = ~D, DF, F, x\ntime = 15\nname = a\nfoo = 1" + entries
        << QStringList{"4:7-9 E A command's name goes in double quotes: M.U.G.E.N. refuses the command file", "5:0-3 W M.U.G.E.N. ignores 'foo'"};
    // The valid lines come first and must stay unmarked. Each wrong one has its own message, and a
    // number where a word is due is an unexpected token rather than an unknown value. The keys are
    // checked even though the fixture lists none for a statedef.
    QTest::newRow("statedef")
        << v11 << "[Statedef 0]\ntype = S\nphysics = N\nvelset = 0, 0\nanim = 200\ntype = X\nmovetype = Q\nphysics = Z\ntype = 1\nfoo = 1" + controller
        << QStringList{"5:7-9 E Invalid state type: X", "6:11-13 E Unknown 'StateDef movetype' value", "7:10-12 E Unknown 'StateDef physics' value", "8:7-9 E Unexpected token '1'", "9:0-3 W M.U.G.E.N. ignores 'foo'"};
    // A misspelt key gets one mark; the rest of its line is passed over.
    QTest::newRow("statedef misspelt keys")
        << v11 << "[Statedef 0]\nnovetype = A\nSorPriority = 2\nvelset = 0,0,0" + controller
        << QStringList{"1:0-8 W M.U.G.E.N. ignores 'novetype'", "2:0-11 W M.U.G.E.N. ignores 'sorpriority'", "3:12-14 E Too many values: M.U.G.E.N. takes fewer here"};
    // The engine takes a missing second value as 0.
    QTest::newRow("statedef velset with one value") << v11 << "[Statedef 0]\nvelset = 0\nvelset = -2.5," + controller
        << QStringList{"2:14-14 E No value after ','"};
    // versiondate passes with commas and with slashes, and mugenversion passes as a dotted version
    // and as a date, so both spellings must stay free of marks.
    QTest::newRow("info")
        << v11
        << "[Info]\nversiondate = 04,14,2002\nversiondate = 04/14/2002\nmugenversion = 1.0\nmugenversion = 04,14,2002\n"
           "localcoord = 320,240\npal.defaults = 1,2,3,4\nname = \"x\"\nfoo = 1"
        << QStringList{"8:0-3 W M.U.G.E.N. ignores 'foo'"};
    QTest::newRow("palette keymap")
        << v11 << "[Palette Keymap]\nx2 = 7\nq = 1"
        << QStringList{"2:0-1 W M.U.G.E.N. ignores 'q'"};
    // A language prefix such as en. still leaves this a Quotes section. victory1 is known there,
    // while the three digits of victory100 make it an ignored key.
    QTest::newRow("quotes")
        << v11 << "[en.Quotes]\nvictory1 = \"x\"\nvictory100 = \"y\""
        << QStringList{"2:0-10 W M.U.G.E.N. ignores 'victory100'"};
    // What the engine refuses, marked once; what it loads but the author
    // likely meant otherwise, one warning.
    QTest::newRow("no trigger line") << v11 << "[State 0, 1]\ntype = ChangeState\nvalue = 0" << QStringList{"0:0-12 E Need at least one trigger: trigger1 is missing"};
    QTest::newRow("trigger2 without trigger1")
        << v11 << "[State 0, 1]\ntype = ChangeState\ntriggerall = 1\ntrigger2 = 1" << QStringList{"2:0-10 E Need at least one trigger: trigger1 is missing"};
    // The commented header makes one controller of two. s is no parameter of ChangeState and still
    // gets no mark, so one slip gives one warning.
    QTest::newRow("controllers joined by a commented header")
        << v11 << state + "value = 0\n;[State 0, 2]\ntype = Types\ntrigger1 = 1\ns = \"x\"" << QStringList{"5:0-12 W Second type line: M.U.G.E.N. uses the first, ChangeState"};
    // U+3000 looks like a space but is not taken as one. After a value it is an error; alone on a
    // line or after a header, as in the next rows, it is a warning.
    QTest::newRow("full-width blank before a comment")
        << v11 << state + QStringLiteral("value = 1\u3000;note") << QStringList{"3:9-10 E Full-width blank after the value: M.U.G.E.N. cannot read it"};
    QTest::newRow("full-width blank alone") << v11 << state + QStringLiteral("\u3000;note") << QStringList{"3:0-1 W A line without '=': M.U.G.E.N. ignores it"};
    QTest::newRow("full-width blank after a header")
        << v11 << QStringLiteral("[Statedef 0]\u3000;note") + controller << QStringList{"0:12-13 W M.U.G.E.N. ignores the text after the header"};
    // Three statedef keys stand under [Quotes] with a comment between them, and the first alone is
    // marked: the run counts as one fault.
    QTest::newRow("statedef lines under another section")
        << v11 << "[Quotes]\nvictory1 = \"x\"\ntype = S\n; note\nctrl = 0\nvelset = 0, 0" << QStringList{"2:0-4 W No [Statedef] header above: M.U.G.E.N. ignores 'type' here"};
    // The [Command] makes this a command file, and the mark goes to the -1 entry because no
    // statedef comes before it.
    QTest::newRow("command file without statedef -1")
        << v11 << "[Command]\nname = \"a\"\ncommand = x\n\n[State -1, a]\ntype = ChangeState\ntrigger1 = 1\nvalue = 0"
        << QStringList{"4:0-13 E No [Statedef -1] above: M.U.G.E.N. refuses the command file"};
    // The text has no [Statedef -1] either, yet the header carries one mark: the missing name
    // takes the place of the other.
    QTest::newRow("command without a name") << v11 << "[Command]\ncommand = x\ntime = 1" << QStringList{"0:0-9 E Command without a name: M.U.G.E.N. refuses the command file"};
    QTest::newRow("command keys")
        << v11 << "[Command]\nname = \"a\"\ncommand = ~30$D, /F, >~x+y, a, s\ncommand = ~D, x_y\ntime = 2O" + entries
        << QStringList{"3:14-17 W M.U.G.E.N. reads 'x_y' as 'x' and passes over the rest", "4:7-10 W Not a number: M.U.G.E.N. reads only the digits it begins with"};
    QTest::newRow("text without quotes") << v11 << types + "s = 401" << QStringList{"3:4-8 W Text without quotes: M.U.G.E.N. reads it as it stands"};
    QTest::newRow("empty value") << v11 << state + "value =" << QStringList{"3:7-7 E No value after '='"};
    // Two parentheses are open at the end, but the line gets a single empty mark at 23.
    QTest::newRow("missing parenthesis, marked once") << v11 << state + "trigger2 = ((abs(1) = 1" << QStringList{"3:23-23 E Missing ')'"};
    // These forms do not stop the engine from loading, so all four are warnings. The empty
    // mugenversion is marked at the end of its line, 14-14.
    QTest::newRow("info values of another form")
        << v11 << "[Info]\nlocalcoord = 427\nversiondate = 2015\nmugenversion =\nmovelist = x" << QStringList{"1:13-17 W One value: M.U.G.E.N. reads localcoord as width, height", "2:14-19 W One number: M.U.G.E.N. reads a version date as MM,DD,YYYY", "3:14-14 W No version: M.U.G.E.N. loads the character in pre-1.0 compatible mode", "4:0-8 W M.U.G.E.N. ignores 'movelist'"};
    // A frame is five numbers, then an optional flip, transparency and further numbers. An empty
    // field between commas keeps its place, as in 5, , A where the flip is left out.
    QTest::newRow("animation clean")
        << v11
        << "[Begin Action 0]\nClsn2Default: 1\nClsn2[0] = -10, 0, 10, -80\n0,0, 0,0, 5\n0,0, 0,0, 5, H\n"
           "0,0, 0,0, 5, , A\n0,0, 0,0, 5, , AS128D128, 1.5, 1.5, 90\nLoopStart\nInterpolate Offset"
        << QStringList();
    // X at 13 stands in the flip field and Q at 15 in the transparency field, so the position
    // decides which message a wrong letter gets.
    QTest::newRow("animation faults")
        << v11 << "[Begin Action 0]\n0,0, 0,0, 5, X\n0,0, 0,0, 5, , Q\nInterpolate Foo\nFoo = 1"
        << QStringList{"1:13-15 E Unknown flip type", "2:15-17 E Unknown transparency", "3:12-16 E Unknown interpolation", "4:0-7 E Syntax error - code ends before line"};

    // Trigger expressions as M.U.G.E.N. 1.0 reads them: one mark a fault,
    // where the line first goes wrong.
    const QString t = state + "trigger1 = ";
    // The span is the whole argument list with its parentheses, 14 to 20. The two rows below mark
    // too few arguments in the same way.
    QTest::newRow("one argument, two given") << v11 << t + "abs(1, 2)" << QStringList{"3:14-20 E 'abs' takes one argument: M.U.G.E.N. refuses more"};
    QTest::newRow("one argument, none given") << v11 << t + "abs()" << QStringList{"3:14-16 E 'abs' takes one argument: M.U.G.E.N. refuses none"};
    QTest::newRow("two arguments, one given") << v11 << t + "log(2)" << QStringList{"3:14-17 E 'log' takes 2 arguments: M.U.G.E.N. refuses fewer"};
    // A trigger without arguments is refused at the opening parenthesis, one column wide, and
    // nothing after it is marked.
    QTest::newRow("no argument, one given") << v11 << t + "time(1)" << QStringList{"3:15-16 E 'time' takes no argument: M.U.G.E.N. refuses '(' after it"};
    // Optional means that the parentheses may be left out together with the argument. Once opened
    // they need a value.
    QTest::newRow("optional argument, none in parentheses") << v11 << t + "numhelper()" << QStringList{"3:20-22 E 'numhelper' takes one argument: M.U.G.E.N. refuses none"};
    QTest::newRow("value after a complete value") << v11 << t + "time = 5 5" << QStringList{"3:20-22 E '5' follows a complete value without an operator: M.U.G.E.N. refuses it"};
    QTest::newRow("closing parenthesis alone") << v11 << t + "time = 5)" << QStringList{"3:19-20 E ')' without its opening bracket: M.U.G.E.N. refuses it"};
    // Shows three permitted places: the start of the expression, right after an opening
    // parenthesis, and the start of an argument. After the = in the next row it is refused.
    QTest::newRow("tilde at the starts") << v11 << t + "~time && (~1) && abs(~1)" << QStringList();
    QTest::newRow("tilde after an operator") << v11 << t + "time = ~5" << QStringList{"3:18-20 E '~' stands only at the start of an expression or of parentheses: M.U.G.E.N. refuses it here"};
    // Assignments chain, and one in parentheses may follow ||. The fixture's assign attribute
    // decides which triggers qualify: Var has it, SysVar in a row below does not.
    QTest::newRow("assignments") << v11 << t + "var(1) := var(2) := 1 + 1 || (var(3) := 2) && var(4 + 1)" << QStringList();
    // After || the bare var(2) := 1 is refused at 33, while the row above passes the same thing in
    // parentheses.
    QTest::newRow("assignment after an operator") << v11 << t + "var(1) := 1 || var(2) := 1" << QStringList{"3:33-35 E Only var(...) and fvar(...) take a value with ':=': M.U.G.E.N. refuses it here"};
    QTest::newRow("assignment to another trigger") << v11 << t + "sysvar(1) := 1" << QStringList{"3:21-23 E Only var(...) and fvar(...) take a value with ':=': M.U.G.E.N. refuses it here"};
    QTest::newRow("assignment to a sum") << v11 << t + "1 + var(1) := 1" << QStringList{"3:22-24 E Only var(...) and fvar(...) take a value with ':=': M.U.G.E.N. refuses it here"};
    // The span joins both halves, from the colon at 18 to the = at 20, which ends at 22 because
    // its leading blank is counted.
    QTest::newRow("assignment with a blank") << v11 << t + "var(1) : = 1" << QStringList{"3:18-22 E ':=' is written without a blank: M.U.G.E.N. refuses ': ='"};
    QTest::newRow("quoted text alone") << v11 << t + "\"x\" = 1" << QStringList{"3:11-15 E Quoted text stands only after the '=' or '!=' of a text trigger such as command: M.U.G.E.N. refuses it here"};
    // A comparison of texts gives a plain value, so + 1 and && may follow it.
    QTest::newRow("text trigger") << v11 << t + "Name = \"kfm\" + 1 && Name != \"x\"" << QStringList();
    QTest::newRow("text trigger unquoted") << v11 << t + "Name = kfm" << QStringList{"3:18-22 E 'Name' is compared to a quoted text: M.U.G.E.N. refuses 'kfm'"};
    // The tokenizer hands an open string on as an unknown token with its quote, as the tokens test
    // shows. Four characters and one blank make 18-23.
    QTest::newRow("text without closing quote") << v11 << t + "Name = \"kfm" << QStringList{"3:18-23 E Text without its closing '\"': M.U.G.E.N. refuses it"};
    QTest::newRow("text constant compared") << v11 << t + "StageVar(info.name) = \"x\"" << QStringList();
    // The constants of StageVar are declared as text in the fixture, so = or != has to follow. The
    // mark goes to the operator found instead, the + at 31.
    QTest::newRow("text constant alone") << v11 << t + "StageVar(info.name) + 1" << QStringList{"3:31-33 E 'StageVar' is compared with '=' or '!=' to a quoted text: M.U.G.E.N. refuses it otherwise"};
    // Round and square brackets may be mixed in one interval, and (1) without a comma is a value
    // in parentheses, not an interval.
    QTest::newRow("intervals after equals") << v11 << t + "time = [1, 5) && time != (1, 2] && time = (1)" << QStringList();
    QTest::newRow("interval after less") << v11 << t + "time < (1, 2)" << QStringList{"3:18-21 E An interval stands only after '=' or '!=': M.U.G.E.N. refuses it here"};
    // A square bracket opens an interval even without a comma, so one bound is a fault here while
    // (1) passes above.
    QTest::newRow("interval of one bound") << v11 << t + "time = [1]" << QStringList{"3:18-21 E An interval takes two bounds: M.U.G.E.N. refuses one"};
    // The fixture's argument attribute decides: none refuses a parenthesis, required insists on
    // one, and optional takes either. This row and the next two try root, playerid and enemy in
    // turn.
    QTest::newRow("redirection without argument given one") << v11 << t + "root(1), time" << QStringList{"3:15-16 E 'root' takes no argument: M.U.G.E.N. refuses '(' after it"};
    QTest::newRow("redirection needing an argument") << v11 << t + "playerid, time" << QStringList{"3:11-20 E 'playerid' takes an ID in parentheses: M.U.G.E.N. refuses it without"};
    QTest::newRow("redirection with two arguments") << v11 << t + "enemy(1, 2), time" << QStringList{"3:16-19 E 'enemy' takes one ID: M.U.G.E.N. refuses more"};
    // After root and its comma a trigger is due, so the second redirection at 17 is the fault. A
    // number in that place, as in the next row, is reported as an invalid trigger.
    QTest::newRow("two redirections") << v11 << t + "root, enemy, time" << QStringList{"3:17-23 E One redirection at a time: M.U.G.E.N. refuses 'enemy' after 'root,'"};
    QTest::newRow("redirection to a number") << v11 << t + "root, 1" << QStringList{"3:17-19 E Invalid trigger: 1"};
    QTest::newRow("redirection without comma") << v11 << t + "root time" << QStringList{"3:16-21 E 'root' is followed by ',' and a trigger: M.U.G.E.N. refuses 'time'"};
    // The second number may carry a minus or be left out with its comma. The first may not be
    // signed, as the next row shows.
    QTest::newRow("element numbers") << v11 << t + "AnimElem = 2, -3 && AnimElem >= 1" << QStringList();
    QTest::newRow("element number with a sign") << v11 << t + "AnimElem = -1" << QStringList{"3:22-24 E 'AnimElem' takes a whole number here: M.U.G.E.N. refuses '-'"};
    // Unlike the comma after a redirection, this one is passed over by the engine, so it gets a
    // warning on the comma itself.
    QTest::newRow("element number and a lone comma") << v11 << t + "AnimElem = 2," << QStringList{"3:23-24 W Nothing after the ',': M.U.G.E.N. passes over it"};
    // The error takes the place of the deprecation warning on the same span, instead of being
    // added to it.
    QTest::newRow("deprecated trigger with a fault") << v11 << t + "TimeMod = 4" << QStringList{"3:11-19 E 'TimeMod' is written 'TimeMod = divisor, remainder': M.U.G.E.N. refuses it otherwise"};
    // Trigger lines are read by number up to the first one missing, in any order.
    QTest::newRow("trigger after a gap") << v11 << state + "trigger3 = foo" << QStringList{"3:0-8 W M.U.G.E.N. never reads trigger3: the controller has no trigger2"};
    // trigger2 on the last line closes the gap, so trigger3 is read and its foo is marked.
    // trigger20 stays out because there is no trigger4.
    QTest::newRow("triggers in any order")
        << v11 << state + "trigger3 = foo\ntrigger20 = 1\ntrigger2 = 1" << QStringList{"3:11-15 E Invalid trigger: foo", "4:0-9 W M.U.G.E.N. never reads trigger20: the controller has no trigger4"};
    // A number of 0 or one with a leading zero makes no trigger key, so foo is not checked on
    // those lines. Letter case does not matter in the key, as TRIGGER1 shows.
    QTest::newRow("trigger keys the engine does not read")
        << v11 << state + "trigger0 = foo\ntrigger02 = foo\nTRIGGER1 = 1" << QStringList{"3:0-8 W M.U.G.E.N. ignores 'trigger0'", "4:0-9 W M.U.G.E.N. ignores 'trigger02'"};
    QTest::newRow("text between key and equals") << v11 << state + "trigger1 Time = 1\ntrigger1 x = foo" << QStringList{"3:9-13 W M.U.G.E.N. passes over 'Time' between the key and the '='", "4:13-17 E Invalid trigger: foo"};

    // Command files as M.U.G.E.N. 1.0 reads them.
    const QString command = QStringLiteral("[Command]\nname = \"a\"\ncommand = ");
    // The list in the message is the fixture's command_key entries in their order. The value
    // starts at column 10 in these rows, which puts w at 14.
    QTest::newRow("unknown key") << v11 << command + "~D, w" + entries << QStringList{"2:14-15 E Unknown key 'w': M.U.G.E.N. refuses the command (it knows DF D F x y a s, case by case)"};
    QTest::newRow("key in the wrong case") << v11 << command + "X" + entries << QStringList{"2:10-11 E Unknown key 'X': M.U.G.E.N. refuses the command (it knows DF D F x y a s, case by case)"};
    QTest::newRow("prefix twice") << v11 << command + "~~x" + entries << QStringList{"2:10-13 E '~' given twice: M.U.G.E.N. refuses '~~x'"};
    // The permitted order > / ~ $ is that of the command_prefix entries in the fixture. The mark
    // covers the key with its prefixes.
    QTest::newRow("prefixes out of order") << v11 << command + "$/D" + entries << QStringList{"2:10-13 E Prefixes go in the order > / ~ $: M.U.G.E.N. refuses '$/D'"};
    // The prefix belongs to the whole group joined by +, so it is refused before the second key,
    // at 12.
    QTest::newRow("prefix after plus") << v11 << command + "a+~x" + entries << QStringList{"2:12-14 E A prefix goes before the first of the keys joined by '+': M.U.G.E.N. refuses '~x'"};
    QTest::newRow("blank after a prefix") << v11 << command + "~30 x" + entries << QStringList{"2:10-15 E A blank between a prefix and its key: M.U.G.E.N. refuses '~30 x'"};
    QTest::newRow("prefix alone") << v11 << command + "x, ~30" + entries << QStringList{"2:13-16 E No key after '~30': M.U.G.E.N. refuses the command"};
    // The ~ entry alone has ticks set in the fixture, so the number is refused without that
    // prefix, while ~30$D passes further down.
    QTest::newRow("ticks without tilde") << v11 << command + "30x" + entries << QStringList{"2:10-13 E Ticks go after '~': M.U.G.E.N. refuses '30x'"};
    // The mark covers both commas, 11 to 13. A gap in the middle is an error, while a stray + at
    // the start or a comma at the end is passed over with a warning.
    QTest::newRow("empty key between commas") << v11 << command + "x,,y" + entries << QStringList{"2:11-13 E No key between two commas: M.U.G.E.N. refuses the command"};
    QTest::newRow("empty key after plus") << v11 << command + "a+" + entries << QStringList{"2:11-12 E No key after '+': M.U.G.E.N. refuses the command"};
    QTest::newRow("plus before the first key") << v11 << command + "+a, x" + entries << QStringList{"2:10-11 W M.U.G.E.N. passes over the '+' before the first key"};
    QTest::newRow("comma at the end") << v11 << command + "x, y," + entries << QStringList{"2:14-15 W Nothing after the last ',': M.U.G.E.N. passes over it"};
    // The comment counts as nothing, so the value is empty and the mark is an empty span at 11,
    // where the comment begins.
    QTest::newRow("empty command") << v11 << command + " ;none" + entries << QStringList{"2:11-11 W Empty command: M.U.G.E.N. reads a command no key makes"};
    QTest::newRow("prefixes in order") << v11 << command + ">/~30$D, a + x" + entries << QStringList();
    // A missing = after command is a warning, while after name, in the next row, it is an error
    // because the engine then refuses the whole file.
    QTest::newRow("command line without equals") << v11 << "[Command]\nname = \"a\"\ncommand w" + entries << QStringList{"2:8-10 W No '=' after 'command': M.U.G.E.N. reads no value from the line"};
    QTest::newRow("name without equals") << v11 << "[Command]\nname \"a\"\ncommand = x" + entries << QStringList{"1:0-4 E A command's name goes in double quotes after '=': M.U.G.E.N. refuses the command file"};
    QTest::newRow("text after the name") << v11 << "[Command]\nname = \"a\" x\ncommand = x" + entries << QStringList{"1:11-13 E Text after the quoted name: M.U.G.E.N. refuses the command file"};
    QTest::newRow("command without a command line") << v11 << "[Command]\nname = \"a\"\ntime = 1" + entries << QStringList{"0:0-9 E Command without a command line: M.U.G.E.N. refuses the command file"};
    // Both commands lack state entries, but the mark is given once, on the first header.
    QTest::newRow("commands without state entries") << v11 << command + "x\n[Command]\nname = \"b\"\ncommand = y" << QStringList{"0:0-9 E No [Statedef -1] after the commands: M.U.G.E.N. refuses the command file"};
    // The [Remap] section is what makes this a command file: in the first row of the table
    // [Statedef -1] stands without one and gets no mark.
    QTest::newRow("command file without commands") << v11 << "[Remap]\nx = y" + entries << QStringList{"2:0-13 E Command file without a [Command]: M.U.G.E.N. refuses it (\"Need at least 1 command\")"};
    // [Commands] is accepted as a header too, and commands may come after the state entries. The
    // last controller goes back to -1 without a new statedef.
    QTest::newRow("commands after the state entries") << v11 << "[Remap]\nx = y" + entries + "\n[Commands]\nname = \"a\"\ncommand = x\n[State -1, 2]\ntype = null\ntrigger1 = 1" << QStringList();
    // The next header is another statedef, so the first has no controller; the one at the end
    // belongs to [Statedef 1].
    QTest::newRow("statedef without controller") << v11 << "[Statedef 0]\ntype = S\n[Statedef 1]" + controller << QStringList{"0:0-12 E No controller after the statedef: M.U.G.E.N. refuses it (\"Need at least one state controller\")"};
}

void TestMugenChecker::marks()
{
    QFETCH(quint32, version);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    if (expected == QStringList{"0:0-12 E No controller after the statedef: M.U.G.E.N. refuses it (\"Need at least one state controller\")"})
        qWarning("ROW %s => %s", QTest::currentDataTag(), qPrintable(marksOf(&m_properties, text, version).join(QStringLiteral(" || "))));
    // Compares the full list in order, so an unexpected extra mark fails the row just as a missing
    // one does.
    QCOMPARE(marksOf(&m_properties, text, version), expected);
}

// The state of a line tells which section or controller it belongs to. A header sets the number of
// its section, and a valid type line then that of the entry: 15 for [State], then 33 for
// ChangeState and 34 for null, the first two controllers of the fixture. Reordering the fixture
// would change these numbers.
void TestMugenChecker::blockStates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("states");
    // The header without its bracket still counts, and [FNT v2] gives the same state as [FNT].
    QTest::newRow("headers") << "[Statedef 200]\n[Data\n[Quotes]\n[FNT v2]\n[FNT]\n[Scene 1 2]\n[Palette Keymap]"
                             << QList<int>{4, 5, 9, 28, 28, 31, 13};
    // -1 is the state before any header. The text ends in a newline, so a fourth, empty line is
    // expected too.
    QTest::newRow("unknown header keeps the previous state") << "x\n[Data]\n[Foo]\n" << QList<int>{-1, 5, 5, 5};
    // A second type line keeps the controller of the first.
    QTest::newRow("type lines") << "[State 0, 1]\ntype = ChangeState\n\n[State 0, 2]\ntype = null\ntype = null"
                                << QList<int>{15, 33, 33, 15, 34, 34};
    QTest::newRow("bg, bgctrl and def") << "[BG 1]\ntype = normal\n[BGCtrl a]\ntype = visible\n[Def]\ntype = bitmap"
                                        << QList<int>{25, 200, 27, 210, 29, 250};
    // 32 is one below the first controller: the type line was seen, but the name is not available
    // at this version.
    QTest::newRow("controller at beta is no selection") << "[State 0, 1]\ntype = NewCtrl" << QList<int>{15, 32};
}

void TestMugenChecker::blockStates()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, states);
    QList<int> seen;
    // The rows carry no version. The one with NewCtrl runs at beta, where that controller is
    // refused, and the others run at 1.1.
    checkText(&m_properties, text, text.contains(QLatin1String("NewCtrl")) ? beta : v11, true, &seen);
    QCOMPARE(seen, states);
}

// After a blank line a header gets a depth of its own: 1 for a [State] under a [Statedef], 0 for
// the other headers here. The blank line already takes the depth of the header after it, and
// content lies one deeper than its header.
void TestMugenChecker::foldLevels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("levels");
    QTest::newRow("separated sections") << "[Statedef 200]\ntype = S\n\n[State 200, 0]\ntype = Null\n\n[Statedef 201]"
                                        << QList<int>{0, 1, 1, 1, 2, 0, 0};
    // Without a blank line the header just drops one level from the content above it, so [State]
    // lands at 0 and not at 1.
    QTest::newRow("no blank lines") << "[Statedef 200]\ntype = S\n[State 200, 0]\ntype = Null\n[Statedef 201]"
                                    << QList<int>{0, 1, 0, 1, 0};
    // Directly under another header, a header lies one deeper, as content would.
    QTest::newRow("header after header") << "[Data]\n[Size]" << QList<int>{0, 1};
    // The same step down from a content line at 0 gives -1.
    QTest::newRow("content then header") << "x\n[Data]" << QList<int>{0, -1};
    QTest::newRow("other sections") << "[Data]\nlife = 1\n\n[Size]\nxscale = 1" << QList<int>{0, 1, 0, 0, 1};
    QTest::newRow("a header indented past the first columns")
        << "[Statedef 200]\ntype = S\n\n            [State 200, 0]\ntype = Null" << QList<int>{0, 1, 1, 1, 2};
}

void TestMugenChecker::foldLevels()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, levels);
    QList<int> seen;
    checkText(&m_properties, text, v11, true, nullptr, &seen);
    QCOMPARE(seen, levels);
}

// A header line answers true. A blank or comment line answers for the first line after its run:
// true if that is a header, false if it is content or the text ends there.
void TestMugenChecker::closesSection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("closes");
    QTest::newRow("headers") << "[State 100, 1]\n[ State 1]\n  [State 5]" << QList<bool>{true, true, true};
    QTest::newRow("blank and comment before a header") << "x = 1\n\n; note\n[State 1]" << QList<bool>{false, true, true, true};
    QTest::newRow("blank before content") << "[Data]\n\ntype = Null" << QList<bool>{true, false, false};
    QTest::newRow("blank last line") << "[Data]\nlife = 1\n" << QList<bool>{true, false, false};
    QTest::newRow("indented header after a blank line") << "x = 1\n\n            [State 1]"
                                                       << QList<bool>{false, true, true};
    QTest::newRow("long blank line before content") << "[Data]\n            \ntype = Null"
                                                   << QList<bool>{true, false, false};
    // The NUL goes in through arg, because inside the literal it would end the string.
    QTest::newRow("NUL counts as blank") << QString("x = 1\n%1\n[Data]").arg(QChar(0)) << QList<bool>{false, true, true};
    // Nine lines: the run before x = 1 answers false, the run before [B] true, and the last two
    // have nothing after them.
    QTest::newRow("two runs") << "[A]\n\n;c\nx = 1\n\n\n[B]\n\n"
                              << QList<bool>{true, false, false, false, true, true, true, false, false};
}

// A run of blank lines answers from the line after it; an edit there changes
// the answer of every line of the run, whether checked again or not.
void TestMugenChecker::closesSectionFollowsEdits()
{
    QTextDocument document;
    document.documentLayout();  // Qt tells of changes only to a document with a layout
    QMugenSyntaxProcessor processor(&document, &m_properties);
    document.setPlainText(QStringLiteral("x = 1\n\n\n\n[State 1]"));
    processor.rehighlight();
    // Looks the block up by number on each call, since the edits below shift the lines.
    const auto closes = [&](int line) { return QTextEditorBlockData::of(document.findBlockByNumber(line))->closesSection; };
    QVERIFY(closes(1) && closes(2) && closes(3));

    QTextCursor cursor(document.findBlockByNumber(3));
    cursor.insertText(QStringLiteral("y = 2"));
    QVERIFY(!closes(1) && !closes(2));
    // Checking a single line of the run again must not bring back the old answer.
    processor.rehighlightBlock(document.findBlockByNumber(1));
    QVERIFY(!closes(1));
    processor.rehighlight();
    QCOMPARE((QList<bool>{closes(0), closes(1), closes(2), closes(3), closes(4)}),
             (QList<bool>{false, false, false, false, true}));

    // Lines taken out of the run: the same block numbers now lie before a header.
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.removeSelectedText();
    QVERIFY(closes(1) && closes(2));
    processor.rehighlightBlock(document.findBlockByNumber(1));
    QVERIFY(closes(1));
}

void TestMugenChecker::closesSection()
{
    QFETCH(QString, text);
    QFETCH(QList<bool>, closes);
    // No layout is asked for here, because the text is not edited after the explicit rehighlight.
    QTextDocument document;
    QMugenSyntaxProcessor processor(&document, &m_properties);
    document.setPlainText(text);
    processor.rehighlight();
    QList<bool> seen;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next())
        seen.append(QTextEditorBlockData::of(block)->closesSection);
    QCOMPARE(seen, closes);
}

void TestMugenChecker::commandNamesAreLookedUp()
{
    // The names are case-sensitive; without a lookup nothing is checked.
    const QString text = QStringLiteral("[State 0, 1]\ntype = ChangeState\ntrigger1 = command = \"a\"\n"
                                        "trigger1 = command = \"A\"\ntrigger1 = command != \"b\"");
    QTextDocument document;
    // The last argument switches error checking on. That alone does not check command names:
    // commandExists has to be set too, and the final check runs the same text without it.
    QMugenSyntaxProcessor processor(&document, &m_properties, true);
    processor.version = v11;
    // The one name it knows is a, so A and b are both refused, with = as well as with !=.
    processor.commandExists = [](const QString& name) { return name == QLatin1String("a"); };
    document.setPlainText(text);
    processor.rehighlight();
    QCOMPARE(marksOnLine(document, 2), QStringList());
    QCOMPARE(marksOnLine(document, 3),
             QStringList{"No command \"A\" in the command file: M.U.G.E.N. refuses it (names are case-sensitive)"});
    QCOMPARE(marksOnLine(document, 4),
             QStringList{"No command \"b\" in the command file: M.U.G.E.N. refuses it (names are case-sensitive)"});
    QVERIFY(marksOf(&m_properties, text, v11).isEmpty());
}

void TestMugenChecker::errorCheckingOff()
{
    const QString text = QStringLiteral("[State 0, 1]\ntype = OldCtrl\ntrigger1 = foo\ntrigger2 = TimeMod = 4, 1\n[Foo]");
    // foo and [Foo] would both be errors and are gone. Deprecation warnings do not depend on the
    // switch and stay.
    QCOMPARE(marksOf(&m_properties, text, v11, false),
             (QStringList{"1:7-15 W State controller deprecated in the M.U.G.E.N 1.0",
                          "3:11-19 W Trigger deprecated in the M.U.G.E.N 1.0"}));

    // Error checking is on by default in the documents that edit files;
    // with it off nothing is underlined red.
    QTextDocument document;
    QMugenSyntaxProcessor processor(&document, &m_properties, false);
    document.setPlainText(QStringLiteral("[State 0, 1]\ntype = ChangeState\ntrigger1 = foo"));
    processor.rehighlight();
    const QTextBlock block = document.findBlockByNumber(2);
    // A format without an underline colour returns an invalid colour, which differs from red, so
    // it passes.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        QVERIFY(range.format.underlineColor() != QColor(Qt::red));
}

// The rows nest by opening parentheses and by negations, because both count toward the depth.
void TestMugenChecker::deepNestingMarkedOnce_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QChar>("opener");
    QTest::newRow("parentheses") << "[State 0, 1]" << "trigger1 = " << QChar('(');
    QTest::newRow("not") << "[State 0, 1]" << "trigger1 = " << QChar('!');
    // The value wants three parts; the missing ones are not reported on top.
    QTest::newRow("inside a value of three parts") << "[State 0, 1]\ntype = Types\ntrigger1 = 1" << "nil = " << QChar('(');
}

void TestMugenChecker::deepNestingMarkedOnce()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QChar, opener);
    // 100,000 openers without a closing one could each be reported, so a single mark shows that
    // checking stopped at the limit.
    const QString line = key + QString(100000, opener) + QStringLiteral("1");
    const QList<CheckedMark> marks = checkText(&m_properties, section + QLatin1Char('\n') + line, v11);
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.first().message.text, QStringLiteral("Expression nested too deeply"));
    // The first opener past the limit carries the mark; those at index 0 to maxExpressionDepth - 1
    // of the value are accepted.
    QCOMPARE(marks.first().message.start, int(key.size()) + QMugenSyntaxProcessor::maxExpressionDepth);
}

// A controller's marks that other lines decide (its trigger1) follow an edit
// of those lines once the event loop runs.
void TestMugenChecker::controllerMarksFollowEdits()
{
    QTextDocument document;
    document.documentLayout();  // Qt tells of changes only to a document with a layout
    QMugenSyntaxProcessor processor(&document, &m_properties, true);
    processor.version = v11;
    document.setPlainText(QStringLiteral("[State 0, 1]\ntype = ChangeState\ntrigger1 = 1\ntrigger2 = 1\nvalue = 0\n\n"
                                         "[State 0, 2]\ntype = null\ntrigger1 = 1"));
    processor.rehighlight();
    auto marksOn = [&](int line) { return marksOnLine(document, line); };
    const QString missing = QStringLiteral("Need at least one trigger: trigger1 is missing");
    QCOMPARE(marksOn(3), QStringList());

    QTextCursor cursor(document.findBlockByNumber(2));
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // trigger2 is now the first trigger line; the next controller keeps its own.
    QTRY_COMPARE(marksOn(2), QStringList{missing});
    // One line is gone, so the second controller's trigger1 has moved from 8 to 7.
    QCOMPARE(marksOn(7), QStringList());

    cursor.movePosition(QTextCursor::Start);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, 2);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QTRY_COMPARE(marksOn(0), QStringList{missing});

    document.undo();
    document.undo();
    QTRY_COMPARE(marksOn(0), QStringList());
    QTRY_COMPARE(marksOn(3), QStringList());
}

// An edit that keeps the line's length re-checks the lines that rest on it,
// as any other edit does.
void TestMugenChecker::sameLengthEditsRecheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("line");  // the line whose marks change
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("a required key misspelt")
        << "[State 0, 1]\ntype = Needs\ntrigger1 = 1\nvalue = 0\n\n[State 0, 2]\ntype = null\ntrigger1 = 1"
        << "value" << "vblue" << 0 << QStringList{"Required parameter missing: Needs needs 'value'"};
    // The mark falls on triggerall, the first trigger line, though the edit is on the line below
    // it.
    QTest::newRow("the trigger1 renumbered")
        << "[State 0, 1]\ntype = null\ntriggerall = 1\ntrigger1 = 1" << "trigger1" << "trigger3" << 2
        << QStringList{"Need at least one trigger: trigger1 is missing"};
    // Before the edit the header is marked because no [Statedef -1] follows; afterwards the
    // missing name is its one mark.
    QTest::newRow("a command's name misspelt")
        << "[Command]\nname = \"a\"\ncommand = a\n\n[Command]\nname = \"b\"\ncommand = b" << "name = \"a\""
        << "nbme = \"a\"" << 0 << QStringList{"Command without a name: M.U.G.E.N. refuses the command file"};
    QTest::newRow("the required key restored")
        << "[State 0, 1]\ntype = Needs\ntrigger1 = 1\nvblue = 0" << "vblue" << "value" << 0 << QStringList();
}

void TestMugenChecker::sameLengthEditsRecheck()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QFETCH(int, line);
    QFETCH(QStringList, marks);
    QCOMPARE(find.size(), replacement.size());
    QTextDocument document;
    document.documentLayout();  // Qt tells of changes only to a document with a layout
    QMugenSyntaxProcessor processor(&document, &m_properties, true);
    processor.version = v11;
    document.setPlainText(text);
    // Lets the pending check run. rehighlight() is not called, so the marks come about as they do
    // while someone types.
    QTest::qWait(0);
    auto marksOn = [&](int number) { return marksOnLine(document, number); };
    const QStringList before = marksOn(line);
    // If the line already had the expected marks, the wait below would succeed without any
    // recheck.
    QVERIFY(before != marks);

    QTextCursor cursor = document.find(find);
    QVERIFY(!cursor.isNull());
    // find leaves the first match selected, so inserting text replaces it.
    cursor.insertText(replacement);
    QTRY_COMPARE(marksOn(line), marks);
    // A later edit of the same length on that line keeps the answer.
    cursor.movePosition(QTextCursor::EndOfBlock);
    // A blank typed and deleted again leaves the text as it was but makes two more changes on that
    // line.
    cursor.insertText(QStringLiteral(" "));
    cursor.deletePreviousChar();
    QTest::qWait(0);
    QCOMPARE(marksOn(line), marks);
}

// What an edit checks again is what it changed and the lines that rest on
// it: never a run of blank or comment lines around it.
void TestMugenChecker::editsCheckWhatTheyChange_data()
{
    QTest::addColumn<int>("line");  // of the edit, at its end; -1 for none
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("checked");  // at most
    // A controller, a run of 5,000 comment lines, a controller.
    const int run = 5000;
    // The document has 3 + 5,000 + 3 = 5,006 lines, so run + 8 leaves two to spare and a second
    // pass over the text would fail.
    QTest::newRow("the text set") << -1 << 0 << QString() << run + 8;
    QTest::newRow("a character typed in the run") << 2500 << 0 << QStringLiteral("x") << 1;
    // Qt checks the line after an edit that adds or removes lines.
    QTest::newRow("a line added to the run") << 2500 << 0 << QStringLiteral("\n; new") << 3;
    // A line of the run has 6 characters, so 8 back from its end takes the line, the break before
    // it and the last letter of the line above.
    QTest::newRow("a line taken from the run") << 2500 << 8 << QString() << 2;
    // Its header and its code lines come back; the run stays as it was.
    QTest::newRow("a trigger key retyped") << 2 << 1 << QStringLiteral("2") << 1 + 3;
    QTest::newRow("the run's end commented out") << run + 4 << 0 << QStringLiteral(";") << run + 8;
}

void TestMugenChecker::editsCheckWhatTheyChange()
{
    QFETCH(int, line);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(int, checked);
    QStringList lines{QStringLiteral("[State 0, 1]"), QStringLiteral("type = null"), QStringLiteral("trigger1 = 1")};
    // This count has to agree with run in the data function, which places its edits and limits by
    // it.
    for (int i = 0; i < 5000; ++i)
        lines << QStringLiteral("; note");
    lines << QStringLiteral("[State 0, 2]") << QStringLiteral("type = null") << QStringLiteral("trigger1 = 1");
    QTextDocument document;
    document.documentLayout();  // Qt tells of changes only to a document with a layout
    CountingProcessor processor(&document, &m_properties, true);
    document.setPlainText(lines.join(QLatin1Char('\n')));
    // Lets the first full check finish, so that it is not counted against the edit. The row with
    // line -1 makes no edit and measures just this check.
    QTest::qWait(0);
    if (line >= 0) {
        processor.highlighted = 0;
        QTextCursor cursor(document.findBlockByNumber(line));
        cursor.movePosition(QTextCursor::EndOfBlock);
        // With removed at 0 nothing is selected and insertText simply adds; otherwise it replaces
        // the selection.
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, removed);
        cursor.insertText(inserted);
        QTest::qWait(0);
    }
    QVERIFY2(processor.highlighted <= checked, qPrintable(QString::number(processor.highlighted)));
}

void TestMugenChecker::longLineKeepsPositions()
{
    // Positions past 65,535 and a token read over more than 1,023 characters.
    const QString line = QStringLiteral("trigger1 =") + QString(70000, QLatin1Char(' ')) + QStringLiteral("foo");
    const QList<CheckedMark> marks = checkText(&m_properties, QStringLiteral("[State 0, 1]\n") + line, v11);
    QCOMPARE(marks.size(), 1);
    QCOMPARE(marks.at(0).message.text, QStringLiteral("Invalid trigger: foo"));
    // The 10 characters of the key and = plus 70,000 blanks put foo at 70,010. The end adds the
    // token's length, which counts those blanks again: 70,000 + 3.
    QCOMPARE(marks.at(0).message.start, 70010);
    QCOMPARE(marks.at(0).message.end, 70010 + 70003);
}

// The first number in an expected string is the token kind: 0 is the end, 1 unknown, 2 a word, 3 a
// whole number, 4 a number with a point, 5 quoted text, and the rest are operators and signs. The
// end of the text is reported as a token too.
void TestMugenChecker::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expressionMode");
    QTest::addColumn<bool>("digitsInWords");
    QTest::addColumn<QStringList>("tokens");  // kind:start:length:text
    // d stands at 5 with two blanks before it, which gives length 3.
    QTest::newRow("blanks count into the length") << "abc  d" << false << true << QStringList{"2:0:3:abc", "2:5:3:d", "0:6:0:"};
    // A comment gives no token of its own: the end is reported at the semicolon, and its length of
    // 8 covers two blanks and six characters.
    QTest::newRow("comment") << "  ; note" << false << true << QStringList{"0:2:8:"};
    // <= is one token, but =< is read as = and then <, while ** is one again.
    QTest::newRow("operators") << "a<=b=<c**2" << false << true
                               << QStringList{"2:0:1:a", "20:1:2:<=", "2:3:1:b", "18:4:1:=", "19:5:1:<", "2:6:1:c",
                                              "11:7:2:**", "3:9:1:2", "0:10:0:"};
    // Outside expressions a minus glued to a number belongs to it, and -.5 is shown with its zero.
    // In expression mode, the next row, the minus is an operator.
    QTest::newRow("signed number in value mode") << "-5 -.5" << false << true << QStringList{"3:0:2:-5", "4:3:4:-0.5", "0:6:0:"};
    QTest::newRow("minus in expression mode") << "-5" << true << true << QStringList{"7:0:1:-", "3:1:1:5", "0:2:0:"};
    // A second point ends the number: 1.2.3 gives 1.2 and then .3, shown as 0.3. Letters after
    // digits start a new token.
    QTest::newRow("numbers") << ".5 1. 1.2.3 12abc" << false << true
                             << QStringList{"4:0:2:0.5", "4:3:3:1.", "4:6:4:1.2", "4:9:2:0.3", "3:12:3:12", "2:14:3:abc", "0:17:0:"};
    // Text without its closing quote keeps the opening one, as an Unknown token.
    QTest::newRow("open string") << "\"abc" << false << true << QStringList{"1:0:4:\"abc", "0:4:0:"};
    // The text comes without its quotes, while the length counts them: one blank and five
    // characters make 6.
    QTest::newRow("string") << " \"a b\"," << false << true << QStringList{"5:1:6:a b", "25:6:1:,", "0:7:0:"};
    // With digitsInWords off, digits at the end of a word are split from it, so S12 becomes a
    // letter and a number. Digits inside a word, as in ab1c, stay.
    QTest::newRow("digits apart from words") << "abc1 ab1c S12," << false << false
                                             << QStringList{"2:0:3:abc", "3:3:1:1", "2:5:5:ab1c", "2:10:2:S", "3:11:2:12", "25:13:1:,", "0:14:0:"};
    QTest::newRow("digits at the end") << "abc1" << false << false << QStringList{"2:0:3:abc", "3:3:1:1", "0:4:0:"};
    QTest::newRow("unknown character") << "#" << false << true << QStringList{"1:0:1:#", "0:1:0:"};
}

void TestMugenChecker::tokens()
{
    QFETCH(QString, text);
    QFETCH(bool, expressionMode);
    QFETCH(bool, digitsInWords);
    QFETCH(QStringList, tokens);
    QTextDocument document;
    QMugenSyntaxProcessor processor(&document, &m_properties, true);
    // Both switches change how characters are grouped, so they are set before the first token is
    // read.
    processor.expressionMode = expressionMode;
    processor.digitsInWords = digitsInWords;
    processor.beginText(text);
    QStringList seen;
    // Twenty is more than any row needs; the bound keeps a reader that misses the end from looping
    // forever.
    for (int i = 0; i < 20; ++i) {
        const MugenToken token = processor.nextToken();
        // tokenString() goes with the token read last, so it is fetched before the next call.
        seen.append(QStringLiteral("%1:%2:%3:%4").arg(token.kind).arg(token.start).arg(token.length).arg(processor.tokenString()));
        if (token.kind == MugenTokenKind::End)
            break;
    }
    QCOMPARE(seen, tokens);
}

void TestMugenChecker::parentheses()
{
    QTextDocument document;
    QMugenSyntaxProcessor processor(&document, &m_properties, true);
    const QString text = QStringLiteral("(a[1])");
    processor.beginText(text);
    // Reading the tokens is what fills blockParentheses, so the loop needs no body.
    while (processor.nextToken().kind != MugenTokenKind::End) {
    }
    QStringList seen;
    // Type 0 opens and 1 closes, followed by the character and its position: 0[2 is an opening
    // bracket at 2.
    for (const TextBlockParenthesis& p : processor.blockParentheses)
        seen.append(QStringLiteral("%1%2%3").arg(p.type).arg(p.character).arg(p.position));
    QCOMPARE(seen, (QStringList{"0(0", "0[2", "1]4", "1)5"}));

    // A word of 600 letters keeps its first 512 and its whole length.
    const QString word(600, QLatin1Char('a'));
    processor.beginText(word);
    const MugenToken token = processor.nextToken();
    // The full length has to survive the cut of the text, because mark ends are worked out from
    // it.
    QCOMPARE(token.length, 600);
    QCOMPARE(processor.tokenString(), QString(512, QLatin1Char('a')));
}

void TestMugenChecker::formatsByRole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("category");  // -1: no colour of its own
    // An invalid colour, which is what a default QColor is, means that the row does not look at
    // the underline.
    QTest::addColumn<QColor>("underline");
    const QString state = QStringLiteral("[State 0, 1]\ntype = ChangeState\n");
    const QString types = QStringLiteral("[State 0, 1]\ntype = Types\n");
    const QColor none;
    QTest::newRow("header") << "[Data]" << 0 << 2 << int(QTextFormats::Block) << none;
    QTest::newRow("comment") << "[Data] ; note" << 0 << 9 << int(QTextFormats::Comment) << none;
    QTest::newRow("controller") << state << 1 << 8 << int(QTextFormats::Controller) << none;
    QTest::newRow("key") << state + "trigger1 = time > 5" << 2 << 1 << int(QTextFormats::Keyword) << none;
    QTest::newRow("trigger") << state + "trigger1 = time > 5" << 2 << 12 << int(QTextFormats::Trigger) << none;
    QTest::newRow("number") << state + "trigger1 = time > 5" << 2 << 18 << int(QTextFormats::Number) << none;
    QTest::newRow("constant") << state + "trigger1 = const(data.life)" << 2 << 19 << int(QTextFormats::Const) << none;
    QTest::newRow("trigger value") << state + "trigger1 = StateType = S" << 2 << 23 << int(QTextFormats::Value) << none;
    QTest::newRow("string") << types + "s = \"x\"" << 2 << 5 << int(QTextFormats::String) << none;
    // S and 10 are written as one word but get two colours, the letter at column 5 and the digits
    // from column 6.
    QTest::newRow("prefix word") << types + "se = S10" << 2 << 5 << int(QTextFormats::Value) << none;
    QTest::newRow("prefixed number") << types + "se = S10" << 2 << 6 << int(QTextFormats::Number) << none;
    // A warning adds its underline to the colour, while an error, in the row below, takes the
    // colour away.
    QTest::newRow("deprecated keeps its colour")
        << state + "trigger1 = TimeMod = 4, 1" << 2 << 12 << int(QTextFormats::Trigger) << QColor(255, 127, 0);
    QTest::newRow("error loses its colour") << state + "trigger1 = foo" << 2 << 12 << -1 << QColor(Qt::red);
}

void TestMugenChecker::formatsByRole()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, category);
    QFETCH(QColor, underline);

    QTextFormats formats;
    // Gives each category a red value of its own, 10, 30, 50 and so on, so a colour found later
    // identifies its category.
    for (int i = 0; i < QTextFormats::CategoryCount; ++i)
        formats.formats[i].setForeground(QColor(10 + i * 20, 0, 0));
    // textFormats is shared and formats is a local object. The old pointer is put back before the
    // first check, because a failing QCOMPARE returns at once and would leave it aimed at a
    // destroyed object.
    QTextFormats* const before = textFormats;
    textFormats = &formats;
    QTextDocument document;
    QMugenSyntaxProcessor processor(&document, &m_properties);
    document.setPlainText(text);
    processor.rehighlight();
    textFormats = before;

    QTextCharFormat found;
    // If more than one range covers the column, the last is taken; if none does, found stays an
    // empty format.
    for (const QTextLayout::FormatRange& range : document.findBlockByNumber(line).layout()->formats()) {
        if (range.start <= column && column < range.start + range.length)
            found = range.format;
    }
    // An error must leave no foreground set at all, not one that happens to equal a default.
    if (category < 0)
        QVERIFY(!found.hasProperty(QTextFormat::ForegroundBrush));
    else
        QCOMPARE(found.foreground().color(), formats.formats[category].foreground().color());
    if (underline.isValid()) {
        QCOMPARE(found.underlineColor(), underline);
        QCOMPARE(found.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
    }
}

// Creates the application object that the waiting tests need for their event processing.
QTEST_MAIN(TestMugenChecker)
#include "tst_mugenchecker.moc"
