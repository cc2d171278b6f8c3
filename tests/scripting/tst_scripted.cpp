// The script editor: its categories and script list, loading with the
// question before unsaved text goes, saving (Save as when there is no file,
// a failed write reported once), the trial runs of the four categories with
// their error texts, and the export of a translation source.

#include "interface/actions/qaction2.h"
#include "core/base/qmessages.h"
#include "editors/scripts/scripted.h"
#include "scripting/qscriptmanager.h"
#include "scriptingtestenv.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// Drives the script editor as a user would, through its lists and action slots, inside a temporary
// application folder. Dialogs are answered from queues in the scripted prompt, so a test queues a
// button or file name first, then triggers the action, and afterwards checks the recorded calls,
// the editor's text and the files on disk. What scripts print lands in a static model of the
// script manager, which is read row by row here. That model is shared by the whole program, while
// the folder, prompt, manager and editor are made anew for each test.
QStringList outputRows()
{
    QStringList rows;
    for (int i = 0; i < QScriptManager::output.rowCount(); ++i)
        rows << QScriptManager::output.data(QScriptManager::output.index(i), Qt::DisplayRole).toString();
    return rows;
}

} // namespace

// Calls recorded by the prompt add up over a test, so later checks on kinds() list the earlier
// dialogs too.
class TestScriptEd : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formAndActions();
    void categoriesListTheirScripts();
    void choosingAScriptAsksBeforeDiscarding();
    void failedReadKeepsTheFile();
    void saveWithoutFileActsAsSaveAs();
    void failedWriteIsShownOnce();
    void savingKeepsEncodingAndLineEnds();
    void newAndCloseAsk();
    void runs_data();
    void runs();
    void translationSourceMatchesGolden();
    void translationNeedsAFileName();
    void translationScriptNames_data();
    void translationScriptNames();

private:
    // Maps a path below the scripts folder to its full path, for example "tool/Count.lua", the
    // form in which fileName() reports it.
    QString scripts(const QString& relative) const { return m_app->path() + QStringLiteral("/scripts/") + relative; }
    void choose(const QString& entry);
    // The export of the current text as if saved at path: the file written.
    QByteArray exportAs(const QString& path, const QByteArray& text);

    // Declared in the order of their creation: each one may rely on those above it, so they are
    // released from the bottom up.
    std::unique_ptr<TempAppFolder> m_app;
    std::unique_ptr<ScriptedPrompt> m_prompt;
    std::unique_ptr<QScriptManager> m_manager;
    std::unique_ptr<ScriptEd> m_editor;
};

// The scripts are written before the manager is created, so that its first listing finds them. The
// set gives every category one script except Tool, which has two, one of them in a subfolder. The
// prompt exists before the editor, ready for any dialog it raises.
void TestScriptEd::init()
{
    m_app = std::make_unique<TempAppFolder>();
    QVERIFY(writeTestFile(scripts("common/Helpers.lua"), "-- helpers\n"));
    QVERIFY(writeTestFile(scripts("tool/Count.lua"), "function main() end\n"));
    QVERIFY(writeTestFile(scripts("tool/Text/Upper.lua"), "function main() print('upper') end\n"));
    QVERIFY(writeTestFile(scripts("snippet/Hello.lua"), "function codeSnippet() return 'hi' end\n"));
    QVERIFY(writeTestFile(scripts("project/Stage/Simple.lua"), "function template(p) return true end\n"));
    m_prompt = std::make_unique<ScriptedPrompt>();
    m_manager = std::make_unique<QScriptManager>(nullptr, m_app->path());
    m_editor = std::make_unique<ScriptEd>(nullptr);
}

// Reverse order of init: the editor goes before the manager, and the folder goes last because the
// others work with files in it.
void TestScriptEd::cleanup()
{
    m_editor.reset();
    m_manager.reset();
    m_prompt.reset();
    m_app.reset();
}

// Changing the current index is what makes the editor load a script, as a click in the list would.
// A missing entry fails the test, but QFAIL returns from this helper alone, so the caller goes on
// to its next line.
void TestScriptEd::choose(const QString& entry)
{
    QAbstractItemModel* model = m_editor->scripts()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toString() == entry) {
            m_editor->scripts()->setCurrentIndex(model->index(row, 0));
            return;
        }
    }
    QFAIL(qPrintable("no entry " + entry));
}

void TestScriptEd::formAndActions()
{
    QCOMPARE(m_editor->objectName(), QStringLiteral("ScriptEd"));
    QCOMPARE(m_editor->windowTitle(), QStringLiteral("Script Editor"));
    QComboBox* categories = m_editor->categories();
    QCOMPARE(categories->count(), 4);
    QCOMPARE(QStringList({categories->itemText(0), categories->itemText(1), categories->itemText(2),
                          categories->itemText(3)}),
             QStringList({"Common", "Project", "Code snippet", "Tool"}));
    QCOMPARE(categories->currentIndex(), 0);

    auto* toolBar = m_editor->findChild<QToolBar*>();
    QVERIFY(toolBar);
    QStringList keys, tips;
    for (QAction* action : toolBar->actions()) {
        // The cast is unchecked, so every action on this tool bar has to be a QAction2; a plain
        // separator would break the loop.
        keys << static_cast<QAction2*>(action)->key();
        tips << action->toolTip();
    }
    QCOMPARE(keys, QStringList({"script_new", "script_open", "script_save", "script_saveas", "script_run",
                                "script_translate"}));
    QCOMPARE(tips, QStringList({"New", "Open", "Save", "Save as...", "Run", "Save for translation"}));
    // The dialog's own actions: the main window's shortcut table never sees them.
    QCOMPARE(m_editor->scriptActions()->count(), 6);
    QVERIFY(m_editor->fileName().isEmpty());
}

void TestScriptEd::categoriesListTheirScripts()
{
    QAbstractItemModel* model = m_editor->scripts()->model();
    // Reads the model anew on each call, so the same helper shows the list after every change of
    // category.
    auto entries = [model] {
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << model->index(row, 0).data().toString();
        return names;
    };
    QCOMPARE(entries(), QStringList({"Helpers"}));
    m_editor->categories()->setCurrentIndex(3);
    // Entries are paths below the category's folder without the extension: tool/Text/Upper.lua is
    // shown as "Text/Upper".
    QCOMPARE(entries(), QStringList({"Count", "Text/Upper"}));

    choose("Text/Upper");
    QCOMPARE(m_editor->fileName(), scripts("tool/Text/Upper.lua"));
    QCOMPARE(m_editor->scriptDocument()->toPlainText(), QStringLiteral("function main() print('upper') end\n"));
    // Loading sets the document's text, which must not count as an edit; otherwise the next choice
    // would ask about unsaved changes.
    QVERIFY(!m_editor->scriptDocument()->isModified());

    // Another category keeps the text and its file.
    m_editor->categories()->setCurrentIndex(1);
    QCOMPARE(entries(), QStringList({"Stage/Simple"}));
    QCOMPARE(m_editor->fileName(), scripts("tool/Text/Upper.lua"));
    m_editor->categories()->setCurrentIndex(2);
    QCOMPARE(entries(), QStringList({"Hello"}));
}

void TestScriptEd::choosingAScriptAsksBeforeDiscarding()
{
    m_editor->categories()->setCurrentIndex(3);
    choose("Count");
    // A new cursor on a document stands at position 0, so the text goes in front of the script,
    // and the edit marks the document as modified.
    QTextCursor(m_editor->scriptDocument()).insertText("-- changed\n");

    m_prompt->buttons << QMessageBox::No;
    choose("Text/Upper");
    QCOMPARE(m_prompt->kinds(), QStringList({"question"}));
    QCOMPARE(m_editor->fileName(), scripts("tool/Count.lua"));
    QVERIFY(m_editor->scriptDocument()->toPlainText().startsWith("-- changed"));
    // After No, the list has to go back to the script still being edited. This also makes the
    // second choice below a real change of index, without which the editor would not react.
    QCOMPARE(m_editor->scripts()->currentIndex().data().toString(), QStringLiteral("Count"));

    m_prompt->buttons << QMessageBox::Yes;
    choose("Text/Upper");
    QCOMPARE(m_editor->fileName(), scripts("tool/Text/Upper.lua"));
    QVERIFY(m_editor->scriptDocument()->toPlainText().contains("upper"));
    // One question for each attempt with changed text; the first choice of Count, with nothing to
    // lose, asked none.
    QCOMPARE(m_prompt->calls.size(), 2);
}

void TestScriptEd::failedReadKeepsTheFile()
{
    m_editor->categories()->setCurrentIndex(3);
    choose("Count");
    // Removed after the list was filled, so the entry is still there to be chosen while its file
    // is gone.
    QVERIFY(QFile::remove(scripts("tool/Text/Upper.lua")));
    choose("Text/Upper");
    // The text stays bound to its own file, so Save cannot write it over another.
    QCOMPARE(m_editor->fileName(), scripts("tool/Count.lua"));
    QCOMPARE(m_editor->scriptDocument()->toPlainText(), QStringLiteral("function main() end\n"));
}

// The editor starts without a file, so Save has to ask for a name, and the chosen path becomes the
// script's file from then on.
void TestScriptEd::saveWithoutFileActsAsSaveAs()
{
    m_editor->categories()->setCurrentIndex(3);
    QTextCursor(m_editor->scriptDocument()).insertText("function main() end");
    const QString path = scripts("tool/Made.lua");
    m_prompt->fileNames << path;
    m_editor->sSave();
    QCOMPARE(m_prompt->calls.size(), 1);
    QCOMPARE(m_prompt->calls.at(0).kind, QStringLiteral("save"));
    QCOMPARE(m_prompt->calls.at(0).title, QStringLiteral("Save script"));
    // For a file dialog the recorded text is its filter.
    QCOMPARE(m_prompt->calls.at(0).text, QStringLiteral("Lua Script (*.lua)"));
    QCOMPARE(readFile(path), QByteArray("function main() end"));
    QCOMPARE(m_editor->fileName(), path);
    QVERIFY(!m_editor->scriptDocument()->isModified());
    // The folder was read again: the list shows the new script.
    QCOMPARE(m_manager->scripts("tool"), QStringList({"Count", "Made", "Text/Upper"}));
    // The editor's list and the manager's list are checked separately, because the view must
    // follow the manager's new reading of the folder.
    QCOMPARE(m_editor->scripts()->model()->rowCount(), 3);

    // Save writes in place while the file is there, and asks again once it is gone.
    QTextCursor(m_editor->scriptDocument()).insertText("-- ");
    m_editor->sSave();
    // Still one call: the second save wrote to the known path without a dialog.
    QCOMPARE(m_prompt->calls.size(), 1);
    QCOMPARE(readFile(path), QByteArray("-- function main() end"));
    QVERIFY(QFile::remove(path));
    // An empty name is what a cancelled file dialog returns, and nothing may be written then.
    m_prompt->fileNames << QString();
    m_editor->sSave();
    QCOMPARE(m_prompt->calls.size(), 2);
    QVERIFY(!QFile::exists(path));
}

void TestScriptEd::failedWriteIsShownOnce()
{
    PARVANE_REQUIRE_FULL_DISK();
    m_editor->categories()->setCurrentIndex(3);
    choose("Count");
    QTextCursor(m_editor->scriptDocument()).insertText("-- lost? ");
    {
        // The disk counts as full just inside this block, so the checks after it read files under
        // normal conditions.
        FullDisk disk;
        m_editor->sSave();
    }
    QCOMPARE(m_prompt->kinds(), QStringList({"warning"}));
    QVERIFY(m_prompt->calls.at(0).text.contains(scripts("tool/Count.lua")));
    // The text stays marked as modified, so closing or switching still asks before the unsaved
    // edit is lost.
    QVERIFY(m_editor->scriptDocument()->isModified());
    // The old content is complete, which means a failed save must not truncate the existing file.
    QCOMPARE(readFile(scripts("tool/Count.lua")), QByteArray("function main() end\n"));

    // Save as to a file that cannot be written keeps the old binding.
    m_prompt->fileNames << scripts("tool/Other.lua");
    {
        FullDisk disk;
        m_editor->sSaveAs();
    }
    // The first warning is still in the list; the new calls are the file dialog and the warning
    // for its failed write.
    QCOMPARE(m_prompt->kinds(), QStringList({"warning", "save", "warning"}));
    QCOMPARE(m_editor->fileName(), scripts("tool/Count.lua"));
    // The failed attempt must not leave an empty or partial file behind.
    QVERIFY(!QFile::exists(scripts("tool/Other.lua")));
}

void TestScriptEd::savingKeepsEncodingAndLineEnds()
{
    // "é" as one Latin-1 byte, and CR LF line ends.
    const QByteArray latin1 = "-- caf\xe9\r\nfunction main() end\r\n";
    // Replaces the script from init before it is chosen, since the editor reads the file at that
    // moment.
    QVERIFY(writeTestFile(scripts("tool/Count.lua"), latin1));
    m_editor->categories()->setCurrentIndex(3);
    choose("Count");
    QVERIFY(m_editor->scriptDocument()->toPlainText().startsWith(QString::fromUtf8("-- caf\xc3\xa9")));
    // Sets the modified mark without touching the text, so any difference in the saved bytes would
    // come from the reading and writing themselves.
    m_editor->scriptDocument()->setModified(true);
    m_editor->sSave();
    QCOMPARE(readFile(scripts("tool/Count.lua")), latin1);

    // A character Latin-1 cannot hold turns the file into UTF-8 rather than losing it.
    QTextCursor cursor(m_editor->scriptDocument());
    // The euro sign has no Latin-1 code, so the whole file changes encoding: the old é goes from
    // the single byte E9 to C3 A9. The inserted \n still comes out as CR LF, because the line ends
    // are kept apart from the encoding.
    cursor.insertText(QString::fromUtf8("-- \xe2\x82\xac\n"));
    m_editor->sSave();
    QCOMPARE(readFile(scripts("tool/Count.lua")), QByteArray("-- \xe2\x82\xac\r\n-- caf\xc3\xa9\r\nfunction main() end\r\n"));
}

void TestScriptEd::newAndCloseAsk()
{
    m_editor->categories()->setCurrentIndex(3);
    choose("Count");
    QTextCursor(m_editor->scriptDocument()).insertText("x");
    // Each question takes one queued answer, so a No is added before every action that should be
    // refused.
    m_prompt->buttons << QMessageBox::No;
    m_editor->sNew();
    QCOMPARE(m_editor->fileName(), scripts("tool/Count.lua"));
    m_prompt->buttons << QMessageBox::No;
    m_editor->sOpen();
    QCOMPARE(m_prompt->kinds(), QStringList({"question", "question"}));

    // The editor has to be visible first, or the checks on whether reject closed it would prove
    // nothing.
    m_editor->show();
    m_prompt->buttons << QMessageBox::No;
    m_editor->reject();
    QVERIFY(m_editor->isVisible());
    m_prompt->buttons << QMessageBox::Yes;
    m_editor->sNew();
    QVERIFY(m_editor->fileName().isEmpty());
    QVERIFY(m_editor->scriptDocument()->isEmpty());
    // The text is empty and unmodified after New, so this close asks nothing and the total stays
    // at four questions.
    m_editor->reject();
    QVERIFY(!m_editor->isVisible());
    QCOMPARE(m_prompt->kinds(), QStringList({"question", "question", "question", "question"}));
}

// The category is the index in the combo box: 0 Common, 1 Project, 2 Code snippet, 3 Tool. It
// decides which function is called after the top-level code: none, template, codeSnippet or main.
void TestScriptEd::runs_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");  // the box's text; empty: no box
    QTest::addColumn<QString>("debug");
    QTest::addColumn<QStringList>("printed");

    QTest::newRow("common calls nothing, and says so")
        << 0 << "print('top') function main() print('main') end" << "" << ""
        << QStringList({"top", "A common script is a library that other scripts load: its top-level code ran, and no "
                               "entry function is called."});
    // The return value 5 shows up neither as output nor as an error: a tool's result is ignored.
    QTest::newRow("tool calls main") << 3 << "function main() print('main') return 5 end" << "" << ""
                                     << QStringList({"main"});
    QTest::newRow("tool without main") << 3 << "x = 1" << "attempt to call a nil value" << ""
                                       << QStringList();
    // The trailing blank marks a prefix: the rest of the message is Lua's own wording and is not
    // compared. Nothing is printed, since the script fails to parse before its first statement
    // runs.
    QTest::newRow("syntax error") << 3 << "print('before') function (" << "line 1: " << "" << QStringList();
    // Output printed before the error is kept.
    QTest::newRow("error while running") << 0 << "print('before') error('stop')" << "line 1: stop" << ""
                                         << QStringList({"before"});
    QTest::newRow("error on a later line") << 0 << "local t = nil\nprint(t.x)"
                                           << "line 2: attempt to index local 't' (a nil value)" << ""
                                           << QStringList();
    QTest::newRow("snippet text") << 2 << "function codeSnippet() return 'Hit' end" << "" << "Hit" << QStringList();
    // Lua would readily turn 5 into text, but a snippet must return a string; a number fails just
    // as returning nothing does.
    QTest::newRow("snippet number") << 2 << "function codeSnippet() return 5 end" << "unable to make cast" << ""
                                    << QStringList();
    QTest::newRow("snippet nothing") << 2 << "function codeSnippet() end" << "unable to make cast" << ""
                                     << QStringList();
    // 16842752 is 0x01010000. The printed values are what a new project holds before the script
    // changes it, and print joins its arguments with a comma and a blank.
    QTest::newRow("template gets a new project")
        << 1
        << "function template(p) print(p.type, p.version, p.localCoord.x, p.localCoord.y, p.statesCount) "
           "p.type = Project.Stage return true end"
        << "" << "" << QStringList({"1, 16842752, 320, 240, 0"});
}

void TestScriptEd::runs()
{
    QFETCH(int, category);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, debug);
    QFETCH(QStringList, printed);
    m_editor->categories()->setCurrentIndex(category);
    m_editor->scriptDocument()->setPlainText(text);
    // Leftover text, so that the later comparison also proves that a run clears the debug output
    // first.
    QTextCursor(m_editor->debugOutput()).insertText("old output");
    m_editor->sRun();
    if (error.isEmpty()) {
        QCOMPARE(m_prompt->kinds(), QStringList());
    } else {
        QCOMPARE(m_prompt->kinds(), QStringList({"critical"}));
        QCOMPARE(m_prompt->calls.at(0).title, QStringLiteral("Script error"));
        QVERIFY2(m_prompt->calls.at(0).text.startsWith(error), qPrintable(m_prompt->calls.at(0).text));
    }
    if (!error.isEmpty()) {
        // Told once, by its line, not under the text's first line as Lua names it.
        const QString shown = m_prompt->calls.at(0).text;
        QVERIFY2(!shown.contains("[string "), qPrintable(shown));
        // Messages are compared in full unless the expected text ends with a blank, which marks it
        // as a beginning only.
        if (!error.endsWith(QLatin1Char(' ')))
            QCOMPARE(shown, error);
        // The caret waits on that line.
        static const QRegularExpression numbered(QStringLiteral("^line (\\d+): "));
        const QRegularExpressionMatch match = numbered.match(error);
        if (match.hasMatch()) {
            auto* editor = m_editor->findChild<QPlainTextEdit*>();
            QVERIFY(editor);
            QCOMPARE(editor->textCursor().blockNumber(), match.captured(1).toInt() - 1);
        }
    }
    QCOMPARE(m_editor->debugOutput()->toPlainText(), debug);
    QCOMPARE(outputRows(), printed);
    // The Lua state lives for one run and has to be gone afterwards, whether the script succeeded
    // or failed.
    QVERIFY(!m_manager->luaState);
}

void TestScriptEd::translationSourceMatchesGolden()
{
    // Mixes a repeated text, two spellings that differ in case, an ampersand, single quotes, a
    // blank before the bracket and an empty string, so the stored file fixes how each is exported.
    const QByteArray text = "print(translate(\"Hello\"))\nlocal a = translate(\"Hello\") .. translate(\"hello\")\n"
                            "b = translate(\"a&b\") c = translate('single') d = translate (\"blank\") e = translate(\"\")\n";
    const QByteArray written = exportAs(scripts("tool/sub/x.lua"), text);
    QCOMPARE(written, readFile(QStringLiteral(PARVANE_SOURCE_DIR "/tests/scripting/data/x.ts")));
    QCOMPARE(m_prompt->calls.last().title, QStringLiteral("Save for translation"));
    QCOMPARE(m_prompt->calls.last().text, QStringLiteral("Qt translation sources (*.ts)"));
}

// Two file names are queued in turn, one for the open dialog and one for the export. The editor's
// text must be unmodified on entry, or opening would first ask a question for which no answer is
// queued.
QByteArray TestScriptEd::exportAs(const QString& path, const QByteArray& text)
{
    if (!writeTestFile(path, text))
        return "<not written>";
    m_prompt->fileNames << path;
    m_editor->sOpen();
    const QString ts = m_app->path() + QStringLiteral("/out.ts");
    m_prompt->fileNames << ts;
    m_editor->sTrans();
    return readFile(ts);
}

// The export names its entries after the script's file, so without one it stops at the message; no
// file dialog appears in the recorded calls.
void TestScriptEd::translationNeedsAFileName()
{
    QTextCursor(m_editor->scriptDocument()).insertText("translate(\"x\")");
    m_editor->sTrans();
    QCOMPARE(m_prompt->kinds(), QStringList({"critical"}));
    QCOMPARE(m_prompt->calls.at(0).title, QStringLiteral("Error!"));
    QCOMPARE(m_prompt->calls.at(0).text, QStringLiteral("You must save the script before use this function."));
}

// Each export holds the script's own name first and then the translated texts, which is why one
// translate call gives two sources. For "a.b.lua" the name stops at the first dot, "a", while the
// comment drops just the last extension, "a.b". Inside the scripts folder the comment is the path
// below it, outside it the full path.
void TestScriptEd::translationScriptNames_data()
{
    QTest::addColumn<QString>("path");  // below the application folder
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("comments");

    QTest::newRow("in its group") << "scripts/tool/Fix.lua" << "translate(\"Fix\")" << QStringList({"Fix", "Fix"})
                                  << QStringList({"tool/Fix", "tool/Fix"});
    QTest::newRow("outside scripts") << "elsewhere/a.b.lua" << "translate(\"say \\\"hi\\\" <now>\")"
                                     << QStringList({"a", "say \\\"hi\\\" &lt;now&gt;"})
                                     << QStringList({"/elsewhere/a.b", "/elsewhere/a.b"});
}

void TestScriptEd::translationScriptNames()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QStringList, sources);
    QFETCH(QStringList, comments);
    const QString written = QString::fromUtf8(exportAs(m_app->path() + QLatin1Char('/') + path, text.toUtf8()));
    QStringList foundSources, foundComments;
    // The dot does not match a line break and the match is greedy, so this relies on each element
    // standing on a line of its own.
    static const QRegularExpression source("<source>(.*)</source>"), comment("<comment>(.*)</comment>");
    for (auto it = source.globalMatch(written); it.hasNext();)
        foundSources << it.next().captured(1);
    // The temporary folder has a different name on each run, so it is cut out, leaving
    // "/elsewhere/a.b" to compare.
    for (auto it = comment.globalMatch(written); it.hasNext();)
        foundComments << it.next().captured(1).remove(m_app->path());
    QCOMPARE(foundSources, sources);
    QCOMPARE(foundComments, comments);
}

QTEST_MAIN(TestScriptEd)
#include "tst_scripted.moc"
