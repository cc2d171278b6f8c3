/*
 * Checks the pixels that index and RGBA painters leave in tiny images, for pen lines, colour
 * remaps and flood fills, and the two-colour palette's lookups. The painter tests share one
 * sequence: reset a selection to the image's size, build the image, hand palette and selection to
 * a painter, then set the image, then the colour or remap, then draw. The result is read straight
 * from the image's memory. Indexed images start at index 0, so a non-zero byte counts as painted,
 * and the tests that look for paint draw with other indexes.
 */
#include "imageeditor/painters/qindexpainter.h"
#include "imageeditor/painters/qrgbapainter.h"
#include "imageeditor/qimagepalette.h"
#include "imageeditor/qimageselection.h"
#include "tests/imageeditor/testpalette.h"

#include <QtTest>
#include <memory>

using Points = QList<QPoint>;
Q_DECLARE_METATYPE(Points)

namespace {
QImage blankIndexed(int w, int h)
{
    // A QImage built from a size has undefined pixels, so the fill is what makes a later non-zero
    // byte proof of painting.
    QImage image(w, h, QImage::Format_Indexed8);
    image.fill(0);
    return image;
}

// Reads one byte per pixel, so it suits Indexed8 images only. The row-by-row order matters because
// lists compare element by element.
Points paintedPoints(const QImage& image)
{
    Points out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.constScanLine(y)[x] != 0)
                out << QPoint(x, y);
    return out;
}

// Sorted row by row, as paintedPoints reports them.
Points sorted(Points p)
{
    // Compares y first: (11, 10) sorts before (10, 11), which an x-first order would swap.
    std::sort(p.begin(), p.end(), [](const QPoint& a, const QPoint& b) {
        return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x();
    });
    return p;
}
} // namespace

class TestImagePainter : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this first, then runs lines() once for each row, fetching the columns by name.
    void lines_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("pen");
        QTest::addColumn<Points>("expected");
        // The y values are 2x/5 rounded: 0.4, 0.8, 1.2 and 1.6 for x = 1 to 4 give 0, 1, 1 and 2.
        QTest::newRow("shallow") << QPoint(0, 0) << QPoint(5, 2) << 1
                                 << Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}};
        QTest::newRow("steep back") << QPoint(3, 0) << QPoint(0, 3) << 1
                                    << Points{{3, 0}, {2, 1}, {1, 2}, {0, 3}};
        QTest::newRow("one dot") << QPoint(4, 4) << QPoint(4, 4) << 1 << Points{{4, 4}};
        // Here y is the longer axis, so there is one pixel per row and x is rounded: 1.4 at y = 2
        // stays 1, 1.6 at y = 3 becomes 2.
        QTest::newRow("steep") << QPoint(1, 0) << QPoint(2, 5) << 1
                               << Points{{1, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}};
        // The pen's point is the top left corner of its square, not the centre: size 3 at 10
        // covers 10 to 12 both ways.
        QTest::newRow("dot of three") << QPoint(10, 10) << QPoint(10, 10) << 3
                                      << Points{{10, 10}, {11, 10}, {12, 10}, {10, 11}, {11, 11},
                                                {12, 11}, {10, 12}, {11, 12}, {12, 12}};
        // The pixels at x = -2 and -1 are dropped, and the rest of the line is still drawn.
        QTest::newRow("crosses the edge") << QPoint(-2, 1) << QPoint(2, 1) << 1
                                          << Points{{0, 1}, {1, 1}, {2, 1}};
    }
    void lines()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(int, pen);
        QFETCH(Points, expected);
        TestPalette palette;
        QImageSelection selection;
        selection.reset(QSize(16, 16));
        QImage image = blankIndexed(16, 16);
        QIndexPainter painter(&palette, &selection);
        painter.setImage(&image);
        painter.setSize(pen);
        painter.setColor(7);
        painter.drawLine(from, to);
        QCOMPARE(paintedPoints(image), sorted(expected));
    }

    void remapChangesOnlyKeys()
    {
        TestPalette palette;
        QImageSelection selection;
        selection.reset(QSize(4, 1));
        QImage image = blankIndexed(4, 1);
        uchar* line = image.scanLine(0);
        line[0] = 5;
        line[1] = 7;
        line[2] = 5;
        line[3] = 3;
        QIndexPainter painter(&palette, &selection);
        painter.setImage(&image);
        // With a remap set, the stroke replaces only pixels holding the key: 5, 7, 5, 3 becomes 9,
        // 7, 9, 3. No pen colour is needed.
        painter.setRemap(5, 9);
        painter.drawLine(QPoint(0, 0), QPoint(3, 0));
        painter.clearRemap();
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(image.constScanLine(0)), 4), QByteArray("\x09\x07\x09\x03", 4));
    }

    void swapRemapFromSourceSurvivesOverlappingDabs_data()
    {
        QTest::addColumn<bool>("rgba");
        QTest::newRow("indexed") << false;
        QTest::newRow("rgba") << true;
    }

    // A 3-pixel pen drawn along a row covers each pixel three times; read
    // from the target, the swap would flip every pixel back and forth.
    void swapRemapFromSourceSurvivesOverlappingDabs()
    {
        QFETCH(bool, rgba);
        TestPalette palette;
        QImageSelection selection;
        selection.reset(QSize(8, 3));
        // Index 5 has no remap and must come through unchanged between the swapped neighbours.
        const QList<int> row{3, 7, 3, 3, 7, 5, 7, 3};
        QImage image = blankIndexed(8, 3);
        for (int x = 0; x < 8; ++x)
            image.scanLine(0)[x] = uchar(row[x]);
        if (rgba) {
            QImage argb(8, 3, QImage::Format_ARGB32);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 8; ++x)
                    argb.setPixel(x, y, palette.color(image.constScanLine(y)[x]));
            image = argb;
        }
        // Copied before any painting, to serve as the remap source. The painter is given its
        // address, and being declared earlier it outlives the painter.
        const QImage before = image;
        // The cast gives both branches of the conditional a common type; two unrelated derived
        // pointers would not compile.
        std::unique_ptr<QImagePainter> painter(rgba ? static_cast<QImagePainter*>(new QRGBAPainter(&palette, &selection))
                                                    : new QIndexPainter(&palette, &selection));
        painter->setImage(&image);
        painter->setSize(3);
        painter->setRemapSource(&before);
        painter->setRemap(3, 7);
        painter->setRemap(7, 3);
        painter->drawLine(QPoint(0, 0), QPoint(5, 0));
        // Starts again at x = 5, where the first stroke's pen already reached column 7. With a dab
        // at each x, column 7 is covered once by the first stroke and three times by this one; an
        // even number of swaps read from the target would cancel out.
        painter->drawLine(QPoint(5, 0), QPoint(7, 0));
        painter->clearRemap();
        const QList<int> expected{7, 3, 7, 7, 3, 5, 3, 7};
        for (int x = 0; x < 8; ++x) {
            // RGBA pixels are turned back into palette indexes so that both painters share one
            // expected row.
            const int index = rgba ? palette.nearestIndex(QColor::fromRgba(image.pixel(x, 0))) : image.constScanLine(0)[x];
            QCOMPARE(index, expected[x]);
        }
    }

    void floodFillStopsAtDiagonalWall()
    {
        TestPalette palette;
        QImageSelection selection;
        selection.reset(QSize(6, 6));
        QImage image = blankIndexed(6, 6);
        for (int i = 0; i < 6; ++i)
            image.scanLine(i)[i] = 2; // a diagonal wall with diagonal gaps only
        QIndexPainter painter(&palette, &selection);
        painter.setImage(&image);
        painter.setColor(9);
        // The fill must spread only through pixels sharing an edge. Were corners enough, it would
        // slip from (1, 0) to (0, 1) between the wall pixels (0, 0) and (1, 1).
        painter.floodFill(QPoint(5, 0));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const uchar expected = x == y ? 2 : (x > y ? 9 : 0);
                QCOMPARE(int(image.constScanLine(y)[x]), int(expected));
            }
    }

    void floodFillStopsAtSelection()
    {
        TestPalette palette;
        QImageSelection selection;
        selection.reset(QSize(8, 8));
        // A QRect built from two corners includes both, so this selects x and y from 2 to 5, 16
        // pixels.
        selection.selectRect(QRect(QPoint(2, 2), QPoint(5, 5)));
        QImage image = blankIndexed(8, 8);
        QIndexPainter painter(&palette, &selection);
        painter.setImage(&image);
        painter.setColor(4);
        painter.floodFill(QPoint(3, 3));
        Points expected;
        for (int y = 2; y <= 5; ++y)
            for (int x = 2; x <= 5; ++x)
                expected << QPoint(x, y);
        QCOMPARE(paintedPoints(image), expected);
    }

    void floodFillFromUnselectedSeedPaintsNothing()
    {
        // The pixels below the seed are selected and of the seed's colour,
        // but reach the seed only through it.
        TestPalette palette;
        QImageSelection selection;
        selection.reset(QSize(4, 6));
        selection.selectRect(QRect(QPoint(0, 3), QPoint(3, 5)));
        QImage image = blankIndexed(4, 6);
        QIndexPainter painter(&palette, &selection);
        painter.setImage(&image);
        painter.setColor(7);
        // The seed lies in row 2, just above the selected rows 3 to 5.
        painter.floodFill(QPoint(1, 2));
        QVERIFY(paintedPoints(image).isEmpty());
    }

    void floodFillOutsideOrSameColourPaintsNothing()
    {
        TestPalette palette;
        QImageSelection selection;
        selection.reset(QSize(4, 4));
        QImage image = blankIndexed(4, 4);
        QIndexPainter painter(&palette, &selection);
        painter.setImage(&image);
        painter.setColor(3);
        painter.floodFill(QPoint(-1, 2));
        // Row 4 is the first one past the bottom of a 4-pixel-high image.
        painter.floodFill(QPoint(2, 4));
        painter.floodFill(QPoint(100000, -100000));
        QVERIFY(paintedPoints(image).isEmpty());
        // Index 0 is already the seed's colour, so a painted pixel would still match it.
        painter.setColor(0);
        painter.floodFill(QPoint(1, 1));
        QVERIFY(paintedPoints(image).isEmpty());
        // Reading outside the image yields index 0.
        QCOMPARE(int(painter.indexAt(QPoint(9, 9))), 0);
    }

    void rgbaFillComparesAlpha()
    {
        TestPalette palette;
        QImageSelection selection;
        selection.reset(QSize(3, 1));
        QImage image(3, 1, QImage::Format_ARGB32);
        // The pointer stays usable after painting because the image is never copied: a shared
        // QImage would detach on writing and leave px on the old buffer.
        auto* px = reinterpret_cast<QRgb*>(image.scanLine(0));
        px[0] = 0xFF102030;
        px[1] = 0xFE102030; // differs only in alpha
        // Same colour as the seed, but cut off from it by px[1], so the fill must not reach it.
        px[2] = 0xFF102030;
        QRGBAPainter painter(&palette, &selection);
        painter.setImage(&image);
        painter.setColor(10);
        painter.floodFill(QPoint(0, 0));
        QCOMPARE(px[0], palette.color(10));
        QCOMPARE(px[1], QRgb(0xFE102030));
        QCOMPARE(px[2], QRgb(0xFF102030));
    }

    void rgbaRemapWorksOnNearestIndexes()
    {
        TestPalette palette;
        QImageSelection selection;
        selection.reset(QSize(2, 1));
        QImage image(2, 1, QImage::Format_ARGB32);
        auto* px = reinterpret_cast<QRgb*>(image.scanLine(0));
        // The mask keeps red, green and blue and lowers alpha, so the key must be matched without
        // regard to alpha. The replacement is then the full palette colour, alpha included.
        px[0] = palette.color(5) & 0x80FFFFFF; // index 5's colour, translucent
        px[1] = palette.color(6);
        QRGBAPainter painter(&palette, &selection);
        painter.setImage(&image);
        painter.setRemap(5, 200);
        painter.drawLine(QPoint(0, 0), QPoint(1, 0));
        QCOMPARE(px[0], palette.color(200));
        QCOMPARE(px[1], palette.color(6));
        QCOMPARE(int(painter.indexAt(QPoint(1, 0))), 6);
    }

    void monoPalette()
    {
        QMonoPalette mono;
        // Black one step short of opaque already counts as index 1; opaque black gives 0.
        QCOMPARE(int(mono.nearestIndex(QColor(0, 0, 0, 254))), 1);
        QCOMPARE(int(mono.nearestIndex(Qt::black)), 0);
        QCOMPARE(mono.color(0), QRgb(0xFF000000));
        QCOMPARE(mono.color(1), QRgb(0xFFFFFFFF));
        // Indexes above 1 read as white too, instead of running out of range.
        QCOMPARE(mono.color(200), QRgb(0xFFFFFFFF));
        QVERIFY(!mono.colors());
    }
};

// The Q_OBJECT class lives in a .cpp file, so moc's output is included here, after the class
// definition it needs.
QTEST_MAIN(TestImagePainter)
#include "tst_imagepainter.moc"
