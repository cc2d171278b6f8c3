/*
 * Ties one project document at a time to the text workspace's shared code editor, and runs editing
 * commands, searches, loading and saving on it. activate() hooks up the cursor and outline
 * signals, showDocument() puts a document in with its stored view, and deactivate() cuts the
 * signals and takes the document out. Cursor moves then feed the status texts, and line changes
 * move the selection in the outline tree. Searches run on a copy of the text whose offsets equal
 * cursor positions, so a match can be selected or replaced directly. Because the editor is shared,
 * isModified() and the reload handlers compare document pointers before they trust what it shows.
 */
#include "editors/text/qtextdocumenteditor.h"

#include "core/base/findpattern.h"
#include "core/base/helpers.h"
#include "interface/actions/qaction2.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "interface/controls/qinterfacecontrolaction.h"
#include "interface/controls/qinterfacecontrolwidget.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "editors/text/qtextworkspace.h"
#include "syntax/mugen/qmugensyntaxhierarchy.h"
#include "syntax/qsyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditor/editor/qtexteditor.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/document/texteditstep.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeView>

namespace {
bool isOn(const QMap<QQuickFindOption, bool>& options, QQuickFindOption option)
{
    // An option missing from the map counts as switched off.
    return options.value(option, false);
}

// The document's text with a line feed between blocks, so that text
// positions are cursor positions.
QString plainText(QTextDocument* document)
{
    // The raw text rather than toPlainText(), which would turn no-break spaces into ordinary ones.
    // The separator is swapped one character for one, so nothing shifts: blocks "ab" and "cd"
    // become "ab\ncd", with the c at offset 3 in both the string and the document.
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

FindPattern patternOf(const QString& text, const QMap<QQuickFindOption, bool>& options)
{
    return FindPattern(text, isOn(options, QQuickFindRegExp) ? FindPattern::RegExp : FindPattern::FixedString,
                       isOn(options, QQuickFindCaseSensitive));
}

using editorcontext::mainWindow;

QString uiText(int id)
{
    return editorcontext::text(uint(id));
}
}  // namespace

QTextDocumentEditor::QTextDocumentEditor()
{
    // The pointer is fetched once and codeEditor() uses it without a test, so the workspace has to
    // exist before the first text editor is built and has to outlive it.
    if (QInterface* controller = QInterface::instance())
        workspace = qobject_cast<QTextWorkspace*>(controller->workspace(Workspace::Text));
    Q_ASSERT_X(workspace, "QTextDocumentEditor", "the text workspace is registered first");
}

QTextDocumentEditor::~QTextDocumentEditor() = default;

QTextEditor* QTextDocumentEditor::codeEditor() const
{
    return workspace->editor;
}

bool QTextDocumentEditor::namesDocument(const QString& file, const QString& definition, const QSyntaxTextEditor* text)
{
    // A document without a file, or a project without a definition path, matches nothing, not even
    // an absolute file name.
    if (!text || text->path.isEmpty() || definition.isEmpty())
        return false;
    // With the definition /game/a/a.def, the name a.cmd becomes /game/a/a.cmd, while an absolute
    // name is taken as it stands. Both sides then go through samePathKey(), so they are compared
    // in the same form.
    const QString absolute =
        QFileInfo(file).isRelative() ? QFileInfo(definition).absoluteDir().absoluteFilePath(file) : file;
    return samePathKey(absolute) == samePathKey(text->path);
}

void QTextDocumentEditor::showLine(quint32 line)
{
    // A quint32 above INT_MAX could turn negative in the cast, so it is capped first.
    codeEditor()->gotoLine(int(qMin<quint32>(line, quint32(INT_MAX))), 2);
}

bool QTextDocumentEditor::isModified()
{
    QSyntaxTextEditor* text = document();
    return text && codeEditor()->document() == text->document && text->document->isModified();
}

void QTextDocumentEditor::activate(bool connect)
{
    QInterfaceEditor::activate(connect);
    // Without connect just the base class is activated: no signal reaches this editor and the
    // focus stays where it is.
    if (!connect)
        return;
    QTextEditor* editor = codeEditor();
    // The slots are virtual, so a derived editor's override of cursorChanged() or
    // currLineChanged() is what runs, without a connection of its own.
    reconnectUnique(editor, SIGNAL(cursorChanged(QPoint)), this, SLOT(cursorChanged(QPoint)));
    reconnectUnique(editor, SIGNAL(currentLineChanged(int)), this, SLOT(currLineChanged(int)));
    // deactivate() asks document() again to undo this connection, so both calls have to yield the
    // same document for the outline signal to be cut.
    if (QSyntaxTextEditor* text = document())
        reconnectUnique(text, SIGNAL(hierarchyUpdated()), this, SLOT(updated()));
    editor->setFocus();
}

void QTextDocumentEditor::deactivate()
{
    QInterfaceEditor::deactivate();
    QTextEditor* editor = codeEditor();
    // The signals are cut before the document is taken out. Otherwise a cursor signal from that
    // swap would still reach cursorChanged(), whose overrides may store the view, and the
    // remembered place would be lost.
    disconnect(editor, SIGNAL(cursorChanged(QPoint)), this, SLOT(cursorChanged(QPoint)));
    disconnect(editor, SIGNAL(currentLineChanged(int)), this, SLOT(currLineChanged(int)));
    if (QSyntaxTextEditor* text = document())
        disconnect(text, SIGNAL(hierarchyUpdated()), this, SLOT(updated()));
    editor->setDocument(nullptr);
    watchReloads(nullptr);
    // The line, encoding and error texts speak of the document no longer shown.
    if (QInterface* controller = QInterface::instance()) {
        for (int label = 0; label < 3; ++label)
            controller->setStatusText(label, QString());
    }
}

void QTextDocumentEditor::showDocument(QSyntaxTextEditor* text)
{
    // The copy first: showing the document moves the cursor, which stores the view again.
    const TextCursorState view = text->cursorState;
    QTextEditor* editor = codeEditor();
    editor->setDocument(text->document);
    // Restored after the document is in place, because the line, column and scroll value refer to
    // its text.
    editor->restoreState(view);
    watchReloads(text);
}

void QTextDocumentEditor::watchReloads(QSyntaxTextEditor* text)
{
    // A reload replaces the whole text, which would leave the caret at its end.
    disconnect(m_beforeReload);
    // One document is watched at a time: the former pair of connections goes before a new pair is
    // made. Before the first call the handles are empty, and disconnecting them does nothing.
    disconnect(m_afterReload);
    if (!text)
        return;
    // The two handlers hand the view over through m_reloadView. Both test the shown document,
    // since a reload of one in the background must neither record nor move the view of the one on
    // screen.
    m_beforeReload = connect(text, &QSyntaxTextEditor::aboutToReload, this, [this, text]() {
        if (codeEditor()->document() == text->document)
            m_reloadView = codeEditor()->state();
    });
    m_afterReload = connect(text, &QSyntaxTextEditor::reloaded, this, [this, text]() {
        if (codeEditor()->document() == text->document)
            codeEditor()->restoreState(m_reloadView);
    });
}

void QTextDocumentEditor::rememberView(QSyntaxTextEditor* text, const QPoint& position)
{
    // The scroll value comes from the shared code editor, so this has to be called while the given
    // document is the one shown. showDocument() reads the stored state back.
    if (text)
        text->cursorState = {position.x(), position.y(), codeEditor()->verticalScrollBar()->value()};
}

void QTextDocumentEditor::undo()
{
    codeEditor()->undo();
}

void QTextDocumentEditor::redo()
{
    codeEditor()->redo();
}

void QTextDocumentEditor::cut()
{
    codeEditor()->cut();
}

void QTextDocumentEditor::copy()
{
    codeEditor()->copy();
}

void QTextDocumentEditor::paste()
{
    codeEditor()->paste();
}

// Works on a copy of the text and moves the cursor when there is a match. Without one, both the
// cursor and captures stay as they were.
bool QTextDocumentEditor::findText(const QString& pattern, const QMap<QQuickFindOption, bool>& options,
                                   QStringList* captures)
{
    QTextEditor* editor = codeEditor();
    QTextCursor cursor = editor->textCursor();
    const QString text = plainText(editor->document());
    const FindPattern find = patternOf(pattern, options);
    // The search starts outside the current selection, so the match selected last is not found
    // again. With 5 to 8 selected, a forward search starts at 8 and a backward one at 4; at the
    // start of the text the backward start is held at 0.
    const QRegularExpressionMatch match = isOn(options, QQuickFindBackward)
                                              ? find.previousMatch(text, qMax(0, cursor.selectionStart() - 1))
                                              : find.nextMatch(text, cursor.selectionEnd());
    if (!match.hasMatch())
        return false;
    // The first call sets the anchor and the second drags the cursor to the end of the match,
    // which leaves it selected. replace() relies on this selection.
    cursor.setPosition(int(match.capturedStart()));
    cursor.setPosition(int(match.capturedEnd()), QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    if (captures)
        *captures = match.capturedTexts();
    return true;
}

void QTextDocumentEditor::find(const QString& text, const QMap<QQuickFindOption, bool>& options)
{
    if (findText(text, options, nullptr))
        return;
    QTextEditor* editor = codeEditor();
    // One wrap at most: the caret jumps to the far end, which also drops the selection, and the
    // search runs a second time from there. The message appears when that fails too, or at once
    // without the circular option.
    if (isOn(options, QQuickFindCircular)) {
        QTextCursor cursor = editor->textCursor();
        cursor.movePosition(isOn(options, QQuickFindBackward) ? QTextCursor::End : QTextCursor::Start);
        editor->setTextCursor(cursor);
        if (findText(text, options, nullptr))
            return;
    }
    QPrompt::information(mainWindow(), uiText(UiText::Find), tr("No text found!"), QMessageBox::Ok);
}

// A single replace handles the current selection if it matches, then selects the next match.
// Called with nothing suitable selected, it changes no text and just finds, so the user sees a
// match before the following call replaces it.
void QTextDocumentEditor::replace(const QString& text, const QString& replacement,
                                  const QMap<QQuickFindOption, bool>& options, bool all)
{
    if (all) {
        replaceAll(text, replacement, options);
        return;
    }
    QTextEditor* editor = codeEditor();
    QTextCursor cursor = editor->textCursor();
    if (cursor.hasSelection()) {
        QString selected = cursor.selectedText();
        // selectedText() marks line breaks with the paragraph separator, whereas searches run on
        // line feeds. Without the swap, a match across lines would not be recognised here.
        selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        bool replaces = false;
        QString insertion = replacement;
        if (isOn(options, QQuickFindRegExp)) {
            // The selection a search selected: the expression matches it as a whole.
            const QRegularExpressionMatch match = patternOf(text, options).wholeMatch(selected);
            replaces = match.hasMatch();
            if (replaces)
                insertion = FindPattern::fillCaptureMarks(replacement, match.capturedTexts());
        } else {
            // Fixed text has to equal the whole selection; a larger selection that merely contains
            // it is left alone.
            const Qt::CaseSensitivity cs =
                isOn(options, QQuickFindCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
            replaces = QString::compare(selected, text, cs) == 0;
        }
        if (replaces) {
            // Inserting replaces the selection and leaves the cursor behind the new text. Handing
            // it to the editor makes a forward find() below start after the insertion, so the
            // replacement is not searched.
            cursor.insertText(insertion);
            editor->setTextCursor(cursor);
        }
    }
    find(text, options);
}

void QTextDocumentEditor::replaceAll(const QString& text, const QString& replacement,
                                     const QMap<QQuickFindOption, bool>& options)
{
    // The test below asks the expression itself. As regular expressions, a* matches an empty text
    // and is refused, while a+ goes on.
    const FindPattern find = patternOf(text, options);
    // An empty match would put the replacement between every two characters.
    if (text.isEmpty() || find.expression().match(QString()).hasMatch()) {
        QPrompt::information(mainWindow(), uiText(UiText::Find),
                             tr("Nothing replaced: the find text is empty or matches an empty text."),
                             QMessageBox::Ok);
        return;
    }
    QTextEditor* editor = codeEditor();
    QTextDocument* shown = editor->document();

    // One forward pass over the text as it was: each search starts behind the
    // previous match, so inserted text is never searched, and steps one
    // character on after an empty match (a look-ahead can still make one), so
    // every pattern ends.
    struct Edit
    {
        // Offsets in the text before any edit, with end just behind the last matched character.
        int start;
        int end;
        QString insertion;
    };
    QList<Edit> edits;
    const QString content = plainText(shown);
    const bool fill = isOn(options, QQuickFindRegExp);
    // The end of the text is a valid start too, since a pattern may match there without taking a
    // character.
    for (int from = 0; from <= content.size();) {
        const QRegularExpressionMatch match = find.nextMatch(content, from);
        if (!match.hasMatch())
            break;
        const int start = int(match.capturedStart());
        const int end = int(match.capturedEnd());
        // Capture marks are filled in for regular expressions; otherwise the replacement goes in
        // letter by letter.
        edits.append({start, end, fill ? FindPattern::fillCaptureMarks(replacement, match.capturedTexts())
                                       : replacement});
        // A match from 4 to 6 continues at 6, an empty one at 4 continues at 5.
        from = end > start ? end : end + 1;
    }
    if (edits.isEmpty())
        return;

    // Declared outside the block so that it outlives the edit step, which ends before the editor
    // gets its cursor.
    QTextCursor last;
    {
        TextEditStep step(shown, editor->textCursor().position());
        int shift = 0;
        for (const Edit& edit : std::as_const(edits)) {
            step.replace(edit.start + shift, edit.end + shift, edit.insertion);
            // Moves the recorded offsets to where the text is now, which needs the edits in
            // ascending order. Replacing "ab" with "xyz" at 0 and at 5 makes shift 1 after the
            // first edit, so the second one covers 6 to 8 instead of 5 to 7.
            shift += int(edit.insertion.size()) - (edit.end - edit.start);
        }
        last = step.cursor();
    }
    editor->setTextCursor(last);
}

void QTextDocumentEditor::cursorChanged(const QPoint& position)
{
    QInterface* controller = QInterface::instance();
    if (!controller)
        return;
    StatusSource& shown = m_statusSource;
    // The translated wording is compared along with the values, so a change of language rebuilds
    // the text even when the cursor stands still.
    const QString lineWording = tr("Line: %1, Column: %2, Line count: %3");
    const int lines = codeEditor()->document()->blockCount();
    if (lineWording != shown.lineWording || position != shown.position || lines != shown.lines) {
        shown.lineWording = lineWording;
        shown.position = position;
        shown.lines = lines;
        shown.line = lineWording.arg(position.x() + 1).arg(position.y() + 1).arg(lines);
    }
    // Sent even when nothing was rebuilt, because deactivate() empties the labels but leaves the
    // stored texts.
    controller->setStatusText(0, shown.line);

    QSyntaxTextEditor* text = document();
    const QString encodingWording = tr("Encoding: %1");
    const QByteArray codec = text ? text->codecName : QByteArray();
    if (encodingWording != shown.encodingWording || codec != shown.codec || shown.encoding.isNull()) {
        shown.encodingWording = encodingWording;
        shown.codec = codec;
        shown.encoding = encodingWording.arg(QString::fromLatin1(codec));
    }
    controller->setStatusText(1, shown.encoding);

    const int errors = text && text->processor ? text->processor->errorCount() : 0;
    // Unique commands are counted by this one kind of outline. With another kind, or without a
    // processor, the cast gives null and the count is 0.
    auto* outline = text && text->processor ? qobject_cast<QMugenSyntaxHierarchy*>(text->processor->hierarchy())
                                            : nullptr;
    const int unique = outline ? outline->uniqueCommandCount : 0;
    const QString errorWording = tr("Syntax error count: %1");
    const QString uniqueWording = tr("%1, Unique commands: %2");
    if (errorWording != shown.errorWording || uniqueWording != shown.uniqueWording || errors != shown.errors
        || unique != shown.unique) {
        shown.errorWording = errorWording;
        shown.uniqueWording = uniqueWording;
        shown.errors = errors;
        shown.unique = unique;
        const QString errorText = errorWording.arg(errors);
        // The finished error text fills the first mark: 2 errors and 5 commands give "Syntax error
        // count: 2, Unique commands: 5". With no unique commands the error text stands alone.
        shown.error = unique > 0 ? uniqueWording.arg(errorText).arg(unique) : errorText;
    }
    controller->setStatusText(2, shown.error);
}

void QTextDocumentEditor::currLineChanged(int line)
{
    QMugenModel* config = QMugenModel::instance();
    if (!config || !config->value(QStringLiteral("auto_expand_tree")).toBool())
        return;
    QSyntaxTextEditor* text = document();
    if (!text || !text->processor || !tree)
        return;
    QSyntaxHierarchy* outline = text->processor->hierarchy();
    // The tree may be showing another model, and an index from this outline would mean nothing
    // there.
    if (!outline || outline->viewMode != 0 || tree->model() != outline)
        return;
    tree->collapseAll();
    const QModelIndex item = outline->indexAt(line);
    if (QItemSelectionModel* selection = tree->selectionModel())
        selection->select(item, QItemSelectionModel::ClearAndSelect);
    tree->expand(item);
    // Scrolling also opens the collapsed parents of the item, which collapseAll() has just closed
    // and expand() does not touch.
    tree->scrollTo(item, QAbstractItemView::EnsureVisible);
}

void QTextDocumentEditor::updated()
{
    // A rebuilt outline has new items although the cursor has not moved, so the line handler is
    // called by hand to select the right one.
    currLineChanged(codeEditor()->textCursor().blockNumber());
    workspace->updateErrorList();
}

void QTextDocumentEditor::viewSelItem(const QModelIndex& index)
{
    QSyntaxTextEditor* text = document();
    if (!text || !text->processor)
        return;
    const int line = text->processor->hierarchy()->lineOf(index);
    if (line <= 0)
        return;
    QTextEditor* editor = codeEditor();
    editor->gotoLine(line - 1, 1);
    editor->setFocus();
}

int QTextDocumentEditor::readProgressDelay = 500;

bool QTextDocumentEditor::loadDocument(QSyntaxTextEditor* text, const QString& file, int titleId)
{
    QMugenModel* config = QMugenModel::instance();
    const int codePage = config ? config->value(QStringLiteral("default_codepage")).toInt() : 0;
    // Tested before anything is read into the document, which stays untouched on a refusal; no
    // further warning is added here.
    if (refuseBinaryText(file, uiText(titleId)))
        return false;
    // Set inside the block and used after it, so that the progress dialog is gone before a warning
    // opens.
    bool loaded = false;
    {
        QInterface* controller = QInterface::instance();
        QProgress progress(mainWindow(), uiText(titleId), controller ? controller->taskbar() : nullptr);
        // A read cannot stop halfway: nothing to cancel.
        progress.setCancelButton(nullptr);
        progress.showAfter(readProgressDelay);
        connect(text, &QSyntaxTextEditor::progress, &progress, &QProgress::onProgress);
        loaded = text->load(file, codePage, false);
    }
    if (loaded)
        return true;
    // A reason given by the document itself goes before the general message.
    QPrompt::warning(mainWindow(), uiText(titleId),
                     text->readRefusal.isEmpty() ? tr("The file '%1' could not be read.").arg(file)
                                                 : text->readRefusal,
                     QMessageBox::Ok, QMessageBox::Ok);
    return false;
}

bool QTextDocumentEditor::saveInPlace(QSyntaxTextEditor* text, int titleId)
{
    const QString path = text->path;
    // A missing path or file returns without a warning, unlike a failed write: the caller's Save
    // as is the next step.
    if (path.isEmpty() || !QFile::exists(path))
        return false;
    // A save stopped at a prompt counts as dealt with; returning false would send a user who has
    // just declined on to Save as.
    if (text->save() || text->saveStoppedByPrompt)
        return true;
    warnUnwritten(titleId, path);
    return false;
}

void QTextDocumentEditor::saveToFile(QSyntaxTextEditor* text, const QString& file, bool utf8, int titleId)
{
    // saveStoppedByPrompt is read after the attempt, so it speaks of this save. Stopping it is the
    // user's choice and brings no warning.
    if (!text->saveToFile(file, utf8, false) && !text->saveStoppedByPrompt)
        warnUnwritten(titleId, file);
}

void QTextDocumentEditor::warnUnwritten(int titleId, const QString& file)
{
    QPrompt::warning(mainWindow(), uiText(titleId),
                     tr("The file '%1' could not be written; the changes are kept in the editor.").arg(file),
                     QMessageBox::Ok, QMessageBox::Ok);
}

QMenu* QTextDocumentEditor::createMenu(int textId)
{
    QInterface* controller = QInterface::instance();
    QMenuBar* bar = controller->mainWindow()->menuBar();
    auto* menu = new QMenu(bar);
    controller->texts()->applyToMenu(menu, uint(textId));
    const QList<QAction*> entries = bar->actions();
    // With four menus the new one goes in front of index 2, so menus made one after another keep
    // their order. With fewer than two there is no such index and the menu is appended.
    if (entries.size() >= 2)
        bar->insertMenu(entries.at(entries.size() - 2), menu);
    else
        bar->addMenu(menu);
    return menu;
}

QAction2* QTextDocumentEditor::addAction(QMenu* menu, const char* key, int textId, const char* slot, bool checkable,
                                         const char* enabler)
{
    QInterface* controller = QInterface::instance();
    // The list of scopes ends with -1.
    const int scopes[] = {id(), -1};
    QAction2* action = controller->actions()->createAction(scopes, QLatin1String(key), textId, checkable,
                                                           slot ? this : nullptr, slot, enabler);
    menu->addAction(action);
    controller->addControl(QLatin1String(key), new QInterfaceControlAction(action));
    return action;
}

void QTextDocumentEditor::addOutlineControl(const char* name)
{
    QInterface* controller = QInterface::instance();
    controller->addControl(QLatin1String(name),
                           new QInterfaceControlWidget(QInterfaceControl::TreeView, QInterfaceControlWidget::NoText,
                                                       this, SLOT(viewSelItem(QModelIndex)), nullptr, nullptr));
    // The widget exists once the control has been added, so the order matters. tree is null if the
    // control's widget is not a QTreeView, and currLineChanged() then does nothing.
    tree = qobject_cast<QTreeView*>(controller->controlWidget(QLatin1String(name), 0));
}
