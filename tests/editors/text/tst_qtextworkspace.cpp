// The text page: its controls and menus, the bars each text editor shows,
// the error list, and the options and colours it gives code editors and
// documents.

#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qpanelwidget.h"
#include "project/qproject.h"
#include "core/base/qmugenmodel.h"
#include "editors/text/qtextworkspace.h"
#include "syntax/qsyntaxprocessor.h"
#include "syntax/qtextformats.h"
#include "tests/interface/recordingcomponents.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "syntax/colorsets/qcolorsetmanager.h"
#include "texteditor/editor/qtexteditor.h"
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/sctrls/qsctrlmanager.h"
#include "texteditor/sctrls/sctrledit.h"
#include "texteditor/snippets/qsnippetmanager.h"
#include "texteditor/snippets/snipdlg.h"
#include <QPlainTextEdit>

#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {
// Missing parent folders are created first, so a test can name a nested path at once. An existing
// file is replaced. False means that the file could not be opened or that fewer bytes were taken
// than given.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A document the code editor can show, holding the text.
struct PlainDocument : QTextDocument
{
    // QPlainTextEdit refuses a document whose layout is not a QPlainTextDocumentLayout, so the
    // layout is set before any editor can see the document. The document owns its layout.
    explicit PlainDocument(const QString& text = QString())
    {
        setDocumentLayout(new QPlainTextDocumentLayout(this));
        if (!text.isEmpty())
            setPlainText(text);
    }
};

// The entries of a menu or toolbar: action keys, "|" for a separator,
// "sub" for a submenu, "widget" for a widget.
QStringList entries(const QList<QAction*>& actions)
{
    QStringList keys;
    for (QAction* action : actions) {
        // The order of the checks matters: an action with a submenu may itself be a QAction2, so
        // menu() is asked before the cast. What is left over, such as the QWidgetAction a toolbar
        // makes for a combo box, has no key and becomes "widget".
        if (action->isSeparator())
            keys << "|";
        else if (action->menu())
            keys << "sub";
        else if (auto* named = qobject_cast<QAction2*>(action))
            keys << named->key();
        else
            keys << "widget";
    }
    return keys;
}

// Records the range and the last value of every progress dialog shown.
class ProgressWatch : public QObject
{
public:
    // A filter on the application sees the events of dialogs created deep inside the tested call,
    // so the test needs no pointer to them. It has to be installed before that call and goes away
    // with this object.
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    QList<int> maximums;
    QList<int> values;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(object);
        // The maximum is taken when the dialog is shown, so a dialog that is created but stays
        // hidden leaves no entry. That is what applyConfigWithoutProjects relies on.
        if (dialog && event->type() == QEvent::Show)
            maximums << dialog->maximum();
        // A progress dialog that resets itself loses its value, so the value is read while the
        // dialog is being hidden.
        if (dialog && event->type() == QEvent::Hide)
            values << dialog->value();
        // False passes the event on; the watch must not change how the dialogs behave.
        return false;
    }
};

// The entries cmd, st and st1 give the opened project one commands document and two states
// documents beside its definitions. applyConfigOverEveryDocument counts on these numbers and
// writes the three named files next to this one.
const QByteArray SmallCharacter = "[Info]\r\nname = \"Small\"\r\nmugenversion = 1.0\r\n[Files]\r\n"
                                  "cmd = small.cmd\r\nst = small.cns\r\nst1 = more.cns\r\n";

// Builds a fresh application around the text page: temporary folders, configuration, managers,
// main window, controller and recording editors. It sets the global instances on creation and
// clears them at the end, so two of them must not be alive at once.
struct Harness
{
    TempAppFolder folder;
    ScriptedPrompt prompt;
    QMugenModel config;
    QStringList log;
    QTextFormats formats;
    // Declared before the managers and the controller, which get a pointer to it. Members are
    // destroyed in reverse order, so the window outlives them.
    QMainWindow window;
    std::unique_ptr<QColorsetManager> colours;
    std::unique_ptr<QSnippetManager> snippets;
    std::unique_ptr<QSCtrlManager> templates;
    std::unique_ptr<QInterface> controller;
    // Handed to the controller in the constructor and not deleted here. Don't use it once the
    // controller has been reset.
    QTextWorkspace* workspace = nullptr;
    QList<RecordingEditor*> editors;

    Harness()
    {
        // The defaults are filled in before the page is created, as the page takes its starting
        // states from them: the template list starts checked, while the text bar, which has no
        // default, starts unchecked.
        config.setDefaults();
        QMugenModel::setInstance(&config);
        textFormats = &formats;
        // The two colour sets complement each other: Plain has no "paren", Full has no "line",
        // "block_range" or "paren_range". Loading either one therefore shows both the colours read
        // from a set and the fallback for missing ones.
        writeFile(folder.file("colorsets/Plain.xml"),
                  "<colors><color name=\"line\" value=\"1,2,3\"/><color name=\"block_range\" value=\"4,5,6\"/>"
                  "<color name=\"paren_range\" value=\"7,8,9\" bold=\"true\"/>"
                  "<color name=\"comment\" value=\"0,128,0\"/></colors>");
        writeFile(folder.file("colorsets/Full.xml"),
                  "<colors><color name=\"paren\" value=\"200,0,0\" bold=\"true\" italic=\"true\"/>"
                  "<color name=\"comment\" value=\"10,20,30\"/></colors>");
        // The snippet and template files are written before the managers get their folders,
        // because the constructor asks for no reload afterwards. A test that adds a snippet later
        // has to call reload() itself, as snippetCursor does.
        writeFile(folder.file("snippets/One.xml"), "<snippet><code>x</code></snippet>");
        writeFile(folder.file("sctrls/HitDef.sctrl"), "[State]\r\ntype = HitDef\r\n");
        colours = std::make_unique<QColorsetManager>(folder.file("colorsets"));
        QColorsetManager::setInstance(colours.get());
        snippets = std::make_unique<QSnippetManager>(&window, folder.file("snippets"));
        QSnippetManager::setInstance(snippets.get());
        templates = std::make_unique<QSCtrlManager>(folder.file("sctrls"));
        QSCtrlManager::setInstance(templates.get());
        window.setCentralWidget(new QWidget);
        // The form's menus, which the controller and the page fill.
        for (const char* title : {"Project", "Edit", "View", "Tools", "Help"})
            window.menuBar()->addMenu(QLatin1String(title));
        // The controller comes after the menus and the managers. The menu tests address the menus
        // by position, so Edit is 1 and View is 2; a new title has to go behind those.
        controller = std::make_unique<QInterface>(&window);
        QInterface::setInstance(controller.get());
        workspace = new QTextWorkspace;
        controller->addWorkspace(workspace);
        // The place in this list is not the number an editor is selected by: at(1) is the commands
        // editor, which setCurrentEditor knows as 3.
        editors = {new RecordingEditor(&log, 0, "editor_def", "definitions", 3, 0, 15, 64),
                   new RecordingEditor(&log, 3, "editor_cmd", "commands", 3, 0, 1, 195),
                   new RecordingEditor(&log, 4, "editor_st", "states", 11, 0, 1, 200)};
        for (RecordingEditor* editor : std::as_const(editors))
            controller->addEditor(editor);
    }
    ~Harness()
    {
        // The controller has to go first, while the configuration and the managers are still
        // there: its end writes the view states back, as viewStatesWrittenBack shows. A second
        // reset after a test has done it already does nothing.
        controller.reset();
        // The global pointers are cleared before the members they point to are destroyed, so the
        // next test can't find an instance that is gone.
        QInterface::setInstance(nullptr);
        QSCtrlManager::setInstance(nullptr);
        QSnippetManager::setInstance(nullptr);
        QColorsetManager::setInstance(nullptr);
        textFormats = nullptr;
        QMugenModel::setInstance(nullptr);
    }
    // Callers use the result unchecked, so the key has to be one that the controller or the page
    // has registered.
    QAction2* action(const char* key) { return controller->actions()->find(QLatin1String(key)); }
};
}  // namespace

// Each test builds its own Harness, so the tests share no state but the syntax properties, which
// are loaded once for the whole run. Qt Test calls a slot once for each row of the slot with the
// same name and "_data".
class TestTextWorkspace : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void controlsAndMenus();
    void templateListOnlyForTheStatesEditor();
    void textToolbarFollowsItsAction();
    void textToolbarStartsHiddenWithoutSetting();
    void tabBarShowsWithTabs();
    void viewStatesWrittenBack();
    void errorList();
    void staleErrorEntry();
    void modifiedOnceAfterManySwitches();
    void editorOptions_data();
    void editorOptions();
    void applyConfigWithoutProjects();
    void applyConfigOverEveryDocument();
    void goToLine_data();
    void goToLine();
    void commentToggle_data();
    void commentToggle();
    void markNavigation_data();
    void markNavigation();
    void readOnlyEditorIgnoresCommands();
    void snippetCursor_data();
    void snippetCursor();
    void snippetEditorEntryPoints();
    void templateNewEditDelete();
    void templateWriteFailureKeepsText();
};

void TestTextWorkspace::initTestCase()
{
    // The syntax properties are static and come from the source tree, not from the temporary
    // folder. They have to be there before a document is highlighted, so they are loaded before
    // the first test.
    QSyntaxTextEditor::loadSyntaxProperties(QStringLiteral(PARVANE_SOURCE_DIR "/data"));
}

void TestTextWorkspace::cleanupTestCase()
{
    QSyntaxTextEditor::freeSyntaxProperties();
}

void TestTextWorkspace::controlsAndMenus()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    QCOMPARE(w->id(), 0);
    QCOMPARE(QByteArray(w->name()), QByteArray("text"));
    QVERIFY(h.controller->toolbarInfo("text"));

    QCOMPARE(entries(w->textToolBar->actions()),
             (QStringList{"widget", "code_snippet_insert", "code_snippet_new", "code_snippet_edit", "widget"}));
    // entries() reports both combo boxes as "widget", so their identity is checked here: snippets
    // at the front, errors at the end.
    QCOMPARE(w->textToolBar->widgetForAction(w->textToolBar->actions().first()), w->snippetCombo);
    QCOMPARE(w->textToolBar->widgetForAction(w->textToolBar->actions().last()), w->errorCombo);
    QCOMPARE(entries(w->sctrlToolBar->actions()), (QStringList{"st_sctrl_new", "st_sctrl_edit", "st_sctrl_delete"}));
    QCOMPARE(entries(w->codeMenu->actions()),
             (QStringList{"txt_goto", "txt_prev_error", "txt_next_error", "txt_prev_deprecation",
                          "txt_next_deprecation", "|", "txt_comment"}));
    const QList<QAction*> bar = h.window.menuBar()->actions();
    // Only the tail of the menu is compared, because the controller may have put its own entries
    // in front of those the page appends.
    QCOMPARE(entries(bar.at(1)->menu()->actions()).mid(bar.at(1)->menu()->actions().size() - 2),
             (QStringList{"|", "sub"}));
    QCOMPARE(bar.at(1)->menu()->actions().last()->menu(), w->codeMenu);
    QCOMPARE(entries(bar.at(2)->menu()->actions()).mid(bar.at(2)->menu()->actions().size() - 3),
             (QStringList{"|", "view_sctrl_list", "view_script_bar"}));

    // The controls: the text toolbar's is "view_text_bar", its action "view_script_bar".
    const QMap<QString, QString> controls{
        {"view_sctrl_list", "view_sctrl_list"},   {"view_text_bar", "view_script_bar"},
        {"txt_goto", "txt_goto"},                 {"txt_prev_error", "txt_prev_error"},
        {"txt_next_error", "txt_next_error"},     {"txt_prev_deprecation", "txt_prev_deprecation"},
        {"txt_next_deprecation", "txt_next_deprecation"}, {"txt_comment", "txt_comment"}};
    // The map leads from a control's name to its action's key, and the two differ for the text
    // toolbar. A name without a control yields null, which fails with that name in the message.
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        auto* control = dynamic_cast<QInterfaceControlAction*>(h.controller->controls().value(it.key()));
        QVERIFY2(control, qPrintable(it.key()));
        QCOMPARE(control->action()->key(), it.value());
    }
    // These commands sit on the page's toolbars and must not be offered as controls of their own.
    for (const char* key : {"code_snippet_insert", "st_sctrl_new"})
        QVERIFY2(!h.controller->controls().contains(key), key);

    // Texts and shortcut scopes.
    QCOMPARE(h.action("view_sctrl_list")->text(), QStringLiteral("State controller list"));
    QCOMPARE(h.action("txt_goto")->text(), QStringLiteral("Go to line..."));
    QVERIFY(h.action("view_sctrl_list")->isCheckable() && h.action("view_script_bar")->isCheckable());
    QVERIFY(!h.action("txt_goto")->isCheckable());
    QVERIFY(h.action("view_sctrl_list")->isEnabled() && h.action("view_script_bar")->isEnabled());
    // The test has selected no editor and clicked no template so far, and yet the commands are
    // enabled. Those that need a template check for one when they run, see templateNewEditDelete.
    for (const char* key : {"code_snippet_insert", "code_snippet_new", "code_snippet_edit", "st_sctrl_new",
                            "st_sctrl_edit", "st_sctrl_delete", "txt_goto", "txt_prev_error", "txt_next_error",
                            "txt_prev_deprecation", "txt_next_deprecation", "txt_comment"})
        QVERIFY2(h.action(key)->isEnabled(), key);

    // Texts are set again here, so the title must come out the same after a repeated translation.
    h.controller->retranslate();
    QCOMPARE(w->codeMenu->title(), QStringLiteral("Code"));

    // The snippet box and the template list show their managers.
    QCOMPARE(w->snippetCombo->model(), h.snippets.get());
    QCOMPARE(w->snippetCombo->currentText(), QStringLiteral("One"));
    QCOMPARE(w->snippetCombo->toolTip(), QStringLiteral("Code snippets"));
    QCOMPARE(w->sctrlList->model(), h.templates.get());
    QCOMPARE(w->sctrlList->maximumWidth(), 125);
    QVERIFY(w->tabBar->tabsClosable() && w->tabBar->isMovable() && !w->tabBar->expanding());
    QCOMPARE(w->editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(w->editor->contextMenuPolicy(), Qt::CustomContextMenu);
}

void TestTextWorkspace::templateListOnlyForTheStatesEditor()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    QVERIFY(w->sctrlListAction->isChecked());
    h.controller->setCurrentEditor(MainEditor::States);
    QVERIFY(w->isActive());
    // isHidden() is used rather than isVisible(), since the window is not shown in this test:
    // isVisible() would be false for every widget in it. isHidden() tells whether the widget
    // itself was hidden.
    QVERIFY(!w->sctrlList->isHidden());
    QVERIFY(!w->sctrlToolBar->isHidden());
    // Leaving the states editor hides the list and its toolbar but must leave the action checked.
    // The check mark holds the user's wish; if it were cleared here, the list would not come back
    // with the states editor.
    for (int id : {0, 3}) {
        h.controller->setCurrentEditor(id);
        QVERIFY(w->sctrlList->isHidden());
        QVERIFY(w->sctrlToolBar->isHidden());
        QVERIFY(w->sctrlListAction->isChecked());
    }
    h.controller->setCurrentEditor(MainEditor::States);
    // With the states editor current, the action works at once and needs no further switch of
    // editors.
    w->sctrlListAction->setChecked(false);
    QVERIFY(w->sctrlList->isHidden());
    w->sctrlListAction->setChecked(true);
    QVERIFY(!w->sctrlList->isHidden());
    // No editor at all: the list is not allowed.
    h.controller->setCurrentEditor(MainEditor::None);
    // The page is activated by hand, as no editor is current that would bring it up. The action is
    // still checked at this point, so it is the missing editor that keeps the list hidden.
    w->activate();
    QVERIFY(w->sctrlList->isHidden());
}

void TestTextWorkspace::textToolbarFollowsItsAction()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    h.controller->setCurrentEditor(MainEditor::Definitions);
    w->textBarAction->setChecked(true);
    QVERIFY(!w->textToolBar->isHidden());
    // The comma expression switches the editor and then checks the bar within one QVERIFY. Unlike
    // the template list, the text bar stays for each of the three editors.
    for (int id : {3, 4, 0})
        QVERIFY((h.controller->setCurrentEditor(id), !w->textToolBar->isHidden()));
    w->textBarAction->setChecked(false);
    QVERIFY(w->textToolBar->isHidden());
    // Switching editors must not bring back a bar the user has turned off.
    h.controller->setCurrentEditor(MainEditor::States);
    QVERIFY(w->textToolBar->isHidden());
}

void TestTextWorkspace::textToolbarStartsHiddenWithoutSetting()
{
    Harness h;
    // "show_text_bar" has no default.
    QVERIFY(!h.config.config.contains("show_text_bar") || !h.config.config.value("show_text_bar").isValid());
    // An invalid setting reads as false, so the action starts unchecked, and activating the page
    // keeps the bar hidden.
    QVERIFY(!h.workspace->textBarAction->isChecked());
    h.controller->setCurrentEditor(MainEditor::States);
    QVERIFY(h.workspace->textToolBar->isHidden());
}

void TestTextWorkspace::tabBarShowsWithTabs()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    h.controller->setCurrentEditor(MainEditor::States);
    QVERIFY(w->tabBar->isHidden());
    w->tabBar->addTab("a.cns");
    // The same editor is selected again, so the bar is checked after a call that changes no
    // editor.
    h.controller->setCurrentEditor(MainEditor::States);
    QVERIFY(!w->tabBar->isHidden());
    w->tabBar->removeTab(0);
    h.controller->setCurrentEditor(MainEditor::Definitions);
    QVERIFY(w->tabBar->isHidden());
}

void TestTextWorkspace::viewStatesWrittenBack()
{
    auto h = std::make_unique<Harness>();
    // Both states are set to the opposite of what they start with, so values that were merely left
    // alone in the configuration can't pass.
    h->workspace->sctrlListAction->setChecked(false);
    h->workspace->textBarAction->setChecked(true);
    QMugenModel& config = h->config;
    // Only the controller ends here. The configuration belongs to the harness and can still be
    // read afterwards.
    h->controller.reset();
    QCOMPARE(config.value("show_sctrl_list").toBool(), false);
    QCOMPARE(config.value("show_text_bar").toBool(), true);
}

void TestTextWorkspace::errorList()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    PlainDocument document("zero\none\ntwo\nthree and more\nfour");
    // Adds a mark of two characters to a block. The block's data is created on first use and then
    // belongs to the block; the marks are copied, extended and set again, so earlier ones stay in
    // front.
    auto mark = [&](int block, bool error, int start, const QString& text) {
        QTextBlock b = document.findBlockByNumber(block);
        auto* data = static_cast<QTextEditorBlockData*>(b.userData());
        if (!data) {
            data = new QTextEditorBlockData;
            b.setUserData(data);
        }
        QVector<TextBlockMessage> marks = data->messages();
        marks.append({error, start, start + 2, text});
        data->setMessages(marks);
    };
    // Block 3 is marked before block 1, so the list can't pass by keeping the order in which the
    // marks were made.
    mark(3, true, 5, "error in three");
    mark(1, false, 0, "warning in one");
    // Two marks in one block keep the block's order, not the columns'.
    mark(3, false, 9, "second in three");
    mark(3, true, 1, "third in three");
    w->editor->setDocument(&document);
    w->updateErrorList();

    QComboBox* list = w->errorCombo;
    QCOMPARE(list->count(), 4);
    // Each row names its line, counted from 1.
    const QStringList texts{"Line 2: warning in one", "Line 4: error in three", "Line 4: second in three",
                            "Line 4: third in three"};
    const QList<QPoint> places{{1, 0}, {3, 5}, {3, 9}, {3, 1}};
    const QList<bool> errors{false, true, false, true};
    const QImage errorImage = QIcon(":/imgs/Imgs/error.png").pixmap(16).toImage();
    const QImage warningImage = QIcon(":/imgs/Imgs/warn.png").pixmap(16).toImage();
    // The two images must load and differ first; otherwise the comparison of the icons below would
    // hold for the wrong icon too.
    QVERIFY(!errorImage.isNull() && !warningImage.isNull() && errorImage != warningImage);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(list->itemText(i), texts.at(i));
        QCOMPARE(list->itemData(i).toPoint(), places.at(i));
        QCOMPARE(list->itemIcon(i).pixmap(16).toImage(), errors.at(i) ? errorImage : warningImage);
    }

    h.window.show();
    // hasFocus() is true only in the active window, so the test waits for that. The list takes the
    // focus first, so that errorActivated has to move it to the editor.
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    list->setFocus();
    // Row 1 holds (3, 5): the cursor must land in block 3 at column 5.
    w->errorActivated(1);
    QCOMPARE(w->editor->textCursor().blockNumber(), 3);
    QCOMPARE(w->editor->textCursor().positionInBlock(), 5);
    QVERIFY(!w->editor->textCursor().hasSelection());
    QVERIFY(w->editor->hasFocus());

    // A document without marks empties the list.
    PlainDocument plain("nothing\nhere");
    w->editor->setDocument(&plain);
    w->updateErrorList();
    QCOMPARE(list->count(), 0);
    // The local documents are destroyed before the harness, as they were declared after it.
    // Passing null makes the editor create a document of its own, so it does not keep one that is
    // gone.
    w->editor->setDocument(nullptr);
}

void TestTextWorkspace::staleErrorEntry()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    PlainDocument document("a\nb\ncdefghij");
    w->editor->setDocument(&document);
    // The entries are made by hand to be out of date. The document has the blocks 0 to 2, so block
    // 7 does not exist; block 2 does, but with its 8 characters it has no column 40.
    w->errorCombo->addItem("gone", QPoint(7, 0));
    w->errorCombo->addItem("shorter", QPoint(2, 40));
    QTextCursor start(&document);
    w->editor->setTextCursor(start);
    w->errorActivated(0);
    QCOMPARE(w->editor->textCursor().position(), 0);
    // The text got shorter since: the cursor goes to the block's end.
    w->errorActivated(1);
    QCOMPARE(w->editor->textCursor().blockNumber(), 2);
    QCOMPARE(w->editor->textCursor().positionInBlock(), 8);
    // Index -1 is what a combo box without a current entry reports. It must leave the cursor
    // alone.
    w->errorActivated(-1);
    QCOMPARE(w->editor->textCursor().blockNumber(), 2);
    w->editor->setDocument(nullptr);
}

void TestTextWorkspace::modifiedOnceAfterManySwitches()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    PlainDocument document;
    w->editor->setDocument(&document);
    // Each switch may activate the page again. If an activation added another connection to the
    // document, the single change below would be relayed several times.
    for (int i = 0; i < 5; ++i) {
        h.controller->setCurrentEditor(MainEditor::Definitions);
        h.controller->setCurrentEditor(MainEditor::Commands);
    }
    QSignalSpy spy(w, &QTextWorkspace::modified);
    // The recording editor's flag is set by hand, and before the document's: the panel's title is
    // refreshed by the relayed signal and reads the editor's flag at that moment.
    h.editors.at(1)->modified = true;
    document.setModified(true);
    QCOMPARE(spy.count(), 1);
    // The left panel's title follows the editor's flag.
    QVERIFY(h.controller->leftPanel()->title().endsWith('*'));
    document.setModified(false);
    QCOMPARE(spy.count(), 2);
    // Away from the page nothing is relayed.
    w->deactivate();
    // The document was set to unmodified above, so this is a real change that does send its
    // signal. The count stays at 2 because the page no longer passes it on.
    document.setModified(true);
    QCOMPARE(spy.count(), 2);
    w->editor->setDocument(nullptr);
}

void TestTextWorkspace::editorOptions_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("switchesOn");
    QTest::addColumn<QColor>("paren");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("line");
    QTest::addColumn<QColor>("blockRange");
    QTest::addColumn<QColor>("parenRange");
    // The bold and italic columns are about "paren". Plain marks only "paren_range" as bold, so
    // false is expected here; colours missing from a set are expected as black.
    QTest::newRow("set without paren") << "Plain" << true << QColor(Qt::black) << false << false << QColor(1, 2, 3)
                                       << QColor(4, 5, 6) << QColor(7, 8, 9);
    QTest::newRow("paren bold italic") << "Full" << false << QColor(200, 0, 0) << true << true << QColor(Qt::black)
                                       << QColor(Qt::black) << QColor(Qt::black);
}

// The options are applied to an editor outside the page, so what arrives there can come only from
// the configuration and the loaded colour set. The last check makes sure that looking up a missing
// "paren" does not insert it into the set.
void TestTextWorkspace::editorOptions()
{
    QFETCH(QString, set);
    QFETCH(bool, switchesOn);
    QFETCH(QColor, paren);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QColor, line);
    QFETCH(QColor, blockRange);
    QFETCH(QColor, parenRange);
    Harness h;
    QVERIFY(h.colours->load(set));
    for (const char* key : {"code_line_numbers", "code_highlight_line", "code_highlight_blocks", "code_folding_markers",
                            "code_paren_matching"})
        h.config.value(QLatin1String(key)) = switchesOn;
    // This switch is turned against the other four, so taking one option for another shows up in
    // either row.
    h.config.value("code_highlight_blocks") = !switchesOn;

    QTextEditor editor;
    QTextWorkspace::applyEditorOptions(&editor);
    QCOMPARE(editor.showLineNumbers, switchesOn);
    QCOMPARE(editor.highlightCurrentLine, switchesOn);
    QCOMPARE(editor.highlightBlocks, !switchesOn);
    QCOMPARE(editor.showFoldingMarkers, switchesOn);
    QCOMPARE(editor.matchParentheses, switchesOn);
    QCOMPARE(editor.currentLineColor, line);
    QCOMPARE(editor.blockRangeColor, blockRange);
    QCOMPARE(editor.parenthesisFormat.foreground().color(), paren);
    // An unset brush also reports black as its colour. The solid style proves that a foreground
    // was really set, which the row without "paren" could not show otherwise.
    QCOMPARE(editor.parenthesisFormat.foreground().style(), Qt::SolidPattern);
    QCOMPARE(editor.parenthesisFormat.fontWeight(), bold ? int(QFont::Bold) : int(QFont::Normal));
    QCOMPARE(editor.parenthesisFormat.fontItalic(), italic);
    QCOMPARE(editor.parenthesisRangeFormat.background().color(), parenRange);
    // The range's own bold flag is not used.
    QVERIFY(!editor.parenthesisRangeFormat.hasProperty(QTextFormat::FontWeight));
    // Nothing is added to the user's set.
    QVERIFY(!h.colours->colors.contains("paren") || set == "Full");
}

void TestTextWorkspace::applyConfigWithoutProjects()
{
    Harness h;
    ProgressWatch watch;
    h.config.value("font_name") = "Monospace";
    h.config.value("font_size") = 13;
    // With no project open there is nothing to step through, so no progress dialog may appear, but
    // the shared formats must still take the new font.
    h.workspace->applyConfig();
    QVERIFY(watch.maximums.isEmpty());
    QCOMPARE(textFormats->font.family(), QStringLiteral("Monospace"));
    QCOMPARE(textFormats->font.pointSize(), 13);
    QVERIFY(textFormats->font.fixedPitch());
    QCOMPARE(h.workspace->textToolBar->iconSize(), QSize(16, 16));
}

void TestTextWorkspace::applyConfigOverEveryDocument()
{
    Harness h;
    QVERIFY(writeFile(h.folder.file("small/small.def"), SmallCharacter));
    QVERIFY(writeFile(h.folder.file("small/small.cns"), "; states\r\n[Statedef 0]\r\n"));
    QVERIFY(writeFile(h.folder.file("small/more.cns"), "; more\r\n[Statedef 1]\r\n"));
    QVERIFY(writeFile(h.folder.file("small/small.cmd"), "; commands\r\n"));
    // The character is opened before the colour set is loaded, so its documents still have to be
    // brought to the new colours by applyConfig. The two new projects join it.
    h.controller->openProject(h.folder.file("small/small.def"));
    h.controller->newProject(false);
    h.controller->newProject(false);
    QCOMPARE(h.controller->projects().size(), 3);
    QProject* small = h.controller->projects().at(0);
    QCOMPARE(small->statesCount(), 2);

    QList<QSyntaxTextEditor*> documents;
    for (QProject* project : h.controller->projects()) {
        documents << project->definitions() << project->commands();
        for (int i = 0; i < project->statesCount(); ++i)
            documents << project->states(i);
    }
    // The opened project has four documents: definitions, commands and two states. The remaining
    // four are the definitions and commands of the two new projects, which have no states.
    QCOMPARE(documents.size(), 8);

    QVERIFY(h.colours->load("Full"));
    h.config.value("font_name") = "Monospace";
    h.config.value("font_size") = 15;
    ProgressWatch watch;
    h.prompt.buttons.clear();
    h.workspace->applyConfig();
    // The dialog counts projects, not documents: 3 rather than 8. A list with one entry also means
    // that there was one dialog.
    QCOMPARE(watch.maximums, QList<int>{3});
    // The dialog closes once the last project is done.
    QCOMPARE(watch.values, QList<int>{3});
    for (QSyntaxTextEditor* document : std::as_const(documents)) {
        QCOMPARE(document->document->defaultFont().family(), QStringLiteral("Monospace"));
        QCOMPARE(document->document->defaultFont().pointSize(), 15);
    }
    // The new comment colour reached a document that was highlighted before.
    const QTextBlock first = small->states(0)->document->firstBlock();
    // The first block is "; states", a comment from its first character, so its first format range
    // has to carry the comment colour of Full.
    const QList<QTextLayout::FormatRange> ranges = first.layout()->formats();
    QVERIFY(!ranges.isEmpty());
    QCOMPARE(ranges.first().format.foreground().color(), QColor(10, 20, 30));
}

namespace {
// Shows the text in the page's editor with the cursor at the position.
void showText(QTextWorkspace* w, const QString& text, int position = 0, int anchor = -1)
{
    // Setting the text replaces the blocks and the undo history. Marks therefore have to be added
    // after this call, and undo in a test can't reach behind it.
    w->editor->setPlainText(text);
    QTextCursor cursor(w->editor->document());
    // Without an anchor both ends go to the position and nothing is selected. Otherwise the first
    // call places both ends and the second moves only the cursor, so position 0 with anchor 3
    // gives a backwards selection.
    cursor.setPosition(anchor < 0 ? position : anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    w->editor->setTextCursor(cursor);
}

// Puts marks into a block: kind 'e' error or 'w' warning, start, end.
void addMark(QTextWorkspace* w, int blockNumber, char kind, int start, int end)
{
    QTextBlock block = w->editor->document()->findBlockByNumber(blockNumber);
    auto* data = QTextEditorBlockData::of(block);
    // A block may have no data yet. New data belongs to the block once it is set; existing marks
    // are kept and the new one goes behind them.
    if (!data) {
        data = new QTextEditorBlockData;
        block.setUserData(data);
    }
    TextBlockMessage mark;
    mark.isError = kind == 'e';
    mark.start = start;
    mark.end = end;
    QVector<TextBlockMessage> marks = data->messages();
    marks.append(mark);
    data->setMessages(marks);
}

std::function<int(QDialog*)> acceptNumber(int number)
{
    return [number](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("spinBox")->setValue(number);
        return int(QDialog::Accepted);
    };
}
}  // namespace

void TestTextWorkspace::goToLine_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("answer");  // to the question; 0 when none is expected
    QTest::addColumn<int>("block");
    QTest::newRow("inside") << 4 << 0 << 3;
    QTest::newRow("last line") << 10 << 0 << 9;
    QTest::newRow("beyond, Yes") << 25 << int(QMessageBox::Yes) << 9;
    // Ten lines have the blocks 0 to 9, so 11 is no real target here. It stands for "the cursor
    // stays where it was".
    QTest::newRow("beyond, No") << 25 << int(QMessageBox::No) << 11;
}

void TestTextWorkspace::goToLine()
{
    QFETCH(int, asked);
    QFETCH(int, answer);
    QFETCH(int, block);
    Harness h;
    QTextWorkspace* w = h.workspace;
    QStringList lines;
    for (int i = 1; i <= 10; ++i)
        lines << QStringLiteral("line %1").arg(i);
    // The dialog opens on the cursor's line; cancelling it moves nothing.
    showText(w, lines.join('\n') + "\nx\ny", 0);
    // The text has twelve lines at first. With the cursor in block 11 the dialog must offer 12, as
    // lines are counted from 1.
    w->editor->setTextCursor(QTextCursor(w->editor->document()->findBlockByNumber(11)));
    int shown = 0;
    h.prompt.dialogs << [&shown](QDialog* dialog) {
        shown = dialog->findChild<QSpinBox*>("spinBox")->value();
        return int(QDialog::Rejected);
    };
    h.action("txt_goto")->trigger();
    QCOMPARE(shown, 12);
    QCOMPARE(w->editor->textCursor().blockNumber(), 11);

    // Ten lines; the cursor stays on the last block when nothing moves it.
    w->editor->setPlainText(lines.join('\n'));
    w->editor->moveCursor(QTextCursor::End);
    const int before = w->editor->textCursor().blockNumber();
    h.prompt.dialogs << acceptNumber(asked);
    if (answer)
        h.prompt.buttons << QMessageBox::StandardButton(answer);
    // The dialog cancelled above is removed from the record, so that only the calls of this run
    // are compared.
    h.prompt.calls.clear();
    w->goToLine();
    if (answer) {
        QCOMPARE(h.prompt.kinds(), (QStringList{"exec", "question"}));
        QCOMPARE(h.prompt.calls.at(1).title, QStringLiteral("Go to line..."));
        QCOMPARE(h.prompt.calls.at(1).text, QStringLiteral("Invalid line! Do you want go to the last line?"));
    } else {
        QCOMPARE(h.prompt.kinds(), QStringList{"exec"});
    }
    QCOMPARE(w->editor->textCursor().blockNumber(), block == 11 ? before : block);
    // The rows ending in block 9 start there too, so the block alone would prove nothing. The
    // change from column 7 to 0 shows that the cursor was moved.
    if (block != 11)
        QCOMPARE(w->editor->textCursor().positionInBlock(), 0);
}

void TestTextWorkspace::commentToggle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("again");  // after a second toggle
    // The first line has no ";", so each line gets one, even ";y", which becomes ";;y". Because of
    // that the second toggle can take one away from each line and restore the text.
    QTest::newRow("first decides: comment") << "x\n;y\nz" << 0 << 6 << ";x\n;;y\n;z" << "x\n;y\nz";
    QTest::newRow("and back") << ";x\n;;y\n;z" << 0 << 9 << "x\n;y\nz" << ";x\n;;y\n;z";
    // The first line has a ";", so one is taken from each line that has it, and "b" stays as it
    // is. The way back is not exact: the next toggle finds "a" bare and comments "b" as well.
    QTest::newRow("uncomment") << ";a\nb\n;;c" << 0 << 8 << "a\nb\n;c" << ";a\n;b\n;;c";
    // Position 4 is column 0 of "c". A selection ending there covers nothing of that line, so the
    // line is left out.
    QTest::newRow("ends at column 0") << "a\nb\nc" << 0 << 4 << ";a\n;b\nc" << "a\nb\nc";
    // The selection ends at column 1 of ";b". Taking the ";" away would leave the end at column 0,
    // where the line no longer counts; the second toggle expects both lines back, so the selection
    // must still cover it.
    QTest::newRow("ends behind a ; taken away") << ";a\n;b" << 0 << 4 << "a\nb" << ";a\n;b";
    QTest::newRow("starts inside a line") << "ab\ncd\ne" << 1 << 4 << ";ab\n;cd\ne" << "ab\ncd\ne";
    QTest::newRow("cursor inside a line") << "a\nbc\nd" << 3 << 3 << "a\n;bc\nd" << "a\nbc\nd";
    // With no selection and the cursor at column 0 nothing is toggled, as opposed to the row
    // before, where the cursor is inside the line.
    QTest::newRow("cursor at column 0") << "a\nbc" << 2 << 2 << "a\nbc" << "a\nbc";
    // Only a ";" at column 0 counts as the toggle's own, so this line counts as not commented and
    // gets another one in front.
    QTest::newRow("blanks before ;") << "  ;a" << 1 << 1 << ";  ;a" << "  ;a";
    QTest::newRow("backwards selection") << "a\nb" << 3 << 0 << ";a\n;b" << "a\nb";
}

// A toggle keeps the selection over the lines it covered, so the next one
// takes the same lines back, and each toggle is one undo step.
void TestTextWorkspace::commentToggle()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, expected);
    QFETCH(QString, again);
    Harness h;
    QTextWorkspace* w = h.workspace;
    showText(w, text, position, anchor);
    h.action("txt_comment")->trigger();
    QCOMPARE(w->editor->toPlainText(), expected);
    const QTextCursor after = w->editor->textCursor();
    QCOMPARE(after.hasSelection(), anchor != position);
    // The direction is kept too: a selection made backwards has its cursor before the anchor
    // again.
    if (after.hasSelection())
        QCOMPARE(after.position() < after.anchor(), position < anchor);
    h.action("txt_comment")->trigger();
    QCOMPARE(w->editor->toPlainText(), again);
    // A toggle that changed nothing has left no undo step, so undoing would go wrong for the row
    // at column 0. The same holds for the check below.
    if (again != expected) {
        w->editor->document()->undo();
        QCOMPARE(w->editor->toPlainText(), expected);
    }
    if (expected != text) {
        w->editor->document()->undo();
        QCOMPARE(w->editor->toPlainText(), text);
    }
}

void TestTextWorkspace::markNavigation_data()
{
    // Three lines "0123456789"; marks e(block,start,end) and w(...).
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("from");  // cursor position in the document
    QTest::addColumn<int>("to");
    // Errors at 0:2-5, 0:7-9, 2:3-6; a warning at 1:4-6 (line starts at 0, 11, 22).
    QTest::newRow("next from a mark's first char") << "txt_next_error" << 2 << 7;
    QTest::newRow("next before a mark") << "txt_next_error" << 1 << 2;
    // The warning at 15 (11 + 4) lies in between but is no error, so the target is the error in
    // the third line, at 22 + 3 = 25.
    QTest::newRow("next skips warnings across lines") << "txt_next_error" << 8 << 25;
    QTest::newRow("next, none left: no wrap") << "txt_next_error" << 26 << 26;
    // Going back, a mark counts when it ends at or before the cursor. The one from 7 to 9 contains
    // position 8 and is passed over, while from 9, in the next row, it is the target.
    QTest::newRow("previous from inside a mark") << "txt_prev_error" << 8 << 2;
    QTest::newRow("previous right after a mark") << "txt_prev_error" << 9 << 7;
    QTest::newRow("previous across lines") << "txt_prev_error" << 24 << 7;
    QTest::newRow("previous, none left: no wrap") << "txt_prev_error" << 3 << 3;
    QTest::newRow("next deprecation") << "txt_next_deprecation" << 0 << 15;
    QTest::newRow("previous deprecation") << "txt_prev_deprecation" << 30 << 15;
    // The cursor is on the start of the only warning; there is no other, and the search does not
    // begin again at the top.
    QTest::newRow("no further deprecation") << "txt_next_deprecation" << 15 << 15;
}

void TestTextWorkspace::markNavigation()
{
    QFETCH(QString, command);
    QFETCH(int, from);
    QFETCH(int, to);
    Harness h;
    QTextWorkspace* w = h.workspace;
    showText(w, "0123456789\n0123456789\n0123456789", from);
    addMark(w, 0, 'e', 2, 5);
    addMark(w, 0, 'e', 7, 9);
    addMark(w, 1, 'w', 4, 6);
    addMark(w, 2, 'e', 3, 6);
    h.action(command.toLatin1().constData())->trigger();
    QCOMPARE(w->editor->textCursor().position(), to);
    QVERIFY(!w->editor->textCursor().hasSelection());
}

void TestTextWorkspace::readOnlyEditorIgnoresCommands()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    // The selection runs backwards from 3 to 0, so a command that touched the cursor would show in
    // the position or the anchor.
    showText(w, "a\nb", 0, 3);
    addMark(w, 1, 'e', 0, 1);
    w->editor->setReadOnly(true);
    for (const char* key : {"txt_comment", "txt_next_error", "txt_goto", "code_snippet_insert"})
        h.action(key)->trigger();
    // Templates can also be inserted without an action, by a double click in the list, so that way
    // is tried as well.
    w->insertSCtrl(h.templates->index(0, 0));
    QCOMPARE(w->editor->toPlainText(), QStringLiteral("a\nb"));
    QCOMPARE(w->editor->textCursor().position(), 0);
    QCOMPARE(w->editor->textCursor().anchor(), 3);
    // Not even the dialog for the line number may open. No answer has been prepared for one.
    QVERIFY(h.prompt.calls.isEmpty());
}

void TestTextWorkspace::snippetCursor_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("cursor");
    // The first line break and the common indentation are dropped, and so are both CURSOR words.
    // The cursor goes to the place of the first, behind "foo(", which is 4.
    QTest::newRow("two markers") << QByteArray("\n\t\tfoo(CURSOR)\n\t\tCURSOR\n\t") << "foo()\n\n" << 4;
    // Without a marker the cursor goes behind the inserted text. "a = 1" has five characters and
    // gets a line break, which makes 6.
    QTest::newRow("no marker") << QByteArray("a = 1") << "a = 1\n" << 6;
}

void TestTextWorkspace::snippetCursor()
{
    QFETCH(QByteArray, code);
    QFETCH(QString, inserted);
    QFETCH(int, cursor);
    Harness h;
    QTextWorkspace* w = h.workspace;
    writeFile(h.folder.file("snippets/Two.xml"), "<snippet><code>" + code + "</code></snippet>");
    // The manager has read its folder already, so it learns of the new file only through this
    // call. "Two" comes second, which makes it index 1 below.
    h.snippets->reload();
    QCOMPARE(h.snippets->names, (QStringList{"One", "Two"}));
    // Anchor 1 and position 3 select "x]", so "[" and "y" must remain around the snippet.
    showText(w, "[x]y", 3, 1);
    // Choosing the entry in the box inserts it at once, over the selection.
    w->snippetCombo->setCurrentIndex(1);
    QCOMPARE(w->editor->toPlainText(), QStringLiteral("[x]y"));
    w->snippetCombo->activated(1);
    QCOMPARE(w->editor->toPlainText(), "[" + inserted + "y");
    QCOMPARE(w->editor->textCursor().position(), 1 + cursor);
    // The toolbar command runs the entry the box shows.
    showText(w, QString(), 0);
    h.action("code_snippet_insert")->trigger();
    QCOMPARE(w->editor->toPlainText(), inserted);
    QCOMPARE(w->editor->textCursor().position(), cursor);
}

void TestTextWorkspace::snippetEditorEntryPoints()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    // A new snippet takes the selection as its code, even when it names a file.
    const QString path = h.folder.file("snippets/One.xml");
    // The selected text is the path of an existing snippet file. If it were taken for a file name,
    // the dialog would show that file's code, "x", instead of the path.
    showText(w, path + "\nrest", int(path.size()), 0);
    QString code;
    h.prompt.dialogs << [&code](QDialog* dialog) {
        code = dialog->findChild<QPlainTextEdit*>("snipEdit")->toPlainText();
        return int(QDialog::Rejected);
    };
    h.action("code_snippet_new")->trigger();
    QCOMPARE(code, path);
    // Edit opens the file of the shown entry.
    QString bound;
    h.prompt.dialogs << [&bound, &code](QDialog* dialog) {
        // The dialog must be bound to the file it was opened from, not just show its code.
        bound = static_cast<SnipDlg*>(dialog)->fileName;
        code = dialog->findChild<QPlainTextEdit*>("snipEdit")->toPlainText();
        return int(QDialog::Rejected);
    };
    h.action("code_snippet_edit")->trigger();
    QCOMPARE(code, QStringLiteral("x\n"));
    QCOMPARE(bound, path);
    QCOMPARE(h.prompt.kinds(), (QStringList{"exec", "exec"}));
}

void TestTextWorkspace::templateNewEditDelete()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    // Turned off so that the first deletion below runs without a question; the end of the test
    // turns it on again.
    h.config.value("confirm_delete") = false;
    const QString folder = h.templates->folder;
    const QString path = folder + "/Guard.sctrl";
    QString started;
    h.prompt.dialogs << [&started](QDialog* dialog) {
        auto* editor = static_cast<SCtrlEdit*>(dialog)->editor;
        started = editor->toPlainText();
        editor->setPlainText("[State Guard]\ntype = HitBy\nvalue = SCA é");
        return int(QDialog::Accepted);
    };
    // The answer to the file dialog that follows once the template has been accepted. The editing
    // dialog is call 0, the file dialog call 1.
    h.prompt.fileNames << path;
    h.action("st_sctrl_new")->trigger();
    QCOMPARE(started, QStringLiteral("[State ]\ntype = "));
    QCOMPARE(h.prompt.calls.at(1).kind, QStringLiteral("save"));
    QCOMPARE(h.prompt.calls.at(1).title, QStringLiteral("Save"));
    QCOMPARE(h.prompt.calls.at(1).dir, folder);
    QCOMPARE(h.prompt.calls.at(1).text, QStringLiteral("State controller (*.sctrl)"));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The bytes are compared, not the text: the file is UTF-8, the line breaks stay "\n" and none
    // is added at the end.
    QCOMPARE(written.readAll(), QByteArray("[State Guard]\ntype = HitBy\nvalue = SCA \xc3\xa9"));
    written.close();
    // The list has picked up the new file without a reload by the test, and "Guard" sorts before
    // "HitDef". Saving does not select the new template.
    QCOMPARE(h.templates->names, (QStringList{"Guard", "HitDef"}));
    QVERIFY(!w->selectedSCtrl.isValid());

    // Cancel in Edit leaves the file as it was.
    const QModelIndex guard = h.templates->index(0, 0);
    // Edit and Delete work on the template that was clicked last, so a click has to come first.
    w->sctrlList->clicked(guard);
    QCOMPARE(w->selectedSCtrl, guard);
    h.prompt.dialogs << [&started](QDialog* dialog) {
        auto* editor = static_cast<SCtrlEdit*>(dialog)->editor;
        started = editor->toPlainText();
        editor->setPlainText("changed");
        return int(QDialog::Rejected);
    };
    h.action("st_sctrl_edit")->trigger();
    QCOMPARE(started, QStringLiteral("[State Guard]\ntype = HitBy\nvalue = SCA é"));
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("[State Guard]\ntype = HitBy\nvalue = SCA \xc3\xa9"));
    written.close();

    // Double click inserts the template at the cursor.
    showText(w, "x", 1);
    w->sctrlList->doubleClicked(guard);
    QCOMPARE(w->editor->toPlainText(), QStringLiteral("x[State Guard]\ntype = HitBy\nvalue = SCA é"));

    // Delete without confirmation; then Edit and Delete wait for a new click.
    h.prompt.calls.clear();
    h.action("st_sctrl_delete")->trigger();
    QVERIFY(!QFile::exists(path));
    QCOMPARE(h.templates->names, QStringList{"HitDef"});
    QVERIFY(!w->selectedSCtrl.isValid());
    // After the deletion HitDef has moved up to row 0. If the old selection were kept, these two
    // commands would open or delete HitDef, which the user never clicked.
    h.action("st_sctrl_edit")->trigger();
    h.action("st_sctrl_delete")->trigger();
    QVERIFY(h.prompt.calls.isEmpty());
    QVERIFY(QFile::exists(folder + "/HitDef.sctrl"));

    // With confirmation, No keeps the file.
    h.config.value("confirm_delete") = true;
    w->selectSCtrl(h.templates->index(0, 0));
    h.prompt.buttons << QMessageBox::No;
    h.action("st_sctrl_delete")->trigger();
    QCOMPARE(h.prompt.kinds(), QStringList{"question"});
    QCOMPARE(h.prompt.calls.first().text, QStringLiteral("Do you really want to delete the state controller?"));
    QVERIFY(QFile::exists(folder + "/HitDef.sctrl"));
}

void TestTextWorkspace::templateWriteFailureKeepsText()
{
    Harness h;
    // The folder does not exist, so the file can't be opened for writing.
    const QString bad = h.folder.file("no/such/folder/x.sctrl");
    const QString good = h.templates->folder + "/Second.sctrl";
    QStringList shown;
    // Two answers are prepared: the first types "kept", the second accepts what it finds. So
    // "kept" can reach the file only if the page carried the text over to the second dialog.
    for (int i = 0; i < 2; ++i)
        h.prompt.dialogs << [&shown, i](QDialog* dialog) {
            auto* editor = static_cast<SCtrlEdit*>(dialog)->editor;
            shown << editor->toPlainText();
            if (i == 0)
                editor->setPlainText("kept");
            return int(QDialog::Accepted);
        };
    h.prompt.fileNames << bad << good;
    h.action("st_sctrl_new")->trigger();
    // A failed write warns and starts again with the editor, then asks for a path anew. It neither
    // gives up nor asks for the path alone.
    QCOMPARE(h.prompt.kinds(), (QStringList{"exec", "save", "warning", "exec", "save"}));
    QVERIFY(h.prompt.calls.at(2).text.contains(bad));
    // The editor came back with the edited text, which the second path got.
    QCOMPARE(shown, (QStringList{"[State ]\ntype = ", "kept"}));
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
}

// Creates the QApplication the widgets need and runs the test class. As the class is declared in a
// .cpp file, its moc output has to be included below.
QTEST_MAIN(TestTextWorkspace)
#include "tst_qtextworkspace.moc"
