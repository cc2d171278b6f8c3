// The states editor: one tab per state document of the project, New, Open,
// Save and Save as, the discard questions, each project's current tab and
// the variable view of the outline.

#include "interface/controls/qinterfacecontrolaction.h"
#include "syntax/qsyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditorsharness.h"

#include <QFile>
#include <QMenu>
#include <QTabBar>
#include <QTreeView>
#include <QtTest>

namespace {
// Labels come back in visual order from index 0, with the asterisk of a modified document
// included, so one comparison checks count, order and text together.
QStringList tabTexts(QTabBar* tabs)
{
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

// Keys of the controls that are enabled only while a document is there. The tests loop over them
// after creating and after closing documents.
const char* const Wizards[] = {"st_var_list", "st_var_log", "st_palfx", "st_offset", "st_throw"};
}  // namespace

// Each test builds its own harness and so starts with a fresh project and an empty prompt log.
// Answers to dialogs are queued in h.prompt before the call that asks, and the questions asked are
// read back from h.prompt.calls. Only the numbering of new documents outlives a test, which is why
// the later tests read a tab's name instead of expecting a fixed one. Qt Test runs the slots in
// the order of their declaration.
class TstStatesEditor : public QObject
{
    Q_OBJECT
private slots:
    // The syntax data is loaded through a static function and shared by all documents of the
    // process, so it is loaded once here and freed after the last test, not once per harness.
    void initTestCase() { QSyntaxTextEditor::loadSyntaxProperties(QStringLiteral(PARVANE_SOURCE_DIR "/data")); }
    void cleanupTestCase() { QSyntaxTextEditor::freeSyntaxProperties(); }
    // First: the numbers of new documents run from 1 in this process.
    void newDocumentsNumbered();
    void menuAndControls();
    void modifiedTabAndClose();
    void closingLastTab();
    void closeNeighbours();
    void openAndSave();
    void openUnreadableGetsNoTab();
    void saveAsUtf8();
    void currentTabPerProject();
    void movedTabStaysCurrent();
    void projectCloseAsksEveryDocument();
    void variableView();
    void saveOutsideTheEditorDoesNothing();
};

void TstStatesEditor::newDocumentsNumbered()
{
    TextEditorsHarness h;
    // Starting in another editor is what makes the check after clear() count: the states editor
    // can only be current because New switched to it.
    h.controller->setCurrentEditor(MainEditor::Definitions);
    h.states->clear();
    // New makes the states editor current.
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::States));
    h.states->clear();
    QCOMPARE(tabTexts(h.workspace->tabBar), (QStringList{"States 1", "States 2"}));
    // The newest document becomes the current tab, so after two calls it is index 1, and the code
    // editor must show that same document.
    QCOMPARE(h.workspace->tabBar->currentIndex(), 1);
    QCOMPARE(h.project()->statesCount(), 2);
    QCOMPARE(h.code()->document(), h.project()->states(1)->document);
    // Numbers run on in another project and are never given again.
    h.controller->newProject(false);
    // The new project is current and has no states of its own yet, so its first document sits at
    // index 0 but is called "States 3", after the two of the first project.
    h.states->clear();
    QCOMPARE(tabTexts(h.workspace->tabBar), QStringList{"States 3"});
    QCOMPARE(h.project()->states(0)->codecName, QByteArray("UTF-8"));
    QVERIFY(h.project()->states(0)->path.isEmpty());
}

void TstStatesEditor::menuAndControls()
{
    TextEditorsHarness h;
    QCOMPARE(h.states->menu()->title(), QStringLiteral("States"));
    QStringList keys;
    // A separator has no key and need not be a QAction2, so it is tested first and stands as "|"
    // in the list. The cast result is used unchecked for the other entries.
    for (QAction* action : h.states->menu()->actions())
        keys << (action->isSeparator() ? QStringLiteral("|") : qobject_cast<QAction2*>(action)->key());
    QCOMPARE(keys, (QStringList{"st_new", "st_open", "st_save", "st_saveas", "|", "st_var_list", "st_var_log",
                                "st_palfx", "st_offset", "st_throw"}));
    for (const QString& key : keys) {
        if (key == QLatin1String("|"))
            continue;
        auto* control = dynamic_cast<QInterfaceControlAction*>(h.controller->controls().value(key));
        // A control must carry the same key on its action as the one it is registered under. The
        // null test comes first, so a missing control fails with its key as the message.
        QVERIFY2(control && control->action()->key() == key, qPrintable(key));
        QVERIFY(control->action()->inScope(4) && !control->action()->inScope(7));
    }
    QVERIFY(h.action("st_var_list")->isCheckable());
    QVERIFY(qobject_cast<QTreeView*>(h.controller->controlWidget("st_tree", 0)));
    QCOMPARE(h.states->features(), 11);
    // Without documents the wizards are off; the variable view follows the documents.
    for (const char* key : Wizards)
        QVERIFY2(!h.action(key)->isEnabled(), key);
    h.states->clear();
    for (const char* key : Wizards)
        QVERIFY2(h.action(key)->isEnabled(), key);
}

void TstStatesEditor::modifiedTabAndClose()
{
    TextEditorsHarness h;
    h.states->clear();
    // The number in the name depends on how many documents earlier tests made, so the name is read
    // and only the added asterisk is compared.
    const QString name = h.workspace->tabBar->tabText(0);
    // textCursor() returns a copy, but a QTextCursor edits the document it belongs to, so the text
    // arrives without setting the cursor back.
    h.code()->textCursor().insertText(QStringLiteral("[Statedef 0]"));
    QCOMPARE(h.workspace->tabBar->tabText(0), name + QLatin1Char('*'));
    QVERIFY(h.states->isModified());

    // Answering No must leave both the tab and the project's document in place. Checking both
    // counts catches one being removed without the other.
    h.prompt.buttons << QMessageBox::No;
    h.states->tabClosed(0);
    QCOMPARE(h.prompt.kinds(), QStringList{"question"});
    QCOMPARE(h.prompt.calls.first().title, QStringLiteral("Discard changes"));
    QCOMPARE(h.prompt.calls.first().text, h.controller->projectTitle(h.project())
                                              + QStringLiteral(": Do you really want to discard the changes made in "
                                                               "the states?"));
    QCOMPARE(h.workspace->tabBar->count(), 1);
    QCOMPARE(h.project()->statesCount(), 1);

    // The document is still modified after the refusal, so closing asks again and takes this
    // second answer.
    h.prompt.buttons << QMessageBox::Yes;
    h.states->tabClosed(0);
    QCOMPARE(h.workspace->tabBar->count(), 0);
    QCOMPARE(h.project()->statesCount(), 0);
}

void TstStatesEditor::closingLastTab()
{
    TextEditorsHarness h;
    h.states->clear();
    QVERIFY(!h.workspace->tabBar->isHidden());
    QVERIFY(!h.code()->isReadOnly());
    auto* tree = qobject_cast<QTreeView*>(h.controller->controlWidget("st_tree", 0));
    // The outline tree has no model of its own: it shows the hierarchy kept by the processor of
    // the current document.
    QCOMPARE(tree->model(), h.project()->states(0)->processor->hierarchy());

    // Not modified: no question.
    h.states->tabClosed(0);
    QVERIFY(h.prompt.calls.isEmpty());
    QVERIFY(h.workspace->tabBar->isHidden());
    QVERIFY(h.code()->isReadOnly());
    // With the last document gone the tree may have no model or an empty one. Either is accepted,
    // as long as no rows of the closed document stay visible.
    QVERIFY(!tree->model() || tree->model()->rowCount() == 0);
    for (const char* key : Wizards)
        QVERIFY2(!h.action(key)->isEnabled(), key);
    // Read-only only while the states editor is current.
    h.controller->setCurrentEditor(MainEditor::Definitions);
    QVERIFY(!h.code()->isReadOnly());
    h.controller->setCurrentEditor(MainEditor::States);
    QVERIFY(h.code()->isReadOnly());
    // A new document ends the read-only state without a change of editor.
    h.states->clear();
    QVERIFY(!h.code()->isReadOnly());
}

void TstStatesEditor::closeNeighbours()
{
    TextEditorsHarness h;
    for (int i = 0; i < 4; ++i)
        h.states->clear();
    // Indexes shift with every close, so the document pointers are kept to tell which document is
    // shown.
    QList<QTextDocument*> documents;
    for (int i = 0; i < 4; ++i)
        documents << h.project()->states(i)->document;
    QTabBar* tabs = h.workspace->tabBar;
    tabs->setCurrentIndex(1);
    QCOMPARE(h.code()->document(), documents.at(1));
    // Left and right of the current tab: the current document stays.
    h.states->tabClosed(0);
    QCOMPARE(h.code()->document(), documents.at(1));
    // Closing index 0 left documents 1, 2, 3, with document 1 now at index 0. Index 2 is therefore
    // document 3, to the right of the current one, and documents 1 and 2 remain.
    h.states->tabClosed(2);
    QCOMPARE(h.code()->document(), documents.at(1));
    // The current one: its right neighbour, then, as the last, its left one.
    h.states->tabClosed(0);
    QCOMPARE(h.code()->document(), documents.at(2));
    QCOMPARE(tabs->count(), 1);
    // The new document goes behind document 2 and becomes current at index 1. It has no right
    // neighbour, so closing it has to fall back to index 0.
    h.states->clear();
    h.states->tabClosed(1);
    QCOMPARE(h.code()->document(), documents.at(2));
}

void TstStatesEditor::openAndSave()
{
    TextEditorsHarness h;
    const QString file = h.folder.file("moves.cns");
    QVERIFY(writeFile(file, "[Statedef 200]\r\ntype = S\r\n"));
    h.project()->paths.insert("proj_path", h.folder.path());
    h.controller->setCurrentEditor(MainEditor::Definitions);
    // Two names are queued because open() is called twice, and each file dialog takes one.
    h.prompt.fileNames << file << file;
    h.states->open();
    QCOMPARE(h.prompt.kinds(), QStringList{"open"});
    QCOMPARE(h.prompt.calls.first().title, QStringLiteral("Open"));
    QCOMPARE(h.prompt.calls.first().text,
             QStringLiteral("All supported (*.cns *.st *.txt *.lua);;Constants (*.cns);;States (*.st);;"
                            "Text (*.txt);;Lua script (*.lua)"));
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::States));
    QCOMPARE(tabTexts(h.workspace->tabBar), QStringList{"moves.cns"});
    // Opening it again gives a second document.
    h.states->open();
    QCOMPARE(h.project()->statesCount(), 2);

    h.workspace->tabBar->setCurrentIndex(0);
    // The cursor goes to the very start, so the inserted line must come first in the saved file.
    h.select(0, 0);
    h.code()->textCursor().insertText(QStringLiteral("; top\n"));
    QCOMPARE(h.workspace->tabBar->tabText(0), QStringLiteral("moves.cns*"));
    // The log still holds the two open dialogs. It is emptied so that the next check speaks of
    // Save alone.
    h.prompt.calls.clear();
    h.states->save();
    QVERIFY(h.prompt.calls.isEmpty());
    QCOMPARE(h.workspace->tabBar->tabText(0), QStringLiteral("moves.cns"));
    // The document holds plain line breaks, but the file must get "\r\n" for the old lines and the
    // inserted one alike. Comparing only the end leaves open whether bytes stand before the text.
    QVERIFY(readFile(file).endsWith("; top\r\n[Statedef 200]\r\ntype = S\r\n"));
    // The start folder only: open does not remember the chosen one.
    QCOMPARE(h.project()->paths.value("proj_path"), h.folder.path());
}

void TstStatesEditor::openUnreadableGetsNoTab()
{
    TextEditorsHarness h;
    const QString missing = h.folder.file("missing.cns");
    h.prompt.fileNames << missing;
    h.states->open();
    // The file dialog comes first and the warning after it, naming the file. A failed read must
    // leave neither a document in the project nor a tab.
    QCOMPARE(h.prompt.kinds(), (QStringList{"open", "warning"}));
    QVERIFY(h.prompt.calls.last().text.contains(missing));
    QCOMPARE(h.project()->statesCount(), 0);
    QCOMPARE(h.workspace->tabBar->count(), 0);
}

void TstStatesEditor::saveAsUtf8()
{
    TextEditorsHarness h;
    // The question and the bytes expected below are checked for a project of this version, so a
    // changed default shows up here first.
    QCOMPARE(h.project()->version(), 0x01010000u);
    h.states->clear();
    const QString name = h.workspace->tabBar->tabText(0);
    h.code()->textCursor().insertText(QStringLiteral("[Statedef 0]\nvalue = \u00e9"));
    const QString file = h.folder.file("saved.st");
    // Save as uses both answers in turn: the name for the file dialog, then Yes for the question
    // after it.
    h.prompt.fileNames << file;
    h.prompt.buttons << QMessageBox::Yes;
    // No file yet: Save goes to Save as.
    h.states->save();
    QCOMPARE(h.prompt.kinds(), (QStringList{"save", "question"}));
    QCOMPARE(h.prompt.calls.first().text,
             QStringLiteral("Constants (*.cns);;States (*.st);;Text (*.txt);;Lua script (*.lua)"));
    // The file starts with the UTF-8 byte order mark EF BB BF, the accented letter takes the two
    // bytes C3 A9, the line break becomes "\r\n", and no line end is added after the last line.
    QCOMPARE(readFile(file), QByteArray("\xEF\xBB\xBF[Statedef 0]\r\nvalue = \xC3\xA9"));
    // The tab keeps the document's name, without the mark.
    QCOMPARE(h.workspace->tabBar->tabText(0), name);
    QCOMPARE(h.project()->states(0)->path, file);
}

void TstStatesEditor::currentTabPerProject()
{
    TextEditorsHarness h;
    QProject* first = h.project();
    for (int i = 0; i < 3; ++i)
        h.states->clear();
    h.workspace->tabBar->setCurrentIndex(1);
    h.controller->newProject(false);
    QCOMPARE(h.workspace->tabBar->count(), 0);
    h.states->clear();
    // The project is changed while another editor is current, so the remembered tab has to survive
    // both the change of project and the change of editor.
    h.controller->setCurrentEditor(MainEditor::Definitions);
    h.controller->projectTabs()->setCurrentIndex(0);
    QCOMPARE(h.project(), first);
    h.controller->setCurrentEditor(MainEditor::States);
    // The second project had one tab. Three tabs with index 1 current show that the list and the
    // position both came from the first project.
    QCOMPARE(h.workspace->tabBar->count(), 3);
    QCOMPARE(h.workspace->tabBar->currentIndex(), 1);
    QCOMPARE(h.code()->document(), first->states(1)->document);
    // Choosing the editor again while current keeps the tab.
    h.controller->setCurrentEditor(MainEditor::States);
    QCOMPARE(h.workspace->tabBar->currentIndex(), 1);
    // Another editor: the tabs go away.
    h.controller->setCurrentEditor(MainEditor::Commands);
    QCOMPARE(h.workspace->tabBar->count(), 0);
    QVERIFY(h.workspace->tabBar->isHidden());
}

void TstStatesEditor::movedTabStaysCurrent()
{
    TextEditorsHarness h;
    for (int i = 0; i < 3; ++i)
        h.states->clear();
    QSyntaxTextEditor* moved = h.project()->states(2);
    // The new order has to reach the project too: documents 0, 1, 2 become 2, 0, 1, and the moved
    // one stays current at index 0.
    h.workspace->tabBar->moveTab(2, 0);
    QCOMPARE(h.project()->states(0), moved);
    // The bar is emptied when another editor is current, so coming back fills it again from the
    // project. A move made only in the bar would be lost here.
    h.controller->setCurrentEditor(MainEditor::Definitions);
    h.controller->setCurrentEditor(MainEditor::States);
    QCOMPARE(h.workspace->tabBar->currentIndex(), 0);
    QCOMPARE(h.code()->document(), moved->document);
    QCOMPARE(h.workspace->tabBar->tabText(0), moved->document->objectName());
}

void TstStatesEditor::projectCloseAsksEveryDocument()
{
    TextEditorsHarness h;
    h.states->clear();
    h.code()->textCursor().insertText(QStringLiteral("a"));
    h.states->clear();
    h.code()->textCursor().insertText(QStringLiteral("b"));
    // The third document stays unmodified and must not be asked about: three documents give two
    // questions.
    h.states->clear();
    // The No to the first document already settles the result, yet the second is still asked
    // about. One refusal among the answers is enough for false.
    h.prompt.buttons << QMessageBox::No << QMessageBox::Yes;
    QVERIFY(!h.states->confirmDiscard(h.project()));
    QCOMPARE(h.prompt.kinds(), (QStringList{"question", "question"}));
    h.prompt.calls.clear();
    h.prompt.buttons << QMessageBox::Yes << QMessageBox::Yes;
    QVERIFY(h.states->confirmDiscard(h.project()));
    QCOMPARE(h.prompt.calls.size(), 2);
}

void TstStatesEditor::variableView()
{
    TextEditorsHarness h;
    h.states->clear();
    h.states->clear();
    // Only the second document is current at this point. The first is checked after its tab is
    // chosen, so it may take the mode as late as that.
    h.action("st_var_list")->setChecked(true);
    QCOMPARE(h.project()->states(1)->processor->hierarchy()->viewMode, 1);
    h.workspace->tabBar->setCurrentIndex(0);
    QCOMPARE(h.project()->states(0)->processor->hierarchy()->viewMode, 1);
    // The flag is the editor's: it stays across projects.
    h.controller->newProject(false);
    h.states->clear();
    QCOMPARE(h.project()->states(0)->processor->hierarchy()->viewMode, 1);
    h.action("st_var_list")->setChecked(false);
    QCOMPARE(h.project()->states(0)->processor->hierarchy()->viewMode, 0);
}

void TstStatesEditor::saveOutsideTheEditorDoesNothing()
{
    TextEditorsHarness h;
    // This document has no file, so a Save that acted would open the Save as dialog. An empty
    // prompt log therefore shows that nothing was started.
    h.states->clear();
    h.controller->setCurrentEditor(MainEditor::Definitions);
    h.states->save();
    h.states->saveAs();
    QVERIFY(h.prompt.calls.isEmpty());
    QCOMPARE(h.controller->currentEditorId(), int(MainEditor::Definitions));
}

// The macro supplies main() with the application object that widgets need. The moc output is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstStatesEditor)
#include "tst_qstateseditor.moc"
