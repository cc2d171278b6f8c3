// The frame shared by hq2x, hq3x and hq4x: the colour test, the means, the
// traversal with its repeated borders and the layout of the destination.

#include "hqxoracle.h"
#include "hqxrun.h"

#include <QtTest>

// Checks the filters at three levels: the pairwise colour test and the mean helpers are called
// directly, whole images are scaled and compared with the reference model or with fixed values,
// and the row-range functions are compared with the whole-image filters. Qt Test runs a test slot
// once for each row its matching _data slot adds, and QFETCH reads that row's columns by name, so
// column names and types must agree between the two. Destination buffers start out filled with
// 0xDEADBEEF, which makes a pixel that was left alone recognisable. The slots share no state, so
// they can run in any order.
class TestHqxFrame : public QObject
{
    Q_OBJECT
private slots:
    void colourTest_data();
    void colourTest();
    void means_data();
    void means();
    void nothingToScale_data();
    void nothingToScale();
    void singleColour_data();
    void singleColour();
    void repeatedBorders_data();
    void repeatedBorders();
    void destinationStride_data();
    void destinationStride();
    void neighbourhoods_data();
    void neighbourhoods();
    void bandsOfRows_data();
    void bandsOfRows();
};

namespace {

// Components must lie in 0..255, since a larger one would spill into the channel above it. The
// alpha byte is left at zero.
uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

} // namespace

// The rows sit on both sides of each limit: a distance of 48 in Y, 7 in U or 6 in V still counts
// as similar, and one more counts as different. The values follow from Y = (r + g + b) >> 2, U =
// 128 + ((r - b) >> 2) and V = 128 + ((2g - r - b) >> 3). For example, (64,64,64) has Y = 192 >> 2
// = 48, while (65,65,66) has 196 >> 2 = 49.
void TestHqxFrame::colourTest_data()
{
    QTest::addColumn<uint>("p");
    QTest::addColumn<uint>("q");
    QTest::addColumn<bool>("different");
    QTest::newRow("Y apart by 48") << uint(rgb(0, 0, 0)) << uint(rgb(64, 64, 64)) << false;
    QTest::newRow("Y apart by 49") << uint(rgb(0, 0, 0)) << uint(rgb(65, 65, 66)) << true;
    // Red alone moves all three values, but Y by 7 and V by 4 stay within their limits, so U
    // decides this row and the next.
    QTest::newRow("U apart by 7") << uint(rgb(0, 0, 0)) << uint(rgb(28, 0, 0)) << false;
    QTest::newRow("U apart by 8") << uint(rgb(0, 0, 0)) << uint(rgb(32, 0, 0)) << true;
    QTest::newRow("V apart by 6") << uint(rgb(0, 0, 0)) << uint(rgb(0, 24, 0)) << false;
    QTest::newRow("V apart by 7") << uint(rgb(0, 0, 0)) << uint(rgb(0, 28, 0)) << true;
    // red - blue = -1 gives U 127, not 128: the shift rounds towards minus infinity.
    QTest::newRow("U of a negative difference rounds down") << uint(rgb(0, 0, 1)) << uint(rgb(28, 0, 0)) << true;
    // 2 * green - red - blue = -50 gives V 121 (-6.25 rounded down), 7 from 128.
    QTest::newRow("V of a negative difference rounds down") << uint(rgb(0, 0, 0)) << uint(rgb(25, 0, 25)) << true;
    QTest::newRow("V apart by 6 below") << uint(rgb(0, 0, 0)) << uint(rgb(24, 0, 24)) << false;
    QTest::newRow("black and white") << uint(rgb(0, 0, 0)) << uint(rgb(255, 255, 255)) << true;
    // Only U tells these two apart: Y is 255 >> 2 = 63 for both and V is equal too, while U is 191
    // against 64.
    QTest::newRow("full red and full blue") << uint(rgb(255, 0, 0)) << uint(rgb(0, 0, 255)) << true;
    QTest::newRow("alpha is ignored") << 0x00123456u << 0xFF123456u << false;
    QTest::newRow("equal colours") << 0x80A0B0C0u << 0x80A0B0C0u << false;
}

// The test must be symmetric, so the library is asked in both orders. The model is held to the
// same table, because later tests rely on it as the reference.
void TestHqxFrame::colourTest()
{
    QFETCH(uint, p);
    QFETCH(uint, q);
    QFETCH(bool, different);
    QCOMPARE(hqxDiff(p, q), different);
    QCOMPARE(hqxDiff(q, p), different);
    QCOMPARE(Oracle::colourDiffers(p, q), different);
}

// Colours and alphas are passed separately, so p, q and r carry a zero top byte and ap, aq and ar
// hold the alphas. The two-term kinds ignore r and ar. Every division by 8 truncates.
void TestHqxFrame::means_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<uint>("p");
    QTest::addColumn<uint>("q");
    QTest::addColumn<uint>("r");
    QTest::addColumn<uint>("ap");
    QTest::addColumn<uint>("aq");
    QTest::addColumn<uint>("ar");
    QTest::addColumn<uint>("expected");
    // Green is (7 * 4 + 0) / 8 = 3.5, which becomes 3; the lost half must not turn up in the blue
    // channel below it.
    QTest::newRow("7:1 rounds green down") << "7:1" << 0x000400u << 0u << 0u << 0u << 0u << 0u << 0x000300u;
    QTest::newRow("7:1 of red and blue") << "7:1" << 0xF80000u << 0x0000F8u << 0u << 255u << 0u << 0u << 0xDFD9001Fu;
    QTest::newRow("7:1 of white stays in its channels")
        << "7:1" << 0xF8FCF8u << 0xF8FCF8u << 0u << 255u << 255u << 0u << 0xFFF8FCF8u;
    QTest::newRow("5:3 of red and blue") << "5:3" << 0xF80000u << 0x0000F8u << 0u << 255u << 0u << 0u << 0x9F9B005Du;
    QTest::newRow("5:3 of white stays in its channels")
        << "5:3" << 0xF8FCF8u << 0xF8FCF8u << 0u << 255u << 255u << 0u << 0xFFF8FCF8u;
    // Worked by channel: red 248 * 5 / 8 = 155 (9B), green 252 * 2 / 8 = 63 (3F), blue 248 / 8 =
    // 31 (1F), and alpha (5 * 255 + 2 * 128 + 1) / 8 = 191.5, cut to 191 (BF).
    QTest::newRow("5:2:1 of red, green and blue")
        << "5:2:1" << 0xF80000u << 0x00FC00u << 0x0000F8u << 255u << 128u << 1u << 0xBF9B3F1Fu;
    QTest::newRow("5:2:1 of white stays in its channels")
        << "5:2:1" << 0xF8FCF8u << 0xF8FCF8u << 0xF8FCF8u << 255u << 255u << 255u << 0xFFF8FCF8u;
}

void TestHqxFrame::means()
{
    QFETCH(QString, kind);
    QFETCH(uint, p);
    QFETCH(uint, q);
    QFETCH(uint, r);
    QFETCH(uint, ap);
    QFETCH(uint, aq);
    QFETCH(uint, ar);
    QFETCH(uint, expected);
    // The starting value has bits set in all four bytes, so a helper that merges into the old
    // pixel instead of replacing it gives a wrong result.
    uint32_t out = 0x12345678u;
    if (kind == QLatin1String("7:1"))
        hqxInterp3(&out, p, q, ap, aq);
    else if (kind == QLatin1String("5:3"))
        hqxInterp8(&out, p, q, ap, aq);
    else
        hqxInterp6(&out, p, q, r, ap, aq, ar);
    // Compared as hexadecimal text so that a failure shows the channels rather than a decimal
    // number.
    QCOMPARE(QString::number(out, 16), QString::number(expected, 16));
}

// Zero and negative sizes are covered in each dimension alone and in both together; -4 x -4
// matters because its product is positive, so a check of the area alone would let it through.
void TestHqxFrame::nothingToScale_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (int n = 2; n <= 4; ++n) {
        const QByteArray name = "hq" + QByteArray::number(n) + "x ";
        QTest::newRow(name + "0 x 0") << n << 0 << 0;
        QTest::newRow(name + "5 x 0") << n << 5 << 0;
        QTest::newRow(name + "0 x 5") << n << 0 << 5;
        QTest::newRow(name + "-1 x 3") << n << -1 << 3;
        QTest::newRow(name + "3 x -1") << n << 3 << -1;
        QTest::newRow(name + "-4 x -4") << n << -4 << -4;
    }
}

// No source is passed: reading it would crash.
void TestHqxFrame::nothingToScale()
{
    QFETCH(int, n);
    QFETCH(int, width);
    QFETCH(int, height);
    std::vector<uint32_t> dst(64, 0xDEADBEEFu);
    // A negative width makes the stride negative as well, so the filter has to return before it
    // uses either.
    hqxFilter(n)(nullptr, dst.data(), width, height, n * 4 * width);
    QCOMPARE(dst, std::vector<uint32_t>(64, 0xDEADBEEFu));
}

// With all neighbours equal, every mean gives back the centre colour, but reduced: red and blue
// lose their low three bits and green its low two, while alpha is kept whole. So 0x123456 becomes
// 0x103450 and white becomes 0xF8FCF8.
void TestHqxFrame::singleColour_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<uint>("expected");
    for (int n = 2; n <= 4; ++n) {
        const QByteArray name = "hq" + QByteArray::number(n) + "x ";
        QTest::newRow(name + "one opaque pixel") << n << 1 << 1 << 0xFF123456u << 0xFF103450u;
        QTest::newRow(name + "one half transparent pixel") << n << 1 << 1 << 0x7FFFFFFFu << 0x7FF8FCF8u;
        QTest::newRow(name + "5 x 4 of one colour") << n << 5 << 4 << 0xFF123456u << 0xFF103450u;
        QTest::newRow(name + "3 x 2 transparent") << n << 3 << 2 << 0x00000000u << 0x00000000u;
    }
}

void TestHqxFrame::singleColour()
{
    QFETCH(int, n);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(uint, colour);
    QFETCH(uint, expected);
    const std::vector<uint32_t> out = hqxScale(n, std::vector<uint32_t>(std::size_t(width * height), colour), width, height);
    QCOMPARE(out, std::vector<uint32_t>(out.size(), expected));
}

void TestHqxFrame::repeatedBorders_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (int n = 2; n <= 4; ++n) {
        const QByteArray name = "hq" + QByteArray::number(n) + "x ";
        QTest::newRow(name + "1 x 5") << n << 1 << 5;
        QTest::newRow(name + "5 x 1") << n << 5 << 1;
        QTest::newRow(name + "2 x 2") << n << 2 << 2;
        QTest::newRow(name + "6 x 4") << n << 6 << 4;
        QTest::newRow(name + "7 x 9") << n << 7 << 9;
    }
}

// Every pixel's block, borders included, is the model's block of its window
// with coordinates outside the image clamped to the edge.
void TestHqxFrame::repeatedBorders()
{
    QFETCH(int, n);
    QFETCH(int, width);
    QFETCH(int, height);
    // Two pairs, 3060C0 with 3866C8 and D82818 with D02A1C, are unequal but similar under the
    // colour test and differ in alpha, so the image also holds neighbours that leave the pattern
    // bit clear and still change the means.
    const uint32_t colours[] = {0xFF000000, 0xFFF0F0F0, 0xFF3060C0, 0x803866C8, 0xFFD82818, 0x20D02A1C, 0xFF20A040};
    std::vector<uint32_t> image(std::size_t(width * height));
    // Seeding from the size gives each data row its own image, the same on every run.
    uint32_t state = uint32_t(width * 131 + height);
    for (uint32_t& p : image) {
        state = state * 1664525u + 1013904223u;
        // The index comes from the upper bits because the low bits of a generator modulo a power
        // of two repeat after a short period.
        p = colours[(state >> 16) % 7];
    }
    const std::vector<uint32_t> out = hqxScale(n, image, width, height);
    const int outWidth = n * width;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Oracle::Window w{};
            for (int k = 1; k <= 9; ++k) {
                // k runs row by row, so (k - 1) % 3 - 1 is the column offset and (k - 1) / 3 - 1
                // the row offset: k = 6 gives 1 and 0, the right neighbour. At x = 0, k = 4 asks
                // for column -1 and gets column 0 again.
                const int wx = qBound(0, x + (k - 1) % 3 - 1, width - 1);
                const int wy = qBound(0, y + (k - 1) / 3 - 1, height - 1);
                w[k] = image[std::size_t(wy * width + wx)];
            }
            const std::vector<uint32_t> expected = Oracle::block(n, w);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    // Source pixel (x, y) owns the n x n block whose top left is at column n * x
                    // and row n * y of the packed result.
                    const uint32_t got = out[std::size_t((n * y + i) * outWidth + n * x + j)];
                    QVERIFY2(got == expected[std::size_t(i * n + j)],
                             qPrintable(QStringLiteral("source %1,%2 block pixel %3%4: got %5, expected %6")
                                            .arg(x).arg(y).arg(i).arg(j)
                                            .arg(got, 8, 16, QLatin1Char('0'))
                                            .arg(expected[std::size_t(i * n + j)], 8, 16, QLatin1Char('0'))));
                }
        }
}

void TestHqxFrame::destinationStride_data() { addHqxFilterRows(); }

// Destination rows longer than the scaled row: each block row lands on its own
// destination row, and the padding after the scaled pixels stays untouched.
void TestHqxFrame::destinationStride()
{
    QFETCH(int, n);
    const int width = 4, height = 3, padding = 5;
    const int rowPixels = n * width + padding;
    std::vector<uint32_t> image(std::size_t(width * height));
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = i % 3 == 0 ? 0xFF000000u : i % 3 == 1 ? 0xFFFFFFFFu : 0x80C04020u;
    const std::vector<uint32_t> packed = hqxScale(n, image, width, height);
    std::vector<uint32_t> padded(std::size_t(rowPixels * n * height), 0xDEADBEEFu);
    // The stride is given in bytes, hence the factor 4: for hq2x a row is 2 * 4 + 5 = 13 pixels,
    // or 52 bytes.
    hqxFilter(n)(image.data(), padded.data(), width, height, rowPixels * 4);
    for (int y = 0; y < n * height; ++y)
        for (int x = 0; x < rowPixels; ++x) {
            const uint32_t expected = x < n * width ? packed[std::size_t(y * n * width + x)] : 0xDEADBEEFu;
            QCOMPARE(padded[std::size_t(y * rowPixels + x)], expected);
        }
}

// The window lists w1 to w9 from index 0, and pixel counts through the block row by row, so 5 in
// hq3x is row 1, column 2. In the expected alphas, BF is 255 * 3 / 4 and DF is 255 * 7 / 8, both
// cut down: the transparent w6 has weight 1/4 or 1/8 there.
void TestHqxFrame::neighbourhoods_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QVector<uint>>("window");
    QTest::addColumn<uint>("pattern");
    QTest::addColumn<int>("pixel");
    QTest::addColumn<uint>("expected");
    const uint o = 0xFF808080u; // centre
    // Same colour, other alpha: similar, so the pattern is 0, yet the alpha enters the means.
    const QVector<uint> faded = {o, o, o, o, o, 0x00808080u, o, o, o};
    QTest::newRow("hq2x alpha of a similar neighbour") << 2 << faded << 0u << 1 << 0xBF808080u;
    QTest::newRow("hq3x alpha of a similar neighbour") << 3 << faded << 0u << 5 << 0xBF808080u;
    QTest::newRow("hq4x alpha of a similar neighbour") << 4 << faded << 0u << 6 << 0xDF808080u;
    // w2 differs from a black centre at full precision (Y 49) and not once reduced
    // (Y 48): the pattern uses full colours.
    const uint k = 0xFF000000u;
    // The sum 66 + 67 + 66 = 199 gives Y 49; reduced to 0x404040 it is 192, which gives Y 48.
    // Pattern 2 is the bit of w2 alone.
    const QVector<uint> brink = {k, 0xFF424342u, k, k, k, k, k, k, k};
    QTest::newRow("hq2x pattern from full colours") << 2 << brink << 2u << 0 << 0xFF000000u;
    // w4 black and w2 with Y 49 differ at full precision but are similar once
    // reduced: the tests inside the tables use reduced colours.
    const uint c = 0xFFFFFFFFu;
    const QVector<uint> around = {k, 0xFF424342u, k, k, c, k, k, k, k};
    // The reduced values are F8FCF8 for the centre, 404040 for w2 and 0 for w4. Weights 14:1:1
    // give red (14 * 248 + 64) / 16 = 221 (DD) and green 3592 / 16 = 224.5, cut to E0. The next
    // two rows match 2:1:1, with red (2 * 248 + 64) / 4 = 140 (8C).
    QTest::newRow("hq2x table test on reduced colours") << 2 << around << 255u << 0 << 0xFFDDE0DDu;
    QTest::newRow("hq3x table test on reduced colours") << 3 << around << 255u << 0 << 0xFF8C8E8Cu;
    QTest::newRow("hq4x table test on reduced colours") << 4 << around << 255u << 0 << 0xFF8C8E8Cu;
}

// Single neighbourhoods where a detail of the frame shows, checked against the
// model and against the value worked out by hand.
void TestHqxFrame::neighbourhoods()
{
    QFETCH(int, n);
    QFETCH(QVector<uint>, window);
    QFETCH(uint, pattern);
    QFETCH(int, pixel);
    QFETCH(uint, expected);
    Oracle::Window w{};
    for (int i = 0; i < 9; ++i)
        w[std::size_t(i + 1)] = window[i];
    // Checked first, because a window with another pattern would no longer exercise the detail its
    // row is named after.
    QCOMPARE(Oracle::patternOf(w), pattern);
    const std::vector<uint32_t> block = hqxCentreBlock(n, w);
    QCOMPARE(Oracle::block(n, w), block);
    QCOMPARE(QString::number(block[std::size_t(pixel)], 16), QString::number(expected, 16));
}

void TestHqxFrame::bandsOfRows_data()
{
    addHqxFilterRows();
}

// Worked in bands of rows, with the rows outside each band read as
// neighbours, a filter gives the whole image's result.
void TestHqxFrame::bandsOfRows()
{
    QFETCH(int, n);
    const int width = 7, height = 11;
    std::vector<uint32_t> image(std::size_t(width * height));
    uint32_t seed = 12345;
    for (uint32_t& pixel : image) {
        seed = seed * 1103515245u + 12345u;
        pixel = (seed >> 8) % 3 == 0 ? 0xFF000000u : (seed >> 8) % 3 == 1 ? 0xFFFFFFFFu : 0x80C04020u;
    }
    const std::vector<uint32_t> whole = hqxScale(n, image, width, height);
    // All three functions need the same signature for this choice to compile; it is the filter's
    // own parameter list followed by a first row and an end row.
    auto rows = n == 2 ? hq2xRows : n == 3 ? hq3xRows : hq4xRows;
    std::vector<uint32_t> banded(whole.size(), 0xDEADBEEFu);
    // The end row is exclusive and counts source rows. With 11 rows the bands are 0-3, 3-6, 6-9
    // and 9-11, the last cut short by qMin. Each call gets the start of the full image and of the
    // full destination, not pointers moved to the band, so the rows just above and below a band
    // can be reached.
    for (int y = 0; y < height; y += 3)
        rows(image.data(), banded.data(), width, height, n * 4 * width, y, qMin(height, y + 3));
    QVERIFY(banded == whole);
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestHqxFrame)
#include "tst_hqxframe.moc"
