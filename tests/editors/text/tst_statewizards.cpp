// The state wizards of the states editor: the variable usage log read from
// the outlines, the PalFX controller and the throw script's run, each
// inserted at the code editor's cursor as one undo step.

#include "editors/text/dialogs/vardlg.h"
#include "editors/text/wizards/statewizardtexts.h"
#include "editors/text/wizards/throwscript.h"
#include "editors/text/wizards/palfxdlg.h"
#include "scripting/qscriptmanager.h"
#include "tests/syntax/mugencheckertestutil.h"
#include "texteditorsharness.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QtTest>

namespace {
// Two named statedefs (the comment above the header) that assign var(3),
// and a nameless one that assigns fvar(12).
const char* const StatesFixture =
    "; Punch\n[Statedef 200]\ntype = S\n\n[State 200, 1]\ntype = VarSet\ntrigger1 = 1\nvar(3) = 1\n\n"
    "; Kick\n[Statedef 210]\ntype = S\n\n[State 210, 1]\ntype = VarAdd\ntrigger1 = 1\nv = 3\nvalue = 2\n\n"
    "[Statedef 220]\ntype = S\n\n[State 220, 1]\ntype = VarSet\ntrigger1 = 1\nfvar(12) = 0.5\n";

// Echoes the tables back: every field of info in a fixed order, then each bind.
const char* const EchoScript =
    "function makeThrow(info, binds)\n"
    "  local out = {}\n"
    "  for _, k in ipairs({'StateDef', 'P1AnimStart', 'P1Anim', 'P2Anim', 'XVelocity', 'YVelocity', 'BindCount',\n"
    "                    'P1AnimElemCount'}) do\n"
    "    out[#out + 1] = k .. '=' .. tostring(info[k])\n"
    "  end\n"
    "  for i = 1, #binds do\n"
    "    out[#out + 1] = i .. ':' .. tostring(binds[i].X) .. ',' .. tostring(binds[i].Y) .. ','\n"
    "                    .. tostring(binds[i].SprPriority)\n"
    "  end\n"
    "  return table.concat(out, ';')\n"
    "end\n";

// The block titles exactly as the log writes them, blank line included. The integer block comes
// before the float block.
const QString IntegerHeader = QStringLiteral(";---------------------- Integer variable list ----------------------\n\n");
const QString FloatHeader = QStringLiteral(";---------------------- Float variable list ----------------------\n\n");

// Answers the options dialog: unchecks the named check boxes, checks the
// named radio button, and accepts.
std::function<int(QDialog*)> varOptions(QStringList uncheck, const QString& radio = QString())
{
    // The lists are captured by value because the prompt runs the callback long after varOptions
    // has returned.
    return [uncheck, radio](QDialog* dialog) {
        // Any other dialog is rejected, so a wizard that opens the wrong one inserts nothing and
        // the text comparison fails.
        if (!qobject_cast<VarDlg*>(dialog))
            return int(QDialog::Rejected);
        // The names are object names from the dialog's form. They must exist there, since the
        // found widget is used at once.
        for (const QString& name : uncheck)
            dialog->findChild<QCheckBox*>(name)->setChecked(false);
        // Without a radio name the dialog keeps the format it opened with.
        if (!radio.isEmpty())
            dialog->findChild<QRadioButton*>(radio)->setChecked(true);
        // The callback only returns the result code; it neither shows nor closes the dialog.
        return int(QDialog::Accepted);
    };
}
}  // namespace

// The tests come in two kinds: the text builders joinVarUsage, palFXText and makeThrowText are
// called directly with fixed values, and the wizards are run through the states editor with their
// dialogs answered by callbacks queued in the harness prompt. The syntax properties are loaded
// once for all of them.
class TstStateWizards : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QSyntaxTextEditor::loadSyntaxProperties(QStringLiteral(PARVANE_SOURCE_DIR "/data")); }
    void cleanupTestCase() { QSyntaxTextEditor::freeSyntaxProperties(); }
    void joinVarUsage_data();
    void joinVarUsage();
    void varLogDefaults();
    void varLogEveryVariable();
    void varLogCancelledOrEmpty();
    void palFXDefaults();
    void palFXNegative();
    void throwTables();
    void shippedThrowChecksClean_data();
    void shippedThrowChecksClean();
    void throwFailures_data();
    void throwFailures();
    void throwCancelledRunsNothing();
};

namespace {
// Adds to the common harness a place for the throw script and a way to open a state document with
// known text. The script managers in the tests are built on the same folder, which is how they
// come to run the script written here.
struct WizardHarness : TextEditorsHarness
{
    QString scriptsFolder() const { return folder.path() + QStringLiteral("/scripts/common"); }
    // Puts the script where the manager looks for it, creating the folders first. Call it before
    // the throw is made.
    void writeThrowScript(const QByteArray& script)
    {
        QDir().mkpath(scriptsFolder());
        QVERIFY(writeFile(scriptsFolder() + QStringLiteral("/Throw.lua"), script));
    }
    // A state document with the text, current in the states editor, cursor at the end.
    void openStates(const QString& text)
    {
        states->clear();
        code()->setPlainText(text);
        // The variable log reads the outlines rather than the text, so the outline is brought up
        // to date before a wizard runs.
        project()->states(0)->updateHierarchy();
        QTextCursor end(code()->document());
        // With the cursor at the end, whatever a wizard inserts is appended, and the tests can
        // compare with the old text plus the new.
        end.movePosition(QTextCursor::End);
        code()->setTextCursor(end);
    }
};
}  // namespace

// Format 0 keeps the number before the blank, 1 the name after the dash, 2 the whole text. The
// flag chooses between a comma list and one entry per line.
void TstStateWizards::joinVarUsage_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<bool>("oneLine");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("joined");
    const QStringList named{"200 - Punch", "210 - Kick"};
    QTest::newRow("numbers") << 0 << true << named << "200, 210";
    QTest::newRow("names") << 1 << true << named << "Punch, Kick";
    QTest::newRow("whole") << 2 << true << named << "200 - Punch, 210 - Kick";
    // Each further line opens with a semicolon, so the wrapped list stays a comment in the state
    // file, and is indented to stand below the first entry. The minus sign of -5 belongs to the
    // number.
    QTest::newRow("one per line") << 0 << false << QStringList{"200 - Punch", "210 - Kick", "-5 - Neg"}
                                  << "200\n;          210\n;          -5";
    // A bare number has no blank behind it: the pattern misses and the text stays whole.
    QTest::newRow("bare number") << 0 << true << QStringList{"5", "200 - Punch"} << "5, 200";
    QTest::newRow("bare number by name") << 1 << true << QStringList{"5"} << "5";
    QTest::newRow("nothing") << 0 << true << QStringList{} << "";
}

void TstStateWizards::joinVarUsage()
{
    QFETCH(int, format);
    QFETCH(bool, oneLine);
    QFETCH(QStringList, texts);
    QFETCH(QString, joined);
    // The leading colons are needed: inside the class the plain name finds this test slot, which
    // hides the free function. The cast is there because the data column holds an int.
    QCOMPARE(::joinVarUsage(quint8(format), oneLine, texts), joined);
}

void TstStateWizards::varLogDefaults()
{
    WizardHarness h;
    QList<QWidget*> parents;
    // Notes the dialog's parent before answering with everything left at its defaults, to check
    // afterwards that the dialog belongs to the main window.
    h.prompt.dialogs << [&parents](QDialog* dialog) {
        parents << dialog->parentWidget();
        return varOptions({})(dialog);
    };
    h.openStates(QLatin1String(StatesFixture));
    const QString before = h.shownText();
    h.controller->setCurrentEditor(MainEditor::Definitions);  // the wizard brings its editor back
    h.states->varLog();
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::States));
    QCOMPARE(parents, QList<QWidget*>{&h.window});
    // The defaults list used variables only, by state number, on one line. State 200 sets var(3)
    // directly and state 210 through "v = 3", and both forms count as use of the same variable. A
    // one-digit index gets a blank after the semicolon, a two-digit one does not, which keeps the
    // columns even.
    const QString log = IntegerHeader + QStringLiteral("; var(3):= 200, 210\n\n") + FloatHeader
                        + QStringLiteral(";fvar(12):= 220\n\n");
    QCOMPARE(h.shownText(), before + log);
    // The character count includes the closing paragraph separator, so the last cursor position is
    // one less. The cursor must end up behind the inserted log.
    QCOMPARE(h.code()->textCursor().position(), h.code()->document()->characterCount() - 1);
    // One step takes the whole log back.
    h.code()->undo();
    QCOMPARE(h.shownText(), before);
}

void TstStateWizards::varLogEveryVariable()
{
    WizardHarness h;
    // "Only used variables" off, "StateDef name".
    h.prompt.dialogs << varOptions({QStringLiteral("checkBox_3")}, QStringLiteral("radioButton_2"));
    // The command document and a second state file add to the same lists, in tab order.
    h.project()->commands()->setText(QStringLiteral("[Statedef -1]\n\n[State -1, 1]\ntype = VarSet\n"
                                                    "trigger1 = 1\nvar(59) = 1\n"));
    // The command document has its own outline, which needs the same update as those of the state
    // files.
    h.project()->commands()->updateHierarchy();
    h.openStates(QString());
    // openStates has already made state document 0, left empty here. This call adds the one
    // addressed below as states(1), which receives the fixture.
    h.states->clear();
    h.code()->setPlainText(QLatin1String(StatesFixture));
    h.project()->states(1)->updateHierarchy();
    // Leaves the tab that was just filled, so the log has to collect from documents other than the
    // one on show.
    h.workspace->tabBar->setCurrentIndex(0);
    h.states->varLog();
    const QStringList lines = h.shownText().split(QLatin1Char('\n'));
    // With unused variables included there is a line for var(0) to var(59) and for fvar(0) to
    // fvar(39). The pattern is anchored and allows one blank at most before "var", so it does not
    // count the fvar lines too.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^; ?var\\(\\d+\\):= "))).size(), 60);
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^; ?fvar\\(\\d+\\):= "))).size(), 40);
    // An unused variable keeps its line, ending in the blank after the equals sign.
    QVERIFY(lines.contains(QStringLiteral("; var(0):= ")));
    // The names come from the comments above the two statedef headers. States -1 and 220 have no
    // such comment, so their numbers stand in for the name in the lines checked next.
    QVERIFY(lines.contains(QStringLiteral("; var(3):= Punch, Kick")));
    QVERIFY(lines.contains(QStringLiteral(";var(59):= -1")));
    QVERIFY(lines.contains(QStringLiteral(";fvar(12):= 220")));
    QVERIFY(lines.contains(QStringLiteral("; fvar(9):= ")));
}

void TstStateWizards::varLogCancelledOrEmpty()
{
    WizardHarness h;
    h.openStates(QLatin1String(StatesFixture));
    const QString before = h.shownText();
    h.states->varLog();  // the scripted prompt rejects
    // One dialog and nothing after it: a cancelled wizard shows no message either.
    QCOMPARE(h.prompt.kinds(), QStringList{"exec"});
    QCOMPARE(h.shownText(), before);
    // Neither block asked for.
    h.prompt.dialogs << varOptions({QStringLiteral("checkBox"), QStringLiteral("checkBox_2")});
    // Accepting with both blocks off has to leave the text as it was, without a lone header or
    // blank line.
    h.states->varLog();
    QCOMPARE(h.shownText(), before);
}

void TstStateWizards::palFXDefaults()
{
    WizardHarness h;
    h.openStates(QStringLiteral("[Statedef 0]\n"));
    // This answer serves for one dialog only. The second call further down finds no answer queued
    // and is rejected, which is the cancelled case.
    h.prompt.dialogs << [](QDialog* dialog) {
        return qobject_cast<PalFXDlg*>(dialog) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    h.states->palFXEditor();
    // The untouched dialog gives neutral values: nothing added, 256 for every factor and for the
    // colour, and a sine period of 1. The trigger and the time are left blank for the user to fill
    // in.
    const QString controller = QStringLiteral("[State 0, PalFXWiz]\ntype = PalFX\ntrigger1 = \ntime = \nadd = 0,0,0\n"
                                              "mul = 256,256,256\nsinadd = 0,0,0,1\ninvertall = 0\ncolor = 256\n");
    QCOMPARE(h.shownText(), QStringLiteral("[Statedef 0]\n") + controller);
    QCOMPARE(h.code()->textCursor().position(), h.code()->document()->characterCount() - 1);
    // Cancelled: nothing.
    h.states->palFXEditor();
    QCOMPARE(h.shownText(), QStringLiteral("[Statedef 0]\n") + controller);
}

// Calls the text builder without a dialog. Fields left alone keep their defaults, so only the
// first add component changes; the period is written as the fourth number of sinadd, and the
// invert flag as 1.
void TstStateWizards::palFXNegative()
{
    PalFXValues values;
    values.add[0] = -10;
    values.sinAdd[2] = -30;
    values.period = 45;
    values.invert = true;
    values.color = 0;
    QCOMPARE(palFXText(values), QStringLiteral("[State 0, PalFXWiz]\ntype = PalFX\ntrigger1 = \ntime = \n"
                                               "add = -10,0,0\nmul = 256,256,256\nsinadd = 0,0,-30,45\n"
                                               "invertall = 1\ncolor = 0\n"));
}

void TstStateWizards::throwTables()
{
    WizardHarness h;
    // The echo script returns what it was given, so the comparisons below check the names, order
    // and number format of the two tables, not the wording of a throw.
    h.writeThrowScript(EchoScript);
    QScriptManager manager(&h.window, h.folder.path());
    ThrowValues values;
    values.StateDef = 800;
    values.P1AnimStart = 801;
    values.P1Anim = 810;
    values.P2Anim = 820;
    values.XVelocity = -3;
    values.YVelocity = 7;
    // makeThrowText reports a failure by throwing. The handler turns that into a test failure
    // carrying the message.
    try {
        QCOMPARE(makeThrowText(&manager, values),
                 QStringLiteral("StateDef=800;P1AnimStart=801;P1Anim=810;P2Anim=820;XVelocity=-3;YVelocity=7;"
                                "BindCount=0;P1AnimElemCount=0"));
        // The element count is a field of its own, while BindCount follows from the list: no binds
        // gave 0 above, three give 3 here. The Lua table starts at 1, and the default bind in the
        // middle shows up as 75,0,0.
        values.P1AnimElemCount = 6;
        values.binds = {ThrowBind{12.5, -3.25, 2}, ThrowBind{}, ThrowBind{-1, 0, -4}};
        QCOMPARE(makeThrowText(&manager, values),
                 QStringLiteral("StateDef=800;P1AnimStart=801;P1Anim=810;P2Anim=820;XVelocity=-3;YVelocity=7;"
                                "BindCount=3;P1AnimElemCount=6;1:12.5,-3.25,2;2:75,0,0;3:-1,0,-4"));
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    // Closed before the editor takes over, so that the check for a null state below speaks of the
    // run started by the wizard.
    manager.close();

    // Through the editor: inserted at the cursor, the state closed afterwards.
    h.openStates(QStringLiteral("; throws\n"));
    h.prompt.dialogs << [](QDialog*) { return int(QDialog::Accepted); };
    // The harness project has no animations, so the three action numbers arrive as -1 and there
    // are no binds.
    h.states->throwCreator();
    // The first throw states free in the project: it defines none.
    QCOMPARE(h.shownText(), QStringLiteral("; throws\nStateDef=800;P1AnimStart=-1;P1Anim=-1;P2Anim=-1;"
                                           "XVelocity=0;YVelocity=0;BindCount=0;P1AnimElemCount=0"));
    QVERIFY(!manager.luaState);
    QCOMPARE(h.prompt.kinds(), QStringList{"exec"});
    QCOMPARE(h.prompt.calls.first().title, QStringLiteral("ThrwDlg"));
}

// The release column follows from the two counts. With fewer binds than elements the opponent is
// let go at the element after the last bind: 2 binds in 5 elements give AnimElem = 3, none in 4
// give AnimElem = 1. With as many binds or more there is no such element, and the end of the
// animation, AnimTime = 0, takes its place.
void TstStateWizards::shippedThrowChecksClean_data()
{
    QTest::addColumn<int>("stateDef");
    QTest::addColumn<int>("elements");  // of the throwing action
    QTest::addColumn<int>("binds");     // frames of the thrown action
    QTest::addColumn<QString>("release");
    QTest::newRow("thrown longer than the throw") << 830 << 6 << 13 << "AnimTime = 0";
    QTest::newRow("as long as the throw") << 800 << 3 << 3 << "AnimTime = 0";
    QTest::newRow("one bind past the throw") << 1000 << 4 << 5 << "AnimTime = 0";
    QTest::newRow("thrown shorter than the throw") << 5500 << 5 << 2 << "AnimElem = 3";
    QTest::newRow("one element") << 830 << 1 << 4 << "AnimTime = 0";
    QTest::newRow("throw without elements") << 900 << 0 << 3 << "AnimTime = 0";
    QTest::newRow("no binds") << 830 << 4 << 0 << "AnimElem = 1";
}

// The states the shipped script writes carry no error mark, and every
// AnimElem it writes names an element the throwing action has, so the
// opponent is always released.
void TstStateWizards::shippedThrowChecksClean()
{
    QFETCH(int, stateDef);
    QFETCH(int, elements);
    QFETCH(int, binds);
    QFETCH(QString, release);
    WizardHarness h;
    h.writeThrowScript(readFile(QStringLiteral(PARVANE_SOURCE_DIR "/data/scripts/common/Throw.lua")));
    QScriptManager manager(&h.window, h.folder.path());
    ThrowValues values;
    values.StateDef = stateDef;
    values.P1AnimStart = 800;
    values.P1Anim = 810;
    values.P2Anim = 820;
    values.XVelocity = -3;
    values.YVelocity = -6;
    values.P1AnimElemCount = elements;
    // Bind 0 is (20, 1e-14) with priority -1, bind 1 is (21, -10.125) with priority 0, and
    // priorities go round through -1, 0 and 1. The tiny offset is there to provoke an exponent
    // when the number is written.
    for (int i = 0; i < binds; ++i)
        values.binds.append(ThrowBind{20.0 + i, i % 2 ? -10.125 : 1e-14, i % 3 - 1});
    QString text;
    try {
        text = makeThrowText(&manager, values);
    } catch (const std::exception& e) {
        // The exception text alone may be short, so the manager's own error string is added.
        QFAIL(qPrintable(QString::fromUtf8(e.what()) + QLatin1Char(' ') + manager.errorString()));
    }
    manager.close();

    QMugenSyntaxProperties vocabulary;
    QVERIFY(vocabulary.load(QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_mugen.xml")));
    // Only marks that are errors fail the test; other marks are let through. The whole script
    // output is printed along with the mark.
    for (const CheckedMark& mark : checkText(&vocabulary, text, 0x01000000))
        QVERIFY2(!mark.message.isError, qPrintable(describe(mark) + QLatin1Char('\n') + text));

    // A throw takes four states ten apart: for 830 these are 830, 840, 850 and 860.
    for (int offset : {0, 10, 20, 30})
        QVERIFY(text.contains(QStringLiteral("\n[Statedef %1]\n").arg(stateDef + offset)));
    static const QRegularExpression animElem(QStringLiteral("AnimElem = (\\d+)"));
    // Looks at every element number in the output, not just the release. An action without
    // elements is treated as having one, so that row accepts AnimElem = 1 and nothing higher.
    for (auto it = animElem.globalMatch(text); it.hasNext();) {
        const int element = it.next().captured(1).toInt();
        QVERIFY2(element >= 1 && element <= qMax(1, elements), qPrintable(text));
    }
    QCOMPARE(text.count(QStringLiteral("type = TargetBind\n")), binds);
    // The same trigger must set the opponent's velocity and send it to the last of the four
    // states. If the two differed, the opponent could fly off while still bound, or stay behind.
    QVERIFY2(text.contains(QStringLiteral("type = TargetVelSet\ntrigger1 = %1\n").arg(release)), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("type = TargetState\ntrigger1 = %1\nvalue = %2\n")
                              .arg(release)
                              .arg(stateDef + 30)));
    // Offsets as the dialog shows them, never with an exponent.
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\de[-+]\\d"))), qPrintable(text));
    // The expected positions need binds 0 and 1, so rows without binds skip this. The offset 1e-14
    // must come out as a plain 0.
    if (binds > 1)
        QVERIFY(text.contains(QStringLiteral("pos = 20, 0\n")) && text.contains(QStringLiteral("pos = 21, -10.125\n")));
}

// An empty message stands for a script that does not load, where the test checks just the file and
// line. The other rows compare the whole text.
void TstStateWizards::throwFailures_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("message");
    // Lua would turn a number into a string without complaint, yet only a real string is accepted
    // as the throw.
    QTest::newRow("number") << QByteArray("function makeThrow(info, binds) return 42 end") << "unable to make cast 42";
    QTest::newRow("nil") << QByteArray("function makeThrow(info, binds) end") << "unable to make cast";
    // Level 0 keeps Lua from putting the file and line in front, so the message arrives as
    // written.
    QTest::newRow("error") << QByteArray("function makeThrow(info, binds) error('no throw here', 0) end")
                           << "no throw here";
    // The script loads and runs, but leaves makeThrow undefined, so the failure comes with the
    // call.
    QTest::newRow("no function") << QByteArray("x = 1") << "attempt to call a nil value";
    QTest::newRow("does not compile") << QByteArray("function makeThrow(") << "";
}

void TstStateWizards::throwFailures()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, message);
    WizardHarness h;
    h.writeThrowScript(script);
    QScriptManager manager(&h.window, h.folder.path());
    h.openStates(QStringLiteral("[Statedef 0]\n"));
    h.prompt.dialogs << [](QDialog*) { return int(QDialog::Accepted); };
    h.states->throwCreator();
    // The dialog is accepted first; the error box follows as the second prompt.
    QCOMPARE(h.prompt.kinds(), (QStringList{"exec", "critical"}));
    QCOMPARE(h.prompt.calls.at(1).title, QStringLiteral("Throw script error"));
    if (message.isEmpty()) {
        // A script that fails to load shows the Lua message once, naming the file.
        const QString text = h.prompt.calls.at(1).text;
        QVERIFY2(text.count(QStringLiteral("Throw.lua:1: ")) == 1, qPrintable(text));
    } else {
        QCOMPARE(h.prompt.calls.at(1).text, message);
    }
    // A failed script must leave the document untouched, and the Lua state must be closed on this
    // path as well.
    QCOMPARE(h.shownText(), QStringLiteral("[Statedef 0]\n"));
    QVERIFY(!manager.luaState);
}

void TstStateWizards::throwCancelledRunsNothing()
{
    WizardHarness h;
    // The print at file level would leave a trace in the output as soon as the script was loaded,
    // even before makeThrow was called.
    h.writeThrowScript("print('ran') function makeThrow() return 'x' end");
    QScriptManager manager(&h.window, h.folder.path());
    // The output list is static and may hold lines from earlier tests, so it is emptied and given
    // one known entry.
    QScriptManager::output.clear();
    QScriptManager::output.addInfo(QStringLiteral("before"));
    h.openStates(QStringLiteral("[Statedef 0]\n"));
    h.states->throwCreator();  // the scripted prompt rejects
    QCOMPARE(h.prompt.kinds(), QStringList{"exec"});
    QCOMPARE(h.shownText(), QStringLiteral("[Statedef 0]\n"));
    // A run would have emptied the output list.
    QCOMPARE(QScriptManager::output.rowCount(), 1);
}

QTEST_MAIN(TstStateWizards)
#include "tst_statewizards.moc"
