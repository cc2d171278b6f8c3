// Scripts in the whole main window: the Tools menu built from the tool
// scripts and their runs, a shipped tool script changing the sample
// character, File > New with the shipped templates, and the script editor
// opened from its command. Run with the argument "screenshot" under Xvfb to
// write "scripteditor_preview.png" into the working folder.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/scripts/scripted.h"
#include "scripting/qscriptmanager.h"
#include "services/errordlg.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QWizard>
#include <QtTest>

#include <memory>

namespace {
// Names given to prepare() for every test's application folder. The scripts folder is absent on
// purpose: start() copies it only when asked, so a test can also run with no scripts or with its
// own alone.
constexpr std::initializer_list<const char*> ShippedData = {"syntax_mugen.xml", "syntax_lua.xml", "presets", "iconsets", "styles", "colorsets"};

// The entries of a menu: action keys, "|" for a separator, the title and
// entries of a sub-menu in brackets, plain actions by their text.
QStringList entries(QMenu* menu)
{
    // The order of the checks decides the text: a sub-menu is written by its title before the key
    // check is reached. A menu Alpha holding plain actions One and Two becomes "Alpha(One,Two)",
    // with nested menus handled by the same recursion.
    QStringList list;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            list << QStringLiteral("|");
        else if (action->menu())
            list << action->text() + QLatin1Char('(') + entries(action->menu()).join(QLatin1Char(',')) + QLatin1Char(')');
        else if (auto* named = qobject_cast<QAction2*>(action))
            list << named->key();
        else
            list << action->text();
    }
    return list;
}

// Searches depth first in menu order and returns the first match, so of two entries with the same
// text the earlier one wins. An action that opens a sub-menu is never returned itself, only
// searched. The result is null when nothing matches, and most tests trigger it directly, so they
// rely on the entry being there.
QAction* findEntry(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == text && !action->menu())
            return action;
        if (action->menu()) {
            if (QAction* inner = findEntry(action->menu(), text))
                return inner;
        }
    }
    return nullptr;
}
}  // namespace

// Each test queues answers in prompt->dialogs or prompt->fileNames, calls start(), triggers a menu
// entry or command, and then compares what prompt->calls recorded with the state of the project.
// QObject has to stay the first base, as moc requires with multiple inheritance.
class TstMainWindowScripts : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    // Found by position, as the last but one menu of the bar, so a menu added behind it would
    // shift the lookup. It is fetched anew on each call and not kept.
    QMenu* toolsMenu()
    {
        const QList<QAction*> menus = window->menuBar()->actions();
        return menus.at(menus.size() - 2)->menu();
    }
    QAction2* action(const char* key) { return controller()->actions()->find(QLatin1String(key)); }
    // The window on an application folder with the shipped data, the shipped
    // scripts when asked, and the given extra scripts.
    void start(bool shippedScripts, const QMap<QString, QByteArray>& scripts = {})
    {
        QVERIFY(prepare(ShippedData));
        if (shippedScripts)
            QVERIFY(folder->copyData(QStringLiteral("scripts")));
        // The keys are paths below scripts/, such as "tool/Alpha/One.lua". The files have to be in
        // place before the window starts, because the tests read the Tools menu straight
        // afterwards without rebuilding it.
        for (auto it = scripts.cbegin(); it != scripts.cend(); ++it)
            writeFile(folder->file(QStringLiteral("scripts/") + it.key()), it.value());
        WindowFixture::start();
    }
    // Opens a copy, so edits made by a test stay out of the shared test data. An empty result
    // means the copy failed and no project was opened, which callers check before they go on.
    QString openCharacterCopy(const QString& kfm)
    {
        const QString copy = folder->file(QStringLiteral("kfm"));
        if (!copyFolder(QFileInfo(kfm).absolutePath(), copy))
            return QString();
        controller()->openProject(copy + QStringLiteral("/kfm.def"));
        return copy;
    }

private slots:
    // QtTest calls this after every test function and data row, failed ones included, so each
    // starts from a fresh fixture.
    void cleanup()
    {
        reset();
    }

    void toolsMenuFromScripts();
    void toolsMenuWithoutScripts();
    void failingToolScripts();
    void shippedToolChangesCharacter();
    void toolOutputInTheIssueList();
    void newProjectFromTemplates();
    void scriptEditorFromItsCommand_data();
    void scriptEditorFromItsCommand();
    void screenshot();
};

void TstMainWindowScripts::toolsMenuFromScripts()
{
    start(false, {{"tool/Zeta.lua", "function main() end"},
                  {"tool/Alpha/One.lua", "function main() end"},
                  {"tool/Alpha/Two.lua", "function main() end"}});
    const QStringList expected{"tools_options", "|", "tools_script_editor", "|", "Alpha(One,Two)", "Zeta"};
    QCOMPARE(entries(toolsMenu()), expected);
    // The action carries the script's path below the scripts folder without its suffix, which
    // keeps scripts of the same name in different folders apart.
    QCOMPARE(findEntry(toolsMenu(), "One")->data().toString(), QStringLiteral("tool/Alpha/One"));
    QCOMPARE(findEntry(toolsMenu(), "Zeta")->data().toString(), QStringLiteral("tool/Zeta"));
    QVERIFY(action("tools_script_editor")->isEnabled());
    // Rebuilding has to replace the script entries, not append to them. The child count also
    // catches sub-menus that are no longer listed but still owned by the menu: an Alpha menu kept
    // from each build would give 3 here, not 1.
    controller()->buildToolsMenu();
    controller()->buildToolsMenu();
    QCOMPARE(entries(toolsMenu()), expected);
    QCOMPARE(toolsMenu()->findChildren<QMenu*>().size(), 1);
}

void TstMainWindowScripts::toolsMenuWithoutScripts()
{
    start(false);
    // Without scripts there is no separator at the end either.
    QCOMPARE(entries(toolsMenu()), (QStringList{"tools_options", "|", "tools_script_editor"}));
}

void TstMainWindowScripts::failingToolScripts()
{
    start(false, {{"tool/Broken.lua", "function main() error('broken on purpose') end"},
                  {"tool/Mainless.lua", "x = 1"},
                  {"tool/Gone.lua", "function main() end"}});
    // Removed only after the window was built, so the menu still lists the script and the failure
    // comes when it is triggered.
    QVERIFY(QFile::remove(folder->file("scripts/tool/Gone.lua")));
    QStringList texts;
    for (const char* name : {"Broken", "Mainless", "Gone"}) {
        // Cleared for each script so that kinds() and calls.at(0) describe this run alone.
        prompt->calls.clear();
        findEntry(toolsMenu(), QLatin1String(name))->trigger();
        QCOMPARE(prompt->kinds(), QStringList({"critical"}));
        QCOMPARE(prompt->calls.at(0).title, QStringLiteral("Tool script error"));
        texts << prompt->calls.at(0).text;
    }
    // Lua's message once, not again after a description of its own.
    QVERIFY2(texts.at(0).endsWith(":1: broken on purpose") && texts.at(0).count("broken on purpose") == 1,
             qPrintable(texts.at(0)));
    // The file itself runs without error; the message comes from calling main, which it never
    // defines.
    QCOMPARE(texts.at(1), QStringLiteral("attempt to call a nil value"));
    QVERIFY2(texts.at(2).contains("Gone.lua"), qPrintable(texts.at(2)));
    // No Lua state may be left behind, even though every run above ended in an error.
    QVERIFY(!QScriptManager::instance()->luaState);
}

void TstMainWindowScripts::shippedToolChangesCharacter()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start(true);
    QVERIFY(!openCharacterCopy(kfm).isEmpty());
    QProject* project = controller()->project();
    QVERIFY(project && project->definitions()->fileName().endsWith("kfm.def"));
    QVERIFY(!project->definitions()->document->isModified());

    QStringList asked;
    // Queued before the trigger, since the dialog is answered while it runs. If something other
    // than a wizard appears, it is rejected and asked stays empty, so the comparison below fails.
    prompt->dialogs << [&asked](QDialog* dialog) {
        auto* wizard = qobject_cast<QWizard*>(dialog);
        if (!wizard)
            return int(QDialog::Rejected);
        // The author already in the file is recorded before it is overwritten, which shows that
        // the script offers the current value as its default.
        auto* edit = wizard->page(0)->findChild<QLineEdit*>();
        asked << wizard->windowTitle() << edit->text();
        edit->setText(QStringLiteral("Tester"));
        return int(QDialog::Accepted);
    };
    QAction* setAuthor = findEntry(toolsMenu(), "Set author");
    QVERIFY(setAuthor);
    setAuthor->trigger();
    QCOMPARE(prompt->kinds(), QStringList({"exec"}));
    QCOMPARE(asked, QStringList({"Set author", "Elecbyte"}));
    const QString text = project->definitions()->document->toPlainText();
    // Only the quoted value may change: the padding and the comment behind it must survive the
    // edit.
    QVERIFY2(text.contains("author = \"Tester\"         ;Character author name"), qPrintable(text.left(400)));
    QVERIFY(!text.contains("Elecbyte"));
    // The script edits the open document, so the change counts as unsaved.
    QVERIFY(project->definitions()->document->isModified());
}

// The shipped "Project summary" prints into the issue list, which opens;
// a script that prints nothing leaves the list as it was.
void TstMainWindowScripts::toolOutputInTheIssueList()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start(true, {{"tool/Quiet.lua", "function main() end"},
                 {"tool/Failing.lua", "function main() print('before') error('stopped') end"}});
    QVERIFY(!openCharacterCopy(kfm).isEmpty());
    QProject* project = controller()->project();
    ErrorDlg* issues = window->findChild<ErrorDlg*>();
    QVERIFY(issues);
    // Hidden first, so that a visible list later can only come from a script run.
    issues->hide();
    // Rows are counted from here, so messages that were already in the list do not disturb the
    // comparisons.
    const int before = project->messages.rowCount();

    findEntry(toolsMenu(), "Quiet")->trigger();
    QCOMPARE(project->messages.rowCount(), before);
    QVERIFY(!issues->isVisible());

    findEntry(toolsMenu(), "Project summary")->trigger();
    QVERIFY(prompt->calls.isEmpty());
    QStringList added;
    // Takes only the rows this run added. Each printed line is one row, prefixed with the title of
    // the script.
    for (int row = before; row < project->messages.rowCount(); ++row)
        added << project->messages.data(project->messages.index(row)).toString();
    QCOMPARE(added, (QStringList{"Project summary: Type: character", "Project summary: Engine version: 1.0",
                                 "Project summary: Local coordinates: 320x240", "Project summary: State files: 1",
                                 "Project summary: Name: Kung Fu Man"}));
    QVERIFY(issues->isVisible());

    // What a failing script printed before it stopped is shown beside its error.
    issues->hide();
    findEntry(toolsMenu(), "Failing")->trigger();
    QCOMPARE(prompt->kinds(), QStringList({"critical"}));
    QCOMPARE(project->messages.data(project->messages.index(project->messages.rowCount() - 1)).toString(),
             QStringLiteral("Failing: before"));
    QVERIFY(issues->isVisible());
}

void TstMainWindowScripts::newProjectFromTemplates()
{
    // Refuse sets a type and then returns false, while Nothing returns no value at all. The two
    // must end differently: the first quietly, the second with an error.
    start(true, {{"project/Zz/Refuse.lua", "function template(p) p.type = Project.Stage return false end"},
                 {"project/Zz/Nothing.lua", "function template(p) end"}});
    QTabBar* tabs = controller()->projectTabs();
    QCOMPARE(tabs->count(), 1);
    const QString first = tabs->tabText(0);
    // Read from the tab so that the test does not depend on where numbering starts: "Project 1"
    // gives next = 2.
    const int next = first.section(QLatin1Char(' '), 1).toInt() + 1;

    // The first tab is the Character group; its only template is chosen.
    auto choose = [](const QString& group, const QString& name) {
        // Captures by value, because the handler runs after choose() has returned.
        return [group, name](QDialog* dialog) {
            auto* pages = dialog->findChild<QTabWidget*>();
            for (int i = 0; i < pages->count(); ++i) {
                // Groups and templates are matched by their "what's this" text, not by the visible
                // label. If nothing matches, the dialog is still accepted with its current
                // selection.
                if (pages->widget(i)->whatsThis() != group)
                    continue;
                pages->setCurrentIndex(i);
                auto* list = pages->widget(i)->findChild<QListWidget*>();
                for (int row = 0; row < list->count(); ++row) {
                    if (list->item(row)->data(Qt::WhatsThisRole).toString() == name)
                        list->setCurrentRow(row);
                }
            }
            return int(QDialog::Accepted);
        };
    };
    prompt->dialogs << choose("Character", "Basic character");
    action("file_new")->trigger();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Project %1").arg(next));
    QProject* made = controller()->project();
    QCOMPARE(made, controller()->projects().at(1));
    QCOMPARE(made->type(), QProjectType::Character);
    QVERIFY(made->definitions()->document->toPlainText().contains("[Files]"));
    QCOMPARE(prompt->kinds(), QStringList({"exec"}));

    prompt->dialogs << choose("Zz", "Refuse");
    action("file_new")->trigger();
    QCOMPARE(tabs->count(), 2);
    // The calls add up through this test, so the single new "exec" shows that a refusal raises no
    // error box.
    QCOMPARE(prompt->kinds(), QStringList({"exec", "exec"}));

    prompt->dialogs << choose("Zz", "Nothing");
    action("file_new")->trigger();
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(prompt->kinds(), QStringList({"exec", "exec", "exec", "critical"}));
    QCOMPARE(prompt->calls.last().title, QStringLiteral("Template script error"));
    QVERIFY2(prompt->calls.last().text.startsWith("unable to make cast"), qPrintable(prompt->calls.last().text));

    // Refused and failed templates used no number: the next project takes the one after the first.
    prompt->dialogs << choose("Stage", "Basic stage");
    action("file_new")->trigger();
    QCOMPARE(tabs->count(), 3);
    // With "Project 1" as the first tab, the character took 2 and the stage takes 3, despite the
    // two attempts between them.
    QCOMPARE(tabs->tabText(2), QStringLiteral("Project %1").arg(next + 1));
    QCOMPARE(controller()->project()->type(), QProjectType::Stage);
}

void TstMainWindowScripts::scriptEditorFromItsCommand_data()
{
    QTest::addColumn<QString>("typed");  // the name given in the file dialog
    QTest::newRow("with its suffix") << "New tool.lua";
    QTest::newRow("without a suffix") << "New tool";
}

void TstMainWindowScripts::scriptEditorFromItsCommand()
{
    QFETCH(QString, typed);
    start(false, {{"tool/Zeta.lua", "function main() end"}});
    // Both data rows expect this same file, so a name typed without a suffix must gain ".lua".
    const QString saved = folder->file("scripts/tool/New tool.lua");
    const QString chosen = folder->file("scripts/tool/" + typed);
    prompt->dialogs << [this, chosen](QDialog* dialog) {
        auto* editor = qobject_cast<ScriptEd*>(dialog);
        if (!editor)
            return int(QDialog::Rejected);
        editor->categories()->setCurrentIndex(3);
        editor->scriptDocument()->setPlainText("function main() print('new') end");
        // Queued ahead of sSaveAs(), which asks for the file name.
        prompt->fileNames << chosen;
        editor->sSaveAs();
        // The editor ends as rejected, yet the menu must still pick up the saved script.
        return int(QDialog::Rejected);
    };
    action("tools_script_editor")->trigger();
    QCOMPARE(prompt->calls.at(0).kind, QStringLiteral("exec"));
    QCOMPARE(prompt->calls.at(0).title, QStringLiteral("ScriptEd"));
    QVERIFY(QFile::exists(saved));
    // The script saved in the editor is in the menu once it closed.
    QCOMPARE(entries(toolsMenu()),
             (QStringList{"tools_options", "|", "tools_script_editor", "|", "New tool", "Zeta"}));
    findEntry(toolsMenu(), "New tool")->trigger();
    QCOMPARE(QScriptManager::output.rowCount(), 1);
    QCOMPARE(QScriptManager::output.data(QScriptManager::output.index(0)).toString(), QStringLiteral("new"));
}

void TstMainWindowScripts::screenshot()
{
    // QtTest also takes the argument as the name of a test function, so such a run executes this
    // one alone.
    if (!QCoreApplication::arguments().contains(QStringLiteral("screenshot")))
        QSKIP("run with the argument \"screenshot\" under Xvfb");
    start(true);
    window->show();
    // Lives on the stack with the window as parent, so it is gone before cleanup() resets the
    // window.
    ScriptEd editor(window.get());
    editor.categories()->setCurrentIndex(3);
    QAbstractItemModel* model = editor.scripts()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == QLatin1String("Definitions/Set author"))
            editor.scripts()->setCurrentIndex(model->index(row, 0));
    }
    // Confirms that the loop found the script and that selecting its row loaded the file.
    QVERIFY(editor.fileName().endsWith("Set author.lua"));
    editor.scriptDocument()->setModified(false);
    // Gives the output list a line to show without running a script.
    QScriptManager::output.addInfo(QStringLiteral("Type: character"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // Exposure alone does not mean that painting has finished, so the event loop runs a little
    // longer before the grab.
    QTest::qWait(300);
    QVERIFY(editor.grab().save(QStringLiteral("scripteditor_preview.png")));
    editor.hide();
}

QTEST_MAIN(TstMainWindowScripts)
#include "tst_mainwindowscripts.moc"
