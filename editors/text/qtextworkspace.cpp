/*
 * Builds the text page that the document editors share: the code editor with its snippet, error
 * and tab bars, the state controller list beside it, and the actions and menu that work on the
 * current text. The constructor creates and wires all of it, and the slots act on whichever
 * document the code editor holds at that moment. activate() works out what is visible from the two
 * check marks and the current editor's features, so a toggle just selects the current editor
 * again. Marks stored in the blocks' data feed both the error list and the jumps between marks.
 * applyConfig() carries fonts and colours to the editor and to the documents of the open projects.
 */
#include "editors/text/qtextworkspace.h"

#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/bases/qinterfaceeditor.h"
#include "interface/appearance/qpresetmanager.h"
#include "project/qproject.h"
#include "core/base/qappfolder.h"
#include "core/base/qprompt.h"
#include "core/base/helpers.h"
#include "core/base/savefile.h"
#include "editors/text/dialogs/gtotodlg.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprogress.h"
#include "syntax/qsyntaxprocessor.h"
#include "syntax/qtextformats.h"
#include "syntax/colorsets/qcolorsetmanager.h"
#include "texteditor/editor/qeditorextraarea.h"
#include "texteditor/editor/qtexteditor.h"
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/document/texteditstep.h"
#include "texteditor/sctrls/qsctrlmanager.h"
#include "texteditor/sctrls/sctrledit.h"
#include "texteditor/snippets/qsnippetmanager.h"
#include "texteditor/snippets/snipdlg.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Scope lists are passed as bare pointers without a length, so -1 has to close them.
const int Global[] = {7, -1};
const int StatesEditor[] = {4, -1};
const int TextEditors[] = {0, 3, 4, -1};

// Without a configuration the result is an invalid QVariant, which reads as false, 0 or an empty
// text, so callers need no test of their own.
QVariant setting(const char* key)
{
    QMugenModel* config = QMugenModel::instance();
    return config ? config->value(QLatin1String(key)) : QVariant();
}

QColorsetItem colourItem(const char* key)
{
    QColorsetManager* colours = QColorsetManager::instance();
    return colours ? colours->item(QLatin1String(key)) : QColorsetItem();
}

// The layout has no parent yet; addLayout() later gives it to the page's layout, which then owns
// it.
QVBoxLayout* column()
{
    auto* box = new QVBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

QAction2* commandAction(QActionManager* actions, const int* scopes, const char* key, int textId,
                        QObject* receiver, const char* slot)
{
    return actions->createAction(scopes, QLatin1String(key), textId, false, receiver, slot);
}

const char* const NewTemplateText = "[State ]\ntype = ";
}  // namespace

QTextWorkspace::QTextWorkspace()
{
    // The controller, its actions and the main window are used here without a test, so they have
    // to exist before the workspace is built.
    QInterface* controller = QInterface::instance();
    QActionManager* actions = controller->actions();
    QMainWindow* window = controller->mainWindow();

    // Both toggles share one slot. It ignores the value it is given, because activate() reads the
    // two check marks itself.
    sctrlListAction = actions->createAction(Global, QStringLiteral("view_sctrl_list"), 25, true, this,
                                            SLOT(showSctrlListTextBar(bool)));
    textBarAction = actions->createAction(Global, QStringLiteral("view_script_bar"), 26, true, this,
                                          SLOT(showSctrlListTextBar(bool)));

    container = new QWidget(window->centralWidget());
    textToolBar = new QToolBar(container);

    snippetCombo = new QComboBox(container);
    textToolBar->addWidget(snippetCombo);
    textToolBar->addAction(commandAction(actions, Global, "code_snippet_insert", 315, this, SLOT(snipInsert())));
    textToolBar->addAction(commandAction(actions, Global, "code_snippet_new", 316, this, SLOT(snipNew())));
    textToolBar->addAction(commandAction(actions, Global, "code_snippet_edit", 317, this, SLOT(snipEdit())));
    errorCombo = new QComboBox(container);
    textToolBar->addWidget(errorCombo);

    snippetCombo->setToolTip(tr("Code snippets"));
    snippetCombo->setMinimumWidth(200);
    // The combo box rows are the manager's rows; snipActivated() and snipEdit() pass them straight
    // on to it.
    if (QSnippetManager* snippets = QSnippetManager::instance())
        snippetCombo->setModel(snippets);
    errorCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Activated comes from a choice by the user. A signal for a changed index would also come when
    // updateErrorList() refills the box, and would then move the cursor.
    connect(errorCombo, qOverload<int>(&QComboBox::activated), this, &QTextWorkspace::errorActivated);
    // Activated, not changed: choosing the entry already shown runs it again.
    connect(snippetCombo, qOverload<int>(&QComboBox::activated), this, &QTextWorkspace::snipActivated);

    tabBar = new QTabBar(container);
    tabBar->setExpanding(false);
    tabBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tabBar->setMovable(true);
    tabBar->setTabsClosable(true);
    tabBar->hide();

    editor = new QTextEditor(container);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With this policy the editor sends a signal instead of opening its own menu, which lets
    // showContextMenu() add the code menu.
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // Without the file the editor simply offers no completion.
    editor->loadCompletion(appFolder() + QStringLiteral("/completer.xml"));
    connect(editor, &QWidget::customContextMenuRequested, this, &QTextWorkspace::showContextMenu);

    sctrlToolBar = new QToolBar(container);
    sctrlToolBar->setFloatable(false);
    sctrlToolBar->hide();
    sctrlToolBar->addAction(commandAction(actions, StatesEditor, "st_sctrl_new", 210, this, SLOT(sCtrlNew())));
    sctrlToolBar->addAction(commandAction(actions, StatesEditor, "st_sctrl_edit", 211, this, SLOT(sCtrlEdit())));
    sctrlToolBar->addAction(commandAction(actions, StatesEditor, "st_sctrl_delete", 212, this, SLOT(sCtrlDel())));

    sctrlList = new QListView(container);
    sctrlList->setMinimumWidth(125);
    sctrlList->setMaximumWidth(125);
    if (QSCtrlManager* templates = QSCtrlManager::instance())
        sctrlList->setModel(templates);
    // A single click just remembers the controller for the edit and delete actions; a double click
    // inserts its text.
    connect(sctrlList, &QAbstractItemView::clicked, this, &QTextWorkspace::selectSCtrl);
    connect(sctrlList, &QAbstractItemView::doubleClicked, this, &QTextWorkspace::insertSCtrl);

    QVBoxLayout* left = column();
    left->addWidget(tabBar);
    left->addWidget(textToolBar);
    left->addWidget(editor);
    QVBoxLayout* right = column();
    right->addWidget(sctrlToolBar);
    right->addWidget(sctrlList);
    auto* page = new QHBoxLayout(container);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addLayout(left);
    page->addLayout(right);

    // Made without a parent, since it hangs in the Edit menu and in each context menu alike and
    // neither owns it. The destructor deletes it.
    codeMenu = new QMenu;
    controller->texts()->applyToMenu(codeMenu, 57);
    struct CodeAction
    {
        const char* key;
        int textId;
        const char* slot;
    };
    const CodeAction codeActions[] = {
        {"txt_goto", 58, SLOT(goToLine())},
        {"txt_prev_error", 59, SLOT(prevError())},
        {"txt_next_error", 60, SLOT(nextError())},
        {"txt_prev_deprecation", 61, SLOT(prevDepr())},
        {"txt_next_deprecation", 62, SLOT(nextDepr())},
        {"txt_comment", 63, SLOT(comment())},
    };
    for (const CodeAction& entry : codeActions) {
        // A separator sets the comment command apart from the jumps before it.
        if (entry.textId == 63)
            codeMenu->addSeparator();
        QAction2* action = commandAction(actions, TextEditors, entry.key, entry.textId, this, entry.slot);
        codeMenu->addAction(action);
        controller->addControl(QLatin1String(entry.key), new QInterfaceControlAction(action));
    }

    const QList<QAction*> menus = window->menuBar()->actions();
    // The menus are taken by position, so at least three are needed; with fewer, the code menu is
    // still reached through the context menu. Document editors need this workspace first and
    // insert their own menus afterwards, so those do not shift the positions here.
    if (menus.size() > 2) {
        QMenu* edit = menus.at(1)->menu();
        edit->addSeparator();
        edit->addMenu(codeMenu);
        QMenu* view = menus.at(2)->menu();
        view->addSeparator();
        view->addAction(sctrlListAction);
        view->addAction(textBarAction);
    }

    controller->addControl(QStringLiteral("view_sctrl_list"), new QInterfaceControlAction(sctrlListAction));
    // The control goes by view_text_bar although its action was created as view_script_bar, so a
    // lookup has to use the key that belongs to its kind.
    controller->addControl(QStringLiteral("view_text_bar"), new QInterfaceControlAction(textBarAction));

    // Done last: checking an action sends its toggled signal, and the slot leads back through the
    // controller to a page that has to be complete by then.
    sctrlListAction->setChecked(setting("show_sctrl_list").toBool());
    textBarAction->setChecked(setting("show_text_bar").toBool());
}

QTextWorkspace::~QTextWorkspace()
{
    if (QMugenModel* config = QMugenModel::instance()) {
        // Written under the same two keys that the constructor reads.
        config->value(QStringLiteral("show_sctrl_list")) = sctrlListAction->isChecked();
        config->value(QStringLiteral("show_text_bar")) = textBarAction->isChecked();
    }
    delete sctrlToolBar;
    delete codeMenu;
}

void QTextWorkspace::activate()
{
    QInterfaceWorkspace::activate();
    tabBar->setVisible(tabBar->count() > 0);
    textToolBar->setVisible(textBarAction->isChecked());
    QInterface* controller = QInterface::instance();
    QInterfaceEditor* current = controller->editor(controller->currentEditorId());
    // The list needs an editor that declares StateList. The features in QTextDocumentEditor do not
    // include it, so a derived editor has to add it; without a current editor the list stays
    // hidden.
    const bool listAllowed = current && (current->features() & QInterfaceEditor::StateList);
    const bool showList = sctrlListAction->isChecked() && listAllowed;
    sctrlList->setVisible(showList);
    sctrlToolBar->setVisible(showList);
    // Should activate() run again without a deactivate() in between, the unique connection keeps
    // one change from being reported twice.
    connect(editor, &QPlainTextEdit::modificationChanged, this, &QTextWorkspace::modificationChanged,
            Qt::UniqueConnection);
}

void QTextWorkspace::deactivate()
{
    disconnect(editor, &QPlainTextEdit::modificationChanged, this, &QTextWorkspace::modificationChanged);
    QInterfaceWorkspace::deactivate();
}

QFont QTextWorkspace::codeFont()
{
    // The settings supply the family and size; weight and slant are reset to plain. The fixed
    // pitch is a hint for Qt when the family is not installed and a substitute has to be found.
    QFont font(setting("font_name").toString(), setting("font_size").toInt());
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setFixedPitch(true);
    return font;
}

// Serves both the workspace's editor and the one in the template dialog. The options are plain
// fields that the editor does not notice changing, so a new one has to be set before the refresh
// calls at the end.
void QTextWorkspace::applyEditorOptions(QTextEditor* target)
{
    target->showLineNumbers = setting("code_line_numbers").toBool();
    target->highlightCurrentLine = setting("code_highlight_line").toBool();
    target->highlightBlocks = setting("code_highlight_blocks").toBool();
    target->showFoldingMarkers = setting("code_folding_markers").toBool();
    target->matchParentheses = setting("code_paren_matching").toBool();

    target->currentLineColor = colourItem("line").color;
    target->blockRangeColor = colourItem("block_range").color;
    const QColorsetItem paren = colourItem("paren");
    target->parenthesisFormat.setForeground(QBrush(paren.color));
    target->parenthesisFormat.setFontWeight(paren.bold ? QFont::Bold : QFont::Normal);
    target->parenthesisFormat.setFontItalic(paren.italic);
    target->parenthesisRangeFormat.setBackground(QBrush(colourItem("paren_range").color));

    // The margin and the current line follow the new switches at once.
    target->slotUpdateExtraAreaWidth();
    target->updateCurrentLineHighlight();
    target->setBlockHighlight();
}

void QTextWorkspace::applyConfig()
{
    // Without a preset manager the icons keep 16 pixels, unscaled.
    const int iconSize = QPresetManager::instance() ? QPresetManager::instance()->scaled(16) : 16;
    textToolBar->setIconSize(QSize(iconSize, iconSize));
    applyEditorOptions(editor);

    const QFont font = codeFont();
    editor->setFont(font);
    // Under the application's style sheet the margin keeps the font it was
    // polished with instead of following the editor's: its numbers would
    // stay small beside taller lines. Its width follows at once, not at the
    // next resize.
    editor->extraArea->setFont(font);
    editor->slotUpdateExtraAreaWidth();
    // The highlighter's formats carry the font: a document highlighted before
    // would keep the old size in every coloured word.
    const bool refont = textFormats && textFormats->font != font;
    bool recoloured = false;
    if (textFormats) {
        textFormats->setFont(font, true);
        // A copy: the formats add the keys a set lacks, which must not land in the user's set.
        QMap<QString, QColorsetItem> colours;
        if (QColorsetManager* manager = QColorsetManager::instance())
            colours = manager->colors;
        recoloured = textFormats->fromColorset(colours);
    }

    QInterface* controller = QInterface::instance();
    const QList<QProject*>& projects = controller->projects();
    if (projects.isEmpty())
        return;
    QProgress progress(controller->mainWindow(), tr("Applying new options..."), controller->taskbar());
    progress.setRange(0, int(projects.size()));
    progress.show();
    progress.setValue(0);
    // Every document gets the default font, but highlighting runs again just when the formats
    // changed, and where there is a processor to do it. The formats are already updated at this
    // point, so the new run picks them up.
    auto apply = [&](QSyntaxTextEditor* text) {
        text->document->setDefaultFont(font);
        if ((recoloured || refont) && text->processor)
            text->processor->rehighlight();
    };
    for (int i = 0; i < projects.size(); ++i) {
        QProject* project = projects.at(i);
        apply(project->definitions());
        apply(project->commands());
        for (int s = 0; s < project->statesCount(); ++s)
            apply(project->states(s));
        // Every document gets the new options; cancelling only closes the dialog sooner.
        progress.setValue(i + 1);
    }
}

// Nothing to switch on this page: the document editors put their own document into the code
// editor.
void QTextWorkspace::setProject(QProject*)
{
}

void QTextWorkspace::retranslate(QTranslationUnit* texts)
{
    texts->applyToMenu(codeMenu, 57);
}

void QTextWorkspace::updateErrorList()
{
    errorCombo->clear();
    const QIcon errorIcon(QStringLiteral(":/imgs/Imgs/error.png"));
    const QIcon warningIcon(QStringLiteral(":/imgs/Imgs/warn.png"));
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
        if (!data)
            continue;
        // Many marks share a text: the line tells the rows apart.
        for (const TextBlockMessage& mark : data->messages())
            errorCombo->addItem(mark.isError ? errorIcon : warningIcon,
                                tr("Line %1: %2").arg(block.blockNumber() + 1).arg(mark.text),
                                QPoint(block.blockNumber(), mark.start));
    }
}

void QTextWorkspace::errorActivated(int index)
{
    // For an index of -1 this yields the point (0, 0), which is harmless because the index is
    // tested before the cursor moves.
    const QPoint mark = errorCombo->itemData(index).toPoint();
    // The text may have changed since the list was made.
    const QTextBlock block = editor->document()->findBlockByNumber(mark.x());
    if (index < 0 || !block.isValid())
        return;
    QTextCursor cursor(block);
    // A block's length counts its separator, so the last allowed column is the end of the line.
    // For the line "abc" the length is 4, and a stored column of 10 becomes 3.
    cursor.setPosition(block.position() + qBound(0, mark.y(), block.length() - 1));
    editor->setTextCursor(cursor);
    editor->setFocus();
}

void QTextWorkspace::modificationChanged(bool)
{
    emit modified();
    QInterface::instance()->updateEditorName();
}

void QTextWorkspace::showContextMenu(const QPoint& position)
{
    // The caller owns this menu. exec() returns once it is closed, and deleting it then leaves
    // codeMenu alive, as that was merely linked into it.
    QMenu* menu = editor->createStandardContextMenu();
    menu->addSeparator();
    menu->addMenu(codeMenu);
    menu->exec(editor->mapToGlobal(position));
    delete menu;
}

void QTextWorkspace::showSctrlListTextBar(bool)
{
    QInterface* controller = QInterface::instance();
    // Selecting the current editor again applies the new check marks along the same path as a
    // change of editor.
    controller->setCurrentEditor(controller->currentEditorId());
}

bool QTextWorkspace::editable() const
{
    // The line and mark jumps, the comment toggle, and the insertion of snippets and controllers
    // start with this test and do nothing without a document or on a read-only one.
    return editor->document() && !editor->isReadOnly();
}

void QTextWorkspace::goToLine()
{
    if (!editable())
        return;
    QWidget* parent = container->parentWidget();
    GtoToDlg dialog(parent, editor->textCursor().blockNumber() + 1);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const int line = dialog.value();
    const int blocks = editor->document()->blockCount();
    // The dialog counts lines from 1, the editor from 0. In a text of 100 lines, 250 brings up the
    // question, and Yes leads to target 99.
    int target = line - 1;
    if (line > blocks) {
        if (QPrompt::question(parent, QInterface::instance()->texts()->text(UiText::GoToLine),
                              tr("Invalid line! Do you want go to the last line?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            != QMessageBox::Yes)
            return;
        // The last block: lines would overshoot it in wrapped text.
        target = blocks - 1;
    }
    editor->gotoLine(target, 1);
}

// The first line decides the direction for the whole selection. Adding puts a semicolon before
// every line, even one that has it already, so that removing restores the former text: "a" and
// ";b" become ";a" and ";;b", and then "a" and ";b" again. When removing, lines without a
// semicolon are passed over.
void QTextWorkspace::comment()
{
    if (!editable())
        return;
    const QTextCursor cursor = editor->textCursor();
    // Kept in step with the edits, since the loop compares it with positions in the changed text.
    // With "ab" and "cd" selected up to position 4, the first semicolon moves the second line to 4
    // and end to 5; with end still at 4 that line would be missed. A selection that stops at the
    // very start of a line leaves that line out.
    int end = cursor.selectionEnd();
    const QTextBlock first = editor->document()->findBlock(cursor.selectionStart());
    const bool uncomment = first.text().startsWith(QLatin1Char(';'));
    // Without a selection the caret stays on its character, moved along by the edits.
    QTextCursor caret = cursor;
    QTextBlock last;
    {
        // The step lives in its own block, so it has ended before the selection is set below.
        TextEditStep step(editor->document(), cursor.position());
        for (QTextBlock block = first; block.isValid() && block.position() < end; block = block.next()) {
            if (!uncomment) {
                step.replace(block.position(), block.position(), QStringLiteral(";"));
                ++end;
            } else if (block.text().startsWith(QLatin1Char(';'))) {
                step.replace(block.position(), block.position() + 1, QString());
                --end;
            }
            last = block;
        }
    }
    if (!last.isValid())
        return;
    if (!cursor.hasSelection()) {
        editor->setTextCursor(caret);
        return;
    }
    // The selection covers the lines it toggled, so the next toggle takes the
    // same lines back; it keeps its direction.
    const int start = first.position();
    // Read after the edits, as blocks follow their text. The length counts the separator, so one
    // less gives the end of the line's text.
    const int stop = last.position() + last.length() - 1;
    const bool backwards = cursor.position() < cursor.anchor();
    QTextCursor selection(editor->document());
    // The first position becomes the anchor and the second the cursor, hence the swap for a
    // selection made backwards.
    selection.setPosition(backwards ? stop : start);
    selection.setPosition(backwards ? start : stop, QTextCursor::KeepAnchor);
    editor->setTextCursor(selection);
}

// Takes the first mark of the wanted kind that starts at column or later, which is the nearest one
// as long as the messages are ordered by start. The cursor changes only when the result is true.
bool QTextWorkspace::nextMarkInBlock(bool error, const QTextBlock& block, int column, QTextCursor& cursor)
{
    const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
    if (!data)
        return false;
    for (const TextBlockMessage& mark : data->messages()) {
        if (mark.isError == error && mark.start >= column) {
            cursor.setPosition(block.position() + mark.start);
            return true;
        }
    }
    return false;
}

bool QTextWorkspace::prevMarkInBlock(bool error, const QTextBlock& block, int column, QTextCursor& cursor)
{
    const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
    if (!data)
        return false;
    // Runs from the last mark to the first, so the one closest before the column comes up first if
    // the messages are in order.
    for (int i = int(data->messages().size()) - 1; i >= 0; --i) {
        const TextBlockMessage& mark = data->messages().at(i);
        // A mark of no length covers its start column.
        const int end = qMax(mark.end, mark.start + 1);
        // The mark has to end before the caret, so one that the caret stands in or at the start of
        // is skipped. After a jump to a mark from 3 to 6 the caret is at 3, and the next search
        // goes further back. An empty mark at 3 counts as ending at 4; ending at 3 it would be
        // found again and again.
        if (mark.isError == error && end <= column) {
            cursor.setPosition(block.position() + mark.start);
            return true;
        }
    }
    return false;
}

// Looks through the rest of the current block first and then block by block to the edge of the
// document. There is no wrap: if nothing turns up, the editor's cursor stays where it was.
void QTextWorkspace::findMark(bool error, bool forward)
{
    if (!editable())
        return;
    QTextCursor cursor = editor->textCursor();
    QTextBlock block = cursor.block();
    const int column = cursor.positionInBlock();
    // Going forward, the search starts one column on, so a mark at the caret itself is not found
    // again.
    bool found = forward ? nextMarkInBlock(error, block, column + 1, cursor)
                         : prevMarkInBlock(error, block, column, cursor);
    while (!found) {
        block = forward ? block.next() : block.previous();
        if (!block.isValid())
            return;
        // A new block is searched in full: from column 0 going forward, or back from its length.
        // That length counts the separator, so even an empty mark at the end of the line is within
        // reach.
        found = forward ? nextMarkInBlock(error, block, 0, cursor)
                        : prevMarkInBlock(error, block, block.length(), cursor);
    }
    editor->setTextCursor(cursor);
}

void QTextWorkspace::nextError()
{
    findMark(true, true);
}

void QTextWorkspace::prevError()
{
    findMark(true, false);
}

void QTextWorkspace::nextDepr()
{
    // False picks the marks that are not errors, the ones shown with the warning icon in the error
    // list.
    findMark(false, true);
}

void QTextWorkspace::prevDepr()
{
    findMark(false, false);
}

void QTextWorkspace::snipActivated(int row)
{
    QSnippetManager* snippets = QSnippetManager::instance();
    if (!editable() || !snippets)
        return;
    QString code = snippets->run(row);
    // Without any code from the snippet, the text and the selection stay untouched.
    if (code.isEmpty())
        return;
    const QString marker = QStringLiteral("CURSOR");
    // The marker's offset is noted before it is removed, because it shows where the caret belongs.
    // For "f(CURSOR)" it is 2, leaving "f()". If the marker occurs several times, all are removed
    // and the first one counts.
    const int at = int(code.indexOf(marker));
    if (at >= 0)
        code.remove(marker);
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(code);
    // Inserting leaves the cursor behind the code, so it steps back by what follows the marker:
    // for "f()" that is 3 - 2 = 1, between the parentheses. Without a marker it stays at the end.
    if (at >= 0)
        cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, int(code.size()) - at);
    editor->setTextCursor(cursor);
    editor->setFocus();
}

void QTextWorkspace::snipInsert()
{
    snipActivated(snippetCombo->currentIndex());
}

void QTextWorkspace::snipNew()
{
    SnipDlg dialog(container->parentWidget(), editor->textCursor().selectedText(), SnipDlg::NewSnippet);
    QPrompt::exec(&dialog);
}

void QTextWorkspace::snipEdit()
{
    QSnippetManager* snippets = QSnippetManager::instance();
    const int row = snippetCombo->currentIndex();
    // The row is -1 when no snippet is chosen.
    if (!snippets || row < 0 || row >= snippets->names.size())
        return;
    // With SnippetFile the second argument is a path, whereas snipNew() passes a text with
    // NewSnippet. A snippet named loop is opened from snippets/loop.xml in the application folder.
    SnipDlg dialog(container->parentWidget(),
                   appFolder() + QStringLiteral("/snippets/") + snippets->names.at(row) + QStringLiteral(".xml"),
                   SnipDlg::SnippetFile);
    QPrompt::exec(&dialog);
}

void QTextWorkspace::selectSCtrl(const QModelIndex& index)
{
    // Kept for the edit and delete actions. It is reset wherever this class reloads the templates,
    // since a row may then stand for another one.
    selectedSCtrl = index;
}

void QTextWorkspace::insertSCtrl(const QModelIndex& index)
{
    QSCtrlManager* templates = QSCtrlManager::instance();
    if (!editable() || !index.isValid() || !templates)
        return;
    editor->setFocus();
    QString refusal;
    const QString text = templates->text(index, setting("default_codepage").toInt(), &refusal);
    // A refusal carries its own message, and nothing is inserted.
    if (!refusal.isEmpty()) {
        QPrompt::warning(editor->window(), tr("State controller"), refusal);
        return;
    }
    editor->insertPlainText(text);
}

// Edits one template in a dialog and writes it to path; an empty path means a new template, whose
// file is asked for on saving. path is taken by value because the loop fills it in. The template
// manager is used without a test, so callers have to make sure that it exists.
void QTextWorkspace::editTemplate(const QString& text, QString path)
{
    QSCtrlManager* templates = QSCtrlManager::instance();
    QWidget* window = QInterface::instance()->mainWindow();
    // Remembered up front, as path is no longer empty once a name has been chosen. After a failed
    // write, a new template is therefore asked for a file name again.
    const bool isNew = path.isEmpty();
    SCtrlEdit dialog(window, text);
    applyEditorOptions(dialog.editor);
    // A failed write goes back to the editor with the text kept.
    while (QPrompt::exec(&dialog) == QDialog::Accepted) {
        if (isNew) {
            path = getSaveFileName(window, QInterface::instance()->texts()->text(UiText::StatesSave), templates->folder,
                                   QStringLiteral("State controller (*.sctrl)"), QStringLiteral("sctrl"));
            // Cancelling the file dialog ends the whole edit, not just this attempt.
            if (path.isEmpty())
                return;
        }
        const QByteArray bytes = dialog.editor->document()->toPlainText().toUtf8();
        // The write counts as done when all bytes were taken; a shorter count is reported as a
        // failure.
        const bool written =
            writeSaveFile(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
        // A new file changes the list of templates, so the list is read again and the old
        // selection dropped. Editing an existing one keeps its name and its row.
        if (isNew) {
            templates->reload();
            selectedSCtrl = QModelIndex();
        }
        if (written)
            return;
        QPrompt::warning(window, tr("State controller"), tr("The file %1 cannot be written.").arg(path));
    }
}

void QTextWorkspace::sCtrlNew()
{
    // editTemplate() needs the manager; the empty path tells it that the template is new.
    if (QSCtrlManager::instance())
        editTemplate(QLatin1String(NewTemplateText), QString());
}

QString QTextWorkspace::selectedTemplatePath() const
{
    QSCtrlManager* templates = QSCtrlManager::instance();
    // An unset index gives an empty name and so an empty path, which both callers take as nothing
    // to do.
    const QString name = selectedSCtrl.data().toString();
    if (!templates || name.isEmpty())
        return QString();
    return templates->folder + QLatin1Char('/') + name + QStringLiteral(".sctrl");
}

void QTextWorkspace::sCtrlEdit()
{
    const QString path = selectedTemplatePath();
    // A path that is not empty implies that the manager exists, so it needs no second test.
    if (!path.isEmpty())
        editTemplate(QSCtrlManager::instance()->text(selectedSCtrl, setting("default_codepage").toInt()), path);
}

void QTextWorkspace::sCtrlDel()
{
    const QString path = selectedTemplatePath();
    if (path.isEmpty())
        return;
    QWidget* window = QInterface::instance()->mainWindow();
    // With confirmation switched off, the question is skipped and the file is deleted straight
    // away.
    if (setting("confirm_delete").toBool()
        && QPrompt::question(window, tr("Delete"), tr("Do you really want to delete the state controller?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;
    QFile::remove(path);
    // Reloaded after the removal so that the list is built without the file, and the index that
    // stood for it is dropped.
    QSCtrlManager::instance()->reload();
    selectedSCtrl = QModelIndex();
}
