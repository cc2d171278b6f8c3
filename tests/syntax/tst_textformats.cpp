/*
 * Checks how QTextFormats turns a colour set, a map from category name to colour, bold and italic,
 * into one character format for each category. Most tests build a set with fullSet, hand it to
 * fromColorset and read both the returned flag, which tells whether a format changed, and the
 * formats themselves. fromColorset also writes to the set it is given, so a set passed once is
 * complete for later calls. The font is handled apart from the colours: setFont either stores it
 * for the next fromColorset or applies it at once, and both ways must leave weight and slant
 * alone.
 */
#include "syntax/qtextformats.h"

#include <QtTest>

namespace {

using Colorset = QMap<QString, QColorsetItem>;

// Builds a set with an entry for each category, so fromColorset has nothing to add. The two flags
// follow the index: 0 and 6 get both, 1, 5 and 7 get neither, 2 gets only the first and 3 only the
// second.
Colorset fullSet()
{
    Colorset set;
    // Must hold at least CategoryCount colours, because the loop below indexes it without a check.
    // It has nine.
    const QColor colours[] = {Qt::darkGreen, Qt::darkBlue, Qt::darkRed, Qt::blue, Qt::darkMagenta,
                              Qt::darkCyan, Qt::red, Qt::darkYellow, Qt::gray};
    for (int i = 0; i < QTextFormats::CategoryCount; ++i)
        set.insert(QLatin1String(QTextFormats::categoryNames[i]), {colours[i], i % 2 == 0, i % 3 == 0});
    return set;
}

} // namespace

class TestTextFormats : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void sameSetTwiceIsNoChange();
    void firstColourIsAChangeEvenWhenBlack();
    void changeOfOneFlagIsSeen_data();
    void changeOfOneFlagIsSeen();
    void missingCategoryIsAddedBlack();
    void fontWithoutApplyWaitsForColorset();
    void fontWithApplyKeepsWeightAndSlant();
    void colorsetItemReadsBack();
    void indexOutOfRange();
};

void TestTextFormats::construction()
{
    QTextFormats formats;
    QCOMPARE(formats.font.family(), QStringLiteral("Courier"));
    QCOMPARE(formats.font.pointSize(), 10);
    QVERIFY(formats.font.fixedPitch());
    for (const QTextCharFormat& format : formats.formats)
        QVERIFY(format.properties().isEmpty());
    QCOMPARE(QString::fromLatin1(QTextFormats::categoryNames[QTextFormats::Const]), QStringLiteral("const"));
}

void TestTextFormats::sameSetTwiceIsNoChange()
{
    QTextFormats formats;
    Colorset set = fullSet();
    // The first call goes from empty formats to coloured ones and returns true. The second finds
    // each format already as the set asks and returns false.
    QVERIFY(formats.fromColorset(set));
    QVERIFY(!formats.fromColorset(set));
}

void TestTextFormats::firstColourIsAChangeEvenWhenBlack()
{
    // Empty formats draw in the document's colour, so a black set changes them.
    QTextFormats formats;
    Colorset set;
    QVERIFY(formats.fromColorset(set));
    // The set went in empty and was filled through the reference with one entry for each category.
    QCOMPARE(set.size(), int(QTextFormats::CategoryCount));
    QVERIFY(!formats.fromColorset(set));
}

void TestTextFormats::changeOfOneFlagIsSeen_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("what");

    QTest::newRow("italic on") << int(QTextFormats::Number) << "italic";   // not italic in fullSet
    QTest::newRow("italic off") << int(QTextFormats::Comment) << "italic";  // italic in fullSet
    // The row names hold only while Number has neither flag in fullSet and Comment has both, since
    // the test flips whatever is there.
    QTest::newRow("bold on") << int(QTextFormats::Number) << "bold";
    QTest::newRow("bold off") << int(QTextFormats::Comment) << "bold";
    QTest::newRow("colour") << int(QTextFormats::Value) << "colour";
}

void TestTextFormats::changeOfOneFlagIsSeen()
{
    QFETCH(int, category);
    QFETCH(QString, what);

    QTextFormats formats;
    Colorset set = fullSet();
    formats.fromColorset(set);
    // A reference into the map, so the edits below change the set that is passed on, and the later
    // comparisons read the edited values.
    QColorsetItem& item = set[QLatin1String(QTextFormats::categoryNames[category])];
    if (what == "italic")
        item.italic = !item.italic;
    else if (what == "bold")
        item.bold = !item.bold;
    else
        item.color = QColor(1, 2, 3);
    QVERIFY(formats.fromColorset(set));
    QCOMPARE(formats.formats[category].fontItalic(), item.italic);
    QCOMPARE(formats.formats[category].fontWeight() == QFont::Bold, item.bold);
    QCOMPARE(formats.formats[category].foreground().color(), item.color);
    // The change must have been stored as well as reported, or the same set would count as new
    // again.
    QVERIFY(!formats.fromColorset(set));
}

void TestTextFormats::missingCategoryIsAddedBlack()
{
    QTextFormats formats;
    Colorset set = fullSet();
    set.remove(QStringLiteral("const"));
    // Leftovers from an earlier state. A category missing from the set must overwrite them with
    // plain black, not merely be skipped.
    formats.formats[QTextFormats::Const].setForeground(Qt::red);
    formats.formats[QTextFormats::Const].setFontItalic(true);
    QVERIFY(formats.fromColorset(set));
    QVERIFY(set.contains(QStringLiteral("const")));
    const QColorsetItem added = set.value(QStringLiteral("const"));
    QCOMPARE(added.color, QColor(Qt::black));
    QVERIFY(!added.bold);
    QVERIFY(!added.italic);
    const QTextCharFormat& format = formats.formats[QTextFormats::Const];
    QCOMPARE(format.foreground().color(), QColor(Qt::black));
    // A brush that was never set also reports black but has the style NoBrush, so the colour check
    // alone would pass for a format without a foreground.
    QCOMPARE(format.foreground().style(), Qt::SolidPattern);
    QCOMPARE(format.fontWeight(), int(QFont::Normal));
    QVERIFY(!format.fontItalic());
}

void TestTextFormats::fontWithoutApplyWaitsForColorset()
{
    QTextFormats formats;
    Colorset set = fullSet();
    formats.fromColorset(set);
    // A copy, not a reference, so that it still shows the state before setFont.
    const QTextCharFormat before = formats.formats[QTextFormats::Keyword];

    QFont font(QStringLiteral("Monospace"), 14);
    // With false the font is only remembered. The formats take it at the next fromColorset call.
    formats.setFont(font, false);
    QCOMPARE(formats.font, font);
    QCOMPARE(formats.formats[QTextFormats::Keyword], before);

    // Family and size alone are no change, yet every format takes them.
    QVERIFY(!formats.fromColorset(set));
    for (int i = 0; i < QTextFormats::CategoryCount; ++i) {
        const QTextCharFormat& format = formats.formats[i];
        QCOMPARE(format.fontFamilies().toStringList().value(0), QStringLiteral("Monospace"));
        QCOMPARE(format.fontPointSize(), 14.0);
        const QColorsetItem item = set.value(QLatin1String(QTextFormats::categoryNames[i]));
        // Weight and slant must come from the set here, not from the new font, which is neither
        // bold nor italic.
        QCOMPARE(format.fontWeight() == QFont::Bold, item.bold);
        QCOMPARE(format.fontItalic(), item.italic);
    }
}

void TestTextFormats::fontWithApplyKeepsWeightAndSlant()
{
    QTextFormats formats;
    QFont oblique(QStringLiteral("Courier"), 10);
    // Qt's fontItalic tells only slanted from upright, so an oblique font counts as italic below.
    oblique.setStyle(QFont::StyleOblique);
    formats.formats[QTextFormats::String].setFont(oblique);
    formats.formats[QTextFormats::Block].setFontWeight(QFont::Bold);

    formats.setFont(QFont(QStringLiteral("Monospace"), 12), true);
    QVERIFY(formats.formats[QTextFormats::String].fontItalic());
    QCOMPARE(formats.formats[QTextFormats::Block].fontWeight(), int(QFont::Bold));
    // Block was bold but upright. It must not pick up the slant of another category while the font
    // is applied to them in turn.
    QVERIFY(!formats.formats[QTextFormats::Block].fontItalic());
    QCOMPARE(formats.formats[QTextFormats::Comment].fontWeight(), int(QFont::Normal));
    QCOMPARE(formats.formats[QTextFormats::Comment].fontPointSize(), 12.0);
}

void TestTextFormats::colorsetItemReadsBack()
{
    QTextFormats formats;
    const QColorsetItem item{QColor(10, 20, 30), true, true};
    formats.applyColorsetItem(QTextFormats::Trigger, item);
    const QColorsetItem read = formats.colorsetItem(QTextFormats::Trigger);
    QCOMPARE(read.color, item.color);
    QVERIFY(read.bold);
    QVERIFY(read.italic);
    // Applying an item that is already in place returns false, the same rule fromColorset follows
    // for a whole set.
    QVERIFY(!formats.applyColorsetItem(QTextFormats::Trigger, item));
}

void TestTextFormats::indexOutOfRange()
{
    QTextFormats formats;
    // The nearest invalid index on each side: one below the first category and one past the last.
    // Both are refused with false, and reading a bad index gives a black item.
    QVERIFY(!formats.applyColorsetItem(-1, QColorsetItem()));
    QVERIFY(!formats.applyColorsetItem(QTextFormats::CategoryCount, QColorsetItem()));
    QCOMPARE(formats.colorsetItem(99).color, QColor(Qt::black));
}

QTEST_MAIN(TestTextFormats)
#include "tst_textformats.moc"
