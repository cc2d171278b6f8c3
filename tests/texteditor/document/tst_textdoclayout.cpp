/*
 * Checks a plain-text document layout by the signals it sends and the size it reports. Each test
 * makes its own document, installs a QTextDocLayout before setting the text, and starts its signal
 * spies only when the starting state is in place, so the spies hold just what the tested step
 * sent. The two table-driven tests take their rows from the method of the same name ending in
 * _data. The edit tests also attach a highlighter before the text is set, so that its re-colouring
 * runs along with the edit.
 */
#include "texteditor/document/qtextdoclayout.h"

#include <QSignalSpy>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// Colours every line whole, as the checker colours a line it re-checks.
class WholeLineColour : public QSyntaxHighlighter
{
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    // One call over the full length leaves a single format range on a line with text, which
    // editRepaints counts to see that the colouring took place.
    void highlightBlock(const QString& text) override { setFormat(0, int(text.size()), QColor(Qt::blue)); }
};

enum Edit { TypeInLine, DeleteInLine, DeleteLineBreak };

} // namespace

class TestTextDocLayout : public QObject
{
    Q_OBJECT

private slots:
    void minimumWidth_data();
    void minimumWidth();
    void editRepaints_data();
    void editRepaints();
    void widestLineKeepsTheWidth();
};

void TestTextDocLayout::minimumWidth_data()
{
    QTest::addColumn<int>("previousOffset");  // relative to the natural width
    QTest::addColumn<int>("newOffset");
    QTest::addColumn<bool>("announced");

    // Offsets instead of pixels keep the rows valid for any font. With a natural width of 200,
    // this row sets 180 and then 190: the text still decides the width, so no signal is due. The
    // next row goes from 180 to 250 and must announce it.
    QTest::newRow("both below") << -20 << -10 << false;
    QTest::newRow("grows beyond") << -20 << 50 << true;
    QTest::newRow("shrinks from beyond") << 50 << -20 << true;
    QTest::newRow("both beyond") << 30 << 60 << true;
}

void TestTextDocLayout::minimumWidth()
{
    QFETCH(int, previousOffset);
    QFETCH(int, newOffset);
    QFETCH(bool, announced);

    QTextDocument doc;
    auto* layout = new QTextDocLayout(&doc);
    // The document takes over the layout and deletes it with itself, so the test does not.
    doc.setDocumentLayout(layout);
    doc.setPlainText(QStringLiteral("a line of text that has some width\nshort"));
    QCOMPARE(layout->minimumWidth, 0);
    // The qualified call runs the base class's documentSize whatever QTextDocLayout overrides, and
    // so gives the width of the text without a minimum.
    const int natural = int(layout->QPlainTextDocumentLayout::documentSize().width());
    const qreal height = layout->documentSize().height();

    // Set before the spy exists, so that only the change to the second width is counted.
    layout->setMinimumWidth(qMax(0, natural + previousOffset));
    QSignalSpy spy(layout, &QAbstractTextDocumentLayout::documentSizeChanged);
    const int wanted = qMax(0, natural + newOffset);
    layout->setMinimumWidth(wanted);
    QCOMPARE(spy.count(), announced ? 1 : 0);
    if (announced)
        QCOMPARE(spy.first().first().toSizeF(), layout->documentSize());

    QVERIFY(layout->documentSize().width() >= wanted);
    QVERIFY(layout->documentSize().width() >= natural);
    QCOMPARE(layout->documentSize().height(), height);
}

void TestTextDocLayout::editRepaints_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<bool>("wholeView");

    // The edit travels as an int, which needs no meta-type declaration for Edit.
    QTest::newRow("a character typed into a coloured line") << int(TypeInLine) << false;
    QTest::newRow("a character of a coloured line deleted") << int(DeleteInLine) << false;
    QTest::newRow("a line break deleted") << int(DeleteLineBreak) << true;
}

// An edit inside one line asks to repaint that line alone, also when the
// highlighter re-colours it; one that adds a line repaints what follows.
void TestTextDocLayout::editRepaints()
{
    QFETCH(int, edit);
    QFETCH(bool, wholeView);

    QTextDocument doc;
    auto* layout = new QTextDocLayout(&doc);
    doc.setDocumentLayout(layout);
    WholeLineColour colour(&doc);
    doc.setPlainText(QStringLiteral("first line\nsecond line\nthird line"));
    // The base layout lays a line out when its rectangle is first asked for. Asking now keeps that
    // first layout out of what the spies record.
    for (QTextBlock block = doc.firstBlock(); block.isValid(); block = block.next())
        layout->blockBoundingRect(block);

    QSignalSpy views(layout, qOverload<const QRectF&>(&QAbstractTextDocumentLayout::update));
    QSignalSpy lines(layout, &QAbstractTextDocumentLayout::updateBlock);
    // Block 1 is the middle line. From its end, deletePreviousChar removes the last letter, while
    // deleteChar removes the line break and joins "third line" to it.
    QTextCursor cursor(doc.findBlockByNumber(1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    if (edit == TypeInLine)
        cursor.insertText(QStringLiteral("!"));
    else if (edit == DeleteInLine)
        cursor.deletePreviousChar();
    else
        cursor.deleteChar();

    QCOMPARE(doc.findBlockByNumber(1).layout()->formats().size(), 1);
    QCOMPARE(!views.isEmpty(), wholeView);
    // The changed line, and after a deletion the next one the highlighter checks again.
    for (const QList<QVariant>& line : std::as_const(lines))
        QVERIFY(line.first().value<QTextBlock>().blockNumber() >= 1);
    if (!wholeView)
        QVERIFY(!lines.isEmpty());
}

// A keystroke lays out its own line only: the text keeps its width when its
// widest line shrinks, and widens when a line grows past it. Lines do not
// wrap, as in the code editor.
void TestTextDocLayout::widestLineKeepsTheWidth()
{
    QTextDocument doc;
    auto* layout = new QTextDocLayout(&doc);
    doc.setDocumentLayout(layout);
    QTextOption noWrap = doc.defaultTextOption();
    noWrap.setWrapMode(QTextOption::NoWrap);
    doc.setDefaultTextOption(noWrap);
    WholeLineColour colour(&doc);
    doc.setPlainText(QStringLiteral("short\nthe widest line of the text\nshort"));
    for (QTextBlock block = doc.firstBlock(); block.isValid(); block = block.next())
        layout->blockBoundingRect(block);
    const qreal width = layout->documentSize().width();
    // A QTextBlock is a handle, not a copy: after the deletion it leads to the line's new layout,
    // while natural keeps the old number.
    const QTextBlock widest = doc.findBlockByNumber(1);
    const qreal natural = widest.layout()->lineAt(0).naturalTextWidth();

    QSignalSpy views(layout, qOverload<const QRectF&>(&QAbstractTextDocumentLayout::update));
    QSignalSpy lines(layout, &QAbstractTextDocumentLayout::updateBlock);
    QSignalSpy sizes(layout, &QAbstractTextDocumentLayout::documentSizeChanged);
    QTextCursor cursor(widest);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.deletePreviousChar();
    QCOMPARE(widest.layout()->lineCount(), 1);
    QVERIFY(widest.layout()->lineAt(0).naturalTextWidth() < natural);
    // The widest line is now narrower, yet the reported width must stay, with neither a size
    // signal nor a repaint of the view.
    QCOMPARE(layout->documentSize().width(), width);
    QVERIFY(views.isEmpty());
    QVERIFY(sizes.isEmpty());
    QVERIFY(!lines.isEmpty());
    for (const QList<QVariant>& line : std::as_const(lines))
        QVERIFY(line.first().value<QTextBlock>().blockNumber() >= 1);

    // The spies are not cleared, but sizes was just found empty, so an entry in it now comes from
    // this insertion.
    QTextCursor first(doc.firstBlock());
    first.movePosition(QTextCursor::EndOfBlock);
    first.insertText(QStringLiteral(" grown wider than every other line"));
    QVERIFY(layout->documentSize().width() > width);
    QVERIFY(!sizes.isEmpty());
    QCOMPARE(sizes.last().first().toSizeF(), layout->documentSize());
}

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestTextDocLayout)
#include "tst_textdoclayout.moc"
