// Palette operations: the colour effects, ramps, orderings and searches of
// QRGBPalette, and the order of its change signals.

#include "sprites/palettes/qrgbpalette.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives 256 distinct entries whose red equals their index, so a test can tell from a value which
// entry it came from. Entry 200, for example, is (200, 55, 100, 255). The tests call it again for
// the untouched values to compare with.
QRGBPal numbered()
{
    QRGBPal p;
    for (int i = 0; i < 256; ++i)
        p[i] = QRGBA(uchar(i), uchar(255 - i), uchar(i / 2), 255);
    return p;
}

// Builds a selection of 256 bytes, one per palette entry, where 1 marks a selected entry. The
// indexes must lie in 0 to 255. An empty list selects nothing, unlike a null mask, which the
// palette methods take as the whole palette.
QByteArray maskOf(std::initializer_list<int> indexes)
{
    QByteArray m(256, '\0');
    for (int i : indexes)
        m[i] = 1;
    return m;
}

// The pointer goes into the array's own buffer, so the array must outlive the call that uses the
// pointer and must not change meanwhile.
const uchar* bytes(const QByteArray& m)
{
    return reinterpret_cast<const uchar*>(m.constData());
}

}

// Needed before QRGBA can be a test data column; lists of it then work as columns too. The macro
// has to stand at global scope, ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(QRGBA)

class TestQRGBPalette : public QObject
{
    Q_OBJECT
private slots:
    void signalsBracketEveryChange();
    void changingMayRedirectStorage();
    void gradient();
    void gradientEmpty();
    void colorize_data();
    void colorize();
    void reverse_data();
    void reverse();
    void swapChannels_data();
    void swapChannels();
    void swapChannelsKeepsAlphaAndMask();
    void fillAndAddRgb();
    void adjustHsl();
    void nearestColor_data();
    void nearestColor();
    void sortBySimilarity();
    void merge();
    void mergeWithItself();
    void replaceDuplicates();
    void lastUsedColorIndex_data();
    void lastUsedColorIndex();
    void colorTables();
};

// Logs both signals into one list, so that their order is checked and not just their number. Three
// calls must give three strict pairs, even where a call writes nothing.
void TestQRGBPalette::signalsBracketEveryChange()
{
    QRGBPal pal = numbered();
    QRGBPalette p(&pal);
    QStringList order;
    connect(&p, &QRGBPalette::changing, this, [&] { order << "changing"; });
    connect(&p, &QRGBPalette::changed, this, [&] { order << "changed"; });
    p.setColor(3, QRGBA(1, 1, 1, 1));
    p.swapChannels(0, nullptr); // changes nothing, still announced
    // Start and end are equal, so the range is empty, but the third pair of signals is still
    // expected.
    p.gradient(5, QRGB(), 5, QRGB());
    QCOMPARE(order, (QStringList{"changing", "changed", "changing", "changed", "changing", "changed"}));
    QCOMPARE(pal[3], QRGBA(1, 1, 1, 1));
    uchar out[1024];
    p.data(out);
    QCOMPARE(order.size(), 6); // queries are silent
    // Byte 12 is the first byte of entry 3, at 4 bytes per entry. That entry was set to 1 in all
    // four channels, so the check does not depend on channel order.
    QCOMPARE(int(out[12]), 1);
}

// fill() has to look up its storage after changing() has been emitted. If it fetched the pointer
// earlier, the write would land in the first palette, which the slot has just detached.
void TestQRGBPalette::changingMayRedirectStorage()
{
    // The palette grid keeps the old colours by re-pointing the object on changing().
    QRGBPal first = numbered();
    QRGBPal second = numbered();
    QRGBPalette p(&first);
    connect(&p, &QRGBPalette::changing, this, [&] { p.attach(&second); });
    p.fill(nullptr, QRGBA(9, 9, 9, 9));
    QVERIFY(first == numbered());
    QCOMPARE(second[200], QRGBA(9, 9, 9, 9));
}

// The end index is exclusive, but the end colour is still reached, on the last entry written.
// Writing 0 to 3 therefore takes three steps, with integer division: entry 1 is (40, 140, 2) and
// entry 2 is (70, 80, 4).
void TestQRGBPalette::gradient()
{
    QRGBPal pal = numbered();
    QRGBPalette p(&pal);
    const QRGB a(10, 200, 0), b(100, 20, 7);
    p.gradient(0, a, 4, b);
    QCOMPARE(pal[0], QRGBA(10, 200, 0, 255));
    QCOMPARE(pal[1], QRGBA(10 + 90 / 3, 200 - 180 / 3, 7 / 3, 255));
    QCOMPARE(pal[2], QRGBA(10 + 180 / 3, 200 - 360 / 3, 14 / 3, 255));
    QCOMPARE(pal[3], QRGBA(100, 20, 7, 255));
    QCOMPARE(pal[4], numbered()[4]);

    QRGBPal full = numbered();
    QRGBPalette q(&full);
    // Because the end is exclusive, an end of 255 leaves the last entry as it was, at (255, 0,
    // 127, 255).
    q.gradient(0, QRGB(), 255, QRGB());
    for (int i = 0; i < 255; ++i)
        QCOMPARE(full[i], QRGBA(0, 0, 0, 255));
    QCOMPARE(full[255], numbered()[255]);
}

// Covers a range of no entries and one whose end lies before its start. Both leave the palette
// alone, yet both are announced.
void TestQRGBPalette::gradientEmpty()
{
    QRGBPal pal = numbered();
    QRGBPalette p(&pal);
    QSignalSpy changed(&p, &QRGBPalette::changed);
    p.gradient(9, QRGB(1, 1, 1), 9, QRGB(2, 2, 2));
    p.gradient(9, QRGB(1, 1, 1), 3, QRGB(2, 2, 2));
    QVERIFY(pal == numbered());
    QCOMPARE(changed.count(), 2);
}

// The colours run parallel to the targets: the colour at position k is expected in the entry that
// targets names at position k.
void TestQRGBPalette::colorize_data()
{
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<QList<int>>("targets");
    QTest::addColumn<QList<QRGBA>>("colours");
    const QRGBA a(0, 100, 255, 255), b(90, 10, 0, 255);
    QTest::newRow("two selected get both ends") << maskOf({4, 9}) << QList<int>{4, 9} << QList<QRGBA>{a, b};
    // A single entry has no distance to spread the colours over, so the start colour wins and the
    // end colour is not used.
    QTest::newRow("one selected gets the start") << maskOf({7}) << QList<int>{7} << QList<QRGBA>{a};
    // Steps are counted over the selected entries, not over index distance, so the gap between 2
    // and 50 has no effect. Three steps take red through 0, 30, 60, 90, green through 100, 70, 40,
    // 10 and blue through 255, 170, 85, 0.
    QTest::newRow("four selected: even steps")
        << maskOf({1, 2, 50, 51}) << QList<int>{1, 2, 50, 51}
        << QList<QRGBA>{a, QRGBA(30, 70, 170, 255), QRGBA(60, 40, 85, 255), b};
    QTest::newRow("none selected") << maskOf({}) << QList<int>{} << QList<QRGBA>{};
}

void TestQRGBPalette::colorize()
{
    QFETCH(QByteArray, mask);
    QFETCH(QList<int>, targets);
    QFETCH(QList<QRGBA>, colours);
    QRGBPal pal = numbered();
    QRGBPalette p(&pal);
    p.colorize(bytes(mask), QRGB(0, 100, 255), QRGB(90, 10, 0));
    for (int i = 0; i < 256; ++i) {
        // Gives -1 for an entry outside the selection, which must then still hold its original
        // colour.
        const int at = targets.indexOf(i);
        QCOMPARE(pal[i], at >= 0 ? colours[at] : numbered()[i]);
    }
}

void TestQRGBPalette::reverse_data()
{
    QTest::addColumn<QByteArray>("mask");
    QTest::addColumn<QList<int>>("expectedSource"); // which old entry each index holds, for a few indexes
    QTest::addColumn<QList<int>>("indexes");
    // Selected entries trade places among themselves: 3 and 9 swap and 7, in the middle, stays.
    // Entries 4 and 8 lie between them but are not selected, so they keep their colours.
    QTest::newRow("3, 7 and 9 selected") << maskOf({3, 7, 9}) << QList<int>{9, 7, 3, 4, 8} << QList<int>{3, 7, 9, 4, 8};
    QTest::newRow("two selected swap") << maskOf({0, 255}) << QList<int>{255, 0, 1} << QList<int>{0, 255, 1};
    QTest::newRow("one selected stays") << maskOf({100}) << QList<int>{100} << QList<int>{100};
}

void TestQRGBPalette::reverse()
{
    QFETCH(QByteArray, mask);
    QFETCH(QList<int>, expectedSource);
    QFETCH(QList<int>, indexes);
    QRGBPal pal = numbered();
    QRGBPalette p(&pal);
    p.reverse(bytes(mask));
    for (int k = 0; k < indexes.size(); ++k)
        QCOMPARE(pal[indexes[k]], numbered()[expectedSource[k]]);

    QRGBPal all = numbered();
    QRGBPalette q(&all);
    // A null mask mirrors the whole palette, so entry 0 receives old entry 255 and the other way
    // round.
    q.reverse(nullptr);
    for (int i = 0; i < 256; ++i)
        QCOMPARE(all[i], numbered()[255 - i]);
}

// Modes 1 to 6 form three pairs with equal results: 1 and 6 exchange red and blue, 2 and 4 green
// and blue, 3 and 5 red and green. The other rows pick inputs that show clamping, rounding or a
// threshold.
void TestQRGBPalette::swapChannels_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QRGBA>("in");
    QTest::addColumn<QRGBA>("out");
    const QRGBA c(10, 20, 30, 255);
    QTest::newRow("1") << 1 << c << QRGBA(30, 20, 10, 255);
    QTest::newRow("6") << 6 << c << QRGBA(30, 20, 10, 255);
    QTest::newRow("2") << 2 << c << QRGBA(10, 30, 20, 255);
    QTest::newRow("4") << 4 << c << QRGBA(10, 30, 20, 255);
    QTest::newRow("3") << 3 << c << QRGBA(20, 10, 30, 255);
    QTest::newRow("5") << 5 << c << QRGBA(20, 10, 30, 255);
    // Adds 32 to each colour channel and stops at 255: 240 would become 272, while 0 and 100
    // become 32 and 132.
    QTest::newRow("7 brighten") << 7 << QRGBA(240, 0, 100, 255) << QRGBA(255, 32, 132, 255);
    // Subtracts 32 and stops at 0, so green stays 0 instead of wrapping round to 224.
    QTest::newRow("8 darken") << 8 << QRGBA(240, 0, 100, 255) << QRGBA(208, 0, 68, 255);
    // The channels add up to 61, and a third of that, rounded down, is 20.
    QTest::newRow("9 grey") << 9 << QRGBA(10, 20, 31, 255) << QRGBA(20, 20, 20, 255);
    // Together with the next row this pins the formula for greys: red gains 100 up to the limit of
    // 255, green is halved and blue becomes 0. An input of 30 gives 130, 15 and 0.
    QTest::newRow("10 sepia-red") << 10 << QRGBA(200, 200, 200, 255) << QRGBA(255, 100, 0, 255);
    QTest::newRow("10 low") << 10 << QRGBA(30, 30, 30, 255) << QRGBA(130, 15, 0, 255);
    QTest::newRow("11") << 11 << QRGBA(100, 100, 100, 255) << QRGBA(85, 0, 110, 255);
    // This row and the next sit on both sides of the threshold: 128 loses 50 and 127 gains 50.
    QTest::newRow("12 grey 128") << 12 << QRGBA(128, 128, 128, 255) << QRGBA(78, 78, 78, 255);
    QTest::newRow("12 grey 127") << 12 << QRGBA(127, 127, 127, 255) << QRGBA(177, 177, 177, 255);
    // The same idea as mode 7 with a step of 128, and mode 14 is its darkening counterpart: 200 is
    // cut off at 255 here and falls to 72 there.
    QTest::newRow("13") << 13 << QRGBA(100, 200, 0, 255) << QRGBA(228, 255, 128, 255);
    QTest::newRow("14") << 14 << QRGBA(100, 200, 0, 255) << QRGBA(0, 72, 0, 255);
    QTest::newRow("0 nothing") << 0 << c << c;
    QTest::newRow("15 nothing") << 15 << c << c;
}

void TestQRGBPalette::swapChannels()
{
    QFETCH(int, mode);
    QFETCH(QRGBA, in);
    QFETCH(QRGBA, out);
    QRGBPal pal;
    pal[5] = in;
    QRGBPalette p(&pal);
    p.swapChannels(mode, nullptr);
    QCOMPARE(pal[5], out);
}

// Both entries start out equal, so a difference afterwards can come only from the mask. Alpha 40
// must survive the exchange of red and blue.
void TestQRGBPalette::swapChannelsKeepsAlphaAndMask()
{
    QRGBPal pal;
    pal[1] = QRGBA(1, 2, 3, 40);
    pal[2] = QRGBA(1, 2, 3, 40);
    QRGBPalette p(&pal);
    const QByteArray m = maskOf({1});
    p.swapChannels(1, bytes(m));
    QCOMPARE(pal[1], QRGBA(3, 2, 1, 40));
    QCOMPARE(pal[2], QRGBA(1, 2, 3, 40));
}

void TestQRGBPalette::fillAndAddRgb()
{
    QRGBPal pal = numbered();
    QRGBPalette p(&pal);
    const QByteArray m = maskOf({0, 10});
    // The fill replaces alpha as well, here with 0, whereas addRgb() below leaves alpha alone.
    p.fill(bytes(m), QRGBA(5, 6, 7, 0));
    QCOMPARE(pal[0], QRGBA(5, 6, 7, 0));
    QCOMPARE(pal[10], QRGBA(5, 6, 7, 0));
    QCOMPARE(pal[11], numbered()[11]);
    // The offsets may exceed the channel range, so the sums must be clamped before they are stored
    // in a byte: 5 + 300 gives 255, 6 - 6 gives 0 and 7 + 250 gives 255.
    p.addRgb(bytes(m), 300, -6, 250);
    QCOMPARE(pal[0], QRGBA(255, 0, 255, 0));
    QCOMPARE(pal[11], numbered()[11]);
}

void TestQRGBPalette::adjustHsl()
{
    QRGBPal pal;
    pal[0] = QRGBA(255, 0, 0, 0);     // pure red, transparent
    pal[1] = QRGBA(128, 128, 128, 255); // grey: no hue
    pal[2] = QRGBA(0, 0, 255, 255);
    QRGBPalette p(&pal);
    p.adjustHsl(nullptr, 120, 0);
    QCOMPARE(pal[0], QRGBA(1, 255, 1, 0)); // Qt's HSL green; alpha kept
    QCOMPARE(pal[1], QRGBA(128, 128, 128, 255)); // no hue: -1 + 120 gives hue 119 at saturation 0
    QCOMPARE(pal[2], QRGBA(255, 1, 5, 255)); // hue 240 + 120 clamps to 359
    // Saturation stops at 0, which leaves lightness alone: (1 + 255) / 2 = 128 in all three
    // channels.
    p.adjustHsl(nullptr, 0, -255);
    QCOMPARE(pal[0].rgb(), QRGB(128, 128, 128));
}

// The rows fix the tie rules, which differ by alpha: among equally near opaque entries the lowest
// index wins, among transparent ones the highest.
void TestQRGBPalette::nearestColor_data()
{
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QList<QRGBA>>("colours");
    QTest::addColumn<QRGBA>("target");
    QTest::addColumn<int>("expected");
    // Every other entry is far away from the targets.
    QTest::newRow("opaque beats the transparent entry 0")
        << QList<int>{0, 40} << QList<QRGBA>{QRGBA(9, 9, 9, 0), QRGBA(9, 9, 9, 255)} << QRGBA(9, 9, 9, 255) << 40;
    QTest::newRow("lowest of equal opaque entries")
        << QList<int>{20, 30, 40} << QList<QRGBA>{QRGBA(9, 9, 9, 255), QRGBA(9, 9, 9, 255), QRGBA(9, 9, 9, 255)}
        << QRGBA(9, 9, 9, 255) << 20;
    QTest::newRow("highest of equal transparent entries")
        << QList<int>{20, 30, 40} << QList<QRGBA>{QRGBA(9, 9, 9, 0), QRGBA(9, 9, 9, 0), QRGBA(9, 9, 9, 0)}
        << QRGBA(9, 9, 9, 255) << 40;
    // The target is 6 away from entry 3 and 4 away from entry 4, so a search that stopped at the
    // first near colour would fail here.
    QTest::newRow("closest wins")
        << QList<int>{3, 4} << QList<QRGBA>{QRGBA(100, 0, 0, 255), QRGBA(110, 0, 0, 255)} << QRGBA(106, 0, 0, 255) << 4;
}

void TestQRGBPalette::nearestColor()
{
    QFETCH(QList<int>, indexes);
    QFETCH(QList<QRGBA>, colours);
    QFETCH(QRGBA, target);
    QFETCH(int, expected);
    QRGBPal pal;
    for (int i = 0; i < 256; ++i)
        pal[i] = QRGBA(255, 255, 255, 255);
    for (int k = 0; k < indexes.size(); ++k)
        pal[indexes[k]] = colours[k];
    QRGBPalette p(&pal);
    QCOMPARE(int(p.nearestColor(target)), expected);
}

// The reds 200, 10 and 100 must come out rising from the black entry 0. The white filler, which is
// furthest from black, follows them.
void TestQRGBPalette::sortBySimilarity()
{
    QRGBPal pal;
    for (int i = 0; i < 256; ++i)
        pal[i] = QRGBA(255, 255, 255, 255);
    pal[0] = QRGBA(0, 0, 0, 0);
    pal[1] = QRGBA(200, 0, 0, 255);
    pal[2] = QRGBA(10, 0, 0, 255);
    pal[3] = QRGBA(100, 0, 0, 255);
    QRGBPalette p(&pal);
    p.sortBySimilarity();
    QCOMPARE(pal[0], QRGBA(0, 0, 0, 0)); // entry 0 stays
    QCOMPARE(pal[1], QRGBA(10, 0, 0, 255));
    QCOMPARE(pal[2], QRGBA(100, 0, 0, 255));
    QCOMPARE(pal[3], QRGBA(200, 0, 0, 255));
    QCOMPARE(pal[4], QRGBA(255, 255, 255, 255));
}

// Missing colours are written downwards from entry 255. Entry 3 of the other palette goes to 255
// and entry 5 to 254, which destroys reds 255 and 254. When the loop reaches those two they are no
// longer found, so they are written to 253 and 252.
void TestQRGBPalette::merge()
{
    QRGBPal pal;
    for (int i = 0; i < 256; ++i)
        pal[i] = QRGBA(uchar(i), 0, 0, 255);
    QRGBPal other;
    for (int i = 0; i < 256; ++i)
        other[i] = QRGBA(uchar(i), 0, 0, 255); // all present already
    other[3] = QRGBA(1, 2, 3, 255);
    other[4] = QRGBA(1, 2, 3, 255); // written once: found after the first write
    other[5] = QRGBA(5, 0, 0, 7);   // alpha counts
    QRGBPalette p(&pal);
    p.merge(other);
    QCOMPARE(pal[255], QRGBA(1, 2, 3, 255));
    QCOMPARE(pal[254], QRGBA(5, 0, 0, 7));
    // Entries overwritten by the merge are missing when later colours are looked up.
    QCOMPARE(pal[253], QRGBA(254, 0, 0, 255));
    QCOMPARE(pal[252], QRGBA(255, 0, 0, 255));
    QCOMPARE(pal[251], QRGBA(251, 0, 0, 255));
}

// The argument is the very storage being changed. Each colour is found at once, so nothing is
// written and the palette being read does not shift underneath the loop.
void TestQRGBPalette::mergeWithItself()
{
    QRGBPal pal = numbered();
    QRGBPalette p(&pal);
    p.merge(pal);
    QVERIFY(pal == numbered());
}

// An entry is replaced when the same colour occurs again at a later index; the equal entries need
// not be neighbours. Entry 5 has a match at 9 and 9 has one at 12, while 12 has none after it.
void TestQRGBPalette::replaceDuplicates()
{
    QRGBPal pal = numbered();
    pal[0] = QRGBA(1, 1, 1, 255);
    pal[1] = QRGBA(1, 1, 1, 255);
    pal[5] = QRGBA(7, 7, 7, 255);
    pal[9] = QRGBA(7, 7, 7, 255);
    pal[12] = QRGBA(7, 7, 7, 255);
    QRGBPalette p(&pal);
    p.replaceDuplicates(QRGB(0, 0, 9));
    QCOMPARE(pal[0], QRGBA(1, 1, 1, 255)); // entry 0 is never compared
    QCOMPARE(pal[1], QRGBA(1, 1, 1, 255));
    QCOMPARE(pal[5], QRGBA(0, 0, 9, 255));
    QCOMPARE(pal[9], QRGBA(0, 0, 9, 255));
    QCOMPARE(pal[12], QRGBA(7, 7, 7, 255)); // the last of a run keeps its colour
}

// The result is the last index before the run of equal entries that ends the palette. It is 0 both
// for a uniform palette and when entry 0 alone differs, so callers cannot tell these two apart.
void TestQRGBPalette::lastUsedColorIndex_data()
{
    QTest::addColumn<int>("differing");
    QTest::addColumn<int>("expected");
    QTest::newRow("all equal") << -1 << 0;
    QTest::newRow("only entry 0 differs") << 0 << 0;
    QTest::newRow("entry 31") << 31 << 31;
    QTest::newRow("entry 32") << 32 << 32;
    QTest::newRow("entry 254") << 254 << 254;
}

void TestQRGBPalette::lastUsedColorIndex()
{
    QFETCH(int, differing);
    QFETCH(int, expected);
    QRGBPal pal;
    if (differing >= 0)
        pal[differing].alpha = 0; // one byte is enough
    // The leading colons are required: inside the class the plain name means this test method and
    // hides the free function.
    QCOMPARE(int(::lastUsedColorIndex(pal)), expected);

    QRGBPal top;
    // The closing run is now entry 255 alone, so the last index before it is 254.
    top[255] = QRGBA(1, 0, 0, 255); // only entry 255 differs from the rest
    QCOMPARE(int(::lastUsedColorIndex(top)), 254);
}

void TestQRGBPalette::colorTables()
{
    QRGBPal pal = numbered();
    pal[3].alpha = 0x80;
    const QVector<QRgb> table = QRGBPalette::colorTable(pal);
    QCOMPARE(table.size(), 256);
    // Alpha 80, red 03, green FC (255 - 3 = 252) and blue 01 (3 / 2), in the channel order of
    // QRgb.
    QCOMPARE(table[3], QRgb(0x8003FC01));
    QRGBPal other;
    QRGBPalette::fromColorTable(QVector<QRgb>{0x11223344u, 0xFF000000u}, other);
    QCOMPARE(other[0], QRGBA(0x22, 0x33, 0x44, 0x11));
    QCOMPARE(other[1], QRGBA(0, 0, 0, 255));
    QCOMPARE(other[2], QRGBA()); // later entries unchanged
    // The table has more colours than the palette has entries. Copying must stop after 256, or it
    // would write past the end of the palette.
    QVector<QRgb> big(300, 0xFF010203u);
    QRGBPalette::fromColorTable(big, other);
    QCOMPARE(other[255], QRGBA(1, 2, 3, 255));
}

QTEST_APPLESS_MAIN(TestQRGBPalette)
#include "tst_qrgbpalette.moc"
