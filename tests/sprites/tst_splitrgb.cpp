// Splitting a sprite into red, green and blue channel sprites.

#include "spritetestutil.h"

#include <QtTest>

using namespace spritetest;

namespace {

// Tests splitting one sprite into three channel sprites: their pixels, palettes, numbering,
// ownership and undo. Each test fills an Archive of its own through the shared helpers, calls
// splitRgb() with a position and reads the results back by position. ramp() gives the palette
// expected for a channel: entry n holds n in that channel and 0 in the other two, so a pixel's
// index is also its channel value. Qt Test runs initTestCase() before the first test and
// cleanupTestCase() after the last, so the cache filters exist throughout.
QRGBPal ramp(int channel)
{
    QRGBPal p;
    for (int n = 0; n < 256; ++n)
        p[n] = QRGBA(channel == 0 ? uchar(n) : 0, channel == 1 ? uchar(n) : 0, channel == 2 ? uchar(n) : 0, 255);
    return p;
}

}

class TestSplitRgb : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void indexedSpriteUsesItsColours();
    void greySpriteGivesEqualChannels();
    void secondSplitReusesRamps();
    void oneUndoStep();
    void linkedSpriteChannelsOwnTheirPixels();
    void outOfRange();
};

void TestSplitRgb::indexedSpriteUsesItsColours()
{
    Archive a;
    QRGBPal p;
    // The two colours differ in each channel, so a swapped channel or pixel shows up in the
    // comparison.
    p[7] = QRGBA(200, 10, 0, 255);
    p[8] = QRGBA(1, 2, 3, 255);
    a.sprites.addPalette(p.bytes(), false, 0, 0);
    QImage picture(2, 1, QImage::Format_Indexed8);
    picture.setColorTable(QVector<QRgb>(256, 0xFF000000u));
    picture.scanLine(0)[0] = 7;
    picture.scanLine(0)[1] = 8;
    addSprite(a.sprites, 4, 10, picture, 0, 3, -2);
    addSprite(a.sprites, 5, 0, patternImage(1, 1, 1));
    a.sprites.splitRgb(0);
    QCOMPARE(a.sprites.count(), 4);
    // One string per channel, one byte per pixel: red is 200 and 1, green 10 and 2, blue 0 and 3.
    const char* expected[] = {"\xc8\x01", "\x0a\x02", "\x00\x03"};
    for (int c = 0; c < 3; ++c) {
        const SpriteInfo info = a.sprites.info(uint(c));
        QCOMPARE(info.group, quint16(4));
        QCOMPARE(info.number, quint16(10 + c));
        QCOMPARE(info.x, qint16(3));
        QCOMPARE(info.y, qint16(-2));
        QVERIFY(info.own);
        QCOMPARE(a.sprites.spriteItems()[c]->codec, quint16(CodecNone));
        // The length is passed because the blue row starts with a zero byte, which would otherwise
        // end the string at once.
        QCOMPARE(pixels(a.sprites.image(uint(c))), QByteArray(expected[c], 2));
        QVERIFY(std::memcmp(a.sprites.paletteData(info.palette), ramp(c).bytes(), 1024) == 0);
        QCOMPARE(a.sprites.paletteInfo(info.palette).group, qint16(4));
    }
    QCOMPARE(a.sprites.info(3).group, quint16(5)); // the next sprite moved on by two
}

void TestSplitRgb::greySpriteGivesEqualChannels()
{
    Archive a;
    QImage grey(3, 2, QImage::Format_RGB32);
    grey.fill(qRgb(90, 90, 90));
    grey.setPixel(1, 1, qRgb(17, 17, 17));
    addSprite(a.sprites, 0, 0, grey);
    a.sprites.splitRgb(0);
    QCOMPARE(pixels(a.sprites.image(0)), pixels(a.sprites.image(1)));
    QCOMPARE(pixels(a.sprites.image(1)), pixels(a.sprites.image(2)));
    QCOMPARE(int(a.sprites.image(2).constScanLine(1)[1]), 17);
}

void TestSplitRgb::secondSplitReusesRamps()
{
    Archive a;
    addSprite(a.sprites, 2, 0, patternImage(2, 2, 1));
    addSprite(a.sprites, 2, 5, patternImage(2, 2, 2));
    a.sprites.splitRgb(0);
    // The first split turned sprite 0 into 0 to 2, so the second original now sits at 3.
    a.sprites.splitRgb(3);
    QCOMPARE(a.sprites.paletteCount(), 3);
    for (int c = 0; c < 3; ++c)
        QCOMPARE(a.sprites.info(uint(3 + c)).palette, a.sprites.info(uint(c)).palette);
}

void TestSplitRgb::oneUndoStep()
{
    Archive a;
    addPalettes(a.sprites, 1);
    addSprite(a.sprites, 1, 1, patternImage(3, 3, 4), 0);
    addSprite(a.sprites, 1, 2, patternImage(3, 3, 5), 0);
    const QImage before = a.sprites.image(0);
    const SpriteInfo info = a.sprites.info(0);
    a.sprites.splitRgb(0);
    QCOMPARE(a.sprites.undoStack()->count(), 1);
    QCOMPARE(a.sprites.undoStack()->command(0)->text(), QStringLiteral("splitRGB"));
    a.sprites.undo();
    QCOMPARE(a.sprites.count(), 2);
    QVERIFY(a.sprites.info(0) == info);
    QCOMPARE(pixels(a.sprites.image(0)), pixels(before));
    QCOMPARE(a.sprites.image(0).colorTable(), before.colorTable());
    // One palette from the start plus three ramps.
    QCOMPARE(a.sprites.paletteCount(), 4); // ramps stay
    a.sprites.redo();
    QCOMPARE(a.sprites.count(), 4);
    // Numbers count up from the original's 1, so blue, the third channel, gets 3.
    QCOMPARE(a.sprites.info(2).number, quint16(3));
}

void TestSplitRgb::linkedSpriteChannelsOwnTheirPixels()
{
    Archive a;
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1));
    addLinked(a.sprites, 0, 0, 1);
    a.sprites.splitRgb(1);
    for (uint c = 1; c < 4; ++c) {
        QVERIFY(a.sprites.info(c).own);
        // A sprite that is its own data holder no longer depends on sprite 0.
        QCOMPARE(a.sprites.dataHolder(c), int(c));
    }
    QCOMPARE(pixels(a.sprites.image(0)), pixels(patternImage(2, 2, 1)));
}

void TestSplitRgb::outOfRange()
{
    Archive a;
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1));
    // Position 1 is just past the only sprite; the call must leave no undo step.
    a.sprites.splitRgb(1);
    QCOMPARE(a.sprites.count(), 1);
    QCOMPARE(a.sprites.undoStack()->count(), 0);
}

QTEST_MAIN(TestSplitRgb)
#include "tst_splitrgb.moc"
