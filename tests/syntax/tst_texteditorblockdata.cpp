/*
 * Checks the helpers of QTextEditorBlockData that keep fold levels, collapsed marks, brackets and
 * messages in a block's user data. No highlighter runs here, so the functions below prepare what
 * one would have left: setLevels() before a folding test, markBrackets() before a test that
 * matches brackets or moves out of them. Folding results are read back as a string with one letter
 * per block, and cursor results as anchor and position. Several tests also check that reading, or
 * storing a default, leaves a block without data.
 */
#include "syntax/blockdata/qtexteditorblockdata.h"

#include <QTextDocument>
#include <QtTest>

namespace {

// Records the brackets of every line the way the M.U.G.E.N. tokenizer does.
void markBrackets(QTextDocument& doc)
{
    // Columns are counted within the line, so a bracket's place in the document is the block's
    // position plus this number. Only round and square brackets are recorded; a curly one is
    // passed over like a letter.
    for (QTextBlock block = doc.firstBlock(); block.isValid(); block = block.next()) {
        QVector<TextBlockParenthesis> list;
        const QString text = block.text();
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == '(' || c == '[' || c == ')' || c == ']') {
                TextBlockParenthesis p;
                p.type = (c == '(' || c == '[') ? TextBlockParenthesis::Opening : TextBlockParenthesis::Closing;
                p.character = c;
                p.position = i;
                list.append(p);
            }
        }
        // Also called for a line without brackets. The empty list replaces one stored earlier and
        // creates no data on a block that had none.
        QTextEditorBlockData::setParentheses(block, list);
    }
}

void setLevels(QTextDocument& doc, const QList<int>& levels)
{
    // Levels go to the blocks in order from the first. Blocks beyond the end of the list keep the
    // level they have, so the list should be as long as the document.
    QTextBlock block = doc.firstBlock();
    for (int level : levels) {
        QTextEditorBlockData::setFoldLevel(block, level);
        block = block.next();
    }
}

QString visibility(const QTextDocument& doc)
{
    // One letter per block, so "v--vv" means that the second and third of five blocks are hidden.
    QString out;
    for (QTextBlock block = doc.firstBlock(); block.isValid(); block = block.next())
        out += block.isVisible() ? QLatin1Char('v') : QLatin1Char('-');
    return out;
}

QTextBlock blockAt(const QTextDocument& doc, int number)
{
    return doc.findBlockByNumber(number);
}

QString lines(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("line %1").arg(i);
    return list.join(QLatin1Char('\n'));
}

} // namespace

class TestTextEditorBlockData : public QObject
{
    Q_OBJECT

private slots:
    void blockWithoutDataReadsEmpty();
    void setFoldLevelStoresAndCreates_data();
    void setFoldLevelStoresAndCreates();
    void settersCreateDataOnlyWhenNeeded();
    void messageAt_data();
    void messageAt();
    void folding_data();
    void folding();
    void unfoldingKeepsCollapsedInnerFoldHidden();
    void foldingNotFoldableChangesNothing();
    void matchParentheses_data();
    void matchParentheses();
    void matchAcrossLines();
    void moveOut_data();
    void moveOut();
};

void TestTextEditorBlockData::blockWithoutDataReadsEmpty()
{
    QTextDocument doc(QStringLiteral("a\nb"));
    const QTextBlock first = doc.firstBlock();
    // Everything read below has to give a default for a block that has no data at all.
    QVERIFY(!first.userData());
    QVERIFY(!QTextEditorBlockData::isCollapsed(first));
    QCOMPARE(QTextEditorBlockData::foldLevelOf(first), 0);
    QVERIFY(!QTextEditorBlockData::isFoldable(first));
    QVERIFY(!QTextEditorBlockData::hasParentheses(first));
    QVERIFY(QTextEditorBlockData::parenthesesOf(first).isEmpty());

    // Without data of its own a block is still foldable when the next one is deeper.
    QTextEditorBlockData::setFoldLevel(first.next(), 1);
    // The first block reads as level 0 and the next one is now at 1, which is enough to make the
    // first a fold head. The check after it shows that asking did not create data on the first
    // block.
    QVERIFY(QTextEditorBlockData::isFoldable(first));
    QVERIFY(!first.userData());

    const QTextBlock invalid;
    QVERIFY(!QTextEditorBlockData::isFoldable(invalid));
    QCOMPARE(QTextEditorBlockData::foldLevelOf(invalid), 0);
    // An invalid block has nowhere to store anything. These two calls have no result to compare;
    // the test just has to get past them.
    QTextEditorBlockData::setFoldLevel(invalid, 3);
    QTextEditorBlockData::setCollapsedMark(invalid, true);
}

void TestTextEditorBlockData::setFoldLevelStoresAndCreates_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("delta");
    QTest::addColumn<bool>("hasData");
    QTest::addColumn<int>("expected");

    // The level reads back as 0, yet data exists afterwards, unlike in the next row, where a plain
    // 0 leaves the block untouched.
    QTest::newRow("negative stored as 0") << 0 << -3 << 0 << true << 0;
    QTest::newRow("zero creates nothing") << 0 << 0 << 0 << false << 0;
    QTest::newRow("positive") << 0 << 4 << 0 << true << 4;
    // Starts at 2, is set to 2 again and then raised by 3, giving 5. The next row ends at 2 - 5 =
    // -3, which is held at 0.
    QTest::newRow("add to existing") << 2 << 2 << 3 << true << 5;
    QTest::newRow("add below zero") << 2 << 2 << -5 << true << 0;
    QTest::newRow("add zero creates nothing") << 0 << 0 << 0 << false << 0;
    QTest::newRow("add to block without data") << 0 << 0 << 2 << true << 2;
}

void TestTextEditorBlockData::setFoldLevelStoresAndCreates()
{
    QFETCH(int, start);
    QFETCH(int, level);
    QFETCH(int, delta);
    QFETCH(bool, hasData);
    QFETCH(int, expected);

    QTextDocument doc(QStringLiteral("x"));
    QTextBlock block = doc.firstBlock();
    // A start of 0 skips this call, so that the block reaches the calls under test without data.
    if (start)
        QTextEditorBlockData::setFoldLevel(block, start);
    QTextEditorBlockData::setFoldLevel(block, level);
    // Runs for every row, also with a delta of 0, so the rows that expect no data cover both
    // setFoldLevel() and addFoldLevel().
    QTextEditorBlockData::addFoldLevel(block, delta);
    QCOMPARE(block.userData() != nullptr, hasData);
    QCOMPARE(QTextEditorBlockData::foldLevelOf(block), expected);
}

void TestTextEditorBlockData::settersCreateDataOnlyWhenNeeded()
{
    QTextDocument doc(QStringLiteral("x"));
    QTextBlock block = doc.firstBlock();
    // Clearing a mark or storing an empty list on a block without data changes nothing that could
    // be read back, so no data may be created for it.
    QTextEditorBlockData::setCollapsedMark(block, false);
    QTextEditorBlockData::setParentheses(block, {});
    QVERIFY(!block.userData());

    QTextEditorBlockData::setCollapsedMark(block, true);
    QVERIFY(block.userData());
    QVERIFY(QTextEditorBlockData::isCollapsed(block));
    // Now that data exists, the same calls have to write through. Skipping them as before would
    // leave the old mark or brackets in place.
    QTextEditorBlockData::setCollapsedMark(block, false);
    QVERIFY(!QTextEditorBlockData::isCollapsed(block));

    TextBlockParenthesis p;
    p.character = '(';
    QTextEditorBlockData::setParentheses(block, {p});
    QVERIFY(QTextEditorBlockData::hasParentheses(block));
    QTextEditorBlockData::setParentheses(block, {});
    QVERIFY(!QTextEditorBlockData::hasParentheses(block));
}

void TestTextEditorBlockData::messageAt_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    // Marks: "first" covers columns 2 to 5 (end 6), "second" 4 to 9 (end 10).
    QTest::newRow("before any") << 1 << QString();
    QTest::newRow("at start") << 2 << QStringLiteral("first");
    QTest::newRow("overlap takes first in list") << 5 << QStringLiteral("first");
    QTest::newRow("end column is past the first") << 6 << QStringLiteral("second");
    QTest::newRow("only second") << 8 << QStringLiteral("second");
    QTest::newRow("last column of second") << 9 << QStringLiteral("second");
    QTest::newRow("end of second is past it") << 10 << QString();
    // "empty" has no length at column 12: it stands for that one column.
    QTest::newRow("empty mark's column") << 12 << QStringLiteral("empty");
    QTest::newRow("past the empty mark") << 13 << QString();
}

void TestTextEditorBlockData::messageAt()
{
    QFETCH(int, column);
    QFETCH(QString, expected);

    // Messages can be looked up on a data object that is attached to no block. The fields are the
    // error flag, the first column, the column past the last one, and the text.
    QTextEditorBlockData data;
    data.setMessages({{true, 2, 6, QStringLiteral("first")},
                      {false, 4, 10, QStringLiteral("second")},
                      {true, 12, 12, QStringLiteral("empty")}});
    const QString text = data.messageAt(column);
    QCOMPARE(text, expected);
    // QCOMPARE treats a null and an empty QString as equal, so this is what tells a column without
    // a mark from a mark with empty text.
    QCOMPARE(text.isNull(), expected.isNull());
}

void TestTextEditorBlockData::folding_data()
{
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<int>("head");
    QTest::addColumn<QString>("folded");

    // The head is at level 0, so the two deeper blocks after it are hidden, and the next block at
    // level 0 ends the region.
    QTest::newRow("inner region") << QList<int>{0, 1, 1, 0, 0} << 0 << QStringLiteral("v--vv");
    // All the blocks after the head are deeper and none of them ends the region. The last one
    // still has to stay visible, so three deeper blocks give just two hidden ones.
    QTest::newRow("reaches the end, last stays visible") << QList<int>{0, 1, 1, 1} << 0 << QStringLiteral("v--v");
    QTest::newRow("nested region folds whole") << QList<int>{0, 1, 2, 2, 1, 0} << 0 << QStringLiteral("v----v");
    // Uses the same levels with the head one step further in. Only the blocks at level 2 are
    // hidden, and the block back at level 1 ends the region because it is no deeper than the head.
    QTest::newRow("inner head") << QList<int>{0, 1, 2, 2, 1, 0} << 1 << QStringLiteral("vv--vv");
    QTest::newRow("negative levels read as 0") << QList<int>{-2, 1, 0} << 0 << QStringLiteral("v-v");
}

void TestTextEditorBlockData::folding()
{
    QFETCH(QList<int>, levels);
    QFETCH(int, head);
    QFETCH(QString, folded);

    QTextDocument doc(lines(levels.size()));
    setLevels(doc, levels);
    // The second argument says whether the body is to be shown: false folds it and true, further
    // down, unfolds it.
    QTextEditorBlockData::setCollapsed(blockAt(doc, head), false);
    QCOMPARE(visibility(doc), folded);
    QVERIFY(QTextEditorBlockData::isCollapsed(blockAt(doc, head)));
    // QTextBlock::setVisible() does not touch the line count, so folding has to set it to 0 as
    // well, or the hidden blocks would still be counted as lines.
    for (QTextBlock b = doc.firstBlock(); b.isValid(); b = b.next()) {
        if (!b.isVisible())
            QCOMPARE(b.lineCount(), 0);
    }

    QTextEditorBlockData::setCollapsed(blockAt(doc, head), true);
    QCOMPARE(visibility(doc), QString(levels.size(), QLatin1Char('v')));
    QVERIFY(!QTextEditorBlockData::isCollapsed(blockAt(doc, head)));
    // Unfolding has to give back a line count of at least 1, or a visible block would take up no
    // line.
    for (QTextBlock b = doc.firstBlock(); b.isValid(); b = b.next())
        QVERIFY(b.lineCount() >= 1);
}

void TestTextEditorBlockData::unfoldingKeepsCollapsedInnerFoldHidden()
{
    // 0 head, 1 inner head, 2-3 inner body, 4 outer body, 5 outside.
    QTextDocument doc(lines(6));
    setLevels(doc, {0, 1, 2, 2, 1, 0});
    // The inner region is folded first and the outer one over it, so that blocks 2 and 3 are
    // hidden for two reasons at once.
    QTextEditorBlockData::setCollapsed(blockAt(doc, 1), false);
    QCOMPARE(visibility(doc), QStringLiteral("vv--vv"));
    QTextEditorBlockData::setCollapsed(blockAt(doc, 0), false);
    QCOMPARE(visibility(doc), QStringLiteral("v----v"));

    // Unfolding the outer head brings back blocks 1 and 4 but has to pass over 2 and 3, whose own
    // head is still marked as collapsed. Showing the whole range would leave that mark in
    // disagreement with what is visible.
    QTextEditorBlockData::setCollapsed(blockAt(doc, 0), true);
    QCOMPARE(visibility(doc), QStringLiteral("vv--vv"));
    QVERIFY(QTextEditorBlockData::isCollapsed(blockAt(doc, 1)));

    QTextEditorBlockData::setCollapsed(blockAt(doc, 1), true);
    QCOMPARE(visibility(doc), QStringLiteral("vvvvvv"));
}

void TestTextEditorBlockData::foldingNotFoldableChangesNothing()
{
    QTextDocument doc(lines(3));
    // The first block is followed by one at the same level and the last by none, so neither has a
    // body. Folding them has to leave both the visibility and the collapsed mark as they were.
    setLevels(doc, {1, 1, 0});
    QTextEditorBlockData::setCollapsed(blockAt(doc, 0), false);
    QCOMPARE(visibility(doc), QStringLiteral("vvv"));
    QVERIFY(!QTextEditorBlockData::isCollapsed(blockAt(doc, 0)));

    QTextEditorBlockData::setCollapsed(blockAt(doc, 2), false);
    QVERIFY(!QTextEditorBlockData::isCollapsed(blockAt(doc, 2)));
}

void TestTextEditorBlockData::matchParentheses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<QString>("selected");

    // The brackets are at columns 1, 3, 5 and 6. Searching backward starts from the bracket just
    // before the cursor, so 7 takes the one at 6; searching forward starts from the one right
    // after the cursor, so 1 takes the one at 1.
    QTest::newRow("backward from end") << "f(a[1])" << 7 << false << true << "(a[1])";
    QTest::newRow("forward from first") << "f(a[1])" << 1 << true << true << "(a[1])";
    QTest::newRow("backward inner") << "f(a[1])" << 6 << false << true << "[1]";
    QTest::newRow("forward inner") << "f(a[1])" << 3 << true << true << "[1]";
    // A round opening is paired with a square closing, since only opening and closing are told
    // apart. The brackets are recorded with their character, but the match does not ask for it.
    QTest::newRow("kinds are not compared") << "x(1]" << 4 << false << true << "(1]";
    QTest::newRow("kinds are not compared forward") << "x(1]" << 1 << true << true << "(1]";
    // The bracket at column 3 is not looked for from a distance. The search needs one that touches
    // the cursor on the proper side.
    QTest::newRow("no bracket before cursor") << "abc(d)" << 2 << false << false << "";
    QTest::newRow("no bracket at cursor") << "abc(d)" << 2 << true << false << "";
    // The bracket before the cursor is an opening one, and going backward has to start from a
    // closing one. The next row is the mirror case for going forward.
    QTest::newRow("opening before cursor is no start") << "(a)" << 1 << false << false << "";
    QTest::newRow("closing at cursor is no start") << "(a)" << 2 << true << false << "";
    QTest::newRow("unbalanced backward") << "a)" << 2 << false << false << "";
    QTest::newRow("unbalanced forward") << "(a" << 0 << true << false << "";
}

void TestTextEditorBlockData::matchParentheses()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(bool, forward);
    QFETCH(bool, matched);
    QFETCH(QString, selected);

    QTextDocument doc(text);
    markBrackets(doc);
    QTextCursor c(&doc);
    c.setPosition(0);
    c.setPosition(cursor, QTextCursor::KeepAnchor);  // a selection the match must drop
    const bool result = forward ? QTextEditorBlockData::matchParenthesisAtCursor(c)
                                : QTextEditorBlockData::matchParenthesisBeforeCursor(c);
    QCOMPARE(result, matched);
    // Rows without a match expect an empty string, so the earlier selection is dropped even on
    // failure, while the position stays where it was.
    QCOMPARE(c.selectedText(), selected);
    if (!matched)
        QCOMPARE(c.position(), cursor);
}

void TestTextEditorBlockData::matchAcrossLines()
{
    // The search has to cross a line without brackets and step over the closed pair "[2]" before
    // it reaches the partner.
    QTextDocument doc(QStringLiteral("value = (1 +\nno brackets\n[2] *\nx)\ntail"));
    markBrackets(doc);
    // Every line break is one character both in the plain text and in the document, so these
    // indexes serve as cursor positions: 8 for the opening bracket and 32 for the closing one.
    const int open = doc.toPlainText().indexOf('(');
    const int close = doc.toPlainText().indexOf(')');

    QTextCursor c(&doc);
    c.setPosition(open);
    QVERIFY(QTextEditorBlockData::matchParenthesisAtCursor(c));
    // The anchor stays at the outer edge of the bracket the search began from, and the position
    // goes to the outer edge of its partner: 8 and 33 going forward, 33 and 8 going backward. Both
    // brackets are therefore inside the selection.
    QCOMPARE(c.anchor(), open);
    QCOMPARE(c.position(), close + 1);

    c.setPosition(close + 1);
    QVERIFY(QTextEditorBlockData::matchParenthesisBeforeCursor(c));
    QCOMPARE(c.anchor(), close + 1);
    QCOMPARE(c.position(), open);
}

void TestTextEditorBlockData::moveOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<int>("position");

    // "a(b[c]d)e": ( at 1, [ at 3, ] at 5, ) at 7.
    QTest::newRow("forward out of innermost") << "a(b[c]d)e" << 4 << "forward" << true << 6;
    QTest::newRow("forward past closed pair") << "a(b[c]d)e" << 6 << "forward" << true << 8;
    // From in front of the "[" the cursor ends behind its "]", at 6. An opening bracket right
    // after the cursor is entered and left again, and the round pair around it is not left.
    QTest::newRow("forward from before an opening") << "a(b[c]d)e" << 3 << "forward" << true << 6;
    QTest::newRow("forward outside") << "a(b[c]d)e" << 8 << "forward" << false << 8;
    QTest::newRow("backward out of innermost") << "a(b[c]d)e" << 4 << "backward" << true << 3;
    QTest::newRow("backward from after a closing") << "a(b[c]d)e" << 6 << "backward" << true << 3;
    // Going back from 7, the closed pair from 3 to 5 is stepped over as a whole, so the cursor
    // stops in front of the round bracket at 1.
    QTest::newRow("backward past closed pair") << "a(b[c]d)e" << 7 << "backward" << true << 1;
    QTest::newRow("backward outside") << "a(b[c]d)e" << 1 << "backward" << false << 1;
    // The cursor is inside "(c)", but the round closing at 5 is passed over and the cursor stops
    // behind the square one at 7.
    QTest::newRow("square forward ignores parens") << "a[b(c)d]e" << 4 << "squareForward" << true << 8;
    QTest::newRow("square backward ignores parens") << "a[b(c)d]e" << 5 << "squareBackward" << true << 1;
    // The line breaks count as characters, which puts the closing bracket at 6 and the cursor
    // behind it at 7.
    QTest::newRow("forward across lines") << "(a\nb\nc)" << 1 << "forward" << true << 7;
    QTest::newRow("backward across lines") << "(a\nb\nc)" << 5 << "backward" << true << 0;
}

void TestTextEditorBlockData::moveOut()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(QString, how);
    QFETCH(bool, moved);
    QFETCH(int, position);

    QTextDocument doc(text);
    markBrackets(doc);
    QTextCursor c(&doc);
    c.setPosition(cursor);
    bool result = false;
    if (how == "forward")
        result = QTextEditorBlockData::moveOutForward(c, QTextCursor::KeepAnchor);
    else if (how == "backward")
        result = QTextEditorBlockData::moveOutBackward(c, QTextCursor::KeepAnchor);
    else if (how == "squareForward")
        result = QTextEditorBlockData::moveOutSquareForward(c);
    else
        result = QTextEditorBlockData::moveOutSquareBackward(c);
    QCOMPARE(result, moved);
    // Where no enclosing bracket exists, the table gives the starting column again, so a failed
    // move has to leave the cursor in place.
    QCOMPARE(c.position(), position);
    // The square variants take no move mode and have to end without a selection. The others were
    // called with KeepAnchor, so the anchor has to remain where the cursor started.
    if (how.startsWith("square"))
        QCOMPARE(c.anchor(), c.position());
    else
        QCOMPARE(c.anchor(), cursor);
}

QTEST_MAIN(TestTextEditorBlockData)
#include "tst_texteditorblockdata.moc"
