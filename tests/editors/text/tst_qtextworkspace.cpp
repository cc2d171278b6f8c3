// The text page: its controls and menus, the bars each text editor shows,
// the error list, and the options and colours it gives code editors and
// documents.

#include "app/interface/actions/qaction2.h"
#include "app/interface/qinterface.h"
#include "app/interface/controls/qinterfacecontrolaction.h"
#include "app/interface/controls/qpanelwidget.h"
#include "app/project/qproject.h"
#include "app/core/qmugenmodel.h"
#include "editors/text/qtextworkspace.h"
#include "syntax/qsyntaxprocessor.h"
#include "syntax/qtextformats.h"
#include "tests/app/interface/recordingcomponents.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "texteditor/colorsets/qcolorsetmanager.h"
#include "texteditor/editor/qtexteditor.h"
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/sctrls/qsctrlmanager.h"
#include "texteditor/snippets/qsnippetmanager.h"

#include <QComboBox>
#include <QFile>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTabBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A document the code editor can show, holding the text.
struct PlainDocument : QTextDocument
{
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
    ProgressWatch() { qApp->installEventFilter(this); }
    ~ProgressWatch() override { qApp->removeEventFilter(this); }
    QList<int> maximums;
    QList<int> values;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(object);
        if (dialog && event->type() == QEvent::Show)
            maximums << dialog->maximum();
        if (dialog && event->type() == QEvent::Hide)
            values << dialog->value();
        return false;
    }
};

const QByteArray SmallCharacter = "[Info]\r\nname = \"Small\"\r\nmugenversion = 1.0\r\n[Files]\r\n"
                                  "cmd = small.cmd\r\nst = small.cns\r\nst1 = more.cns\r\n";

struct Harness
{
    TempAppFolder folder;
    ScriptedPrompt prompt;
    QMugenModel config;
    QStringList log;
    QTextFormats formats;
    QMainWindow window;
    std::unique_ptr<QColorsetManager> colours;
    std::unique_ptr<QSnippetManager> snippets;
    std::unique_ptr<QSCtrlManager> templates;
    std::unique_ptr<QInterface> controller;
    QTextWorkspace* workspace = nullptr;
    QList<RecordingEditor*> editors;

    Harness()
    {
        config.setDefaults();
        QMugenModel::setInstance(&config);
        textFormats = &formats;
        writeFile(folder.file("colorsets/Plain.xml"),
                  "<colors><color name=\"line\" value=\"1,2,3\"/><color name=\"block_range\" value=\"4,5,6\"/>"
                  "<color name=\"paren_range\" value=\"7,8,9\" bold=\"true\"/>"
                  "<color name=\"comment\" value=\"0,128,0\"/></colors>");
        writeFile(folder.file("colorsets/Full.xml"),
                  "<colors><color name=\"paren\" value=\"200,0,0\" bold=\"true\" italic=\"true\"/>"
                  "<color name=\"comment\" value=\"10,20,30\"/></colors>");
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
        controller = std::make_unique<QInterface>(&window);
        QInterface::setInstance(controller.get());
        workspace = new QTextWorkspace;
        controller->addWorkspace(workspace);
        editors = {new RecordingEditor(&log, 0, "editor_def", "definitions", 3, 0, 15, 64),
                   new RecordingEditor(&log, 3, "editor_cmd", "commands", 3, 0, 1, 195),
                   new RecordingEditor(&log, 4, "editor_st", "states", 11, 0, 1, 200)};
        for (RecordingEditor* editor : std::as_const(editors))
            controller->addEditor(editor);
    }
    ~Harness()
    {
        controller.reset();
        QInterface::setInstance(nullptr);
        QSCtrlManager::setInstance(nullptr);
        QSnippetManager::setInstance(nullptr);
        QColorsetManager::setInstance(nullptr);
        textFormats = nullptr;
        QMugenModel::setInstance(nullptr);
    }
    QAction2* action(const char* key) { return controller->actions()->find(QLatin1String(key)); }
};
}  // namespace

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
};

void TestTextWorkspace::initTestCase()
{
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
    QCOMPARE(w->textToolBar->widgetForAction(w->textToolBar->actions().first()), w->snippetCombo);
    QCOMPARE(w->textToolBar->widgetForAction(w->textToolBar->actions().last()), w->errorCombo);
    QCOMPARE(entries(w->sctrlToolBar->actions()), (QStringList{"st_sctrl_new", "st_sctrl_edit", "st_sctrl_delete"}));
    QCOMPARE(entries(w->codeMenu->actions()),
             (QStringList{"txt_goto", "txt_prev_error", "txt_next_error", "txt_prev_deprecation",
                          "txt_next_deprecation", "|", "txt_comment"}));
    const QList<QAction*> bar = h.window.menuBar()->actions();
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
    for (auto it = controls.cbegin(); it != controls.cend(); ++it) {
        auto* control = dynamic_cast<QInterfaceControlAction*>(h.controller->controls().value(it.key()));
        QVERIFY2(control, qPrintable(it.key()));
        QCOMPARE(control->action()->key(), it.value());
    }
    for (const char* key : {"code_snippet_insert", "st_sctrl_new"})
        QVERIFY2(!h.controller->controls().contains(key), key);

    // Texts and shortcut scopes.
    QCOMPARE(h.action("view_sctrl_list")->text(), QStringLiteral("State controller list"));
    QCOMPARE(h.action("txt_goto")->text(), QStringLiteral("Go to line..."));
    QVERIFY(h.action("view_sctrl_list")->isCheckable() && h.action("view_script_bar")->isCheckable());
    QVERIFY(!h.action("txt_goto")->isCheckable());
    QVERIFY(h.action("view_sctrl_list")->isEnabled() && h.action("view_script_bar")->isEnabled());
    // Their commands are not on this page: they cannot be triggered.
    for (const char* key : {"code_snippet_insert", "code_snippet_new", "code_snippet_edit", "st_sctrl_new",
                            "st_sctrl_edit", "st_sctrl_delete", "txt_goto", "txt_prev_error", "txt_next_error",
                            "txt_prev_deprecation", "txt_next_deprecation", "txt_comment"})
        QVERIFY2(!h.action(key)->isEnabled(), key);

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
    h.controller->setCurrentEditor(4);
    QVERIFY(w->isActive());
    QVERIFY(!w->sctrlList->isHidden());
    QVERIFY(!w->sctrlToolBar->isHidden());
    for (int id : {0, 3}) {
        h.controller->setCurrentEditor(id);
        QVERIFY(w->sctrlList->isHidden());
        QVERIFY(w->sctrlToolBar->isHidden());
        QVERIFY(w->sctrlListAction->isChecked());
    }
    h.controller->setCurrentEditor(4);
    w->sctrlListAction->setChecked(false);
    QVERIFY(w->sctrlList->isHidden());
    w->sctrlListAction->setChecked(true);
    QVERIFY(!w->sctrlList->isHidden());
    // No editor at all: the list is not allowed.
    h.controller->setCurrentEditor(8);
    w->activate();
    QVERIFY(w->sctrlList->isHidden());
}

void TestTextWorkspace::textToolbarFollowsItsAction()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    h.controller->setCurrentEditor(0);
    w->textBarAction->setChecked(true);
    QVERIFY(!w->textToolBar->isHidden());
    for (int id : {3, 4, 0})
        QVERIFY((h.controller->setCurrentEditor(id), !w->textToolBar->isHidden()));
    w->textBarAction->setChecked(false);
    QVERIFY(w->textToolBar->isHidden());
    h.controller->setCurrentEditor(4);
    QVERIFY(w->textToolBar->isHidden());
}

void TestTextWorkspace::textToolbarStartsHiddenWithoutSetting()
{
    Harness h;
    // "show_text_bar" has no default.
    QVERIFY(!h.config.config.contains("show_text_bar") || !h.config.config.value("show_text_bar").isValid());
    QVERIFY(!h.workspace->textBarAction->isChecked());
    h.controller->setCurrentEditor(4);
    QVERIFY(h.workspace->textToolBar->isHidden());
}

void TestTextWorkspace::tabBarShowsWithTabs()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    h.controller->setCurrentEditor(4);
    QVERIFY(w->tabBar->isHidden());
    w->tabBar->addTab("a.cns");
    h.controller->setCurrentEditor(4);
    QVERIFY(!w->tabBar->isHidden());
    w->tabBar->removeTab(0);
    h.controller->setCurrentEditor(0);
    QVERIFY(w->tabBar->isHidden());
}

void TestTextWorkspace::viewStatesWrittenBack()
{
    auto h = std::make_unique<Harness>();
    h->workspace->sctrlListAction->setChecked(false);
    h->workspace->textBarAction->setChecked(true);
    QMugenModel& config = h->config;
    h->controller.reset();
    QCOMPARE(config.value("show_sctrl_list").toBool(), false);
    QCOMPARE(config.value("show_text_bar").toBool(), true);
}

void TestTextWorkspace::errorList()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    PlainDocument document("zero\none\ntwo\nthree and more\nfour");
    auto mark = [&](int block, bool error, int start, const QString& text) {
        QTextBlock b = document.findBlockByNumber(block);
        auto* data = static_cast<QTextEditorBlockData*>(b.userData());
        if (!data) {
            data = new QTextEditorBlockData;
            b.setUserData(data);
        }
        data->messages.append({error, start, start + 2, text});
    };
    mark(3, true, 5, "error in three");
    mark(1, false, 0, "warning in one");
    // Two marks in one block keep the block's order, not the columns'.
    mark(3, false, 9, "second in three");
    mark(3, true, 1, "third in three");
    w->editor->setDocument(&document);
    w->updateErrorList();

    QComboBox* list = w->errorCombo;
    QCOMPARE(list->count(), 4);
    const QStringList texts{"warning in one", "error in three", "second in three", "third in three"};
    const QList<QPoint> places{{1, 0}, {3, 5}, {3, 9}, {3, 1}};
    const QList<bool> errors{false, true, false, true};
    const QImage errorImage = QIcon(":/imgs/Imgs/error.png").pixmap(16).toImage();
    const QImage warningImage = QIcon(":/imgs/Imgs/warn.png").pixmap(16).toImage();
    QVERIFY(!errorImage.isNull() && !warningImage.isNull() && errorImage != warningImage);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(list->itemText(i), texts.at(i));
        QCOMPARE(list->itemData(i).toPoint(), places.at(i));
        QCOMPARE(list->itemIcon(i).pixmap(16).toImage(), errors.at(i) ? errorImage : warningImage);
    }

    h.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
    list->setFocus();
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
    w->editor->setDocument(nullptr);
}

void TestTextWorkspace::staleErrorEntry()
{
    Harness h;
    QTextWorkspace* w = h.workspace;
    PlainDocument document("a\nb\ncdefghij");
    w->editor->setDocument(&document);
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
    for (int i = 0; i < 5; ++i) {
        h.controller->setCurrentEditor(0);
        h.controller->setCurrentEditor(3);
    }
    QSignalSpy spy(w, &QTextWorkspace::modified);
    h.editors.at(1)->modified = true;
    document.setModified(true);
    QCOMPARE(spy.count(), 1);
    // The left panel's title follows the editor's flag.
    QVERIFY(h.controller->leftPanel()->title().endsWith('*'));
    document.setModified(false);
    QCOMPARE(spy.count(), 2);
    // Away from the page nothing is relayed.
    w->deactivate();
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
    QTest::newRow("set without paren") << "Plain" << true << QColor(Qt::black) << false << false << QColor(1, 2, 3)
                                       << QColor(4, 5, 6) << QColor(7, 8, 9);
    QTest::newRow("paren bold italic") << "Full" << false << QColor(200, 0, 0) << true << true << QColor(Qt::black)
                                       << QColor(Qt::black) << QColor(Qt::black);
}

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
    QCOMPARE(documents.size(), 8);

    QVERIFY(h.colours->load("Full"));
    h.config.value("font_name") = "Monospace";
    h.config.value("font_size") = 15;
    ProgressWatch watch;
    h.prompt.buttons.clear();
    h.workspace->applyConfig();
    QCOMPARE(watch.maximums, QList<int>{3});
    // The dialog closes once the last project is done.
    QCOMPARE(watch.values, QList<int>{3});
    for (QSyntaxTextEditor* document : std::as_const(documents)) {
        QCOMPARE(document->document->defaultFont().family(), QStringLiteral("Monospace"));
        QCOMPARE(document->document->defaultFont().pointSize(), 15);
    }
    // The new comment colour reached a document that was highlighted before.
    const QTextBlock first = small->states(0)->document->firstBlock();
    const QList<QTextLayout::FormatRange> ranges = first.layout()->formats();
    QVERIFY(!ranges.isEmpty());
    QCOMPARE(ranges.first().format.foreground().color(), QColor(10, 20, 30));
}

QTEST_MAIN(TestTextWorkspace)
#include "tst_qtextworkspace.moc"
