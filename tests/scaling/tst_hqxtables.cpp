// The rule tables of hq2x, hq3x and hq4x against an independent model, on
// neighbourhoods built for every pattern and every answer of the edge-pair tests.

#include "hqxoracle.h"
#include "hqxrun.h"

#include <QtTest>

#include <bitset>
#include <map>

// The model is first tested against itself, then the filters against the model on built
// neighbourhoods, then entries written out in full against both, and last whole images are scaled
// without the model. An error shared by model and filters can thus still show up in the examples.
// QtTest calls each _data slot before the slot of the same name and runs that slot once per row.
class TestHqxTables : public QObject
{
    Q_OBJECT
private slots:
    void modelIsSymmetric_data();
    void modelIsSymmetric();
    void modelCaseCounts();
    void modelInvariants_data();
    void modelInvariants();
    void matchesModel_data();
    void matchesModel();
    void examples_data();
    void examples();
    void symmetry_data();
    void symmetry();
};

namespace {

QString hex(uint32_t v) { return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')); }

// Indices run from 1 to 9 with w5 as the centre, the numbering the rules use, so a failure message
// can be read beside a rule text.
QString windowText(const Oracle::Window& w)
{
    QStringList parts;
    for (int k = 1; k <= 9; ++k)
        parts << QStringLiteral("w%1=%2").arg(k).arg(hex(w[k]));
    return parts.join(QLatin1Char(' '));
}

} // namespace

// The canonical rules, carried by every symmetry that reaches a pixel, must
// agree; a transcription slip in the model's grids shows up here.
void TestHqxTables::modelIsSymmetric_data() { addHqxFilterRows(); }

void TestHqxTables::modelIsSymmetric()
{
    QFETCH(int, n);
    for (unsigned pattern = 0; pattern < 256; ++pattern)
        for (int row = 0; row < n; ++row)
            for (int column = 0; column < n; ++column) {
                // The model writes here when rules that reach this pixel by different symmetries
                // do not agree; the text stays empty when they do. QVERIFY2 returns at the first
                // disagreement, so a row names one pixel at most out of 256 * n * n, which is 2304
                // for n = 3.
                QString disagreement;
                Oracle::rule(n, pattern, row, column, &disagreement);
                QVERIFY2(disagreement.isEmpty(), qPrintable(QStringLiteral("pattern %1 pixel %2%3: %4")
                                                                .arg(pattern).arg(row).arg(column).arg(disagreement)));
            }
}

void TestHqxTables::modelCaseCounts()
{
    std::map<QString, int> corner;
    std::map<int, int> testsPerBlock;
    int shapeE = 0, shapeG = 0;
    for (unsigned pattern = 0; pattern < 256; ++pattern) {
        ++corner[Oracle::hq3xCornerCase(pattern)];
        ++testsPerBlock[int(std::bitset<4>(Oracle::testsOfBlock(3, pattern)).count())];
        shapeE += Oracle::hq4xShape(pattern) == 'E';
        shapeG += Oracle::hq4xShape(pattern) == 'G';
        // These two hold pattern by pattern, not just in sum: shape E needs bit 16 and shape G bit
        // 64. Written as "not E, or the bit is set", the check passes patterns of other shapes
        // whatever their bits are.
        QVERIFY(Oracle::hq4xShape(pattern) != 'E' || (pattern & 16));
        QVERIFY(Oracle::hq4xShape(pattern) != 'G' || (pattern & 64));
    }
    // The counts add up to all patterns: 64 + 64 + 27 + 27 + 10 + 64 = 256. Comparing whole maps
    // also catches a case name that is missing or new.
    const std::map<QString, int> expectedCorner = {{QStringLiteral("T"), 64}, {QStringLiteral("D"), 64},
                                                   {QStringLiteral("U"), 27}, {QStringLiteral("L"), 27},
                                                   {QStringLiteral("exception"), 10}, {QStringLiteral("grid"), 64}};
    QCOMPARE(corner, expectedCorner);
    // The key is the number of edge pairs a 3x3 block tests, counted from the set bits of
    // testsOfBlock, and the value is the number of patterns: 112 + 88 + 46 + 4 + 6 = 256.
    const std::map<int, int> expectedTests = {{0, 112}, {1, 88}, {2, 46}, {3, 4}, {4, 6}};
    QCOMPARE(testsPerBlock, expectedTests);
    QCOMPARE(shapeE, 5);
    QCOMPARE(shapeG, 5);
    QCOMPARE(Oracle::hq4xShape(10), 'N');
    QCOMPARE(Oracle::hq4xShape(207), 'M');
    QCOMPARE(Oracle::hq4xShape(125), 'G');
}

void TestHqxTables::modelInvariants_data() { addHqxFilterRows(); }

// What every entry of a filter's table has in common: the tested pairs, and what
// the different side of a test may be.
void TestHqxTables::modelInvariants()
{
    QFETCH(int, n);
    const auto weightOf = [](const Oracle::Mean& m, int k) {
        int w = 0;
        for (const Oracle::Term& t : m)
            w += t.neighbour == k ? t.weight : 0;
        return w;
    };
    for (unsigned pattern = 0; pattern < 256; ++pattern)
        for (int row = 0; row < n; ++row)
            for (int column = 0; column < n; ++column) {
                const Oracle::Rule r = Oracle::rule(n, pattern, row, column);
                const QString where = QStringLiteral("pattern %1 pixel %2%3: %4")
                                          .arg(pattern).arg(row).arg(column).arg(Oracle::ruleText(r));
                if (r.testA) {
                    // Among the four edge neighbours the product names the pair whatever its
                    // order: 4 * 2 = 8, 2 * 6 = 12, 6 * 8 = 48 and 8 * 4 = 32. Opposite neighbours
                    // give 24 (w4, w6) or 16 (w2, w8) and fail, as a tested pair has to meet at a
                    // corner. An entry without a test has testA 0 and skips this part.
                    const int pair = r.testA * r.testB;
                    QVERIFY2(pair == 8 || pair == 12 || pair == 48 || pair == 32, qPrintable(where));
                    // The different side is the copy of w5, or w5 weighted 3, 5 or 7 with one neighbour.
                    const Oracle::Mean& d = r.different;
                    const bool copy = d.size() == 1 && d.front().neighbour == 5;
                    QVERIFY2(copy || (d.size() == 2 && d.front().neighbour == 5 && d.front().weight >= 3),
                             qPrintable(where));
                    // One term here, together with the check above, means a plain copy of w5.
                    // Pattern 10 pixel 01 is such an entry: copy w5 when w4 and w2 differ, 7:1 w5
                    // w2 when they are similar.
                    if (n == 3 && (row == 1 || column == 1))
                        QVERIFY2(d.size() == 1, qPrintable(where));
                }
                // Both sides are looked at with or without a test, so the model has to fill both
                // for an untested entry as well.
                if (n == 2)
                    for (const Oracle::Mean* m : {&r.different, &r.similar}) {
                        // The centre has to outweigh each other term, as in 5:2:1 w5 w2 w4. The
                        // mean let through besides is 2:3:3, where the centre has 2 parts of 8;
                        // pattern 19 pixel 01 uses it when w2 and w6 are similar.
                        const int centre = weightOf(*m, 5);
                        bool centreLeads = true;
                        for (const Oracle::Term& t : *m)
                            centreLeads = centreLeads && (t.neighbour == 5 || t.weight < centre);
                        const bool twoThreeThree = m->size() == 3 && centre == 2 && m->at(1).weight == 3;
                        QVERIFY2(centre > 0 && (centreLeads || twoThreeThree), qPrintable(where));
                    }
                if (n == 3 && row == 1 && column == 1)
                    QVERIFY2(Oracle::sameRule(r, Oracle::parseRule(QStringLiteral("copy w5"))), qPrintable(where));
            }
}

void TestHqxTables::matchesModel_data() { addHqxFilterRows(); }

void TestHqxTables::matchesModel()
{
    QFETCH(int, n);
    // All mismatches are counted but the first twelve are described, because one wrong table entry
    // can fail for many windows and would flood the log.
    QStringList failures;
    int mismatches = 0;
    // 256 patterns, 16 sets of test answers and 3 variants make 12288 windows per filter. Going
    // through all 16 answers reaches both sides of an entry whichever pair it tests.
    for (unsigned pattern = 0; pattern < 256; ++pattern)
        for (unsigned outcomes = 0; outcomes < 16; ++outcomes)
            for (int variant = 0; variant < 3; ++variant) {
                Oracle::Window w;
                // A false return means that no neighbourhood was built for this pattern and these
                // answers. It fails the test instead of being skipped, since a skipped window
                // would leave part of the table unchecked without notice.
                QVERIFY2(Oracle::synthesise(pattern, outcomes, variant, &w),
                         qPrintable(QStringLiteral("no neighbourhood for pattern %1, test answers %2, variant %3")
                                        .arg(pattern).arg(outcomes).arg(variant)));
                const std::vector<uint32_t> expected = Oracle::block(n, w);
                const std::vector<uint32_t> actual = hqxCentreBlock(n, w);
                // Blocks are stored row by row, so i / n is the row and i % n the column: i = 7 in
                // a 4x4 block is pixel 13.
                for (int i = 0; i < n * n; ++i) {
                    if (actual[i] == expected[i])
                        continue;
                    if (++mismatches <= 12)
                        failures << QStringLiteral("pattern %1 answers %2 pixel %3%4 (%5): got %6, expected %7; %8")
                                        .arg(pattern).arg(outcomes).arg(i / n).arg(i % n)
                                        .arg(Oracle::ruleText(Oracle::rule(n, pattern, i / n, i % n)))
                                        .arg(hex(actual[i]), hex(expected[i]), windowText(w));
                }
            }
    QVERIFY2(mismatches == 0, qPrintable(QStringLiteral("%1 mismatching pixels:\n").arg(mismatches)
                                         + failures.join(QLatin1Char('\n'))));
}

// Entries given in full for single patterns. A condition "wA wB similar" (or
// "different") restricts the example to neighbourhoods where that test answers so.
void TestHqxTables::examples_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("pattern");
    QTest::addColumn<QString>("pixel");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("entry");

    // pixel holds the row digit, then the column digit. With an empty condition the entry is the
    // whole rule; otherwise it is just the side of the rule that the condition names.
    struct Example {
        int n, pattern;
        const char* pixel;
        const char* condition;
        const char* entry;
    };
    // Weights belong to the neighbours in the same order: 5:2:1 w5 w2 w4 takes five parts of w5,
    // two of w2 and one of w4, out of eight. After "test" and its pair, the mean before the slash
    // applies when the two pixels differ and the one after it when they are similar.
    const Example examples[] = {
        {2, 0, "00", "", "2:1:1 w5 w2 w4"},
        {2, 0, "01", "", "2:1:1 w5 w2 w6"},
        {2, 0, "10", "", "2:1:1 w5 w4 w8"},
        {2, 0, "11", "", "2:1:1 w5 w6 w8"},
        {2, 165, "00", "", "2:1:1 w5 w2 w4"},
        {2, 165, "01", "", "2:1:1 w5 w2 w6"},
        {2, 165, "10", "", "2:1:1 w5 w4 w8"},
        {2, 165, "11", "", "2:1:1 w5 w6 w8"},
        {2, 19, "00", "", "test w2 w6: 3:1 w5 w4 / 5:2:1 w5 w2 w4"},
        {2, 19, "01", "", "test w2 w6: 3:1 w5 w3 / 2:3:3 w5 w2 w6"},
        {2, 19, "10", "", "2:1:1 w5 w4 w8"},
        {2, 19, "11", "", "2:1:1 w5 w8 w9"},
        {2, 255, "00", "", "test w4 w2: copy w5 / 14:1:1 w5 w2 w4"},
        {2, 255, "01", "", "test w2 w6: copy w5 / 14:1:1 w5 w2 w6"},
        {2, 255, "10", "", "test w8 w4: copy w5 / 14:1:1 w5 w4 w8"},
        {2, 255, "11", "", "test w6 w8: copy w5 / 14:1:1 w5 w6 w8"},
        {2, 47, "00", "", "test w4 w2: copy w5 / 14:1:1 w5 w2 w4"},
        {2, 15, "00", "", "test w4 w2: copy w5 / 2:3:3 w5 w2 w4"},
        {2, 11, "00", "", "test w4 w2: copy w5 / 2:1:1 w5 w2 w4"},
        {2, 73, "00", "", "test w8 w4: 3:1 w5 w2 / 5:2:1 w5 w4 w2"},
        {2, 9, "00", "", "3:1 w5 w2"},
        {2, 30, "00", "", "3:1 w5 w1"},
        {2, 10, "00", "", "test w4 w2: 3:1 w5 w1 / 2:1:1 w5 w2 w4"},
        {2, 4, "01", "", "2:1:1 w5 w2 w6"},
        {2, 1, "00", "", "2:1:1 w5 w2 w4"},

        {3, 0, "00", "", "2:1:1 w5 w2 w4"},
        {3, 0, "01", "", "3:1 w5 w2"},
        {3, 0, "02", "", "2:1:1 w5 w2 w6"},
        {3, 0, "10", "", "3:1 w5 w4"},
        {3, 0, "11", "", "copy w5"},
        {3, 0, "12", "", "3:1 w5 w6"},
        {3, 0, "20", "", "2:1:1 w5 w4 w8"},
        {3, 0, "21", "", "3:1 w5 w8"},
        {3, 0, "22", "", "2:1:1 w5 w6 w8"},
        {3, 10, "00", "", "test w4 w2: 3:1 w5 w1 / 2:7:7 w5 w2 w4"},
        {3, 10, "01", "", "test w4 w2: copy w5 / 7:1 w5 w2"},
        {3, 10, "02", "", "3:1 w5 w3"},
        {3, 10, "10", "", "test w4 w2: copy w5 / 7:1 w5 w4"},
        {3, 10, "11", "", "copy w5"},
        {3, 10, "12", "", "3:1 w5 w6"},
        {3, 10, "20", "", "3:1 w5 w7"},
        {3, 10, "21", "", "3:1 w5 w8"},
        {3, 10, "22", "", "2:1:1 w5 w6 w8"},
        {3, 19, "00", "", "test w2 w6: 3:1 w5 w4 / 2:1:1 w5 w2 w4"},
        {3, 19, "01", "", "test w2 w6: copy w5 / 3:1 w2 w5"},
        {3, 19, "02", "", "test w2 w6: 3:1 w5 w3 / 1:1 w2 w6"},
        {3, 19, "10", "", "3:1 w5 w4"},
        {3, 19, "11", "", "copy w5"},
        {3, 19, "12", "", "test w2 w6: copy w5 / 3:1 w5 w6"},
        {3, 19, "20", "", "2:1:1 w5 w4 w8"},
        {3, 19, "21", "", "3:1 w5 w8"},
        {3, 19, "22", "", "3:1 w5 w9"},
        {3, 2, "22", "", "2:1:1 w5 w8 w6"},
        {3, 18, "01", "", "test w2 w6: copy w5 / 7:1 w5 w2"},
        {3, 255, "00", "", "test w4 w2: copy w5 / 2:1:1 w5 w2 w4"},
        {3, 255, "01", "", "copy w5"},
        {3, 255, "02", "", "test w2 w6: copy w5 / 2:1:1 w5 w2 w6"},
        {3, 255, "10", "", "copy w5"},
        {3, 255, "12", "", "copy w5"},
        {3, 255, "20", "", "test w8 w4: copy w5 / 2:1:1 w5 w4 w8"},
        {3, 255, "21", "", "copy w5"},
        {3, 255, "22", "", "test w6 w8: copy w5 / 2:1:1 w5 w6 w8"},

        {4, 0, "00", "", "2:1:1 w5 w2 w4"},
        {4, 0, "01", "", "5:2:1 w5 w2 w4"},
        {4, 0, "02", "", "5:2:1 w5 w2 w6"},
        {4, 0, "03", "", "2:1:1 w5 w2 w6"},
        {4, 0, "10", "", "5:2:1 w5 w4 w2"},
        {4, 0, "11", "", "6:1:1 w5 w2 w4"},
        {4, 0, "12", "", "6:1:1 w5 w2 w6"},
        {4, 0, "13", "", "5:2:1 w5 w6 w2"},
        {4, 0, "20", "", "5:2:1 w5 w4 w8"},
        {4, 0, "21", "", "6:1:1 w5 w4 w8"},
        {4, 0, "22", "", "6:1:1 w5 w6 w8"},
        {4, 0, "23", "", "5:2:1 w5 w6 w8"},
        {4, 0, "30", "", "2:1:1 w5 w4 w8"},
        {4, 0, "31", "", "5:2:1 w5 w8 w4"},
        {4, 0, "32", "", "5:2:1 w5 w8 w6"},
        {4, 0, "33", "", "2:1:1 w5 w6 w8"},
        {4, 10, "00", "", "test w4 w2: 5:3 w5 w1 / 1:1 w2 w4"},
        {4, 10, "01", "", "test w4 w2: 3:1 w5 w1 / 1:1 w2 w5"},
        {4, 10, "02", "", "3:1 w5 w3"},
        {4, 10, "03", "", "5:3 w5 w3"},
        {4, 10, "10", "", "test w4 w2: 3:1 w5 w1 / 1:1 w4 w5"},
        {4, 10, "11", "", "test w4 w2: 7:1 w5 w1 / copy w5"},
        {4, 10, "12", "", "7:1 w5 w3"},
        {4, 10, "13", "", "5:2:1 w5 w6 w3"},
        {4, 10, "20", "", "3:1 w5 w7"},
        {4, 10, "21", "", "7:1 w5 w7"},
        {4, 10, "22", "", "6:1:1 w5 w6 w8"},
        {4, 10, "23", "", "5:2:1 w5 w6 w8"},
        {4, 10, "30", "", "5:3 w5 w7"},
        {4, 10, "31", "", "5:2:1 w5 w8 w7"},
        {4, 10, "32", "", "5:2:1 w5 w8 w6"},
        {4, 10, "33", "", "2:1:1 w5 w6 w8"},
        {4, 255, "00", "", "test w4 w2: copy w5 / 2:1:1 w5 w2 w4"},
        {4, 255, "01", "", "copy w5"},
        {4, 255, "02", "", "copy w5"},
        {4, 255, "03", "", "test w2 w6: copy w5 / 2:1:1 w5 w2 w6"},
        {4, 255, "10", "", "copy w5"},
        {4, 255, "11", "", "copy w5"},
        {4, 255, "12", "", "copy w5"},
        {4, 255, "13", "", "copy w5"},
        {4, 255, "20", "", "copy w5"},
        {4, 255, "21", "", "copy w5"},
        {4, 255, "22", "", "copy w5"},
        {4, 255, "23", "", "copy w5"},
        {4, 255, "30", "", "test w8 w4: copy w5 / 2:1:1 w5 w4 w8"},
        {4, 255, "31", "", "copy w5"},
        {4, 255, "32", "", "copy w5"},
        {4, 255, "33", "", "test w6 w8: copy w5 / 2:1:1 w5 w6 w8"},
        {4, 207, "03", "", "test w4 w2: 5:3 w5 w6 / 3:1 w5 w2"},
        {4, 207, "00", "w4 w2 different", "copy w5"},
        {4, 207, "01", "w4 w2 different", "copy w5"},
        {4, 207, "10", "w4 w2 different", "copy w5"},
        {4, 207, "11", "w4 w2 different", "copy w5"},
        {4, 19, "00", "w2 w6 similar", "3:1 w5 w2"},
        {4, 19, "01", "w2 w6 similar", "3:1 w2 w5"},
        {4, 19, "02", "w2 w6 similar", "5:3 w2 w6"},
        {4, 19, "03", "w2 w6 similar", "1:1 w2 w6"},
        {4, 19, "12", "w2 w6 similar", "6:1:1 w5 w2 w6"},
        {4, 19, "13", "w2 w6 similar", "2:1:1 w6 w2 w5"},
        {4, 19, "10", "", "5:3 w5 w4"},
        {4, 19, "11", "", "7:1 w5 w4"},
        {4, 6, "02", "", "7:1 w5 w6"},
        {4, 6, "12", "", "7:1 w5 w6"},
        {4, 3, "01", "", "7:1 w5 w4"},
        {4, 9, "10", "", "7:1 w5 w2"},
    };
    for (const Example& e : examples)
        QTest::addRow("hq%dx pattern %d pixel %s %s", e.n, e.pattern, e.pixel, e.condition)
            << e.n << e.pattern << QString::fromLatin1(e.pixel) << QString::fromLatin1(e.condition)
            << QString::fromLatin1(e.entry);
}

void TestHqxTables::examples()
{
    QFETCH(int, n);
    QFETCH(int, pattern);
    QFETCH(QString, pixel);
    QFETCH(QString, condition);
    QFETCH(QString, entry);
    const int row = pixel.at(0).digitValue(), column = pixel.at(1).digitValue();
    const Oracle::Rule expected = Oracle::parseRule(entry);

    // The condition names one edge pair and the answer of its test.
    int conditionPair = -1;
    bool conditionDifferent = false;
    if (!condition.isEmpty()) {
        const QStringList words = condition.split(QLatin1Char(' '));
        const QString pair = words.at(0) + QLatin1Char(' ') + words.at(1);
        // The position in this list is also the bit number in outcomes below, so the order has to
        // stay that of the model's test answers. A pair written the other way round, such as w2
        // w4, is not found, gives -1 and fails the check.
        const QStringList pairs = {QStringLiteral("w4 w2"), QStringLiteral("w2 w6"), QStringLiteral("w6 w8"),
                                   QStringLiteral("w8 w4")};
        conditionPair = int(pairs.indexOf(pair));
        conditionDifferent = words.at(2) == QLatin1String("different");
        QVERIFY(conditionPair >= 0);
    }

    const Oracle::Rule model = Oracle::rule(n, unsigned(pattern), row, column);
    if (conditionPair < 0) {
        QVERIFY2(Oracle::sameRule(model, expected), qPrintable(Oracle::ruleText(model)));
    } else {
        const char* names[4][2] = {{"w4", "w2"}, {"w2", "w6"}, {"w6", "w8"}, {"w8", "w4"}};
        // A conditional entry states one side only, so the rule to compare with is put together:
        // the pair comes from the condition, the named side from the entry and the other side from
        // the model itself. What this checks is that the model tests this pair and has this mean
        // on the named side.
        Oracle::Rule side = expected;
        side.testA = QString::fromLatin1(names[conditionPair][0]).mid(1).toInt();
        side.testB = QString::fromLatin1(names[conditionPair][1]).mid(1).toInt();
        (conditionDifferent ? side.similar : side.different) =
            conditionDifferent ? model.similar : model.different;
        QVERIFY2(Oracle::sameRule(model, side), qPrintable(Oracle::ruleText(model)));
    }

    for (unsigned outcomes = 0; outcomes < 16; ++outcomes) {
        // A set bit means that the pair differs. For "w2 w6 similar" the pair is number 1, so
        // outcomes with bit 1 set are passed over and eight remain: 0, 1, 4, 5, 8, 9, 12 and 13.
        if (conditionPair >= 0 && bool(outcomes & (1u << conditionPair)) != conditionDifferent)
            continue;
        for (int variant = 0; variant < 3; ++variant) {
            Oracle::Window w;
            QVERIFY(Oracle::synthesise(unsigned(pattern), outcomes, variant, &w));
            const uint32_t got = hqxCentreBlock(n, w)[std::size_t(row * n + column)];
            // The entry is evaluated here and not the completed rule: the windows that remain all
            // answer the condition's test as named, so its single mean applies to each of them.
            QVERIFY2(got == Oracle::evaluate(expected, w),
                     qPrintable(QStringLiteral("answers %1: got %2, expected %3; %4")
                                    .arg(outcomes).arg(hex(got), hex(Oracle::evaluate(expected, w)), windowText(w))));
        }
    }
}

void TestHqxTables::symmetry_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("symmetry");
    for (int n = 2; n <= 4; ++n)
        for (int s = 1; s < Oracle::symmetryCount; ++s)
            QTest::addRow("hq%dx %s", n, qPrintable(Oracle::symmetryName(s))) << n << s;
}

// Sprite-like images: a few flat colours with hard edges, shades close to them
// and transparent pixels, scattered so that most patterns and tests occur.
void TestHqxTables::symmetry()
{
    QFETCH(int, n);
    QFETCH(int, symmetry);
    const uint32_t colours[] = {0x00000000, 0xFF000000, 0xFFFFFFFF, 0xFF3060C0, 0xFF3866C8, 0xFF4070B0,
                                0x80E02010, 0xFFD82818, 0xFF20A040, 0xC020A848, 0xFF808080, 0xFFA0A0A0};
    for (int seed = 1; seed <= 4; ++seed) {
        // The sizes are 10 x 8, 11 x 10, 12 x 12 and 13 x 14. The three that are not square bring
        // out a width and height mixed up when a symmetry swaps rows and columns.
        const int width = 9 + seed, height = 6 + 2 * seed;
        std::vector<uint32_t> image(std::size_t(width * height));
        // The start depends on the seed alone and unsigned arithmetic wraps at 32 bits, so the
        // images are the same on every run and a failing seed can be repeated.
        uint32_t state = uint32_t(seed) * 2654435761u;
        for (std::size_t i = 0; i < image.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            // Runs of the previous pixel or the one above make flat areas and edges.
            const uint32_t choice = state >> 24;
            if (choice < 90 && i > 0)
                image[i] = image[i - 1];
            else if (choice < 150 && i >= std::size_t(width))
                image[i] = image[i - std::size_t(width)];
            else
                image[i] = colours[(state >> 8) % (sizeof colours / sizeof colours[0])];
        }
        int tw, th, ow, oh;
        // Turning and then scaling has to equal scaling and then turning. The reference is turned
        // after scaling, so it is passed n * width and n * height.
        const std::vector<uint32_t> turned = Oracle::transformImage(symmetry, image, width, height, &tw, &th);
        const std::vector<uint32_t> expected =
            Oracle::transformImage(symmetry, hqxScale(n, image, width, height), n * width, n * height, &ow, &oh);
        const std::vector<uint32_t> actual = hqxScale(n, turned, tw, th);
        // Both results hold the same number of pixels, so equal widths mean equal heights too, and
        // one index then names the same pixel in both.
        QCOMPARE(ow, n * tw);
        for (std::size_t i = 0; i < actual.size(); ++i)
            QVERIFY2(actual[i] == expected[i],
                     qPrintable(QStringLiteral("seed %1: pixel %2, %3 of the %4 x %5 result: got %6, expected %7")
                                    .arg(seed).arg(int(i) % ow).arg(int(i) / ow).arg(ow).arg(oh)
                                    .arg(hex(actual[i]), hex(expected[i]))));
    }
}

// A core application is enough, as nothing here needs a display. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHqxTables)
#include "tst_hqxtables.moc"
