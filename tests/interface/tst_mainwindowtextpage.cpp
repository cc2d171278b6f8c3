// The text page in the whole main window with the shipped data: the Classic
// colour set, the snippets and templates, the Code menu, the sample
// character's states highlighted in the shared code editor beside their
// outline, and a state file of a copy of it edited through the find tools,
// saved by the states editor and read back. Run with the argument "screenshot" under Xvfb to write
// "textpage_preview.png" into the working folder.

#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "interface/controls/qpanelwidget.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "core/base/qmugenmodel.h"
#include "editors/text/qstateseditor.h"
#include "editors/text/qtextdocumenteditor.h"
#include "editors/text/qtextworkspace.h"
#include "interface/controls/qclickablelabel.h"
#include "syntax/qsyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"
#include "syntax/qtextformats.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "syntax/colorsets/qcolorsetmanager.h"
#include "texteditor/editor/qtexteditor.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "interface/find/finddlgmlt.h"
#include "interface/find/qquickfind.h"
#include "texteditor/sctrls/qsctrlmanager.h"
#include "texteditor/sctrls/sctrledit.h"
#include "texteditor/snippets/snipdlg.h"
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "core/base/helpers.h"
#include "core/base/qmessages.h"
#include "tests/support/memorylimit.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabBar>
#include <QStackedLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

namespace {
// The address space limits below count no heap a thread of the window took.
const OneHeapFromTheStart oneHeap;

// The format the highlighter gave the first character of the first block that starts with the text.
QTextCharFormat formatOfLine(QTextDocument* document, const QString& start)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.text().startsWith(start))
            continue;
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (range.start == 0)
                return range.format;
        }
    }
    return QTextCharFormat();
}

QSyntaxTextEditor* statesNamed(QProject* project, const QString& fileName)
{
    for (int i = 0; i < project->statesCount(); ++i) {
        if (project->states(i)->fileName().endsWith(fileName, Qt::CaseInsensitive))
            return project->states(i);
    }
    return nullptr;
}
}  // namespace

class TstMainWindowTextPage : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QTextWorkspace* page()
    {
        return controller() ? qobject_cast<QTextWorkspace*>(controller()->workspace(Workspace::Text)) : nullptr;
    }
    void start()
    {
        QVERIFY(prepare());
        WindowFixture::start();
    }

    // The window shown with a copy of the character open and the states
    // editor current; the copy's definition, empty when it did not open.
    QString openInStatesEditor(const QString& character)
    {
        start();
        showWindow();
        const QString def = copyProject(character, QFileInfo(character).dir().dirName());
        if (def.isEmpty())
            return QString();
        controller()->openProject(def);
        if (!controller()->project())
            return QString();
        controller()->setCurrentEditor(MainEditor::States);
        return def;
    }

    // Closes the window (answering its question) and starts a new one.
    void restart()
    {
        closeWindow();
        WindowFixture::start();
    }
    // The same, then opens the definition file; the project's kfm.cns.
    QSyntaxTextEditor* restartWith(const QString& def)
    {
        restart();
        controller()->openProject(def);
        return statesNamed(controller()->project(), "kfm.cns");
    }

private slots:
    void cleanup()
    {
        if (page())
            page()->editor->setDocument(nullptr);
        reset();
    }

    void servicesAndPage();
    void snippetsFollowRetranslation();
    void viewStatesKeptBetweenRuns();
    void sampleCharacterHighlighted();
    void statesEditedAndSaved();
    void longStateFileReadShowsProgress();
    void largeTextsKeepToTheCeilings_data();
    void largeTextsKeepToTheCeilings();
    void saveShortOfMemoryKeepsTheWork();
    void textCommandsOnTheSampleCharacter();
    void screenshot();
};

void TstMainWindowTextPage::servicesAndPage()
{
    start();
    QTextWorkspace* text = page();
    QVERIFY(text);
    // The first registered editor (the sprite editor) is current at start; the text page waits among the pages.
    QVERIFY(controller()->centralPages()->indexOf(text->widget()) >= 0);

    // The preset loaded its colour set, and the text formats took it.
    QColorsetManager* colours = QColorsetManager::instance();
    QVERIFY(colours);
    QCOMPARE(colours->currentName, QStringLiteral("Classic"));
    QCOMPARE(colours->colors.size(), 19);
    QCOMPARE(textFormats->formats[QTextFormats::Comment].foreground().color(), colours->item("comment").color);
    QCOMPARE(textFormats->formats[QTextFormats::Block].fontWeight(), int(QFont::Bold));
    QCOMPARE(text->editor->currentLineColor, colours->item("line").color);
    QCOMPARE(text->editor->font().family(), QMugenModel::instance()->value("font_name").toString());

    // The snippet box and the template list show the shipped files.
    QCOMPARE(text->snippetCombo->count(), 3);
    QCOMPARE(text->snippetCombo->itemText(0), QStringLiteral("PlaySnd"));
    QVERIFY(text->sctrlList->model()->rowCount() >= 10);

    // The Code menu sits in Edit with its commands on, and the view toggles work.
    QCOMPARE(text->codeMenu->title(), QStringLiteral("Code"));
    QAction2* goTo = controller()->actions()->find("txt_goto");
    QVERIFY(goTo && goTo->isEnabled());
    for (const char* key : {"txt_comment", "txt_next_error", "code_snippet_insert", "code_snippet_new",
                            "code_snippet_edit", "st_sctrl_new", "st_sctrl_edit", "st_sctrl_delete"})
        QVERIFY2(controller()->actions()->find(key)->isEnabled(), key);
    QVERIFY(!goTo->icon().isNull());
    QAction2* textBar = controller()->actions()->find("view_script_bar");
    QVERIFY(textBar && textBar->isEnabled() && !textBar->icon().isNull());
    // The Classic icon set has a picture for every action of the window.
    for (int i = 0; i < controller()->actions()->count(); ++i)
        QVERIFY2(!controller()->actions()->action(i)->icon().isNull(),
                 qPrintable(controller()->actions()->action(i)->key()));
    QVERIFY(prompt->calls.isEmpty());
}

void TstMainWindowTextPage::snippetsFollowRetranslation()
{
    start();
    QFile added(folder->file("snippets/Added.xml"));
    QVERIFY(added.open(QIODevice::WriteOnly));
    added.write("<snippet><code>x</code></snippet>");
    added.close();
    QCOMPARE(page()->snippetCombo->count(), 3);
    window->retranslate();
    QCOMPARE(page()->snippetCombo->count(), 4);
    QCOMPARE(page()->snippetCombo->itemText(0), QStringLiteral("Added"));
}

void TstMainWindowTextPage::viewStatesKeptBetweenRuns()
{
    start();
    QVERIFY(!page()->textBarAction->isChecked());
    page()->textBarAction->setChecked(true);
    page()->sctrlListAction->setChecked(false);
    restart();
    QVERIFY(page()->textBarAction->isChecked());
    QVERIFY(!page()->sctrlListAction->isChecked());
}

void TstMainWindowTextPage::sampleCharacterHighlighted()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    controller()->openProject(kfm);
    QProject* project = controller()->project();
    QVERIFY(project);
    QSyntaxTextEditor* states = statesNamed(project, "kfm.cns");
    QVERIFY(states);
    page()->editor->setDocument(states->document);

    // Classic colours: block headers navy and bold, comments green and italic.
    QColorsetManager* colours = QColorsetManager::instance();
    const QTextCharFormat header = formatOfLine(states->document, "[Statedef");
    QCOMPARE(header.foreground().color(), colours->item("block").color);
    QCOMPARE(header.fontWeight(), int(QFont::Bold));
    const QTextCharFormat comment = formatOfLine(states->document, ";");
    QCOMPARE(comment.foreground().color(), colours->item("comment").color);
    QVERIFY(comment.fontItalic());

    // The outline gives every statedef and state controller an icon.
    states->updateHierarchy();
    QSyntaxHierarchy* outline = states->processor->hierarchy();
    QVERIFY(outline->rowCount() > 10);
    for (int row = 0; row < outline->rowCount(); ++row) {
        const QModelIndex statedef = outline->index(row, 0);
        QVERIFY2(!outline->data(statedef, Qt::DecorationRole).value<QIcon>().isNull(),
                 qPrintable(outline->data(statedef).toString()));
        for (int child = 0; child < outline->rowCount(statedef); ++child) {
            const QModelIndex state = outline->index(child, 0, statedef);
            QVERIFY2(!outline->data(state, Qt::DecorationRole).value<QIcon>().isNull(),
                     qPrintable(outline->data(state).toString()));
        }
    }

    // The error list reads the shown document's marks: the sample uses a few
    // parameters and a controller that M.U.G.E.N. 1.0 deprecates.
    page()->updateErrorList();
    QComboBox* marks = page()->errorCombo;
    QVERIFY(marks->count() > 0);
    int lastBlock = -1;
    for (int i = 0; i < marks->count(); ++i) {
        const QPoint place = marks->itemData(i).toPoint();
        QVERIFY(place.x() >= lastBlock);
        lastBlock = place.x();
        QVERIFY2(marks->itemText(i).contains("deprecated"), qPrintable(marks->itemText(i)));
        // Marks of one text are told apart by their line.
        QVERIFY2(marks->itemText(i).startsWith(QStringLiteral("Line %1: ").arg(place.x() + 1)),
                 qPrintable(marks->itemText(i)));
    }
    const QPoint first = marks->itemData(0).toPoint();
    page()->errorActivated(0);
    QCOMPARE(page()->editor->textCursor().blockNumber(), first.x());
    QCOMPARE(page()->editor->textCursor().positionInBlock(), first.y());
    QVERIFY(prompt->calls.isEmpty());
}

namespace {
// The titles of the progress dialogs that were shown.
class ProgressShown : public QObject
{
public:
    QStringList titles;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QProgressDialog*>(watched))
                titles << dialog->windowTitle();
        }
        return false;
    }
};

QString stateFileOf(int states)
{
    QString text;
    for (int i = 0; i < states; ++i)
        text += QStringLiteral("[Statedef %1]\ntype = S\n\n[State %1, 1]\ntype = Null\ntrigger1 = 1\n\n").arg(i);
    return text;
}
}  // namespace

// A state file whose read takes long shows the progress dialog of the
// project open while it is checked, under the Open command's title; a quick
// one shows none. The read of the long one is made to look long by lowering
// the delay.
void TstMainWindowTextPage::longStateFileReadShowsProgress()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString def = openInStatesEditor(kfm);
    QVERIFY(!def.isEmpty());
    QProject* project = controller()->project();
    const QString folder = QFileInfo(def).absolutePath();
    writeFile(folder + QStringLiteral("/long.cns"), stateFileOf(1000).toLatin1());
    writeFile(folder + QStringLiteral("/short.cns"), stateFileOf(3).toLatin1());

    ProgressShown shown;
    qApp->installEventFilter(&shown);
    const int delay = QTextDocumentEditor::readProgressDelay;
    const int before = project->statesCount();

    prompt->fileNames << folder + QStringLiteral("/short.cns");
    trigger("st_open");
    QCOMPARE(project->statesCount(), before + 1);
    QVERIFY(shown.titles.isEmpty());

    QTextDocumentEditor::readProgressDelay = 0;
    prompt->fileNames << folder + QStringLiteral("/long.cns");
    trigger("st_open");
    QTextDocumentEditor::readProgressDelay = delay;
    qApp->removeEventFilter(&shown);
    QCOMPARE(project->statesCount(), before + 2);
    QCOMPARE(page()->editor->document()->blockCount(), 7001);
    QCOMPARE(shown.titles, QStringList{controller()->texts()->text(UiText::StatesOpen)});
    // The dialog went with the read.
    QTRY_VERIFY(window->findChildren<QProgressDialog*>().isEmpty());
    // The two file dialogs, and no message.
    QCOMPARE(prompt->calls.size(), 2);
    QCOMPARE(prompt->calls.at(1).kind, QStringLiteral("open"));
}

// A text at the ceilings opens in the states editor, shows and saves in a
// 4 GiB address space; one beyond either is refused, naming the figure.
// Here the ceilings and the room the text gets are a thirty-second of the
// real ones: the same text scaled down.
void TstMainWindowTextPage::largeTextsKeepToTheCeilings_data()
{
    QTest::addColumn<QString>("line");  // repeated after a header
    QTest::addColumn<int>("moreLines");  // past the ceiling, or less when negative
    QTest::addColumn<bool>("moreBytes");  // one byte past the byte ceiling
    QTest::addColumn<QString>("refusal");  // its end; empty when the text opens
    // Lines as long as a state file's, which reaches both ceilings at once.
    const QString state = QStringLiteral("[State 0, 1]\ntype = Null\ntrigger1 = Time = 1 && (AnimElem = 2 || Vel X > 0)\n\n");
    QTest::newRow("the most bytes") << state << -1 << false << QString();
    QTest::newRow("the most lines") << "\n" << 0 << false << QString();
    QTest::newRow("a byte more") << state << -1 << true << "the editor reads of such a file.";
    QTest::newRow("a line more") << "\n" << 1 << false << "lines the editor reads of a text.";
}

void TstMainWindowTextPage::largeTextsKeepToTheCeilings()
{
    QFETCH(QString, line);
    QFETCH(int, moreLines);
    QFETCH(bool, moreBytes);
    QFETCH(QString, refusal);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString def = openInStatesEditor(kfm);
    QVERIFY(!def.isEmpty());

    const int scale = 32;
    const qint64 bytes = setFileCeiling(FileKind::Text, fileCeiling(FileKind::Text) / scale);
    const qint64 lines = setTextLineCeiling(textLineCeiling() / scale);
    const auto restore = qScopeGuard([&] {
        setFileCeiling(FileKind::Text, bytes);
        setTextLineCeiling(lines);
    });
    // The most lines (the last one empty), or as many lines as the most bytes hold.
    const QString header = QStringLiteral("[Statedef 0]\n");
    QString text = header;
    if (moreLines >= 0) {
        text += line.repeated(int(textLineCeiling() - 2 + moreLines));
    } else {
        text += line.repeated(int((fileCeiling(FileKind::Text) - header.size()) / line.size()));
        if (moreBytes)
            text += QString(int(fileCeiling(FileKind::Text) - text.size() + 1), QLatin1Char(' '));
    }
    const QString path = QFileInfo(def).absolutePath() + QStringLiteral("/large.cns");
    writeFile(path, text.toLatin1());
    const int shownLines = int(text.count(QLatin1Char('\n'))) + 1;
    // Saved with Windows line ends and the character typed at its end.
    const qint64 savedSize = text.size() + shownLines - 1 + 1;
    const QByteArray savedEnd = text.right(2).replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toLatin1() + ";";
    text.clear();
    text.squeeze();

    {
        const rlim_t addressSpace = rlim_t(4) << 30;
        const rlim_t used = AddressSpaceLimit::inUse();
        if (!used || used >= addressSpace)
            QSKIP("the address space in use is unknown or above 4 GiB");
        AddressSpaceLimit limit((addressSpace - used) / scale);
        if (!limit.ok())
            QSKIP("the address space cannot be limited here");
        prompt->fileNames << path;
        trigger("st_open");
        if (!refusal.isEmpty()) {
            QCOMPARE(prompt->kinds(), (QStringList{"open", "warning"}));
            QVERIFY2(prompt->calls.last().text.endsWith(refusal), qPrintable(prompt->calls.last().text));
            QVERIFY2(prompt->calls.last().text.contains(QDir::toNativeSeparators(path)),
                     qPrintable(prompt->calls.last().text));
            return;
        }
        QCOMPARE(prompt->kinds(), QStringList{"open"});
        QTextEditor* shown = page()->editor;
        QCOMPARE(shown->document()->blockCount(), shownLines);
        shown->viewport()->repaint();
        QTextCursor end(shown->document());
        end.movePosition(QTextCursor::End);
        end.insertText(QStringLiteral(";"));
        trigger("st_save");
        QCOMPARE(prompt->kinds(), QStringList{"open"});
    }
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QByteArray written = saved.readAll();
    if (written.startsWith("\xEF\xBB\xBF"))
        written.remove(0, 3);  // the byte order mark of a text saved as UTF-8
    QCOMPARE(written.size(), savedSize);
    QVERIFY(written.endsWith(savedEnd));
}

// A save that runs short of memory says so, and the file on disk and the
// edit in the editor stay as they were: the program goes on, nothing lost.
void TstMainWindowTextPage::saveShortOfMemoryKeepsTheWork()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString def = openInStatesEditor(kfm);
    QVERIFY(!def.isEmpty());
    // A state text of 12 MiB, which takes several times that to encode and write.
    const QByteArray state("[State 200, 1]\r\ntype = ChangeState\r\ntrigger1 = AnimTime = 0\r\nvalue = 0\r\n\r\n");
    const QByteArray original = "[Statedef 200]\r\n" + state.repeated(int((12 << 20) / state.size()));
    const QString path = QFileInfo(def).absolutePath() + QStringLiteral("/large.cns");
    writeFile(path, original);
    prompt->fileNames << path;
    trigger("st_open");
    QTextEditor* shown = page()->editor;
    QTRY_VERIFY(shown->document()->blockCount() > 100000);
    QTextCursor end(shown->document());
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral(";"));
    QTextDocument* edited = shown->document();
    QVERIFY(edited->isModified());
    prompt->calls.clear();

    // Room for the window to go on, not for the save; freed blocks go back
    // to the system, so the room is the same on every run.
    AddressSpaceLimit::mapLargeBlocks();
    const QString told =
        QStringLiteral("%1 was not saved: there is not enough memory to write it.").arg(QDir::toNativeSeparators(path));
    // The states editor's Save, then the project's, which writes every part.
    for (const char* save : {"st_save", "file_save"}) {
        prompt->calls.clear();
        {
            AddressSpaceLimit limit(rlim_t(24) << 20);
            if (!limit.ok())
                QSKIP("the address space cannot be limited here");
            trigger(save);
        }
        // The one answer; no "could not be written" after it, and no Save as.
        QVERIFY2(prompt->kinds() == QStringList{QStringLiteral("warning")}, qPrintable(prompt->kinds().join(' ')));
        QCOMPARE(prompt->calls.first().text, told);
        QCOMPARE(readFile(path), original);
        QCOMPARE(shown->document(), edited);
        QVERIFY(edited->isModified());
    }
    const QMessages& messages = controller()->project()->messages;
    for (int row = 0; row < messages.rowCount(); ++row) {
        const QString message = messages.data(messages.index(row)).toString();
        QVERIFY2(!message.startsWith(QLatin1String("Could not write")), qPrintable(message));
    }
    prompt->calls.clear();
    // With memory again the same Save writes the edit.
    trigger("st_save");
    QCOMPARE(prompt->kinds(), QStringList{});
    QByteArray written = readFile(path);
    if (written.startsWith("\xEF\xBB\xBF"))
        written.remove(0, 3);  // the byte order mark of a text saved as UTF-8
    QCOMPARE(written, original + ";");
    QVERIFY(!edited->isModified());
}

void TstMainWindowTextPage::statesEditedAndSaved()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QTemporaryDir copy;
    QVERIFY(copyFolder(QFileInfo(kfm).absolutePath(), copy.path()));
    const QString def = copy.filePath("kfm.def");
    const QString cns = copy.filePath("kfm.cns");
    const QByteArray original = readFile(cns);
    QVERIFY(original.startsWith("\xEF\xBB\xBF; KFM's constants and state file.\r\n"));

    start();
    controller()->openProject(def);
    QProject* project = controller()->project();
    QVERIFY(project && project->definitions()->fileName() == def);
    // The definitions editor is the first and shows the definition file.
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::Definitions));
    QCOMPARE(page()->editor->document(), project->definitions()->document);
    QCOMPARE(controller()->statusLabel(1)->text(), QStringLiteral("Encoding: UTF-8"));

    // The states editor: one tab per state file, the sample's kfm.cns among them.
    controller()->setCurrentEditor(MainEditor::States);
    QTabBar* tabs = page()->tabBar;
    int tab = -1;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == QLatin1String("kfm.cns"))
            tab = i;
    }
    QVERIFY(tab >= 0);
    tabs->setCurrentIndex(tab);
    QSyntaxTextEditor* states = statesNamed(project, "kfm.cns");
    QCOMPARE(page()->editor->document(), states->document);
    QVERIFY(controller()->actions()->find("st_var_list")->isEnabled());

    // The multi-line window finds two lines at once.
    auto* multi = window->findChild<FindDlgMlt*>();
    QVERIFY(multi);
    controller()->actions()->find("edit_find_replace_multi")->trigger();
    QVERIFY(!multi->isHidden());
    multi->findChild<QPlainTextEdit*>("findTxt")->setPlainText(
        QStringLiteral("; There are comments scattered through this file, so you may like to\n"
                       "; take a look if would like to learn more about the cns."));
    multi->findChild<QPushButton*>("pushButton_4")->click();
    QTextCursor found = page()->editor->textCursor();
    QCOMPARE(found.blockNumber(), 2);
    QCOMPARE(found.selectedText(),
             QStringLiteral("; There are comments scattered through this file, so you may like to\u2029"
                            "; take a look if would like to learn more about the cns."));
    multi->hide();

    // One line changed through the quick-find bar, which the find action shows.
    auto* bar = window->findChild<QQuickFind*>();
    QVERIFY(bar);
    QVERIFY(bar->isHidden());
    // The toggles took their pictures from the icon set the preset chose.
    for (QToolButton* toggle : bar->toggles)
        QVERIFY(!toggle->icon().pixmap(16).isNull());
    controller()->actions()->find("edit_find_replace")->setChecked(true);
    QVERIFY(!bar->isHidden());
    QTextCursor start(states->document);
    page()->editor->setTextCursor(start);
    bar->findText->setText(QStringLiteral("KFM's constants and state file."));
    bar->replaceText->setText(QStringLiteral("KFM's constants and states, edited."));
    bar->replaceButton->click();  // selects the line's text
    bar->replaceButton->click();  // replaces it, then looks for the next
    QCOMPARE(prompt->kinds(), QStringList{"information"});
    QCOMPARE(prompt->calls.first().text, QStringLiteral("No text found!"));
    QCOMPARE(tabs->tabText(tab), QStringLiteral("kfm.cns*"));
    prompt->calls.clear();

    controller()->actions()->find("st_save")->trigger();
    QVERIFY(prompt->calls.isEmpty());
    QCOMPARE(tabs->tabText(tab), QStringLiteral("kfm.cns"));
    QByteArray expected = original;
    expected.replace("KFM's constants and state file.", "KFM's constants and states, edited.");
    QCOMPARE(readFile(cns), expected);

    // Reopened: the change is there, in a document the editor shows again.
    QSyntaxTextEditor* again = restartWith(def);
    QVERIFY(again);
    QVERIFY(again->text().startsWith(QStringLiteral("; KFM's constants and states, edited.\n")));
    QVERIFY(!again->document->isModified());
    QCOMPARE(readFile(cns), expected);
}

namespace {
// The first block from the cursor's on that holds an error mark, or -1.
int nextErrorBlock(const QTextBlock& from)
{
    for (QTextBlock block = from; block.isValid(); block = block.next()) {
        if (const QTextEditorBlockData* data = QTextEditorBlockData::of(block)) {
            for (const TextBlockMessage& mark : data->messages()) {
                if (mark.isError)
                    return block.blockNumber();
            }
        }
    }
    return -1;
}

void selectStatesTab(QTabBar* tabs, const QString& name)
{
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == name)
            tabs->setCurrentIndex(i);
    }
}
}  // namespace

void TstMainWindowTextPage::textCommandsOnTheSampleCharacter()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QTemporaryDir copy;
    QVERIFY(copyFolder(QFileInfo(kfm).absolutePath(), copy.path()));
    const QString def = copy.filePath("kfm.def");
    const QString cns = copy.filePath("kfm.cns");

    start();
    controller()->openProject(def);
    QProject* project = controller()->project();
    QVERIFY(project);
    controller()->setCurrentEditor(MainEditor::States);
    selectStatesTab(page()->tabBar, "kfm.cns");
    QSyntaxTextEditor* states = statesNamed(project, "kfm.cns");
    QTextEditor* code = page()->editor;
    QCOMPARE(code->document(), states->document);
    QAction2* (*find)(const char*) = [](const char* key) { return QInterface::instance()->actions()->find(key); };

    // Go to the line of the first statedef.
    int target = 0;
    while (!code->document()->findBlockByNumber(target).text().startsWith("[Statedef"))
        ++target;
    prompt->dialogs << [target](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("spinBox")->setValue(target + 1);
        return int(QDialog::Accepted);
    };
    find("txt_goto")->trigger();
    QCOMPARE(code->textCursor().blockNumber(), target);

    // A line of the sample commented out and back.
    QTextCursor line = code->textCursor();
    line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    const QString lineText = line.selectedText();
    QVERIFY(!lineText.startsWith(';'));
    code->setTextCursor(line);
    find("txt_comment")->trigger();
    QCOMPARE(code->document()->findBlockByNumber(target).text(), ";" + lineText);
    line = code->textCursor();
    line.movePosition(QTextCursor::EndOfBlock);
    code->setTextCursor(line);
    find("txt_comment")->trigger();
    QCOMPARE(code->document()->findBlockByNumber(target).text(), lineText);

    // A controller the engine does not know is an error; Next syntax error goes there.
    code->moveCursor(QTextCursor::End);
    code->insertPlainText("\n[State 0, Odd]\ntype = NoSuchController\ntrigger1 = 1\n");
    const int errorBlock = nextErrorBlock(code->document()->firstBlock());
    QVERIFY(errorBlock > 0);
    code->moveCursor(QTextCursor::Start);
    find("txt_next_error")->trigger();
    QCOMPARE(code->textCursor().blockNumber(), errorBlock);
    find("txt_next_error")->trigger();
    QVERIFY(code->textCursor().blockNumber() >= errorBlock);

    // The shipped PlaySnd snippet: its fields asked, the cursor left on its CURSOR.
    code->moveCursor(QTextCursor::End);
    const int insertAt = code->textCursor().position();
    prompt->dialogs << [](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("group")->setValue(5);
        return int(QDialog::Accepted);
    };
    page()->snippetCombo->activated(0);
    const QString inserted = QStringLiteral("[State 0, PlaySnd]\ntype = PlaySnd\ntrigger1 = \nvalue = 5, 0\nchannel = 0\n");
    QCOMPARE(states->text().mid(insertAt), inserted);
    QCOMPARE(code->textCursor().position(), insertAt + int(inserted.indexOf("trigger1 = ")) + 11);
    code->insertPlainText("Time = 2");

    // A new template, listed at once and inserted by a double click.
    QSCtrlManager* templates = QSCtrlManager::instance();
    const QString templatePath = templates->folder + "/MyGuard.sctrl";
    prompt->dialogs << [](QDialog* dialog) {
        static_cast<SCtrlEdit*>(dialog)->editor->setPlainText("[State , MyGuard]\ntype = NotHitBy\nvalue = SCA");
        return int(QDialog::Accepted);
    };
    prompt->fileNames << templatePath;
    find("st_sctrl_new")->trigger();
    QCOMPARE(readFile(templatePath), QByteArray("[State , MyGuard]\ntype = NotHitBy\nvalue = SCA"));
    const int row = int(templates->names.indexOf("MyGuard"));
    QVERIFY(row >= 0);
    code->moveCursor(QTextCursor::End);
    code->insertPlainText("\n");
    page()->sctrlList->doubleClicked(templates->index(row, 0));
    QVERIFY(states->text().endsWith("trigger1 = Time = 2\nvalue = 5, 0\nchannel = 0\n\n"
                                    "[State , MyGuard]\ntype = NotHitBy\nvalue = SCA"));
    QVERIFY(prompt->kinds() == (QStringList{"exec", "exec", "exec", "save"}));

    if (QCoreApplication::arguments().contains(QStringLiteral("screenshot"))) {
        // The page after the commands, and the two editors on their shipped files.
        QMugenModel::instance()->value("show_text_bar") = true;
        page()->textBarAction->setChecked(true);
        page()->sctrlList->setCurrentIndex(templates->index(row, 0));
        window->resize(1280, 860);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(300);
        QVERIFY(window->grab().save(QDir::current().absoluteFilePath("textcommands_preview.png")));
        SnipDlg snippet(window.get(), folder->file("snippets/StateDef.xml"), SnipDlg::SnippetFile);
        snippet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&snippet));
        QVERIFY(snippet.grab().save(QDir::current().absoluteFilePath("snipdlg_preview.png")));
        SCtrlEdit sctrl(window.get(), QSCtrlManager::instance()->text(templates->index(0, 0), 0));
        QTextWorkspace::applyEditorOptions(sctrl.editor);
        sctrl.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sctrl));
        QVERIFY(sctrl.grab().save(QDir::current().absoluteFilePath("sctrledit_preview.png")));
    }

    // Saved, reopened: the inserted code is in the file.
    find("st_save")->trigger();
    QCOMPARE(prompt->calls.size(), 4);
    QSyntaxTextEditor* again = restartWith(def);
    QVERIFY(again);
    QVERIFY(again->text().endsWith("[State 0, PlaySnd]\ntype = PlaySnd\ntrigger1 = Time = 2\nvalue = 5, 0\n"
                                   "channel = 0\n\n[State , MyGuard]\ntype = NotHitBy\nvalue = SCA"));
    QVERIFY(QInterface::instance() && QSCtrlManager::instance()->names.contains("MyGuard"));
    QVERIFY(readFile(cns).contains("[State , MyGuard]\r\ntype = NotHitBy\r\nvalue = SCA"));
}

void TstMainWindowTextPage::screenshot()
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("screenshot")))
        QSKIP("writes textpage_preview.png only when asked: run with the argument \"screenshot\"");
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    QMugenModel::instance()->value("show_text_bar") = true;
    controller()->openProject(kfm);
    QSyntaxTextEditor* states = statesNamed(controller()->project(), "kfm.cns");
    QVERIFY(states);
    states->updateHierarchy();

    // The states editor on kfm.cns, its outline placed by the preset.
    page()->textBarAction->setChecked(true);
    controller()->setCurrentEditor(MainEditor::States);
    QTabBar* tabs = page()->tabBar;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == QLatin1String("kfm.cns"))
            tabs->setCurrentIndex(i);
    }
    QTextEditor* code = page()->editor;
    QCOMPARE(code->document(), states->document);
    auto* tree = qobject_cast<QTreeView*>(controller()->controlWidget("st_tree", 0));
    QVERIFY(tree);
    QSyntaxHierarchy* outline = states->processor->hierarchy();
    QCOMPARE(tree->model(), outline);
    // The first statedefs open, the constants closed.
    int opened = 0;
    for (int row = 0; row < outline->rowCount() && opened < 3; ++row) {
        const QModelIndex item = outline->index(row, 0);
        if (outline->data(item).toString().front().isDigit() && outline->rowCount(item) > 1) {
            tree->expand(item);
            ++opened;
        }
    }
    int statedef = 0;
    for (QTextBlock block = states->document->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith("[Statedef 200")) {
            statedef = block.blockNumber();
            break;
        }
    }
    code->gotoLine(statedef - 1, 1);
    // The quick-find bar below the page, with a search.
    controller()->actions()->find("edit_find_replace")->setChecked(true);
    auto* bar = window->findChild<QQuickFind*>();
    bar->findText->setText(QStringLiteral("HitDef"));
    bar->replaceText->setText(QStringLiteral("HitDef"));
    bar->findButton->click();

    window->resize(1280, 860);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(300);
    QVERIFY(controller()->leftPanel()->isVisible());
    QVERIFY(page()->sctrlList->isVisible());
    QVERIFY(page()->textToolBar->isVisible());
    QVERIFY(page()->tabBar->isVisible());
    QVERIFY(tree->isVisible());
    QVERIFY(bar->isVisible());
    const QString shot = QDir::current().absoluteFilePath("textpage_preview.png");
    QVERIFY(window->grab().save(shot));
    qInfo("screenshot written to %s", qPrintable(shot));
}

QTEST_MAIN(TstMainWindowTextPage)
#include "tst_mainwindowtextpage.moc"
