// The whole main window as a user meets it: menus, project tabs, saving
// through the controller and the interface state kept between runs.

#include "core/base/qappfolder.h"
#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qclickablelabel.h"
#include "interface/qinterface.h"
#include "interface/toolbars/toolbarholder.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "recordingcomponents.h"
#include "project/bugreportarchive.h"
#include "services/qhistorymanager.h"
#include "tests/editors/sprites/savesprscript.h"
#include "tests/services/prefixtranslator.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDomDocument>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {
// The entries of a menu: action keys, "|" for a separator, "sub" for a submenu.
QStringList entries(QMenu* menu)
{
    QStringList keys;
    for (QAction* action : menu->actions()) {
        // The order of the tests matters: a submenu's action is reported as "sub" even if it is a
        // QAction2 with a key of its own. A plain QAction with neither submenu nor key falls
        // through to its visible text, which is how "Open all" and "Clear" of the recent menu show
        // up in menus().
        if (action->isSeparator())
            keys << QStringLiteral("|");
        else if (action->menu())
            keys << QStringLiteral("sub");
        else if (auto* named = qobject_cast<QAction2*>(action))
            keys << named->key();
        else
            keys << action->text();
    }
    return keys;
}

// The texts run from left to right, so comparing the whole list checks the number of tabs and
// their order in one step.
QStringList tabTexts(QTabBar* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// The history manager as the main window makes it.
QInterface::Services realServices()
{
    QInterface::Services services;
    // The return type is spelled out so that the new history manager is handed over as a plain
    // QObject*; openReplacesUntouchedProject() gets the real type back with qobject_cast. No other
    // service is set here, so the rest keep what a default-constructed Services holds.
    services.history = [](QMenu* menu, const QString& file, quint8 maximum) -> QObject* {
        return new QHistoryManager(menu, file, maximum);
    };
    return services;
}
}  // namespace

// Each test builds the window with start() and reaches everything behind it through
// QInterface::instance(). The application folder belongs to the test and not to the window, so a
// test can store a config.xml before start(), or call stop() and start() again and see what the
// second window reads back from the first.
class TstMainWindowShell : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    // Needs the folder that init() made. Stored settings are read while the window is built, so a
    // test that prepares a config.xml has to save it before this call.
    void start() { window = std::make_unique<MainWindow>(); }
    // close() runs the closing questions, which destroying the window alone would not, as a
    // destroyed QWidget gets no close event. One Yes is queued, for the question whether to close
    // at all; a test that leaves a part modified clears that flag first, as reportBugAndRestore()
    // does, so that no discard question follows.
    void stop()
    {
        ScriptedPrompt prompt;
        prompt.buttons << QMessageBox::Yes;  // "Do you really want to close?"
        window->close();
        window.reset();
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row finds a
    // config.xml or a history that an earlier one left.
    void init() { folder = std::make_unique<TempAppFolder>(); }
    // Qt Test calls this after a failed check or a skip too, so a test may return early or end
    // without stop().
    void cleanup()
    {
        reset();
    }

    void startAndExit();
    void menus();
    void openReplacesUntouchedProject();
    void closeOthersAndAll();
    void canSaveRefusals_data();
    void canSaveRefusals();
    void saveFileNameCaptions_data();
    void saveFileNameCaptions();
    void versionQuestion();
    void saveNeverSavedFallsToSaveAs();
    void statusText_data();
    void statusText();
    void toolbarsComeBack();
    void unknownToolbarAreaIsTop();
    void windowStateNeverMinimized();
    void closeAsksEveryEditor_data();
    void closeAsksEveryEditor();
    void toolWindowsComeBack();
    void locationHandlers_data();
    void locationHandlers();
    void savePaletteQuestion_data();
    void savePaletteQuestion();
    void maximizedKeepsNormalGeometry();
    void sameFileInOtherLetterCase();
    void tabTitles_data();
    void tabTitles();
    void nameFollowsAddedInfo();
    void sameNamedTabsTellTheirFolders_data();
    void sameNamedTabsTellTheirFolders();
    void firstStartPlacesFrameAtOrigin();
    void storedPlaceOffEveryScreen_data();
    void storedPlaceOffEveryScreen();
    void clipboardAndCalculatorWindows();
    void clipboardKeepsTheSpriteEditorsCopy();
    void aboutBox();
    void reportBugAndRestore();
    void reportBugStops_data();
    void reportBugStops();
    void reportBugWithoutLog();
    void reportBugUnwritable();
    void restoreRefusesDamagedArchive();
    void screenshot();
};

namespace {
// The location handlers are plain functions and cannot capture a test's variables, so they log
// here. The list outlives a data row, and locationHandlers() therefore clears it before each
// click.
QStringList g_taken;
// Returning true tells the controller that the place was opened, which ends the search through the
// handlers.
bool takeAll(QObject* owner, const QString& file, quint32 line)
{
    g_taken << QStringLiteral("%1:%2:%3").arg(owner->objectName(), file).arg(line);
    return true;
}
// Returning false passes the place on to the next handler; the "refused" prefix proves in the log
// that this one was asked at all.
bool takeNone(QObject* owner, const QString& file, quint32 line)
{
    g_taken << QStringLiteral("refused %1:%2:%3").arg(owner->objectName(), file).arg(line);
    return false;
}
}  // namespace

void TstMainWindowShell::startAndExit()
{
    start();
    QCOMPARE(window->windowTitle(), QStringLiteral("Olmbrecht Parvane"));
    QTabBar* tabs = controller()->projectTabs();
    // Qt Test runs the slots in the order they are declared, so this test comes first and can
    // expect the number 1. closeOthersAndAll() runs later and reads the counter instead of
    // assuming a number.
    QCOMPARE(tabTexts(tabs), QStringList{QStringLiteral("Project 1")});
    QVERIFY(controller()->project());
    stop();
    // Nothing was saved by hand in this test: starting and closing the program is enough to leave
    // these three files in the application folder.
    for (const char* name : {"config.xml", "shortcuts.xml", "history.xml"})
        QVERIFY2(QFile::exists(folder->file(QLatin1String(name))), name);
    QFile history(folder->file(QStringLiteral("history.xml")));
    QVERIFY(history.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&history));
    QCOMPARE(document.doctype().name(), QStringLiteral("OBRHistoryML"));
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("history"));
}

void TstMainWindowShell::menus()
{
    start();
    // The menus are addressed by their position in the bar. The first ones are counted from the
    // front and the last two from the end, because the editors put their menus between them;
    // another editor menu moves the indices from 3 on but not the last two.
    const QList<QAction*> bar = window->menuBar()->actions();
    QCOMPARE(entries(bar.at(0)->menu()),
             (QStringList{"file_new", "file_open", "sub", "file_close", "file_close_all", "file_close_others",
                          "file_save", "file_saveas", "|", "file_backup", "file_load_backup", "|",
                          "file_run_mugen", "|", "file_exit"}));
    // entries() tells no more than "sub" for a submenu, so this ties the third entry of the first
    // menu to the controller's recent menu itself.
    QCOMPARE(bar.at(0)->menu()->actions().at(2)->menu(), controller()->recentMenu());
    QCOMPARE(entries(bar.at(1)->menu()),
             (QStringList{"edit_undo", "edit_redo", "|", "edit_cut", "edit_copy", "edit_paste", "|",
                          "edit_find_replace", "edit_find_replace_multi", "|", "sub"}));
    // The text page's entries, then the canvas page's behind the controller's own.
    QCOMPARE(entries(bar.at(2)->menu()).mid(0, 11),
             (QStringList{"view_left_panel", "view_right_panel", "view_organizer", "view_actions",
                          "view_calculator", "view_clipboard", "view_issues", "|", "view_sctrl_list",
                          "view_script_bar", "|"}));
    // Index 11 is the entry right behind the eleven compared above, the first one that the canvas
    // page adds. What follows it is left open here.
    QCOMPARE(entries(bar.at(2)->menu()).at(11), QStringLiteral("view_center_axis"));
    // Editor menus stand in front of the last two, in the order the editors are built.
    QCOMPARE(entries(bar.at(3)->menu()), (QStringList{"def_new", "def_open", "def_save", "def_saveas", "|"}));
    // The palettes panel's menu went in before the sixth entry of the menu bar it found, behind Sprites.
    QCOMPARE(entries(bar.at(5)->menu()),
             (QStringList{"pal_clear", "pal_clear_unused", "pal_add", "pal_delete", "pal_delete_duplicates",
                          "pal_open", "pal_save", "|", "pal_switch_count", "pal_remap", "|", "pal_undo", "pal_redo",
                          "pal_switch_color", "pal_pick_color", "pal_set_color", "pal_apply_sprite",
                          "pal_apply_group", "|", "pal_advanced"}));
    // Only the first six entries are pinned down; the menu may go on behind them.
    QCOMPARE(entries(bar.at(6)->menu()).mid(0, 6),
             (QStringList{"air_new", "air_open", "air_save", "air_saveas", "|", "air_text_full"}));
    QCOMPARE(entries(bar.at(7)->menu()), (QStringList{"cmd_new", "cmd_open", "cmd_save", "cmd_saveas", "|"}));
    QCOMPARE(entries(bar.at(8)->menu()),
             (QStringList{"st_new", "st_open", "st_save", "st_saveas", "|", "st_var_list", "st_var_log", "st_palfx",
                          "st_offset", "st_throw"}));
    QCOMPARE(entries(bar.at(bar.size() - 2)->menu()).mid(0, 3),
             (QStringList{"tools_options", "|", "tools_script_editor"}));
    QCOMPARE(entries(bar.last()->menu()).mid(0, 2), (QStringList{"help_reportbug", "help_about"}));

    // The first 33 actions in creation order; text ids equal positions up to 24.
    const QStringList keys{"file_new", "file_open", "file_close", "file_close_all", "file_close_others",
                           "file_save", "file_saveas", "file_backup", "file_load_backup", "file_run_mugen",
                           "file_exit", "edit_undo", "edit_redo", "edit_cut", "edit_copy", "edit_paste",
                           "edit_find_replace", "edit_find_replace_multi", "view_left_panel",
                           "view_right_panel", "view_organizer", "view_actions", "view_calculator",
                           "view_clipboard", "view_issues", "tools_options", "tools_script_editor",
                           "help_reportbug", "help_about", "editor_new", "editor_open", "editor_save",
                           "editor_saveas"};
    // action(i) counts in creation order, which is not the menu order: file_close is at 2, where
    // the menu holds the recent submenu. An action created in the middle moves all later ones, and
    // before view_issues, which is at 24, it would also part the text ids from the positions.
    for (int i = 0; i < keys.size(); ++i)
        QCOMPARE(controller()->actions()->action(i)->key(), keys.at(i));
    // The recent menu holds its fixed entries with no history yet.
    QCOMPARE(entries(controller()->recentMenu()), (QStringList{"|", "Open all", "Clear"}));
}

void TstMainWindowShell::openReplacesUntouchedProject()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    controller()->openProject(kfm);
    QTabBar* tabs = controller()->projectTabs();
    // Still one tab: the project that start() made had not been touched, so the opened file took
    // its place instead of standing beside it.
    QCOMPARE(tabs->count(), 1);
    QCOMPARE(controller()->projects().size(), 1);
    QProject* project = controller()->project();
    QVERIFY(project);
    QCOMPARE(project->type(), QProjectType::Character);
    QCOMPARE(controller()->statusLabel(3)->text(), QStringLiteral("Project: Character, Version: M.U.G.E.N. 1.0"));
    auto* history = qobject_cast<QHistoryManager*>(controller()->history());
    QVERIFY(history);
    // value(0) gives an empty string for an empty history, so a missing entry fails the
    // comparison, where at(0) would stop the program.
    QCOMPARE(history->entries().value(0), kfm);
    QCOMPARE(project->paths.value(QStringLiteral("proj_path")), QFileInfo(kfm).absolutePath());

    // Another project next to it; no project gives way any more.
    PARVANE_REQUIRE_TESTDATA(stage, "mugen/stages/stage0.def");
    controller()->openProject(stage);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 1);
    // The history runs from the last opened to the first, so the stage stands before the character
    // although its tab is behind it.
    QCOMPARE(history->entries(), (QStringList{stage, kfm}));

    // The same file again, spelt another way: its tab becomes current and its
    // history entry comes first; no second copy that a save could overwrite.
    controller()->openProject(QFileInfo(kfm).absolutePath() + QStringLiteral("/../kfm/kfm.def"));
    // The path differs as a string, through its "/../kfm/" detour, yet names the open file. Two
    // tabs and a change of the current one from 1 to 0 show that it was matched by the file it
    // leads to and not by its spelling.
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(controller()->project(), project);
    QCOMPARE(history->entries().size(), 2);
    // Both sides are made canonical because the entry may carry the spelling it was last opened
    // by.
    QCOMPARE(QFileInfo(history->entries().first()).canonicalFilePath(), QFileInfo(kfm).canonicalFilePath());

    // A file that cannot be read changes nothing.
    controller()->openProject(folder->file(QStringLiteral("missing.def")));
    QCOMPARE(tabs->count(), 2);
}

void TstMainWindowShell::sameFileInOtherLetterCase()
{
    // Content from Windows: a folder reached as "KFM/Kfm.DEF" is the same project.
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    controller()->openProject(kfm);
    // Makes a private copy whose folder and file names are known in lower case. The open project
    // stays on its own file: had saveAs() moved it to the copy, opening the copy next would switch
    // to its tab and the count would remain 1.
    QVERIFY(controller()->project()->saveAs(folder->path() + QStringLiteral("/kfm/"), QStringLiteral("kfm")));
    const QString copy = folder->file(QStringLiteral("kfm/kfm.def"));
    controller()->openProject(copy);
    QTabBar* tabs = controller()->projectTabs();
    QCOMPARE(tabs->count(), 2);
    // Goes back to the first tab so that the jump to tab 1 afterwards can only come from
    // recognising the copy. On a case-sensitive file system no "KFM/Kfm.DEF" exists, so the file
    // has to be found without regard to case first.
    controller()->projectTabs()->setCurrentIndex(0);
    controller()->openProject(folder->file(QStringLiteral("KFM/Kfm.DEF")));
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->currentIndex(), 1);
}

void TstMainWindowShell::tabTitles_data()
{
    // Only a name under [Info] becomes the title. Without one the title is the file name without
    // its suffix, even if another section such as [FNT v2] has a name of its own.
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("title");
    QTest::newRow("character, [Info] name") << "mugen/chars/kfm/kfm.def" << "Kung Fu Man";
    QTest::newRow("storyboard, no [Info]") << "mugen/chars/kfm/intro.def" << "intro";
    QTest::newRow("font, name under [FNT v2]") << "mugen/font/f-4x6.def" << "f-4x6";
}

void TstMainWindowShell::tabTitles()
{
    QFETCH(QString, definition);
    QFETCH(QString, title);
    const QString path = testDataPath(definition);
    if (path.isNull())
        QSKIP("real engine file absent");
    start();
    controller()->openProject(path);
    QTabBar* tabs = controller()->projectTabs();
    QCOMPARE(tabTexts(tabs), QStringList{title});
    QCOMPARE(controller()->project()->name(), title);
}

void TstMainWindowShell::nameFollowsAddedInfo()
{
    PARVANE_REQUIRE_TESTDATA(intro, "mugen/chars/kfm/intro.def");
    start();
    controller()->openProject(intro);
    QProject* project = controller()->project();
    // The file has no [Info], so the tab starts out as "intro". The section is added in the
    // editor's text and never saved, so the new title has to come from the text in memory; the
    // quotes around Opening are not part of the name.
    QSyntaxTextEditor* definitions = project->definitions();
    definitions->setText(definitions->text() + QStringLiteral("\r\n[Info]\r\nname = \"Opening\"\r\n"));
    project->defFiles(QString());
    project->defChanged();
    QCOMPARE(tabTexts(controller()->projectTabs()), QStringList{QStringLiteral("Opening")});
}

void TstMainWindowShell::sameNamedTabsTellTheirFolders_data()
{
    // A title that occurs more than once takes on as many trailing folders as it needs to be
    // unique. "kfm" and "kfm2" already differ in the last folder, so one is enough. "chars/kfm"
    // and "work/kfm" share the last one and need two. With three copies, a/chars/kfm and
    // b/chars/kfm still agree after two and go up to three, while work/kfm is unique with two and
    // stays there. The recent list follows the same rule but starts from the file name, "kfm",
    // instead of the character's name.
    QTest::addColumn<QStringList>("folders"); // where the copies of the sample stand, opened in this order
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("recent");  // the recent-project list, the last opened first
    QTest::newRow("other folder names") << QStringList{"one/kfm", "two/kfm2"}
                                        << QStringList{"Kung Fu Man (kfm)", "Kung Fu Man (kfm2)"}
                                        << QStringList{"kfm (kfm2)", "kfm (kfm)"};
    QTest::newRow("one folder name") << QStringList{"chars/kfm", "work/kfm"}
                                     << QStringList{"Kung Fu Man (chars/kfm)", "Kung Fu Man (work/kfm)"}
                                     << QStringList{"kfm (work/kfm)", "kfm (chars/kfm)"};
    QTest::newRow("three copies") << QStringList{"a/chars/kfm", "b/chars/kfm", "work/kfm"}
                                  << QStringList{"Kung Fu Man (a/chars/kfm)", "Kung Fu Man (b/chars/kfm)",
                                                 "Kung Fu Man (work/kfm)"}
                                  << QStringList{"kfm (work/kfm)", "kfm (b/chars/kfm)", "kfm (a/chars/kfm)"};
}

void TstMainWindowShell::sameNamedTabsTellTheirFolders()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, recent);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    window->show();
    QStringList definitions;
    for (const QString& name : folders) {
        definitions << copyProject(kfm, name);
        // copyProject() gives an empty path when the copy failed; opening that would show up later
        // as a missing tab, far from the cause.
        QVERIFY(!definitions.last().isEmpty());
        controller()->openProject(definitions.last());
    }
    QTabBar* tabs = controller()->projectTabs();
    QCOMPARE(tabTexts(tabs), texts);
    for (int i = 0; i < tabs->count(); ++i)
        QCOMPARE(tabs->tabToolTip(i), QDir::toNativeSeparators(definitions.at(i)));
    // The picture goes to the working directory for a person to look at. The test itself only
    // requires that it could be written.
    QVERIFY(tabs->grab().save(QStringLiteral("same-named-tabs.png")));

    // The recent list tells them apart the same way, each entry with its whole path as its tip.
    QMenu* menu = controller()->recentMenu();
    // A QMenu does not show the tips of its actions unless told to, so tips that are set but not
    // made visible would never reach the user.
    QVERIFY(menu && menu->toolTipsVisible());
    QStringList shown;
    const QList<QAction*> entries = menu->actions();
    // The projects stand before the first separator; behind it come the fixed entries "Open all"
    // and "Clear", which have no definition to compare with.
    for (int i = 0; i < entries.size() && !entries.at(i)->isSeparator(); ++i) {
        shown << entries.at(i)->text();
        // The last opened project comes first, so the index runs backwards: with three copies,
        // entry 0 belongs to definitions.at(2) and entry 2 to definitions.at(0).
        QCOMPARE(entries.at(i)->toolTip(), QDir::toNativeSeparators(definitions.at(definitions.size() - 1 - i)));
    }
    QCOMPARE(shown, recent);

    // Alone again, a tab reads its name.
    while (tabs->count() > 1)
        controller()->projTabsClosed(1);
    // The folder has to go from a tab that was not itself touched, so closing a project must work
    // out the titles of the remaining ones anew.
    QCOMPARE(tabTexts(tabs), QStringList{QStringLiteral("Kung Fu Man")});
    QCOMPARE(tabs->tabToolTip(0), QDir::toNativeSeparators(definitions.first()));
}

void TstMainWindowShell::firstStartPlacesFrameAtOrigin()
{
    // No config.xml: the defaults put the window's frame, title bar included,
    // at the top-left corner.
    start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Under X the test runs beside a window manager, which frames the window.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QTRY_VERIFY_WITH_TIMEOUT(window->frameGeometry().top() < window->geometry().top(), 2000);
    // Under a window manager the frame and the final place arrive some time after show(), so the
    // corner is polled for up to two seconds. frameGeometry() includes the title bar, geometry()
    // does not; comparing the latter with the origin would let the title bar end up above the
    // screen.
    QTRY_COMPARE_WITH_TIMEOUT(window->frameGeometry().topLeft(), QPoint(0, 0), 2000);
    QVERIFY(window->geometry().top() >= 0);
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(window->frameGeometry().bottom() <= available.bottom());
}

void TstMainWindowShell::storedPlaceOffEveryScreen_data()
{
    // The first two rows each leave the screen in one direction, so both coordinates have to be
    // brought back. The third has a valid corner and fails on its size alone, so moving the window
    // is not enough and it has to shrink as well.
    QTest::addColumn<QRect>("stored");
    QTest::newRow("right of every screen") << QRect(20000, 100, 400, 300);
    QTest::newRow("above every screen") << QRect(100, -5000, 400, 300);
    QTest::newRow("larger than the screen") << QRect(0, 0, 30000, 20000);
}

void TstMainWindowShell::storedPlaceOffEveryScreen()
{
    QFETCH(QRect, stored);
    {
        // A separate model writes the file before any window exists, and the inner scope ends it
        // there. setDefaults() comes first so that the settings the test does not care about are
        // stored with ordinary values.
        QMugenModel config;
        config.setDefaults();
        config.value(QStringLiteral("window_left")) = stored.left();
        config.value(QStringLiteral("window_top")) = stored.top();
        config.value(QStringLiteral("window_width")) = stored.width();
        config.value(QStringLiteral("window_height")) = stored.height();
        QVERIFY(config.save(folder->file(QStringLiteral("config.xml"))));
    }
    start();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Corner and size are taken the way they are stored, as pos() and size(). contains() asks for
    // the whole rectangle to lie inside, so one that merely overlaps the screen fails.
    const QRect place(window->pos(), window->size());
    QVERIFY2(available.contains(place), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(place.x()).arg(place.y())
                                                       .arg(place.width()).arg(place.height())));
}

void TstMainWindowShell::closeOthersAndAll()
{
    start();
    // With first = 1 the tabs are Project 1, 2 and 3. Closing all but the current one leaves
    // Project 2, which is first + 1, and closing that brings up Project 4, which is first + 3.
    const int first = QInterface::newProjectCounter();
    QTabBar* tabs = controller()->projectTabs();
    controller()->newProject(false);
    controller()->newProject(false);
    QCOMPARE(tabs->count(), 3);
    // The middle tab is made current so that closing the others has to remove tabs on both sides
    // of it, which shifts its own index from 1 to 0.
    tabs->setCurrentIndex(1);
    QProject* middle = controller()->project();
    controller()->fileCloseAllCurr();
    QCOMPARE(tabTexts(tabs), QStringList{QStringLiteral("Project %1").arg(first + 1)});
    QCOMPARE(controller()->project(), middle);

    controller()->fileCloseAll();
    // The last tab gives way to a new project with the next number; numbers are never reused.
    QCOMPARE(tabTexts(tabs), QStringList{QStringLiteral("Project %1").arg(first + 3)});
    QCOMPARE(controller()->projects().size(), 1);
    QVERIFY(controller()->project() != middle);

    // An index outside the tabs changes nothing.
    controller()->projTabsClosed(5);
    controller()->projTabsClosed(-1);
    QCOMPARE(tabTexts(tabs), QStringList{QStringLiteral("Project %1").arg(first + 3)});
}

void TstMainWindowShell::canSaveRefusals_data()
{
    // The project that start() makes has no actions, sounds or sprites, and these three parts are
    // refused while they are empty. The definitions, commands and states are plain texts, and an
    // empty text may be saved.
    QTest::addColumn<int>("kind");
    QTest::addColumn<quint32>("version");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("title");
    QTest::newRow("empty AIR") << int(QProjectFile::Animations) << 0u << false << "Save AIR";
    QTest::newRow("empty SND") << int(QProjectFile::Sounds) << 0u << false << "Save SND";
    QTest::newRow("empty SFF") << int(QProjectFile::Sprites) << 0x02000100u << false << "Save Sprites";
    QTest::newRow("definitions") << int(QProjectFile::Definitions) << 0u << true << "";
    QTest::newRow("commands") << int(QProjectFile::Commands) << 0u << true << "";
    QTest::newRow("states") << int(QProjectFile::States) << 0u << true << "";
}

void TstMainWindowShell::canSaveRefusals()
{
    QFETCH(int, kind);
    QFETCH(quint32, version);
    QFETCH(bool, allowed);
    QFETCH(QString, title);
    start();
    ScriptedPrompt prompt;
    // canSave() shows the warning itself and does not leave that to its caller. A refusal
    // therefore means exactly one warning and a permission none at all.
    QCOMPARE(controller()->canSave(controller()->project(), QProjectFile(kind), version), allowed);
    if (allowed) {
        QVERIFY(prompt.calls.isEmpty());
    } else {
        QCOMPARE(prompt.kinds(), QStringList{QStringLiteral("warning")});
        QCOMPARE(prompt.calls.first().title, title);
    }
}

void TstMainWindowShell::saveFileNameCaptions_data()
{
    // The kinds are written as plain numbers of QProjectFile, so a change in the order of that
    // enum makes these rows ask about other parts. The definition file is the one whose dialog is
    // called "Save project".
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::newRow("definitions") << 0 << "Save project" << "Definitions (*.def)";
    QTest::newRow("sprites") << 1 << "Save" << "Sprites (*.sff)";
    QTest::newRow("animations") << 2 << "Save" << "Animations (*.air)";
    QTest::newRow("sounds") << 5 << "Save" << "Sounds (*.snd)";
}

void TstMainWindowShell::saveFileNameCaptions()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, filter);
    start();
    ScriptedPrompt prompt;
    prompt.fileNames << QStringLiteral("/x/chosen");
    // The chosen name has no suffix and comes back just as it was entered: saveFileName() does not
    // complete it.
    QCOMPARE(controller()->saveFileName(QProjectFile(kind), QStringLiteral("/start")), QStringLiteral("/x/chosen"));
    QCOMPARE(prompt.kinds(), QStringList{QStringLiteral("save")});
    QCOMPARE(prompt.calls.first().title, caption);
    QCOMPARE(prompt.calls.first().text, filter);
    // A kind outside the six asks nothing.
    QVERIFY(controller()->saveFileName(QProjectFile(6), QString()).isEmpty());
    // The count is still the one from the question before, so the unknown kind gave an empty name
    // without opening a dialog.
    QCOMPARE(prompt.calls.size(), 1);
}

void TstMainWindowShell::versionQuestion()
{
    start();
    // The window's version dialog: preselected on the version asked about, 0 when cancelled.
    ScriptedPrompt prompt;
    QStringList preselected;
    // The answers are used up in order: an empty button name cancels the first dialog, which gives
    // 0, and "mugen10" in the second gives 0x02000000. Each answer also notes the button it found
    // selected: version 0x01000100 comes up as mugenBT, and 0, for no version known, as mugen11.
    prompt.dialogs << answerSaveSpr(QString(), &preselected) << answerSaveSpr("mugen10", &preselected);
    QCOMPARE(controller()->spritesVersionToSave(0x01000100), 0u);
    QCOMPARE(controller()->spritesVersionToSave(0), 0x02000000u);
    QCOMPARE(preselected, (QStringList{"mugenBT", "mugen11"}));
    QCOMPARE(prompt.calls.size(), 2);
    QCOMPARE(prompt.calls.first().title, QStringLiteral("SaveSpr"));

    // Without a version dialog the question counts as cancelled.
    QInterface::Services services = QInterface::services();
    // services is a copy, so the change has no effect until setServices() hands it back. The
    // number of dialogs staying at 2 shows that the missing service was noticed before anything
    // was asked.
    services.spritesVersion = nullptr;
    QInterface::setServices(services);
    QCOMPARE(controller()->spritesVersionToSave(0x01000100), 0u);
    QCOMPARE(prompt.calls.size(), 2);
    QInterface::setServices(realServices());
}

void TstMainWindowShell::saveNeverSavedFallsToSaveAs()
{
    start();
    ScriptedPrompt prompt;
    // An empty name is how a file dialog reports that it was cancelled.
    prompt.fileNames << QString();  // Save as cancelled at its first question
    controller()->fileSave();
    QCOMPARE(prompt.kinds(), QStringList{QStringLiteral("save")});
    QCOMPARE(prompt.calls.first().title, QStringLiteral("Save project"));
    QCOMPARE(prompt.calls.first().text, QStringLiteral("Definitions (*.def)"));

    // Chosen: the UTF-8 question follows and the definition file is written.
    const QString target = folder->file(QStringLiteral("new/project.def"));
    // The folder is made by the test beforehand, so the save has an existing place to write to.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Forgets the cancelled attempt, so that index 0 below is the first question of the second
    // one.
    prompt.calls.clear();
    prompt.fileNames << target;
    prompt.buttons << QMessageBox::No;
    controller()->fileSave();
    // Only the first two questions and their order are fixed; saving may ask more after them.
    QCOMPARE(prompt.kinds().mid(0, 2), (QStringList{QStringLiteral("save"), QStringLiteral("question")}));
    QCOMPARE(prompt.calls.at(1).title, QStringLiteral("Save as UTF-8"));
    QVERIFY(QFile::exists(target));
}

void TstMainWindowShell::statusText_data()
{
    // The types are single bits, 1, 2, 4 and 8. The value 3 joins the bits of a character and a
    // storyboard, matches none of the four names and so leaves the place of the name empty.
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("character") << 1u << "Project: Character, Version: M.U.G.E.N. 1.1";
    QTest::newRow("storyboard") << 2u << "Project: Storyboard, Version: M.U.G.E.N. 1.1";
    QTest::newRow("stage") << 4u << "Project: Stage, Version: M.U.G.E.N. 1.1";
    QTest::newRow("font") << 8u << "Project: Font, Version: M.U.G.E.N. 1.1";
    QTest::newRow("no single type") << 3u << "Project: , Version: M.U.G.E.N. 1.1";
}

void TstMainWindowShell::statusText()
{
    QFETCH(quint32, type);
    QFETCH(QString, text);
    start();
    controller()->project()->setType(QProjectType(type));
    // The type is set directly on the project, so the status line is brought up to date by hand
    // before it is read.
    controller()->updateProjectStatus();
    QCOMPARE(controller()->statusLabel(3)->text(), text);
}

void TstMainWindowShell::toolbarsComeBack()
{
    start();
    QToolBar* extra = controller()->extraToolbar()->toolBar();
    QToolBar* main = controller()->mainToolbar()->toolBar();
    // For a toolbar the window already has, addToolBar() moves it to the given area and does not
    // add a second one. Each bar goes to another side, so mixing up the two stored settings would
    // be noticed.
    window->addToolBar(Qt::LeftToolBarArea, extra);
    window->addToolBar(Qt::BottomToolBarArea, main);
    stop();

    // A new window over the same application folder. The toolbars of the first one went with it,
    // so the old pointers must not be used any more and both are asked for again.
    start();
    QCOMPARE(window->toolBarArea(controller()->extraToolbar()->toolBar()), Qt::LeftToolBarArea);
    QCOMPARE(window->toolBarArea(controller()->mainToolbar()->toolBar()), Qt::BottomToolBarArea);
    stop();
}

void TstMainWindowShell::unknownToolbarAreaIsTop()
{
    {
        QMugenModel config;
        config.setDefaults();
        // In Qt the areas are 1, 2, 4 and 8 for left, right, top and bottom. 3 is left and right
        // at once and 16 lies beyond them all, so neither names one place for a toolbar.
        config.value(QStringLiteral("main_toolbar")) = 3;
        config.value(QStringLiteral("extra_toolbar")) = 16;
        QVERIFY(config.save(folder->file(QStringLiteral("config.xml"))));
    }
    start();
    QCOMPARE(window->toolBarArea(controller()->mainToolbar()->toolBar()), Qt::TopToolBarArea);
    QCOMPARE(window->toolBarArea(controller()->extraToolbar()->toolBar()), Qt::TopToolBarArea);
}

void TstMainWindowShell::windowStateNeverMinimized()
{
    {
        QMugenModel config;
        config.setDefaults();
        // Both flags are stored together, 1 for minimized and 2 for maximized, which makes 3.
        // Dropping the whole value would also lose the maximized state; just the first flag may
        // go.
        config.value(QStringLiteral("window_state")) = int(Qt::WindowMinimized | Qt::WindowMaximized);
        QVERIFY(config.save(folder->file(QStringLiteral("config.xml"))));
    }
    start();
    QVERIFY(!(window->windowState() & Qt::WindowMinimized));
    QVERIFY(window->windowState() & Qt::WindowMaximized);
}

void TstMainWindowShell::closeAsksEveryEditor_data()
{
    QTest::addColumn<bool>("changed");  // the new project's sprites are modified
    QTest::addColumn<bool>("confirm");  // the setting "confirm_close"
    QTest::newRow("nothing changed") << false << false;
    QTest::newRow("sprites changed, kept") << true << false;
    QTest::newRow("sprites changed, kept, confirmed") << true << true;
}

void TstMainWindowShell::closeAsksEveryEditor()
{
    QFETCH(bool, changed);
    QFETCH(bool, confirm);
    start();
    QMugenModel::instance()->value(QStringLiteral("confirm_close")) = confirm;
    // A second project, so that closing its tab leaves another one behind and the count really
    // falls by one.
    controller()->newProject(false);
    controller()->project()->sprites.setModified(changed);
    const QString discard = QStringLiteral("Do you really want to discard the changes made in the sprites and/or palettes?");

    // Closing a tab: the sprite editor asks about its changes; No keeps the tab.
    const int tabs = controller()->projectTabs()->count();
    {
        ScriptedPrompt prompt;
        prompt.buttons << QMessageBox::No;
        controller()->fileClose();
        // An unchanged project is closed without a word, and the queued No is left unused.
        QCOMPARE(prompt.calls.size(), changed ? 1 : 0);
        if (changed)
            QCOMPARE(prompt.calls.first().text,
                     QStringLiteral("%1: %2").arg(controller()->projectTitle(controller()->project()), discard));
    }
    QCOMPARE(controller()->projectTabs()->count(), changed ? tabs : tabs - 1);

    // Closing the window asks the editors about every open project, confirmed or not.
    ScriptedPrompt prompt;
    // The answers have to stand in the order of the questions: first whether to close at all, then
    // whether to discard the sprites. With both set, Yes and then No still keep the window open.
    if (confirm)
        prompt.buttons << QMessageBox::Yes;
    prompt.buttons << QMessageBox::No;
    const bool closed = window->close();
    QCOMPARE(closed, !changed);
    QStringList expected;
    if (confirm)
        expected << QStringLiteral("question");
    if (changed)
        expected << QStringLiteral("question");
    QCOMPARE(prompt.kinds(), expected);
    // After a refused close the window and its project are still there, so the flag can be cleared
    // through the controller. This has to happen before the window is destroyed in the next step.
    if (changed)
        controller()->project()->sprites.setModified(false);
    window.reset();
}

void TstMainWindowShell::toolWindowsComeBack()
{
    start();
    window->show();
    auto* calculator = window->findChild<QDialog*>(QStringLiteral("Calculator"));
    QVERIFY(calculator);
    QVERIFY(!calculator->isVisible());
    controller()->actions()->find(QStringLiteral("view_calculator"))->trigger();
    QVERIFY(calculator->isVisible());
    // Moves the window to a place it would hardly get by itself and keeps its size, so that
    // finding 300, 200 again means the place was stored.
    calculator->setGeometry(QRect(QPoint(300, 200), calculator->size()));

    // A close the author refuses (No to the discard question) stores nothing and leaves the windows shown.
    QMugenModel::instance()->value(QStringLiteral("confirm_close")) = true;
    controller()->project()->sprites.setModified(true);
    {
        ScriptedPrompt refusing;
        // Yes agrees to closing and No refuses to discard the sprites, so the close fails at its
        // second question, after the user had already agreed to the first.
        refusing.buttons << QMessageBox::Yes << QMessageBox::No;
        QVERIFY(!window->close());
        QVERIFY(calculator->isVisible());
        // The setting still says no although the calculator is on the screen: what is shown is
        // stored by a close that goes through, not by opening the window or by an attempt to
        // close.
        QVERIFY(!QMugenModel::instance()->value(QStringLiteral("show_calculator")).toBool());
    }
    controller()->project()->sprites.setModified(false);

    // Closed as the program closes: the event loop runs until the window has gone,
    // and quitting closes the tool windows before the window is destroyed.
    {
        ScriptedPrompt prompt;
        prompt.buttons << QMessageBox::Yes;  // "Do you really want to close?"
        // Posted with a delay of 0, so the close happens inside the event loop started below.
        // Called before exec(), its request to quit would come while no loop was running.
        QTimer::singleShot(0, window.get(), &QWidget::close);
        // Ends the loop after ten seconds if closing the window does not, so that a failure cannot
        // hang the run. A single-shot timer is no longer active once it has fired; still being
        // active after exec() therefore proves that the window's own closing ended the loop.
        QTimer stuck;
        stuck.setSingleShot(true);
        connect(&stuck, &QTimer::timeout, qApp, &QCoreApplication::quit);
        stuck.start(10000);
        QCoreApplication::exec();
        QVERIFY(stuck.isActive());
        QVERIFY(!window->isVisible());
        window.reset();
    }
    {
        QMugenModel config;
        // Read with a model of its own, so that the values come from the file and not from what
        // the running program still holds in memory.
        QVERIFY(config.load(folder->file(QStringLiteral("config.xml"))));
        QVERIFY(config.value(QStringLiteral("show_calculator")).toBool());
        QCOMPARE(config.value(QStringLiteral("calculator_x")).toInt(), 300);
        QCOMPARE(config.value(QStringLiteral("calculator_y")).toInt(), 200);
        QVERIFY(!config.value(QStringLiteral("show_issues")).toBool());
        QVERIFY(!config.value(QStringLiteral("show_clipboard")).toBool());
    }

    start();
    auto* again = window->findChild<QDialog*>(QStringLiteral("Calculator"));
    QVERIFY(again);
    // isHidden() turns false as soon as a window has been asked to show and does not depend on it
    // being on the screen yet. Nobody triggers the action here, so the stored setting alone
    // brought the calculator back.
    QVERIFY(!again->isHidden());
    QCOMPARE(again->geometry().topLeft(), QPoint(300, 200));
}

void TstMainWindowShell::locationHandlers_data()
{
    // uint(-1) is 4294967295, the value that 0 becomes when one is taken off. It must reach the
    // handlers as 0, while 7 and a true 0 arrive unchanged.
    QTest::addColumn<uint>("line");
    QTest::addColumn<QStringList>("taken");
    QTest::newRow("line 7") << 7u << QStringList{"refused a:kfm.cns:7", "b:kfm.cns:7"};
    // An issue naming line 0 arrives one below it and still opens line 0.
    QTest::newRow("line 0, wrapped") << uint(-1) << QStringList{"refused a:kfm.cns:0", "b:kfm.cns:0"};
    QTest::newRow("line 0") << 0u << QStringList{"refused a:kfm.cns:0", "b:kfm.cns:0"};
}

void TstMainWindowShell::locationHandlers()
{
    QFETCH(uint, line);
    QFETCH(QStringList, taken);
    start();
    // Two owners, in address order; the first refuses, so the second is asked.
    QObject owners[2];
    // The elements of an array lie at rising addresses, so the lower one is found here and named
    // "a". The names then follow the order of asking, which the expected log relies on.
    QObject* first = &owners[0] < &owners[1] ? &owners[0] : &owners[1];
    QObject* second = first == &owners[0] ? &owners[1] : &owners[0];
    first->setObjectName(QStringLiteral("a"));
    second->setObjectName(QStringLiteral("b"));
    // If the second registration added a handler instead of replacing this one, takeAll would
    // still accept for "a", the log would hold an entry without "refused", and "b" might never be
    // asked.
    controller()->addLocationHandler(first, takeAll);
    // Registering again replaces the owner's handler.
    controller()->addLocationHandler(first, takeNone);
    controller()->addLocationHandler(second, takeAll);
    g_taken.clear();
    controller()->itemClicked(QStringLiteral("kfm.cns"), line);
    QCOMPARE(g_taken, taken);
}

void TstMainWindowShell::savePaletteQuestion_data()
{
    QTest::addColumn<bool>("ask");
    QTest::addColumn<QStringList>("kinds");
    QTest::newRow("asked, declined") << true << QStringList{"question"};
    QTest::newRow("not asked") << false << QStringList{};
}

void TstMainWindowShell::savePaletteQuestion()
{
    QFETCH(bool, ask);
    QFETCH(QStringList, kinds);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    // A copy of the character, so saving in place writes nothing real.
    start();
    controller()->openProject(kfm);
    // Writes the copy but leaves the open project on the original file; opening the copy
    // afterwards makes it the current project, and the changes and the save below go to that one.
    QVERIFY(controller()->project()->saveAs(folder->path() + QStringLiteral("/kfm/"), QStringLiteral("kfm")));
    controller()->openProject(folder->file(QStringLiteral("kfm/kfm.def")));
    // The question belongs to a character's SFF 1.01 whose palette 1,1 its
    // palette file does not hold yet.
    controller()->project()->sprites.setVersion(0x01000100);
    QSyntaxTextEditor* definitions = controller()->project()->definitions();
    // Names a palette file for the character's first palette, directly under the section's
    // heading. The text is searched with a bare "\n", and if the heading were not found the text
    // would stay as it was and the question would not come.
    definitions->setText(definitions->text().replace(QStringLiteral("[Files]\n"), QStringLiteral("[Files]\npal1 = kfm1.act\n")));
    QMugenModel::instance()->value(QStringLiteral("ask_save_palettes")) = ask;

    ScriptedPrompt prompt;
    prompt.buttons << QMessageBox::No;
    controller()->fileSave();
    // With the setting off, the queued No stays unused and the save goes through without any
    // question.
    QCOMPARE(prompt.kinds(), kinds);
    if (ask) {
        QCOMPARE(prompt.calls.first().title, QStringLiteral("Save as..."));
        QVERIFY(prompt.calls.first().text.startsWith(QStringLiteral("Do you want to save the palettes of the group 1")));
    }
}

void TstMainWindowShell::maximizedKeepsNormalGeometry()
{
    start();
    window->show();
    window->setGeometry(40, 50, 600, 700);
    // The stored place is the frame's corner, the one move() takes back.
    const QRect normal(window->pos(), window->size());
    window->showMaximized();
    QVERIFY(window->windowState() & Qt::WindowMaximized);
    // Maximizing may take effect later than the call. Waiting until the geometry has really
    // changed makes the check worth something: a window closed too early would store its normal
    // place whether or not the maximized one was kept apart.
    QTRY_VERIFY_WITH_TIMEOUT(QRect(window->pos(), window->size()) != normal, 2000);
    stop();
    QMugenModel config;
    QVERIFY(config.load(folder->file(QStringLiteral("config.xml"))));
    QCOMPARE(config.value(QStringLiteral("window_left")).toInt(), normal.left());
    QCOMPARE(config.value(QStringLiteral("window_top")).toInt(), normal.top());
    // The headless platform settles the size against the window's minimum
    // in several steps, so only the place is compared exactly.
    QVERIFY(config.value(QStringLiteral("window_width")).toInt() > 0);
    // The other bits of the stored state are masked out, as they say nothing about being
    // maximized.
    QCOMPARE(config.value(QStringLiteral("window_state")).toInt() & Qt::WindowMaximized, int(Qt::WindowMaximized));
}

namespace {
// Answers the bug-report dialog: ticks the named boxes, types the description, accepts.
std::function<int(QDialog*)> reportAnswer(const QStringList& boxes, const QString& description)
{
    // Both arguments are captured by value because the function is called later, when the dialog
    // opens, and the caller's temporaries are gone by then. The box names must match object names
    // in the dialog, since findChild() gives null for an unknown one.
    return [boxes, description](QDialog* dialog) {
        for (const QString& box : boxes)
            dialog->findChild<QCheckBox*>(box)->setChecked(true);
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("descr"))->setPlainText(description);
        return int(QDialog::Accepted);
    };
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker instead of nothing, so it can be told apart from
    // an empty file in a failed comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Reduces the actions to their numbers, in order, so that the animations of two different projects
// can be compared after one of them is gone.
QList<int> actionNumbers(const QAnimations& animations)
{
    QList<int> numbers;
    for (int i = 0; i < animations.count(); ++i)
        numbers << animations.actionInfo(i).number;
    return numbers;
}
}  // namespace

void TstMainWindowShell::clipboardAndCalculatorWindows()
{
    start();
    auto* clipboard = window->findChild<QDialog*>(QStringLiteral("ClipDlg"));
    auto* calculator = window->findChild<QDialog*>(QStringLiteral("Calculator"));
    QVERIFY(clipboard && calculator);
    QVERIFY(!clipboard->isVisible());
    controller()->actions()->find(QStringLiteral("view_clipboard"))->trigger();
    QVERIFY(clipboard->isVisible());

    // No main editor is current: Cut asks for no name and leaves the clipboard alone.
    const int editor = controller()->currentEditorId();
    // The current editor is remembered above and put back further down, because Cut and Copy work
    // on whichever editor is current.
    controller()->setCurrentEditor(QInterface::NoEditor);
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    {
        ScriptedPrompt prompt;
        clipboard->findChild<QPushButton*>(QStringLiteral("bCut"))->click();
        QVERIFY(prompt.calls.isEmpty());
    }
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

    // The sprite editor has nothing to copy in an empty project: no name either.
    controller()->setCurrentEditor(MainEditor::Sprites);
    {
        ScriptedPrompt prompt;
        clipboard->findChild<QPushButton*>(QStringLiteral("bCopy"))->click();
        QVERIFY(prompt.calls.isEmpty());
    }
    // Here, unlike with no editor at all, the earlier text "kept" is gone: the sprite editor took
    // the copy and had nothing to put there. mimeData() may be null for an empty clipboard, so
    // both forms count as empty.
    const QMimeData* emptied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(!emptied || emptied->formats().isEmpty());
    QCOMPARE(clipboard->findChild<QListView*>(QStringLiteral("list"))->model()->rowCount(), 0);
    controller()->setCurrentEditor(editor);

    // Both windows follow the interface language.
    PrefixTranslator clipTexts("ClipDlg", QStringLiteral("xx:"));
    PrefixTranslator calcTexts("Calculator", QStringLiteral("xx:"));
    QCoreApplication::installTranslator(&clipTexts);
    QCoreApplication::installTranslator(&calcTexts);
    // The new texts are fetched here, while both translators are installed. They stay in the
    // widgets afterwards, so the translators can be removed before the checks, some of which may
    // leave the function early.
    controller()->retranslate();
    QCoreApplication::removeTranslator(&clipTexts);
    QCoreApplication::removeTranslator(&calcTexts);
    QCOMPARE(clipboard->windowTitle(), QStringLiteral("xx:Clipboard"));
    QCOMPARE(clipboard->findChild<QPushButton*>(QStringLiteral("bRemove"))->text(), QStringLiteral("xx:Remove"));
    QCOMPARE(calculator->windowTitle(), QStringLiteral("xx:Calculator"));
    QCOMPARE(calculator->findChild<QPushButton*>(QStringLiteral("back"))->text(), QStringLiteral("xx:back"));
    stop();
}

void TstMainWindowShell::clipboardKeepsTheSpriteEditorsCopy()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    controller()->openProject(kfm);
    controller()->setCurrentEditor(MainEditor::Sprites);
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Sprites));
    auto* clipboard = window->findChild<QDialog*>(QStringLiteral("ClipDlg"));
    auto* list = clipboard->findChild<QListView*>(QStringLiteral("list"));
    {
        ScriptedPrompt prompt;
        prompt.texts << QStringLiteral("first sprite");
        clipboard->findChild<QPushButton*>(QStringLiteral("bCopy"))->click();
        QCOMPARE(prompt.kinds(), QStringList{"text"});
        QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Copy"));
    }
    QCOMPARE(list->model()->index(0, 0).data().toString(), QStringLiteral("first sprite"));
    const QImage copied = QGuiApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    // The image carries facts about its sprite as text keys, among them "group" and "xaxis". A
    // copy that kept the pixels alone would lose them.
    QVERIFY(!copied.text(QStringLiteral("group")).isEmpty());

    // Pasting the kept item puts that very image back, its sprite facts with it.
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
    // Paste works on the item selected in the list, so one has to be selected first.
    list->selectionModel()->select(list->model()->index(0, 0), QItemSelectionModel::Select);
    clipboard->findChild<QPushButton*>(QStringLiteral("bPaste"))->click();
    const QImage restored = QGuiApplication::clipboard()->image();
    QCOMPARE(restored, copied);
    // Comparing two QImages looks at their pixels and not at their text keys, so the sprite's
    // facts need checks of their own.
    QCOMPARE(restored.text(QStringLiteral("group")), copied.text(QStringLiteral("group")));
    QCOMPARE(restored.text(QStringLiteral("xaxis")), copied.text(QStringLiteral("xaxis")));
    stop();
}

void TstMainWindowShell::aboutBox()
{
    start();
    QAction2* about = controller()->actions()->find(QStringLiteral("help_about"));
    QVERIFY(about->isEnabled());
    // Opened twice, because the first answer leaves the dialog on its second page. Finding page 0
    // again the next time, and no dialog left behind in the window, shows that each opening makes
    // a new one.
    for (int opening = 0; opening < 2; ++opening) {
        ScriptedPrompt prompt;
        QString version;
        // -1 is no tab index, so it would remain visible if the scripted answer had never run.
        int tab = -1;
        prompt.dialogs << [&version, &tab](QDialog* dialog) {
            version = dialog->findChild<QLabel*>(QStringLiteral("ver"))->text();
            auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
            tab = tabs->currentIndex();
            tabs->setCurrentIndex(1);
            return int(QDialog::Accepted);
        };
        about->trigger();
        QCOMPARE(prompt.kinds(), QStringList{"exec"});
        QCOMPARE(prompt.calls.at(0).title, QStringLiteral("AboutDlg"));
        QCOMPARE(version, QStringLiteral("3.0.840.2012"));
        QCOMPARE(tab, 0);
        QVERIFY(!window->findChild<QDialog*>(QStringLiteral("AboutDlg")));
    }
    stop();
}

void TstMainWindowShell::reportBugAndRestore()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    {
        // The log has to be there before the report is made. The block closes the file, which is
        // what makes sure its three bytes are written.
        QFile log(folder->file(QStringLiteral("log.txt")));
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("abc");
    }
    start();
    controller()->openProject(kfm);
    // Taken before the report is written, as the standard that the restored project is measured
    // by; the check after it makes sure that the sample really brought its animations along.
    const QList<int> kfmActions = actionNumbers(controller()->project()->animations);
    QVERIFY(kfmActions.size() > 10);
    QVERIFY(controller()->actions()->find(QStringLiteral("help_reportbug"))->isEnabled());

    const QString report = folder->file(QStringLiteral("kfm.pvb"));
    {
        ScriptedPrompt prompt;
        prompt.dialogs << reportAnswer({QStringLiteral("anim")}, QStringLiteral("d"));
        prompt.fileNames << report;
        controller()->actions()->find(QStringLiteral("help_reportbug"))->trigger();
        QCOMPARE(prompt.kinds(), (QStringList{"exec", "save", "information"}));
        QCOMPARE(prompt.calls.at(0).title, QStringLiteral("BugDlg"));
        QCOMPARE(prompt.calls.at(1).title, QStringLiteral("Report a bug..."));
        QCOMPARE(prompt.calls.at(1).text, QStringLiteral("Parvane Bug Report (*.pvb)"));
        // The author is told where the file to send went.
        QVERIFY2(prompt.calls.at(2).text.contains(QDir::toNativeSeparators(report)), qPrintable(prompt.calls.at(2).text));
    }
    QVERIFY(QFileInfo(report).isFile());
    // Making a report reads the project and must not leave it looking changed.
    QVERIFY(!controller()->project()->animations.modified);

    // An empty project becomes current, so any animation found after restoring can only have come
    // from the report.
    controller()->newProject(false);
    QCOMPARE(controller()->project()->animations.count(), 0);
    {
        ScriptedPrompt prompt;
        prompt.fileNames << report;
        controller()->restoreBugReport();
        QCOMPARE(prompt.kinds(), QStringList{"open"});
        QCOMPARE(prompt.calls.at(0).title, QStringLiteral("Restore Bug Report"));
    }
    QCOMPARE(actionNumbers(controller()->project()->animations), kfmActions);
    // The restored animations exist in no file of this project yet, so they count as unsaved.
    QVERIFY(controller()->project()->animations.modified);
    // The log from the report gets a file name of its own and so does not replace the log of the
    // running program.
    QCOMPARE(fileBytes(folder->file(QStringLiteral("log_restore.txt"))), QByteArray("abc"));
    QCOMPARE(fileBytes(folder->file(QStringLiteral("bug_descr.txt"))), QByteArray("d"));
    // stop() queues a single Yes; with the flag still set, closing could ask about the animations
    // as well.
    controller()->project()->animations.modified = false;
    stop();
}

void TstMainWindowShell::reportBugStops_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("dialog rejected") << false << QStringList{"exec"};
    QTest::newRow("file choice cancelled") << true << QStringList{"exec", "save"};
}

void TstMainWindowShell::reportBugStops()
{
    QFETCH(bool, accepted);
    QFETCH(QStringList, asked);
    start();
    {
        ScriptedPrompt prompt;
        // Without a queued answer the scripted dialog counts as rejected, which is what the first
        // row needs. The empty file name is then never used.
        if (accepted)
            prompt.dialogs << reportAnswer({QStringLiteral("anim")}, QStringLiteral("d"));
        prompt.fileNames << QString();
        controller()->actions()->find(QStringLiteral("help_reportbug"))->trigger();
        QCOMPARE(prompt.kinds(), asked);
    }
    // Looks for any report at all, so a file begun and then given up would be found too.
    QCOMPARE(QDir(folder->path()).entryList({QStringLiteral("*.pvb")}, QDir::Files), QStringList());
    stop();
}

void TstMainWindowShell::reportBugWithoutLog()
{
    start();
    const QString report = folder->file(QStringLiteral("nolog.pvb"));
    {
        ScriptedPrompt prompt;
        prompt.dialogs << reportAnswer({QStringLiteral("cmd")}, QStringLiteral("words"));
        prompt.fileNames << report;
        controller()->actions()->find(QStringLiteral("help_reportbug"))->trigger();
        QCOMPARE(prompt.kinds(), (QStringList{"exec", "save", "information"}));
    }
    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Filled beforehand, so that an empty value afterwards proves that read() stored an empty log
    // and did not just leave the variable alone.
    QByteArray log = "unread";
    BugReportInfo read;
    QVERIFY(BugReportArchive::read(&file, &log, &read, nullptr));
    QVERIFY(log.isEmpty());
    QCOMPARE(read.description, QStringLiteral("words"));
    // One box was ticked, and the flags for the others have to come back unset, so that restoring
    // would not look for parts that are not there.
    QVERIFY(read.commands && !read.animations && !read.definitions);
    stop();
}

void TstMainWindowShell::reportBugUnwritable()
{
    start();
    // Neither folder exists, so the file cannot be created. The warning takes the place of the
    // closing message and names the path that failed.
    const QString report = folder->file(QStringLiteral("missing/folder/x.pvb"));
    {
        ScriptedPrompt prompt;
        prompt.dialogs << reportAnswer({}, QString());
        prompt.fileNames << report;
        controller()->actions()->find(QStringLiteral("help_reportbug"))->trigger();
        QCOMPARE(prompt.kinds(), (QStringList{"exec", "save", "warning"}));
        QVERIFY(prompt.calls.at(2).text.contains(QDir::toNativeSeparators(report)));
    }
    QVERIFY(!QFileInfo::exists(report));
    stop();
}

void TstMainWindowShell::restoreRefusesDamagedArchive()
{
    start();
    const QString damaged = folder->file(QStringLiteral("damaged.pvb"));
    {
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromHex("0000000f00000003789c4b4c4a0600024d0127" "00000002006400000100"));
    }
    {
        ScriptedPrompt prompt;
        prompt.fileNames << damaged;
        controller()->restoreBugReport();
        QCOMPARE(prompt.kinds(), (QStringList{"open", "warning"}));
        QVERIFY(prompt.calls.at(1).text.contains(QDir::toNativeSeparators(damaged)));
    }
    // A refused archive must leave nothing half done: neither text file was written, and the
    // project got no animations and no mark of being changed.
    QVERIFY(!QFileInfo::exists(folder->file(QStringLiteral("log_restore.txt"))));
    QVERIFY(!QFileInfo::exists(folder->file(QStringLiteral("bug_descr.txt"))));
    QCOMPARE(controller()->project()->animations.count(), 0);
    QVERIFY(!controller()->project()->animations.modified);
    stop();
}

// Run with the argument "screenshot" under Xvfb: writes "calculator_preview.png"
// (the calculator after 1 / 3 =), "about_preview.png" and "about_legal_preview.png".
void TstMainWindowShell::screenshot()
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("screenshot")))
        QSKIP("writes the previews only when asked: run with the argument \"screenshot\"");
    start();
    window->resize(900, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    controller()->actions()->find(QStringLiteral("view_calculator"))->trigger();
    auto* calculator = window->findChild<QDialog*>(QStringLiteral("Calculator"));
    QVERIFY(QTest::qWaitForWindowExposed(calculator));
    // Clicked in this order the buttons enter 1 / 3 =. The strings are the object names of the
    // buttons, "tree" among them, and have to be kept as they are.
    for (const char* name : {"one", "div", "tree", "equal"})
        calculator->findChild<QPushButton*>(QLatin1String(name))->click();
    QTest::qWait(200);
    QVERIFY(calculator->grab().save(QStringLiteral("calculator_preview.png")));

    ScriptedPrompt prompt;
    // The scripted answer stands in for running the dialog, so nothing has shown it yet; it has to
    // be shown and exposed before its pages can be grabbed.
    prompt.dialogs << [](QDialog* about) {
        about->show();
        // QVERIFY leaves a function with a bare return and cannot be used in a function that
        // returns a value, so a failure is passed on as Rejected. The picture is then not written,
        // which the check behind the action looks for.
        if (!QTest::qWaitForWindowExposed(about))
            return int(QDialog::Rejected);
        QTest::qWait(200);
        about->grab().save(QStringLiteral("about_preview.png"));
        about->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->setCurrentIndex(1);
        about->grab().save(QStringLiteral("about_legal_preview.png"));
        return int(QDialog::Accepted);
    };
    controller()->actions()->find(QStringLiteral("help_about"))->trigger();
    QVERIFY(QFileInfo::exists(QStringLiteral("about_preview.png")));
    stop();
}

// Makes the QApplication that widgets need before it runs the tests. The .moc file is included
// after it because a class with Q_OBJECT that is defined in a .cpp file needs its generated code
// in the same file.
QTEST_MAIN(TstMainWindowShell)
#include "tst_mainwindowshell.moc"
