// The code editor widget: go-to-line, restored cursor state, current line,
// bracket and block-range highlights, margin width, folding from the margin
// and the fold boxes, line selection in the margin, completion, overwrite
// mode, tool tips and the painted bands and cursors. Every case runs
// offscreen with synthetic events sent to the widget.

#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "syntax/mugen/qmugensyntaxproperties.h"
#include "tests/support/scriptedprompt.h"
#include "texteditor/document/qtextdoclayout.h"
#include "texteditor/editor/qeditorextraarea.h"
#include "texteditor/editor/qtexteditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QCompleter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QRegularExpression>
#include <QToolTip>
#include <QtTest>

#include <memory>

namespace {

// A document laid out like every text document, carrying the fold levels and
// brackets a syntax processor would have stored.
std::unique_ptr<QTextDocument> makeDocument(const QStringList& lines, const QList<int>& levels = {})
{
    // The layout goes in before the text, so the blocks are laid out by it from the start. Levels
    // are given by line; lines beyond the end of the list get none. Brackets are stored in column
    // order without pairing them: "f(a[1])" yields openings at 1 and 3 and closings at 5 and 6.
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentLayout(new QTextDocLayout(doc.get()));
    doc->setPlainText(lines.join(QLatin1Char('\n')));
    int i = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next(), ++i) {
        if (i < levels.size())
            QTextEditorBlockData::setFoldLevel(block, levels.at(i));
        QVector<TextBlockParenthesis> brackets;
        const QString text = block.text();
        for (int c = 0; c < text.size(); ++c) {
            const QChar ch = text.at(c);
            if (ch == QLatin1Char('(') || ch == QLatin1Char('['))
                brackets.append({TextBlockParenthesis::Opening, ch, c});
            else if (ch == QLatin1Char(')') || ch == QLatin1Char(']'))
                brackets.append({TextBlockParenthesis::Closing, ch, c});
        }
        QTextEditorBlockData::setParentheses(block, brackets);
    }
    return doc;
}

QStringList numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("line %1").arg(i + 1));
    return lines;
}

// The document outlives the editor that shows it.
struct Fixture
{
    // Wrapping is off so that each visible block takes one row, and the size is fixed so that a
    // few hundred lines overflow the view. Under Qt's custom context-menu policy a context click
    // is announced by a signal and the standard menu stays closed.
    explicit Fixture(std::unique_ptr<QTextDocument> document)
        : doc(std::move(document))
    {
        editor.setContextMenuPolicy(Qt::CustomContextMenu);
        editor.setLineWrapMode(QPlainTextEdit::NoWrap);
        editor.resize(420, 300);
        editor.setDocument(doc.get());
    }

    // Key input, the popup and the painted caret need an active window with focus, so tests that
    // use them verify this result before going on.
    bool showActive()
    {
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        return QTest::qWaitForWindowActive(&editor) && editor.hasFocus();
    }

    QTextBlock block(int n) const { return doc->findBlockByNumber(n); }
    // Takes a position in the whole document, not a column. A fresh cursor has no selection, so
    // the call also drops one the editor had.
    void moveTo(int position)
    {
        QTextCursor cursor(doc.get());
        cursor.setPosition(position);
        editor.setTextCursor(cursor);
    }
    // The result is in viewport coordinates, and the tests use it as the height of the same line
    // in the margin. It is only meaningful for a block that is visible at the time of the call, so
    // compute it again after folding or scrolling.
    int centreY(int n) { return editor.cursorRect(QTextCursor(block(n))).center().y(); }
    // The fold column takes the right end of the margin, so half a box back from the right edge is
    // its middle. With a box of 17 pixels that is the width minus 8.
    int foldX() { return editor.extraArea->width() - QTextEditor::foldBoxSize(editor.fontMetrics()) / 2; }

    // Member order matters: members are destroyed in reverse, so the editor goes before the
    // document it shows. The constructor also needs the document in place before it hands it to
    // the editor.
    std::unique_ptr<QTextDocument> doc;
    QTextEditor editor;
};

// Delivers the event straight to the widget, without the window system or the real pointer. The
// first button is the one that changed and the second argument holds those still down, so a
// release passes the left button and then none.
void sendMouse(QWidget* widget, QEvent::Type type, const QPoint& pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Start and end are ordered by position whichever way a selection was made, so the expected lists
// can be written as plain ascending pairs.
QList<QPair<int, int>> spans(const QList<QTextEdit::ExtraSelection>& selections)
{
    QList<QPair<int, int>> result;
    for (const QTextEdit::ExtraSelection& s : selections)
        result.append({s.cursor.selectionStart(), s.cursor.selectionEnd()});
    return result;
}

// Lines and fold levels shaped like a state file: a statedef heading its
// controllers, each controller heading its own lines.
const QStringList stateLines = {
    QStringLiteral("[Statedef 200]"),    // 0  level 0
    QStringLiteral("  type = S"),        // 1  level 1
    QStringLiteral("[State 200, 1]"),    // 2  level 1
    QStringLiteral("    type = VelSet"), // 3  level 2
    QStringLiteral("    x = 1"),         // 4  level 2
    QStringLiteral("[State 200, 2]"),    // 5  level 1
    QStringLiteral("    type = PosAdd"), // 6  level 2
    QStringLiteral(""),                  // 7  level 2
    QStringLiteral("; after"),           // 8  level 0
    QStringLiteral("; end"),             // 9  level 0
};
const QList<int> stateLevels = {0, 1, 1, 2, 2, 1, 2, 2, 0, 0};

// A state file as the checker folds it, its levels set by a real processor.
std::unique_ptr<QTextDocument> makeCheckedDocument(QMugenSyntaxProperties* vocabulary)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentLayout(new QTextDocLayout(doc.get()));
    // The document owns it; with the layout in place, setting the text checks every line.
    new QMugenSyntaxProcessor(doc.get(), vocabulary);
    doc->setPlainText(QStringLiteral("[Statedef 200]\n"   // 0
                                     "type = S\n"         // 1
                                     "\n"                 // 2
                                     "[State 200, 1]\n"   // 3
                                     "type = VelSet\n"    // 4
                                     "x = 1\n"            // 5
                                     "\n"                 // 6
                                     "[State 200, 2]\n"   // 7
                                     "type = PosAdd\n"    // 8
                                     "\n"                 // 9
                                     "[Statedef 201]\n"   // 10
                                     "type = S"));        // 11
    return doc;
}

} // namespace

// Each test builds its own editor and document; the vocabulary is the one thing they share. Many
// tests set the editor's members directly and call the functions its timers would call, which
// gives the result at once. The tests about delays instead start from a cursor move or mouse event
// and poll until the result appears.
class TestTextEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gotoLine_data();
    void gotoLine();
    void gotoLineBeyondTheEndOfFoldedOrWrappedText_data();
    void gotoLineBeyondTheEndOfFoldedOrWrappedText();
    void restoreStateClampsToTheDocument_data();
    void restoreStateClampsToTheDocument();
    void currentLineSignalAndHighlight();
    void bracketHighlight_data();
    void bracketHighlight();
    void unmatchedBracketRemovesTheHighlight();
    void bracketHighlightFollowsTheCursorAfterItsDelay();
    void readOnlyKeepsTheBracketHighlight();
    void bracketMatchingOffStillMatchesAfterGotoLine();
    void noDocumentNoBracketHighlight();
    void blockRanges_data();
    void blockRanges();
    void blockRangesFollowTheCursorWhenEnabled();
    void blockRangesFollowEditsAndMoves_data();
    void blockRangesFollowEditsAndMoves();
    void marginWidth_data();
    void marginWidth();
    void marginWidensWithTheBlockCount();
    void foldBoxSizeIsTheNextOddNumber();
    void foldMarkerImage_data();
    void foldMarkerImage();
    void foldAndUnfoldFromTheMargin();
    void foldBoxInTheTextExpandsAndPreviews();
    void rightPressInTheMarginDoesNothing();
    void lineSelectionByDragging_data();
    void lineSelectionByDragging();
    void dragBelowTheMarginScrolls();
    void wheelOverTheMarginScrollsTheText();
    void completionChoosesItsList_data();
    void completionChoosesItsList();
    void completionFollowsTheSection_data();
    void completionFollowsTheSection();
    void completionKeysThatCloseOrKeep_data();
    void completionKeysThatCloseOrKeep();
    void emptyPrefixListServesEveryLine();
    void choosingAWordAppendsTheRest_data();
    void choosingAWordAppendsTheRest();
    void completionFileErrors();
    void shippedCompletionLists_data();
    void shippedCompletionLists();
    void insertTogglesOverwriteMode();
    void toolTipShowsTheMarkUnderThePointer();
    void toolTipOfAnEmptyMark_data();
    void toolTipOfAnEmptyMark();
    void emptyMarkIsDrawnOverOneColumn();
    void contextClickMovesTheCursorOnlyWithoutSelection();
    void paintedBlockRangeBands();
    void overwriteCursorIsABlock_data();
    void overwriteCursorIsABlock();
    void currentLineFillsTheWholeWidth();
    void marginShowsEachChange_data();
    void marginShowsEachChange();

private:
    // Loaded once before the first test and handed by pointer to the processors of the checked
    // documents. As a member of the test object it outlives the documents, which are local to the
    // tests.
    QMugenSyntaxProperties vocabulary;
};

// ---------------------------------------------------------------------------

void TestTextEditor::initTestCase()
{
    // A steady caret, so painted cursors do not depend on the blink phase.
    QApplication::setCursorFlashTime(0);
    // When this check fails in initTestCase, QtTest runs none of the test functions, so they can
    // take a loaded vocabulary for granted.
    QVERIFY(vocabulary.load(QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_mugen.xml")));
}

// Lines are counted from 0 in a document of 200, so the last valid target is 199. The row names
// tell the modes apart: 0 is plain, 1 puts the line at the top, 2 in the middle.
void TestTextEditor::gotoLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("expectedBlock");
    // "none": the view does not scroll; "top": the line is the top row;
    // "middle": the line is about half a screen from the top.
    QTest::addColumn<QString>("placement");

    QTest::newRow("first line, top mode") << 0 << 1 << 0 << "none";
    QTest::newRow("inside the first screen, top mode") << 3 << 1 << 3 << "none";
    QTest::newRow("inside the first screen, middle mode") << 5 << 2 << 5 << "none";
    QTest::newRow("far down, top mode") << 120 << 1 << 120 << "top";
    QTest::newRow("far down, middle mode") << 120 << 2 << 120 << "middle";
    // The target is clamped to block 199. An empty placement leaves the scroll position unchecked,
    // because a view cannot scroll far enough to bring the last line to its top.
    QTest::newRow("beyond the end, plain") << 5000 << 0 << 199 << "";
    QTest::newRow("beyond the end, top mode") << 5000 << 1 << 199 << "";
    // A negative line is clamped to the first block in each of the three modes, with no scrolling.
    QTest::newRow("minus one, plain") << -1 << 0 << 0 << "none";
    QTest::newRow("minus one, top mode") << -1 << 1 << 0 << "none";
    QTest::newRow("minus one, middle mode") << -1 << 2 << 0 << "none";
}

void TestTextEditor::gotoLine()
{
    QFETCH(int, line);
    QFETCH(int, mode);
    QFETCH(int, expectedBlock);
    QFETCH(QString, placement);

    Fixture f(makeDocument(numberedLines(200)));
    QVERIFY(f.showActive());
    const int n = f.editor.visibleLineCount();
    QVERIFY(n > 4);

    f.editor.gotoLine(line, mode);
    QCOMPARE(f.editor.textCursor().blockNumber(), expectedBlock);
    QCOMPARE(f.editor.textCursor().positionInBlock(), 0);
    // The block under the viewport's top left corner is the first one shown, which gives the
    // scroll position in lines.
    const int top = f.editor.cursorForPosition(QPoint(1, 1)).blockNumber();
    if (placement == QLatin1String("none")) {
        QCOMPARE(f.editor.verticalScrollBar()->value(), 0);
    } else if (placement == QLatin1String("top")) {
        QCOMPARE(top, line);
    } else if (placement == QLatin1String("middle")) {
        QVERIFY2(qAbs(line - top - n / 2) <= 1, qPrintable(QStringLiteral("top %1, %2 rows").arg(top).arg(n)));
    }
}

void TestTextEditor::gotoLineBeyondTheEndOfFoldedOrWrappedText_data()
{
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<int>("mode");

    QTest::newRow("folded, plain") << false << 0;
    QTest::newRow("folded, top mode") << false << 1;
    QTest::newRow("wrapped, plain") << true << 0;
    QTest::newRow("wrapped, middle mode") << true << 2;
}

void TestTextEditor::gotoLineBeyondTheEndOfFoldedOrWrappedText()
{
    QFETCH(bool, wrapped);
    QFETCH(int, mode);

    // Lines of the document and rows of the view differ here: folding hides
    // rows, wrapping adds them. The target is still the last block.
    QStringList lines = numberedLines(120);
    QList<int> levels(120, 0);
    // Block 0 stays at level 0 and the next 59 go one deeper, so one toggle on block 0 hides
    // blocks 1 to 59 and leaves 61 of the 120 visible.
    for (int i = 1; i < 60; ++i)
        levels[i] = 1;
    if (wrapped) {
        // Every third line gets 300 more characters, far wider than the 420-pixel editor, so it
        // wraps into several rows.
        for (int i = 0; i < 120; i += 3)
            lines[i] += QStringLiteral(" word").repeated(60);
    }
    Fixture f(makeDocument(lines, levels));
    f.editor.setLineWrapMode(wrapped ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    QVERIFY(f.showActive());
    if (!wrapped)
        f.editor.toggleFold(f.block(0));
    // Guards the premise of the test. If rows and blocks were equal in number, confusing one with
    // the other would go unnoticed below.
    QVERIFY(f.doc->lineCount() != f.doc->blockCount());

    f.editor.gotoLine(5000, mode);
    QCOMPARE(f.editor.textCursor().blockNumber(), 119);
    QCOMPARE(f.editor.textCursor().positionInBlock(), 0);
}

void TestTextEditor::restoreStateClampsToTheDocument_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("expectedLine");
    QTest::addColumn<int>("expectedColumn");

    QTest::newRow("inside") << 3 << 4 << 3 << 4;
    QTest::newRow("column past the end of its line") << 2 << 40 << 2 << 6;
    QTest::newRow("line past the end of the document") << 90 << 2 << 9 << 2;
    QTest::newRow("both past the end") << 90 << 90 << 9 << 7;
    QTest::newRow("negative") << -4 << -2 << 0 << 0;
}

void TestTextEditor::restoreStateClampsToTheDocument()
{
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, expectedLine);
    QFETCH(int, expectedColumn);

    // Lines "line 1" to "line 10": six or seven characters each.
    Fixture f(makeDocument(numberedLines(10)));
    QSignalSpy changed(&f.editor, &QTextEditor::cursorChanged);
    f.editor.restoreState(TextCursorState{line, column, 0});
    QCOMPARE(f.editor.textCursor().blockNumber(), expectedLine);
    QCOMPARE(f.editor.textCursor().positionInBlock(), expectedColumn);
    QVERIFY(!f.editor.textCursor().hasSelection());
    QVERIFY(!changed.isEmpty());
    // The signal packs the place into a point, with the line as x and the column as y. Only the
    // last emission is compared, since restoring may move the cursor in more than one step.
    QCOMPARE(changed.last().at(0).toPoint(), QPoint(expectedLine, expectedColumn));
}

void TestTextEditor::currentLineSignalAndHighlight()
{
    Fixture f(makeDocument(numberedLines(5)));
    QSignalSpy lineChanged(&f.editor, &QTextEditor::currentLineChanged);
    // A move within the line the cursor is already on sets the highlight but sends no line signal,
    // which is meant for changes of block.
    f.moveTo(f.block(0).position() + 3);
    QCOMPARE(lineChanged.size(), 0);
    QCOMPARE(f.editor.currentLineSelections.size(), 1);
    QVERIFY(f.editor.currentLineSelections.first().format.boolProperty(QTextFormat::FullWidthSelection));

    f.moveTo(f.block(2).position() + 1);
    QCOMPARE(lineChanged.size(), 1);
    QCOMPARE(lineChanged.last().at(0).toInt(), 2);
    f.moveTo(f.block(2).position() + 4);
    QCOMPARE(lineChanged.size(), 1);

    // Turning the flag off stops only the highlight: the next move empties the selections, and the
    // line signal still goes out.
    f.editor.highlightCurrentLine = false;
    f.moveTo(f.block(4).position());
    QVERIFY(f.editor.currentLineSelections.isEmpty());
    QCOMPARE(lineChanged.size(), 2);
    QCOMPARE(lineChanged.last().at(0).toInt(), 4);
}

void TestTextEditor::bracketHighlight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QList<int>>("expected"); // start, end of each selection, in order

    // The closing bracket at 6 lies behind the cursor and pairs with the opening one at 1. That
    // makes three selections: the whole range 1 to 7, then the brackets at 1 to 2 and 6 to 7.
    // Cursor 1 finds the same pair from its other end.
    QTest::newRow("after the last closing bracket") << "f(a[1])" << 7 << QList<int>{1, 7, 1, 2, 6, 7};
    QTest::newRow("before the first opening bracket") << "f(a[1])" << 1 << QList<int>{1, 7, 1, 2, 6, 7};
    QTest::newRow("inner pair from before") << "f(a[1])" << 3 << QList<int>{3, 6, 3, 4, 5, 6};
    // The cursor touches two pairs, a closing bracket behind it and an opening one ahead. Both are
    // shown, three selections each, and the pair found backward comes first.
    QTest::newRow("between closing and opening: both pairs, backward first")
        << "(a)(b)" << 3 << QList<int>{0, 3, 0, 1, 2, 3, 3, 6, 3, 4, 5, 6};
    // Only a closing bracket behind the cursor or an opening one ahead of it counts. Here the
    // opening one is behind, so nothing is highlighted.
    QTest::newRow("just after an opening bracket") << "(ab)" << 1 << QList<int>{};
    // Kinds are not compared when pairing: the round bracket at 1 is closed by the square one at
    // 3.
    QTest::newRow("opening with square closing") << "x(1]" << 4 << QList<int>{1, 4, 1, 2, 3, 4};
    // Line breaks count as one position each, so the closing bracket stands at 6 and the range
    // ends at 7. The blank lines between hold no brackets and must not stop the search.
    QTest::newRow("across lines") << "(1\n\n\n2)" << 0 << QList<int>{0, 7, 0, 1, 6, 7};
    QTest::newRow("no bracket near") << "abc" << 1 << QList<int>{};
}

void TestTextEditor::bracketHighlight()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QList<int>, expected);

    Fixture f(makeDocument(text.split(QLatin1Char('\n'))));
    f.moveTo(cursor);
    // Does at once what the editor's timer would do after its delay, so the result can be read on
    // the next line.
    f.editor.parenthesesMatchingTimeOut();
    QList<int> found;
    for (const auto& span : spans(f.editor.parenthesisSelections))
        found << span.first << span.second;
    QCOMPARE(found, expected);
    // Range, opening, closing: the span takes the range format, the brackets the bracket format.
    for (int i = 0; i < f.editor.parenthesisSelections.size(); ++i) {
        const QTextCharFormat& format = f.editor.parenthesisSelections.at(i).format;
        // Selections come in threes, so indexes 0 and 3 are ranges and the others single brackets.
        // Order matters for the look, as later extra selections are painted over earlier ones.
        QCOMPARE(format, i % 3 == 0 ? f.editor.parenthesisRangeFormat : f.editor.parenthesisFormat);
    }
    // The widget holds the current line first, then the brackets.
    QCOMPARE(f.editor.extraSelections().size(),
             f.editor.currentLineSelections.size() + f.editor.parenthesisSelections.size());
}

void TestTextEditor::unmatchedBracketRemovesTheHighlight()
{
    Fixture f(makeDocument({QStringLiteral("(a) b)")}));
    f.moveTo(3);
    f.editor.parenthesesMatchingTimeOut();
    QCOMPARE(f.editor.parenthesisSelections.size(), 3);
    // The bracket before position 6 has no partner, because the only opening one is already closed
    // at 2. The old highlight must go, which leaves the current line as the single extra
    // selection.
    f.moveTo(6);
    f.editor.parenthesesMatchingTimeOut();
    QVERIFY(f.editor.parenthesisSelections.isEmpty());
    QCOMPARE(f.editor.extraSelections().size(), 1);
}

void TestTextEditor::bracketHighlightFollowsTheCursorAfterItsDelay()
{
    Fixture f(makeDocument({QStringLiteral("a (b) c")}));
    QVERIFY(f.showActive());
    f.moveTo(5);
    // Not at once: 50 ms after the move.
    QVERIFY(f.editor.parenthesisSelections.isEmpty());
    QVERIFY(f.editor.parenthesisTimer->isActive());
    // Polls while the event loop runs, so the timer can fire. Leaving the bracket clears the
    // highlight through the same delay, which is why the check after the next move polls too.
    QTRY_COMPARE(f.editor.parenthesisSelections.size(), 3);
    f.moveTo(0);
    QTRY_VERIFY(f.editor.parenthesisSelections.isEmpty());
}

void TestTextEditor::readOnlyKeepsTheBracketHighlight()
{
    Fixture f(makeDocument({QStringLiteral("(a) b")}));
    f.moveTo(3);
    f.editor.parenthesesMatchingTimeOut();
    QCOMPARE(f.editor.parenthesisSelections.size(), 3);
    f.editor.setReadOnly(true);
    // No bracket touches position 5, so an editable editor would clear the highlight here. A
    // read-only one leaves the earlier selections as they are.
    f.moveTo(5);
    f.editor.parenthesesMatchingTimeOut();
    QCOMPARE(f.editor.parenthesisSelections.size(), 3);
}

void TestTextEditor::bracketMatchingOffStillMatchesAfterGotoLine()
{
    Fixture f(makeDocument({QStringLiteral("x"), QStringLiteral("(1 + 2)"), QStringLiteral("(3)")}));
    QVERIFY(f.showActive());
    f.editor.matchParentheses = false;
    f.editor.gotoLine(1, 0);
    QTRY_COMPARE(f.editor.parenthesisSelections.size(), 3);
    QCOMPARE(f.editor.parenthesisSelections.first().cursor.selectionStart(), f.block(1).position());
    // Later moves neither recompute nor clear it.
    f.moveTo(f.block(2).position());
    QTest::qWait(80);
    QCOMPARE(f.editor.parenthesisSelections.first().cursor.selectionStart(), f.block(1).position());
    f.moveTo(0);
    QTest::qWait(80);
    QCOMPARE(f.editor.parenthesisSelections.size(), 3);
}

void TestTextEditor::noDocumentNoBracketHighlight()
{
    Fixture f(makeDocument({QStringLiteral("(a)")}));
    f.moveTo(3);
    f.editor.parenthesesMatchingTimeOut();
    QCOMPARE(f.editor.parenthesisSelections.size(), 3);
    // Taking the document away leaves the editor with an empty one of its own, never without any.
    // The selections hold cursors into the old text, so they must be dropped together with it.
    f.editor.setDocument(nullptr);
    QVERIFY(f.editor.parenthesisSelections.isEmpty());
    QVERIFY(f.editor.document());
    QVERIFY(f.editor.document()->isEmpty());
    // The fixture still owns its document, which survives being taken out and can be shown again.
    f.editor.setDocument(f.doc.get());
}

// Starts run from the outermost range inwards, ends from the innermost outwards, so both lists
// ascend. The first start therefore belongs to the last end: starts 0 and 2 with ends 4 and 7 mean
// the ranges 0 to 7 and 2 to 4.
void TestTextEditor::blockRanges_data()
{
    QTest::addColumn<int>("around");
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<QList<int>>("ends");

    QTest::newRow("inside a controller") << 4 << QList<int>{0, 2} << QList<int>{4, 7};
    QTest::newRow("a controller header opens its own range") << 2 << QList<int>{0, 2} << QList<int>{4, 7};
    QTest::newRow("the statedef header opens the outer range") << 0 << QList<int>{0} << QList<int>{7};
    // Both ranges end on the same blank line, which carries the level of the controller above it.
    // The end is therefore listed twice, once for each range.
    QTest::newRow("last controller, ending on a blank line") << 7 << QList<int>{0, 5} << QList<int>{7, 7};
    QTest::newRow("level 0 below every range") << 9 << QList<int>{} << QList<int>{};
    // Block -1 stands for no block at all and must give empty lists.
    QTest::newRow("none") << -1 << QList<int>{} << QList<int>{};
}

void TestTextEditor::blockRanges()
{
    QFETCH(int, around);
    QFETCH(QList<int>, starts);
    QFETCH(QList<int>, ends);

    Fixture f(makeDocument(stateLines, stateLevels));
    // Start from a shown range, so that emptying it is seen too.
    f.editor.blockRanges = TextEditorLists{{1}, {1}, {0}};
    // Sets the block that a cursor move or the pointer in the margin would set, then runs the
    // timer's work directly.
    f.editor.highlightedRangeBlock = around;
    f.editor.blockHighlightTimeOut();
    QCOMPARE(f.editor.blockRanges.starts, starts);
    QCOMPARE(f.editor.blockRanges.ends, ends);
    QCOMPARE(f.editor.blockRanges.indents.size(), starts.size());
    // Ranges nest: each inner range is indented at least as far as the one around it.
    for (int i = 1; i < f.editor.blockRanges.indents.size(); ++i)
        QVERIFY(f.editor.blockRanges.indents.at(i) >= f.editor.blockRanges.indents.at(i - 1));
}

void TestTextEditor::blockRangesFollowTheCursorWhenEnabled()
{
    Fixture f(makeDocument(stateLines, stateLevels));
    f.moveTo(f.block(4).position());
    // The flag has not been set yet, so even a generous wait must bring no ranges.
    QTest::qWait(150);
    QVERIFY(f.editor.blockRanges.starts.isEmpty());

    f.editor.highlightBlocks = true;
    // Assigning the flag does nothing by itself; this call acts on it. Switched on, it leads to
    // the ranges after a delay, while switched off, further down, it empties them before it
    // returns.
    f.editor.setBlockHighlight();
    QTRY_COMPARE(f.editor.blockRanges.starts, (QList<int>{0, 2}));
    f.moveTo(f.block(9).position());
    // The block to look around follows the cursor at once; the ranges around it follow only after
    // the delay.
    QCOMPARE(f.editor.highlightedRangeBlock, 9);
    QTRY_VERIFY(f.editor.blockRanges.starts.isEmpty());

    f.moveTo(f.block(6).position());
    QTRY_COMPARE(f.editor.blockRanges.starts, (QList<int>{0, 5}));
    f.editor.highlightBlocks = false;
    f.editor.setBlockHighlight();
    QVERIFY(f.editor.blockRanges.starts.isEmpty());
}

void TestTextEditor::blockRangesFollowEditsAndMoves_data()
{
    QTest::addColumn<int>("before");  // the block the ranges were found around first
    QTest::addColumn<int>("line");    // where the edit is made
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("removed"); // characters taken out there
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("after");   // the block they are found around next
    QTest::addColumn<QList<int>>("starts");
    QTest::addColumn<QList<int>>("ends");

    // Together with a removal count of 0 this makes the edit a no-op, so those rows test only the
    // move from one block to another.
    const QString none;
    QTest::newRow("unchanged") << 4 << 0 << 0 << 0 << none << 4 << QList<int>{0, 3} << QList<int>{5, 8};
    QTest::newRow("moved within the controller") << 4 << 0 << 0 << 0 << none << 5 << QList<int>{0, 3}
                                                 << QList<int>{5, 8};
    QTest::newRow("moved to the next controller") << 4 << 0 << 0 << 0 << none << 8 << QList<int>{0, 7}
                                                  << QList<int>{8, 8};
    QTest::newRow("moved to the statedef's own lines") << 4 << 0 << 0 << 0 << none << 6 << QList<int>{0}
                                                       << QList<int>{8};
    QTest::newRow("moved to a controller header") << 5 << 0 << 0 << 0 << none << 7 << QList<int>{0, 7}
                                                  << QList<int>{8, 8};
    QTest::newRow("moved out of every range") << 4 << 0 << 0 << 0 << none << 9 << QList<int>{} << QList<int>{};
    QTest::newRow("spaces typed") << 4 << 5 << 0 << 0 << QStringLiteral("  ") << 4 << QList<int>{0, 3}
                                  << QList<int>{5, 8};
    QTest::newRow("a header typed inside the controller")
        << 4 << 5 << 0 << 0 << QStringLiteral("[State 200, 3]\n") << 4 << QList<int>{0, 3} << QList<int>{4, 9};
    QTest::newRow("a line typed in front of the range")
        << 4 << 1 << 0 << 0 << QStringLiteral("movetype = I\n") << 4 << QList<int>{0, 4} << QList<int>{6, 9};
    // The header has 14 characters, and the fifteenth removed is its line break. Its lines fall
    // back to the statedef, which is one line shorter and ends at 7.
    QTest::newRow("the controller's header deleted") << 4 << 3 << 0 << 15 << none << 3 << QList<int>{0}
                                                     << QList<int>{7};
    QTest::newRow("the controller's header commented out")
        << 5 << 3 << 0 << 0 << QStringLiteral(";") << 5 << QList<int>{0} << QList<int>{8};
    // Removing "type = VelSet" and its line break, 13 and 1 characters, moves the second
    // controller from 7 up to 6. The ranges are asked for around 7, its last line now.
    QTest::newRow("a line taken out") << 8 << 4 << 0 << 14 << none << 7 << QList<int>{0, 6} << QList<int>{7, 7};
    QTest::newRow("a line taken out in front of the range")
        << 4 << 1 << 0 << 9 << none << 4 << QList<int>{0, 2} << QList<int>{4, 7};
}

// The ranges come from the fold levels the processor keeps: after an edit that
// changes them, or a move to another block, they are those found afresh.
void TestTextEditor::blockRangesFollowEditsAndMoves()
{
    QFETCH(int, before);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(int, after);
    QFETCH(QList<int>, starts);
    QFETCH(QList<int>, ends);

    Fixture f(makeCheckedDocument(&vocabulary));
    f.editor.highlightedRangeBlock = before;
    f.editor.blockHighlightTimeOut();
    // The editor must have found ranges before the edit; otherwise the check afterwards could not
    // show that outdated ones are replaced.
    QVERIFY(!f.editor.blockRanges.starts.isEmpty());

    QTextCursor cursor(f.doc.get());
    cursor.setPosition(f.block(line).position() + column);
    // The text to remove is selected and the insertion replaces it. With a count of 0 nothing is
    // selected and the text is just inserted.
    cursor.setPosition(cursor.position() + removed, QTextCursor::KeepAnchor);
    cursor.insertText(inserted);
    f.editor.highlightedRangeBlock = after;
    f.editor.blockHighlightTimeOut();
    QCOMPARE(f.editor.blockRanges.starts, starts);
    QCOMPARE(f.editor.blockRanges.ends, ends);

    // An editor that never saw the document before finds the same.
    QTextEditor fresh;
    fresh.resize(f.editor.size());
    fresh.setLineWrapMode(QPlainTextEdit::NoWrap);
    fresh.setDocument(f.doc.get());
    fresh.highlightedRangeBlock = after;
    fresh.blockHighlightTimeOut();
    QCOMPARE(fresh.blockRanges.starts, starts);
    QCOMPARE(fresh.blockRanges.ends, ends);
    // Indents are pixel values that depend on the font, so the two editors are compared with each
    // other and not with fixed numbers.
    QCOMPARE(f.editor.blockRanges.indents, fresh.blockRanges.indents);
}

void TestTextEditor::marginWidth_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<bool>("folding");
    QTest::addColumn<int>("digits");

    QTest::newRow("one line") << 1 << true << true << 2;
    QTest::newRow("99 lines") << 99 << true << true << 2;
    QTest::newRow("100 lines") << 100 << true << true << 3;
    QTest::newRow("999 lines") << 999 << true << true << 3;
    QTest::newRow("1000 lines") << 1000 << true << true << 4;
    QTest::newRow("numbers only") << 100 << true << false << 3;
    QTest::newRow("folding only") << 100 << false << true << 0;
    QTest::newRow("neither") << 100 << false << false << 0;
}

void TestTextEditor::marginWidth()
{
    QFETCH(int, blocks);
    QFETCH(bool, numbers);
    QFETCH(bool, folding);
    QFETCH(int, digits);

    Fixture f(makeDocument(numberedLines(blocks)));
    f.editor.showLineNumbers = numbers;
    f.editor.showFoldingMarkers = folding;
    const QFontMetrics metrics = f.editor.extraArea->fontMetrics();
    // With a digit 7 pixels wide and a fold box of 17, a document of 100 lines needs 3 * 7 + 6 +
    // 17 = 44. The 6 pixels remain even when numbers and folding are both off.
    const int expected = digits * metrics.horizontalAdvance(QLatin1Char('9')) + 6
                         + (folding ? QTextEditor::foldBoxSize(metrics) : 0);
    QCOMPARE(f.editor.extraAreaWidth(), expected);
    QCOMPARE(f.editor.extraArea->sizeHint(), QSize(expected, 0));
    if (!numbers && !folding)
        QCOMPARE(expected, 6);
}

void TestTextEditor::marginWidensWithTheBlockCount()
{
    Fixture f(makeDocument(numberedLines(99)));
    f.editor.show();
    const int narrow = f.editor.extraArea->width();
    QCOMPARE(narrow, f.editor.extraAreaWidth());
    // The text area starts where the margin ends. The two must change together, or the margin
    // would cover the first columns or leave a gap.
    QCOMPARE(f.editor.viewport()->geometry().left(), narrow);

    QTextCursor cursor(f.doc.get());
    cursor.movePosition(QTextCursor::End);
    // The hundredth block adds a digit, and the margin has its new width as soon as the insertion
    // returns, without a round of the event loop.
    cursor.insertText(QStringLiteral("\nline 100"));
    const int wide = f.editor.extraArea->width();
    QCOMPARE(wide, f.editor.extraAreaWidth());
    QVERIFY(wide > narrow);
    QCOMPARE(f.editor.viewport()->geometry().left(), wide);

    cursor.deletePreviousChar();
    // Qt includes the separator in front of the block in this selection. The removal therefore
    // leaves 99 blocks and not an empty hundredth, and the margin shrinks back.
    cursor.select(QTextCursor::BlockUnderCursor);
    cursor.removeSelectedText();
    QCOMPARE(f.doc->blockCount(), 99);
    QCOMPARE(f.editor.extraArea->width(), narrow);
}

void TestTextEditor::foldBoxSizeIsTheNextOddNumber()
{
    for (int pixels = 6; pixels <= 30; ++pixels) {
        QFont font;
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const int spacing = metrics.lineSpacing();
        const int size = QTextEditor::foldBoxSize(metrics);
        QCOMPARE(size % 2, 1);
        // The size is always above the line spacing: a spacing of 14 gives 15, and a spacing of 15
        // gives 17. An odd size leaves a single middle pixel for the strokes. The loop over font
        // sizes is there to meet both even and odd spacings.
        QCOMPARE(size, spacing % 2 == 0 ? spacing + 1 : spacing + 2);
    }
}

namespace {

// Styles that carry the class names whose marker images sit further left.
class QGtkStyle : public QProxyStyle
{
    Q_OBJECT
};

// Q_OBJECT is needed although no signals or slots are declared: it gives the class its own name in
// Qt's meta-object system. Without it the style would report the name of its base class.
class QMacStyle : public QProxyStyle
{
    Q_OBJECT
};

} // namespace

void TestTextEditor::foldMarkerImage_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("size"); // of the marker rectangle

    QTest::newRow("other styles") << "" << 0 << 7;
    QTest::newRow("QGtkStyle") << "QGtkStyle" << -2 << 7;
    QTest::newRow("QMacStyle") << "QMacStyle" << -1 << 7;
    // The other rows pass a rectangle of 7, which is below the image's 9 pixels and so gets
    // enlarged. This one is larger and must be filled to its own size.
    QTest::newRow("larger than the image") << "" << 0 << 13;
}

void TestTextEditor::foldMarkerImage()
{
    QFETCH(QString, style);
    QFETCH(int, shift);
    QFETCH(int, size);

    QTextEditor editor;
    if (style == QLatin1String("QGtkStyle"))
        editor.setStyle(new QGtkStyle);
    else if (style == QLatin1String("QMacStyle"))
        editor.setStyle(new QMacStyle);
    const QColor border(122, 138, 153);
    for (bool expanded : {true, false}) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        editor.drawFoldMarker(&painter, QRect(10, 10, size, size), expanded);
        painter.end();
        // Never smaller than the image's own 9 pixels.
        const int side = qMax(size, 9);
        const int left = 10 + shift;
        QCOMPARE(QColor(image.pixel(left, 10)), border);
        QCOMPARE(QColor(image.pixel(left + side - 1, 10 + side - 1)), border);
        QCOMPARE(QColor(image.pixel(left - 1, 10)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(left + side, 10 + side - 1)), QColor(Qt::white));
        // The plus has its upright stroke, the minus not.
        const QColor middle(image.pixel(left + side / 2, 10 + side / 2 - side / 4));
        QCOMPARE(middle.lightness() < 128, !expanded);
    }
}

void TestTextEditor::foldAndUnfoldFromTheMargin()
{
    Fixture f(makeDocument(stateLines, stateLevels));
    QVERIFY(f.showActive());
    QWidget* margin = f.editor.extraArea;
    const int x = f.foldX();

    // Hovering the fold column shows the range around the pointed line.
    sendMouse(margin, QEvent::MouseMove, QPoint(x, f.centreY(3)), Qt::NoButton, Qt::NoButton);
    // The pointed line is noted at once, while its ranges and the marker rectangle appear only
    // after the delay. The click further down acts on those ranges, so the test waits for them
    // first.
    QCOMPARE(f.editor.highlightedRangeBlock, 3);
    QTRY_COMPARE(f.editor.blockRanges.starts, (QList<int>{0, 2}));
    QVERIFY(!f.editor.blockRangeMarkerRect().isNull());

    // A click on the range line collapses the innermost range; the cursor
    // inside it lands on the header.
    f.moveTo(f.block(4).position() + 2);
    sendMouse(margin, QEvent::MouseButtonPress, QPoint(x, f.centreY(3)), Qt::LeftButton, Qt::LeftButton);
    sendMouse(margin, QEvent::MouseButtonRelease, QPoint(x, f.centreY(3)), Qt::LeftButton, Qt::NoButton);
    // The fold is recorded on its header, block 2, while visibility changes on the lines under it.
    // Block 5 is the next header and stays in view.
    QVERIFY(QTextEditorBlockData::isCollapsed(f.block(2)));
    QVERIFY(!f.block(3).isVisible());
    QVERIFY(!f.block(4).isVisible());
    QVERIFY(f.block(5).isVisible());
    QCOMPARE(f.editor.textCursor().blockNumber(), 2);
    // The row after the header is the first block after the fold.
    QCOMPARE(f.editor.cursorForPosition(QPoint(1, f.centreY(2) + f.editor.fontMetrics().height())).blockNumber(), 5);

    // A click on the plus marker expands it again.
    sendMouse(margin, QEvent::MouseButtonPress, QPoint(x, f.centreY(2)), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!QTextEditorBlockData::isCollapsed(f.block(2)));
    QVERIFY(f.block(3).isVisible());
    QVERIFY(f.block(4).isVisible());

    // A press in the fold column beside no range and no collapsed fold changes nothing.
    sendMouse(margin, QEvent::MouseMove, QPoint(x, f.centreY(9)), Qt::NoButton, Qt::NoButton);
    // The ranges must be gone before the press, since a press beside a shown range would fold it.
    // Block 0 is then an ordinary line for the margin, with neither a range nor a collapsed fold.
    QTRY_VERIFY(f.editor.blockRanges.starts.isEmpty());
    sendMouse(margin, QEvent::MouseButtonPress, QPoint(x, f.centreY(0)), Qt::LeftButton, Qt::LeftButton);
    for (int n = 0; n < f.doc->blockCount(); ++n)
        QVERIFY(f.block(n).isVisible());

    // Leaving the margin drops the pointed range.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(margin, &leave);
    QCOMPARE(f.editor.highlightedRangeBlock, -1);
}

void TestTextEditor::foldBoxInTheTextExpandsAndPreviews()
{
    Fixture f(makeDocument(stateLines, stateLevels));
    QVERIFY(f.showActive());
    // Folding block 5 hides blocks 6 and 7, and the box then stands behind the header's text. A
    // point on the text itself, tried first, must not count as the box.
    f.editor.toggleFold(f.block(5));
    QVERIFY(!f.block(6).isVisible());
    QVERIFY(f.block(8).isVisible());

    QRect box;
    const QTextBlock none = f.editor.foldBoxAt(QPoint(2, f.centreY(5)), &box);
    QVERIFY(!none.isValid());
    const QRect header = f.editor.cursorRect(QTextCursor(f.block(5)));
    // The point is worked out from the text: the header's left edge, the width of its text, 12
    // pixels, then half the width of the dots. It uses the editor's font, so it holds for other
    // fonts too.
    const QPoint inBox(f.editor.cursorRect(QTextCursor(f.block(5))).left()
                           + f.editor.fontMetrics().horizontalAdvance(f.block(5).text()) + 12
                           + f.editor.fontMetrics().horizontalAdvance(QStringLiteral(" ... ")) / 2,
                       header.center().y());
    QCOMPARE(f.editor.foldBoxAt(inBox, &box), f.block(5));
    QVERIFY(box.contains(inBox));

    // Resting on the box shows the folded lines; moving off hides them.
    QWidget* viewport = f.editor.viewport();
    sendMouse(viewport, QEvent::MouseMove, inBox, Qt::NoButton, Qt::NoButton);
    // The preview is named by its first hidden block, 6, and not by the header. It is first only
    // suggested; after a rest on the box the number moves to the visible preview and the
    // suggestion returns to -1. Moving off takes effect at once.
    QCOMPARE(f.editor.suggestedFoldedBlock, 6);
    QCOMPARE(viewport->cursor().shape(), Qt::PointingHandCursor);
    QTRY_COMPARE(f.editor.visibleFoldedBlock, 6);
    QCOMPARE(f.editor.suggestedFoldedBlock, -1);
    const QImage withPreview = viewport->grab().toImage();
    sendMouse(viewport, QEvent::MouseMove, QPoint(2, f.centreY(0)), Qt::NoButton, Qt::NoButton);
    QCOMPARE(f.editor.visibleFoldedBlock, -1);
    QCOMPARE(viewport->cursor().shape(), Qt::IBeamCursor);
    const QImage withoutPreview = viewport->grab().toImage();
    QVERIFY(withPreview != withoutPreview);
    // Painting the preview leaves the fold as it was.
    QVERIFY(!f.block(6).isVisible());
    QVERIFY(!f.block(7).isVisible());
    // A hidden block counts no lines, which keeps it out of the scroll range and of the rows
    // below. Painting the preview must not change that.
    QCOMPARE(f.block(6).lineCount(), 0);

    // A selection over the start of the hidden run fills the box; one that
    // ends on the header's text does not.
    const QColor highlight = f.editor.palette().color(QPalette::Highlight);
    // Two pixels in from the corner is inside the border and clear of the dots, so the sample
    // shows the box's fill.
    const QPoint boxInside(box.left() + 2, box.top() + 2);
    QTextCursor selection(f.doc.get());
    // This selection runs from the header's text past the hidden lines to block 8, so it covers
    // the start of the hidden run. The second one, columns 1 to 4 of the header, ends before it.
    selection.setPosition(f.block(5).position() + 2);
    selection.setPosition(f.block(8).position(), QTextCursor::KeepAnchor);
    f.editor.setTextCursor(selection);
    QCOMPARE(QColor(viewport->grab().toImage().pixel(boxInside)), highlight);
    selection.setPosition(f.block(5).position() + 1);
    selection.setPosition(f.block(5).position() + 4, QTextCursor::KeepAnchor);
    f.editor.setTextCursor(selection);
    QVERIFY(QColor(viewport->grab().toImage().pixel(boxInside)) != highlight);
    f.moveTo(0);

    // A press on the box expands the fold.
    sendMouse(viewport, QEvent::MouseButtonPress, inBox, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, inBox, Qt::LeftButton, Qt::NoButton);
    QVERIFY(f.block(6).isVisible());
    QVERIFY(f.block(7).isVisible());
    QVERIFY(!f.editor.foldBoxAt(inBox).isValid());
}

void TestTextEditor::rightPressInTheMarginDoesNothing()
{
    Fixture f(makeDocument(stateLines, stateLevels));
    QVERIFY(f.showActive());
    // The fold gives the first right press a marker it could expand. The second lands on the line
    // numbers, where a left press would start selecting lines; an anchor of -1 shows that no such
    // selection began.
    f.editor.toggleFold(f.block(2));
    const int before = f.editor.textCursor().position();
    sendMouse(f.editor.extraArea, QEvent::MouseButtonPress, QPoint(f.foldX(), f.centreY(2)), Qt::RightButton,
              Qt::RightButton);
    sendMouse(f.editor.extraArea, QEvent::MouseButtonPress, QPoint(2, f.centreY(5)), Qt::RightButton,
              Qt::RightButton);
    QVERIFY(!f.block(3).isVisible());
    QCOMPARE(f.editor.textCursor().position(), before);
    QCOMPARE(f.editor.extraAreaSelectionAnchor, -1);
}

void TestTextEditor::lineSelectionByDragging_data()
{
    QTest::addColumn<int>("from"); // line numbers as the margin shows them
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("firstLine");
    QTest::addColumn<int>("lastLine");

    QTest::newRow("up from 10 to 5") << 10 << 5 << 5 << 10;
    QTest::newRow("down from 5 to 10") << 5 << 10 << 5 << 10;
    QTest::newRow("one line") << 7 << 7 << 7 << 7;
}

void TestTextEditor::lineSelectionByDragging()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, firstLine);
    QFETCH(int, lastLine);

    Fixture f(makeDocument(numberedLines(30)));
    QVERIFY(f.showActive());
    QWidget* margin = f.editor.extraArea;
    sendMouse(margin, QEvent::MouseButtonPress, QPoint(2, f.centreY(from - 1)), Qt::LeftButton, Qt::LeftButton);
    // The anchor holds the block number, one less than the number shown. While it is not -1 a line
    // selection is in progress, and the release sets it back.
    QCOMPARE(f.editor.extraAreaSelectionAnchor, from - 1);
    sendMouse(margin, QEvent::MouseMove, QPoint(2, f.centreY(to - 1)), Qt::LeftButton, Qt::LeftButton);
    sendMouse(margin, QEvent::MouseButtonRelease, QPoint(2, f.centreY(to - 1)), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(f.editor.extraAreaSelectionAnchor, -1);

    const QTextCursor cursor = f.editor.textCursor();
    QCOMPARE(cursor.selectionStart(), f.block(firstLine - 1).position());
    // Through the line break after the last line.
    QCOMPARE(cursor.selectionEnd(), f.block(lastLine).position());
}

void TestTextEditor::dragBelowTheMarginScrolls()
{
    Fixture f(makeDocument(numberedLines(300)));
    QVERIFY(f.showActive());
    QWidget* margin = f.editor.extraArea;
    sendMouse(margin, QEvent::MouseButtonPress, QPoint(2, f.centreY(2)), Qt::LeftButton, Qt::LeftButton);
    // Three pixels below the margin starts the timer that goes on scrolling while the pointer
    // rests outside. Coming back inside must stop it, even though the button is still held.
    sendMouse(margin, QEvent::MouseMove, QPoint(2, margin->height() + 3), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(f.editor.autoScrollTimer.isActive());
    sendMouse(margin, QEvent::MouseMove, QPoint(2, margin->height() / 2), Qt::LeftButton, Qt::LeftButton);
    QVERIFY(!f.editor.autoScrollTimer.isActive());
    sendMouse(margin, QEvent::MouseButtonRelease, QPoint(2, margin->height() / 2), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(f.editor.extraAreaSelectionAnchor, -1);
}

void TestTextEditor::wheelOverTheMarginScrollsTheText()
{
    Fixture f(makeDocument(numberedLines(300)));
    QVERIFY(f.showActive());
    QWidget* margin = f.editor.extraArea;
    const QPoint pos(2, 20);
    // An angle of -120 is one notch of a common wheel towards the user. The margin has no
    // scrolling of its own, so the event has to reach the text's scroll bar.
    QWheelEvent wheel(QPointF(pos), QPointF(margin->mapToGlobal(pos)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(margin, &wheel);
    QVERIFY(f.editor.verticalScrollBar()->value() > 0);
}

// ---------------------------------------------------------------------------
// Completion

namespace {

// The lists are made to compete. "ype=" ends any line that "type=" ends, one prefix is in upper
// case, "type=" exists with and without a section, and "physics=" exists for one section only. The
// unknown last element must be skipped. As a raw string it ends at the first closing parenthesis
// followed by a quote, so no attribute value may end in a closing parenthesis.
const char* const completionFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE OBRCompletionML>
<completion>
  <model prefix="type=">
    <word value="ChangeAnim"/>
    <word value="ChangeState"/>
    <word value="PosAdd"/>
  </model>
  <model prefix="TRIGGER1=">
    <word value="AnimElem"/>
    <word value="Time"/>
  </model>
  <model prefix="ype=">
    <word value="ype-word"/>
  </model>
  <model prefix="abs(">
    <word value="Vel"/>
  </model>
  <model prefix="type=" section="Statedef">
    <word value="A"/>
    <word value="S"/>
  </model>
  <model prefix="physics=" section="state">
    <word value="C"/>
  </model>
  <other/>
</completion>
)";

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Starts with one empty line and the lists above loaded from a temporary file. A check that fails
// inside a constructor could not end the test, so the outcome is kept in a flag that each test
// verifies first.
struct CompletionFixture : Fixture
{
    CompletionFixture()
        : Fixture(makeDocument({QString()}))
    {
        ok = writeFile(dir.filePath(QStringLiteral("completer.xml")), completionFixture)
             && editor.loadCompletion(dir.filePath(QStringLiteral("completer.xml")));
    }
    // A prefix alone converts to a key without a section. An unknown key gives null, so a
    // comparison with the shown model fails and does not crash.
    QStringListModel* model(const CompletionKey& key) const { return editor.completionModels.value(key); }
    bool popupShown() const { return editor.completer->popup()->isVisible(); }

    QTemporaryDir dir;
    bool ok = false;
};

} // namespace

// The line is compared without its spaces and must end with a list's prefix: "type = " becomes
// "type=". The equals sign itself opens nothing, so it takes the space after it to bring up the
// list.
void TestTextEditor::completionChoosesItsList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prefix"); // the list shown; empty when no popup

    QTest::newRow("after type and equals and a space") << "type = " << "type=";
    QTest::newRow("equals itself never opens it") << "type =" << "";
    QTest::newRow("spaces anywhere in the line are ignored") << "t y p e = " << "type=";
    QTest::newRow("typing on keeps it open") << "type = Cha" << "type=";
    QTest::newRow("letter case of the prefix is ignored") << "trigger1 = " << "TRIGGER1=";
    // The line ends with both "type=" and "ype=". Keys are tried in sorted order and "t" comes
    // before "y", so the longer one is found first. This is due to the order, not the length.
    QTest::newRow("the first key in order wins") << "type= " << "type=";
    QTest::newRow("the shorter key where it alone ends the line") << "hype = " << "ype=";
    // The space after the equals sign has already opened the trigger list. The parenthesis must
    // replace it with the list for "abs(" while the popup is showing.
    QTest::newRow("an opening parenthesis opens it") << "trigger1 = abs(" << "abs(";
    QTest::newRow("an end-of-word character closes it") << "type = Cha." << "";
    QTest::newRow("no list ends the line") << "x = 1" << "";
}

void TestTextEditor::completionChoosesItsList()
{
    QFETCH(QString, typed);
    QFETCH(QString, prefix);

    CompletionFixture f;
    QVERIFY(f.ok);
    QVERIFY(f.showActive());
    QTest::keyClicks(&f.editor, typed);
    // The popup must not swallow keys: all that was typed has to reach the document, in rows where
    // it opens and in those where it does not.
    QCOMPARE(f.doc->toPlainText(), typed);
    QCOMPARE(f.popupShown(), !prefix.isEmpty());
    if (!prefix.isEmpty())
        QCOMPARE(f.editor.completer->model(), f.model(prefix));
}

// The nearest header above the line names the section, with letter case and blanks inside the
// brackets ignored. A list for that section is preferred, and one without a section is the
// fallback. An empty section in a row that has a prefix therefore means the general list.
void TestTextEditor::completionFollowsTheSection_data()
{
    QTest::addColumn<QStringList>("above"); // the lines above the typed one
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("prefix");  // the list shown; empty when no popup
    QTest::addColumn<QString>("section");

    QTest::newRow("a statedef's type") << QStringList{"[Statedef 200]"} << "type = " << "type=" << "Statedef";
    QTest::newRow("header in other case, blanks inside")
        << QStringList{"  [ statedef -1 ]", "velset = 0,0"} << "type = " << "type=" << "Statedef";
    // The nearest header is the controller's, not the statedef's further up. No "type=" list is
    // bound to that section, so the general one serves.
    QTest::newRow("a controller's type: no list of its own")
        << QStringList{"[Statedef 200]", "[State 200, 1]"} << "type = " << "type=" << "";
    QTest::newRow("above every header") << QStringList{"; no header"} << "type = " << "type=" << "";
    QTest::newRow("a commented header does not count")
        << QStringList{"[Statedef 200]", ";[State 200, 1]"} << "type = " << "type=" << "Statedef";
    QTest::newRow("a section's only list") << QStringList{"[State 0, 1]"} << "physics = " << "physics="
                                           << "state";
    // Elsewhere a prefix with only lists of other sections opens none.
    QTest::newRow("no list for the section") << QStringList{"[Statedef 0]"} << "physics = " << "" << "";
}

void TestTextEditor::completionFollowsTheSection()
{
    QFETCH(QStringList, above);
    QFETCH(QString, typed);
    QFETCH(QString, prefix);
    QFETCH(QString, section);

    CompletionFixture f;
    QVERIFY(f.ok);
    // The closing line break adds an empty last line below the headers, and that is where the
    // cursor goes before typing.
    f.editor.setPlainText(above.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QVERIFY(f.showActive());
    f.editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&f.editor, typed);
    QCOMPARE(f.popupShown(), !prefix.isEmpty());
    if (!prefix.isEmpty())
        QCOMPARE(f.editor.completer->model(), f.model({prefix, section}));
}

// Each row sends one key to an open popup. Keys that move the cursor or end a word close it. With
// Shift held an arrow leaves it open, and so does the opening parenthesis, although no list exists
// for the line it produces.
void TestTextEditor::completionKeysThatCloseOrKeep_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("stays");

    QTest::newRow("left arrow closes") << int(Qt::Key_Left) << int(Qt::NoModifier) << "" << false;
    QTest::newRow("shift and left leaves it") << int(Qt::Key_Left) << int(Qt::ShiftModifier) << "" << true;
    QTest::newRow("keypad digit closes") << int(Qt::Key_1) << int(Qt::KeypadModifier) << "1" << false;
    QTest::newRow("closing parenthesis closes") << int(Qt::Key_ParenRight) << int(Qt::NoModifier) << ")" << false;
    QTest::newRow("opening parenthesis keeps it") << int(Qt::Key_ParenLeft) << int(Qt::NoModifier) << "(" << true;
    QTest::newRow("a letter keeps it") << int(Qt::Key_C) << int(Qt::NoModifier) << "C" << true;
}

void TestTextEditor::completionKeysThatCloseOrKeep()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, stays);

    CompletionFixture f;
    QVERIFY(f.ok);
    QVERIFY(f.showActive());
    QTest::keyClicks(&f.editor, QStringLiteral("type = "));
    QVERIFY(f.popupShown());
    // Built by hand because the rows need to set modifiers and text separately: the keypad digit
    // differs from the ordinary one only by its modifier.
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QApplication::sendEvent(&f.editor, &press);
    QCOMPARE(f.popupShown(), stays);
}

void TestTextEditor::emptyPrefixListServesEveryLine()
{
    CompletionFixture f;
    QVERIFY(f.ok);
    // The second file adds to the lists of the first. A key found in both is replaced as a whole,
    // so "ype=" has one word left, while "type=", absent from this file, keeps its three. A model
    // without a prefix is stored under the empty key.
    QVERIFY(writeFile(f.dir.filePath(QStringLiteral("more.xml")),
                      "<completion><model><word value=\"alpha\"/><word value=\"Beta\"/></model>"
                      "<model prefix=\"ype=\"><word value=\"replaced\"/></model></completion>"));
    QVERIFY(f.editor.loadCompletion(f.dir.filePath(QStringLiteral("more.xml"))));
    QVERIFY(f.model(QString()));
    QCOMPARE(f.model(QStringLiteral("ype="))->stringList(), QStringList{QStringLiteral("replaced")});
    QCOMPARE(f.model(QStringLiteral("type="))->rowCount(), 3);

    QVERIFY(f.showActive());
    QTest::keyClicks(&f.editor, QStringLiteral("type = "));
    QVERIFY(f.popupShown());
    // The empty key sorts first, so it wins even where another prefix ends the line.
    QCOMPARE(f.editor.completer->model(), f.model(QString()));
}

// Only the missing part is inserted, so the typed letters keep their case: "cha" plus "ngeAnim"
// gives "changeAnim". Both words in the list match "Cha", and one step down goes from ChangeAnim
// to ChangeState.
void TestTextEditor::choosingAWordAppendsTheRest_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downs"); // rows moved in the popup before Return
    QTest::addColumn<QString>("expected");

    QTest::newRow("typed letters kept, rest appended") << "type = cha" << 0 << "type = changeAnim";
    QTest::newRow("moving down the list") << "type = Cha" << 1 << "type = ChangeState";
    QTest::newRow("nothing typed yet") << "type = " << 0 << "type = ChangeAnim";
    // A word typed whole is not completed: Return makes the new line.
    QTest::newRow("whole word") << "type = ChangeAnim" << 0 << "type = ChangeAnim\n";
    QTest::newRow("whole word in other case") << "type = changeanim" << 0 << "type = changeanim\n";
}

void TestTextEditor::choosingAWordAppendsTheRest()
{
    QFETCH(QString, typed);
    QFETCH(int, downs);
    QFETCH(QString, expected);

    CompletionFixture f;
    QVERIFY(f.ok);
    QVERIFY(f.showActive());
    QTest::keyClicks(&f.editor, typed);
    QVERIFY(f.popupShown());
    QAbstractItemView* popup = f.editor.completer->popup();
    for (int i = 0; i < downs; ++i)
        popup->setCurrentIndex(popup->model()->index(popup->currentIndex().row() + 1, 0));
    // Return goes to the popup, which has to pass it on when there is nothing left to complete. In
    // the whole-word rows it arrives in the text as a line break.
    QTest::keyClick(popup, Qt::Key_Return);
    QCOMPARE(f.doc->toPlainText(), expected);
    QVERIFY(!f.popupShown());
}

void TestTextEditor::completionFileErrors()
{
    QTemporaryDir dir;
    QTextEditor editor;
    ScriptedPrompt prompt;
    QVERIFY(!editor.loadCompletion(dir.filePath(QStringLiteral("missing.xml"))));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("root.xml")), "<words><model prefix=\"a\"/></words>"));
    QVERIFY(!editor.loadCompletion(dir.filePath(QStringLiteral("root.xml"))));
    // A missing file and a wrong root element are refused through the return value alone. Nothing
    // is shown to the user, and no list is created.
    QVERIFY(prompt.calls.isEmpty());
    QVERIFY(editor.completionModels.isEmpty());

    // A word without a value is kept as an empty entry, so the list has two items.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("good.xml")),
                      "<completion><model prefix=\"a=\"><word value=\"x\"/><word/></model></completion>"));
    QVERIFY(editor.loadCompletion(dir.filePath(QStringLiteral("good.xml"))));
    QCOMPARE(editor.completionModels.value(QStringLiteral("a="))->stringList(),
             (QStringList{QStringLiteral("x"), QString()}));

    // Broken XML is reported once and leaves the lists already loaded.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("broken.xml")), "<completion><model prefix=\"b\">"));
    QVERIFY(!editor.loadCompletion(dir.filePath(QStringLiteral("broken.xml"))));
    QCOMPARE(prompt.calls.size(), 1);
    QCOMPARE(editor.completionModels.size(), 1);
}

// Each row names a word the right list holds and one that would betray the wrong list. "U" belongs
// to a statedef's types and "ChangeState" to a controller's, so the first two rows together show
// that the section decides.
void TestTextEditor::shippedCompletionLists_data()
{
    QTest::addColumn<QString>("header"); // the section the line is in
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("word"); // a word the list shown must hold; empty: no popup
    QTest::addColumn<QString>("notWord"); // a word it must not hold

    QTest::newRow("a controller's type") << "[State 200, 1]" << "type = " << "ChangeState" << "U";
    QTest::newRow("a statedef's type") << "[Statedef 200]" << "type = " << "U" << "ScreenBound";
    QTest::newRow("a statedef's move type") << "[Statedef 200]" << "movetype = " << "U" << "ChangeState";
    QTest::newRow("a statedef's physics") << "[Statedef 200]" << "physics = " << "N" << "ChangeState";
    QTest::newRow("move types of StateTypeSet") << "[State 200, 1]" << "movetype = " << "H" << "U";
    QTest::newRow("state types of StateTypeSet") << "[State 200, 1]" << "StateType = " << "L" << "U";
    QTest::newRow("triggers") << "[State 200, 1]" << "trigger1 = " << "AnimTime" << "S";
    QTest::newRow("tenth trigger") << "[State 200, 1]" << "trigger10 = " << "AnimTime" << "S";
    QTest::newRow("last numbered trigger") << "[State 200, 1]" << "trigger99 = " << "ProjContact" << "S";
    // A list may open in the middle of an expression: without its spaces the line ends in "&&",
    // which has a trigger list too.
    QTest::newRow("triggers after a logical and")
        << "[State 200, 1]" << "triggerall = Time > 2 && " << "MoveContact" << "S";
    QTest::newRow("no list after a value") << "[State 200, 1]" << "x = 1" << "" << "";
    QTest::newRow("no controllers in a background") << "[BG 1]" << "type = " << "" << "";
}

void TestTextEditor::shippedCompletionLists()
{
    QFETCH(QString, header);
    QFETCH(QString, typed);
    QFETCH(QString, word);
    QFETCH(QString, notWord);

    // The header alone sets the section; the empty second line takes the typed text.
    Fixture f(makeDocument({header, QString()}));
    QVERIFY(f.editor.loadCompletion(QStringLiteral(PARVANE_SOURCE_DIR "/data/completer.xml")));
    // The completer searches each list as sorted without regard to case.
    for (auto it = f.editor.completionModels.constBegin(); it != f.editor.completionModels.constEnd(); ++it) {
        const QStringList words = it.value()->stringList();
        // Prefix and section together identify the list in the messages of the checks below.
        const QString list = it.key().prefix + QLatin1Char(' ') + it.key().section;
        QVERIFY2(!words.isEmpty(), qPrintable(list));
        // Words to type, never the vocabulary's patterns.
        static const QRegularExpression pattern(QStringLiteral("[][()*\\\\|?+]"));
        for (const QString& w : words)
            QVERIFY2(!w.contains(pattern), qPrintable(list + QLatin1Char(' ') + w));
        // Neighbours are compared in pairs. Equal words pass, but a word out of order could be
        // missed by the completer's search even though it is in the list.
        for (int i = 1; i < words.size(); ++i)
            QVERIFY2(words.at(i - 1).compare(words.at(i), Qt::CaseInsensitive) <= 0,
                     qPrintable(list + QLatin1Char(' ') + words.at(i)));
    }
    QVERIFY(f.showActive());
    f.editor.moveCursor(QTextCursor::End);
    QTest::keyClicks(&f.editor, typed);
    QCOMPARE(f.editor.completer->popup()->isVisible(), !word.isEmpty());
    if (!word.isEmpty()) {
        const auto* shown = qobject_cast<QStringListModel*>(f.editor.completer->model());
        QVERIFY(shown);
        QVERIFY(shown->stringList().contains(word));
        QVERIFY(!shown->stringList().contains(notWord));
    }
}

void TestTextEditor::insertTogglesOverwriteMode()
{
    CompletionFixture f;
    QVERIFY(f.ok);
    QVERIFY(f.showActive());
    QTest::keyClicks(&f.editor, QStringLiteral("type = "));
    QVERIFY(f.popupShown());
    QVERIFY(!f.editor.overwriteMode());
    // The Insert key only switches the mode. The popup stays open, as no text was changed.
    QTest::keyClick(&f.editor, Qt::Key_Insert);
    QVERIFY(f.editor.overwriteMode());
    QVERIFY(f.popupShown());
    QTest::keyClick(&f.editor, Qt::Key_Insert);
    QVERIFY(!f.editor.overwriteMode());

    // Overwriting replaces the character after the cursor.
    f.editor.completer->popup()->hide();
    f.editor.setPlainText(QStringLiteral("abc"));
    QTest::keyClick(&f.editor, Qt::Key_Insert);
    f.moveTo(0);
    QTest::keyClicks(&f.editor, QStringLiteral("X"));
    QCOMPARE(f.editor.toPlainText(), QStringLiteral("Xbc"));
}

void TestTextEditor::toolTipShowsTheMarkUnderThePointer()
{
    Fixture f(makeDocument({QStringLiteral("trigger1 = Tyme = 1"), QStringLiteral("x")}));
    QTextEditorBlockData* data = QTextEditorBlockData::of(f.block(0));
    if (!data) {
        QTextEditorBlockData::setFoldLevel(f.block(0), 1);
        data = QTextEditorBlockData::of(f.block(0));
    }
    // Columns 11 to 15 cover "Tyme", with the end not included. The probe at position 12 plus two
    // pixels falls inside the word.
    data->setMessages({TextBlockMessage{true, 11, 15, QStringLiteral("Unknown trigger")}});
    QVERIFY(f.showActive());

    QTextCursor at(f.doc.get());
    at.setPosition(12);
    const QPoint inMark = f.editor.cursorRect(at).center() + QPoint(2, 0);
    QHelpEvent help(QEvent::ToolTip, inMark, f.editor.viewport()->mapToGlobal(inMark));
    QVERIFY(QApplication::sendEvent(f.editor.viewport(), &help));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Unknown trigger"));

    // Held Ctrl: no tool tip, even over the mark.
    QToolTip::hideText();
    QTRY_VERIFY(!QToolTip::isVisible());
    // The key goes through the window, because only there does Qt update its record of held
    // modifiers. A key event sent to the widget would leave that record unchanged, as the next
    // line would show.
    QTest::keyPress(f.editor.windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    QCOMPARE(QApplication::keyboardModifiers(), Qt::ControlModifier);
    QHelpEvent withCtrl(QEvent::ToolTip, inMark, f.editor.viewport()->mapToGlobal(inMark));
    QVERIFY(QApplication::sendEvent(f.editor.viewport(), &withCtrl));
    QTest::qWait(20);
    QVERIFY(!QToolTip::isVisible());
    // The modifier state is global to the application, so a Ctrl left down would carry over into
    // the tests that follow.
    QTest::keyRelease(f.editor.windowHandle(), Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(QApplication::keyboardModifiers(), Qt::NoModifier);

    const QPoint elsewhere = f.editor.cursorRect(QTextCursor(f.block(1))).center();
    QHelpEvent none(QEvent::ToolTip, elsewhere, f.editor.viewport()->mapToGlobal(elsewhere));
    QVERIFY(QApplication::sendEvent(f.editor.viewport(), &none));
    QTRY_VERIFY(!QToolTip::isVisible());
}

// A mark of no length at a line end ("Unexpected token ''") answers over
// the one column after the text, and the pointer's column is the cell it is
// in, not the nearest character boundary.
void TestTextEditor::toolTipOfAnEmptyMark_data()
{
    // The text has seven characters, columns 0 to 6. At 6.8 the pointer is still in column 6,
    // though the nearest character boundary is 7; rounding would pick the wrong mark. Both 7.2 and
    // 7.8 are in column 7, which the empty mark answers for, and 9.5 is beyond it.
    QTest::addColumn<qreal>("cells"); // pointer position in columns from the start of the line
    QTest::addColumn<QString>("expected");
    QTest::newRow("on the last character, right half") << 6.8 << QStringLiteral("Missing =");
    QTest::newRow("in the column after the text, left half") << 7.2 << QStringLiteral("Unexpected token ''");
    QTest::newRow("in the column after the text, right half") << 7.8 << QStringLiteral("Unexpected token ''");
    QTest::newRow("two columns after the text") << 9.5 << QString();
}

void TestTextEditor::toolTipOfAnEmptyMark()
{
    QFETCH(qreal, cells);
    QFETCH(QString, expected);
    Fixture f(makeDocument({QStringLiteral("value ="), QStringLiteral("x")}));
    // Columns are turned into pixels by the width of a space, which only works when all characters
    // are equally wide. At 8 pixels, 6.8 columns become 54 pixels from the line's start.
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    f.editor.setFont(font);
    QTextEditorBlockData::setFoldLevel(f.block(0), 1);
    QTextEditorBlockData* data = QTextEditorBlockData::of(f.block(0));
    QVERIFY(data);
    data->setMessages({TextBlockMessage{true, 6, 7, QStringLiteral("Missing =")},
                       TextBlockMessage{true, 7, 7, QStringLiteral("Unexpected token ''")}});
    QVERIFY(f.showActive());
    f.moveTo(f.block(1).position());

    QTextCursor lineStart(f.block(0));
    const QRect first = f.editor.cursorRect(lineStart);
    const qreal space = QFontMetricsF(f.editor.font()).horizontalAdvance(QLatin1Char(' '));
    const QPoint point(first.left() + qRound(cells * space), first.center().y());
    // A tip left from before would satisfy the check below, so it is taken down first.
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, point, f.editor.viewport()->mapToGlobal(point));
    QVERIFY(QApplication::sendEvent(f.editor.viewport(), &help));
    if (expected.isEmpty()) {
        QTest::qWait(20);
        QVERIFY(!QToolTip::isVisible());
    } else {
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), expected);
    }
    QToolTip::hideText();
}

void TestTextEditor::emptyMarkIsDrawnOverOneColumn()
{
    Fixture f(makeDocument({QStringLiteral("value ="), QStringLiteral("x")}));
    QTextEditorBlockData::setFoldLevel(f.block(0), 1);
    QTextEditorBlockData* data = QTextEditorBlockData::of(f.block(0));
    QVERIFY(data);
    QVERIFY(f.showActive());
    // The cursor goes to the other line and the line highlight is switched off, so the mark is the
    // only thing that differs between the two pictures.
    f.moveTo(f.block(1).position());
    f.editor.highlightCurrentLine = false;
    f.editor.viewport()->repaint();
    const QImage before = f.editor.viewport()->grab().toImage();

    data->setMessages({TextBlockMessage{true, 7, 7, QStringLiteral("Unexpected token ''")}});
    // The marks are stored directly in the block's data, so the repaint is asked for here.
    f.editor.viewport()->repaint();
    const QImage after = f.editor.viewport()->grab().toImage();

    QTextCursor end(f.block(0));
    end.movePosition(QTextCursor::EndOfBlock);
    const QRect boundary = f.editor.cursorRect(end);
    const int space = f.editor.fontMetrics().horizontalAdvance(QLatin1Char(' '));
    // Antialiasing may touch the pixel on either side.
    const QRect column(boundary.left() - 2, boundary.top(), space + 4, boundary.height() + 2);
    int red = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) == before.pixel(x, y))
                continue;
            QVERIFY2(column.contains(x, y), qPrintable(QStringLiteral("changed at %1,%2").arg(x).arg(y)));
            const QColor c = after.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 120 && c.blue() < 120)
                ++red;
        }
    }
    // Requires some clearly red pixels, so that a picture without any change cannot pass.
    QVERIFY(red >= 2);
}

void TestTextEditor::contextClickMovesTheCursorOnlyWithoutSelection()
{
    Fixture f(makeDocument(numberedLines(10)));
    QVERIFY(f.showActive());
    const QPoint onLine4 = f.editor.cursorRect(QTextCursor(f.block(3))).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, onLine4, f.editor.viewport()->mapToGlobal(onLine4));
    // A click with nothing selected puts the cursor on the clicked line, so a menu command would
    // act there. The second click meets a selection on another line, which has to survive it.
    QApplication::sendEvent(f.editor.viewport(), &click);
    QCOMPARE(f.editor.textCursor().blockNumber(), 3);

    QTextCursor selection(f.doc.get());
    selection.setPosition(1);
    selection.setPosition(5, QTextCursor::KeepAnchor);
    f.editor.setTextCursor(selection);
    const QPoint onLine8 = f.editor.cursorRect(QTextCursor(f.block(7))).center();
    QContextMenuEvent again(QContextMenuEvent::Mouse, onLine8, f.editor.viewport()->mapToGlobal(onLine8));
    QApplication::sendEvent(f.editor.viewport(), &again);
    QCOMPARE(f.editor.textCursor().selectionStart(), 1);
    QCOMPARE(f.editor.textCursor().selectionEnd(), 5);
}

// ---------------------------------------------------------------------------
// Painting

void TestTextEditor::paintedBlockRangeBands()
{
    // Blank lines, so nothing but the bands lies under the sampled pixels.
    Fixture f(makeDocument(QStringList(12, QString())));
    f.editor.highlightCurrentLine = false;
    f.editor.blockRangeColor = QColor(240, 240, 240);
    QVERIFY(f.showActive());
    // The cursor waits on the last line, away from all rows sampled below, so its caret cannot
    // fall on a sampled pixel.
    f.moveTo(f.block(11).position());
    QWidget* viewport = f.editor.viewport();
    const int vw = viewport->width();
    const auto pixel = [&](const QImage& image, int x, int n) {
        return QColor(image.pixel(x, f.centreY(n)));
    };

    const QImage plain = viewport->grab().toImage();
    const QColor background = pixel(plain, vw / 2, 3);

    // One range, lines 2 to 5, indented by 20 pixels.
    f.editor.blockRanges = TextEditorLists{{2}, {5}, {20}};
    QImage image = viewport->grab().toImage();
    QCOMPARE(pixel(image, vw / 2, 0), QColor(210, 210, 210)); // outside: B - 30, full width
    QCOMPARE(pixel(image, vw - 3, 3), QColor(210, 210, 210)); // inside, right of the inset
    QCOMPARE(pixel(image, 10, 3), QColor(210, 210, 210));     // inside, left of the indent
    QCOMPARE(pixel(image, 30, 3), QColor(240, 240, 240));     // the innermost range shows B
    QCOMPARE(pixel(image, 30, 6), QColor(210, 210, 210));

    // Three nested ranges: the middle ones are the lighter step B - 15.
    f.editor.blockRanges = TextEditorLists{{1, 2, 3}, {4, 6, 8}, {10, 20, 30}};
    image = viewport->grab().toImage();
    QCOMPARE(pixel(image, vw - 3, 4), QColor(210, 210, 210));
    QCOMPARE(pixel(image, 15, 4), QColor(225, 225, 225));
    QCOMPARE(pixel(image, 25, 4), QColor(225, 225, 225));
    QCOMPARE(pixel(image, 35, 4), QColor(240, 240, 240));
    QCOMPARE(pixel(image, vw - 20, 4), QColor(225, 225, 225)); // level 2 ends 16 pixels from the right
    QCOMPARE(pixel(image, 35, 7), QColor(225, 225, 225));      // only the outer range
    QCOMPARE(pixel(image, 35, 9), QColor(210, 210, 210));

    // A dark colour steps lighter.
    f.editor.blockRangeColor = QColor(20, 20, 40);
    f.editor.blockRanges = TextEditorLists{{2}, {5}, {20}};
    image = viewport->grab().toImage();
    QCOMPARE(pixel(image, vw / 2, 0), QColor(60, 60, 80));
    QCOMPARE(pixel(image, 30, 3), QColor(20, 20, 40));

    // No range: the viewport's own background.
    f.editor.blockRanges = TextEditorLists{};
    image = viewport->grab().toImage();
    QCOMPARE(pixel(image, vw / 2, 3), background);
}

void TestTextEditor::overwriteCursorIsABlock_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");

    QTest::newRow("at the end of a line: one space wide") << "abc" << 3;
    QTest::newRow("on a character: the character's width") << "aaa" << 1;
    QTest::newRow("on a tab: one space at the tab's right end") << "a\tb" << 1;
}

void TestTextEditor::overwriteCursorIsABlock()
{
    QFETCH(QString, text);
    QFETCH(int, position);

    Fixture f(makeDocument({text, QStringLiteral("x")}));
    f.editor.highlightCurrentLine = false;
    QVERIFY(f.showActive());
    f.moveTo(position);
    QWidget* viewport = f.editor.viewport();
    const auto xAt = [&](int p) {
        QTextCursor c(f.doc.get());
        c.setPosition(p);
        return f.editor.cursorRect(c).left();
    };
    const int space = QFontMetrics(f.doc->defaultFont()).horizontalAdvance(QLatin1Char(' '));
    // The samples are taken one pixel in from the left and two from the right; a block narrower
    // than this would leave no room for them.
    QVERIFY(space >= 4);
    int left = xAt(position);
    int right = left + space;
    const bool onTab = position < text.size() && text.at(position) == QLatin1Char('\t');
    // The expected block lies between this character's left edge and the next one's. For a tab it
    // is only the last space-wide part before the next character, so the left edge is counted back
    // from the right.
    if (position < text.size()) {
        right = xAt(position + 1);
        if (onTab)
            left = right - space;
    }
    // The top row of the line holds no glyph of these characters.
    const int y = f.editor.cursorRect().top() + 1;
    const QColor textColour = f.editor.palette().color(QPalette::Text);

    QImage image = viewport->grab().toImage();
    // In insert mode the caret is a thin line, so two pixels to the right of it the text colour
    // must not appear yet.
    QVERIFY(QColor(image.pixel(left + 2, y)) != textColour);

    f.editor.setOverwriteMode(true);
    image = viewport->grab().toImage();
    QCOMPARE(QColor(image.pixel(left + 1, y)), textColour);
    QCOMPARE(QColor(image.pixel(right - 2, y)), textColour);
    QVERIFY(QColor(image.pixel(right + 1, y)) != textColour);
    // The start of the tab has to stay unfilled; otherwise the block would span the whole tab.
    if (onTab)
        QVERIFY(QColor(image.pixel(xAt(position) + 1, y)) != textColour);
}

void TestTextEditor::currentLineFillsTheWholeWidth()
{
    Fixture f(makeDocument({QStringLiteral("long ").repeated(80), QString(), QString()}));
    QVERIFY(f.showActive());
    f.moveTo(f.block(1).position());
    // Scrolled fully to the right, the empty current line has its start far outside the view. The
    // highlight must still reach from the left edge to the right one, and must not spread to the
    // line below.
    f.editor.horizontalScrollBar()->setValue(f.editor.horizontalScrollBar()->maximum());
    QVERIFY(f.editor.horizontalScrollBar()->value() > 0);
    QWidget* viewport = f.editor.viewport();
    const QImage image = viewport->grab().toImage();
    const int vw = viewport->width();
    QCOMPARE(QColor(image.pixel(1, f.centreY(1))), f.editor.currentLineColor);
    QCOMPARE(QColor(image.pixel(vw - 2, f.centreY(1))), f.editor.currentLineColor);
    QVERIFY(QColor(image.pixel(vw - 2, f.centreY(2))) != f.editor.currentLineColor);
}

// The names are compared letter for letter with the branches of the test. A name that matched none
// would run without any change and prove nothing.
void TestTextEditor::marginShowsEachChange_data()
{
    QTest::addColumn<QString>("change");
    for (const char* change : {"cursor to another line", "selection over lines", "line break typed", "fold collapsed",
                               "fold expanded", "scrolled", "range shown", "numbers off", "fold column off",
                               "darker base", "larger font", "narrower"})
        QTest::newRow(change) << QString::fromLatin1(change);
}

// The margin copies the lines whose look has not changed from what it drew
// before: after each change it shows what an editor that never drew it shows.
void TestTextEditor::marginShowsEachChange()
{
    QFETCH(QString, change);
    QStringList lines;
    QList<int> levels;
    // Six copies give 60 lines, enough to scroll. The numbering repeats every ten, so block 12 is
    // the controller header that block 2 is in the first copy.
    for (int i = 0; i < 6; ++i) {
        lines += stateLines;
        levels += stateLevels;
    }
    Fixture f(makeDocument(lines, levels));
    QVERIFY(f.showActive());
    f.moveTo(f.block(4).position());
    f.editor.highlightedRangeBlock = -1;
    f.editor.blockHighlightTimeOut();
    // Drawn once, so that what follows can copy from it.
    f.editor.extraArea->grab();
    QApplication::processEvents();

    if (change == QLatin1String("cursor to another line")) {
        f.moveTo(f.block(6).position());
    } else if (change == QLatin1String("selection over lines")) {
        QTextCursor cursor(f.block(3));
        cursor.setPosition(f.block(7).position() + 2, QTextCursor::KeepAnchor);
        f.editor.setTextCursor(cursor);
    } else if (change == QLatin1String("line break typed")) {
        QTest::keyClick(&f.editor, Qt::Key_Return);
    } else if (change == QLatin1String("fold collapsed")) {
        f.editor.toggleFold(f.block(12));
    } else if (change == QLatin1String("fold expanded")) {
        f.editor.toggleFold(f.block(12));
        // Draws the collapsed state before the fold is opened again, so the expanded lines cannot
        // simply be copied from the very first drawing.
        f.editor.extraArea->grab();
        f.editor.toggleFold(f.block(12));
    } else if (change == QLatin1String("scrolled")) {
        f.editor.verticalScrollBar()->setValue(5);
    } else if (change == QLatin1String("range shown")) {
        f.editor.highlightedRangeBlock = 3;
        f.editor.blockHighlightTimeOut();
        QVERIFY(!f.editor.blockRanges.starts.isEmpty());
    } else if (change == QLatin1String("numbers off")) {
        f.editor.showLineNumbers = false;
        // The flags are plain members and setting them triggers nothing, so the margin has to be
        // told to repaint.
        f.editor.extraArea->update();
    } else if (change == QLatin1String("fold column off")) {
        f.editor.showFoldingMarkers = false;
        f.editor.extraArea->update();
    } else if (change == QLatin1String("darker base")) {
        QPalette palette = f.editor.palette();
        palette.setColor(QPalette::Base, QColor(40, 40, 60));
        palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
        f.editor.setPalette(palette);
    } else if (change == QLatin1String("larger font")) {
        QFont font = f.editor.font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        f.editor.setFont(font);
    } else if (change == QLatin1String("narrower")) {
        f.editor.resize(300, 200);
    }
    QApplication::processEvents();
    // Flags and font change the width the margin needs. It is brought up to date here so that both
    // margins can be compared at the same size.
    f.editor.slotUpdateExtraAreaWidth();

    QTextEditor fresh;
    fresh.setLineWrapMode(QPlainTextEdit::NoWrap);
    fresh.setPalette(f.editor.palette());
    fresh.setFont(f.editor.font());
    fresh.showLineNumbers = f.editor.showLineNumbers;
    fresh.showFoldingMarkers = f.editor.showFoldingMarkers;
    fresh.resize(f.editor.size());
    // Both editors show the same document. Folds and hidden lines are kept in its blocks, so the
    // new editor shows them without being told. What belongs to the editor itself, such as
    // palette, font, flags, size, cursor and ranges, is copied by hand.
    fresh.setDocument(f.doc.get());
    fresh.setTextCursor(f.editor.textCursor());
    fresh.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fresh));
    // Scrolling waits until the window is exposed, because before that the scroll bar may not yet
    // have the range to take the value.
    fresh.verticalScrollBar()->setValue(f.editor.verticalScrollBar()->value());
    fresh.blockRanges = f.editor.blockRanges;
    QApplication::processEvents();
    // The sizes are compared first, so that a wrong width is reported as such and not as a mere
    // difference between pictures.
    QCOMPARE(fresh.extraArea->size(), f.editor.extraArea->size());
    const QImage kept = f.editor.extraArea->grab().toImage();
    const QImage drawn = fresh.extraArea->grab().toImage();
    QCOMPARE(kept, drawn);
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(TestTextEditor)
#include "tst_texteditor.moc"
