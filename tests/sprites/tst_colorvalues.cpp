/*
 * Pins down the value semantics of QRGB, QRGBA and QRGBPal: defaults, conversions to and from QRgb
 * and QColor, saturating arithmetic, comparison and memory layout. The tests share no state and
 * build their colours locally, so their order does not matter. A recurring theme is alpha: which
 * operations keep it, ignore it or set it to 255.
 */
#include "sprites/palettes/qrgbpal.h"

#include <QtTest>

class TestColorValues : public QObject
{
    Q_OBJECT
private slots:
    void defaults();
    void qrgbRoundTrip_data();
    void qrgbRoundTrip();
    void brightenDarken_data();
    void brightenDarken();
    void comparisons();
    void assignmentFromRgbMakesOpaque();
    void qcolorConversions();
    void clampByte_data();
    void clampByte();
    void paletteLayout();
};

void TestColorValues::defaults()
{
    QCOMPARE(QRGB(), QRGB(0, 0, 0));
    const QRGBA a;
    // A default colour is opaque black, not transparent; the palette loop below expects the same
    // of its 256 entries.
    QCOMPARE(a, QRGBA(0, 0, 0, 255));
    QRGBPal pal;
    for (int i = 0; i < 256; ++i)
        QCOMPARE(pal[i], QRGBA(0, 0, 0, 255));
}

void TestColorValues::qrgbRoundTrip_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("a");
    // QRgb is laid out as AARRGGBB, so the leading 0x80 is alpha 128 and the following FF is red
    // 255.
    QTest::newRow("half transparent red") << 0x80FF0000u << 255 << 0 << 0 << 128;
    QTest::newRow("opaque mixed") << 0xFF123456u << 0x12 << 0x34 << 0x56 << 255;
    QTest::newRow("zero") << 0x00000000u << 0 << 0 << 0 << 0;
    QTest::newRow("all ones") << 0xFFFFFFFFu << 255 << 255 << 255 << 255;
}

void TestColorValues::qrgbRoundTrip()
{
    QFETCH(uint, value);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(int, a);
    const QRGBA c{QRgb(value)};
    QCOMPARE(c, QRGBA(uchar(r), uchar(g), uchar(b), uchar(a)));
    QCOMPARE(c.toQRgb(), QRgb(value));
    // Checked apart from equality because != is an operator of its own and could disagree with ==.
    QVERIFY(!(c != QRgb(value)));
    // The XOR flips the lowest alpha bit: 0xFF123456 becomes 0xFE123456, with the same red, green
    // and blue.
    QVERIFY(c != QRgb(value ^ 0x01000000u)); // alpha alone differs
}

void TestColorValues::brightenDarken_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<bool>("brighten");
    QTest::addColumn<int>("n");
    QTest::addColumn<QByteArray>("to");
    // With n = 200, 100 + 200 stops at 255, 50 + 200 gives 250 (0xfa), and 255 stays where it is
    // instead of wrapping.
    QTest::newRow("brighten saturates") << QByteArray("\x64\x32\xff", 3) << true << 200 << QByteArray("\xff\xfa\xff", 3);
    // With n = 32, 10 stops at 0 and 40 becomes 8. The explicit length 3 keeps the trailing zero
    // byte in the array.
    QTest::newRow("darken saturates") << QByteArray("\x0a\x28\x00", 3) << false << 32 << QByteArray("\x00\x08\x00", 3);
    QTest::newRow("brighten by zero") << QByteArray("\x01\x02\x03", 3) << true << 0 << QByteArray("\x01\x02\x03", 3);
    QTest::newRow("darken by 255") << QByteArray("\xff\x80\x01", 3) << false << 255 << QByteArray("\x00\x00\x00", 3);
}

void TestColorValues::brightenDarken()
{
    QFETCH(QByteArray, from);
    QFETCH(bool, brighten);
    QFETCH(int, n);
    QFETCH(QByteArray, to);
    const QRGB start{uchar(from[0]), uchar(from[1]), uchar(from[2])};
    const QRGB want{uchar(to[0]), uchar(to[1]), uchar(to[2])};

    QRGB c = start;
    QRGB& r = brighten ? c.brighten(uchar(n)) : c.darken(uchar(n));
    // Addresses are compared because equal values would not prove that the call returns the object
    // itself, which chained calls depend on.
    QCOMPARE(&r, &c);
    QCOMPARE(c, want);

    // The four-byte form does the same and never touches alpha.
    QRGBA ca(start.red, start.green, start.blue, 77);
    brighten ? ca.brighten(uchar(n)) : ca.darken(uchar(n));
    QCOMPARE(ca, QRGBA(want.red, want.green, want.blue, 77));
}

void TestColorValues::comparisons()
{
    const QRGBA clear(10, 20, 30, 0);
    // Against a QRGB the alpha is left out, so a fully transparent colour equals its opaque
    // counterpart; against a QRGBA it counts.
    QVERIFY(clear == QRGB(10, 20, 30));
    QVERIFY(!(clear != QRGB(10, 20, 30)));
    QVERIFY(clear != QRGBA(10, 20, 30, 255));
    QVERIFY(clear != QRGB(10, 20, 31));
    QCOMPARE(clear.rgb(), QRGB(10, 20, 30));
}

void TestColorValues::assignmentFromRgbMakesOpaque()
{
    QRGBA c(9, 9, 9, 0);
    // The previous alpha of 0 must not survive the assignment, since a QRGB carries none and
    // stands for an opaque colour.
    c = QRGB(1, 2, 3);
    QCOMPARE(c, QRGBA(1, 2, 3, 255));
    const QRGBA d(QRGB(4, 5, 6));
    QCOMPARE(d.alpha, uchar(255));
}

void TestColorValues::qcolorConversions()
{
    const QColor col(11, 22, 33, 44);
    QCOMPARE(QRGBA(col), QRGBA(11, 22, 33, 44));
    QCOMPARE(QRGB(col), QRGB(11, 22, 33));
    // QRGB has nowhere to keep alpha, so the way back to QColor always yields 255.
    QCOMPARE(QRGB(11, 22, 33).toQColor(), QColor(11, 22, 33, 255));
    QCOMPARE(QRGBA(11, 22, 33, 44).toQColor(), col);
    QRGB r;
    r = col;
    QCOMPARE(r, QRGB(11, 22, 33));
    QRGBA a;
    a = col;
    QCOMPARE(a, QRGBA(11, 22, 33, 44));
}

void TestColorValues::clampByte_data()
{
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    QTest::newRow("negative") << -5 << 0;
    QTest::newRow("above") << 300 << 255;
    QTest::newRow("inside") << 128 << 128;
    QTest::newRow("edges low") << 0 << 0;
    QTest::newRow("edges high") << 255 << 255;
    QTest::newRow("int extremes") << INT_MIN << 0;
}

void TestColorValues::clampByte()
{
    QFETCH(int, in);
    QFETCH(int, out);
    QCOMPARE(int(::clampByte(in)), out);
}

void TestColorValues::paletteLayout()
{
    // Files and signals rely on the exact byte layout.
    QRGBPal pal;
    pal[0] = QRGBA(1, 2, 3, 4);
    pal[255] = QRGBA(5, 6, 7, 8);
    const uchar* b = pal.bytes();
    QCOMPARE(int(b[0]), 1);
    QCOMPARE(int(b[3]), 4);
    // Entries take four bytes each, so entry 255 starts at 255 × 4 = 1020 and its alpha is byte
    // 1023.
    QCOMPARE(int(b[1020]), 5);
    QCOMPARE(int(b[1023]), 8);
    QRGB run[2] = {QRGB(1, 2, 3), QRGB(4, 5, 6)};
    const uchar* rb = reinterpret_cast<const uchar*>(run);
    // Two QRGB values must fill six consecutive bytes; padding inside the struct would shift the
    // second colour.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(rb), 6), QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    QRGBPal other = pal;
    QVERIFY(other == pal);
    // Changing one alpha must be enough to make palettes unequal, so comparison may not look at
    // the colours alone.
    other[128].alpha = 0;
    QVERIFY(other != pal);
}

QTEST_APPLESS_MAIN(TestColorValues)
#include "tst_colorvalues.moc"
