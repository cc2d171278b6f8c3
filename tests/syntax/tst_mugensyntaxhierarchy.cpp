/*
 * Tests the outline that QMugenSyntaxHierarchy builds from MUGEN text: a tree of sections and a
 * tree of variable uses, offered to views through one item model that switches between them. Most
 * tests feed a small text to rebuild, flatten a tree to a string with the helpers below and
 * compare it with the expected string. Others check lookups by name and line, the signals sent on
 * a change, and the icons. Item lines count from 1, while indexAt takes an editor line counted
 * from 0. The item pools and the icon provider belong to the class and not to one outline, so
 * tests that touch them measure against a baseline or put the state back. The last three tests run
 * on the engine's own character files.
 */
#include "syntax/mugen/qmugensyntaxhierarchy.h"

#include "tests/support/testdata.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {

// One line per item: indentation by depth, then kind:name, "=value" for a
// key with a value, and "@line".
void dumpItems(const MugenOutlineItem* item, int depth, QStringList& out)
{
    // Walks the tree depth first and prints the children, not the item passed in, so callers can
    // hand over the root without it appearing. A state below its Statedef comes out as "s:200@1"
    // followed by "  changeanim:200, Stand@3".
    for (const MugenOutlineItem* child : item->children) {
        QString line = QString(depth * 2, QLatin1Char(' ')) + child->kind + QLatin1Char(':') + child->name;
        // Tests for null, so a key with no value prints no equals sign. The expected strings rely
        // on this: "empty =" in an Info section must come out as ":empty@5".
        if (!child->value.isNull())
            line += QLatin1Char('=') + child->value;
        line += QLatin1Char('@') + QString::number(child->line);
        out << line;
        dumpItems(child, depth + 1, out);
    }
}

QString sections(const QMugenSyntaxHierarchy& outline)
{
    QStringList out;
    dumpItems(outline.sectionsRoot, 0, out);
    return out.join(QLatin1Char('\n'));
}

// The used variables only: "I5:a,b" lists the owners of Integer 5.
QString variables(const QMugenSyntaxHierarchy& outline)
{
    QStringList out;
    // The tree has three levels: the two groups, the numbers in each, and below a number one entry
    // per owner. Unused numbers are skipped, as the groups hold 100 of them whatever the text.
    for (const MugenVarItem* group : outline.varsRoot->children) {
        for (const MugenVarItem* number : group->children) {
            if (number->children.isEmpty())
                continue;
            QStringList owners;
            // A use in a state that stands before any Statedef has the sections root as its owner.
            // The root is not a section, so it is printed as a fixed marker.
            for (const MugenVarItem* usage : number->children)
                owners << (usage->section == outline.sectionsRoot ? QStringLiteral("<root>") : usage->section->name);
            out << QStringLiteral("%1%2:%3")
                       .arg(group->number == 0 ? QLatin1Char('I') : QLatin1Char('F'))
                       .arg(number->number)
                       .arg(owners.join(QLatin1Char(',')));
        }
    }
    return out.join(QLatin1Char(' '));
}

// Returns an empty string if the file cannot be read. Latin-1 turns each byte into one character,
// so no byte sequence can fail to decode.
QString readEngineText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString text = QString::fromLatin1(file.readAll());
    // Decoded as Latin-1, a UTF-8 byte-order mark becomes three characters, so three are removed
    // and not one. Left in place they would stand before whatever opens the first line.
    if (text.startsWith(QStringLiteral("\xEF\xBB\xBF")))
        text.remove(0, 3);
    // What the text document hands over: its plain text, without CR.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Joins with line feeds and adds none at the end, so the n-th string is line n of the text and the
// line numbers in the expected results can be counted off the list.
QString joined(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list.join(QLatin1Char('\n'));
}

} // namespace

class TestMugenSyntaxHierarchy : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();

    void sectionsTree_data();
    void sectionsTree();
    void variablesTree_data();
    void variablesTree();
    void variableSkeleton();
    void commands();
    void infoName();
    void emptyText();

    void findValue_data();
    void findValue();
    void sectionExists_data();
    void sectionExists();
    void lineOf();
    void indexAt_data();
    void indexAt();

    void modelInBothViews();
    void setViewMode();
    void rebuildAnnouncesOnceEachWay();
    void iconsByKind();

    void poolsReuseItems();
    void trimKeepsLiveItems();

    void realDefinition();
    void realCommands();
    void realStates();
};

void TestMugenSyntaxHierarchy::cleanupTestCase()
{
    // Runs after the last test, when the outlines, all local to their tests, are gone and their
    // pooled items are no longer in use.
    QMugenSyntaxHierarchy::trimItemPool();
}

void TestMugenSyntaxHierarchy::sectionsTree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no header") << "x = 1\ny = 2\n" << "";
    // The comment above a header joins the name after " - ", but the item keeps the header's own
    // line, 2 here. With no type given, the kind is "s".
    QTest::newRow("comment names statedef")
        << joined({"; Stand", "[Statedef 200]", "anim = 0"}) << "s:200 - Stand@2";
    QTest::newRow("type gives kind")
        << joined({"; Stand", "[Statedef 200]", "type = A", "anim = 0"}) << "a:200 - Stand@2";
    // The key must be exactly "type", so movetype is passed over. Of the two type lines the first
    // decides, which gives "c" and not "a".
    QTest::newRow("only first type counts")
        << joined({"[Statedef 1]", "movetype = I", "type = C", "type = A"}) << "c:1@1";
    // A comment made only of dashes is decoration and adds nothing to the name.
    QTest::newRow("ruler comment is no name")
        << joined({"; --------------", "[Statedef 5]"}) << "s:5@2";
    // A comment belongs to a header only when it stands directly above it.
    QTest::newRow("blank line drops comment")
        << joined({"; Stand", "", "[Statedef 5]"}) << "s:5@3";
    QTest::newRow("first comment line of a block wins")
        << joined({"; Stand Light Punch", "; CNS difficulty: easy", "[Statedef 200]"})
        << "s:200 - Stand Light Punch@3";
    // The comment is not repeated when the header already ends with it: the name stays "200,
    // Stand" and does not become "200, Stand - Stand".
    QTest::newRow("header already ends with comment")
        << joined({"[Statedef 200]", "; Stand", "[State 200, Stand]", "type = ChangeAnim"})
        << "s:200@1\n  changeanim:200, Stand@3";
    // Before any Statedef a state becomes a top-level item; afterwards it goes under the Statedef
    // above it. The second state has no type, so its kind is empty and the line begins with the
    // colon.
    QTest::newRow("state without statedef is top level")
        << joined({"[State 10, x]", "type = Null", "[Statedef 20]", "[State 20, y]"})
        << "null:10, x@1\ns:20@3\n  :20, y@4";
    QTest::newRow("states under the last statedef")
        << joined({"[Statedef 1]", "[State 1, a]", "type = VelSet", "[Statedef 2]", "[State 2, b]", "[State 2, c]"})
        << "s:1@1\n  velset:1, a@2\ns:2@4\n  :2, b@5\n  :2, c@6";
    // Quotes are dropped and the comment is cut at the semicolon, but the blank before the
    // semicolon stays, hence "Me " with a trailing blank.
    QTest::newRow("info keys")
        << joined({"[Info]", "name = \"KFM\"", "localcoord = 640,480", "author = \"Me\" ; who", "empty ="})
        << "info:Info@1\n  :name=KFM@2\n  :localcoord=640,480@3\n  :author=Me @4\n  :empty@5";
    QTest::newRow("begin action has no children")
        << joined({"[Begin Action 200]", "Clsn2: 1", "0,0, 0,0, 5"}) << "anim:Begin Action 200@1";
    // A constant may be followed by "=", by ":" or by nothing at all, and blanks inside the value
    // are kept, as in "2.4, 0".
    QTest::newRow("constants take any separator")
        << joined({"[Size]", "xscale = 1", "ground.back : 15", "height", "[Velocity]", "walk.fwd = 2.4, 0"})
        << "const:Size@1\n  :xscale=1@2\n  :ground.back=15@3\n  :height@4\nconst:Velocity@5\n  :walk.fwd=2.4, 0@6";
    // In a quotes section the quoted text itself becomes the item's name and the key is dropped.
    // The value 5 is not a string, so that line yields no item.
    QTest::newRow("quotes")
        << joined({"[Quotes]", "victory1 = \"You win\"", "victory2 = 5", "[ja.Quotes]", "victory1 = \"x\""})
        << "quote:Quotes@1\n  :You win@2\nquote:ja.Quotes@4\n  :x@5";
    // The header [Palette Keymap] is listed as "Palette", while a key without a value still gets
    // its item.
    QTest::newRow("other section keys")
        << joined({"[Files]", "cmd = kfm.cmd ; commands", "sprite=kfm.sff", "st", "[Palette Keymap]", "x = 1"})
        << "files:Files@1\n  :cmd=kfm.cmd @2\n  :sprite=kfm.sff@3\n  :st@4\npalette:Palette@5\n  :x=1@6";
    // A carriage return left in the text must not end up in a value, neither after plain text nor
    // after a closing quote.
    QTest::newRow("CR LF line ends are no part of a value")
        << "[Files]\r\ncmd = kfm.cmd\r\nst = \"a b\"\r\n[Info]\r\nx = 1 ;c\r\n"
        << "files:Files@1\n  :cmd=kfm.cmd@2\n  :st=a b@3\ninfo:Info@4\n  :x=1 @5";
    // The line "= 2" closes the section, so "b = 3" below it is lost although it is well formed.
    // Reading resumes at the next header.
    QTest::newRow("line not starting with a key ends the section")
        << joined({"[Files]", "a = 1", "= 2", "b = 3", "[Arcade]", "c = 4"})
        << "files:Files@1\n  :a=1@2\narcade:Arcade@5\n  :c=4@6";
    QTest::newRow("text before the first header is skipped")
        << joined({"junk line", "; comment", "", "[Files]", "a = 1"}) << "files:Files@4\n  :a=1@5";
    // The header runs on to the next "]", taking the lines between.
    QTest::newRow("header without closing bracket")
        << joined({"[Statedef 7", "type = S", "[Files]", "a = b", "[Arcade]"}) << "s:7\ntype = S\n[Files@1\narcade:Arcade@5";
}

void TestMugenSyntaxHierarchy::sectionsTree()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QMugenSyntaxHierarchy outline;
    outline.rebuild(text);
    QCOMPARE(sections(outline), expected);
}

void TestMugenSyntaxHierarchy::variablesTree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Puts the controller inside Statedef 200, so a recorded use prints as "I5:200": integer
    // variable 5, owned by 200.
    const QString head = QStringLiteral("[Statedef 200]\n[State 200, a]\n");
    QTest::newRow("VarSet v") << head + "type = VarSet\ntrigger1 = 1\nv = 5\n" << "I5:200";
    QTest::newRow("VarSet fv") << head + "type = VarSet\nfv = 3\n" << "F3:200";
    QTest::newRow("VarSet FV in capitals") << head + "type = VarSet\nFV = 3\n" << "F3:200";
    QTest::newRow("VarSet var()") << head + "type = VarSet\nvar(7) = 1\n" << "I7:200";
    // Controller names are matched without regard to case, and VarAdd records its variable as
    // VarSet does.
    QTest::newRow("VarSet fvar()") << head + "type = varadd\nfvar(39) = 1\n" << "F39:200";
    // One controller records one variable key, so the second "v" line adds nothing.
    QTest::newRow("only the first variable key") << head + "type = VarSet\nv = 5\nv = 6\n" << "I5:200";
    // The variable key counts only once the type is known, so a "v" line above the type line goes
    // unrecorded.
    QTest::newRow("type after the variable key") << head + "v = 5\ntype = VarSet\n" << "";
    // Both ends of the range are included: 3 to 7 gives five entries.
    QTest::newRow("VarRangeSet") << head + "type = VarRangeSet\nfirst = 3\nlast = 7\n" << "I3:200 I4:200 I5:200 I6:200 I7:200";
    QTest::newRow("VarRangeSet float") << head + "type = VarRangeSet\nfvalue = 0.5\nfirst = 3\nlast = 4\n"
                                       << "F3:200 F4:200";
    // Without a last value only the first number is recorded. A last value below the first has the
    // same effect in the next row.
    QTest::newRow("VarRangeSet first only") << head + "type = VarRangeSet\nvalue = 0\nfirst = 58\n" << "I58:200";
    QTest::newRow("VarRangeSet last below first") << head + "type = VarRangeSet\nfirst = 9\nlast = 2\n" << "I9:200";
    // The range is cut at the highest number of its group, 59 for integers and 39 for floats, so a
    // last value of 2147483647 ends there and adds no further entries.
    QTest::newRow("VarRangeSet huge last clamps") << head + "type = VarRangeSet\nfirst = 57\nlast = 2147483647\n"
                                                  << "I57:200 I58:200 I59:200";
    QTest::newRow("VarRangeSet huge float last clamps")
        << head + "type = VarRangeSet\nfvalue = 1\nfirst = 38\nlast = 2147483647\n" << "F38:200 F39:200";
    // Numbers below 0 are left out and the rest of the range is kept: -3 to 1 records 0 and 1.
    QTest::newRow("VarRangeSet negative first") << head + "type = VarRangeSet\nfirst = -3\nlast = 1\n"
                                                << "I0:200 I1:200";
    // The whole range lies above the last variable, so nothing is recorded. At the largest int a
    // loop that simply counted on would also overflow.
    QTest::newRow("VarRangeSet huge first") << head + "type = VarRangeSet\nfirst = 2147483647\nlast = 2147483647\n"
                                            << "";
    // An assignment with ":=" inside a trigger counts as a use too, even though ChangeState is not
    // a variable controller.
    QTest::newRow("assignment in trigger") << head + "type = ChangeState\ntrigger1 = var(12) := 1\n" << "I12:200";
    QTest::newRow("assignment beyond last integer") << head + "type = ChangeState\ntrigger1 = var(60) := 1\n" << "";
    // Both assignments on the line are found, blanks inside the parentheses are allowed, and what
    // follows the semicolon is a comment and is ignored.
    QTest::newRow("several assignments on a line")
        << head + "type = Null\ntrigger1 = (var(3) := 1) || (var( 4 ) := 2) ; var(5) := 3\n" << "I3:200 I4:200";
    // Here "Var" with a capital is not recognised, in contrast to the parameter keys, where "FV"
    // works as well as "fv".
    QTest::newRow("assignment pattern is case-sensitive") << head + "type = Null\ntrigger1 = Var(3) := 1\n" << "";
    QTest::newRow("no assignment on the type line") << head + "type = Null ; var(3) := 1\n" << "";
    // An owner is listed once per variable however many of its states use it, so the result is not
    // "200,200".
    QTest::newRow("two states of one statedef")
        << head + "type = VarSet\nv = 5\n[State 200, b]\ntype = VarAdd\nv = 5\n" << "I5:200";
    // Owners stay in the order in which they appear in the text and are not sorted by number.
    QTest::newRow("two statedefs in text order")
        << joined({"[Statedef 300]", "[State 300, a]", "type = VarSet", "v = 5", "[Statedef 100]",
                   "[State 100, a]", "type = VarSet", "v = 5"})
        << "I5:300,100";
    QTest::newRow("state before any statedef")
        << joined({"[State -1, a]", "type = VarSet", "var(1) = 0"}) << "I1:<root>";
}

void TestMugenSyntaxHierarchy::variablesTree()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    QMugenSyntaxHierarchy outline;
    outline.rebuild(text);
    QCOMPARE(variables(outline), expected);
}

void TestMugenSyntaxHierarchy::variableSkeleton()
{
    QMugenSyntaxHierarchy outline;
    // A text without any header leaves the sections empty, yet the variables view still shows its
    // two groups with all their numbers. Only an empty text removes them, as emptyText checks.
    outline.rebuild(QStringLiteral("no header at all\n"));
    QCOMPARE(outline.rowCount(), 0);
    outline.setViewMode(QMugenSyntaxHierarchy::VariablesView);
    QCOMPARE(outline.rowCount(), 2);
    const QModelIndex integers = outline.index(0, 0);
    const QModelIndex floats = outline.index(1, 0);
    QCOMPARE(integers.data().toString(), QStringLiteral("Integer"));
    QCOMPARE(floats.data(Qt::ToolTipRole).toString(), QStringLiteral("Float"));
    QCOMPARE(outline.rowCount(integers), 60);
    QCOMPARE(outline.rowCount(floats), 40);
    QCOMPARE(outline.index(59, 0, integers).data().toString(), QStringLiteral("59"));
    QCOMPARE(outline.index(39, 0, floats).data().toString(), QStringLiteral("39"));
    // Float numbers run from 0 to 39, so row 40 must give an invalid index and not reach past the
    // list.
    QVERIFY(!outline.index(40, 0, floats).isValid());
}

void TestMugenSyntaxHierarchy::commands()
{
    QMugenSyntaxHierarchy outline;
    outline.rebuild(joined({"[Remap]", "x = x", "[Command]", "name = \"x\"", "command = a", "[Command]",
                            "command = b", "name = \"x\"", "[Command]", "name = \"X\"", "[Defaults]",
                            "command.time = 15", "[Command]", "name = \"y\""}));
    QCOMPARE(sections(outline), joined({"remap:Remap@1", "  :x=x@2", "commands:Commands@3", "  command:x@3",
                                        "  command:x@6", "  command:X@9", "  command:y@13", "defaults:Defaults@11",
                                        "  :command.time=15@12"}));
    // Names are compared with regard to case: x, x, X and y make four items but three distinct
    // names.
    QCOMPARE(outline.uniqueCommandCount, 3);

    outline.rebuild(joined({"[Command]", "name = \"x\"", "[Command]", "name = \"x\""}));
    // The count starts afresh with each rebuild, while both commands of the same name keep their
    // items.
    QCOMPARE(outline.uniqueCommandCount, 1);
    QCOMPARE(outline.sectionsRoot->children.first()->children.size(), 2);
}

void TestMugenSyntaxHierarchy::infoName()
{
    QMugenSyntaxHierarchy outline;
    QSignalSpy updated(&outline, &QSyntaxHierarchy::updated);
    outline.rebuild(joined({"[Info]", "name = \"Kung Fu Man\"", "[Info]", "name = \"Second\""}));
    // When several Info sections give a name, the last one wins for this field, whereas findValue
    // returns the first match. The signal is still sent only once for the whole rebuild.
    QCOMPARE(outline.name, QStringLiteral("Second"));
    QCOMPARE(updated.count(), 1);

    outline.rebuild(QStringLiteral("[Files]\n"));
    // A text without an Info section leaves the earlier name standing, so the field may describe a
    // previous text.
    QCOMPARE(outline.name, QStringLiteral("Second"));

    outline.rebuild(QStringLiteral("[Info]\nname = KFM\n"));
    QCOMPARE(outline.name, QStringLiteral("Second"));
    // Not a string, so no name; the key still keeps its value.
    QCOMPARE(outline.findValue(QStringLiteral("info"), QStringLiteral("name")), QStringLiteral("KFM"));
}

void TestMugenSyntaxHierarchy::emptyText()
{
    QMugenSyntaxHierarchy outline;
    outline.rebuild(joined({"[Info]", "name = \"KFM\"", "[Command]", "name = \"a\"", "[Statedef 1]",
                            "[State 1, a]", "type = VarSet", "v = 1"}));
    QVERIFY(outline.rowCount() > 0);
    // The spies are attached after the first rebuild, so they count only what emptying the outline
    // sends.
    QSignalSpy updated(&outline, &QSyntaxHierarchy::updated);
    QSignalSpy removed(&outline, &QAbstractItemModel::rowsRemoved);
    outline.rebuild(QString());
    // Emptying sends no update signal, but views still learn of it, since the rows go in a single
    // removal. The command count falls to 0 while the name is kept.
    QCOMPARE(updated.count(), 0);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(outline.rowCount(), 0);
    QCOMPARE(outline.uniqueCommandCount, 0);
    QCOMPARE(outline.name, QStringLiteral("KFM"));
    QVERIFY(!outline.sectionExists(QStringLiteral("info")));
    outline.setViewMode(QMugenSyntaxHierarchy::VariablesView);
    QCOMPARE(outline.rowCount(), 0);
}

void TestMugenSyntaxHierarchy::findValue_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Both the section and the key are matched without regard to case.
    QTest::newRow("case-insensitive names") << "INFO" << "MugenVersion" << "1.0";
    QTest::newRow("blank before comment kept") << "info" << "localcoord" << "320,240 ";
    QTest::newRow("key without value") << "info" << "author" << "";
    QTest::newRow("name key has its value") << "info" << "name" << "KFM";
    // The first Info section lacks this key, so the search must go on to the next section of the
    // same name.
    QTest::newRow("second section of the name") << "info" << "pal.defaults" << "1,2";
    // Both Files sections have the key, and the earlier one decides.
    QTest::newRow("first section with the key wins") << "files" << "cmd" << "first.cmd";
    QTest::newRow("string value without quotes") << "files" << "sprite" << "my file.sff";
    QTest::newRow("missing key") << "info" << "nothing" << QString();
    QTest::newRow("missing section") << "arcade" << "cmd" << QString();
    // A Statedef is listed under its number and not under the word "Statedef", so the word finds
    // nothing.
    QTest::newRow("statedef is no section name") << "statedef" << "type" << QString();
}

void TestMugenSyntaxHierarchy::findValue()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    QMugenSyntaxHierarchy outline;
    outline.rebuild(joined({"[Info]", "name = \"KFM\"", "mugenversion = 1.0", "localcoord = 320,240 ; w, h",
                            "author =", "[Files]", "cmd = first.cmd", "sprite = \"my file.sff\"", "[Info]",
                            "pal.defaults = 1,2", "[Files]", "cmd = second.cmd", "[Statedef 1]", "type = S"}));
    const QString value = outline.findValue(section, key);
    QCOMPARE(value, expected);
    QCOMPARE(value.isEmpty(), expected.isEmpty());
}

void TestMugenSyntaxHierarchy::sectionExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");

    QTest::newRow("capitals") << "FILES" << true;
    QTest::newRow("as written") << "Info" << true;
    QTest::newRow("absent") << "bgdef" << false;
    // Sections are matched by item name, which for a Statedef is the text after the keyword, here
    // "100".
    QTest::newRow("statedef header text") << "100" << true;
    // Only the top level is searched, so a state that sits under a Statedef is not found.
    QTest::newRow("state below a statedef") << "100, a" << false;
    // This is the name of the group that gathers the [Command] sections, and it exists only
    // because the text has one.
    QTest::newRow("commands group") << "commands" << true;
}

void TestMugenSyntaxHierarchy::sectionExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);

    QMugenSyntaxHierarchy outline;
    outline.rebuild(joined({"[Info]", "[Files]", "[Command]", "name = \"a\"", "[Statedef 100]", "[State 100, a]"}));
    QCOMPARE(outline.sectionExists(name), exists);
}

void TestMugenSyntaxHierarchy::lineOf()
{
    QMugenSyntaxHierarchy outline;
    outline.rebuild(joined({"[Info]", "name = \"a\"", "[Statedef 100]", "[State 100, a]", "type = VarSet", "v = 2"}));
    // Real lines start at 1, so 0 can stand for "no line" when the index is invalid.
    QCOMPARE(outline.lineOf(QModelIndex()), 0);
    const QModelIndex statedef = outline.index(1, 0);
    QCOMPARE(outline.lineOf(statedef), 3);
    QCOMPARE(outline.lineOf(outline.index(0, 0, statedef)), 4);
    QCOMPARE(outline.lineOf(outline.index(0, 0, outline.index(0, 0))), 2);

    outline.setViewMode(QMugenSyntaxHierarchy::VariablesView);
    const QModelIndex integers = outline.index(0, 0);
    const QModelIndex two = outline.index(2, 0, integers);
    // Groups and numbers belong to no place in the text and give 0 as well.
    QCOMPARE(outline.lineOf(integers), 0);
    QCOMPARE(outline.lineOf(two), 0);
    const QModelIndex usage = outline.index(0, 0, two);
    QCOMPARE(usage.data().toString(), QStringLiteral("100"));
    QCOMPARE(outline.lineOf(usage), 3);
    QCOMPARE(outline.parent(usage), two);
    // Looking up an item by line works in the sections view only; here it gives an invalid index
    // even for a line inside a section.
    QVERIFY(!outline.indexAt(3).isValid());
}

void TestMugenSyntaxHierarchy::indexAt_data()
{
    QTest::addColumn<int>("line");  // 0-based editor line
    QTest::addColumn<QString>("expected");

    QTest::newRow("above the first header") << 0 << "";
    QTest::newRow("negative line") << -1 << "";
    QTest::newRow("info header") << 1 << "Info";
    QTest::newRow("info key line") << 2 << "localcoord";
    // A line without an item of its own resolves to the closest item above it, so the blank line
    // still gives the key.
    QTest::newRow("blank after key") << 3 << "localcoord";
    QTest::newRow("statedef header") << 4 << "200";
    // The Statedef's own "type = S" line is not an item, so the header answers for it.
    QTest::newRow("inside statedef before states") << 5 << "200";
    QTest::newRow("state header") << 6 << "200, a";
    QTest::newRow("inside state") << 8 << "200, a";
    QTest::newRow("second state") << 9 << "200, b";
    // There is no upper limit: lines past the end belong to the last item.
    QTest::newRow("far below the end") << 1000 << "200, b";
}

void TestMugenSyntaxHierarchy::indexAt()
{
    QFETCH(int, line);
    QFETCH(QString, expected);

    QMugenSyntaxHierarchy outline;
    outline.rebuild(joined({"; file", "[Info]", "localcoord = 1,2", "", "[Statedef 200]", "type = S", "[State 200, a]",
                            "type = Null", "trigger1 = 1", "[State 200, b]", "type = Null"}));
    const QModelIndex index = outline.indexAt(line);
    // An invalid index gives empty data, so rows that expect nothing pass this comparison too; the
    // next line then checks validity itself.
    QCOMPARE(index.data().toString(), expected);
    QCOMPARE(index.isValid(), !expected.isEmpty());
}

void TestMugenSyntaxHierarchy::modelInBothViews()
{
    QMugenSyntaxHierarchy outline;
    // Attached before the first rebuild so that it follows every insertion and removal below,
    // including the view changes, and reports a broken parent, row or signal through QtTest.
    QAbstractItemModelTester tester(&outline);
    const QString text = joined({"[Info]", "name = \"a\"", "x = 1", "[Command]", "name = \"c\"", "[Statedef 1]",
                                 "[State 1, a]", "type = VarSet", "v = 2", "[Statedef 2]", "[State 2, a]",
                                 "type = VarSet", "v = 2"});
    outline.rebuild(text);
    // Info, the commands group and the two Statedefs make four rows; the state under each Statedef
    // is not counted here.
    QCOMPARE(outline.rowCount(), 4);
    QCOMPARE(outline.columnCount(), 1);
    const QModelIndex info = outline.index(0, 0);
    QCOMPARE(outline.flags(info), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QCOMPARE(outline.flags(QModelIndex()), Qt::NoItemFlags);
    QVERIFY(!outline.headerData(0, Qt::Horizontal).isValid());
    QCOMPARE(outline.rowCount(outline.index(0, 0).sibling(0, 0)), 2);
    QCOMPARE(outline.index(1, 0, info).data().toString(), QStringLiteral("x"));
    QCOMPARE(outline.parent(outline.index(1, 0, info)), info);
    QVERIFY(!outline.index(0, 1).isValid());
    QVERIFY(!info.data(Qt::EditRole).isValid());

    outline.setViewMode(QMugenSyntaxHierarchy::VariablesView);
    const QModelIndex two = outline.index(2, 0, outline.index(0, 0));
    // Both Statedefs set variable 2, so it has two rows, named after their owners.
    QCOMPARE(outline.rowCount(two), 2);
    QCOMPARE(outline.index(1, 0, two).data().toString(), QStringLiteral("2"));
    QVERIFY(!two.data(Qt::DecorationRole).isValid());
    // Refills, empties and refills again while the variables are shown, then switches back, so the
    // tester also sees these changes outside the sections view.
    outline.rebuild(text);
    outline.rebuild(QString());
    outline.rebuild(text);
    outline.setViewMode(QMugenSyntaxHierarchy::SectionsView);
}

void TestMugenSyntaxHierarchy::setViewMode()
{
    QMugenSyntaxHierarchy outline;
    QSignalSpy removed(&outline, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&outline, &QAbstractItemModel::rowsInserted);

    outline.setViewMode(QMugenSyntaxHierarchy::VariablesView);
    // The variables view has the value 1. Switching an outline without rows changes the mode but
    // has nothing to announce.
    QCOMPARE(outline.viewMode, 1);
    QCOMPARE(removed.count() + inserted.count(), 0);
    outline.setViewMode(QMugenSyntaxHierarchy::SectionsView);

    outline.rebuild(QStringLiteral("[Files]\n[Arcade]\n[Info]\n"));
    inserted.clear();
    outline.setViewMode(QMugenSyntaxHierarchy::SectionsView);
    // Choosing the view that is already shown must leave the rows alone, so that views do not lose
    // their place for nothing.
    QCOMPARE(removed.count() + inserted.count(), 0);

    outline.setViewMode(QMugenSyntaxHierarchy::VariablesView);
    QCOMPARE(removed.count(), 1);
    // The third signal argument is the last row of the range. Three sections leave as rows 0 to 2,
    // then the two groups arrive as rows 0 to 1.
    QCOMPARE(removed.first().at(2).toInt(), 2);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(inserted.first().at(2).toInt(), 1);

    // A rebuild keeps the view.
    outline.rebuild(QStringLiteral("[Files]\n"));
    QCOMPARE(outline.viewMode, 1);
    QCOMPARE(outline.rowCount(), 2);
}

void TestMugenSyntaxHierarchy::rebuildAnnouncesOnceEachWay()
{
    QMugenSyntaxHierarchy outline;
    QSignalSpy removed(&outline, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&outline, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&outline, &QAbstractItemModel::modelReset);
    const QString text = joined({"[Files]", "a = 1", "b = 2", "[Statedef 1]", "[State 1, x]", "[State 1, y]"});
    outline.rebuild(text);
    // Nothing was shown before the first rebuild, so there is no removal to announce.
    QCOMPARE(removed.count(), 0);
    QCOMPARE(inserted.count(), 1);
    // One range covers both top-level items, rows 0 to 1, and their children come along without
    // signals of their own. A later rebuild sends one removal and one insertion, and no model
    // reset.
    QCOMPARE(inserted.first().at(1).toInt(), 0);
    QCOMPARE(inserted.first().at(2).toInt(), 1);
    outline.rebuild(text);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 2);
    QCOMPARE(reset.count(), 0);
}

namespace {

// Kept at file scope because recordingIcon is a plain function and has no object in which to store
// the keys it was asked for.
QStringList askedIcons;

QIcon recordingIcon(const QString& key)
{
    askedIcons << key;
    // The pixmap must have a size and be given to the icon, or the icon would be null and could
    // not be told from the case without a provider.
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

void TestMugenSyntaxHierarchy::iconsByKind()
{
    QMugenSyntaxHierarchy outline;
    outline.rebuild(joined({"[Info]", "[Statedef 1]", "type = A", "[State 1, x]", "type = VarSet"}));
    // Without a provider the model has no icon to give, so this must be checked before one is set.
    QVERIFY(outline.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());

    askedIcons.clear();
    QMugenSyntaxHierarchy::setIconProvider(recordingIcon);
    const QModelIndex statedef = outline.index(1, 0);
    QVERIFY(!outline.index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    statedef.data(Qt::DecorationRole);
    outline.index(0, 0, statedef).data(Qt::DecorationRole);
    // The provider is shared by all outlines and would stay set for later tests. It is cleared
    // before the comparison because a failing QCOMPARE leaves the function at once.
    QMugenSyntaxHierarchy::setIconProvider(nullptr);
    // The key is "st_" followed by the item's kind, so "type = A" asks for st_a and VarSet for
    // st_varset.
    QCOMPARE(askedIcons, QStringList({"st_info", "st_a", "st_varset"}));
}

void TestMugenSyntaxHierarchy::poolsReuseItems()
{
    const QString text = joined({"[Info]", "name = \"a\"", "[Command]", "name = \"c\"", "[Statedef 1]",
                                 "[State 1, a]", "type = VarRangeSet", "first = 0", "last = 59"});
    QMugenSyntaxHierarchy outline;
    outline.rebuild(text);
    // The pools are shared and may still hold items from earlier tests, so the sizes after the
    // first build serve as the baseline and no fixed number is expected.
    const int items = QMugenSyntaxHierarchy::itemPoolSize();
    const int varItems = QMugenSyntaxHierarchy::varItemPoolSize();
    for (int i = 0; i < 3; ++i) {
        outline.rebuild(text);
        // An unchanged size shows that a rebuild takes back the items it has just released and
        // does not allocate a second set.
        QCOMPARE(QMugenSyntaxHierarchy::itemPoolSize(), items);
        QCOMPARE(QMugenSyntaxHierarchy::varItemPoolSize(), varItems);
    }
    // Sixty entries from I0 to I59 are joined by 59 blanks, which confirms that reuse has not lost
    // any of them.
    QCOMPARE(variables(outline).count(QLatin1Char(' ')), 59);

    // A smaller text and the larger one again take no new items either.
    outline.rebuild(QStringLiteral("[Files]\n"));
    outline.rebuild(text);
    QCOMPARE(QMugenSyntaxHierarchy::itemPoolSize(), items);
    QCOMPARE(QMugenSyntaxHierarchy::varItemPoolSize(), varItems);
}

void TestMugenSyntaxHierarchy::trimKeepsLiveItems()
{
    const QString text = joined({"[Files]", "a = 1", "[Statedef 1]", "[State 1, a]", "type = VarSet", "v = 3"});
    QMugenSyntaxHierarchy kept;
    kept.rebuild(text);
    const QString before = sections(kept);
    {
        // This outline is destroyed at the end of the block. Its items go back to the pool and
        // still count towards its size until the trim.
        QMugenSyntaxHierarchy closed;
        closed.rebuild(text + QStringLiteral("\n[Arcade]\nb = 2\n"));
    }
    const int live = QMugenSyntaxHierarchy::itemPoolSize();
    QMugenSyntaxHierarchy::trimItemPool();
    // The trim must free the closed outline's items but none that the other outline still points
    // to, or the next comparisons would read freed memory.
    QVERIFY(QMugenSyntaxHierarchy::itemPoolSize() < live);
    QCOMPARE(sections(kept), before);
    QCOMPARE(variables(kept), QStringLiteral("I3:1"));
    // Builds once more after the trim to show that the shrunken pool still supplies sound items.
    kept.rebuild(text);
    QCOMPARE(sections(kept), before);
}

void TestMugenSyntaxHierarchy::realDefinition()
{
    PARVANE_REQUIRE_TESTDATA(path, "mugen/chars/kfm/kfm.def");
    QMugenSyntaxHierarchy outline;
    outline.rebuild(readEngineText(path));

    QStringList names;
    for (const MugenOutlineItem* item : outline.sectionsRoot->children)
        names << item->name;
    QCOMPARE(names, QStringList({"Info", "Files", "Palette", "Arcade"}));
    QCOMPARE(outline.name, QStringLiteral("Kung Fu Man"));
    // The blanks stand between the value and its comment in the file and are kept on purpose, so
    // callers that need the bare text must trim it.
    QCOMPARE(outline.findValue("info", "mugenversion"), QStringLiteral("1.0          "));
    QCOMPARE(outline.findValue("Info", "localcoord"), QStringLiteral("320,240        "));
    QCOMPARE(outline.findValue("INFO", "displayname"), QStringLiteral("Kung Fu Man "));
    QCOMPARE(outline.findValue("files", "cmd"), QStringLiteral("kfm.cmd           "));
    QCOMPARE(outline.findValue("files", "stcommon").trimmed(), QStringLiteral("common1.cns"));
    // The same key without trimming: findValue keeps the blanks after the closing quote, while the
    // name field above holds only the quoted text.
    QCOMPARE(outline.findValue("info", "name"), QStringLiteral("Kung Fu Man        "));
    QVERIFY(outline.sectionExists("files"));
    for (const char* other : {"bgdef", "scenedef", "def"})
        QVERIFY(!outline.sectionExists(QLatin1String(other)));
    QCOMPARE(outline.uniqueCommandCount, 0);
}

void TestMugenSyntaxHierarchy::realCommands()
{
    PARVANE_REQUIRE_TESTDATA(path, "mugen/chars/kfm/kfm.cmd");
    QMugenSyntaxHierarchy outline;
    outline.rebuild(readEngineText(path));

    // Refers to the outline's own list, so it must not be used after another rebuild.
    const QList<MugenOutlineItem*>& top = outline.sectionsRoot->children;
    // Remap, Defaults, the one group for all the commands and Statedef -1.
    QCOMPARE(top.size(), 4);
    QCOMPARE(top.at(0)->name, QStringLiteral("Remap"));
    QCOMPARE(top.at(1)->name, QStringLiteral("Defaults"));
    QCOMPARE(top.at(2)->kind, QStringLiteral("commands"));
    QCOMPARE(top.at(3)->name,
             QStringLiteral("-1 - Don't remove the following line. It's required by the CMD standard."));
    // 37 command sections, three names used twice (SmashKFUpper, TripleKFPalm, blocking).
    QCOMPARE(top.at(2)->children.size(), 37);
    QCOMPARE(outline.uniqueCommandCount, 34);
    QCOMPARE(top.at(2)->children.first()->name, QStringLiteral("TripleKFPalm"));
    QCOMPARE(top.at(3)->children.size(), 38);
    // Both ruler lines above the header are passed over for the comment below them.
    QCOMPARE(top.at(3)->children.first()->name,
             QStringLiteral("-1, Smash Kung Fu Upper - Smash Kung Fu Upper (uses one super bar)"));
    QCOMPARE(top.at(3)->children.first()->kind, QStringLiteral("changestate"));
    // Uses the item's name to build the expected owner, because that name includes the long
    // comment above the header.
    QCOMPARE(variables(outline), QStringLiteral("I1:%1").arg(top.at(3)->name));
}

void TestMugenSyntaxHierarchy::realStates()
{
    PARVANE_REQUIRE_TESTDATA(path, "mugen/chars/kfm/kfm.cns");
    QMugenSyntaxHierarchy outline;
    const QString text = readEngineText(path);
    outline.rebuild(text);

    const QList<MugenOutlineItem*>& top = outline.sectionsRoot->children;
    QStringList head;
    for (int i = 0; i < 6; ++i)
        head << top.at(i)->kind + QLatin1Char(':') + top.at(i)->name;
    QCOMPARE(head, QStringList({"const:Data", "const:Size", "const:Velocity", "const:Movement", "quote:Quotes",
                                "quote:ja.Quotes"}));
    // The six constant and quote sections checked above, followed by 58 Statedefs.
    QCOMPARE(top.size(), 6 + 58);
    int states = 0;
    for (int i = 6; i < top.size(); ++i) {
        // A Statedef's kind is a single letter such as "s" or "a", so a longer one would mean that
        // another sort of section had slipped in among them.
        QVERIFY(top.at(i)->kind.size() == 1);
        states += top.at(i)->children.size();
    }
    QCOMPARE(states, 318);
    QCOMPARE(outline.findValue("data", "life"), QStringLiteral("1000"));
    QCOMPARE(outline.findValue("velocity", "walk.fwd").trimmed(), QStringLiteral("2.4"));

    MugenOutlineItem* stand = nullptr;
    for (MugenOutlineItem* item : top) {
        // The blank after the number keeps out names such as "2000" and relies on a comment
        // following the number. The loop does not stop at a match, so the last one would be kept.
        if (item->name.startsWith(QLatin1String("200 ")))
            stand = item;
    }
    QVERIFY(stand);
    QCOMPARE(stand->name, QStringLiteral("200 - Stand Light Punch"));
    QCOMPARE(stand->kind, QStringLiteral("s"));
    QCOMPARE(stand->line, 256);
    QCOMPARE(outline.lineOf(outline.indexAt(255)), 256);

    QString owner;
    for (MugenOutlineItem* item : top) {
        if (item->name.startsWith(QLatin1String("810")))
            owner = item->name;
    }
    // The whole file uses a single variable, integer 2, and only in this one Statedef.
    QCOMPARE(variables(outline), QStringLiteral("I2:%1").arg(owner));
}

// A GUI application is needed here, because iconsByKind creates a QPixmap.
QTEST_MAIN(TestMugenSyntaxHierarchy)
#include "tst_mugensyntaxhierarchy.moc"
