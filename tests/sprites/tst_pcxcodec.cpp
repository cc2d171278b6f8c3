/*
 * Feeds hand-built PCX files to decodePcx and images to encodePcx, and compares pixels, colour
 * tables, header bytes and refusals with values worked out in advance. header() and trailer() make
 * the two ends of a file, and the tests put coded rows between them; encoded() runs the encoder
 * into memory. The offsets in the tests rest on one layout: 128 header bytes, the rows, then a
 * colour table of 769 bytes. Functions ending in _data supply the cases for the test of the same
 * name.
 */
#include "codectestutil.h"
#include "sprites/codecs/qpcxcachefilter.h"

#include <QBuffer>
#include <QtTest>

namespace {

// The corner coordinates are inclusive, so xmax is xmin + width - 1: origin 2 and width 3 give 4.
// Values are cast to the field sizes without a check, which lets a test state sizes that
// contradict each other.
QByteArray header(int bitsPerPixel, int planes, int width, int height, int bytesPerLine,
                  int manufacturer = 10, int version = 5, int xmin = 0, int ymin = 0)
{
    PcxHeader h;
    h.manufacturer = uchar(manufacturer);
    h.version = uchar(version);
    h.bitsPerPixel = uchar(bitsPerPixel);
    h.planes = uchar(planes);
    h.xmin = quint16(xmin);
    h.ymin = quint16(ymin);
    h.xmax = quint16(xmin + width - 1);
    h.ymax = quint16(ymin + height - 1);
    h.bytesPerLine = quint16(bytesPerLine);
    return h.bytes();
}

// Makes the marker byte and 256 red, green, blue triples, 769 bytes in all. Entry i is (first + i,
// i, 255 - i), and the red wraps at 256, so trailer(3) ends with (2, 255, 0).
QByteArray trailer(int first)
{
    QByteArray t(1, '\x0C');
    for (int i = 0; i < 256; ++i) {
        t.append(char(first + i));
        t.append(char(i));
        t.append(char(255 - i));
    }
    return t;
}

QByteArray encoded(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!encodePcx(image, &buffer))
        return QByteArray();
    return bytes;
}

} // namespace

class TestPcxCodec : public QObject
{
    Q_OBJECT
private slots:
    void decode8_data();
    void decode8();
    void refused_data();
    void refused();
    void colourTable_data();
    void colourTable();
    void completeness_data();
    void completeness();
    void decodePlanar();
    void encode8();
    void encodedHeader_data();
    void encodedHeader();
    void encodePlanarLayout();
    void roundTrip_data();
    void roundTrip();
    void writeFailure();
};

// A byte with both top bits set is a run: its low six bits are the count and the next byte is the
// value. FF 07 is thus 63 sevens; a line of 4 bytes takes four, the other 59 are dropped, and 01
// starts the next line. C0 09 writes nothing.
void TestPcxCodec::decode8_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("pixels");
    QTest::newRow("extra line bytes are dropped")
        << (header(8, 1, 10, 2, 12) + hex("000102030405060708090A0B 101112131415161718191A1B"))
        << 10 << hex("00010203040506070809 10111213141516171819");
    QTest::newRow("a run past the line end is dropped")
        << (header(8, 1, 4, 2, 4) + hex("FF07 01020304")) << 4 << hex("07070707 01020304");
    QTest::newRow("0xC0 is a run of none") << (header(8, 1, 2, 1, 2) + hex("C0 09 C2 05")) << 2 << hex("0505");
    QTest::newRow("short file leaves zeros") << (header(8, 1, 3, 2, 4) + hex("C2 09")) << 3 << hex("090900 000000");
    QTest::newRow("origin is subtracted") << (header(8, 1, 3, 1, 4, 10, 5, 2, 7) + hex("01 02 03 00")) << 3 << hex("010203");
}

void TestPcxCodec::decode8()
{
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(QByteArray, pixels);
    const QImage image = decodePcx(file);
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.width(), width);
    QCOMPARE(packed(image), pixels);
}

void TestPcxCodec::refused_data()
{
    QTest::addColumn<QByteArray>("file");
    // Why, for a header whose sizes contradict each other or the bytes;
    // empty for a file that is no PCX this reader knows.
    QTest::addColumn<QString>("why");
    QTest::newRow("version 3") << (header(8, 1, 2, 2, 2, 10, 3) + hex("00000000")) << QString();
    QTest::newRow("manufacturer 0") << (header(8, 1, 2, 2, 2, 0) + hex("00000000")) << QString();
    QTest::newRow("4 bits, 1 plane") << (header(4, 1, 2, 2, 2) + hex("00000000")) << QString();
    QTest::newRow("16 bits") << (header(8, 2, 2, 2, 2) + hex("00000000")) << QString();
    // Width 0 at xmin 5 gives xmax 4. At xmin 0 the cast to 16 bits would turn -1 into 65535,
    // which is not below xmin.
    QTest::newRow("xmax below xmin") << header(8, 1, 0, 2, 2, 10, 5, 5, 0) << QString();
    QTest::newRow("huge size") << header(8, 1, 65535, 65535, 65535) << QString();
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("header cut") << header(8, 1, 2, 2, 2).left(100)
                                << "it ends inside its 128-byte header, after 100 bytes";
    QTest::newRow("bytes per line 0") << (header(8, 1, 2, 2, 0) + hex("05 06 07 08"))
                                      << "its bytes per line (0) are fewer than its width of 2 pixels needs (2)";
    QTest::newRow("bytes per line below the width")
        << (header(8, 1, 3, 2, 1) + hex("C3 05 06")) << "its bytes per line (1) are fewer than its width of 3 pixels needs (3)";
    QTest::newRow("640 pixels in lines of 1 byte")
        << (header(8, 1, 640, 480, 1) + QByteArray(480, '\x05') + trailer(0))
        << "its bytes per line (1) are fewer than its width of 640 pixels needs (640)";
    QTest::newRow("true colour, one plane, lines of the width")
        << (header(24, 1, 4, 1, 4) + QByteArray(12, '\x05'))
        << "its bytes per line (4) are fewer than its width of 4 pixels needs (12)";
    QTest::newRow("true colour, planes below the width")
        << (header(8, 3, 4, 1, 3) + QByteArray(9, '\x05'))
        << "its bytes per line (3) are fewer than its width of 4 pixels needs (4)";
    // Planes times bits give 8, as in a plain 8-bit image, and the bytes per line suffice, so the
    // split into planes has to be the reason given.
    QTest::newRow("8 bit planes of 1 bit")
        << (header(1, 8, 8, 1, 1) + QByteArray(8, '\x05')) << "its planes (8) do not go with its bits per pixel (1)";
    QTest::newRow("2 planes of 4 bits")
        << (header(4, 2, 2, 1, 1) + QByteArray(2, '\x05')) << "its planes (2) do not go with its bits per pixel (4)";
    // The header says one row fewer than the data holds: the lines end a
    // row before the colour table.
    QTest::newRow("lines end before the colour table")
        << (header(8, 1, 2, 1, 2) + hex("0102 0304") + trailer(3))
        << "its colour table starts at byte 132, but its coded lines end at byte 130";
}

void TestPcxCodec::refused()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, why);
    QString refusal;
    QVERIFY(decodePcx(file, nullptr, &refusal).isNull());
    QCOMPARE(refusal, why);
}

// A 0x0C that ends the file is no table, yet one followed by just six bytes is: those give entries
// 0 and 1, and the entries after them are black.
void TestPcxCodec::colourTable_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<bool>("hasTable");
    QTest::newRow("trailer") << trailer(3) << true;
    QTest::newRow("marker is the last byte") << hex("0C") << false;
    QTest::newRow("no trailer") << QByteArray() << false;
    QTest::newRow("other marker") << (hex("0B") + trailer(3).mid(1)) << false;
    QTest::newRow("cut trailer reads zeros") << trailer(3).left(7) << true;
}

void TestPcxCodec::colourTable()
{
    QFETCH(QByteArray, tail);
    QFETCH(bool, hasTable);
    const QImage image = decodePcx(header(8, 1, 2, 1, 2) + hex("0102") + tail);
    QCOMPARE(packed(image), hex("0102"));
    QCOMPARE(image.colorCount(), hasTable ? 256 : 0);
    if (hasTable) {
        QCOMPARE(image.color(0), qRgb(3, 0, 255));
        QCOMPARE(image.color(1), qRgb(4, 1, 254));
        if (tail.size() == 7)
            QCOMPARE(image.color(2), 0xFF000000u);
        else
            QCOMPARE(image.color(255), qRgb(258 & 0xFF, 255, 0));
    }
}

// A file counts as whole when its rows are all there and so is a colour table that was begun.
// Having no table is fine, and so are other bytes after the rows, but a 0x0C there promises 768
// more bytes, so 767 or none make the file incomplete.
void TestPcxCodec::completeness_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("complete");
    const QByteArray rows = header(8, 1, 2, 2, 2) + hex("0102 C203");
    QTest::newRow("every row, no trailer") << rows << true;
    QTest::newRow("every row and the trailer") << rows + trailer(3) << true;
    QTest::newRow("another byte after the rows") << rows + hex("0B") + trailer(3).mid(1, 20) << true;
    QTest::newRow("rows end inside the last row") << rows.left(rows.size() - 1) << false;
    QTest::newRow("a run without its value") << header(8, 1, 2, 2, 2) + hex("0102 C2") << false;
    QTest::newRow("rows end after the first row") << header(8, 1, 2, 2, 2) + hex("0102") << false;
    QTest::newRow("marker is the last byte") << rows + hex("0C") << false;
    QTest::newRow("767 bytes after the marker") << rows + trailer(3).left(768) << false;
    QTest::newRow("true colour, all three planes") << header(8, 3, 1, 1, 1) + hex("01 02 03") << true;
    QTest::newRow("true colour, a plane missing") << header(8, 3, 1, 1, 1) + hex("01 02") << false;
}

// What the image commands refuse: a file cut inside its rows or its colour
// table. It still decodes, as the sprite archive reads it.
void TestPcxCodec::completeness()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, complete);
    // Starts as the opposite of the expected answer, so the test fails if decodePcx leaves the
    // flag alone.
    bool whole = !complete;
    const QImage image = decodePcx(file, &whole);
    QVERIFY(!image.isNull());
    QCOMPARE(whole, complete);
}

// A line stores its planes one after another, each as long as the bytes per line. In the second
// file that is 4 bytes for 3 pixels, so the fourth is dropped, and C3 81 sets the alpha of all
// three pixels to 0x81.
void TestPcxCodec::decodePlanar()
{
    // Two pixels, lines of 2 bytes: red, green, blue, alpha.
    const QByteArray rgb = header(8, 3, 2, 1, 2) + hex("1020 3040 5060");
    QImage image = decodePcx(rgb);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.pixel(0, 0), qRgb(0x10, 0x30, 0x50));
    QCOMPARE(image.pixel(1, 0), qRgb(0x20, 0x40, 0x60));
    const QByteArray argb = header(8, 4, 3, 1, 4) + hex("01020300 04050600 07080900 C381 00");
    image = decodePcx(argb);
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(image.pixel(0, 0), qRgba(1, 4, 7, 0x81));
    QCOMPARE(image.pixel(2, 0), qRgba(3, 6, 9, 0x81));
    QCOMPARE(image.colorCount(), 0);
}

// C8 has both top bits set and would read as a run, so a single C8 is written as C1 C8. The width
// of 10 is padded to 12 with two zeros, coded as C2 00. The table has a fixed length, so 254 black
// entries follow the image's two colours.
void TestPcxCodec::encode8()
{
    QImage image = indexedImage(10, 1, hex("C8 0505 01020304050607"));
    image.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6)});
    const QByteArray bytes = encoded(image);
    QCOMPARE(bytes.mid(128, bytes.size() - 128 - 769).toHex(' '),
             hex("C1C8 C205 01020304050607 C200").toHex(' '));
    QByteArray expectedTrailer = hex("0C 010203 040506") + QByteArray(254 * 3, '\0');
    QCOMPARE(bytes.right(769), expectedTrailer);
}

// Line lengths are rounded up: 10 pixels at 8 bits take 12 bytes, while a plane line of 5 pixels
// takes 6.
void TestPcxCodec::encodedHeader_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("planes");
    QTest::addColumn<int>("bytesPerLine");
    QTest::newRow("8-bit width 10") << int(QImage::Format_Indexed8) << 10 << 1 << 12;
    QTest::newRow("rgb width 5") << int(QImage::Format_RGB32) << 5 << 3 << 6;
    QTest::newRow("argb width 4") << int(QImage::Format_ARGB32) << 4 << 4 << 4;
}

void TestPcxCodec::encodedHeader()
{
    QFETCH(int, format);
    QFETCH(int, width);
    QFETCH(int, planes);
    QFETCH(int, bytesPerLine);
    QImage image(width, 3, QImage::Format(format));
    if (format == QImage::Format_Indexed8)
        image.setColorCount(256);
    image.fill(0);
    const QByteArray bytes = encoded(image);
    // Offsets 8 and 10 hold xmax and ymax, so a height of 3 shows as 2. Setting the low bytes of
    // the 16-bit fields is enough, because the sizes are small.
    QByteArray expected(128, '\0');
    expected[0] = 10;
    expected[1] = 5;
    expected[2] = 1;
    expected[3] = 8;
    expected[8] = char(width - 1);
    expected[10] = 2;
    expected[65] = char(planes);
    expected[66] = char(bytesPerLine);
    expected[68] = 1;
    QCOMPARE(bytes.left(128).toHex(' '), expected.toHex(' '));
}

// Width 3 pads each plane line to 4 bytes. The values stay below C0 and no neighbours are equal,
// so the bytes appear as they are. The subtraction of 769 means that as many bytes follow the rows
// of a planar file too.
void TestPcxCodec::encodePlanarLayout()
{
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(1, 2, 3, 4));
    image.setPixel(1, 0, qRgba(5, 6, 7, 8));
    image.setPixel(2, 0, qRgba(9, 10, 11, 12));
    const QByteArray bytes = encoded(image);
    QCOMPARE(bytes.mid(128, bytes.size() - 128 - 769).toHex(' '),
             hex("01050900 02060A00 03070B00 04080C00").toHex(' '));
}

// A run holds 63 bytes at most, so widths 63 and 65 lie at and just past that limit; the odd
// widths also need padding.
void TestPcxCodec::roundTrip_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("width");
    for (int w : {1, 3, 10, 63, 65, 101}) {
        QTest::addRow("8-bit %d", w) << int(QImage::Format_Indexed8) << w;
        QTest::addRow("rgb %d", w) << int(QImage::Format_RGB32) << w;
        QTest::addRow("argb %d", w) << int(QImage::Format_ARGB32) << w;
    }
}

void TestPcxCodec::roundTrip()
{
    QFETCH(int, format);
    QFETCH(int, width);
    const int height = 7;
    // The seed comes from the case, so a failure can be repeated.
    QRandomGenerator rng(quint32(width * 31 + format));
    QImage image(width, height, QImage::Format(format));
    if (format == QImage::Format_Indexed8) {
        QVector<QRgb> table;
        for (int i = 0; i < 256; ++i)
            table.append(qRgb(i, 255 - i, i / 2));
        image.setColorTable(table);
        image = indexedImage(width, height, spriteLikePixels(width, height, 250, 3));
        image.setColorTable(table);
    } else {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // About two pixels in three are C8 grey, which makes runs and uses a byte value
                // that can't be written bare; the others are random.
                const quint32 v = rng.bounded(3) ? 0xFFC8C8C8u : rng.generate();
                image.setPixel(x, y, format == QImage::Format_RGB32 ? (v | 0xFF000000u) : v);
            }
    }
    const QImage back = decodePcx(encoded(image));
    QCOMPARE(back.format(), image.format());
    QCOMPARE(back, image);
    if (format == QImage::Format_Indexed8)
        QCOMPARE(back.colorTable(), image.colorTable());
}

void TestPcxCodec::writeFailure()
{
    // The buffer is never opened, so writing to it fails and encodePcx has to report that.
    QBuffer closed;
    QVERIFY(!encodePcx(indexedImage(2, 2, hex("01020304")), &closed));
    QVERIFY(!encodePcx(QImage(), &closed));
}

QTEST_GUILESS_MAIN(TestPcxCodec)
#include "tst_pcxcodec.moc"
