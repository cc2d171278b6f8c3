// Everyday paths of the whole main window that must not lose an author's
// work, on a copy of the sample character: a state file changed outside
// while it has unsaved edits, Apply in the animation text window with a
// text that holds no animation, a binary file typed into the Open dialog,
// and a state-controller template named without its suffix or holding
// text beyond ASCII, and a number still being typed when a command runs.

#include "app/mainwindow.h"
#include "core/base/qmessages.h"
#include "core/base/qmugenmodel.h"
#include "editors/animations/dialogs/animedittxt.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/text/qtextworkspace.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "media/animations/qanimations.h"
#include "project/qproject.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qfilewatchermanager.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qtexteditor.h"
#include "texteditor/sctrls/qsctrlmanager.h"
#include "texteditor/sctrls/sctrledit.h"

#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStringEncoder>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

// Each test starts its own window and drives it through the fixture's prompt. The answers to the
// file, message and custom dialogs are queued before the command that asks for them, and
// prompt->calls records what was asked, so a test can check both the order and the wording. A
// queued answer has to match the dialogs in the order they come up.
class TstMainWindowKeepsWork : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    // Null until a test has started the window (a test skipped without the data never does).
    QTextWorkspace* page()
    {
        return controller() ? qobject_cast<QTextWorkspace*>(controller()->workspace(Workspace::Text)) : nullptr;
    }
    // Unlike page(), this goes straight through the controller, so it may be called once the
    // window has been started and not before.
    QAction2* action(const char* key) { return controller()->actions()->find(QLatin1String(key)); }
    // Null when the editor found under that id is of another type, which is why some tests verify
    // it before use.
    QAnimationsEditor* animationEditor() { return qobject_cast<QAnimationsEditor*>(controller()->editor(MainEditor::Animations)); }
    // The window on a copy of the sample character; the copy's definition file.
    QString startOnSample() { return showSampleCopy(); }
    // The texts of the project's messages.
    static QStringList messageTexts(const QMessages& messages)
    {
        // One text per row, in the order of the list. A test that remembers rowCount() beforehand
        // can cut off the older messages with mid().
        QStringList texts;
        for (int row = 0; row < messages.rowCount(); ++row)
            texts << messages.data(messages.index(row), Qt::DisplayRole).toString();
        return texts;
    }

private slots:
    // Qt Test calls this after each test function and each data row, also when the test failed or
    // was skipped, so it cannot count on a window being there.
    void cleanup()
    {
        // The editor is reached through the controller, so it has to let go of its document before
        // reset() and not after it.
        if (page())
            page()->editor->setDocument(nullptr);
        reset();
    }

    // Qt Test runs these private slots as tests. A slot ending in _data is not a test itself: it
    // fills the table for the slot of the same name, which then runs once per row and reads its
    // values with QFETCH.
    void editedStatesChangedOutside();
    void ownSaveOfTwoFilesAsksNothing();
    void reloadKeepsTheView_data();
    void reloadKeepsTheView();
    void animationTextWithoutAnimation_data();
    void animationTextWithoutAnimation();
    void animationTextMessagesNameTheWindow();
    void animationTextNumberTaken_data();
    void animationTextNumberTaken();
    void actionNumberFieldTaken_data();
    void actionNumberFieldTaken();
    void binaryDefinitionRefused_data();
    void binaryDefinitionRefused();
    void binaryPartRefused_data();
    void binaryPartRefused();
    void templateNamedWithoutSuffix();
    void typedValueCommittedFirst_data();
    void typedValueCommittedFirst();
};

// Types a note into kfm.cns through the editor, rewrites the file on disk behind it and accepts
// the reload. The reload has to be a step on the document's undo stack: replacing the text in a
// way that clears that stack would lose the note for good.
void TstMainWindowKeepsWork::editedStatesChangedOutside()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString def = startOnSample();
    QVERIFY(!def.isEmpty());
    // The question this test waits for comes from the file watcher, so the setting is turned on
    // before the file is rewritten.
    QMugenModel::instance()->value(QStringLiteral("enable_file_watcher")) = true;
    const QString cns = QFileInfo(def).absolutePath() + QStringLiteral("/kfm.cns");
    QVERIFY(QFileInfo::exists(cns));

    controller()->setCurrentEditor(MainEditor::States);
    QTabBar* tabs = page()->tabBar;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == QLatin1String("kfm.cns"))
            tabs->setCurrentIndex(i);
    }
    // The project's part is looked up by its full path, independently of the tab chosen above by
    // its label. The comparison below then proves that the tab shows this very document, so the
    // keys typed go to the file under test.
    QSyntaxTextEditor* states = nullptr;
    for (int i = 0; i < controller()->project()->statesCount(); ++i) {
        if (controller()->project()->states(i)->fileName() == cns)
            states = controller()->project()->states(i);
    }
    QVERIFY(states);
    QTextDocument* document = states->document;
    QCOMPARE(page()->editor->document(), document);
    // The caret goes to the end so that the note lands behind the last character, where endsWith()
    // can find it.
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    page()->editor->setTextCursor(end);
    // Real key events rather than a cursor insert: the note goes in the way an author's typing
    // does.
    QTest::keyClicks(page()->editor, QStringLiteral("; my unsaved note"));
    QVERIFY(document->isModified());
    const QString edited = document->toPlainText();
    QVERIFY(edited.endsWith(QLatin1String("; my unsaved note")));

    // Another program rewrites the file; the author takes the reload.
    prompt->buttons << QMessageBox::Yes;
    // The answer is queued already, because the question comes up while the next line runs the
    // event loop.
    writeFile(cns, "; Rewritten outside\r\n[Statedef 0]\r\ntype = S\r\n");
    // The watcher's notice arrives through the event loop some time after the write, so this polls
    // for up to five seconds instead of checking once.
    QTRY_VERIFY_WITH_TIMEOUT(prompt->kinds().contains(QLatin1String("question")), 5000);
    const PromptCall asked = prompt->calls.last();
    QCOMPARE(asked.title, QStringLiteral("File modified"));
    QCOMPARE(asked.text, QStringLiteral("The file '%1' has been modified. Do you want to reload all other instances "
                                        "of this file now? The unsaved changes to it will be discarded.")
                             .arg(cns));
    // The file was written with CR LF line ends; the document holds plain line feeds, hence the
    // different text here.
    QCOMPARE(document->toPlainText(), QStringLiteral("; Rewritten outside\n[Statedef 0]\ntype = S\n"));
    QVERIFY(!document->isModified());

    // One undo brings the edits back, unsaved again.
    action("edit_undo")->trigger();
    // Compared with the text taken before the rewrite, so both the original states and the typed
    // note must be back. Modified is right here: the file on disk now holds the other program's
    // text.
    QCOMPARE(document->toPlainText(), edited);
    QVERIFY(document->isModified());
    // Redo returns to the reloaded text, which is what the file holds, so the document counts as
    // unmodified again.
    action("edit_redo")->trigger();
    QVERIFY(!document->isModified());
    document->setModified(false);
}

// Makes two parts dirty, saves them with one command and waits for the watcher to report both
// writes. The program's own writes must not be taken for changes from outside.
void TstMainWindowKeepsWork::ownSaveOfTwoFilesAsksNothing()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString def = startOnSample();
    QVERIFY(!def.isEmpty());
    QMugenModel::instance()->value(QStringLiteral("enable_file_watcher")) = true;
    QProject* project = controller()->project();
    // A cursor made from a document stands at its start, so the comment line goes in above
    // everything else and marks that document as modified.
    for (QSyntaxTextEditor* text : {project->definitions(), project->commands()}) {
        QTextCursor start(text->document);
        start.insertText(QStringLiteral("; mine\n"));
    }
    QFileWatcherManager* watcher = QFileWatcherManager::instance();
    QVERIFY(watcher);
    // The spy is connected before the save; connected later it could miss the first notice.
    QSignalSpy notices(&watcher->watcher, &QFileSystemWatcher::fileChanged);

    // One Save writes both files; each notice is the author's own.
    prompt->calls.clear();
    action("file_save")->trigger();
    // This covers the save itself. The same check is made again at the end, since a wrong question
    // would come with the notices, which are delivered later.
    QVERIFY(prompt->calls.isEmpty());
    // At least two, as one write may be reported more than once.
    QTRY_VERIFY_WITH_TIMEOUT(notices.count() >= 2, 5000);
    // The count alone would not do, because both notices could be about one file. The paths show
    // that each of the two files was reported.
    QStringList noticed;
    for (const QList<QVariant>& notice : std::as_const(notices))
        noticed << notice.first().toString();
    QVERIFY(noticed.contains(def));
    QVERIFY(noticed.contains(project->commands()->fileName()));
    QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
}

void TstMainWindowKeepsWork::reloadKeepsTheView_data()
{
    QTest::addColumn<bool>("shorter");  // the file rewritten outside has fewer lines than the caret's
    QTest::newRow("as many lines") << false;
    QTest::newRow("fewer lines") << true;
}

// Rewrites the command file from outside while the caret and the scroll position are well inside
// it, then checks where both are after the reload.
void TstMainWindowKeepsWork::reloadKeepsTheView()
{
    QFETCH(bool, shorter);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString def = startOnSample();
    QVERIFY(!def.isEmpty());
    QMugenModel::instance()->value(QStringLiteral("enable_file_watcher")) = true;
    controller()->setCurrentEditor(MainEditor::Commands);
    QSyntaxTextEditor* commands = controller()->project()->commands();
    QTextEditor* code = page()->editor;
    QCOMPARE(code->document(), commands->document);
    QVERIFY(commands->document->blockCount() > 120);

    // The caret on line 100, column 4, the view scrolled to line 80.
    QTextCursor caret(commands->document->findBlockByNumber(100));
    caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    code->setTextCursor(caret);
    // Set after the caret, because setting a cursor scrolls the view to make it visible and would
    // undo an earlier scroll.
    code->verticalScrollBar()->setValue(80);
    // A scroll bar clamps its value to its range. Without this check a view that could not reach
    // 80 would make the comparison after the reload meaningless.
    QCOMPARE(code->verticalScrollBar()->value(), 80);

    QStringList lines = commands->text().split(QLatin1Char('\n'));
    // A changed first line marks the new text, so the wait below can tell when the reload is done.
    // The number of lines stays the same unless they are cut next.
    lines[0] = QStringLiteral("; changed outside");
    if (shorter)
        lines = lines.mid(0, 50);
    prompt->buttons << QMessageBox::Yes;
    writeFile(commands->fileName(), lines.join(QStringLiteral("\r\n")).toUtf8());
    QTRY_VERIFY_WITH_TIMEOUT(commands->text().startsWith(QLatin1String("; changed outside")), 5000);

    const QTextCursor after = code->textCursor();
    if (shorter) {
        // As near as the text allows: the last line, at the column where it can.
        const QTextBlock last = commands->document->lastBlock();
        // A block's length includes its line end, so more than 5 means at least five characters,
        // and column 4 lies within the line.
        QVERIFY(last.length() > 5);
        QCOMPARE(after.blockNumber(), last.blockNumber());
        QCOMPARE(after.positionInBlock(), 4);
    } else {
        QCOMPARE(after.blockNumber(), 100);
        QCOMPARE(after.positionInBlock(), 4);
        QCOMPARE(code->verticalScrollBar()->value(), 80);
    }
}

void TstMainWindowKeepsWork::animationTextWithoutAnimation_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("warning");
    // The %1 is filled in by each row with the line the warning must name, counted from 1.
    const QString noHeader = QStringLiteral("Line %1 of the text window: the text holds no action header "
                                            "(\"[Begin Action n]\"). The animation was not changed.");
    const QString noFrame = QStringLiteral("Line %1 of the text window: the action header is not followed by a "
                                           "frame. The animation was not changed.");
    QTest::newRow("everything deleted") << "" << noHeader.arg(1);
    QTest::newRow("frames without a header") << "; Stand\n\n0,0, 0,0, 5\n" << noHeader.arg(3);
    QTest::newRow("garbage") << "\n  garbage ]]] 12\n" << noHeader.arg(2);
    QTest::newRow("a header alone") << "; Stand\n[Begin Action 0]\n" << noFrame.arg(2);
    QTest::newRow("a header over garbage") << "[Begin Action 0]\n?? 12\n" << noFrame.arg(1);
}

// Applies each unusable text through the dialog's own button and compares the action with a copy
// of its text taken before.
void TstMainWindowKeepsWork::animationTextWithoutAnimation()
{
    QFETCH(QString, text);
    QFETCH(QString, warning);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(!startOnSample().isEmpty());
    QAnimations& animations = controller()->project()->animations;
    controller()->setCurrentEditor(MainEditor::Animations);
    QAnimationsEditor* editor = animationEditor();
    QVERIFY(editor);
    const int action = editor->currentAction();
    const QString before = animations.actionText(action);
    const int count = animations.count();
    // An action without frames could lose nothing, so the comparison below would prove little.
    QVERIFY(animations.frameCount(action) > 0);

    editor->editText();
    AnimEditTxt* window = editor->textDialog;
    QVERIFY(window->isVisible());
    window->setText(text);
    // The button is found by its object name. If that changes in the dialog, findChild returns
    // null and this line has to follow.
    window->findChild<QPushButton*>(QStringLiteral("pushButton_2"))->click();

    // The whole list is compared, so a second prompt would fail the test as well as a missing one.
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QCOMPARE(prompt->calls.last().title, QStringLiteral("Edit animation as text"));
    QCOMPARE(prompt->calls.last().text, warning);
    // The action is as it was, its number, name, frames and boxes kept; the text stays for the author.
    QCOMPARE(animations.count(), count);
    QCOMPARE(animations.actionText(action), before);
    QVERIFY(!animations.modified);
    QCOMPARE(window->text(), text);
}

void TstMainWindowKeepsWork::animationTextMessagesNameTheWindow()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(!startOnSample().isEmpty());
    QProject* project = controller()->project();
    controller()->setCurrentEditor(MainEditor::Animations);
    QAnimationsEditor* editor = animationEditor();
    editor->editText();
    // The sample may have left messages of its own when it was opened; those before this row are
    // cut off below.
    const int read = project->messages.rowCount();
    const QString before = project->animations.actionText(editor->currentAction());
    // The header is in order but the frame on the third line has four values, one fewer than the
    // frames in the other tests, so the message has to start with "Text window(3)".
    editor->textDialog->setText(QStringLiteral("; Stand\n[Begin Action 0]\n0,0, 0,0\n"));
    editor->textDialog->findChild<QPushButton*>(QStringLiteral("pushButton_2"))->click();
    // In contrast to a text without a header or frame, this one raises no dialog: its errors go to
    // the project's message list.
    QVERIFY(prompt->calls.isEmpty());
    // A text with errors is told and not applied.
    QCOMPARE(project->animations.actionText(editor->currentAction()), before);
    const QStringList added = messageTexts(project->messages).mid(read);
    QVERIFY2(!added.filter(QRegularExpression(QStringLiteral("^Text window\\(3\\): Too few values"))).isEmpty(),
             qPrintable(added.join('\n')));
    // The line numbers count in the text window, so a message naming kfm.air would send the author
    // to the wrong line of the wrong text.
    for (const QString& message : added)
        QVERIFY2(!message.contains(QLatin1String("kfm.air")), qPrintable(message));
}

void TstMainWindowKeepsWork::animationTextNumberTaken_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("warning");
    // The expected number is 0 because the action keeps its own. "2 of" is the holder's place
    // counted from 1, its index being 1; the total stays as %1 until the sample is loaded and its
    // actions can be counted.
    QTest::newRow("the number of action 5")
        << "; Stand\n[Begin Action 5]\n0,0, 0,0, 5\n" << 0
        << "Line 2 of the text window: Action 5 exists already (2 of %1 in the list). The animation was not "
           "changed.";
    // The action itself holds number 0, which must not count as a clash. An empty warning means
    // that the text is to be applied.
    QTest::newRow("its own number") << "[Begin Action 0]\n0,0, 0,0, 5\n" << 0 << QString();
    QTest::newRow("a free number") << "[Begin Action 77777]\n0,0, 0,0, 5\n" << 77777 << QString();
}

// Apply in the text window gives the action the number its text is headed
// with only when no other action holds it.
void TstMainWindowKeepsWork::animationTextNumberTaken()
{
    QFETCH(QString, text);
    QFETCH(int, number);
    QFETCH(QString, warning);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(!startOnSample().isEmpty());
    QAnimations& animations = controller()->project()->animations;
    controller()->setCurrentEditor(MainEditor::Animations);
    QAnimationsEditor* editor = animationEditor();
    const int action = editor->currentAction();
    // The rows rest on these two facts about the sample: the current action is number 0, and the
    // action at index 1 is number 5.
    QCOMPARE(animations.actionInfo(action).number, 0);
    QCOMPARE(animations.actionInfo(1).number, 5);
    const QString before = animations.actionText(action);

    editor->editText();
    editor->textDialog->setText(text);
    editor->textDialog->findChild<QPushButton*>(QStringLiteral("pushButton_2"))->click();
    QCOMPARE(animations.actionInfo(action).number, number);
    if (warning.isEmpty()) {
        QVERIFY(prompt->calls.isEmpty());
        // The text applied has a single frame, so a count of 1 shows that the frames were replaced
        // and not just the number.
        QCOMPARE(animations.frameCount(action), 1);
        return;
    }
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QCOMPARE(prompt->calls.last().text, warning.arg(animations.count()));
    // A refused text must change nothing at all, frames included, although apart from its number
    // it is sound.
    QCOMPARE(animations.actionText(action), before);
    QCOMPARE(animations.actionInfo(1).number, 5);
    QVERIFY(!animations.modified);
    QCOMPARE(editor->textDialog->text(), text);
}

void TstMainWindowKeepsWork::actionNumberFieldTaken_data()
{
    // "typed" goes into the field as keys, "number" is what the action must have afterwards: its
    // old 0 when refused, the typed value when taken.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("refused");
    // Typed as a whole: "1" on the way to "10" is no number of its own.
    QTest::newRow("10, taken") << "10" << 0 << true;
    QTest::newRow("5, taken") << "5" << 0 << true;
    QTest::newRow("13, free") << "13" << 13 << false;
}

// The number field refuses a number another action holds, names that action
// and shows the action's own number again.
void TstMainWindowKeepsWork::actionNumberFieldTaken()
{
    QFETCH(QString, typed);
    QFETCH(int, number);
    QFETCH(bool, refused);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(!startOnSample().isEmpty());
    QAnimations& animations = controller()->project()->animations;
    controller()->setCurrentEditor(MainEditor::Animations);
    const int action = animationEditor()->currentAction();
    QCOMPARE(animations.actionInfo(action).number, 0);
    auto* field = qobject_cast<QSpinBox*>(controller()->controlWidget(QStringLiteral("air_number"), 0));
    QVERIFY(field);
    QCOMPARE(field->value(), 0);

    field->setFocus();
    // With the old value selected, the first key replaces it; otherwise the digits would be added
    // to the 0 that is there.
    field->selectAll();
    QTest::keyClicks(field, typed);
    // Return commits the value. The keys before it must raise no warning, which the exact list of
    // prompts below checks as well.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(animations.actionInfo(action).number, number);
    QCOMPARE(field->value(), number);
    if (!refused) {
        QVERIFY(prompt->calls.isEmpty());
        QVERIFY(animations.modified);
        return;
    }
    QCOMPARE(prompt->kinds(), QStringList{"warning"});
    QCOMPARE(prompt->calls.last().title, QStringLiteral("Action number"));
    // Finds the place the warning must give by walking the list. For an index of 1 it says 2,
    // since the list is counted from 1. If no action held the number, holder would end at count()
    // and the text would not match.
    int holder = 0;
    while (holder < animations.count() && animations.actionInfo(holder).number != typed.toInt())
        ++holder;
    QCOMPARE(prompt->calls.last().text,
             QStringLiteral("Action %1 exists already (%2 of %3 in the list). The number was not changed.")
                 .arg(typed)
                 .arg(holder + 1)
                 .arg(animations.count()));
    QVERIFY(!animations.modified);
}

void TstMainWindowKeepsWork::binaryDefinitionRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    // In UTF-16 each ASCII character has a zero byte, so looking for zero bytes would refuse good
    // text. The rows built with this need the byte order mark to be heeded and the NUL looked for
    // among the decoded characters.
    const auto utf16 = [](const QByteArray& text) {
        QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder(QString::fromLatin1(text)));
    };
    // The length is given because the literal holds NULs; without it QByteArray would end at the
    // first one.
    QTest::newRow("a FNT 1.0 font") << QByteArray("ElecbyteFnt\0\x01\0\x01\0\0\0\x10\0\0\0\n[Def]\r\n\n", 30)
                                    << true;
    QTest::newRow("text with one NUL") << QByteArray("[Info]\r\nname = \"a\"\r\n\0\r\n", 24) << true;
    QTest::newRow("UTF-16 text") << utf16("[Info]\r\nname = \"u\"\r\n") << false;
    QTest::newRow("UTF-16 text with a NUL") << utf16(QByteArray("[Info]\r\n\0x\r\n", 12)) << true;
}

void TstMainWindowKeepsWork::binaryDefinitionRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    QVERIFY(prepare());
    WindowFixture::start();
    // With backups on, a folder would appear as soon as loading got that far. Its absence below
    // shows that the file was refused before the backup was made.
    QMugenModel::instance()->value(QStringLiteral("backup_onload")) = true;
    const QString path = folder->file(QStringLiteral("font/kfm.def"));
    writeFile(path, bytes);
    const int open = int(controller()->projects().size());

    prompt->fileNames << path;
    action("file_open")->trigger();
    const QString backups = folder->file(QStringLiteral("font/backup"));
    if (refused) {
        QCOMPARE(prompt->kinds(), (QStringList{"open", "warning"}));
        QCOMPARE(prompt->calls.last().text,
                 QStringLiteral("%1 holds a NUL byte: it is not a definition file and was not opened.")
                     .arg(QDir::toNativeSeparators(path)));
        // No half-opened project may be left in the list after the refusal.
        QCOMPARE(int(controller()->projects().size()), open);
        QVERIFY(!QFileInfo::exists(backups));
    } else {
        QCOMPARE(prompt->kinds(), QStringList{"open"});
        QCOMPARE(controller()->project()->definitions()->fileName(), path);
        QVERIFY(QFileInfo::exists(backups));
    }
    // Checked for both outcomes: neither refusing nor opening and backing up may rewrite the file.
    QCOMPARE(readFile(path), bytes);
}

void TstMainWindowKeepsWork::binaryPartRefused_data()
{
    // The editor's id as setCurrentEditor() takes it, followed by the keys of that editor's Open
    // and Save commands and the file to choose from the character's folder.
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("binary");
    QTest::newRow("Commands > Open, kfm.sff") << 3 << "cmd_open" << "cmd_save" << "kfm.sff";
    QTest::newRow("Definitions > Open, kfm.snd") << 0 << "def_open" << "def_save" << "kfm.snd";
    QTest::newRow("States > Open, kfm.sff") << 4 << "st_open" << "st_save" << "kfm.sff";
    QTest::newRow("Animations > Open, kfm.sff") << 2 << "air_open" << "air_save" << "kfm.sff";
}

// Chooses a binary file of the character in a text editor's Open command, then saves from the same
// editor. The danger is a part that keeps its old text but takes on the new path: its next save
// would overwrite the sprites or sounds.
void TstMainWindowKeepsWork::binaryPartRefused()
{
    QFETCH(int, editor);
    QFETCH(QString, open);
    QFETCH(QString, save);
    QFETCH(QString, binary);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString def = startOnSample();
    QVERIFY(!def.isEmpty());
    QProject* project = controller()->project();
    const QString path = QFileInfo(def).absolutePath() + QLatin1Char('/') + binary;
    const QByteArray bytes = readFile(path);
    // The refusal is about a NUL byte, so the file chosen must hold one for the test to mean
    // anything.
    QVERIFY(bytes.contains('\0'));
    controller()->setCurrentEditor(editor);
    const int tabs = page()->tabBar->count();
    const QString commands = project->commands()->fileName();
    const QString definitions = project->definitions()->fileName();
    const QString animations = project->animations.path;

    prompt->fileNames << path;
    // The temporary byte array lives until the end of the statement, so the pointer stays valid
    // while the command runs.
    trigger(open.toLatin1().constData());
    QCOMPARE(prompt->kinds(), (QStringList{"open", "warning"}));
    QCOMPARE(prompt->calls.last().title, QStringLiteral("Open"));
    QCOMPARE(prompt->calls.last().text,
             QStringLiteral("%1 holds a NUL byte: it is not a text file and was not opened.")
                 .arg(QDir::toNativeSeparators(path)));
    // Every part still names its own file, and no tab was added for the binary one.
    QCOMPARE(project->commands()->fileName(), commands);
    QCOMPARE(project->definitions()->fileName(), definitions);
    QCOMPARE(project->animations.path, animations);
    QCOMPARE(page()->tabBar->count(), tabs);

    // Saving what the editor shows leaves the binary file as it was.
    trigger(save.toLatin1().constData());
    QCOMPARE(readFile(path), bytes);
}

// Makes a template, opens it again and tries to make it a second time. In each round the queued
// dialog function plays the author: it fills or reads the edit window and accepts it.
void TstMainWindowKeepsWork::templateNamedWithoutSuffix()
{
    QVERIFY(prepare());
    WindowFixture::start();
    QSCtrlManager* templates = QSCtrlManager::instance();
    QVERIFY(templates);
    const QString text = QStringLiteral("[State , Accent]\ntype = Null\n; déplacement ✓");
    // The text is captured by value. The cast is unchecked, so the command that follows must be
    // one that opens a SCtrlEdit.
    prompt->dialogs << [text](QDialog* dialog) {
        static_cast<SCtrlEdit*>(dialog)->editor->setPlainText(text);
        return int(QDialog::Accepted);
    };
    prompt->fileNames << templates->folder + QStringLiteral("/Accent");
    action("st_sctrl_new")->trigger();
    // The suffix is added by the program: the name chosen was "Accent", and the next line checks
    // that no file of that bare name was left.
    const QString file = templates->folder + QStringLiteral("/Accent.sctrl");
    QVERIFY(!QFileInfo::exists(templates->folder + QStringLiteral("/Accent")));
    const QByteArray written = readFile(file);
    QCOMPARE(written, text.toUtf8());
    // The list of names holds the template without its suffix, and its index there serves as the
    // row to click below.
    const int row = int(templates->names.indexOf(QStringLiteral("Accent")));
    QVERIFY(row >= 0);

    // Read back as written, whatever the configured code page; OK without a change keeps the bytes.
    QMugenModel::instance()->value(QStringLiteral("default_codepage")) = 1;
    // Stands in for a click on the template's row, which selects what the edit command works on.
    emit page()->sctrlList->clicked(templates->index(row, 0));
    QString shown;
    // "shown" is captured by reference and filled while the dialog runs, inside the trigger below,
    // so it is still alive then.
    prompt->dialogs << [&shown](QDialog* dialog) {
        shown = static_cast<SCtrlEdit*>(dialog)->editor->toPlainText();
        return int(QDialog::Accepted);
    };
    action("st_sctrl_edit")->trigger();
    QCOMPARE(shown, text);
    QCOMPARE(readFile(file), written);

    // The name so made is not replaced without a question.
    prompt->dialogs << [](QDialog*) { return int(QDialog::Accepted); };
    // Again without the suffix: the check for an existing file has to look for Accent.sctrl, since
    // no file is called plain "Accent".
    prompt->fileNames << templates->folder + QStringLiteral("/Accent");
    prompt->buttons << QMessageBox::No;
    action("st_sctrl_new")->trigger();
    QCOMPARE(prompt->calls.last().kind, QStringLiteral("question"));
    QCOMPARE(readFile(file), written);
}

// Each row names a way to leave the field without pressing Enter. The test picks its branch by
// this word, and "close" is the one left for the final else.
void TstMainWindowKeepsWork::typedValueCommittedFirst_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Ctrl+S") << "save";
    QTest::newRow("switch to the commands") << "editor";
    QTest::newRow("switch to another project") << "project";
    QTest::newRow("close the window") << "close";
}

// The sprite group field takes its value on Enter or when it loses the
// focus; a command that leaves the focus in the field takes what is typed
// there first.
void TstMainWindowKeepsWork::typedValueCommittedFirst()
{
    QFETCH(QString, command);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString def = startOnSample();
    QVERIFY(!def.isEmpty());
    QProject* project = controller()->project();
    QSprites& sprites = project->sprites;
    const QString sff = sprites.path();
    const QByteArray before = readFile(sff);
    // The second project has to exist before the value is typed. The call after it makes the
    // sample current again, as its field is the one to type into.
    if (command == QLatin1String("project"))
        controller()->newProject(false);
    controller()->setCurrentProject(project);
    controller()->setCurrentEditor(MainEditor::Sprites);
    // If group 4321 were in the sample already, the checks below could not tell the typed value
    // from an old one.
    QVERIFY(sprites.find(0, 4321, 0) < 0);
    // Remembered because the commit must reach this sprite, keep its number and leave it the
    // current one.
    const int current = int(sprites.index());
    const quint16 number = sprites.info(uint(current)).number;
    window->activateWindow();
    // A widget gets the keyboard focus only in an active window, and activation is up to the
    // window system, so it has to be waited for.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* field = qobject_cast<QSpinBox*>(controller()->controlWidget(QStringLiteral("spr_grp"), 0));
    QVERIFY(field);
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("4321"));
    // Typing alone must not commit. If it did, the commands below would have nothing pending and
    // the test would prove nothing.
    QVERIFY(!sprites.isModified());
    prompt->calls.clear();

    if (command == QLatin1String("save")) {
        // Sent to the field itself, so the focus stays there and losing it cannot be what commits
        // the value.
        QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
        QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
        QVERIFY(!sprites.isModified());
        // An unmodified archive would also result if the typed group had been missed; the changed
        // file shows that it was written.
        QVERIFY(readFile(sff) != before);
    } else if (command == QLatin1String("editor")) {
        // The action is triggered directly, without a click that could move the focus first. The
        // group's actions are indexed by editor id.
        controller()->switchGroup()->actions().at(int(MainEditor::Commands))->trigger();
        QCOMPARE(controller()->currentEditorId(), int(MainEditor::Commands));
        QVERIFY(sprites.isModified());
    } else if (command == QLatin1String("project")) {
        controller()->setCurrentProject(controller()->projects().last());
        // "sprites" still refers to the first project's archive. The value must go there and not
        // into the new project, which is current by now and has no sprites.
        QVERIFY(sprites.isModified());
        QCOMPARE(controller()->project()->sprites.count(), 0);
    } else {
        // The unsaved group is asked about; No keeps the window open.
        prompt->buttons << QMessageBox::Yes << QMessageBox::No;
        // Two questions come up: the first is answered Yes, the second No, and that No is what
        // stops the closing. The second being about the sprites shows that the typed group was
        // committed before the window asked.
        window->close();
        QCOMPARE(prompt->kinds(), (QStringList{"question", "question"}));
        QCOMPARE(prompt->calls.last().text, QStringLiteral("Kung Fu Man: Do you really want to discard the changes "
                                                           "made in the sprites and/or palettes?"));
        QVERIFY(window->isVisible());
        // This clears the flag alone; the group stays changed for the checks that follow.
        sprites.setModified(false);
    }
    // Common to the four commands: the typed group is in the sprite that was current when typing
    // began, with nothing else about its place altered.
    QCOMPARE(int(sprites.info(uint(current)).group), 4321);
    QCOMPARE(sprites.info(uint(current)).number, number);
    QCOMPARE(int(sprites.index()), current);
    sprites.setModified(false);
}

// Supplies main() with an application object and runs the slots above. The moc file is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstMainWindowKeepsWork)
#include "tst_mainwindowkeepswork.moc"
