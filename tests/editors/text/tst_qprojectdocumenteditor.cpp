// The definitions and commands editors: their menus and controls, the view
// memory of each project's document, New, Open, Save and Save as with their
// questions, and the definitions editor's issue locations.

#include "interface/controls/qinterfacecontrolaction.h"
#include "tests/support/fulldisk.h"
#include "texteditorsharness.h"

#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTreeView>
#include <QtTest>

namespace {
QString lines(int count)
{
    QStringList all;
    for (int i = 0; i < count; ++i)
        all << QStringLiteral("; line %1").arg(i);
    return all.join(QLatin1Char('\n'));
}

// Turns the editor number of a twins_data row into the project's document: 0 is the definitions,
// any other number the commands.
QSyntaxTextEditor* documentOf(QProject* project, int editor)
{
    return editor == 0 ? project->definitions() : project->commands();
}

// Must map numbers just as documentOf does, since the tests act on the editor returned here and
// then check the document returned there.
QTextDocumentEditor* editorOf(TextEditorsHarness& h, int editor)
{
    if (editor == 0)
        return h.definitions;
    return h.commands;
}
}  // namespace

// Each test builds its own TextEditorsHarness and queues the answers to questions and file dialogs
// in h.prompt before the call that needs them. The prompt records what was asked, so kinds() gives
// the order of the dialogs.
class TstProjectDocumentEditor : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test and cleanupTestCase once after the last, so all
    // tests use one load of the syntax properties.
    void initTestCase() { QSyntaxTextEditor::loadSyntaxProperties(QStringLiteral(PARVANE_SOURCE_DIR "/data")); }
    void cleanupTestCase() { QSyntaxTextEditor::freeSyntaxProperties(); }
    void menusAndControls();
    void viewComesBack();
    void twins_data();
    void newAsksOnlyWhenModified();
    // Qt Test finds a test's rows by its name plus "_data", so each test that runs for both
    // editors needs its own forwarding slot. A slot ending in "_data" is not run as a test itself.
    void newAsksOnlyWhenModified_data() { twins_data(); }
    void openAsksFirstAndReads();
    void openAsksFirstAndReads_data() { twins_data(); }
    void openUnreadableChangesNothing();
    void openUnreadableChangesNothing_data() { twins_data(); }
    void saveInPlace();
    void saveInPlace_data() { twins_data(); }
    void failedSaveWarnsAndKeepsModified();
    void saveAsUtf8_data();
    void saveAsUtf8();
    void issueLocations();
    void stageHidesCommands();
};

// The values are real editor ids, not free row numbers: they are compared with currentEditorId()
// and passed to setCurrentEditor().
void TstProjectDocumentEditor::twins_data()
{
    QTest::addColumn<int>("editor");
    QTest::newRow("definitions") << 0;
    QTest::newRow("commands") << 3;
}

void TstProjectDocumentEditor::menusAndControls()
{
    TextEditorsHarness h;
    QCOMPARE(h.definitions->menu()->title(), QStringLiteral("Definitions"));
    QCOMPARE(h.commands->menu()->title(), QStringLiteral("Commands"));
    // In front of the last two menus, in the order the editors were built.
    const QList<QAction*> bar = h.window.menuBar()->actions();
    // Positions are counted from the end, so menus added further left do not disturb the check.
    // With nine entries these would be indexes 4, 5 and 7.
    QCOMPARE(bar.at(bar.size() - 5)->menu(), h.definitions->menu());
    QCOMPARE(bar.at(bar.size() - 4)->menu(), h.commands->menu());
    QCOMPARE(bar.at(bar.size() - 2)->text(), QStringLiteral("Tools"));
    for (const char* key : {"def_new", "def_open", "def_save", "def_saveas", "cmd_new", "cmd_open", "cmd_save",
                            "cmd_saveas"}) {
        QAction2* action = h.action(key);
        // The null check comes first, so a missing action fails the test instead of crashing it,
        // and the key as message tells which round of the loop failed.
        QVERIFY2(action && action->isEnabled(), key);
        auto* control = dynamic_cast<QInterfaceControlAction*>(h.controller->controls().value(key));
        QVERIFY2(control && control->action() == action, key);
        // In force in its own editor only.
        const int own = key[0] == 'd' ? 0 : 3;
        // The first letter of the key picks the owner: "def_new" belongs to 0 and must be out of
        // scope in 3, "cmd_new" the reverse. The 7 is neither, so an action in scope everywhere
        // fails too.
        QVERIFY(action->inScope(own) && !action->inScope(own == 0 ? 3 : 0) && !action->inScope(7));
    }
    QCOMPARE(h.action("def_saveas")->text(), QStringLiteral("Save as..."));
    QCOMPARE(h.action("cmd_open")->statusTip(), QStringLiteral("Open commands from a file"));
    QVERIFY(qobject_cast<QTreeView*>(h.controller->controlWidget("def_tree", 0)));
    QVERIFY(qobject_cast<QTreeView*>(h.controller->controlWidget("cmd_tree", 0)));
    QCOMPARE(h.definitions->features(), 3);
    QCOMPARE(h.commands->projectTypes(), 1);
    QCOMPARE(h.definitions->projectTypes(), 15);
}

void TstProjectDocumentEditor::viewComesBack()
{
    TextEditorsHarness h;
    QProject* first = h.project();
    h.showDefinitions(lines(400));
    h.code()->gotoLine(250, 2);
    QTextCursor cursor = h.code()->textCursor();
    // Moves off the start of the line, so that a restore which brings back only the line and not
    // the column is caught.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    h.code()->setTextCursor(cursor);
    // Read after the cursor is set, as that may scroll the view. It must not be zero, or a view
    // reset to the top would pass as restored.
    const int scroll = h.code()->verticalScrollBar()->value();
    QVERIFY(scroll > 0);

    // Another editor and back.
    h.controller->setCurrentEditor(MainEditor::Commands);
    QVERIFY(h.code()->document() != first->definitions()->document);
    h.controller->setCurrentEditor(MainEditor::Definitions);
    QCOMPARE(h.code()->textCursor().blockNumber(), 250);
    QCOMPARE(h.code()->textCursor().positionInBlock(), 3);
    QCOMPARE(h.code()->verticalScrollBar()->value(), scroll);

    // Another project, placed elsewhere, and back.
    h.controller->newProject(false);
    QProject* second = h.project();
    QVERIFY(second != first);
    h.showDefinitions(lines(50));
    h.code()->gotoLine(10, 0);
    QCOMPARE(h.code()->document(), second->definitions()->document);
    h.controller->projectTabs()->setCurrentIndex(0);
    QCOMPARE(h.code()->document(), first->definitions()->document);
    QCOMPARE(h.code()->textCursor().blockNumber(), 250);
    QCOMPARE(h.code()->verticalScrollBar()->value(), scroll);
    h.controller->projectTabs()->setCurrentIndex(1);
    QCOMPARE(h.code()->textCursor().blockNumber(), 10);
}

// New on an unmodified document clears text and path without a question; on a modified one, the
// answer No must leave both as they were.
void TstProjectDocumentEditor::newAsksOnlyWhenModified()
{
    QFETCH(int, editor);
    TextEditorsHarness h;
    QSyntaxTextEditor* text = documentOf(h.project(), editor);
    const QString file = h.folder.file("kept.txt");
    QVERIFY(writeFile(file, "x = 1\r\n"));
    QVERIFY(text->load(file, 0, false));

    editorOf(h, editor)->clear();
    QVERIFY(h.prompt.calls.isEmpty());
    QVERIFY(text->text().isEmpty());
    QVERIFY(text->path.isEmpty());
    QCOMPARE(h.controller->currentEditorId(), editor);

    QVERIFY(text->load(file, 0, false));
    // The flag alone is raised, with the text unchanged, so it is the modified state that brings
    // up the question.
    text->document->setModified(true);
    h.prompt.buttons << QMessageBox::No;
    editorOf(h, editor)->clear();
    QCOMPARE(h.prompt.kinds(), QStringList{"question"});
    QCOMPARE(h.prompt.calls.first().title, QStringLiteral("Discard changes"));
    QCOMPARE(h.prompt.calls.first().text,
             h.controller->projectTitle(h.controller->project()) + QStringLiteral(": ")
                 + (editor == 0 ? QStringLiteral("Do you really want to discard the changes made in the definitions?")
                                : QStringLiteral("Do you really want to discard the changes made in the commands?")));
    // The file has CR LF line ends; loading turns them into single line feeds, hence "x = 1\n".
    QCOMPARE(text->text(), QStringLiteral("x = 1\n"));
    QCOMPARE(text->path, file);
}

void TstProjectDocumentEditor::openAsksFirstAndReads()
{
    QFETCH(int, editor);
    TextEditorsHarness h;
    QSyntaxTextEditor* text = documentOf(h.project(), editor);
    text->setText(QStringLiteral("old"));
    text->document->setModified(true);
    h.prompt.buttons << QMessageBox::No;
    // The answer No ends the command before the file dialog, so only the question is recorded.
    editorOf(h, editor)->open();
    QCOMPARE(h.prompt.kinds(), QStringList{"question"});
    QCOMPARE(text->text(), QStringLiteral("old"));

    QDir().mkpath(h.folder.file("sub"));
    const QString file = h.folder.file(editor == 0 ? "sub/a.def" : "sub/a.cmd");
    QVERIFY(writeFile(file, "[Info]\r\nname = \"a\"\r\n"));
    // Forgets the first round, so kinds() covers only the second. The refused open left the
    // document modified, which is why the question comes again.
    h.prompt.calls.clear();
    h.prompt.buttons << QMessageBox::Yes;
    h.prompt.fileNames << file;
    editorOf(h, editor)->open();
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    QCOMPARE(h.prompt.kinds(), (QStringList{"question", "open"}));
    QCOMPARE(h.prompt.calls.at(1).text, editor == 0 ? QStringLiteral("Definitions (*.def)")
                                                     : QStringLiteral("Commands (*.cmd)"));
    QCOMPARE(text->text(), QStringLiteral("[Info]\nname = \"a\"\n"));
    QCOMPARE(text->path, file);
    QVERIFY(!text->document->isModified());
    QCOMPARE(h.code()->document(), text->document);
    // Only the definitions editor remembers the folder.
    QCOMPARE(h.project()->paths.value("proj_path"), editor == 0 ? h.folder.file("sub") : QString());
}

// The file is never created, so reading fails after it was chosen. Text and path must survive, and
// not even the definitions editor may remember the folder of a failed open.
void TstProjectDocumentEditor::openUnreadableChangesNothing()
{
    QFETCH(int, editor);
    TextEditorsHarness h;
    QSyntaxTextEditor* text = documentOf(h.project(), editor);
    text->setText(QStringLiteral("kept"));
    const QString missing = h.folder.file("gone.def");
    h.prompt.fileNames << missing;
    editorOf(h, editor)->open();
    QCOMPARE(h.prompt.kinds(), (QStringList{"open", "warning"}));
    QVERIFY(h.prompt.calls.at(1).text.contains(missing));
    QCOMPARE(text->text(), QStringLiteral("kept"));
    QVERIFY(text->path.isEmpty());
    QVERIFY(!h.project()->paths.contains("proj_path"));
}

void TstProjectDocumentEditor::saveInPlace()
{
    QFETCH(int, editor);
    TextEditorsHarness h;
    QSyntaxTextEditor* text = documentOf(h.project(), editor);
    const QString file = h.folder.file("own.txt");
    QVERIFY(writeFile(file, "a\r\n"));
    QVERIFY(text->load(file, 0, false));
    // Makes h.code() show this document, so the insertion below reaches it and not the other
    // editor's.
    h.controller->setCurrentEditor(editor);
    h.select(0, 0);
    // textCursor() returns a copy, but inserting through it edits the document itself. At the
    // start of "a" this gives "ba".
    h.code()->textCursor().insertText(QStringLiteral("b"));
    QVERIFY(editorOf(h, editor)->isModified());
    editorOf(h, editor)->save();
    QVERIFY(h.prompt.calls.isEmpty());
    // Written in its encoding, with a byte-order mark and CR LF line ends.
    QCOMPARE(readFile(file), QByteArray("\xEF\xBB\xBF" "ba\r\n"));
    QVERIFY(!text->document->isModified());

    // A document without a file goes to Save as.
    text->clear();
    editorOf(h, editor)->save();
    QCOMPARE(h.prompt.kinds(), QStringList{"save"});
    QCOMPARE(h.prompt.calls.first().title, editor == 0 ? QStringLiteral("Save project") : QStringLiteral("Save"));
}

void TstProjectDocumentEditor::failedSaveWarnsAndKeepsModified()
{
    PARVANE_REQUIRE_FULL_DISK();
    TextEditorsHarness h;
    QSyntaxTextEditor* text = h.project()->definitions();
    const QString file = h.folder.file("full.def");
    QVERIFY(writeFile(file, "[Info]\r\nmugenversion = 1.0\r\n"));
    QVERIFY(text->load(file, 0, false));
    // The version is read from the definitions text: 1.0 becomes 0x01000000. Being nonzero, it
    // makes Save as ask about UTF-8 further down.
    QCOMPARE(h.project()->version(), 0x01000000u);
    h.controller->setCurrentEditor(MainEditor::Definitions);
    h.code()->textCursor().insertText(QStringLiteral("; more\n"));
    {
        // In force only inside this block; the file is prepared before it and read back after it.
        FullDisk disk;
        // The in-place write fails: one warning naming the file, then Save as, here cancelled.
        h.definitions->save();
        QCOMPARE(h.prompt.kinds(), (QStringList{"warning", "save"}));
        QVERIFY(h.prompt.calls.first().text.contains(file));
        QVERIFY(text->document->isModified());
        QCOMPARE(text->path, file);

        h.prompt.calls.clear();
        const QString other = h.folder.file("other.def");
        h.prompt.fileNames << other;
        h.prompt.buttons << QMessageBox::No;  // not as UTF-8
        // The dialog and the encoding question come before the write, so the warning is last and
        // names the new file. The document takes over a new path only when the write succeeds.
        h.definitions->saveAs();
        QCOMPARE(h.prompt.kinds(), (QStringList{"save", "question", "warning"}));
        QVERIFY(h.prompt.calls.last().text.contains(other));
        QVERIFY(text->document->isModified());
        QCOMPARE(text->path, file);
    }
    // Neither the inserted line nor a byte-order mark may have reached the file: a failed save
    // leaves the old bytes whole.
    QCOMPARE(readFile(file), QByteArray("[Info]\r\nmugenversion = 1.0\r\n"));
}

void TstProjectDocumentEditor::saveAsUtf8_data()
{
    QTest::addColumn<QString>("definitions");
    QTest::addColumn<bool>("asked");
    QTest::newRow("engine 1.1") << "" << true;
    QTest::newRow("beta engine") << "[Info]\nmugenversion = beta\n" << false;
}

void TstProjectDocumentEditor::saveAsUtf8()
{
    QFETCH(QString, definitions);
    QFETCH(bool, asked);
    TextEditorsHarness h;
    h.project()->definitions()->setText(definitions);
    // Ties the row to its cause: the question is left out exactly when the version is 0, as it is
    // for "beta".
    QCOMPARE(h.project()->version() == 0, !asked);
    QSyntaxTextEditor* text = h.project()->commands();
    // The accented letter is the single byte E9 in ISO-8859-1 but C3 A9 in UTF-8, so the saved
    // bytes show which encoding was used.
    text->setText(QStringLiteral("[Command]\nname = \"\u00e9\"\n"));
    text->codecName = "ISO-8859-1";
    const QString file = h.folder.file("new.cmd");
    h.prompt.fileNames << file;
    // Queued for both rows; where no question is asked, it goes unused.
    h.prompt.buttons << QMessageBox::Yes;
    h.commands->saveAs();
    QCOMPARE(h.prompt.kinds(), (asked ? QStringList{"save", "question"} : QStringList{"save"}));
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::Commands));
    QCOMPARE(text->path, file);
    const QByteArray bytes = readFile(file);
    if (asked) {
        QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF[Command]\r\nname = \"\xC3\xA9\"\r\n"));
        QCOMPARE(text->codecName, QByteArray("UTF-8"));
    } else {
        QCOMPARE(bytes, QByteArray("[Command]\r\nname = \"\xE9\"\r\n"));
    }
    // The commands editor never remembers the folder.
    QVERIFY(!h.project()->paths.contains("proj_path"));
}

void TstProjectDocumentEditor::issueLocations()
{
    TextEditorsHarness h;
    QSyntaxTextEditor* text = h.project()->definitions();
    const QString file = h.folder.file("Char.def");
    QVERIFY(writeFile(file, lines(200).toLatin1()));
    QVERIFY(text->load(file, 0, false));
    // Starts from the other editor, so a location that is taken shows as a switch of editor.
    h.controller->setCurrentEditor(MainEditor::Commands);

    // Another file of the same name, a command file: not taken.
    h.controller->itemClicked(h.folder.file("elsewhere/Char.def"), 5);
    h.controller->itemClicked(h.folder.file("Char.cmd"), 5);
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::Commands));

    // The project's own file, spelled in another case: shown at the line.
    QString spelled = file;
    spelled.replace(QStringLiteral("Char.def"), QStringLiteral("CHAR.DEF"));
    // Line numbers here count from zero: 120 ends in block 120.
    h.controller->itemClicked(spelled, 120);
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::Definitions));
    QCOMPARE(h.code()->document(), text->document);
    QCOMPARE(h.code()->textCursor().blockNumber(), 120);
    // Messages name it as the definition file names its parts: relative to its folder.
    h.controller->setCurrentEditor(MainEditor::Commands);
    h.controller->itemClicked(QStringLiteral("char.DEF"), 30);
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::Definitions));
    QCOMPARE(h.code()->textCursor().blockNumber(), 30);
    // Called directly with the commands editor, it must refuse even the full path of the
    // definitions file.
    QVERIFY(!QProjectDocumentEditor::gotoLocation(h.commands, file, 1));
}

void TstProjectDocumentEditor::stageHidesCommands()
{
    TextEditorsHarness h;
    // The project type follows from the text: a [BGdef] section makes it a stage, and the visible
    // menus and editor actions follow the type.
    h.showDefinitions(QStringLiteral("[BGdef]\nspr = x.sff\n"));
    QCOMPARE(h.project()->type(), QProjectType::Stage);
    QVERIFY(h.definitions->menu()->menuAction()->isVisible());
    QVERIFY(!h.commands->menu()->menuAction()->isVisible());
    QVERIFY(!h.states->menu()->menuAction()->isVisible());
    QVERIFY(!h.action("editor_cmd")->isVisible());
    QVERIFY(h.action("editor_def")->isVisible());
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included here at
// the end.
QTEST_MAIN(TstProjectDocumentEditor)
#include "tst_qprojectdocumenteditor.moc"
