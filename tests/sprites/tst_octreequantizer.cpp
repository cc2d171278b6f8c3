/*
 * Feeds small hand-made images to an octree quantizer and checks the colour table it builds, then
 * checks a whole image reduced to 256 indexed colours. A quantizer gets a leaf limit and a bit
 * depth, takes one or more images, and only then writes its averaged leaves to a palette. Entries
 * are compared by position, so the order in which the leaves are walked is pinned as well.
 */
#include "sprites/imaging/qoctreequantizer.h"

#include <QtTest>

namespace {

QImage imageOf(const QVector<QRgb>& pixels, QImage::Format format = QImage::Format_RGB32)
{
    // One row, a pixel per list item. The default format drops alpha, so a test that depends on it
    // has to pass Format_ARGB32.
    QImage image(int(pixels.size()), 1, format);
    for (int x = 0; x < pixels.size(); ++x)
        image.setPixel(x, 0, pixels[x]);
    return image;
}

QVector<QRGBA> entries(const QRGBPal& pal, int count)
{
    QVector<QRGBA> out;
    for (int i = 0; i < count; ++i)
        out.append(pal[i]);
    return out;
}

bool restIsZero(const QRGBPal& pal, int from)
{
    // Alpha has to be zero too: opaque black after the last colour counts as a failure.
    for (int i = from; i < 256; ++i)
        if (pal[i] != QRGBA(0, 0, 0, 0))
            return false;
    return true;
}

} // namespace

class TestOctreeQuantizer : public QObject
{
    Q_OBJECT
private slots:
    void exactColoursInTreeOrder();
    void oneColour();
    void coarseBitsAverage();
    void reductionMergesNewestDeepest();
    void alphaDoesNotCount();
    void severalImages();
    void fewColoursOfABigImage();
    void opaquePixelsOnly();
    void reductionKeepsTransparency_data();
    void reductionKeepsTransparency();
};

void TestOctreeQuantizer::exactColoursInTreeOrder()
{
    QOctreeQuantizer q(256, 8);
    QVERIFY(q.processImage(imageOf({qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0), qRgb(1, 1, 1),
                                    qRgb(255, 0, 0), qRgb(1, 1, 1)})));
    QRGBPal pal;
    q.colorTable(pal);
    // In the child number red weighs 4, green 2 and blue 1: (1, 1, 1) has no high bit and comes
    // first, then blue, green and red. Repeated pixels add no entry.
    QCOMPARE(entries(pal, 4), (QVector<QRGBA>{QRGBA(1, 1, 1, 255), QRGBA(0, 0, 255, 255),
                                              QRGBA(0, 255, 0, 255), QRGBA(255, 0, 0, 255)}));
    QVERIFY(restIsZero(pal, 4));
}

void TestOctreeQuantizer::oneColour()
{
    QOctreeQuantizer q(256, 8);
    q.processImage(imageOf(QVector<QRgb>(50, qRgb(9, 8, 7))));
    QRGBPal pal;
    q.colorTable(pal);
    QCOMPARE(pal[0], QRGBA(9, 8, 7, 255));
    QVERIFY(restIsZero(pal, 1));
}

void TestOctreeQuantizer::coarseBitsAverage()
{
    // 0x20 and 0x3F agree in their top three bits: one leaf, weighted 1 : 3.
    QOctreeQuantizer q(256, 3);
    q.processImage(imageOf({qRgb(0x20, 0, 0), qRgb(0x3F, 0, 0), qRgb(0x3F, 0, 0), qRgb(0x3F, 0, 0), qRgb(0xE0, 0, 0)}));
    QRGBPal pal;
    q.colorTable(pal);
    // (0x20 + 3 * 0x3F) / 4 = 221 / 4 = 55.25, cut to 55.
    QCOMPARE(entries(pal, 2), (QVector<QRGBA>{QRGBA(55, 0, 0, 255), QRGBA(0xE0, 0, 0, 255)}));
    QVERIFY(restIsZero(pal, 2));
}

void TestOctreeQuantizer::reductionMergesNewestDeepest()
{
    // 256 reds fill the tree; the 257th colour forces one merge: the newest
    // level-7 node, that of reds 254 and 255.
    QVector<QRgb> px;
    for (int r = 0; r < 256; ++r)
        px.append(qRgb(r, 0, 0));
    px.append(qRgb(0, 0, 1));
    QOctreeQuantizer q(256, 8);
    q.processImage(imageOf(px));
    QCOMPARE(q.leafCount(), 256u);
    QRGBPal pal;
    q.colorTable(pal);
    QCOMPARE(pal[0], QRGBA(0, 0, 0, 255));
    // Blue 1 shares its deepest node with black and so moves the reds from 1 upwards by one place:
    // red 1 is entry 2, red 253 is entry 254.
    QCOMPARE(pal[1], QRGBA(0, 0, 1, 255));
    QCOMPARE(pal[2], QRGBA(1, 0, 0, 255));
    QCOMPARE(pal[254], QRGBA(253, 0, 0, 255));
    QCOMPARE(pal[255], QRGBA(254, 0, 0, 255)); // (254 + 255) / 2

    // With room for only a few colours the merging keeps going.
    QOctreeQuantizer small(4, 8);
    small.processImage(imageOf(px));
    // Only a ceiling is checked, since one merge can remove several leaves and end below the
    // limit.
    QVERIFY(small.leafCount() <= 4);
}

void TestOctreeQuantizer::alphaDoesNotCount()
{
    QOctreeQuantizer q(256, 8);
    q.processImage(imageOf({qRgba(10, 20, 30, 0), qRgba(10, 20, 30, 255), qRgba(10, 20, 30, 128)},
                           QImage::Format_ARGB32));
    QRGBPal pal;
    q.colorTable(pal);
    QCOMPARE(pal[0], QRGBA(10, 20, 30, 255));
    QVERIFY(restIsZero(pal, 1));
}

void TestOctreeQuantizer::severalImages()
{
    QOctreeQuantizer q(256, 8);
    q.processImage(imageOf({qRgb(200, 0, 0)}));
    q.processImage(imageOf({qRgb(0, 0, 200)}));
    QRGBPal pal;
    q.colorTable(pal);
    // The second image adds to the tree of the first, and the entries follow tree order, not order
    // of arrival.
    QCOMPARE(entries(pal, 2), (QVector<QRGBA>{QRGBA(0, 0, 200, 255), QRGBA(200, 0, 0, 255)}));
}

void TestOctreeQuantizer::fewColoursOfABigImage()
{
    QImage big(640, 480, QImage::Format_RGB32);
    big.fill(qRgb(255, 255, 255));
    for (int y = 0; y < 480; y += 2)
        for (int x = 0; x < 640; ++x)
            big.setPixel(x, y, qRgb(x % 3 * 100, 0, 0));
    QOctreeQuantizer q(256, 8);
    q.processImage(big);
    // Even rows hold reds 0, 100 and 200, odd rows stay white: four leaves for 307200 pixels.
    QCOMPARE(q.leafCount(), 4u);
    QRGBPal pal;
    q.colorTable(pal);
    QCOMPARE(entries(pal, 4), (QVector<QRGBA>{QRGBA(0, 0, 0, 255), QRGBA(100, 0, 0, 255),
                                              QRGBA(200, 0, 0, 255), QRGBA(255, 255, 255, 255)}));
}

void TestOctreeQuantizer::opaquePixelsOnly()
{
    QOctreeQuantizer q(256, 8);
    q.processOpaquePixels(imageOf({qRgba(255, 255, 255, 0), qRgba(10, 20, 30, 200), qRgba(9, 9, 9, 127)},
                                  QImage::Format_ARGB32));
    QRGBPal pal;
    q.colorTable(pal);
    // Alpha 0 and 127 are skipped; alpha 200 counts and its colour is stored fully opaque.
    QCOMPARE(q.leafCount(), 1u);
    QCOMPARE(pal[0], QRGBA(10, 20, 30, 255));
}

void TestOctreeQuantizer::reductionKeepsTransparency_data()
{
    QTest::addColumn<int>("opaqueColours");
    QTest::newRow("few colours") << 3;
    QTest::newRow("255 colours") << 254; // and the black one below
    // The generated colour repeats every 256 steps of k, so 600 pixels hold 255 non-black colours,
    // black at k = 256, and white: 257 in all, which forces merging.
    QTest::newRow("more than 255 colours") << 600;
}

void TestOctreeQuantizer::reductionKeepsTransparency()
{
    // A transparent background of a colour the content uses too, and pixels
    // on both sides of half opacity.
    QFETCH(int, opaqueColours);
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(qRgba(255, 255, 255, 0));
    for (int k = 0; k < opaqueColours; ++k) {
        const int x = k % 40, y = 1 + k / 40;
        image.setPixel(x, y, k == 0 ? qRgb(255, 255, 255) : qRgb((k * 37) & 0xFF, (k * 11) & 0xFF, k & 0xFF));
    }
    image.setPixel(0, 0, qRgba(0, 0, 0, 127));
    image.setPixel(1, 0, qRgba(0, 0, 0, 128));

    const QImage reduced = reduceTo256Colors(image);
    QCOMPARE(reduced.format(), QImage::Format_Indexed8);
    QCOMPARE(reduced.size(), image.size());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb source = image.pixel(x, y);
            const int index = reduced.pixelIndex(x, y);
            // Index 0 belongs to transparent pixels alone: alpha 127 must get it and 128 must not,
            // and the opaque white pixel may not share it with the white background.
            QVERIFY2((qAlpha(source) < 128) == (index == 0), qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            // With no more than 255 colours every one is kept exactly.
            if (index != 0 && opaqueColours < 255)
                QCOMPARE(reduced.color(index) | 0xFF000000u, source | 0xFF000000u);
        }
    }
}

QTEST_GUILESS_MAIN(TestOctreeQuantizer)
#include "tst_octreequantizer.moc"
