/*
 * Checks scaling, rotation and trimming of 8-bit and 32-bit images against small results worked
 * out by hand or against the same result built in separate steps. The helpers make the inputs:
 * patternImage gives one pattern in either format, and hqDirect runs the hq filter without
 * scaleImage around it. The tests of the EPX and hq modes magnify with the bare filter first, then
 * apply the plain final step if the size is not yet the target, and expect scaleImage to give the
 * same pixels. No state passes from one test to another.
 */
#include "codectestutil.h"
#include "scaling/hqx.h"
#include "sprites/imaging/imagetransforms.h"
#include "sprites/palettes/qrgbpalette.h"

#include <QtTest>

#include <cmath>
#include <vector>

namespace {

QImage argbRow(const QVector<QRgb>& pixels)
{
    QImage image(int(pixels.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < pixels.size(); ++x)
        image.setPixel(x, 0, pixels[x]);
    return image;
}

QVector<QRgb> rowOf(const QImage& image, int y = 0)
{
    QVector<QRgb> out;
    for (int x = 0; x < image.width(); ++x)
        out.append(image.pixel(x, y));
    return out;
}

// Entry i is (i, i, 255 - i), so the 256 entries are all different and a colour stands for one
// index: entry 0 is (0, 0, 255) and entry 255 is (255, 255, 0).
QRGBPal greyPalette()
{
    QRGBPal pal;
    for (int i = 0; i < 256; ++i)
        pal[i] = QRGBA(uchar(i), uchar(i), uchar(255 - i), 255);
    return pal;
}

// The same seed gives the same pattern in both formats. In the 32-bit form index 0 becomes fully
// transparent and other values become opaque: 1 turns into (40, 225, 7).
QImage patternImage(int w, int h, bool indexed, quint32 seed)
{
    const QByteArray px = spriteLikePixels(w, h, 6, seed);
    QImage img = indexedImage(w, h, px);
    if (indexed)
        return img;
    QImage argb(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = px[y * w + x];
            argb.setPixel(x, y, v ? qRgba(v * 40, 255 - v * 30, v * 7, 255) : 0u);
        }
    return argb;
}

// The hq filter's own output at factor n for a 32-bit image.
QImage hqDirect(const QImage& image, int n)
{
    const int w = image.width(), h = image.height();
    // One source pixel becomes n × n output pixels. The filter's last argument is the length of an
    // output row in bytes: 10 pixels at factor 3 give 3 * 10 * 4 = 120.
    std::vector<uint32_t> src(size_t(w * h)), dst(size_t(w * h * n * n));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            src[size_t(y * w + x)] = image.pixel(x, y);
    // Any n other than 2 or 3 takes hq4x, so n must be 2, 3 or 4 for the output buffer and row
    // length to fit the filter.
    auto f = n == 2 ? hq2x : n == 3 ? hq3x : hq4x;
    f(src.data(), dst.data(), w, h, n * w * 4);
    QImage out(n * w, n * h, QImage::Format_ARGB32);
    for (int y = 0; y < n * h; ++y)
        for (int x = 0; x < n * w; ++x)
            out.setPixel(x, y, dst[size_t(y * n * w + x)]);
    return out;
}

} // namespace

class TestImageTransforms : public QObject
{
    Q_OBJECT
private slots:
    void nearestColumns_data();
    void nearestColumns();
    void bilinearRow();
    void bilinearIndexedTie();
    void epxSteps_data();
    void epxSteps();
    void epxProgress_data();
    void epxProgress();
    void hqSteps_data();
    void hqSteps();
    void hqIndexedGoesThroughPalette();
    void scale2xRules();
    void scale3xRules();
    void scaleOfOnePixel();
    void rotation();
    void contentRect_data();
    void contentRect();
    void trim_data();
    void trim();
};

void TestImageTransforms::nearestColumns_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QVector<int>>("columns");
    // Output column x takes source column x * from / to, rounded down. For 3 to 2, column 1 gives
    // 3 / 2 = 1, so source column 2 is left out.
    QTest::newRow("3 to 2") << 3 << 2 << QVector<int>{0, 1};
    QTest::newRow("2 to 4") << 2 << 4 << QVector<int>{0, 0, 1, 1};
    QTest::newRow("4 to 4") << 4 << 4 << QVector<int>{0, 1, 2, 3};
    QTest::newRow("2 to 1000 stays inside") << 2 << 1000 << QVector<int>();
}

void TestImageTransforms::nearestColumns()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QVector<int>, columns);
    QVector<QRgb> px;
    // The red channel holds the source column's number, so reading red from the result tells which
    // column was copied.
    for (int i = 0; i < from; ++i)
        px.append(qRgba(i, 10 * i, 0, 255));
    const QImage out = scaleNearest(argbRow(px), QSize(to, 1));
    QCOMPARE(out.size(), QSize(to, 1));
    QVector<int> got;
    for (QRgb c : rowOf(out))
        got.append(qRed(c));
    if (to == 1000) {
        // Only the clamping matters here: every column is a source column.
        for (int v : got)
            QVERIFY(v == 0 || v == 1);
        QCOMPARE(got.last(), 1);
        // This row has an empty list of expected columns, so the lookups further down must not be
        // reached.
        return;
    }
    QCOMPARE(got, columns);
    // Column i holds index 5 + i. The literal has four values, so a row that gets here needs a
    // source width of at most 4.
    const QImage indexed = scaleNearest(indexedImage(from, 1, QByteArray("\x05\x06\x07\x08", from)), QSize(to, 1));
    for (int x = 0; x < to; ++x)
        QCOMPARE(int(indexed.constScanLine(0)[x]), 5 + columns[x]);
}

void TestImageTransforms::bilinearRow()
{
    const QImage src = argbRow({qRgba(10, 20, 30, 40), qRgba(110, 220, 31, 240)});
    const QImage out = scaleBilinear(src, QSize(4, 1), greyPalette());
    QCOMPARE(out.format(), QImage::Format_ARGB32);
    // The output columns fall on source positions 0, 0.5, 1 and 1.5. At 0.5 each channel, alpha
    // included, is the mean rounded down: blue is (30 + 31) / 2 = 30. At 1.5 there is no pixel to
    // the right, so the last one is repeated.
    QCOMPARE(rowOf(out), (QVector<QRgb>{qRgba(10, 20, 30, 40), qRgba(60, 120, 30, 140),
                                        qRgba(110, 220, 31, 240), qRgba(110, 220, 31, 240)}));
}

void TestImageTransforms::bilinearIndexedTie()
{
    QRGBPal pal;
    for (int i = 0; i < 256; ++i)
        pal[i] = QRGBA(255, 255, 255, 255);
    pal[3] = QRGBA(0, 0, 0, 255);
    pal[9] = QRGBA(100, 0, 0, 255);
    pal[200] = QRGBA(50, 0, 0, 128); // exact colour, other alpha
    const QImage out = scaleBilinear(indexedImage(2, 1, hex("0309")), QSize(4, 1), pal);
    QCOMPARE(out.format(), QImage::Format_Indexed8);
    // The 8-bit result comes without a colour table, so its indices have a meaning only together
    // with the palette that was passed in.
    QCOMPARE(out.colorCount(), 0);
    const QRGBPalette view(&pal);
    // The middle colour is (50, 0, 0, 255). Entries 3 and 9 are equally far from it and entry 200
    // matches in all but alpha, so the expected index is taken from nearestColor and scaling must
    // settle such cases in the same way.
    QCOMPARE(out.constScanLine(0)[1], view.nearestColor(QRGBA(50, 0, 0, 255)));
    QCOMPARE(int(out.constScanLine(0)[0]), 3);
    QCOMPARE(int(out.constScanLine(0)[3]), 9);
}

void TestImageTransforms::epxSteps_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("passes"); // 2: Scale2x, 3: Scale3x, 4: Scale2x twice
    QTest::addColumn<int>("finalMode");
    // The source is 10 × 10. The smallest of the factors 2, 3 and 4 that covers the target is
    // used, and the final step shrinks the rest: 25 needs 30, and 35 needs 40. A target smaller
    // than the source is still doubled first, so 8 × 8 is made from 20 × 20.
    QTest::newRow("25x25 via 3x") << QSize(25, 25) << 3 << 0;
    QTest::newRow("20x20 via 2x exactly") << QSize(20, 20) << 2 << 0;
    QTest::newRow("35x30 via 2x twice") << QSize(35, 30) << 4 << 1;
    QTest::newRow("8x8 shrinks after 2x") << QSize(8, 8) << 2 << 1;
}

void TestImageTransforms::epxSteps()
{
    QFETCH(QSize, target);
    QFETCH(int, passes);
    QFETCH(int, finalMode);
    const QRGBPal pal = greyPalette();
    for (bool indexed : {true, false}) {
        const QImage src = patternImage(10, 10, indexed, 3);
        auto twice = indexed ? scale2xIndexed : scale2xRgb;
        QImage expected = passes == 4 ? twice(twice(src)) : passes == 3 ? (indexed ? scale3xIndexed(src) : scale3xRgb(src)) : twice(src);
        if (expected.size() != target)
            expected = scaleImage(expected, target, pal, finalMode);
        // Modes 0 and 1 are the plain final steps. Adding 2 puts the EPX passes in front of the
        // same step, as adding 4 does for hq in hqSteps.
        const QImage out = scaleImage(src, target, pal, 2 + finalMode);
        QCOMPARE(out.size(), target);
        QCOMPARE(out.format(), src.format());
        QVERIFY(samePixels(out, expected));
    }
}

void TestImageTransforms::epxProgress_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<QList<qint64>>("told"); // the rows done, then the rows in all
    QTest::newRow("via 2x") << QSize(20, 20) << QList<qint64>{0, 10, 10, 10};
    QTest::newRow("via 3x") << QSize(25, 25) << QList<qint64>{0, 10, 10, 10};
    // The second pass has twice the rows of the first.
    QTest::newRow("via 2x twice") << QSize(35, 30) << QList<qint64>{0, 30, 10, 30, 30, 30};
}

// EPX tells its progress through every pass and stops when it is cancelled;
// what it makes is the same as without a progress.
void TestImageTransforms::epxProgress()
{
    QFETCH(QSize, target);
    QFETCH(QList<qint64>, told);
    const QRGBPal pal = greyPalette();
    const QImage src = patternImage(10, 10, true, 3);
    QList<qint64> heard;
    // Returning true lets the work go on. Done and total are stored as pairs, so two passes over
    // 10 and 20 rows must give 0 of 30, 10 of 30 and 30 of 30.
    const QImage out = scaleImage(src, target, pal, ScaleEpxNearest, [&](qint64 done, qint64 total) {
        heard << done << total;
        return true;
    });
    QCOMPARE(heard, told);
    QVERIFY(samePixels(out, scaleImage(src, target, pal, ScaleEpxNearest)));
    int calls = 0;
    const QImage cancelled = scaleImage(src, target, pal, ScaleEpxNearest, [&](qint64, qint64) {
        // The first call returns true and the second false. The result must then be null and no
        // third call may come, even when a second pass was still to run, and also when the second
        // call is the one that reports the last row.
        return ++calls < 2;
    });
    QVERIFY(cancelled.isNull());
    QCOMPARE(calls, 2);
}

void TestImageTransforms::hqSteps_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("factor");
    QTest::addColumn<int>("finalMode");
    QTest::newRow("30x30 is hq3x") << QSize(30, 30) << 3 << 0;
    QTest::newRow("31x31 is hq4x then a step") << QSize(31, 31) << 4 << 0;
    // The larger need decides: a width of 20 would fit hq2x, but a height of 21 needs hq3x, whose
    // 30 × 30 result is then shrunk.
    QTest::newRow("20x21 is hq3x then bilinear") << QSize(20, 21) << 3 << 1;
    QTest::newRow("15x15 is hq2x then a step") << QSize(15, 15) << 2 << 1;
}

void TestImageTransforms::hqSteps()
{
    QFETCH(QSize, target);
    QFETCH(int, factor);
    QFETCH(int, finalMode);
    const QRGBPal pal = greyPalette();
    const QImage src = patternImage(10, 10, false, 4);
    QImage expected = hqDirect(src, factor);
    if (expected.size() != target)
        expected = scaleImage(expected, target, pal, finalMode);
    const QImage out = scaleImage(src, target, pal, 4 + finalMode);
    QCOMPARE(out.size(), target);
    QVERIFY(samePixels(out, expected));
}

void TestImageTransforms::hqIndexedGoesThroughPalette()
{
    const QRGBPal pal = greyPalette();
    const QImage src = patternImage(6, 5, true, 5);
    QImage coloured = src;
    // The filter works on colours, so the indices are first coloured with the palette. Each
    // magnified pixel then has to come back as the palette's nearest entry.
    coloured.setColorTable(QRGBPalette::colorTable(pal));
    const QImage magnified = hqDirect(coloured.convertToFormat(QImage::Format_ARGB32), 2);
    const QImage out = scaleHqx(src, QSize(12, 10), pal, 0);
    QCOMPARE(out.format(), QImage::Format_Indexed8);
    QCOMPARE(out.size(), QSize(12, 10));
    QRGBPal copy = pal;
    const QRGBPalette view(&copy);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            QCOMPARE(out.constScanLine(y)[x], view.nearestColor(QRGBA(magnified.pixel(x, y))));
}

void TestImageTransforms::scale2xRules()
{
    const QImage out = scale2xIndexed(indexedImage(2, 2, hex("0102 0202")));
    QCOMPARE(out.size(), QSize(4, 4));
    // The pixel 1 at the top left has a 2 to its right and a 2 below. Those two agree, so only the
    // bottom right output of its block turns into 2, and the edge is rounded off.
    QCOMPARE(packed(out), hex("01010202 01020202 02020202 02020202"));
    QImage argb(2, 2, QImage::Format_ARGB32);
    argb.setPixel(0, 0, 0xFF000001u);
    argb.setPixel(1, 0, 0xFF000002u);
    argb.setPixel(0, 1, 0xFF000002u);
    argb.setPixel(1, 1, 0xFF000002u);
    const QImage rgb = scale2xRgb(argb);
    QCOMPARE(rgb.format(), QImage::Format_ARGB32);
    QCOMPARE(qBlue(rgb.pixel(1, 1)), 2);
    QCOMPARE(qBlue(rgb.pixel(1, 0)), 1);
}

void TestImageTransforms::scale3xRules()
{
    const QImage out = scale3xIndexed(indexedImage(2, 2, hex("0102 0202")));
    QCOMPARE(out.size(), QSize(6, 6));
    // As with Scale2x, the block of the top left pixel gives up just its bottom right corner; the
    // other eight outputs stay 1.
    QCOMPARE(packed(out), hex("010101020202 010101020202 010102020202 020202020202 020202020202 020202020202"));
    // A diagonal edge: the corner outputs follow the neighbours.
    const QImage d = scale3xIndexed(indexedImage(3, 3, hex("010202 010102 010101")));
    // The centre pixel's block covers rows 3 to 5 and columns 3 to 5. Its top right output takes
    // the 2 found both above and to the right, while the middle one keeps the source value 1.
    QCOMPARE(int(d.constScanLine(3)[5]), 2); // E5 of the centre: B = F = 2, E ≠ I
    QCOMPARE(int(d.constScanLine(4)[4]), 1); // E4 is always E
}

void TestImageTransforms::scaleOfOnePixel()
{
    // A single pixel has no neighbours on any side, so the filters must get by without them and
    // fill the whole block with its value.
    QCOMPARE(packed(scale2xIndexed(indexedImage(1, 1, hex("07")))), hex("0707 0707"));
    QCOMPARE(packed(scale3xIndexed(indexedImage(1, 1, hex("07")))), hex("070707 070707 070707"));
}

void TestImageTransforms::rotation()
{
    const QImage src = patternImage(4, 2, false, 6);
    QVERIFY(samePixels(rotateImage(src, 0.0f, 0), src));
    const QImage quarter = rotateImage(src, float(M_PI / 2), 0x12345678u);
    QCOMPARE(quarter.size(), QSize(2, 4));

    // 8-bit: the corners of a 45° rotation show the fill index.
    const QImage idx = indexedImage(4, 4, QByteArray(16, '\x03'));
    // For an 8-bit image the fill is an index, taken from the low byte of the value: 0xABCDEF09
    // gives 0x09. The 32-bit case below uses the whole value as a colour.
    const QImage r = rotateImage(idx, float(M_PI / 4), 0xABCDEF09u);
    QCOMPARE(r.format(), QImage::Format_Indexed8);
    // The box around a 4 × 4 square turned by 45° is 4 * √2 = 5.66 wide, which is cut down to 5.
    QCOMPARE(r.size(), QSize(5, 5));
    QCOMPARE(int(r.constScanLine(0)[0]), 0x09);
    QCOMPARE(int(r.constScanLine(2)[2]), 3);
    const QImage a = rotateImage(src, float(M_PI / 4), 0x12345678u);
    QCOMPARE(a.pixel(a.width() - 1, 0), 0x12345678u);
}

void TestImageTransforms::contentRect_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QRect>("rect");
    QImage one = indexedImage(8, 8, QByteArray(64, '\0'));
    one.scanLine(5)[3] = 4;
    QTest::newRow("one pixel") << one << QRect(QPoint(3, 5), QPoint(3, 5));
    QRect none;
    // An 8-bit image of zeros gives this inverted rectangle, with left and top far beyond right
    // and bottom. It differs from the default QRect() expected for a null image or another format.
    none.setCoords(100000, 100000, 0, 0);
    QTest::newRow("all zero") << indexedImage(4, 4, QByteArray(16, '\0')) << none;
    QTest::newRow("null") << QImage() << QRect();
    QImage rgb(6, 4, QImage::Format_RGB32);
    rgb.fill(0xFF102030u);
    rgb.setPixel(1, 2, 0xFF000000u);
    rgb.setPixel(4, 1, 0xFF000000u);
    // The background is the colour of the first pixel, not zero, so the two black pixels count as
    // content. Their columns 1 and 4 and rows 1 and 2 form the rectangle, both ends included.
    QTest::newRow("32-bit against pixel 0,0") << rgb << QRect(QPoint(1, 1), QPoint(4, 2));
    QImage other(4, 4, QImage::Format_RGB888);
    other.fill(Qt::red);
    QTest::newRow("other format") << other << QRect();
}

void TestImageTransforms::contentRect()
{
    QFETCH(QImage, image);
    QFETCH(QRect, rect);
    // The :: is needed because the test slot of the same name hides the function inside this
    // class.
    const QRect r = ::contentRect(image);
    QCOMPARE(QVector<int>({r.left(), r.top(), r.right(), r.bottom()}),
             QVector<int>({rect.left(), rect.top(), rect.right(), rect.bottom()}));
}

void TestImageTransforms::trim_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("trimmed");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QSize>("size");
    QImage one = indexedImage(10, 10, QByteArray(100, '\0'));
    one.scanLine(5)[3] = 4;
    QTest::newRow("one pixel") << one << true << QPoint(3, 5) << QSize(1, 1);
    QImage borders = indexedImage(5, 5, QByteArray(25, '\0'));
    borders.scanLine(0)[2] = 1;
    borders.scanLine(4)[2] = 1;
    borders.scanLine(2)[0] = 1;
    borders.scanLine(2)[4] = 1;
    // Content on all four borders leaves nothing to cut, so the image and the offset must stay as
    // they were, just as with no content at all.
    QTest::newRow("touches every border") << borders << false << QPoint(-1, -1) << QSize(5, 5);
    QTest::newRow("no content") << indexedImage(3, 3, QByteArray(9, '\0')) << false << QPoint(-1, -1) << QSize(3, 3);
    QTest::newRow("null") << QImage() << false << QPoint(-1, -1) << QSize(0, 0);
}

void TestImageTransforms::trim()
{
    QFETCH(QImage, image);
    QFETCH(bool, trimmed);
    QFETCH(QPoint, offset);
    QFETCH(QSize, size);
    // trimImage changes the image in place and writes the offset only when it cuts something. The
    // start value (-1, -1) shows whether the offset was left alone.
    QPoint at(-1, -1);
    QCOMPARE(trimImage(image, at), trimmed);
    QCOMPARE(at, offset);
    QCOMPARE(image.size(), size);
    if (trimmed)
        QCOMPARE(int(image.constScanLine(0)[0]), 4);
}

QTEST_GUILESS_MAIN(TestImageTransforms)
#include "tst_imagetransforms.moc"
