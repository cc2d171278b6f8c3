/*
 * Feeds small hand-made RLE5 streams to decodeRle5() and compares the packed pixels, one table row
 * for each rule of the format. The image must be indexed and come without a colour table, even
 * where the stream is too short or too long.
 */
#include "codectestutil.h"
#include "sprites/codecs/qrle5cachefilter.h"

#include <QtTest>

class TestRle5Codec : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
};

void TestRle5Codec::decode_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("pixels");
    // 02 asks for 3 pixels, and 81 says that a colour byte and one short run follow. 23 keeps its
    // low 5 bits, colour 3; 45 is colour 5 for 2 + 1 pixels. The last two pixels stay 0.
    QTest::newRow("colour byte and a short run") << 8 << 1 << hex("02 81 23 45") << hex("030303 050505 0000");
    QTest::newRow("without colour byte the run is 0") << 4 << 1 << hex("01 01 01") << hex("0000 01 00");
    QTest::newRow("0x7F announces 31 short runs")
        << 32 << 1 << (hex("00 7F") + QByteArray(31, '\x01')) << (hex("00") + QByteArray(31, '\x01'));
    QTest::newRow("bits 5 and 6 do not count") << 6 << 1 << hex("03 60 00 80 01") << hex("00000000 01 00");
    QTest::newRow("short runs take 5 bits of colour") << 8 << 1 << hex("00 02 FF FF") << hex("00 1F1F1F1F1F1F1F");
    QTest::newRow("packets cross rows") << 3 << 2 << hex("04 80 02") << hex("020202 020200");
    QTest::newRow("data past the image stops") << 2 << 1 << hex("0A 80 05 0A 80 06") << hex("0505");
    QTest::newRow("short data reads zeros") << 3 << 1 << hex("01") << hex("000000");
}

void TestRle5Codec::decode()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, pixels);
    const QImage image = decodeRle5(quint16(width), quint16(height), stored);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.colorCount(), 0);
    QCOMPARE(packed(image), pixels);
}

QTEST_GUILESS_MAIN(TestRle5Codec)
#include "tst_rle5codec.moc"
