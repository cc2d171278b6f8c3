/*
 * Checks the RLE8 codec in three ways: hand-made streams against decoded image memory, small
 * images against exact encoder output, and larger images through both directions. In the streams a
 * byte from 0x40 to 0x7F announces a run, its low 6 bits being the length and the next byte the
 * value; other bytes stand for themselves. Runs count bytes, not pixels, and may cross row ends,
 * but never fill the padding of a row.
 */
#include "codectestutil.h"
#include "sprites/codecs/qrle8cachefilter.h"

#include <QtTest>

class TestRle8Codec : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void roundTrip_data();
    void roundTrip();
};

void TestRle8Codec::decode_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("format");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("rows"); // each row as the image lays it out
    const int i8 = QImage::Format_Indexed8;
    // 40 05 is a run of length 0, 45 07 gives five bytes of 07, and 80 stands alone. The row has 6
    // pixels but takes 8 bytes, hence the two zeros at the end.
    QTest::newRow("empty run writes nothing") << 6 << 1 << i8 << hex("40 05 45 07 80") << hex("0707070707 80 0000");
    QTest::newRow("lone bytes are pixels") << 3 << 1 << i8 << hex("80 C3 3F") << hex("80C33F 00");
    QTest::newRow("runs cross rows") << 2 << 2 << i8 << hex("43 09 01") << hex("0909 0000 0901 0000");
    QTest::newRow("data past the image stops") << 2 << 1 << i8 << hex("7F 01 7F 02") << hex("0101 0000");
    QTest::newRow("short data leaves zeros") << 3 << 2 << i8 << hex("05") << hex("050000 00 000000 00");
    QTest::newRow("run at the very end reads 0") << 2 << 1 << i8 << hex("42") << hex("0000 0000");
    // The run 44 05 crosses from one pixel into the next: one byte completes 01 02 03, and three
    // begin the second pixel, which 06 finishes.
    QTest::newRow("argb rows take 4 bytes a pixel") << 1 << 2 << int(QImage::Format_ARGB32) << hex("01 02 03 44 05 06") << hex("01020305 05050506");
    // Every run length and lone bytes between, through padded rows and up to
    // the end of the image.
    QByteArray stored, pixels;
    // The loop makes at least 3000 pixels while the image holds 997 * 3 = 2991, so the stream also
    // runs past the end.
    for (int i = 0; pixels.size() < 3000; ++i) {
        const int n = i % 64;
        stored += char(0x40 | n);
        stored += char(i % 251);
        pixels += QByteArray(n, char(i % 251));
        // The lone values stay in 0x80 to 0xFF, clear of the run codes.
        stored += char(0x80 + i % 128);
        pixels += char(0x80 + i % 128);
    }
    // Rows of 997 bytes are padded to 1000.
    QByteArray padded;
    for (int y = 0; y < 3; ++y)
        padded += pixels.mid(y * 997, 997) + QByteArray(3, '\0');
    QTest::newRow("runs of every length") << 997 << 3 << i8 << stored << padded;
    // Two pixels take 6 bytes, all filled by the run 46 0A. The 07 has no room left, and the last
    // two bytes are row padding.
    QTest::newRow("rgb rows take 3 bytes a pixel") << 2 << 1 << int(QImage::Format_RGB32) << hex("46 0A 07") << hex("0A0A0A0A 0A0A0000");
}

void TestRle8Codec::decode()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, format);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, rows);
    const QImage image = decodeRle8(quint16(width), quint16(height), QImage::Format(format), stored);
    QCOMPARE(image.size(), QSize(width, height));
    QCOMPARE(int(image.format()), format);
    // Compares the raw image memory, so stray bytes in the row padding fail the test too.
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes())), rows);
}

void TestRle8Codec::encode_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("pixels");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("single 0x41") << 1 << hex("41") << hex("41 41");
    QTest::newRow("single 0x80 as itself") << 1 << hex("80") << hex("80");
    QTest::newRow("single 0x7F needs a run") << 1 << hex("7F") << hex("41 7F");
    QTest::newRow("pair") << 2 << hex("45 45") << hex("42 45");
    // A run code holds at most 63, so 70 bytes become runs of 63 (7F) and 7 (47).
    QTest::newRow("70 equal bytes") << 70 << QByteArray(70, '\x09') << hex("7F 09 47 09");
    QTest::newRow("run across a row end") << 3 << hex("010105 050502") << hex("42 01 43 05 02");
}

void TestRle8Codec::encode()
{
    QFETCH(int, width);
    QFETCH(QByteArray, pixels);
    QFETCH(QByteArray, stored);
    const QImage image = indexedImage(width, int(pixels.size() / width), pixels);
    QCOMPARE(encodeRle8(image), stored);
}

void TestRle8Codec::roundTrip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("colours");
    for (int w : {1, 7, 33, 101})
        for (int colours : {2, 256})
            QTest::addRow("%dx9, %d colours", w, colours) << w << 9 << colours;
}

void TestRle8Codec::roundTrip()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, colours);
    const QByteArray px = colours == 2 ? spriteLikePixels(width, height, colours, 4)
                                       : randomPixels(width * height, colours, 5);
    const QImage image = indexedImage(width, height, px);
    const QImage back = decodeRle8(quint16(width), quint16(height), QImage::Format_Indexed8, encodeRle8(image));
    QCOMPARE(packed(back), px);

    QImage argb(width, height, QImage::Format_ARGB32);
    // The channels differ within a pixel, so a swapped or lost byte shows up. A px value above 127
    // may be negative as a char, but qRgba() keeps only its low 8 bits.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            argb.setPixel(x, y, qRgba(px[y * width + x], x, y, 255 - x));
    const QImage argbBack = decodeRle8(quint16(width), quint16(height), QImage::Format_ARGB32, encodeRle8(argb));
    QCOMPARE(argbBack, argb);
}

QTEST_GUILESS_MAIN(TestRle8Codec)
#include "tst_rle8codec.moc"
