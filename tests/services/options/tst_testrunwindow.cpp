// File > Run in M.U.G.E.N in the whole main window, with a fake engine: a
// shell script that records its arguments, its working folder and what its
// "chars" folder holds, keeps a copy of that folder, and runs until the test
// lets it end. A fake "wine" on PATH stands for wine; the real one is never
// run. Run with the argument "screenshot" under Xvfb to write
// "testrun_engines.png" and "testrun_target.png" into the working folder.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "services/options/mugrundlg.h"
#include "services/options/options.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include "ui_options.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <memory>

namespace {
// What prepare() is given for each test's folder: the shipped files and folders by name.
constexpr std::initializer_list<const char*> ShippedData = {"syntax_mugen.xml", "syntax_lua.xml", "completer.xml", "shortcuts.xml",
                                   "presets", "iconsets", "styles", "colorsets"};

// Records into "record/" beside itself, then waits for a "release" file
// there (20 s at most). The test reads the record after the run.
const char* const FakeEngine =
    "#!/bin/sh\n"
    "here=$(cd \"$(dirname \"$0\")\" && pwd)\n"
    "rec=\"$here/record\"\n"
    "mkdir -p \"$rec\"\n"
    "echo start >> \"$rec/starts\"\n"
    "echo $$ > \"$rec/pid\"\n"
    ": > \"$rec/args\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$rec/args\"; done\n"
    "pwd > \"$rec/pwd\"\n"
    "(cd chars && find . | LC_ALL=C sort) > \"$rec/chars\"\n"
    "rm -rf \"$rec/seen\"; cp -R chars \"$rec/seen\"\n"
    "n=0\n"
    "while [ ! -e \"$here/release\" ] && [ $n -lt 400 ]; do sleep 0.05; n=$((n+1)); done\n";

// Splits a record into lines without the empty piece behind the last newline: "a\nb\n" gives "a"
// and "b", and an empty file gives an empty list. A file that cannot be opened gives one line with
// its path, so a failed comparison names the missing record.
QStringList lines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no %1>").arg(path)};
    QStringList result = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

// Hidden and system entries are included so that leftovers such as dangling links are seen too. A
// folder that does not exist also gives an empty list, so an empty result alone does not prove
// that the folder is there.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// One part's state as seen from outside: its file and whether it is modified.
struct PartState
{
    QString definitions, sprites, animations, sounds, commands;
    // In the order definitions, sprites, animations, sounds. The command file is compared by its
    // path alone.
    bool modified[4] = {};
    bool operator==(const PartState& other) const
    {
        return definitions == other.definitions && sprites == other.sprites && animations == other.animations
               && sounds == other.sounds && commands == other.commands
               && std::equal(modified, modified + 4, other.modified);
    }
};

PartState partState(QProject* project)
{
    // The strings are filled by position, so their order here must follow the order of the members
    // in PartState.
    PartState state{project->definitions()->fileName(), project->sprites.path(), project->animations.fileName,
                    project->sounds.fileName, project->commands()->fileName()};
    state.modified[0] = project->definitions()->document->isModified();
    state.modified[1] = project->sprites.isModified();
    state.modified[2] = project->animations.modified;
    state.modified[3] = project->sounds.modified;
    return state;
}
}  // namespace

// Each test runs in a fresh folder and window made by init(). The usual course is to open a
// project, enter a fake engine, trigger the command, wait for the end and read what the engine
// recorded. Since the engine waits for a "release" file, a test decides whether the run ends at
// once or can be looked at while it lasts.
class TstTestRunWindow : public QObject, WindowFixture
{
    Q_OBJECT
    QString engineDir;
    // Kept as raw bytes, so that cleanup() can put back exactly what was there after a test
    // changed the search path.
    QByteArray oldPath;

    QInterface* controller() { return QInterface::instance(); }
    QAction2* runAction() { return controller()->actions()->find(QStringLiteral("file_run_mugen")); }
    QMugenModel* store() { return QMugenModel::instance(); }

    // An engine folder with an empty "chars/" and the fake engine as "name".
    QString makeEngine(const QString& dir, const QString& name = QStringLiteral("engine"))
    {
        const QString exe = dir + QLatin1Char('/') + name;
        writeFile(exe, FakeEngine);
        // The execute bits are added to the permissions the file already has. Without them the
        // system would not start the script.
        QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner | QFile::ExeUser);
        // The script changes into "chars" and copies it, so the folder has to exist before the
        // run.
        QDir().mkpath(dir + QStringLiteral("/chars"));
        return exe;
    }
    // Enters the engine straight into the store, past the Options dialog and its check of the
    // executable. That lets tests hold entries the dialog would refuse. The begin and end calls
    // keep attached views in step with the list.
    void addInstallation(const QString& name, const QString& exe, const QString& params)
    {
        const int row = int(store()->installations.size());
        store()->beginInsertRows(QModelIndex(), row, row);
        store()->installations.append(new MugenInstallEntry{name, exe, params});
        store()->endInsertRows();
    }
    // May come before the run: the engine then finds the file and ends as soon as it has written
    // its record. The file stays, so later runs of the same engine end at once as well.
    void release(const QString& dir = QString()) { writeFile((dir.isEmpty() ? engineDir : dir) + "/release", ""); }
    // Keeps the event loop going while it waits, which the end of the engine's process needs in
    // order to be noticed. Gives false when the engine still runs after 20 seconds.
    bool waitForEnd()
    {
        return QTest::qWaitFor([this] { return !controller()->mugenRunning(); }, 20000);
    }
    // A small saved character naming a command file, opened in the window.
    void openCharacter(const char* name)
    {
        // Both places take the name: "A" gives projects/A/A, so the definition is A.def and the
        // command file beside it is a.cmd.
        const QString base = folder->file(QStringLiteral("projects/%1/%1").arg(QLatin1String(name)));
        writeFile(base + ".def", QByteArray("[Info]\r\nname = \"") + name + "\"\r\n\r\n[Files]\r\ncmd = "
                                     + QByteArray(name).toLower() + ".cmd\r\n");
        writeFile(QFileInfo(base).absolutePath() + "/" + QString(QLatin1String(name)).toLower() + ".cmd",
                  QByteArray("; commands of ") + name + "\r\n");
        controller()->openProject(base + ".def");
    }
    // Two small characters A (tab 1, current) and B (tab 2).
    void openTwoProjects()
    {
        openCharacter("A");
        openCharacter("B");
        QCOMPARE(controller()->projects().size(), 2);
        // Opening B left it as the later tab. Going back to A makes "%0" and "%1" mean the same
        // project in the tests that follow.
        controller()->setCurrentProject(controller()->projects().first());
    }

private slots:
    // Runs before each test and before each data row, so no row sees the copies or settings of
    // another.
    void init()
    {
        QVERIFY(prepare(ShippedData));
        start();
        // Only the path is set. The folder comes into being when a test writes into it, which the
        // test of the missing executable relies on.
        engineDir = folder->file(QStringLiteral("mugen"));
        oldPath = qgetenv("PATH");
    }
    void cleanup()
    {
        qputenv("PATH", oldPath);
        if (window) {
            // Lets an engine that a failed test left running come to its end before the window
            // closes.
            release();
            closeWindow();
        }
        reset();
    }

    void noInstallationWarns();
    void noProjectMarkWarns();
    void oneInstallationAsksNothing();
    void twoInstallationsAsk();
    void copiesAndArguments_data();
    void copiesAndArguments();
    void missingExecutable();
    void emptyExecutableRefused();
    void neverSavedRefused();
    void executableThatCannotStart();
    void runThatCannotStartLeavesNoFolder_data();
    void runThatCannotStartLeavesNoFolder();
    void foundFoldersUntouched();
    void namesLeavingTheCopyMovedInside();
    void partSavedOutsideGoesIntoTheCopy();
    void incompleteCopyIsNotRun();
    void oneRunAtATime();
    void closingEndsTheEngine();
    void windowsProgramThroughWine();
    void sampleCharacter();
    void copyHoldsEveryNamedFile();
    void screenshot();
};

// The window starts with a project that was never saved, but the missing engine is what the user
// is told about first.
void TstTestRunWindow::noInstallationWarns()
{
    QVERIFY(runAction()->isEnabled());
    runAction()->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QCOMPARE(prompt->calls.first().title, QStringLiteral("Warning!"));
    QCOMPARE(prompt->calls.first().text,
             QStringLiteral("Oops, you need to configure a M.U.G.E.N. first. Do it in the Tools / Options."));
    QVERIFY(!controller()->mugenRunning());
}

// The parameters name "kfm" literally and hold no mark such as "%0", so there is no project to
// copy. The run is turned down before the engine starts.
void TstTestRunWindow::noProjectMarkWarns()
{
    addInstallation("Engine", makeEngine(engineDir), "-r kfm -p1 kfm");
    runAction()->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QCOMPARE(prompt->calls.first().text,
             QStringLiteral("Oops, wrong parameters on the M.U.G.E.N. configuration. Check it in the Tools / Options."));
    QVERIFY(!controller()->mugenRunning());
    QVERIFY(!QFileInfo::exists(engineDir + "/record"));
    QVERIFY(entries(engineDir + "/chars").isEmpty());
}

void TstTestRunWindow::oneInstallationAsksNothing()
{
    openCharacter("A");
    addInstallation("Engine", makeEngine(engineDir), "%0 %0");
    // Written before the trigger, so the engine does not wait.
    release();
    runAction()->trigger();
    QVERIFY(waitForEnd());
    QVERIFY(prompt->calls.isEmpty());
    // Both marks stand for the current project and get the same folder name, so one copy serves
    // both.
    QCOMPARE(lines(engineDir + "/record/args"), (QStringList{"pv3_0", "pv3_0"}));
}

void TstTestRunWindow::twoInstallationsAsk()
{
    openCharacter("A");
    const QString otherDir = folder->file(QStringLiteral("other"));
    addInstallation("First", makeEngine(engineDir), "%0");
    addInstallation("Second", makeEngine(otherDir), "-p2 %0");
    release();
    release(otherDir);

    QStringList listed;
    int current = -1;
    prompt->dialogs << [&](QDialog* dialog) {
        auto* targets = dialog->findChild<QComboBox*>(QStringLiteral("mugenExe"));
        for (int i = 0; targets && i < targets->count(); ++i)
            listed << targets->itemText(i);
        // -2 means the dialog had no such box, while -1 would be a box with nothing chosen.
        current = targets ? targets->currentIndex() : -2;
        return int(QDialog::Rejected);
    };
    runAction()->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"exec"});
    QCOMPARE(prompt->calls.first().title, QStringLiteral("MugRunDlg"));
    QCOMPARE(listed, (QStringList{"First", "Second"}));
    QCOMPARE(current, 0);
    // Cancelled: nothing saved, nothing started.
    QVERIFY(!controller()->mugenRunning());
    QVERIFY(!QFileInfo::exists(engineDir + "/record"));
    QVERIFY(!QFileInfo::exists(otherDir + "/record"));

    // The second script picks the other row and accepts. The same command now runs the second
    // engine, with its own parameters and in its own folder.
    prompt->dialogs << [](QDialog* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("mugenExe"))->setCurrentIndex(1);
        return int(QDialog::Accepted);
    };
    runAction()->trigger();
    QVERIFY(waitForEnd());
    // The first engine was released as well, so had it been started by mistake its record would be
    // there.
    QVERIFY(!QFileInfo::exists(engineDir + "/record"));
    QCOMPARE(lines(otherDir + "/record/args"), (QStringList{"-p2", "pv3_0"}));
    QCOMPARE(lines(otherDir + "/record/pwd"), QStringList{QFileInfo(otherDir).canonicalFilePath()});
}

// "%0" is the current project and "%1" onwards are the tabs counted from one. Folders are numbered
// by the first appearance of a mark, not by tab.
void TstTestRunWindow::copiesAndArguments_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("arguments");
    // "folder=project" for each copy the engine found.
    QTest::addColumn<QStringList>("copies");
    QTest::newRow("current project") << "-r kfm -p1 %0" << QStringList{"-r", "kfm", "-p1", "pv3_0"}
                                     << QStringList{"pv3_0=A"};
    // B is named first and becomes pv3_0, then A becomes pv3_1, although A is the first tab.
    QTest::newRow("numbered by appearance") << "%2 vs %1" << QStringList{"pv3_0", "vs", "pv3_1"}
                                            << QStringList{"pv3_0=B", "pv3_1=A"};
    QTest::newRow("one copy for two places") << "%1 %1" << QStringList{"pv3_0", "pv3_0"}
                                             << QStringList{"pv3_0=A"};
    // With two tabs open there is no fifth project. The mark reaches the engine as it is, no copy
    // is made, and the run still takes place.
    QTest::newRow("beyond the tabs") << "%5" << QStringList{"%5"} << QStringList{};
    // "%5" makes no copy but uses up number 0, so B lands in pv3_1.
    QTest::newRow("skipped keeps its place") << "%5 %2" << QStringList{"%5", "pv3_1"} << QStringList{"pv3_1=B"};
    // "%12" is read as the mark twelve and stays as it is. Reading it as "%1" followed by a 2
    // would give "pv3_02".
    QTest::newRow("whole marks") << "%1 %12" << QStringList{"pv3_0", "%12"} << QStringList{"pv3_0=A"};
}

void TstTestRunWindow::copiesAndArguments()
{
    QFETCH(QString, params);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, copies);
    openTwoProjects();
    // A failed check inside openTwoProjects() leaves only that function, so this test has to ask
    // for itself whether to go on.
    QVERIFY(!QTest::currentTestFailed());
    // Taken before the run, so that the comparison at the end shows that copying neither renamed a
    // part of the open projects nor changed its modified flag.
    QList<PartState> before;
    for (QProject* project : controller()->projects())
        before << partState(project);
    addInstallation("Engine", makeEngine(engineDir), params);
    release();
    runAction()->trigger();
    QVERIFY(waitForEnd());

    QCOMPARE(lines(engineDir + "/record/args"), arguments);
    QCOMPARE(lines(engineDir + "/record/pwd"), QStringList{QFileInfo(engineDir).canonicalFilePath()});
    // While the engine ran, each copy was a folder holding its definition file under the folder's name.
    QStringList found;
    for (const QString& copy : copies) {
        // "pv3_1=A" splits into the folder pv3_1 and the project A.
        const QString name = copy.section(QLatin1Char('='), 0, 0);
        const QByteArray project = copy.section(QLatin1Char('='), 1).toLatin1();
        QVERIFY2(lines(engineDir + "/record/chars").contains("./" + name + "/" + name + ".def"), qPrintable(name));
        const QString seen = engineDir + "/record/seen/" + name + "/";
        QVERIFY(readFile(seen + name + ".def").contains("name = \"" + project + "\""));
        // Only the definition file takes the folder's name. The command file keeps its own, such
        // as a.cmd.
        QVERIFY(readFile(seen + project.toLower() + ".cmd").contains("; commands of " + project));
        found << name;
    }
    // The whole list is compared, so a copy too many fails too. The folder listing is sorted by
    // name, which is why the data rows list the copies in that order.
    QCOMPARE(entries(engineDir + "/record/seen"), found);
    // Afterwards nothing is left, and the open projects are as they were.
    QVERIFY(entries(engineDir + "/chars").isEmpty());
    QVERIFY(runAction()->isEnabled());
    for (int i = 0; i < before.size(); ++i)
        QVERIFY(partState(controller()->projects().at(i)) == before.at(i));
    QVERIFY(!prompt->kinds().contains("warning"));
}

// No project is opened and the one at hand was never saved, yet the warning is about the
// executable.
void TstTestRunWindow::missingExecutable()
{
    const QString exe = engineDir + "/fake.exe";
    addInstallation("Gone", exe, "%0");
    runAction()->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    // Why, and where the installation is mended.
    QCOMPARE(prompt->calls.first().text,
             QStringLiteral("The M.U.G.E.N. executable %1 could not be started: it was not found. "
                            "Tools > Options holds the engine installations.")
                 .arg(QDir::toNativeSeparators(exe)));
    // The command is enabled again after a refusal, so the user can correct the entry and retry.
    QVERIFY(!controller()->mugenRunning());
    // No folder for the copies was made beside a path that leads nowhere.
    QVERIFY(!QFileInfo::exists(engineDir));
    QVERIFY(runAction()->isEnabled());
}

// A configuration written before Options refused such an entry may still hold one.
void TstTestRunWindow::emptyExecutableRefused()
{
    openCharacter("A");
    // Only reachable by going past the dialog, which turns down an installation without an
    // executable.
    addInstallation("", "", "%0");
    runAction()->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QCOMPARE(prompt->calls.first().text, QStringLiteral("The engine installation names no M.U.G.E.N. executable. "
                                                        "Tools > Options holds the engine installations."));
    QVERIFY(!controller()->mugenRunning());
    QVERIFY(runAction()->isEnabled());
}

// A project never saved has no files for the engine: the run is refused
// before any copy is made, also when only another project it names is new.
void TstTestRunWindow::neverSavedRefused()
{
    // The project the window starts with has no file yet, so it serves as the unsaved one.
    addInstallation("Engine", makeEngine(engineDir), "%0");
    runAction()->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QCOMPARE(prompt->calls.first().text,
             QStringLiteral("The project %1 has never been saved. Save it first, then run it in M.U.G.E.N.")
                 .arg(controller()->project()->name()));
    QVERIFY(!controller()->mugenRunning());
    QVERIFY(!QFileInfo::exists(engineDir + "/record"));
    QVERIFY(entries(engineDir + "/chars").isEmpty());

    // Empties the record of prompts, so that the first call below belongs to the second run.
    prompt->calls.clear();
    openCharacter("A");
    controller()->newProject(false);
    // Two and not three: the unsaved project from the start made way when A was opened.
    QCOMPARE(controller()->projects().size(), 2);
    controller()->setCurrentProject(controller()->projects().first());
    // "%1" is A, which is saved, and "%2" is the new project. One unsaved project is enough to
    // refuse the whole run, and A is not copied either.
    store()->installations.first()->params = QStringLiteral("%1 %2");
    runAction()->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QVERIFY2(prompt->calls.first().text.contains("has never been saved"), qPrintable(prompt->calls.first().text));
    QVERIFY(!controller()->mugenRunning());
    QVERIFY(entries(engineDir + "/chars").isEmpty());
    QVERIFY(runAction()->isEnabled());
}

void TstTestRunWindow::executableThatCannotStart()
{
    openCharacter("A");
    const QString exe = makeEngine(engineDir);
    // Takes away the execute bits makeEngine() gave, leaving a file that exists but cannot be
    // started.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner);
    addInstallation("Not a program", exe, "%0");
    QElapsedTimer clock;
    clock.start();
    runAction()->trigger();
    QVERIFY(waitForEnd());
    // Well below the 20 seconds waitForEnd() would allow: the refusal has to come by itself and
    // not through a time-out.
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QCOMPARE(prompt->calls.first().text,
             QStringLiteral("The M.U.G.E.N. executable %1 could not be started: it is not executable. "
                            "Tools > Options holds the engine installations.")
                 .arg(QDir::toNativeSeparators(exe)));
    QVERIFY(entries(engineDir + "/chars").isEmpty());
    QVERIFY(runAction()->isEnabled());
}

void TstTestRunWindow::runThatCannotStartLeavesNoFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("told");  // after the executable's path
    // A text file with the execute bit: the system cannot run it.
    QTest::newRow("a text file") << "mugen" << QByteArray("MUGEN_DIR=here\n")
                                 << " could not be started: it is a text file, not a program. ";
    // A Windows program without wine: the "chars" folder made for the run goes again.
    QTest::newRow("a Windows program without wine") << "fake.exe" << QByteArray("MZ\x90\0\3\0", 6)
                                                     << " could not be started through wine: ";
}

void TstTestRunWindow::runThatCannotStartLeavesNoFolder()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, told);
    openCharacter("A");
    const QString exe = engineDir + QLatin1Char('/') + name;
    // Written by hand and not through makeEngine(), which would also create "chars". Here that
    // folder must be missing at the start.
    writeFile(exe, content);
    QFile::setPermissions(exe, QFile::permissions(exe) | QFile::ExeOwner | QFile::ExeUser);
    QVERIFY(!QFileInfo::exists(engineDir + "/chars"));
    // No program is found by name through this path, so wine is missing even on a machine that has
    // it.
    qputenv("PATH", folder->file(QStringLiteral("empty")).toLocal8Bit());
    addInstallation("Engine", exe, "%0");
    runAction()->trigger();
    QVERIFY(waitForEnd());
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    const QString text = prompt->calls.first().text;
    // Checked in pieces because the reason in the middle can carry words that differ between
    // systems.
    QVERIFY2(text.startsWith(QStringLiteral("The M.U.G.E.N. executable %1").arg(QDir::toNativeSeparators(exe)))
                 && text.contains(told)
                 && text.endsWith(QLatin1String("Tools > Options holds the engine installations.")),
             qPrintable(text));
    // The executable is the sole entry left, so a "chars" folder made for the run has been taken
    // away again.
    QCOMPARE(entries(engineDir), QStringList{name});
    QVERIFY(runAction()->isEnabled());
}

void TstTestRunWindow::foundFoldersUntouched()
{
    openCharacter("A");
    const QString exe = makeEngine(engineDir);
    const QString chars = engineDir + "/chars/";
    // The user's own folder already has the name the first copy would get, so the run must choose
    // another and leave this one alone.
    writeFile(chars + "pv3_0/keep.txt", "mine");
    writeFile(folder->file("outside/secret.txt"), "secret");
    // A link to a folder elsewhere. A removal that followed links would take secret.txt with it.
    QVERIFY(QFile::link(folder->file("outside"), chars + "pv3_0/out"));
    // The next name is taken by a plain file, so a check for folders alone would not be enough.
    // The first free name is pv3_0_2.
    writeFile(chars + "pv3_0_1", "a file in the way");
    addInstallation("Engine", exe, "%0 %0");
    release();
    runAction()->trigger();
    QVERIFY(waitForEnd());

    // The engine is told the name really used, and both marks agree on it.
    QCOMPARE(lines(engineDir + "/record/args"), (QStringList{"pv3_0_2", "pv3_0_2"}));
    QVERIFY(lines(engineDir + "/record/chars").contains("./pv3_0_2/pv3_0_2.def"));
    // After the run just pv3_0_2 is gone. What was found there keeps its place and, as the next
    // checks show, its content.
    QCOMPARE(entries(chars), (QStringList{"pv3_0", "pv3_0_1"}));
    QCOMPARE(entries(chars + "pv3_0"), (QStringList{"keep.txt", "out"}));
    QVERIFY(QFileInfo(chars + "pv3_0/out").isSymLink());
    QCOMPARE(readFile(chars + "pv3_0/keep.txt"), QByteArray("mine"));
    QCOMPARE(readFile(chars + "pv3_0_1"), QByteArray("a file in the way"));
    QCOMPARE(readFile(folder->file("outside/secret.txt")), QByteArray("secret"));
}

void TstTestRunWindow::namesLeavingTheCopyMovedInside()
{
    const QString project = folder->file(QStringLiteral("projects/up/inner/up.def"));
    // The definition lies in "inner" and names a file one folder up. Copied with that name
    // unchanged, the file would land in "chars" beside the copy.
    writeFile(project, "[Info]\r\nname = \"Up\"\r\n\r\n[Files]\r\ncmd = ../escape.cmd\r\n");
    writeFile(folder->file(QStringLiteral("projects/up/escape.cmd")), "; commands\r\n");
    controller()->openProject(project);
    addInstallation("Engine", makeEngine(engineDir), "%0");
    release();
    runAction()->trigger();
    QVERIFY(waitForEnd());
    // The copy holds the file and its definition names it there; nothing
    // lands outside the copy.
    QCOMPARE(lines(engineDir + "/record/chars"),
             (QStringList{".", "./pv3_0", "./pv3_0/escape.cmd", "./pv3_0/pv3_0.def"}));
    QVERIFY(readFile(engineDir + "/record/seen/pv3_0/pv3_0.def").contains("cmd = escape.cmd\r\n"));
    QVERIFY(readFile(engineDir + "/record/seen/pv3_0/escape.cmd").contains("; commands"));
    // These are the places one and two folders above the copy, where a name kept with its ".."
    // could have put the file.
    QVERIFY(!QFileInfo::exists(engineDir + "/chars/escape.cmd"));
    QVERIFY(!QFileInfo::exists(engineDir + "/escape.cmd"));
    QVERIFY(entries(engineDir + "/chars").isEmpty());
    // The name was changed in the copy only. The open project still points to the folder above.
    QVERIFY(controller()->project()->definitions()->text().contains("cmd = ../escape.cmd"));
}

void TstTestRunWindow::partSavedOutsideGoesIntoTheCopy()
{
    openCharacter("A");
    const QString own = folder->file(QStringLiteral("projects/A"));
    // Commands > Save as into the folder above: the definition follows.
    controller()->setCurrentEditor(MainEditor::Commands);
    // The file name and the answer to the question about UTF-8 wait in the queue, since "Save as"
    // asks for both while it is triggered.
    prompt->fileNames << folder->file(QStringLiteral("projects/moved.cmd"));
    prompt->buttons << QMessageBox::No; // not as UTF-8
    controller()->actions()->find(QStringLiteral("cmd_saveas"))->trigger();
    // The definition lies in projects/A and the file now in projects, so the name becomes
    // "../moved.cmd".
    QVERIFY2(controller()->project()->definitions()->text().contains("cmd = ../moved.cmd"),
             qPrintable(controller()->project()->definitions()->text()));

    addInstallation("Engine", makeEngine(engineDir), "%0");
    release();
    // "Save as" has left prompts of its own in the record. They are dropped so that only those of
    // the run are looked at.
    prompt->calls.clear();
    runAction()->trigger();
    QVERIFY(waitForEnd());
    QVERIFY2(!prompt->kinds().contains("warning"), qPrintable(prompt->kinds().join(", ")));
    // One line for one start: the engine did run, and it ran once.
    QCOMPARE(lines(engineDir + "/record/starts"), QStringList{"start"});
    QVERIFY(readFile(engineDir + "/record/seen/pv3_0/pv3_0.def").contains("cmd = moved.cmd\r\n"));
    QVERIFY(readFile(engineDir + "/record/seen/pv3_0/moved.cmd").contains("; commands of A"));
    QVERIFY(QFileInfo(own + "/A.def").isFile());
}

// A copy that lacks a file its definition names would stop the engine
// while loading: the run is not started, and no copy is left.
void TstTestRunWindow::incompleteCopyIsNotRun()
{
    openCharacter("A");
    addInstallation("Engine", makeEngine(engineDir), "%0");
    release();
    prompt->calls.clear();
    {
        // Makes writing a.cmd fail for the time of the run. The block ends it, so the checks and
        // the clean-up work with ordinary files again.
        FailingFiles full({QStringLiteral("a.cmd")});
        runAction()->trigger();
    }
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QVERIFY2(prompt->calls.first().text.startsWith("The test copy of A is not complete, so M.U.G.E.N. was not started. "
                                                   "Could not write "),
             qPrintable(prompt->calls.first().text));
    // The warning names the file that could not be written, so the user knows which part was
    // missing.
    QVERIFY(prompt->calls.first().text.contains(QStringLiteral("a.cmd")));
    QVERIFY(!controller()->mugenRunning());
    QVERIFY(!QFileInfo::exists(engineDir + "/record"));
    QVERIFY(entries(engineDir + "/chars").isEmpty());
    QVERIFY(runAction()->isEnabled());
}

// No release before the trigger: the engine stays in its loop until the test has looked at the
// state during a run.
void TstTestRunWindow::oneRunAtATime()
{
    openCharacter("A");
    addInstallation("Engine", makeEngine(engineDir), "%0");
    runAction()->trigger();
    // "seen" is made by the script's last step before it starts to wait, so once it exists the
    // engine is known to be up.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(engineDir + "/record/seen"), 10000);
    QVERIFY(controller()->mugenRunning());
    QVERIFY(!runAction()->isEnabled());
    // The window stays usable, and a second run cannot start.
    QVERIFY(QFileInfo(engineDir + "/chars/pv3_0/pv3_0.def").isFile());
    // Calls the slot directly, since the disabled action would swallow a trigger. The slot itself
    // has to turn the second run down, and does so without a prompt.
    controller()->fileRunMugen();
    QVERIFY(prompt->calls.isEmpty());
    QVERIFY(!QFileInfo::exists(engineDir + "/chars/pv3_1"));
    release();
    QVERIFY(waitForEnd());
    // The script adds a line at each start, so a second engine would show as a second line.
    QCOMPARE(lines(engineDir + "/record/starts"), QStringList{"start"});
    QVERIFY(runAction()->isEnabled());
    QVERIFY(entries(engineDir + "/chars").isEmpty());
}

void TstTestRunWindow::closingEndsTheEngine()
{
    openCharacter("A");
    addInstallation("Engine", makeEngine(engineDir), "%0");
    runAction()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(engineDir + "/record/seen"), 10000);
    // The script writes its own process number, which is used below to follow the process from
    // outside. value(0) gives an empty string if the record is empty.
    const QString pid = lines(engineDir + "/record/pid").value(0);
    QVERIFY(QFileInfo::exists("/proc/" + pid));
    // The engine was not released, so it is still in its loop and can only end this early because
    // the window closes.
    closeWindow();
    QVERIFY(entries(engineDir + "/chars").isEmpty());
    // An ended process that has not been collected yet keeps its /proc entry, but its command line
    // reads empty. Either sign counts as ended, within five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists("/proc/" + pid + "/cmdline")
                                 || readFile("/proc/" + pid + "/cmdline").isEmpty(),
                             5000);
}

void TstTestRunWindow::windowsProgramThroughWine()
{
    openCharacter("A");
    const QString exe = engineDir + "/fake.exe";
    writeFile(exe, QByteArray("MZ\x90\0\3\0", 6));
    // Made by hand here because makeEngine() sets up the fake wine in another folder, while the
    // script looks for "chars" in its working folder.
    QDir().mkpath(engineDir + "/chars");
    const QString bin = folder->file(QStringLiteral("bin"));
    makeEngine(bin, QStringLiteral("wine"));
    // The folder with the fake wine comes first and wins over an installed one. The old path stays
    // behind it, as the script needs tools such as cp and find.
    qputenv("PATH", (bin + QLatin1Char(':')).toLocal8Bit() + oldPath);
    addInstallation("Windows engine", exe, "-p1 %0");
    // The script looks for the release and keeps its record beside itself, so both are in "bin"
    // although it works in the engine's folder.
    release(bin);
    runAction()->trigger();
    QVERIFY(waitForEnd());
    QVERIFY(!prompt->kinds().contains("warning"));
    // Wine gets the program and its arguments, in the program's folder.
    QCOMPARE(lines(bin + "/record/args"), (QStringList{QFileInfo(exe).absoluteFilePath(), "-p1", "pv3_0"}));
    QCOMPARE(lines(bin + "/record/pwd"), QStringList{QFileInfo(engineDir).canonicalFilePath()});
    QVERIFY(lines(bin + "/record/chars").contains("./pv3_0/pv3_0.def"));
    QVERIFY(entries(engineDir + "/chars").isEmpty());

    // Without wine the run ends at once, saying so.
    qputenv("PATH", folder->file(QStringLiteral("empty")).toLocal8Bit());
    runAction()->trigger();
    QVERIFY(waitForEnd());
    // The list holds this one warning and nothing else, so the earlier run through the fake wine
    // asked nothing.
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QVERIFY(prompt->calls.first().text.contains(QDir::toNativeSeparators(exe) + " could not be started through wine: "));
    QVERIFY(prompt->calls.first().text.endsWith(". Tools > Options holds the engine installations."));
    QVERIFY(entries(engineDir + "/chars").isEmpty());
    QVERIFY(runAction()->isEnabled());
}

void TstTestRunWindow::sampleCharacter()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString copy = folder->file(QStringLiteral("kfm"));
    // Works on a copy in the test's folder, so the shared sample data stays as it is.
    QVERIFY(copyFolder(QFileInfo(kfm).absolutePath(), copy));
    controller()->openProject(copy + "/kfm.def");
    QProject* live = controller()->project();
    QVERIFY(live && live->sprites.count() > 0 && live->statesCount() > 0);
    // An unsaved change travels with the copy and stays in the project.
    QSyntaxTextEditor* cns = live->states(0);
    // Inserted at the very start of the first states file, so the end of the test can find it by
    // how the text begins.
    QTextCursor cursor(cns->document->findBlockByNumber(0));
    cursor.insertText(QStringLiteral("; tried in the engine\r\n"));
    const PartState before = partState(live);
    // PartState does not cover the states files, so this flag and the path are kept separately.
    const bool cnsModified = cns->document->isModified();
    QVERIFY(cnsModified);
    const QString cnsPath = cns->fileName();

    // Tools > Options: the engine is added on the General tab, then the dialog is closed.
    const QString exe = makeEngine(engineDir);
    // Here the engine is entered through the dialogs as a user would do it, unlike in the tests
    // that fill the store directly.
    prompt->dialogs << [&](QDialog* dialog) {
        auto* options = qobject_cast<Options*>(dialog);
        if (!options)
            return int(QDialog::Rejected);
        prompt->dialogs << [&](QDialog* mugen) {
            mugen->findChild<QLineEdit*>(QStringLiteral("mugenName"))->setText(QStringLiteral("Fake engine"));
            mugen->findChild<QLineEdit*>(QStringLiteral("mugenExe"))->setText(exe);
            mugen->findChild<QLineEdit*>(QStringLiteral("mugenParams"))->setText(QStringLiteral("-r %0 -p2 %0"));
            return int(QDialog::Accepted);
        };
        options->form()->mugenAdd->click();
        options->form()->pushButton->click();  // "Close"
        return dialog->result();
    };
    controller()->actions()->find(QStringLiteral("tools_options"))->trigger();
    QCOMPARE(prompt->kinds(), (QStringList{"exec", "exec"}));
    QCOMPARE(store()->installations.size(), 1);

    runAction()->trigger();
    // While it runs, the copy stands under chars/pv3_0 and the command waits.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(engineDir + "/record/seen"), 10000);
    // The copy is on disk while the engine runs, which is what lets the engine load it.
    QVERIFY(QFileInfo(engineDir + "/chars/pv3_0/pv3_0.def").isFile());
    QVERIFY(!runAction()->isEnabled());
    release();
    QVERIFY(waitForEnd());
    QCOMPARE(lines(engineDir + "/record/args"), (QStringList{"-r", "pv3_0", "-p2", "pv3_0"}));
    QVERIFY(entries(engineDir + "/chars").isEmpty());
    QVERIFY(prompt->kinds().count("warning") == 0);

    // The live project kept its files and its modified flags.
    QCOMPARE(controller()->project(), live);
    QVERIFY(partState(live) == before);
    QCOMPARE(cns->fileName(), cnsPath);
    QCOMPARE(cns->document->isModified(), cnsModified);

    // The copy the engine saw opens as the same project.
    const QString seen = engineDir + "/record/seen/pv3_0/pv3_0.def";
    // The folder under "chars" is gone by now, so the copy the script kept in "seen" is opened
    // instead.
    controller()->openProject(seen);
    QProject* opened = controller()->project();
    QVERIFY(opened && opened != live);
    QCOMPARE(opened->definitions()->fileName(), seen);
    QCOMPARE(opened->sprites.count(), live->sprites.count());
    // Every seventh sprite, 0, 7, 14 and so on, is compared as an image, which keeps the test
    // short. The equal counts checked before cover the rest by number only.
    for (int i = 0; i < live->sprites.count(); i += 7)
        QCOMPARE(opened->sprites.image(uint(i), -1), live->sprites.image(uint(i), -1));
    QCOMPARE(opened->animations.count(), live->animations.count());
    QCOMPARE(opened->sounds.count(), live->sounds.count());
    QCOMPARE(opened->commands()->text(), live->commands()->text());
    QCOMPARE(opened->statesCount(), live->statesCount());
    for (int i = 0; i < live->statesCount(); ++i)
        QCOMPARE(opened->states(i)->text(), live->states(i)->text());
    // The inserted line was never saved in the project, so the copy must have been made from the
    // text in the editor and not from the file on disk.
    QVERIFY(opened->states(0)->text().startsWith(QStringLiteral("; tried in the engine")));
}

void TstTestRunWindow::copyHoldsEveryNamedFile()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString copy = folder->file(QStringLiteral("kfm"));
    QVERIFY(copyFolder(QFileInfo(kfm).absolutePath(), copy));
    // Palette files beside the SFF 2.00 archive, which keeps palettes of its
    // own: one it holds a palette 1,1 for, one it has no palette 1,12 for.
    QByteArray act(768, '\0');
    // Fills the palette with changing bytes, cut to eight bits: 51 gives 255 and 52 gives 4. A
    // file of equal bytes would hide a shift or a mix-up.
    for (int i = 0; i < act.size(); ++i)
        act[i] = char(i * 5);
    writeFile(copy + "/kfm1.act", act);
    // The first byte was 0. Changing it makes the second palette differ from the first, so one
    // written in place of the other is noticed.
    act[0] = char(77);
    writeFile(copy + "/kfm12.act", act);
    writeFile(copy + "/kfm.ai", "hints");
    QByteArray text = readFile(copy + "/kfm.def");
    // Adds both palettes as the first entries of the section. The search text includes the line
    // end, so it depends on the sample using CR LF.
    text.replace("[Files]\r\n", "[Files]\r\npal1 = kfm1.act\r\npal12 = kfm12.act\r\n");
    writeFile(copy + "/kfm.def", text);
    controller()->openProject(copy + "/kfm.def");
    QProject* live = controller()->project();
    // The conditions the test rests on: an archive of version 2.00 that already holds a palette
    // 1,1. With another sample the checks below would not test what they are meant to.
    QVERIFY(live && live->sprites.version() == 0x02000000u && live->sprites.findPalette(0, 1, 1) >= 0);

    addInstallation("Engine", makeEngine(engineDir), "%0");
    runAction()->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(engineDir + "/record/seen"), 10000);
    release();
    QVERIFY(waitForEnd());
    const QString seen = engineDir + "/record/seen/pv3_0/";
    // Every file the definition names that lies beside it, the intro and
    // ending storyboards excepted; those the project has no part for as they are.
    for (const char* name : {"kfm.cmd", "kfm.cns", "kfm.sff", "kfm.air", "kfm.snd", "kfm1.act", "kfm12.act", "kfm.ai"})
        QVERIFY2(QFileInfo(seen + QLatin1String(name)).isFile(), name);
    // These three are compared byte for byte with the files beside the sample, so they must arrive
    // unchanged and not rebuilt from the archive.
    for (const char* name : {"kfm1.act", "kfm12.act", "kfm.ai"})
        QVERIFY2(readFile(seen + QLatin1String(name)) == readFile(copy + "/" + QLatin1String(name)), name);
}

void TstTestRunWindow::screenshot()
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("screenshot")))
        QSKIP("writes testrun_*.png only when asked: run with the argument \"screenshot\"");
    window->resize(1280, 860);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The paths are there to be shown in the pictures. No engine is started, since both scripts
    // below reject their dialog.
    addInstallation("M.U.G.E.N. 1.1", "C:/Games/mugen-1.1/fighter.exe", "-r kfm -p1 %0");
    addInstallation("M.U.G.E.N. 1.0", "C:/Games/mugen-1.0/fighter.exe", "%0 %0");

    QStringList written;
    // Adds a file to the list only once it was saved. A dialog that never appeared leaves a gap,
    // which the count at the end reports.
    const auto shoot = [&written](QDialog* dialog, const char* file) {
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog))
            return;
        QTest::qWait(150);
        const QString shot = QDir::current().absoluteFilePath(QLatin1String(file));
        if (dialog->grab().save(shot))
            written << shot;
        dialog->hide();
    };
    prompt->dialogs << [&](QDialog* dialog) {
        if (auto* options = qobject_cast<Options*>(dialog)) {
            options->form()->tabWidget->setCurrentIndex(0);
            // Selects the second engine, so the picture shows the list with a chosen row.
            options->form()->mugenList->setCurrentIndex(options->form()->mugenList->model()->index(1, 0));
            shoot(dialog, "testrun_engines.png");
        }
        return int(QDialog::Rejected);
    };
    controller()->actions()->find(QStringLiteral("tools_options"))->trigger();
    // With two installations the run command asks which one to use, and that dialog is the second
    // picture.
    prompt->dialogs << [&](QDialog* dialog) {
        shoot(dialog, "testrun_target.png");
        return int(QDialog::Rejected);
    };
    runAction()->trigger();
    QCOMPARE(written.size(), 2);
    for (const QString& shot : std::as_const(written))
        qInfo("screenshot written to %s", qPrintable(shot));
}

QTEST_MAIN(TstTestRunWindow)
#include "tst_testrunwindow.moc"
