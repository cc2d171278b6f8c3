// The animation editor's AIR file on its own, its find and replace through
// the quick-find bar's signals and its import from another open project,
// in the main window.

#include "interface/actions/qaction2.h"
#include "interface/bases/qquickfindoption.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"
#include "tests/editors/animations/animeditorharness.h"
#include "tests/editors/animations/animlistfixture.h"
#include "tests/support/scriptedprompt.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QtTest>
#include <memory>

using namespace animeditortest;

namespace {
// Three animations, numbered 0, 5 and 200, with 1, 2 and 3 frames; each name comes from the
// comment line above the action. The tests below expect these names and counts again, and the
// saving tests compare files with this text byte for byte, so a change here reaches many of them.
const QByteArray Three =
    "; Stand\r\n"
    "[Begin Action 0]\r\n"
    "0,0, 0,0, 4\r\n"
    "\r\n"
    "; Walk\r\n"
    "[Begin Action 5]\r\n"
    "Clsn2Default: 1\r\n"
    " Clsn2[0] = -5,-60, 5, 0\r\n"
    "5,0, 0,0, 3\r\n"
    "Clsn1: 1\r\n"
    " Clsn1[0] = 1,2, 3,4\r\n"
    "5,1, 1,1, 3, H\r\n"
    "\r\n"
    "; Hit\r\n"
    "[Begin Action 200]\r\n"
    "Clsn1: 2\r\n"
    " Clsn1[0] = 0,0, 9,9\r\n"
    " Clsn1[1] = 1,1, 8,8\r\n"
    "200,0, 0,0, 2\r\n"
    "200,1, 0,0, 2\r\n"
    "200,2, 0,0, 2\r\n";

// Numbers and names for the searches.
const QByteArray Names =
    "; first\r\n[Begin Action 7]\r\n0,0, 0,0, 1\r\n"
    "; Standing\r\n[Begin Action 12]\r\n0,0, 0,0, 1\r\n"
    "; x\r\n[Begin Action 2]\r\n0,0, 0,0, 1\r\n"
    "[Begin Action 20]\r\n0,0, 0,0, 1\r\n"
    "; standing\r\n[Begin Action 31]\r\n0,0, 0,0, 1\r\n"
    "[Begin Action 200]\r\n0,0, 0,0, 1\r\n"
    "; v2\r\n[Begin Action 40]\r\n0,0, 0,0, 1\r\n";

// Case sensitivity stays off in every search; the other three options come from the caller.
QMap<QQuickFindOption, bool> findOptions(bool regExp, bool backward, bool circular)
{
    return {{QQuickFindRegExp, regExp},
            {QQuickFindCaseSensitive, false},
            {QQuickFindBackward, backward},
            {QQuickFindCircular, circular}};
}

// The engine version of the current project, from its definition text.
void setEngineVersion(const char* version)
{
    // The order matters: the text is replaced, the editor's hierarchy is brought up to date with
    // it, and only then does the project parse its info again, so that version() answers for the
    // new text.
    QSyntaxTextEditor* definitions = controller()->project()->definitions();
    definitions->document->setPlainText(QStringLiteral("[Info]\nmugenversion = %1\n").arg(version));
    definitions->updateHierarchy();
    controller()->project()->parseInfo();
}
}  // namespace

// Each test calls start(), lets showAir load a text as the project's animations, and works the
// editor through its widgets, commands and methods. ScriptedPrompt takes the place of the dialogs:
// it hands out the queued buttons, file names and dialog functions and records each call, so the
// tests can check which questions came and in what order.
class TstAnimationsFiles : public QObject
{
    Q_OBJECT
    Window fixture;
    void start() { fixture.window = std::make_unique<MainWindow>(); }

private slots:
    void init() { fixture.init(); }
    void cleanup() { fixture.cleanup(); }

    void discardQuestion_data();
    void discardQuestion();
    void discardAsksAboutTheProjectItIsGiven();
    void newWithoutChangesEmptiesTheList();
    void openReplacesTheAnimations();
    void failedOpenKeepsEverything();
    void saveAsOfAnEmptyListWarnsFirst();
    void saveAsAsksUtf8_data();
    void saveAsAsksUtf8();
    void saveAfterTheFileVanishedIsSaveAs();
    void saveInPlaceAsksForNamesTheEncodingLoses_data();
    void saveInPlaceAsksForNamesTheEncodingLoses();
    void failedSaveKeepsTheChanges();
    void find_data();
    void find();
    void replace_data();
    void replace();
    void importNeedsAnotherProject();
    void import_data();
    void import();
};

void TstAnimationsFiles::discardQuestion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::newRow("new, no") << "air_new" << int(QMessageBox::No);
    QTest::newRow("new, yes") << "air_new" << int(QMessageBox::Yes);
    QTest::newRow("open, no") << "air_open" << int(QMessageBox::No);
    QTest::newRow("open, yes") << "air_open" << int(QMessageBox::Yes);
}

void TstAnimationsFiles::discardQuestion()
{
    QFETCH(QString, command);
    QFETCH(int, answer);
    start();
    QAnimations& animations = showAir(fixture, Three);
    const QString other = writeAir(fixture, "other.air", Names);
    select(1, 0);
    // Renumbering the selected animation from 5 to 6 is the change that the question is about.
    widget<QSpinBox>("air_number")->setValue(6);
    QVERIFY(animations.modified);
    ScriptedPrompt prompt;
    prompt.buttons << QMessageBox::StandardButton(answer);
    // Queued for every row, but used only by the open command after a Yes.
    prompt.fileNames << other;
    trigger(qPrintable(command));
    QCOMPARE(prompt.calls.at(0).kind, QStringLiteral("question"));
    QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Discard changes"));
    // The question names the project as its tab does.
    QCOMPARE(prompt.calls.at(0).text, QInterface::instance()->projectTitle(QInterface::instance()->project())
                                          + QStringLiteral(": Do you really want to discard the changes made in the "
                                                           "animations?"));
    QCOMPARE(prompt.calls.at(0).defaultButton, QMessageBox::No);
    if (answer == QMessageBox::No) {
        // After No the open command stops before its file dialog, and the edited number 6 stays.
        QCOMPARE(prompt.calls.size(), 1);
        QCOMPARE(numbersAndNames(animations), (QStringList{"0 Stand", "6 Walk", "200 Hit"}));
        QVERIFY(animations.modified);
        QCOMPARE(editor()->currentAction(), 1);
        return;
    }
    // After Yes the list is either empty or holds the 7 animations of Names, with the first one
    // selected.
    QCOMPARE(animations.count(), command == "air_new" ? 0 : 7);
    QVERIFY(!animations.modified);
    QCOMPARE(labelText("air_sel_lb"), command == "air_new" ? QStringLiteral("0 / 0") : QStringLiteral("1 / 7"));
}

// confirmDiscard has to judge the project it is given, not the one the editor shows. The first tab
// is shown and unchanged, the second is changed but hidden.
void TstAnimationsFiles::discardAsksAboutTheProjectItIsGiven()
{
    start();
    QProject* bound = controller()->project();
    showAir(fixture, Three);
    controller()->newProject(false);
    QProject* other = controller()->project();
    QVERIFY(other != bound);
    showAir(fixture, Names, "other.air");
    widget<QSpinBox>("air_number")->setValue(8);
    QVERIFY(other->animations.modified);
    controller()->projectTabs()->setCurrentIndex(0);
    QCOMPARE(editor()->project.data(), bound);
    ScriptedPrompt prompt;
    // This project has no changes, so it agrees without asking.
    QVERIFY(editor()->confirmDiscard(bound));
    QVERIFY(prompt.calls.isEmpty());
    prompt.buttons << QMessageBox::Yes;
    QVERIFY(editor()->confirmDiscard(other));
    QCOMPARE(prompt.kinds(), QStringList{"question"});
    // The queue of answers is empty by now, and a question without a scripted answer counts as a
    // refusal. That it does not simply agree shows that the earlier Yes left the project marked as
    // modified.
    QVERIFY(!editor()->confirmDiscard(other));
}

void TstAnimationsFiles::newWithoutChangesEmptiesTheList()
{
    start();
    QAnimations& animations = showAir(fixture, Three);
    ScriptedPrompt prompt;
    trigger("air_new");
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(animations.count(), 0);
    QVERIFY(animations.path.isEmpty());
    QVERIFY(view()->image.isNull());
    QVERIFY(!action("air_delete")->isEnabled());
    // Nothing to save: refused before any file dialog.
    trigger("air_save");
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    // With an animation, the next Save asks where.
    trigger("air_add");
    // New emptied the path, so Save has to ask for a file name. None is queued, and the dialog
    // counts as cancelled.
    trigger("air_save");
    QCOMPARE(prompt.kinds(), (QStringList{"warning", "save"}));
    QCOMPARE(prompt.calls.at(1).title, QStringLiteral("Save"));
    QCOMPARE(prompt.calls.at(1).text, QStringLiteral("Animations (*.air)"));
}

void TstAnimationsFiles::openReplacesTheAnimations()
{
    start();
    QAnimations& animations = showAir(fixture, Three);
    // The dialog is expected to open in the folder stored under this key.
    controller()->project()->paths.insert(QStringLiteral("proj_path"), fixture.folder->path());
    const QString other = writeAir(fixture, "other.air", Names);
    // Starts away from the first animation, so that the return to index 0 after the load can be
    // seen.
    select(2, 1);
    ScriptedPrompt prompt;
    prompt.fileNames << other;
    trigger("air_open");
    QCOMPARE(prompt.kinds(), QStringList{"open"});
    QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Open"));
    QCOMPARE(prompt.calls.at(0).text, QStringLiteral("Animations (*.air)"));
    QCOMPARE(prompt.calls.at(0).dir, fixture.folder->path());
    QCOMPARE(animations.count(), 7);
    QCOMPARE(animations.path, other);
    QVERIFY(!animations.modified);
    QCOMPARE(editor()->currentAction(), 0);
    QCOMPARE(view()->actionInfo.number, 7);
}

void TstAnimationsFiles::failedOpenKeepsEverything()
{
    start();
    QAnimations& animations = showAir(fixture, Three);
    const QString path = animations.path;
    select(2, 1);
    // The file is never created, so loading fails after the dialog has returned its name.
    const QString missing = fixture.folder->file("missing.air");
    ScriptedPrompt prompt;
    prompt.fileNames << missing;
    trigger("air_open");
    QCOMPARE(prompt.kinds(), (QStringList{"open", "warning"}));
    QVERIFY(prompt.calls.at(1).text.contains(missing));
    QCOMPARE(numbersAndNames(animations), (QStringList{"0 Stand", "5 Walk", "200 Hit"}));
    QCOMPARE(animations.path, path);
    QCOMPARE(editor()->currentAction(), 2);
    QCOMPARE(editor()->currentFrame(), 1);
    // A cancelled dialog does nothing at all.
    trigger("air_open");
    QCOMPARE(prompt.kinds(), (QStringList{"open", "warning", "open"}));
    QCOMPARE(editor()->currentAction(), 2);
}

void TstAnimationsFiles::saveAsOfAnEmptyListWarnsFirst()
{
    start();
    showAir(fixture, QByteArray());
    ScriptedPrompt prompt;
    // Stays in the queue unused, because the refusal comes before the file dialog.
    prompt.fileNames << fixture.folder->file("empty.air");
    trigger("air_saveas");
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Save AIR"));
    QCOMPARE(prompt.calls.at(0).text, QStringLiteral("You can't save an empty AIR because M.U.G.E.N. will not open it."));
    QVERIFY(!QFileInfo::exists(fixture.folder->file("empty.air")));
}

// marked says whether the file starts with the UTF-8 byte order mark. The beta row queues a Yes
// that no question uses up, and its file must still come out unmarked.
void TstAnimationsFiles::saveAsAsksUtf8_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("marked");
    QTest::newRow("beta, never asked") << "98.01" << int(QMessageBox::Yes) << QStringList{"save"} << false;
    QTest::newRow("1.0, yes") << "1.0" << int(QMessageBox::Yes) << QStringList{"save", "question"} << true;
    QTest::newRow("1.1, no") << "1.1" << int(QMessageBox::No) << QStringList{"save", "question"} << false;
}

void TstAnimationsFiles::saveAsAsksUtf8()
{
    QFETCH(QString, version);
    QFETCH(int, answer);
    QFETCH(QStringList, kinds);
    QFETCH(bool, marked);
    start();
    // Read as a code page: plain ASCII.
    QAnimations& animations = showAir(fixture, Three);
    // Set after loading, so that the animations count as read in a code page and the question
    // about UTF-8 can come up.
    animations.codecName = "windows-1252";
    setEngineVersion(qPrintable(version));
    // Confirms that setEngineVersion worked: version() is 0 for 98.01 and something else for the
    // two later ones.
    QCOMPARE(controller()->project()->version() == 0, version == "98.01");
    widget<QSpinBox>("air_number")->setValue(3);
    const QString target = fixture.folder->file("new.air");
    ScriptedPrompt prompt;
    prompt.fileNames << target;
    prompt.buttons << QMessageBox::StandardButton(answer);
    trigger("air_saveas");
    QCOMPARE(prompt.kinds(), kinds);
    const QByteArray bytes = readFile(target);
    QCOMPARE(bytes.startsWith("\xEF\xBB\xBF"), marked);
    QVERIFY(bytes.contains("[Begin Action 3]"));
    QCOMPARE(animations.path, target);
    QVERIFY(!animations.modified);
    // The file named in the definition is not touched.
    QCOMPARE(readFile(fixture.folder->file("fixture.air")), Three);
}

void TstAnimationsFiles::saveAfterTheFileVanishedIsSaveAs()
{
    start();
    QAnimations& animations = showAir(fixture, Three);
    widget<QSpinBox>("air_number")->setValue(3);
    // With its file gone, Save no longer writes in place. It asks for a name as Save As does and
    // takes the answer as the new path.
    QVERIFY(QFile::remove(animations.path));
    const QString target = fixture.folder->file("again.air");
    ScriptedPrompt prompt;
    prompt.fileNames << target;
    trigger("air_save");
    // No button is queued for the question, so it does not get a Yes; the file is written all the
    // same.
    QCOMPARE(prompt.kinds(), (QStringList{"save", "question"}));
    QVERIFY(readFile(target).contains("[Begin Action 3]"));
    QCOMPARE(animations.path, target);
    QVERIFY(!animations.modified);
}

void TstAnimationsFiles::saveInPlaceAsksForNamesTheEncodingLoses_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(QMessageBox::Yes);
    QTest::newRow("no") << int(QMessageBox::No);
}

void TstAnimationsFiles::saveInPlaceAsksForNamesTheEncodingLoses()
{
    QFETCH(int, answer);
    start();
    QAnimations& animations = showAir(fixture, Three);
    animations.codecName = "windows-1252";
    // The name holds characters that windows-1252 lacks, so saving in that encoding would lose
    // them and the question comes up.
    const QString name = QString::fromUtf8("\xe7\xab\x8b\xe3\x81\xa1");
    widget<QLineEdit>("air_name")->setText(name);
    ScriptedPrompt prompt;
    prompt.buttons << QMessageBox::StandardButton(answer);
    trigger("air_save");
    QCOMPARE(prompt.kinds(), QStringList{"question"});
    QVERIFY(prompt.calls.at(0).text.contains(QLatin1String("UTF-8")));
    if (answer == QMessageBox::No) {
        // No gives up the save: the file keeps its old bytes and the change stays pending.
        QCOMPARE(readFile(animations.path), Three);
        QVERIFY(animations.modified);
        return;
    }
    QVERIFY(!animations.modified);
    // Reads the file into a separate list, so the name has to come from the disk and not from
    // memory.
    QAnimations back(nullptr);
    QVERIFY(back.load(animations.path, 0, false));
    QCOMPARE(back.actionInfo(0).name, name);
    // Saved as UTF-8, it stays UTF-8: the next save asks nothing.
    trigger("air_save");
    QCOMPARE(prompt.calls.size(), 1);
}

void TstAnimationsFiles::failedSaveKeepsTheChanges()
{
    start();
    QAnimations& animations = showAir(fixture, Three);
    const QString path = animations.path;
    widget<QSpinBox>("air_number")->setValue(3);
    // A folder cannot be written as a file.
    const QString target = fixture.folder->file("fixture.air/inside.air");
    ScriptedPrompt prompt;
    prompt.fileNames << target;
    prompt.buttons << QMessageBox::No;
    trigger("air_saveas");
    QCOMPARE(prompt.kinds(), (QStringList{"save", "question", "warning"}));
    QVERIFY(prompt.calls.at(2).text.contains(target));
    // The failure must leave path and modified as they were. Otherwise the next Save would aim at
    // the wrong file, or the change would seem to be saved.
    QVERIFY(animations.modified);
    QCOMPARE(animations.path, path);
    QCOMPARE(readFile(path), Three);
}

// Positions in Names: 0 is 7 first, 1 is 12 Standing, 2 is 2 x, 3 is 20, 4 is 31 standing, 5 is
// 200 and 6 is 40 v2. A wildcard has to cover the whole number but only a part of the name: 2*
// finds 2, 20 and 200, leaves out 12, and finds 40 through v2.
void TstAnimationsFiles::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("regExp");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("circular");
    QTest::addColumn<int>("start");
    // The animation each successive find selects; -1: "No animation found!".
    QTest::addColumn<QList<int>>("found");
    QTest::newRow("wildcard: the whole number, a part of the name")
        << "2*" << false << false << false << 0 << QList<int>{2, 3, 5, 6, -1};
    // The case option is off, yet the expected hit is standing at 4 and not Standing at 1.
    QTest::newRow("case-sensitive name") << "stand" << false << false << false << 0 << QList<int>{4, -1};
    QTest::newRow("question mark") << "?0" << false << false << false << 0 << QList<int>{3, 6, -1};
    // A search starts beside the current animation: 6 would match through its name, but 5 is the
    // first hit.
    QTest::newRow("backward") << "2*" << false << true << false << 6 << QList<int>{5, 3, 2, -1};
    // A circular search comes round to the current animation at last, so the only match is found
    // again on the second try.
    QTest::newRow("circular forward to animation 0") << "first" << false << false << true << 3 << QList<int>{0, 0};
    QTest::newRow("only the current, not circular") << "first" << false << false << false << 0 << QList<int>{-1};
    QTest::newRow("circular backward to the last") << "v2" << false << true << true << 2 << QList<int>{6, 6};
    QTest::newRow("regular expression anywhere in the number")
        << "0$" << true << false << false << 0 << QList<int>{3, 5, 6, -1};
    QTest::newRow("invalid regular expression") << "(" << true << false << true << 0 << QList<int>{-1};
    // An empty text matches nothing, even in a circular search.
    QTest::newRow("empty text") << "" << false << false << true << 0 << QList<int>{-1};
}

void TstAnimationsFiles::find()
{
    QFETCH(QString, text);
    QFETCH(bool, regExp);
    QFETCH(bool, backward);
    QFETCH(bool, circular);
    QFETCH(int, start);
    QFETCH(QList<int>, found);
    // The fetched variable start hides the method of the same name.
    this->start();
    QAnimations& animations = showAir(fixture, Names);
    select(start, 0);
    ScriptedPrompt prompt;
    // A failed search must leave the selection alone, so this keeps the last hit. Each step goes
    // on from where the one before stopped.
    int expectedCurrent = start;
    for (int step = 0; step < found.size(); ++step) {
        prompt.calls.clear();
        editor()->find(text, findOptions(regExp, backward, circular));
        if (found.at(step) < 0) {
            QCOMPARE(prompt.kinds(), QStringList{"information"});
            QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Find"));
            QCOMPARE(prompt.calls.at(0).text, QStringLiteral("No animation found!"));
        } else {
            QVERIFY2(prompt.calls.isEmpty(), qPrintable(QString::number(step)));
            expectedCurrent = found.at(step);
        }
        QCOMPARE(editor()->currentAction(), expectedCurrent);
        // The view has to follow the selection, not only the editor's index.
        QCOMPARE(view()->actionInfo.number, animations.actionInfo(expectedCurrent).number);
    }
    QVERIFY(!animations.modified);
}

// All rows begin at position 2, the animation 2 x. A replacement of up to five digits is taken as
// a number, so 00150 gives 150; six digits or a leading blank make it a name. After replacing, a
// single replace selects the next match, here 20 at position 3.
void TstAnimationsFiles::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<int>("current");  // after the replacement
    const QStringList names{"7 first", "12 Standing", "2 x", "20 ", "31 standing", "200 ", "40 v2"};
    QTest::newRow("five digits with zeros: a number")
        << "2*" << "00150" << false << QStringList(names).replaceInStrings("2 x", "150 x") << 3;
    QTest::newRow("six digits: a name")
        << "2*" << "123456" << false << QStringList(names).replaceInStrings("2 x", "2 123456") << 3;
    QTest::newRow("a leading blank: a name")
        << "2*" << " 150" << false << QStringList(names).replaceInStrings("2 x", "2  150") << 3;
    // 2 x does not match, so nothing is replaced and the selection goes on to 31 standing.
    QTest::newRow("no match on the current moves on") << "stand" << "run" << false << names << 4;
    // The stars cover the whole name, so all of standing turns into run. Replacing all leaves the
    // selection at 2.
    QTest::newRow("all") << "*stand*" << "run" << true
                         << QStringList{"7 first", "12 Standing", "2 x", "20 ", "31 run", "200 ", "40 v2"} << 2;
    // 40 is found through its name v2 but gets the number 9: the form of the replacement decides
    // what is changed, not where the match was.
    QTest::newRow("all by number") << "2*" << "9" << true
                                   << QStringList{"7 first", "12 Standing", "9 x", "9 ", "31 standing", "9 ", "9 v2"}
                                   << 2;
    QTest::newRow("all without a match") << "zzz" << "run" << true << names << 2;
}

void TstAnimationsFiles::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, replacement);
    QFETCH(bool, all);
    QFETCH(QStringList, result);
    QFETCH(int, current);
    start();
    QAnimations& animations = showAir(fixture, Names);
    select(2, 0);
    ScriptedPrompt prompt;
    editor()->replace(text, replacement, findOptions(false, false, false), all);
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(numbersAndNames(animations), result);
    // The rows that search for stand and zzz replace nothing and must not mark the list as
    // changed.
    QCOMPARE(animations.modified, text != "stand" && text != "zzz");
    QCOMPARE(editor()->currentAction(), current);
    QCOMPARE(widget<QSpinBox>("air_number")->value(), animations.actionInfo(current).number);
}

void TstAnimationsFiles::importNeedsAnotherProject()
{
    start();
    QAnimations& animations = showAir(fixture, Three);
    ScriptedPrompt prompt;
    // The only open project is the destination itself, so there is nothing to import from.
    trigger("air_import_proj");
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Warning"));
    QCOMPARE(prompt.calls.at(0).text, QStringLiteral("You can't import from the destination project! Open the project to import from in "
                            "another tab, then run this command again."));
    QCOMPARE(animations.count(), 3);
}

void TstAnimationsFiles::import_data()
{
    QTest::addColumn<QString>("numbering");  // "keep", "set" or "add"
    QTest::addColumn<QList<int>>("range");   // the numbers from .. to, or none
    QTest::addColumn<QList<int>>("indexes"); // the frame positions from .. to, or none
    QTest::addColumn<QStringList>("imported");
    QTest::addColumn<QList<int>>("frames");
    // Adding turns 0, 5 and 200 into 1000, 1005 and 1200; in the next row all three get the number
    // 1000 itself.
    QTest::newRow("renumber, add 1000") << "add" << QList<int>() << QList<int>()
                                        << QStringList{"1000 Stand", "1005 Walk", "1200 Hit"} << QList<int>{1, 2, 3};
    QTest::newRow("renumber to 1000") << "set" << QList<int>() << QList<int>()
                                      << QStringList{"1000 Stand", "1000 Walk", "1000 Hit"} << QList<int>{1, 2, 3};
    // The limits are given in reverse and must still mean 5 to 200.
    QTest::newRow("numbers 5 to 200") << "keep" << QList<int>{200, 5} << QList<int>()
                                      << QStringList{"5 Walk", "200 Hit"} << QList<int>{2, 3};
    QTest::newRow("only the first frames") << "keep" << QList<int>() << QList<int>{0, 0}
                                           << QStringList{"0 Stand", "5 Walk", "200 Hit"} << QList<int>{1, 1, 1};
    // Walk has frames 0 and 1 only, so positions 2 to 9 hold nothing. The animation is imported
    // all the same, with one default frame.
    QTest::newRow("frames past the end keep the default") << "keep" << QList<int>{5, 5} << QList<int>{2, 9}
                                                          << QStringList{"5 Walk"} << QList<int>{1};
    QTest::newRow("nothing in the range") << "keep" << QList<int>{6, 100} << QList<int>() << QStringList()
                                          << QList<int>();
}

void TstAnimationsFiles::import()
{
    QFETCH(QString, numbering);
    QFETCH(QList<int>, range);
    QFETCH(QList<int>, indexes);
    QFETCH(QStringList, imported);
    QFETCH(QList<int>, frames);
    start();
    QAnimations& source = showAir(fixture, Three, "source.air");
    QProject* sourceProject = controller()->project();
    controller()->newProject(false);
    QVERIFY(controller()->project() != sourceProject);
    QAnimations& animations = showAir(fixture, Names);
    ScriptedPrompt prompt;
    QStringList listed;
    QString label;
    // Runs inside the trigger below in place of the user: it notes what the dialog offers, fills
    // in the fields for the row and accepts. It captures by reference, so the variables above must
    // still exist at that point.
    prompt.dialogs << [&](QDialog* dialog) {
        auto* projects = dialog->findChild<QComboBox*>("projList");
        // projects is tested in the loop condition, so a missing combo box shows up as an empty
        // list in the comparison below.
        for (int i = 0; projects && i < projects->count(); ++i)
            listed << projects->itemText(i);
        label = dialog->findChild<QRadioButton*>("grp")->text();
        if (!range.isEmpty()) {
            dialog->findChild<QSpinBox*>("grpFrom")->setValue(range.at(0));
            dialog->findChild<QSpinBox*>("grpTo")->setValue(range.at(1));
        }
        if (!indexes.isEmpty()) {
            dialog->findChild<QCheckBox*>("onlyIdx")->setChecked(true);
            dialog->findChild<QSpinBox*>("idxFrom")->setValue(indexes.at(0));
            dialog->findChild<QSpinBox*>("idxTo")->setValue(indexes.at(1));
        }
        if (numbering != "keep") {
            dialog->findChild<QRadioButton*>("reNum")->setChecked(true);
            dialog->findChild<QSpinBox*>("addVal")->setValue(1000);
            dialog->findChild<QCheckBox*>("add")->setChecked(numbering == "add");
        }
        return int(QDialog::Accepted);
    };
    trigger("air_import_proj");
    // Only the source project is offered; the destination is left out.
    QCOMPARE(listed, QStringList{controller()->projectTabs()->tabText(0)});
    QCOMPARE(label, QStringLiteral("Animation"));
    QCOMPARE(prompt.kinds(), (QStringList{"exec", "information"}));
    QCOMPARE(prompt.calls.at(1).title, QStringLiteral("Import from another project..."));
    if (imported.isEmpty()) {
        QCOMPARE(prompt.calls.at(1).text, QStringLiteral("No animation imported!"));
        QCOMPARE(animations.count(), 7);
        QVERIFY(!animations.modified);
        return;
    }
    QCOMPARE(prompt.calls.at(1).text, QStringLiteral("%1 animation(s) were imported!").arg(imported.size()));
    // Names fills positions 0 to 6, so the imported animations start at 7, where the selection
    // goes too.
    QCOMPARE(numbersAndNames(animations).mid(7), imported);
    QCOMPARE(editor()->currentAction(), 7);
    QVERIFY(animations.modified);
    for (int n = 0; n < imported.size(); ++n) {
        const int i = 7 + n;
        QCOMPARE(animations.frameCount(i), frames.at(n));
        // Looked up by name, as the number may have changed: section cuts 1005 Walk after the
        // first blank and leaves Walk.
        const int from = source.find(0, imported.at(n).section(' ', 1));
        const int first = indexes.isEmpty() ? 0 : indexes.at(0);
        for (int j = 0; j < frames.at(n); ++j) {
            // A position past the end of the source gives a default frame, with group -1 and a
            // time of 10.
            if (first + j >= source.frameCount(from)) {
                QCOMPARE(animations.frame(i, j).group, qint16(-1));
                QCOMPARE(animations.frame(i, j).time, 10);
                continue;
            }
            QCOMPARE(frameAndBoxes(animations, i, j), frameAndBoxes(source, from, first + j));
        }
    }
    // Importing copies the animations and must leave the source unmarked.
    QVERIFY(!source.modified);
}

QTEST_MAIN(TstAnimationsFiles)
#include "tst_animationsfiles.moc"
