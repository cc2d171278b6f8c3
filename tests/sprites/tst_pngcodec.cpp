#include "codectestutil.h"
#include "sprites/codecs/qpngcachefilter.h"

#include <QtEndian>
#include <QtTest>

#include <zlib.h>

namespace {

// A copy of a PNG whose header announces another size (checksum mended).
QByteArray withSize(QByteArray png, quint32 width, quint32 height)
{
    auto* ihdr = reinterpret_cast<uchar*>(png.data()) + 12; // "IHDR" tag
    qToBigEndian(width, ihdr + 4);
    qToBigEndian(height, ihdr + 8);
    const quint32 crc = quint32(crc32(0, ihdr, 17));
    qToBigEndian(crc, ihdr + 17);
    return png;
}

} // namespace

class TestPngCodec : public QObject
{
    Q_OBJECT
private slots:
    void indexedGetsBlackPalette();
    void roundTrip_data();
    void roundTrip();
    void notPng_data();
    void notPng();
};

void TestPngCodec::indexedGetsBlackPalette()
{
    QImage image = indexedImage(5, 3, spriteLikePixels(5, 3, 200, 1));
    QVector<QRgb> own;
    for (int i = 0; i < 256; ++i)
        own.append(qRgb(i, i, 0));
    image.setColorTable(own);
    const QImage back = decodePng(encodePng(image));
    QCOMPARE(back.format(), QImage::Format_Indexed8);
    QCOMPARE(back.colorTable(), QVector<QRgb>(256, 0xFF000000u));
    QCOMPARE(packed(back), packed(image));
    QCOMPARE(image.colorTable(), own); // the caller's image keeps its colours
}

void TestPngCodec::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    for (int w : {1, 7, 99}) {
        QTest::addRow("8-bit %d", w) << int(QImage::Format_Indexed8) << w;
        QTest::addRow("argb %d", w) << int(QImage::Format_ARGB32) << w;
        QTest::addRow("rgb %d", w) << int(QImage::Format_RGB32) << w;
    }
}

void TestPngCodec::roundTrip()
{
    QFETCH(int, format);
    QFETCH(int, width);
    const int height = 11;
    const QByteArray px = spriteLikePixels(width, height, 256, quint32(width));
    QImage image;
    if (format == QImage::Format_Indexed8) {
        image = indexedImage(width, height, px);
    } else {
        image = QImage(width, height, QImage::Format(format));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uchar v = uchar(px[y * width + x]);
                image.setPixel(x, y, qRgba(v, 255 - v, x, format == QImage::Format_ARGB32 ? v : 255));
            }
    }
    const QImage back = decodePng(encodePng(image));
    QVERIFY(!back.isNull());
    if (format == QImage::Format_Indexed8)
        QCOMPARE(packed(back), px);
    else
        QCOMPARE(back.convertToFormat(image.format()), image);
}

void TestPngCodec::notPng_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray png = encodePng(indexedImage(2, 2, hex("00010203")));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("not a png at all");
    QTest::newRow("cut") << png.left(40);
    QTest::newRow("announces 30000 x 30000") << withSize(png, 30000, 30000);
    QTest::newRow("announces 5000 x 5000") << withSize(png, 5000, 5000);
}

void TestPngCodec::notPng()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(decodePng(bytes).isNull());
}

QTEST_GUILESS_MAIN(TestPngCodec)
#include "tst_pngcodec.moc"
