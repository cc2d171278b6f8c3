/*
 * Shows and edits a text document with a painted margin, folding, bracket and block-range marks,
 * message tips and word completion. Cursor moves start single-shot timers, whose time-outs work
 * out the bracket and range marks that the paint code of the text and the margin then draws.
 * Folding hides blocks, so the walks over the lines on screen step over a hidden run through
 * skipHidden. The margin widget hands its events back to this class, which paints into a kept
 * picture and redraws just the lines that changed. Between events, lines are remembered by block
 * number and looked up again.
 */
#include "texteditor/editor/qtexteditor.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditor/document/qtextdoclayout.h"
#include "texteditor/editor/qeditorextraarea.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDomDocument>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QStringListModel>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

// A plain function outside any namespace, since Q_INIT_RESOURCE does not work inside one. The
// constructor calls it, so the images are there before drawFoldMarker first loads them.
static void initEditorImages()
{
    // The images live in a static library; nothing else pulls them in.
    Q_INIT_RESOURCE(texteditorimages);
}

namespace {

// Characters that close the completion list when typed. The space is not among them, so a space
// typed after a prefix such as "type=" can open the list that the equals sign had kept shut. The
// opening parenthesis is not among them either.
const QSet<QChar>& endOfWordCharacters()
{
    static const QSet<QChar> characters = [] {
        QSet<QChar> set;
        for (QChar c : QStringLiteral("~!@#$%^&*)_+{}|:\"<>?,./;'[]\\-="))
            set.insert(c);
        return set;
    }();
    return characters;
}

// The three lists belong together, one entry per range. Callers read the innermost range from
// starts.last() and ends.first() without another test, so a half-filled set must not pass;
// setBlockHighlight relies on this by clearing the starts alone.
bool hasAllRanges(const TextEditorLists& ranges)
{
    return !ranges.starts.isEmpty() && !ranges.ends.isEmpty() && !ranges.indents.isEmpty();
}

// Moves each channel by delta and holds it within 0 to 255: a red of 240 shifted by 40 gives 255.
// The result is opaque whatever the alpha of the colour given.
QColor shifted(const QColor& colour, int delta)
{
    const auto channel = [delta](int value) { return std::clamp(value + delta, 0, 255); };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()), 255);
}

// Blends in 256ths: a t of 0 gives a, 256 gives b. Channels of 100 and 200 with a t of 128 make
// (100 * 128 + 200 * 128) / 256 = 150.
QColor mixed(const QColor& a, const QColor& b, int t)
{
    const auto channel = [t](int x, int y) { return (x * (256 - t) + y * t) / 256; };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()), 255);
}

} // namespace

QTextEditor::QTextEditor(QWidget* parent)
    : QPlainTextEdit(parent)
{
    initEditorImages();
    currentLineColor = QColor(Qt::yellow).lighter(160);

    completer = new QCompleter(this);
    // The completer relies on this order and looks words up by binary search, while loadCompletion
    // keeps the order of the file. Each word list must therefore be sorted without regard to case,
    // or matches are missed.
    completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The list shows all its words whatever was typed; the typed word only moves the current
    // entry.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    completer->setWrapAround(false);
    completer->setWidget(this);
    connect(completer, QOverload<const QString&>::of(&QCompleter::activated), this, &QTextEditor::insertCompletion);

    extraArea = new QEditorExtraArea(this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, moves come only while a button is held, and mouseMoveEvent could not
    // notice the pointer hovering over a fold box.
    viewport()->setMouseTracking(true);

    connect(this, &QPlainTextEdit::blockCountChanged, this, &QTextEditor::slotUpdateExtraAreaWidth);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &QTextEditor::slotCursorPositionChanged);
    connect(this, &QPlainTextEdit::updateRequest, this, &QTextEditor::slotUpdateRequest);
    connect(this, &QPlainTextEdit::selectionChanged, this, &QTextEditor::slotSelectionChanged);

    parenthesisFormat.setForeground(QBrush(QColor(Qt::red)));
    parenthesisRangeFormat.setBackground(QBrush(QColor(Qt::magenta).lighter(190)));

    parenthesisTimer = new QTimer(this);
    // Single shot and restarted by cursor moves, so a quick run of moves searches for brackets
    // once, after the last one.
    parenthesisTimer->setSingleShot(true);
    connect(parenthesisTimer, &QTimer::timeout, this, &QTextEditor::parenthesesMatchingTimeOut);
    blockRangeColor = palette().color(QPalette::Base);
    blockHighlightTimer = new QTimer(this);
    blockHighlightTimer->setSingleShot(true);
    connect(blockHighlightTimer, &QTimer::timeout, this, &QTextEditor::blockHighlightTimeOut);

    // These two calls come last: the first needs extraArea, the second both timers.
    slotUpdateExtraAreaWidth();
    updateHighlights();
    setFrameStyle(QFrame::NoFrame);
}

QTextEditor::~QTextEditor()
{
    // The completer goes first because it may still hold one of the models. The models have no
    // parent, so the map owns them and they are deleted here.
    delete completer;
    completer = nullptr;
    qDeleteAll(completionModels);
    completionModels.clear();
    if (autoScrollTimer.isActive())
        autoScrollTimer.stop();
    if (foldedBlockTimer.isActive())
        foldedBlockTimer.stop();
}

// ---------------------------------------------------------------------------
// Documents, cursor state and navigation

void QTextEditor::setDocument(QTextDocument* newDocument)
{
    // The cursor slot is cut off while the documents are exchanged, so it does not run halfway
    // through; the highlights it would have updated are done by hand at the end. cursorChanged is
    // not sent from here, restoreState does that.
    disconnect(this, &QPlainTextEdit::cursorPositionChanged, this, &QTextEditor::slotCursorPositionChanged);
    parenthesisTimer->stop();
    // These selections hold cursors into the old document.
    setExtraSelections(ParenthesisKind, {});
    QPlainTextEdit::setDocument(newDocument);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &QTextEditor::slotCursorPositionChanged);
    slotUpdateExtraAreaWidth();
    updateHighlights();
}

void QTextEditor::restoreState(const TextCursorState& state)
{
    // The document may have been reloaded with fewer lines since the state was kept.
    QTextDocument* doc = document();
    const int line = std::clamp(state.line, 0, qMax(0, doc->blockCount() - 1));
    const QTextBlock block = doc->findBlockByNumber(line);
    // The length counts the paragraph separator, so the last column a cursor can take is one less:
    // 5 in a line of five characters.
    const int column = std::clamp(state.column, 0, qMax(0, block.length() - 1));
    QTextCursor cursor(doc);
    cursor.setPosition(block.position() + column);
    setTextCursor(cursor);
    // Set after setTextCursor, which scrolls to show the cursor and would otherwise override the
    // kept value.
    verticalScrollBar()->setValue(state.scroll);
    parenthesisTimer->start(50);
    // setTextCursor may signal nothing when the cursor already stood there, so listeners are told
    // here.
    emitCursorChanged();
}

TextCursorState QTextEditor::state() const
{
    const QTextCursor cursor = textCursor();
    return {cursor.blockNumber(), cursor.positionInBlock(), verticalScrollBar()->value()};
}

// Counts whole rows by font height; wrapped and folded lines are not considered.
int QTextEditor::visibleLineCount() const
{
    return viewport()->height() / fontMetrics().height();
}

void QTextEditor::gotoLine(int line, int mode)
{
    QTextDocument* doc = document();
    const int n = visibleLineCount();
    // The unsigned comparison also turns away negative lines, which become huge numbers. A line
    // that fits the page but not the document gives an invalid block and falls through to the
    // clamping below.
    if (unsigned(line) < unsigned(n)) {
        const QTextBlock block = doc->findBlockByNumber(line);
        if (block.isValid()) {
            setTextCursor(QTextCursor(block));
            parenthesisTimer->start(50);
            return;
        }
    }
    int offset = mode == 1 ? n : mode == 2 ? n / 2 : 0;
    int target = line + offset;
    // Targets are block numbers, so they are held to the block count (lines
    // would overshoot it in wrapped text and fall short of it when folded).
    const int count = doc->blockCount();
    // In a document of 220 blocks, target 240 is cut to 219 and the offset to 19, so stepping back
    // still ends on 200. For a line past the end, say 300, the offset becomes -81 and the cursor
    // stays on the last block.
    if (unsigned(target) >= unsigned(count)) {
        offset = count - line - 1;
        target = count - 1;
    }
    QTextCursor cursor(doc->findBlockByNumber(target));
    setTextCursor(cursor);
    if (offset != 0) {
        if (offset > 0)
            cursor.movePosition(QTextCursor::PreviousBlock, QTextCursor::MoveAnchor, offset);
        setTextCursor(cursor);
    }
    parenthesisTimer->start(50);
}

// The point's x is the block number and its y the column, both counted from 0.
void QTextEditor::emitCursorChanged()
{
    const QTextCursor cursor = textCursor();
    emit cursorChanged(QPoint(cursor.blockNumber(), cursor.positionInBlock()));
}

// ---------------------------------------------------------------------------
// Slots

void QTextEditor::slotUpdateExtraAreaWidth()
{
    const int width = extraAreaWidth();
    // The viewport gives up this width on the side where reading starts, and the margin is laid
    // over the gap; visualRect mirrors its rectangle for right-to-left layouts.
    if (layoutDirection() == Qt::LeftToRight)
        setViewportMargins(width, 0, 0, 0);
    else
        setViewportMargins(0, 0, width, 0);
    // The margin must follow its width also when the widget keeps its size.
    extraArea->setGeometry(QStyle::visualRect(layoutDirection(), rect(), QRect(0, 0, width, height())));
}

// Keeps the margin in step with the text: a scroll moves its pixels along, a repaint is repeated
// for the same rows. Repaints at most four pixels wide, such as a thin caret's blink, are left
// out.
void QTextEditor::slotUpdateRequest(const QRect& rect, int dy)
{
    if (dy != 0) {
        // Every line moves: none is where the margin's picture has it.
        margin.lines.clear();
        extraArea->scroll(0, dy);
    }
    else if (rect.width() > 4)
        extraArea->update(0, rect.y(), extraArea->width(), rect.height());
    // A repaint of the whole viewport may come from a change that also affects the margin's width,
    // so that is worked out again.
    if (rect.contains(viewport()->rect()))
        slotUpdateExtraAreaWidth();
}

void QTextEditor::slotCursorPositionChanged()
{
    updateHighlights();
    emitCursorChanged();
}

void QTextEditor::slotUpdateBlockNotify(const QTextBlock& block)
{
    // Shared by all editors. A request for the previous line can lead back into this slot; the
    // flag ends that, so one notice reaches back by one line and does not run on towards the
    // document's start.
    static bool notifying = false;
    if (notifying)
        return;
    notifying = true;
    const QTextBlock previous = block.previous();
    if (previous.isValid() && previous.userState() != block.userState())
        emit requestBlockUpdate(previous);
    notifying = false;
}

void QTextEditor::slotSelectionChanged()
{
}

// ---------------------------------------------------------------------------
// Highlights

void QTextEditor::setExtraSelections(SelectionKind kind, const QList<QTextEdit::ExtraSelection>& list)
{
    // The base class knows a single list, so both kinds are stored and handed over joined; setting
    // one kind leaves the other in place. The current line comes first, the brackets after it.
    QList<QTextEdit::ExtraSelection>& stored = kind == CurrentLineKind ? currentLineSelections : parenthesisSelections;
    // Nothing before and nothing now: this saves a needless repaint when the cursor moves about
    // away from brackets.
    if (stored.isEmpty() && list.isEmpty())
        return;
    stored = list;
    QPlainTextEdit::setExtraSelections(currentLineSelections + parenthesisSelections);
}

void QTextEditor::updateHighlights()
{
    // With no brackets marked the search waits 50 ms, so a held arrow key does not run it at every
    // step. With some marked it runs as soon as the event loop is free, since the old marks may
    // now be out of place.
    if (matchParentheses && hasFocus())
        parenthesisTimer->start(parenthesisSelections.isEmpty() ? 50 : 0);
    updateCurrentLineHighlight();
    if (highlightBlocks) {
        // Ranges are looked for around the cursor's line until the pointer moves over the margin
        // and extraAreaMouseEvent picks another line.
        highlightedRangeBlock = textCursor().blockNumber();
        blockHighlightTimer->start(100);
    }
}

// The selection is made anew at each call, but the margin is repainted and currentLineChanged sent
// only when the cursor has reached another line.
void QTextEditor::updateCurrentLineHighlight()
{
    QList<QTextEdit::ExtraSelection> list;
    const QTextCursor cursor = textCursor();
    if (highlightCurrentLine) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = cursor;
        selection.cursor.clearSelection();
        selection.format.setBackground(QBrush(currentLineColor));
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        list.append(selection);
    }
    setExtraSelections(CurrentLineKind, list);

    const int number = cursor.blockNumber();
    if (number == lastCursorBlock)
        return;
    // Needed for both the line left and the line entered, because the margin fades the number of
    // the one and shows that of the other at full strength.
    const auto repaintMargin = [this](const QTextBlock& block) {
        QRect r = blockBoundingGeometry(block).translated(contentOffset()).toAlignedRect();
        extraArea->update(0, r.y(), extraArea->width(), r.height());
    };
    // The number may date from before an edit or from another document, so the block may not exist
    // any more.
    const QTextBlock previous = document()->findBlockByNumber(lastCursorBlock);
    if (lastCursorBlock >= 0 && previous.isValid())
        repaintMargin(previous);
    const QTextBlock current = cursor.block();
    if (current.isValid() && current.isVisible())
        repaintMargin(current);
    lastCursorBlock = number;
    emit currentLineChanged(number);
}

// Looks for a match on each side of the cursor; the matchers answer by leaving a selection, and
// none means no match. Each match gives three selections: the whole span with a background, and
// the bracket at either end. A span selected from 10 to 13 has its brackets at 10 and 12, since
// the end lies behind the last character.
void QTextEditor::parenthesesMatchingTimeOut()
{
    if (isReadOnly())
        return;
    QTextCursor backward = textCursor();
    QTextCursor forward = textCursor();
    QTextEditorBlockData::matchParenthesisBeforeCursor(backward);
    QTextEditorBlockData::matchParenthesisAtCursor(forward);
    if (!backward.hasSelection() && !forward.hasSelection()) {
        setExtraSelections(ParenthesisKind, {});
        return;
    }
    QList<QTextEdit::ExtraSelection> list;
    for (const QTextCursor& pair : {backward, forward}) {
        if (!pair.hasSelection())
            continue;
        const int start = pair.selectionStart();
        const int end = pair.selectionEnd();
        QTextEdit::ExtraSelection span;
        span.cursor = pair;
        span.format = parenthesisRangeFormat;
        list.append(span);
        for (int at : {start, end - 1}) {
            QTextEdit::ExtraSelection bracket;
            bracket.cursor = QTextCursor(document());
            bracket.cursor.setPosition(at);
            bracket.cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
            bracket.format = parenthesisFormat;
            list.append(bracket);
        }
    }
    setExtraSelections(ParenthesisKind, list);
}

// Finds the x of the first character that is not white space. Blank lines and invalid blocks give
// 0.
int QTextEditor::blockIndentX(const QTextBlock& block)
{
    if (!block.isValid())
        return 0;
    const QString text = block.text();
    int column = 0;
    while (column < text.size() && text.at(column).isSpace())
        ++column;
    if (column == text.size())
        return 0;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + column);
    return cursorRect(cursor).left();
}

// Collects the ranges around a block from the inside out, into lists that must come in empty.
// Starts are prepended and ends appended, so the innermost range is starts.last() with
// ends.first(), and start i belongs to end count - 1 - i. For blocks with fold levels 0 1 2 2 1 0,
// block 3 first finds start 1 and end 3, then start 0 and end 4: starts 0, 1 and ends 3, 4.
// Indents are left to the caller.
void QTextEditor::findBlockRanges(const QTextBlock& around, TextEditorLists& found)
{
    QSyntaxProcessor* processor = QSyntaxProcessor::of(document());
    const int level = QTextEditorBlockData::foldLevelOf(around);
    // The kept result holds while the same processor reports the same fold revision. Without a
    // processor a change of the levels would go unnoticed, so the cache is not used then.
    if (processor && processor == rangeCache.processor && processor->foldRevision() == rangeCache.revision) {
        // Within the innermost range every block of its level walks out to
        // the same starts and ends.
        const int number = around.blockNumber();
        const bool inside = !rangeCache.starts.isEmpty() && level == rangeCache.level
                            && number > rangeCache.starts.last() && number <= rangeCache.ends.first();
        if (number == rangeCache.block || inside) {
            found.starts = rangeCache.starts;
            found.ends = rangeCache.ends;
            return;
        }
    }

    QTextBlock b = around;
    QTextBlock e = b;
    while (b.isValid()) {
        const int blockLevel = QTextEditorBlockData::foldLevelOf(b);
        // Levels are never negative, so at level 0 the walk back would end
        // only at the first block: go there at once.
        if (blockLevel <= 0) {
            b = document()->firstBlock();
        } else {
            while (b.previous().isValid() && QTextEditorBlockData::foldLevelOf(b) >= blockLevel)
                b = b.previous();
        }
        // The walk back reached the first block without meeting a lower level, so no further range
        // lies around this one.
        if (QTextEditorBlockData::foldLevelOf(b) == blockLevel)
            break;
        found.starts.prepend(b.blockNumber());
        // e goes on from where the inner range ended, so the rounds together pass each line below
        // only once.
        while (e.next().isValid() && QTextEditorBlockData::foldLevelOf(e.next()) >= blockLevel)
            e = e.next();
        found.ends.append(e.blockNumber());
    }

    rangeCache.processor = processor;
    rangeCache.revision = processor ? processor->foldRevision() : 0;
    rangeCache.block = around.isValid() ? around.blockNumber() : -1;
    rangeCache.level = level;
    rangeCache.starts = found.starts;
    rangeCache.ends = found.ends;
}

// Turns highlightedRangeBlock into the ranges to paint. A value of -1, or a block that has gone
// since the timer was started, leaves found empty, which removes the marks.
void QTextEditor::blockHighlightTimeOut()
{
    QTextBlock b;
    if (highlightedRangeBlock >= 0) {
        b = document()->findBlockByNumber(highlightedRangeBlock);
        // A line that opens a range counts as inside it.
        if (b.isValid() && b.next().isValid()
            && QTextEditorBlockData::foldLevelOf(b.next()) > QTextEditorBlockData::foldLevelOf(b))
            b = b.next();
    }
    TextEditorLists found;
    if (b.isValid())
        findBlockRanges(b, found);
    // Indents follow the text and the view, so they are measured each time.
    const int count = found.starts.size();
    for (int i = 0; i < count; ++i) {
        const QTextBlock start = document()->findBlockByNumber(found.starts.at(i));
        const QTextBlock end = document()->findBlockByNumber(found.ends.at(count - 1 - i));
        // A range begins as far left as the less indented of its two end lines. With two ranges,
        // the outer start at index 0 is paired with the end at index 1, the inner start at index 1
        // with the end at index 0.
        found.indents.append(qMin(blockIndentX(start), blockIndentX(end)));
    }
    // Moving about within one range gives the same result again, and no repaint is asked for.
    if (found == blockRanges)
        return;
    blockRanges = found;
    viewport()->update();
    extraArea->update();
}

// To be called after highlightBlocks has changed. Switched on, the ranges are looked for after the
// usual delay; switched off, emptying the starts is enough for hasAllRanges to refuse the rest.
void QTextEditor::setBlockHighlight()
{
    if (highlightBlocks)
        updateHighlights();
    else
        blockRanges.starts.clear();
    update();
    viewport()->update();
    extraArea->update();
}

// ---------------------------------------------------------------------------
// Completion and keys

bool QTextEditor::loadCompletion(const QString& path)
{
    // Adds the file's word lists to those already held, each under its prefix and section. A list
    // whose key is already present takes the old one's place, also within one file. The result is
    // false when the file does not open, is not readable as XML or has another root element; only
    // the XML problem is told in a message here.
    QFile file(path);
    if (!openRegularFile(file))
        return false;
    QDomDocument xml(QStringLiteral("OBRCompletionML"));
    QString problem;
    if (!setXmlContent(xml, &file, &problem)) {
        QPrompt::xmlProblem(problem);
        return false;
    }
    const QDomElement root = xml.documentElement();
    if (root.tagName() != QLatin1String("completion"))
        return false;
    for (QDomElement model = root.firstChildElement(QStringLiteral("model")); !model.isNull();
         model = model.nextSiblingElement(QStringLiteral("model"))) {
        // A missing attribute reads as empty, so a list without a section serves every section.
        const CompletionKey key(model.attribute(QStringLiteral("prefix")), model.attribute(QStringLiteral("section")));
        QStringList words;
        for (QDomElement word = model.firstChildElement(QStringLiteral("word")); !word.isNull();
             word = word.nextSiblingElement(QStringLiteral("word")))
            words.append(word.attribute(QStringLiteral("value")));
        QStringListModel* replaced = completionModels.value(key, nullptr);
        // The completer has to let go of the old model before that is deleted.
        if (replaced && completer->model() == replaced)
            completer->setModel(nullptr);
        delete replaced;
        completionModels.insert(key, new QStringListModel(words));
    }
    return true;
}

// The key normally goes to the base class first, so the completion part below sees the text and
// the cursor as the key left them. It then opens, updates or closes the popup according to the
// text before the cursor and the word at it.
void QTextEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        setOverwriteMode(!overwriteMode());
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The pointer is hidden while typing; the next move in mouseMoveEvent brings it back.
    viewport()->setCursor(Qt::BlankCursor);
    clearVisibleFoldedBlock();

    QAbstractItemView* popup = completer->popup();
    if (popup->isVisible()) {
        // The completer passes keys to this widget first and handles those left unaccepted, so
        // ignoring them lets it take the current entry or close the popup. Were they handled here,
        // Return would also break the line.
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A word typed whole needs no completing: Return makes the new line.
            if (wordAtCursor().compare(popup->currentIndex().data().toString(), Qt::CaseInsensitive) == 0) {
                popup->hide();
                break;
            }
            event->ignore();
            return;
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            event->ignore();
            return;
        default:
            break;
        }
    }

    QPlainTextEdit::keyPressEvent(event);

    const bool ctrlOrShift = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const QString typed = event->text();
    // Shift or Ctrl on its own, as pressed before a capital letter, must not close an open popup.
    if (ctrlOrShift && typed.isEmpty())
        return;

    const QTextCursor cursor = textCursor();
    // Prefixes are compared without spaces, so "type = " is read as "type=". Tabs stay in.
    QString lineText = cursor.block().text().left(cursor.positionInBlock());
    lineText.remove(QLatin1Char(' '));

    QStringListModel* model = completionModelFor(lineText, cursor.block());
    const QString word = wordAtCursor();

    const bool otherModifier =
        (event->modifiers() & (Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier)) && !ctrlOrShift;
    // An open popup needs no model of its own here: once a "C" follows "type=", the line no longer
    // ends with the prefix, yet the list stays open and follows the word "C". Keys without text
    // that get this far and characters that end a word close it. The test for empty text must
    // stand before typed.back(), which needs a character.
    if ((!model && !popup->isVisible()) || otherModifier || typed.isEmpty()
        || endOfWordCharacters().contains(typed.back())) {
        popup->hide();
        return;
    }

    if (model && completer->model() != model)
        completer->setModel(model);
    if (word != completer->completionPrefix()) {
        completer->setCompletionPrefix(word);
        popup->setCurrentIndex(completer->completionModel()->index(0, 0));
    }
    QRect rect = cursorRect();
    // Makes room for the words and the scroll bar side by side.
    rect.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
    completer->complete(rect);
}

// Picks the list for the text before the cursor; a list for the section the line is in wins over
// the same prefix's list for every section. If "type=" has a list for every section and one for
// "state", a line under "[State 0, 1]" gets the second and a line under "[Statedef 5]" the first.
// A prefix that only has lists for other sections does not end the search. Null when nothing fits.
QStringListModel* QTextEditor::completionModelFor(const QString& lineText, const QTextBlock& line) const
{
    const CompletionKey* matched = nullptr;
    QStringListModel* everySection = nullptr;
    QString section;
    bool sectionRead = false;
    for (auto it = completionModels.constBegin(); it != completionModels.constEnd(); ++it) {
        const CompletionKey& key = it.key();
        // A prefix's lists stand side by side in the map, its list of every section first.
        if (matched && key.prefix != matched->prefix)
            break;
        if (!lineText.endsWith(key.prefix, Qt::CaseInsensitive))
            continue;
        if (key.section.isEmpty()) {
            matched = &key;
            everySection = it.value();
            continue;
        }
        // Finding the section walks up the document, so it is done once, and only if a list asks
        // for it.
        if (!sectionRead) {
            section = sectionOf(line);
            sectionRead = true;
        }
        if (key.section.compare(section, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return everySection;
}

// Looks upwards, beginning with the line itself, for the nearest header and returns its first
// word: "State" for "[ State 200, 1 ]". The result is empty when no header stands above.
QString QTextEditor::sectionOf(QTextBlock line)
{
    for (; line.isValid(); line = line.previous()) {
        const QString text = line.text().trimmed();
        if (!text.startsWith(QLatin1Char('[')))
            continue;
        static const QRegularExpression name(QStringLiteral("^\\[\\s*([^\\s\\]]*)"));
        return name.match(text).captured(1);
    }
    return QString();
}

QString QTextEditor::wordAtCursor() const
{
    QTextCursor word = textCursor();
    word.select(QTextCursor::WordUnderCursor);
    return word.selectedText();
}

// Adds only the letters not typed yet, so those typed keep their case: with "cha" typed and
// "ChangeState" chosen, count is 11 - 3 = 8 and "ngeState" is appended, which gives "changeState".
void QTextEditor::insertCompletion(const QString& completion)
{
    const int count = completion.length() - completer->completionPrefix().length();
    QTextCursor cursor = textCursor();
    // With nothing typed yet there is no word to extend: stepping left would
    // land before the space or sign just typed and put the word there.
    if (!completer->completionPrefix().isEmpty()) {
        // Steps back into the word first: from behind its last letter, EndOfWord alone could run
        // on into what follows.
        cursor.movePosition(QTextCursor::Left);
        cursor.movePosition(QTextCursor::EndOfWord);
    }
    if (count > 0)
        cursor.insertText(completion.right(count));
    setTextCursor(cursor);
}

void QTextEditor::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
}

// ---------------------------------------------------------------------------
// Events of the widget and its viewport

void QTextEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // The margin is as high as the widget, so it is placed again whenever the size changes.
    extraArea->setGeometry(QStyle::visualRect(layoutDirection(), rect(), QRect(0, 0, extraAreaWidth(), height())));
}

void QTextEditor::changeEvent(QEvent* event)
{
    // The fold boxes' images depend on the style.
    if (event->type() == QEvent::StyleChange)
        margin.lines.clear();
    QPlainTextEdit::changeEvent(event);
}

bool QTextEditor::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        // A right click moves the cursor to the spot clicked, so that the menu applies there. An
        // existing selection is left alone, and so is the cursor when the menu is asked for by
        // key.
        if (menu->reason() == QContextMenuEvent::Mouse && !textCursor().hasSelection())
            setTextCursor(cursorForPosition(menu->pos()));
    } else if (event->type() == QEvent::ToolTip) {
        // With Ctrl held no mark tip is opened, and one already shown is not hidden from here.
        if (QApplication::keyboardModifiers() & Qt::ControlModifier)
            return true;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QTextCursor cursor = cursorForPosition(help->pos());
        const QTextEditorBlockData* data = QTextEditorBlockData::of(cursor.block());
        const TextBlockMessage* mark = data ? data->markAt(columnAt(cursor, help->pos())) : nullptr;
        if (mark && !mark->text.isEmpty()) {
            m_tipMark = QTextCursor(cursor.block());
            // The cursor moves along with edits made before it, so dropStaleMarkTip can look for
            // the mark again; text put in exactly at it does not push it on.
            m_tipMark.setKeepPositionOnInsert(true);
            m_tipMark.setPosition(cursor.block().position() + qBound(0, mark->start, cursor.block().length() - 1));
            m_tipText = mark->text;
            // It goes once the pointer leaves the mark.
            QToolTip::showText(help->globalPos(), mark->text, viewport(), markRect(cursor.block(), *mark));
        } else {
            m_tipText.clear();
            QToolTip::hideText();
        }
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

// Gives the tip's area in the viewport, from the left edge of the mark's first column to that of
// the column behind its last. In a line of five characters, column 8 is the cursor rectangle at 5
// moved right by three spaces.
QRect QTextEditor::markRect(const QTextBlock& block, const TextBlockMessage& mark) const
{
    // Columns past the line's end stand a space wide each, as columnAt counts them.
    const int space = qMax(1, fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    const int last = qMax(0, block.length() - 1);
    const auto edge = [&](int column) {
        QTextCursor at(block);
        at.setPosition(block.position() + qBound(0, column, last));
        QRect rect = cursorRect(at);
        rect.translate(qMax(0, column - last) * space, 0);
        return rect;
    };
    // A mark of no length covers the one column at its start.
    const int end = mark.end > mark.start ? mark.end : mark.start + 1;
    return edge(mark.start).united(edge(end));
}

// Runs at each paint of the text. The tip is forgotten when it has closed or other text is shown
// by now, and hidden when the mark it was opened for is gone or says something else.
void QTextEditor::dropStaleMarkTip()
{
    if (m_tipText.isEmpty())
        return;
    if (!QToolTip::isVisible() || QToolTip::text() != m_tipText) {
        m_tipText.clear();
        return;
    }
    // The editor may show another document by now, and the kept cursor says nothing about that
    // one.
    const QTextEditorBlockData* data = m_tipMark.document() == document()
                                           ? QTextEditorBlockData::of(m_tipMark.block())
                                           : nullptr;
    const TextBlockMessage* mark = data ? data->markAt(m_tipMark.positionInBlock()) : nullptr;
    if (!mark || mark->text != m_tipText) {
        m_tipText.clear();
        QToolTip::hideText();
    }
}

int QTextEditor::columnAt(const QTextCursor& nearest, const QPoint& point) const
{
    // The cursor sits at the character boundary nearest to the point; the
    // column is the character cell the point is in, counted on in spaces
    // past the end of the line.
    int column = nearest.positionInBlock();
    const QRect boundary = cursorRect(nearest);
    if (point.x() < boundary.left())
        return qMax(0, column - 1);
    // This is the last position of the line, as the length counts the separator. With a space 8
    // wide and the point 20 to the right of the line's end at column 5, the column is 5 + 20 / 8 =
    // 7.
    if (column == nearest.block().length() - 1) {
        const int space = qMax(1, fontMetrics().horizontalAdvance(QLatin1Char(' ')));
        column += (point.x() - boundary.left()) / space;
    }
    return column;
}

// A mark without length gives a text layout no characters to underline, so its wave is drawn by
// hand, one column wide. Marks with a length are passed over.
void QTextEditor::paintEmptyMarks(QPainter& painter, const QTextBlock& block, const QPointF& offset)
{
    const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
    if (!data)
        return;
    QTextLayout* layout = block.layout();
    const QFontMetricsF metrics(layout->font());
    for (const TextBlockMessage& message : data->messages()) {
        if (message.end > message.start)
            continue;
        const QTextLine line = layout->lineForTextPosition(qMin(message.start, block.length() - 1));
        if (!line.isValid())
            continue;
        // One column: the character at the mark, or a space's width past the line end.
        const qreal x = line.cursorToX(message.start);
        qreal width = metrics.horizontalAdvance(QLatin1Char(' '));
        if (message.start < line.textStart() + line.textLength())
            width = line.cursorToX(message.start + 1) - x;
        const QPointF origin =
            offset + layout->position() + QPointF(x, line.y() + line.ascent() + metrics.underlinePos());
        // The same wave a spell-check underline draws.
        const qreal half = qMax<qreal>(1.5, metrics.height() / 8);
        QPainterPath wave(origin);
        // The wave zigzags between its origin and half above it, the last step cut to the width.
        // With a half of 2 and a width of 8, the points lie 2, 4, 6 and 8 across, at heights 2, 0,
        // 2 and 0.
        for (qreal step = 0; step < width; step += half)
            wave.lineTo(origin + QPointF(qMin(step + half, width), int(step / half) % 2 == 0 ? -half : 0));
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(TextBlockMessage::underlineColor(message.isError), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(wave);
        painter.restore();
    }
}

// Drops a preview still waiting for its delay as well as one on screen; only the second needs a
// repaint.
void QTextEditor::clearVisibleFoldedBlock()
{
    suggestedFoldedBlock = -1;
    foldedBlockTimer.stop();
    if (visibleFoldedBlock >= 0) {
        visibleFoldedBlock = -1;
        viewport()->update();
    }
}

void QTextEditor::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == autoScrollTimer.timerId()) {
        autoScrollTick();
    } else if (event->timerId() == foldedBlockTimer.timerId()) {
        // The delay set in mouseMoveEvent is over, and the fold becomes the one paintEvent shows a
        // preview of. A basic timer keeps firing until stopped, so it is stopped here.
        visibleFoldedBlock = suggestedFoldedBlock;
        suggestedFoldedBlock = -1;
        foldedBlockTimer.stop();
        viewport()->update();
    }
    QPlainTextEdit::timerEvent(event);
}

void QTextEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Only a closed fold has a box, so a click on it opens the fold. The box is then gone,
        // hence the text pointer. The press still goes to the base class, which places the cursor.
        const QTextBlock header = foldBoxAt(event->pos());
        if (header.isValid()) {
            toggleFold(header);
            viewport()->setCursor(Qt::IBeamCursor);
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

void QTextEditor::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
}

void QTextEditor::mouseMoveEvent(QMouseEvent* event)
{
    // Without a button the pointer only hovers: over a fold's box the first hidden line is noted
    // and shown as a preview 40 ms later, elsewhere the preview goes. With a button held, the base
    // class handles the drag.
    if (event->buttons() == Qt::NoButton) {
        const QTextBlock header = foldBoxAt(event->pos());
        const int hidden = header.isValid() ? header.next().blockNumber() : -1;
        if (hidden < 0) {
            clearVisibleFoldedBlock();
        } else if (hidden != visibleFoldedBlock) {
            suggestedFoldedBlock = hidden;
            foldedBlockTimer.start(40, this);
        }
        const bool onMarker = hidden >= 0;
        // The pointer's shape is set only on entering or leaving a box, not at each move.
        if (onMarker != mouseOnFoldMarker) {
            mouseOnFoldMarker = onMarker;
            viewport()->setCursor(onMarker ? Qt::PointingHandCursor : Qt::IBeamCursor);
        }
    } else {
        QPlainTextEdit::mouseMoveEvent(event);
    }
    if (viewport()->cursor().shape() == Qt::BlankCursor)
        viewport()->setCursor(Qt::IBeamCursor);
}

void QTextEditor::leaveEvent(QEvent* event)
{
    QPlainTextEdit::leaveEvent(event);
}

// ---------------------------------------------------------------------------
// Margin and folding

int QTextEditor::foldBoxSize(const QFontMetrics& metrics)
{
    // The result is always odd, which leaves a middle pixel for the range line: a line spacing of
    // 16 gives 17, one of 17 gives 19.
    const int spacing = metrics.lineSpacing();
    return spacing + (spacing % 2 == 0 ? 1 : 2);
}

// Adds up six pixels of spacing, the line numbers and the fold column. For 250 lines, digits 7
// wide and a line spacing of 16 that is 6 + 3 * 7 + 17 = 44. Room for two digits is kept in short
// documents too, so the text does not shift at the tenth line.
int QTextEditor::extraAreaWidth()
{
    const QFontMetrics metrics = extraArea->fontMetrics();
    int width = 2 + 4;
    if (showLineNumbers) {
        int digits = 1;
        for (int count = qMax(1, document()->blockCount()); count >= 10; count /= 10)
            ++digits;
        width += qMax(2, digits) * metrics.horizontalAdvance(QLatin1Char('9'));
    }
    if (showFoldingMarkers)
        width += foldBoxSize(metrics);
    return width;
}

// Gives the first visible block after a hidden run. A folded block counts no lines, so its first
// line number is that of the visible block behind the run, and one lookup replaces a walk over the
// fold. The result is an invalid block when the fold reaches the end of the document.
QTextBlock QTextEditor::skipHidden(const QTextBlock& hidden) const
{
    QTextBlock next = document()->findBlockByLineNumber(hidden.firstLineNumber());
    if (next.blockNumber() <= hidden.blockNumber()) {
        // Line numbers that do not account for the run: walk it.
        next = hidden;
        while (next.isValid() && !next.isVisible())
            next = next.next();
    }
    return next;
}

// The picture shows what a click would do: contract on an open fold, expand on a closed one. Both
// images are loaded once, at first use, and serve all editors.
void QTextEditor::drawFoldMarker(QPainter* painter, const QRect& rect, bool expanded)
{
    static const QImage contract(QStringLiteral(":/imgs/Imgs/contract.png"));
    static const QImage expand(QStringLiteral(":/imgs/Imgs/expand.png"));
    const int side = qMax(rect.width(), 9);
    int left = rect.left();
    const QByteArray styleName = style()->metaObject()->className();
    if (styleName == "QGtkStyle")
        left -= 2;
    else if (styleName == "QMacStyle")
        left -= 1;
    painter->drawImage(QRect(left, rect.top(), side, side), expanded ? contract : expand);
}

namespace {

// What a margin line shows besides its number, as bits of its look.
enum MarginLook {
    LineTouched = 1,       // the cursor or the selection is on the line
    InRange = 2,           // the innermost block range's line passes it
    RangeStart = 4,
    RangeEnd = 8,
    RangeStartFolded = 16, // the range's start, its end hidden in a fold
    // Stands without Expanded for a closed fold and with it for an open one. The bits add up: an
    // open header that starts the marked range, away from the cursor, has the look 2 + 4 + 32 + 64
    // = 102.
    Foldable = 32,
    Expanded = 64,
};

} // namespace

// Paints the margin through a kept picture. The look of each line in the area is compared with
// what was last drawn at the same height; only lines that differ are painted into the picture, and
// the wanted part of it is then copied to the screen. margin.lines records what the picture holds,
// so clearing it has the lines painted anew.
void QTextEditor::extraAreaPaintEvent(QPaintEvent* event)
{
    QPalette pal = palette();
    pal.setCurrentColorGroup(QPalette::Active);
    const QRect er = event->rect();
    const int s = foldBoxSize(extraArea->fontMetrics());
    const int foldX = showFoldingMarkers ? extraArea->width() - s : extraArea->width();
    const QColor base = pal.color(QPalette::Base);

    const qreal ratio = extraArea->devicePixelRatioF();
    const MarginFrame frame{extraArea->size(), ratio,          base, pal.color(QPalette::WindowText),
                            extraArea->font(), document(),      showLineNumbers, showFoldingMarkers};
    // Another size, pixel ratio, colour, font, document or choice of columns affects all lines, so
    // the picture is started afresh.
    if (!(frame == margin.frame) || margin.picture.isNull()) {
        margin.frame = frame;
        margin.lines.clear();
        margin.picture = QPixmap(extraArea->size() * ratio);
        margin.picture.setDevicePixelRatio(ratio);
    }
    // A margin without width or height has no picture to paint on.
    if (margin.picture.isNull())
        return;
    QPainter painter(&margin.picture);
    painter.setFont(extraArea->font());
    // Where no line is (the document's margin above the first, the room
    // below the last): the background alone, and no line drawn there.
    const auto fillBetween = [&](qreal from, qreal to) {
        const QRectF band(0, from, extraArea->width(), to - from);
        painter.fillRect(band, base);
        // The number column is darker; the fold column keeps the base colour.
        painter.fillRect(band.intersected(QRectF(0, from, foldX, to - from)), base.darker(115));
        auto over = margin.lines.lower_bound(from);
        if (over != margin.lines.begin() && std::prev(over)->first + std::prev(over)->second.height > from)
            over = std::prev(over);
        while (over != margin.lines.end() && over->first < to)
            over = margin.lines.erase(over);
    };

    const QTextCursor cursor = textCursor();
    const bool hasSelection = cursor.hasSelection();
    const int selectionStart = cursor.selectionStart();
    const int selectionEnd = cursor.selectionEnd();
    const int cursorPosition = cursor.position();

    int rangeStart = -1;
    int rangeEnd = -1;
    bool rangeCollapsed = false;
    if (hasAllRanges(blockRanges)) {
        rangeStart = blockRanges.starts.last();
        rangeEnd = blockRanges.ends.first();
        const QTextBlock endBlock = document()->findBlockByNumber(rangeEnd);
        // A hidden end line is not painted, so the start line then has to draw the range's end as
        // well.
        rangeCollapsed = endBlock.isValid() && !endBlock.isVisible();
    }

    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    if (top > er.top())
        fillBetween(er.top(), top);
    while (block.isValid() && top <= er.bottom()) {
        const qreal height = blockBoundingRect(block).height();
        const qreal bottom = top + height;
        const QTextBlock next = block.next();
        const int number = block.blockNumber();
        if (bottom >= er.top()) {
            MarginLine line{top, height, number, 0};
            if (showFoldingMarkers) {
                if (rangeStart >= 0 && number >= rangeStart && number <= rangeEnd) {
                    line.look |= InRange;
                    if (number == rangeStart)
                        line.look |= rangeCollapsed ? RangeStart | RangeStartFolded : RangeStart;
                    if (number == rangeEnd)
                        line.look |= RangeEnd;
                }
                if (QTextEditorBlockData::isFoldable(block))
                    line.look |= next.isVisible() ? Foldable | Expanded : Foldable;
            }
            if (showLineNumbers) {
                const int position = block.position();
                // Without a selection both of its ends are the cursor's position, and the first
                // test fails at the very start of a line, which the second one covers. For a line
                // at 100 with length 20, a cursor at 110 passes the first test, one at 100 only
                // the second. A selection ending at a line's start does not touch that line.
                const bool touched = (selectionStart < position + block.length() && position < selectionEnd)
                                     || (!hasSelection && cursorPosition == position);
                if (touched)
                    line.look |= LineTouched;
            }
            const auto drawn = margin.lines.find(top);
            if (drawn == margin.lines.end() || !(drawn->second == line)) {
                // The lines drawn where this one goes are drawn over.
                fillBetween(top, bottom);
                paintMarginLine(painter, line, s, foldX);
                // emplace would keep an older entry at this height; fillBetween has just removed
                // it.
                margin.lines.emplace(top, line);
            }
        }
        top = bottom;
        block = next.isValid() && !next.isVisible() ? skipHidden(next) : next;
    }
    // QRect::bottom() is the last row inside the area: 100 rows from 0 have their bottom at 99 and
    // are filled up to 100.
    if (top <= er.bottom())
        fillBetween(top, er.bottom() + 1);
    // Painting on the picture has to end before it is drawn from.
    painter.end();

    QPainter shown(extraArea);
    // The source is given in the picture's own pixels: at a ratio of 2, rows 10 to 30 of the
    // margin come from rows 20 to 60.
    shown.drawPixmap(QRectF(er), margin.picture, QRectF(QPointF(er.topLeft()) * ratio, QSizeF(er.size()) * ratio));
}

// Draws over the background the caller has filled. The clip keeps a number or marker higher than
// its line out of the neighbours, which may not be painted again in this pass.
void QTextEditor::paintMarginLine(QPainter& painter, const MarginLine& line, int s, int foldX)
{
    const qreal top = line.top;
    const qreal bottom = top + line.height;
    painter.save();
    painter.setClipRect(QRectF(0, top, extraArea->width(), line.height));
    if (showFoldingMarkers) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (line.look & InRange) {
            // The range's line runs down the middle of the fold column. It begins half a box below
            // the top of the start line and, where the range ends, stops half a box above the
            // bottom with a short tick to the right.
            const int x = foldX - 1 + s / 2;
            int y1 = qRound(top);
            int y2 = qRound(bottom);
            if (line.look & RangeStart)
                y1 += s / 2;
            painter.setPen(Qt::gray);
            if (line.look & (RangeEnd | RangeStartFolded)) {
                y2 -= s / 2;
                const int y = qRound(bottom) - s / 2;
                painter.drawLine(x, y, x + s / 4, y);
            }
            painter.drawLine(x, y1, x, y2);
        }
        if (line.look & Foldable) {
            // In a column 17 wide q is 4 and the box 9 by 9. It is drawn after the range's line
            // and so lies over it.
            const int q = s / 4;
            drawFoldMarker(&painter, QRect(foldX + q, int(top + q), 2 * q + 1, 2 * q + 1), line.look & Expanded);
        }
    }
    if (showLineNumbers) {
        QColor colour = margin.frame.numbers;
        if (!(line.look & LineTouched))
            colour.setAlpha(100);
        painter.setPen(colour);
        // Blocks are counted from 0, the numbers shown from 1.
        painter.drawText(QRectF(0, top, foldX - 4, line.height), Qt::AlignRight | Qt::AlignTop,
                         QString::number(line.number + 1));
    }
    painter.restore();
}

void QTextEditor::extendLineSelection(const QTextBlock& pointed)
{
    const QTextBlock anchor = document()->findBlockByNumber(extraAreaSelectionAnchor);
    if (!anchor.isValid() || !pointed.isValid())
        return;
    QTextCursor cursor = textCursor();
    // Makes cursor steps pass over folded lines instead of landing in one.
    cursor.setVisualNavigation(true);
    cursor.setPosition(anchor.position());
    const bool above = pointed.blockNumber() < anchor.blockNumber();
    if (above) {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::Right);
    }
    cursor.setPosition(pointed.position(), QTextCursor::KeepAnchor);
    if (!above) {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
}

// Takes the margin's real mouse events and the moves made up by autoScrollTick and
// extraAreaLeaveEvent. Hovering chooses the range to highlight, a left press in the fold column
// folds or unfolds, and one on a line number starts a line selection that later moves extend.
// extraAreaSelectionAnchor holds the first line during such a drag and is set back to -1 on
// release.
void QTextEditor::extraAreaMouseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QTextBlock pointed = cursorForPosition(QPoint(0, pos.y())).block();
    const int s = foldBoxSize(fontMetrics());
    const bool inFoldColumn = showFoldingMarkers && pos.x() > extraArea->width() - s;
    const QEvent::Type type = event->type();

    if (type == QEvent::MouseMove && event->buttons() == Qt::NoButton && showFoldingMarkers) {
        int rangeBlock = -1;
        if (inFoldColumn)
            rangeBlock = pointed.blockNumber();
        else if (highlightBlocks)
            rangeBlock = textCursor().blockNumber();
        if (rangeBlock != highlightedRangeBlock) {
            highlightedRangeBlock = rangeBlock;
            // With a range already marked, the next one follows at once; otherwise the 120 ms keep
            // a pointer that only passes through from marking anything.
            blockHighlightTimer->start(hasAllRanges(blockRanges) ? 0 : 120);
        }
    }

    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
        && event->button() == Qt::LeftButton) {
        if (inFoldColumn) {
            bool toggled = false;
            // A closed fold opens at its header. An open one closes from anywhere along the marked
            // innermost range, not just at its header.
            if (pointed.next().isValid() && !pointed.next().isVisible()) {
                toggleFold(pointed);
                toggled = true;
            } else if (blockRangeMarkerRect().contains(pos)) {
                toggleFold(document()->findBlockByNumber(blockRanges.starts.last()));
                toggled = true;
            }
            // The fold may have closed over the cursor's line.
            if (toggled)
                moveCursorOutOfFold(false);
        } else if (showLineNumbers && pointed.isValid()) {
            extraAreaSelectionAnchor = pointed.blockNumber();
            QTextCursor cursor = cursorForPosition(QPoint(0, pos.y()));
            cursor.setVisualNavigation(true);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
            setTextCursor(cursor);
        }
    } else if (type == QEvent::MouseMove && extraAreaSelectionAnchor >= 0) {
        extendLineSelection(pointed);
        // With the pointer above or below the margin, a timer goes on scrolling until it comes
        // back or the button is released.
        if (pos.y() < 0 || pos.y() > extraArea->height()) {
            if (!autoScrollTimer.isActive())
                autoScrollTimer.start(100, this);
        } else {
            autoScrollTimer.stop();
        }
    } else if (type == QEvent::MouseButtonRelease && extraAreaSelectionAnchor >= 0) {
        autoScrollTimer.stop();
        extraAreaSelectionAnchor = -1;
    }
}

void QTextEditor::autoScrollTick()
{
    // A pointer at rest sends no moves, so its place is asked for, the view is scrolled one step
    // towards it, and a made-up move extends the selection to the line now there.
    const QPoint global = QCursor::pos();
    const QPoint p = extraArea->mapFromGlobal(global);
    const int h = extraArea->height() - 1;
    verticalScrollBar()->triggerAction(p.y() < h / 2 ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(global), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    extraAreaMouseEvent(&move);
    // The move may have found the pointer back over the margin and stopped the scroll.
    if (autoScrollTimer.isActive()) {
        // d tells how far outside the pointer is, and the pause shrinks with its square: below 7
        // it is 4900 / 49 = 100 ms, at 14 it is 4900 / 196 = 25 ms, and above 70 it is 0.
        const int d = qMax(h - p.y(), p.y()) - h - 1;
        autoScrollTimer.start(4900 / (d < 7 ? 49 : d * d), this);
    }
}

// Sends a move without buttons to a point outside the fold column, so the highlighted range goes
// back to the one around the cursor, or to none when highlightBlocks is off.
void QTextEditor::extraAreaLeaveEvent(QEvent*)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(-1, -1), QPointF(extraArea->mapToGlobal(QPoint(-1, -1))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    extraAreaMouseEvent(&move);
}

// Gives the strip of the fold column beside the innermost marked range, from the top of its first
// line to the bottom of its last. Without a marked range it is empty and contains no click.
QRect QTextEditor::blockRangeMarkerRect()
{
    if (!hasAllRanges(blockRanges) || highlightedRangeBlock < 0)
        return QRect();
    const QTextBlock first = document()->findBlockByNumber(blockRanges.starts.last());
    const QTextBlock last = document()->findBlockByNumber(blockRanges.ends.first());
    if (!first.isValid() || !last.isValid())
        return QRect();
    const QPointF offset = contentOffset();
    const qreal top = blockBoundingGeometry(first).translated(offset).top();
    const qreal bottom = blockBoundingGeometry(last).translated(offset).bottom();
    const int s = foldBoxSize(fontMetrics());
    return QRect(extraArea->width() - s, int(top), s, int(bottom - top));
}

void QTextEditor::toggleFold(const QTextBlock& header)
{
    auto* layout = qobject_cast<QTextDocLayout*>(document()->documentLayout());
    if (!layout)
        return;
    // The line below the header tells whether the fold is closed now.
    const bool show = header.next().isValid() && !header.next().isVisible();
    QTextEditorBlockData::setCollapsed(header, show);
    // Folding changes no text, so the layout is made to repaint and to announce its size again,
    // from which the scroll bars take their range.
    layout->requestUpdate();
    emit layout->documentSizeChanged(layout->documentSize());
}

void QTextEditor::moveCursorOutOfFold(bool ensureVisible)
{
    QTextCursor cursor = textCursor();
    if (cursor.block().isVisible())
        return;
    // Visual navigation makes Up stop at a visible line, so the cursor lands above the hidden run.
    cursor.setVisualNavigation(true);
    cursor.movePosition(QTextCursor::Up);
    setTextCursor(cursor);
    if (ensureVisible)
        ensureCursorVisible();
}

// The box with the dots stands behind the last row of the header's text: with the text ending at x
// 100 it starts at 100 - 1 + 12 = 111. Painting and hit-testing both use this rectangle, so a
// click lands where the box is drawn.
QRectF QTextEditor::foldBoxRect(const QTextBlock& header, qreal top) const
{
    const QTextLayout* layout = header.layout();
    const QTextLine line = layout->lineAt(layout->lineCount() - 1);
    const QRectF r = line.isValid() ? line.naturalTextRect() : QRectF();
    const QPointF offset = contentOffset();
    return QRectF(offset.x() + r.x() + r.width() - 1 + 12, top + r.y(),
                  fontMetrics().horizontalAdvance(QStringLiteral(" ... ")), r.height() - 1);
}

// Walks the lines on screen as paintFoldBoxes does and returns the header whose box holds the
// point, or an invalid block. boxRect may be null and is written only on a hit.
QTextBlock QTextEditor::foldBoxAt(const QPoint& pos, QRect* boxRect)
{
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const int viewportHeight = viewport()->height();
    while (block.isValid() && top <= viewportHeight) {
        const qreal bottom = top + blockBoundingRect(block).height();
        const QTextBlock next = block.next();
        if (block.isVisible() && bottom >= 0 && next.isValid() && !next.isVisible()) {
            const QRectF box = foldBoxRect(block, top);
            if (box.contains(pos)) {
                if (boxRect)
                    *boxRect = box.toAlignedRect();
                return block;
            }
            block = skipHidden(next);
        } else {
            block = next;
        }
        top = bottom;
    }
    return QTextBlock();
}

// ---------------------------------------------------------------------------
// Painting

void QTextEditor::paintBlockRanges(QPainter& painter, const QPointF& offset, int viewportWidth, const QRect& updateRect)
{
    if (!hasAllRanges(blockRanges))
        return;
    // The bands are nested from the outside in: on each line, level 0 spans the width, and each
    // range the line lies in adds a band that starts at its indent and ends 8 pixels per level
    // further from the right.
    const int count = blockRanges.indents.size();
    const QColor base = blockRangeColor;
    const bool light = base.value() > 128;
    // Outer levels differ most from the base colour, and the innermost range has the base colour
    // itself. On white with two ranges, levels 0, 1 and 2 get channels of 225, 240 and 255.
    const QColor c1 = shifted(base, light ? -30 : 40);
    const QColor c2 = shifted(base, light ? -15 : 20);
    const auto levelColour = [&](int level) {
        if (level == count)
            return base;
        if (level == 0)
            return c1;
        if (level == count - 1)
            return c2;
        // Reached only with three ranges or more, so the divisor is at least 1. With four ranges,
        // level 1 gets a t of 128, halfway between the two colours.
        return mixed(c1, c2, (256 / (count - 2)) * level);
    };

    QTextBlock block = firstVisibleBlock();
    qreal top = offset.y();
    while (block.isValid()) {
        const qreal height = blockBoundingRect(block).height();
        const int number = block.blockNumber();
        const int depth = int(std::count_if(blockRanges.starts.begin(), blockRanges.starts.end(),
                                            [number](int start) { return start <= number; }))
                          - int(std::count_if(blockRanges.ends.begin(), blockRanges.ends.end(),
                                              [number](int end) { return end < number; }));
        // Only the lines the update reaches are filled.
        if (top + height >= updateRect.top()) {
            for (int level = 0; level <= qMin(depth, count); ++level) {
                const int indent = level == 0 ? 0 : blockRanges.indents.at(level - 1);
                painter.fillRect(QRectF(offset.x() + indent, top, viewportWidth - 8 * level - indent, height),
                                 levelColour(level));
            }
        }
        top += height;
        if (top > updateRect.bottom() + 5)
            break;
        const QTextBlock next = block.next();
        block = next.isValid() && !next.isVisible() ? skipHidden(next) : next;
    }
}

void QTextEditor::paintFoldBoxes(QPainter& painter, const QRect& er)
{
    const QTextCursor cursor = textCursor();
    const QPalette& pal = palette();
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= er.bottom()) {
        const qreal bottom = top + blockBoundingRect(block).height();
        const QTextBlock next = block.next();
        const bool collapsedHeader = next.isValid() && !next.isVisible();
        if (block.isVisible() && bottom >= er.top() && collapsedHeader) {
            // The box stands for the hidden text, so it looks selected when the selection covers
            // the start of the first hidden line.
            const bool selected = cursor.hasSelection() && cursor.selectionStart() <= next.position()
                                  && next.position() < cursor.selectionEnd();
            if (selected) {
                painter.save();
                painter.setBrush(pal.highlight());
            } else {
                painter.setBrush(Qt::NoBrush);
            }
            const QRectF box = foldBoxRect(block, top);
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(Qt::gray);
            // Half a pixel puts one-pixel lines on pixel centres, where antialiasing leaves them
            // sharp; it is taken back before the dots are written.
            painter.translate(0.5, 0.5);
            painter.drawRoundedRect(QRectF(box.x(), box.y(), box.width(), box.height() - 1), 2.0, 2.0,
                                    Qt::AbsoluteSize);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.translate(-0.5, -0.5);
            if (selected)
                painter.setPen(pal.color(QPalette::HighlightedText));
            painter.drawText(box, Qt::AlignCenter, QStringLiteral("..."));
            if (selected)
                painter.restore();
        }
        top = bottom;
        block = collapsedHeader ? skipHidden(next) : next;
    }
}

// Paints from back to front: the range bands, then line by line the current line's colour, the
// text with its selections and the empty marks, then the fold boxes, the caret and last the fold
// preview, which lies over the lines below its header.
void QTextEditor::paintEvent(QPaintEvent* event)
{
    // A mark that goes (its fault mended, by whatever edit) is repainted
    // without its line: its tip goes with it.
    dropStaleMarkTip();
    QPainter painter(viewport());
    QTextDocument* doc = document();
    QPointF offset = contentOffset();
    const QTextCursor cursor = textCursor();
    const QTextBlock cursorBlock = cursor.block();
    const bool hasSelection = cursor.hasSelection();
    const QRect er = event->rect();
    const int vw = viewport()->width();
    painter.setBrushOrigin(offset);
    const bool readOnly = isReadOnly();
    QTextBlock block = firstVisibleBlock();
    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();

    paintBlockRanges(painter, offset, vw, er);

    QTextLayout* caretLayout = nullptr;
    int caretPosition = 0;
    QPointF caretOffset;
    QPen caretPen;
    QTextBlock previewBlock;
    QPointF previewPoint;
    // The caret's position in the document. Values below -1 stand for a place in the text an input
    // method is composing, with -2 for its beginning.
    const int p = context.cursorPosition;

    while (block.isValid()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        QTextLayout* layout = block.layout();
        if (r.bottom() >= er.top() && r.top() <= er.bottom()) {
            painter.setPen(context.palette.text().color());
            if (layout->font() != doc->defaultFont())
                layout->setFont(doc->defaultFont());

            const int position = block.position();
            const int length = block.length();
            QList<QTextLayout::FormatRange> front;
            QList<QTextLayout::FormatRange> back;
            for (int i = 0; i < context.selections.size(); ++i) {
                const QAbstractTextDocumentLayout::Selection& selection = context.selections.at(i);
                const int s = selection.cursor.selectionStart() - position;
                const int e = selection.cursor.selectionEnd() - position;
                // Both ends are relative to this block, so s is negative for a selection that
                // began in an earlier one.
                if (s >= length || e < 0 || s > e)
                    continue;
                QTextLayout::FormatRange range;
                range.start = s;
                range.length = e - s;
                range.format = selection.format;
                // Underline-only marks and the user's selection go over the other highlights.
                const bool userSelection = hasSelection && i == context.selections.size() - 1;
                const bool underlineOnly = !selection.format.hasProperty(QTextFormat::ForegroundBrush)
                                           && selection.format.underlineStyle() != QTextCharFormat::NoUnderline
                                           && selection.format.background() == QBrush();
                (userSelection || underlineOnly ? back : front).append(range);
            }
            QList<QTextLayout::FormatRange> ranges = front + back;

            if (highlightCurrentLine && block == cursorBlock) {
                // In wrapped text only the row with the cursor is coloured, not the whole block.
                const QTextLine line = layout->lineForTextPosition(cursor.position() - position);
                if (line.isValid())
                    painter.fillRect(QRectF(0, r.top() + line.y(), vw - offset.x(), line.height()), currentLineColor);
            }

            const bool caretHere = p >= position && p < position + length;
            bool blockCursor = false;
            // In overwrite mode the caret covers the character it stands on. On a tab it is held
            // to a space's width at the tab's right end: with a tab 32 wide and a space of 4, x
            // moves on by 28. Behind the last character it is a space wide.
            if (caretHere && overwriteMode()) {
                const int c = p - position;
                const QTextLine line = layout->lineForTextPosition(c);
                if (line.isValid()) {
                    qreal x = line.cursorToX(c);
                    qreal w;
                    const bool onTab = doc->characterAt(p) == QLatin1Char('\t');
                    if (c < line.textStart() + line.textLength()) {
                        w = line.cursorToX(c + 1) - x;
                        if (onTab) {
                            const qreal space = QFontMetricsF(layout->font()).horizontalAdvance(QLatin1Char(' '));
                            if (w > space) {
                                x += w - space;
                                w = space;
                            }
                        }
                    } else {
                        w = QFontMetrics(layout->font()).horizontalAdvance(QLatin1Char(' '));
                    }
                    painter.fillRect(QRectF(r.x() + x, r.top() + line.y(), w, line.height()), palette().text());
                    if (!onTab) {
                        // The covered character is written in the background colour, so it can be
                        // read on the filled caret.
                        QTextLayout::FormatRange inverted;
                        inverted.start = c;
                        inverted.length = 1;
                        inverted.format.setForeground(palette().base());
                        ranges.append(inverted);
                    }
                    blockCursor = true;
                }
            }

            layout->draw(&painter, offset, ranges, er);
            paintEmptyMarks(painter, block, offset);

            if ((caretHere && !blockCursor) || (!readOnly && p < -1 && !layout->preeditAreaText().isEmpty())) {
                // The caret is only noted here and drawn after the loop, so no other line or fold
                // box is painted over it.
                caretLayout = layout;
                // With a p of -5 the caret stands 3 characters into the composed text, as -(-5 +
                // 2) is 3.
                caretPosition = p < -1 ? layout->preeditAreaPosition() - (p + 2) : p - position;
                caretOffset = offset;
                caretPen = painter.pen();
            }
        }
        offset.ry() += r.height();
        // The lines below the update are not painted, nor is a preview below them.
        if (offset.y() > er.bottom())
            break;
        QTextBlock next = block.next();
        if (next.isValid() && !next.isVisible()) {
            // The preview opens one pixel below the fold's header; only its place is kept until
            // the other lines are painted.
            if (next.blockNumber() == visibleFoldedBlock) {
                previewBlock = next;
                previewPoint = QPointF(offset.x(), offset.y() + 1);
            }
            next = skipHidden(next);
        }
        block = next;
    }

    painter.setPen(context.palette.text().color());
    // An invalid block means the loop went past the last line, so the room left below the text is
    // filled.
    if (backgroundVisible() && !block.isValid() && offset.y() <= er.bottom()
        && (centerOnScroll() || verticalScrollBar()->maximum() == verticalScrollBar()->minimum()))
        painter.fillRect(QRect(QPoint(er.left(), int(offset.y())), er.bottomRight()), palette().window());

    paintFoldBoxes(painter, er);

    if (caretLayout) {
        painter.setPen(caretPen);
        caretLayout->drawCursor(&painter, caretOffset, caretPosition, cursorWidth());
    }

    if (previewBlock.isValid())
        drawFoldPreview(&painter, previewBlock, previewPoint, er);
}

void QTextEditor::drawFoldPreview(QPainter* painter, QTextBlock block, QPointF position, const QRect& clip)
{
    // Hidden blocks have no lines: each is shown just for measuring and
    // drawing, then hidden again so the document still counts it as folded.
    const auto showBriefly = [](QTextBlock& b, const auto& use) {
        b.setVisible(true);
        use();
        b.setVisible(false);
        // skipHidden counts on hidden blocks having no lines.
        b.setLineCount(0);
    };
    const int margin = int(document()->documentMargin());
    qreal width = 0;
    qreal height = 0;
    // The fold is measured in a walk of its own, since the frame's size must be known before the
    // text is drawn over it. Both walks end at the first visible block.
    for (QTextBlock b = block; b.isValid() && !b.isVisible(); b = b.next()) {
        showBriefly(b, [&] {
            // Asking for the rectangle makes Qt lay the block out, so it has to come before its
            // lines are read.
            height += blockBoundingRect(b).height();
            const QTextLayout* layout = b.layout();
            for (int i = 0; i < layout->lineCount(); ++i)
                width = qMax(width, layout->lineAt(i).naturalTextWidth() + 2 * margin);
        });
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->translate(0.5, 0.5);
    painter->setPen(Qt::gray);
    painter->setBrush(palette().base());
    painter->drawRoundedRect(QRectF(position.x(), position.y(), width, height), 2.0, 2.0, Qt::AbsoluteSize);
    painter->restore();

    for (QTextBlock b = block; b.isValid() && !b.isVisible(); b = b.next()) {
        showBriefly(b, [&] {
            const qreal h = blockBoundingRect(b).height();
            b.layout()->draw(painter, position, {}, clip);
            position.ry() += h;
        });
    }
}
