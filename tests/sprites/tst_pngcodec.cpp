/*
 * Builds PNG files in memory with libpng, alters some of them at chosen bytes, and checks that
 * decodePng gives the expected format and pixels or a null image. writePng makes a file of a given
 * kind; chunkAt, chunkBytes, mendCrc and withImageData then find and edit its chunks. Such an edit
 * has a fixed order, with the checksum last, because mendCrc reads the length from the file.
 * Several tests take Qt's own PNG reader as the reference for the pixels, and some also run the
 * bytes through the codec object.
 */
#include "codectestutil.h"
#include "sprites/codecs/pngrows.h"
#include "sprites/codecs/qpngcachefilter.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <png.h>
#include <zlib.h>

#include <algorithm>

namespace {

// Tests fill this with bare braces, so the order of the fields counts.
struct PngKind
{
    int colourType;
    int depth;
    int filter; // libpng's filter mask for the writer
    bool interlaced;
    bool transparent; // a tRNS chunk
};

void appendBytes(png_structp png, png_bytep bytes, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(bytes), qsizetype(length));
}

// With a null flush function libpng would use its stdio one, which takes the io pointer for a
// FILE, but here it is a QByteArray.
void noFlush(png_structp) {}

// A PNG of that kind written by libpng, of samples drawn from a seed: 16-bit
// samples repeat their high byte, palette indexes stay below the colours.
QByteArray writePng(const PngKind& kind, int width, int height)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    QByteArray out;
    png_set_write_fn(png, &out, appendBytes, noFlush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // A depth of 8 bits gives 200 colours, 4 bits give 16 and 1 bit gives 2. At 8 bits the values
    // from 200 up name no colour, so the sampling below has to keep clear of them.
    const int colours = kind.colourType == PNG_COLOR_TYPE_PALETTE ? qMin(1 << kind.depth, 200) : 0;
    std::vector<png_color> palette(size_t(qMax(colours, 1)));
    std::vector<png_byte> alphas(size_t(qMax(colours, 1)));
    for (int i = 0; i < colours; ++i) {
        palette[size_t(i)] = {png_byte(i * 37), png_byte(i * 11), png_byte(255 - i)};
        alphas[size_t(i)] = png_byte(i * 5);
    }
    if (colours)
        png_set_PLTE(png, info, palette.data(), colours);
    png_color_16 key{};
    // A grey key the depth can hold, or libpng writes no tRNS.
    key.gray = kind.depth < 8 ? png_uint_16((1 << kind.depth) - 1) : 0x40;
    key.red = 0x40;
    key.green = 0x41;
    key.blue = 0x42;
    // A palette gets alphas for its first half, 100 of 200, and the later entries stay opaque.
    // Other colour types pass a count of 0 and use the key colour.
    if (kind.transparent)
        png_set_tRNS(png, info, alphas.data(), colours ? colours / 2 : 0, &key);
    png_set_filter(png, 0, kind.filter);
    png_write_info(png, info);

    const int channels = kind.colourType == PNG_COLOR_TYPE_RGB ? 3 : kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                         : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA                                    ? 2
                                                                                                            : 1;
    // Samples of less than a byte are packed, and the row is rounded up to whole bytes: 37 pixels
    // of 4 bits are 148 bits, so 19 bytes.
    const qsizetype rowBytes = (qsizetype(width) * channels * kind.depth + 7) / 8;
    QByteArray samples(rowBytes * height, Qt::Uninitialized);
    QRandomGenerator rng(quint32(kind.colourType * 100 + kind.depth + kind.filter));
    for (qsizetype i = 0; i < samples.size(); ++i) {
        uchar v = uchar(rng.bounded(256));
        // The low byte comes second and copies the high one, so cutting 16 bits to 8 loses nothing
        // however it is done: ABAB becomes AB by scaling or by dropping a byte.
        if (kind.depth == 16 && i % 2)
            v = uchar(samples[i - 1]);
        else if (colours && kind.depth == 8)
            v = uchar(v % colours);
        else if (i % 7 == 0)
            v = 0x40; // some pixels meet the tRNS key
        samples[i] = char(v);
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = reinterpret_cast<png_bytep>(samples.data() + y * rowBytes);
    // libpng makes the Adam7 passes itself in this call, which is why it needs the rows of the
    // whole image at once.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The offset of a chunk's length field, or -1.
qsizetype chunkAt(const QByteArray& png, const char* type)
{
    const qsizetype tag = png.indexOf(type, 8);
    return tag < 4 ? -1 : tag - 4;
}

// The chunk's CRC made right again after an edit of its data.
void mendCrc(QByteArray& png, qsizetype chunk)
{
    auto* p = reinterpret_cast<uchar*>(png.data()) + chunk;
    const quint32 length = qFromBigEndian<quint32>(p);
    qToBigEndian(quint32(crc32(0, p + 4, length + 4)), p + 8 + length);
}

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

// The whole chunk (length, tag, data and CRC) at the offset.
QByteArray chunkBytes(const QByteArray& png, qsizetype chunk)
{
    return png.mid(chunk, 12 + qFromBigEndian<quint32>(png.constData() + chunk));
}

// The first IDAT's data replaced by the stream, its length and CRC mended.
QByteArray withImageData(QByteArray png, const QByteArray& stream)
{
    const qsizetype idat = chunkAt(png, "IDAT");
    png.replace(idat + 8, qFromBigEndian<quint32>(png.constData() + idat), stream);
    qToBigEndian(quint32(stream.size()), png.data() + idat);
    mendCrc(png, idat);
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
    void ownColourType_data();
    void ownColourType();
    void damaged_data();
    void damaged();
    void transparencyRule_data();
    void transparencyRule();
    void streamEnd_data();
    void streamEnd();
};

// The encoder stores the indexes under a palette of 256 opaque blacks, so the pixels come back but
// the colours do not.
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
    // Indexed images must match byte for byte. Colour images are converted first, so the decoder
    // may return another format than the one encoded.
    if (format == QImage::Format_Indexed8)
        QCOMPARE(packed(back), px);
    else
        QCOMPARE(back.convertToFormat(image.format()), image);
}

// The signature and IHDR take 33 bytes, so a cut at 40 ends inside the next chunk's 8-byte head.
// The two false sizes carry a correct checksum, so it is the size itself, set against data for 2 x
// 2 pixels, that must be refused.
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

// Palette and plain grey files become indexed at the depths tried here, and a palette's tRNS
// doesn't change that, since its alphas fit in the colour table. On grey or rgb a tRNS makes one
// colour transparent, which needs ARGB32. 16-bit rgb comes out as plain RGB32.
void TestPngCodec::ownColourType_data()
{
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<int>("format");
    const int indexed = QImage::Format_Indexed8, rgb = QImage::Format_RGB32, argb = QImage::Format_ARGB32;
    const int all = PNG_ALL_FILTERS;
    QTest::newRow("palette") << PNG_COLOR_TYPE_PALETTE << 8 << PNG_FILTER_NONE << false << false << indexed;
    QTest::newRow("palette, tRNS, paeth") << PNG_COLOR_TYPE_PALETTE << 8 << PNG_FILTER_PAETH << false << true << indexed;
    QTest::newRow("palette, interlaced") << PNG_COLOR_TYPE_PALETTE << 8 << all << true << false << indexed;
    QTest::newRow("palette 4-bit") << PNG_COLOR_TYPE_PALETTE << 4 << PNG_FILTER_NONE << false << false << indexed;
    QTest::newRow("palette 1-bit") << PNG_COLOR_TYPE_PALETTE << 1 << PNG_FILTER_NONE << false << false << indexed;
    QTest::newRow("grey, sub") << PNG_COLOR_TYPE_GRAY << 8 << PNG_FILTER_SUB << false << false << indexed;
    QTest::newRow("grey 2-bit") << PNG_COLOR_TYPE_GRAY << 2 << PNG_FILTER_NONE << false << false << indexed;
    QTest::newRow("grey, tRNS") << PNG_COLOR_TYPE_GRAY << 8 << PNG_FILTER_UP << false << true << argb;
    QTest::newRow("grey and alpha, average") << PNG_COLOR_TYPE_GRAY_ALPHA << 8 << PNG_FILTER_AVG << false << false << argb;
    QTest::newRow("rgb, up") << PNG_COLOR_TYPE_RGB << 8 << PNG_FILTER_UP << false << false << rgb;
    QTest::newRow("rgb, paeth") << PNG_COLOR_TYPE_RGB << 8 << PNG_FILTER_PAETH << false << false << rgb;
    QTest::newRow("rgb, tRNS") << PNG_COLOR_TYPE_RGB << 8 << all << false << true << argb;
    QTest::newRow("rgb 16-bit") << PNG_COLOR_TYPE_RGB << 16 << all << false << false << rgb;
    QTest::newRow("rgba, every filter") << PNG_COLOR_TYPE_RGB_ALPHA << 8 << all << false << false << argb;
    QTest::newRow("rgba, average") << PNG_COLOR_TYPE_RGB_ALPHA << 8 << PNG_FILTER_AVG << false << false << argb;
    QTest::newRow("rgba, interlaced") << PNG_COLOR_TYPE_RGB_ALPHA << 8 << all << true << false << argb;
}

// A PNG decodes in its own colour type, whatever a sprite record says, and
// shows what Qt's own reader shows.
void TestPngCodec::ownColourType()
{
    QFETCH(int, colourType);
    QFETCH(int, depth);
    QFETCH(int, filter);
    QFETCH(bool, interlaced);
    QFETCH(bool, transparent);
    QFETCH(int, format);
    // A width of 37 doesn't fill whole bytes at depths below 8 and leaves 3 bytes of padding in an
    // 8-bit line of 40, so errors at the row ends show.
    const QByteArray png = writePng({colourType, depth, filter, interlaced, transparent}, 37, 23);
    const QImage image = decodePng(png);
    QCOMPARE(int(image.format()), format);
    QCOMPARE(int(pngRowsFormat(png)), format);
    QCOMPARE(image.size(), QSize(37, 23));
    const QImage expected = QImage::fromData(png, "PNG");
    QVERIFY(!expected.isNull());
    // Compared premultiplied: the colour of a fully transparent pixel is no part of what shows.
    QCOMPARE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    if (format == QImage::Format_Indexed8 && colourType == PNG_COLOR_TYPE_PALETTE)
        QCOMPARE(image.colorTable(), expected.colorTable());

    // The codec object gives the same rows, padding zero, for any record.
    QPNGCacheFilter codec;
    // The record claims 8 x 8 pixels of ARGB32, which is false for the file, to show that the
    // codec goes by the PNG.
    const SpriteSize record{8, 8, quint32(QImage::Format_ARGB32)};
    const QByteArray rows = codec.filter(png, &record);
    QCOMPARE(rows, QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    if (format == QImage::Format_Indexed8)
        for (int y = 0; y < image.height(); ++y)
            QCOMPARE(QByteArray(rows.constData() + y * image.bytesPerLine() + 37, 3), QByteArray(3, '\0'));
}

void TestPngCodec::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray png = writePng({PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_ALL_FILTERS, false, false}, 30, 20);
    const qsizetype idat = chunkAt(png, "IDAT");
    QByteArray badCrc = png;
    // Offset 20 is 12 bytes into the data, past the length and the tag. One flipped bit is enough
    // to make the CRC wrong.
    badCrc[idat + 20] = char(badCrc[idat + 20] ^ 0x10);
    QTest::newRow("IDAT checksum wrong") << badCrc;
    // The same damage under a correct CRC, so that just the compressed stream can give it away.
    QByteArray badData = badCrc;
    mendCrc(badData, idat);
    QTest::newRow("IDAT data altered") << badData;
    QByteArray cut = png;
    const quint32 length = qFromBigEndian<quint32>(cut.constData() + idat);
    // Keeps the first half of the data and drops the rest; length - length / 2 covers odd lengths,
    // as 101 keeps 50 and drops 51. Length and CRC are set again, so the fault is in the stream
    // alone.
    cut.remove(idat + 8 + length / 2, length - length / 2);
    qToBigEndian(quint32(length / 2), cut.data() + idat);
    mendCrc(cut, idat);
    QTest::newRow("IDAT data end early") << cut;
    QByteArray filter = writePng({PNG_COLOR_TYPE_PALETTE, 8, PNG_FILTER_NONE, false, false}, 30, 20);
    const qsizetype at = chunkAt(filter, "IDAT");
    const quint32 size = qFromBigEndian<quint32>(filter.constData() + at);
    // Stored again uncompressed with a filter type of 5, which does not exist.
    QByteArray raw(31 * 20, '\0');
    raw[0] = 5;
    // qCompress puts a 4-byte size ahead of the zlib stream, which has no place in an IDAT.
    QByteArray stream = qCompress(raw).mid(4);
    filter.replace(at + 8, size, stream);
    qToBigEndian(quint32(stream.size()), filter.data() + at);
    mendCrc(filter, at);
    QTest::newRow("unknown row filter") << filter;
    QByteArray noPalette = writePng({PNG_COLOR_TYPE_PALETTE, 8, PNG_FILTER_NONE, false, false}, 4, 4);
    // The new tag is ancillary by its lower-case first letter, so a reader may pass over the
    // chunk, and it then reaches the image data with no palette.
    noPalette.replace(chunkAt(noPalette, "PLTE") + 4, 4, "teXt");
    QTest::newRow("palette image without PLTE") << noPalette;
}

void TestPngCodec::damaged()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(decodePng(bytes).isNull());
    QPNGCacheFilter codec;
    const SpriteSize record{30, 20, quint32(QImage::Format_ARGB32)};
    QVERIFY(codec.filter(bytes, &record).isEmpty());
}

// Six kinds of file each meet five edits. One byte of tRNS is too short for a grey key (2) or an
// rgb key (6), but in a palette it is a valid alpha for the first colour. With two tRNS chunks the
// first still counts. A tRNS before PLTE is tried on palettes alone.
void TestPngCodec::transparencyRule_data()
{
    QTest::addColumn<int>("colourType");
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("transparent");
    const struct
    {
        const char* name;
        int colourType;
        int depth;
        bool interlaced;
    } kinds[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 8, false},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false},
        {"palette", PNG_COLOR_TYPE_PALETTE, 8, false},
        {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4, false},
        {"rgb interlaced", PNG_COLOR_TYPE_RGB, 8, true},
        {"palette 4-bit", PNG_COLOR_TYPE_PALETTE, 4, false},
    };
    for (const auto& k : kinds) {
        const bool indexed = k.colourType == PNG_COLOR_TYPE_PALETTE;
        QTest::addRow("%s, tRNS in place", k.name) << k.colourType << k.depth << k.interlaced << "none" << true;
        QTest::addRow("%s, tRNS after the image data", k.name)
            << k.colourType << k.depth << k.interlaced << "after data" << false;
        QTest::addRow("%s, tRNS one byte long", k.name)
            << k.colourType << k.depth << k.interlaced << "one byte" << indexed;
        QTest::addRow("%s, tRNS longer than allowed", k.name)
            << k.colourType << k.depth << k.interlaced << "too long" << false;
        QTest::addRow("%s, tRNS twice", k.name) << k.colourType << k.depth << k.interlaced << "twice" << true;
    }
    QTest::newRow("palette, tRNS before PLTE") << PNG_COLOR_TYPE_PALETTE << 8 << false << "before palette" << false;
    QTest::newRow("palette 4-bit, tRNS before PLTE")
        << PNG_COLOR_TYPE_PALETTE << 4 << false << "before palette" << false;
}

// A tRNS counts only where libpng takes it: the first, before the image data,
// of the length the colour type allows. The SFF reader's format for the bytes
// is the decoder's, and the pixels are those Qt's reader (libpng) shows.
void TestPngCodec::transparencyRule()
{
    QFETCH(int, colourType);
    QFETCH(int, depth);
    QFETCH(bool, interlaced);
    QFETCH(QString, edit);
    QFETCH(bool, transparent);
    QByteArray png = writePng({colourType, depth, PNG_ALL_FILTERS, interlaced, true}, 21, 13);
    const qsizetype trns = chunkAt(png, "tRNS");
    QVERIFY(trns > 0);
    const QByteArray chunk = chunkBytes(png, trns);
    if (edit == "after data") {
        png.remove(trns, chunk.size());
        png.insert(chunkAt(png, "IEND"), chunk);
    } else if (edit == "twice") {
        png.insert(trns + chunk.size(), chunk);
    } else if (edit == "before palette") {
        png.remove(trns, chunk.size());
        png.insert(chunkAt(png, "PLTE"), chunk);
    } else if (edit != "none") {
        // One byte more than allowed is 3 for grey, 7 for rgb, 17 for a 4-bit palette and 201 for
        // an 8-bit one, whose PLTE has 200 colours.
        const quint32 allowed = colourType == PNG_COLOR_TYPE_GRAY ? 2
                                : colourType == PNG_COLOR_TYPE_RGB ? 6
                                                                   : quint32(qMin(1 << depth, 200));
        const quint32 length = edit == "one byte" ? 1 : allowed + 1;
        QByteArray body(int(length), char(0x40));
        QByteArray edited(4, '\0');
        qToBigEndian(length, edited.data());
        // The four bytes at the end make room for the CRC, which mendCrc writes in place.
        edited += "tRNS" + body + QByteArray(4, '\0');
        png.replace(trns, chunk.size(), edited);
        mendCrc(png, trns);
    }

    const QImage image = decodePng(png);
    QVERIFY(!image.isNull());
    QCOMPARE(int(image.format()), int(pngRowsFormat(png)));
    const QImage expected = QImage::fromData(png, "PNG");
    QVERIFY(!expected.isNull());
    QCOMPARE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // In an indexed image transparency shows as a table entry with an alpha below 255, in the
    // others as a format with an alpha channel.
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const bool clear = indexed ? std::any_of(image.colorTable().cbegin(), image.colorTable().cend(),
                                             [](QRgb c) { return qAlpha(c) < 255; })
                               : image.hasAlphaChannel();
    QCOMPARE(clear, transparent);
}

// The plain and the interlaced layout get the same faults. Surplus data after the last row are
// accepted as long as the stream ends properly, while a missing or wrong checksum is refused even
// though the rows are complete.
void TestPngCodec::streamEnd_data()
{
    QTest::addColumn<int>("colourType");
    QTest::addColumn<bool>("interlaced");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("accepted");
    for (const bool interlaced : {false, true}) {
        const char* path = interlaced ? "interlaced" : "plain";
        QTest::addRow("%s, whole stream", path) << PNG_COLOR_TYPE_RGB << interlaced << "none" << true;
        QTest::addRow("%s, no checksum", path) << PNG_COLOR_TYPE_RGB << interlaced << "no checksum" << false;
        QTest::addRow("%s, checksum wrong", path) << PNG_COLOR_TYPE_RGB << interlaced << "checksum wrong" << false;
        QTest::addRow("%s, stream ends in the rows", path) << PNG_COLOR_TYPE_RGB << interlaced << "short" << false;
    }
    QTest::newRow("plain, more data than rows") << PNG_COLOR_TYPE_RGB << false << "excess" << true;
    QTest::newRow("palette, no checksum") << PNG_COLOR_TYPE_PALETTE << false << "no checksum" << false;
}

// The image data are a zlib stream that must end, with its Adler-32 checksum.
void TestPngCodec::streamEnd()
{
    QFETCH(int, colourType);
    QFETCH(bool, interlaced);
    QFETCH(QString, edit);
    QFETCH(bool, accepted);
    const QByteArray original = writePng({colourType, 8, PNG_FILTER_NONE, interlaced, false}, 17, 9);
    const qsizetype idat = chunkAt(original, "IDAT");
    // withImageData replaces one IDAT, so the file must not have another.
    QVERIFY(idat > 0 && chunkAt(original.mid(idat + 8), "IDAT") < 0);
    QByteArray stream = original.mid(idat + 8, qFromBigEndian<quint32>(original.constData() + idat));
    // uncompress needs a large enough buffer from the start. Deflate can't expand data by more
    // than about 1032 to 1, so the size is taken from that ratio.
    QByteArray raw(int(qMax<uLong>(stream.size() * 1032, 4096)), '\0');
    uLongf rawSize = uLongf(raw.size());
    QCOMPARE(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                        reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size())),
             Z_OK);
    raw.truncate(qsizetype(rawSize));
    if (edit == "no checksum") {
        // The Adler-32 is the last 4 bytes of a zlib stream.
        stream.chop(4);
    } else if (edit == "checksum wrong") {
        stream[stream.size() - 1] = char(stream[stream.size() - 1] ^ 1);
    } else if (edit == "short") {
        // Three bytes less is one rgb pixel missing from the last row, in a stream that is
        // otherwise well formed and has a matching checksum.
        stream = qCompress(raw.left(raw.size() - 3)).mid(4);
    } else if (edit == "excess") {
        stream = qCompress(raw + QByteArray(raw.size(), '\0')).mid(4);
    }
    // The chunk's CRC is mended in here, so the verdict rests on the zlib stream alone.
    const QByteArray png = withImageData(original, stream);
    QCOMPARE(!decodePng(png).isNull(), accepted);
    if (accepted)
        QCOMPARE(decodePng(png), decodePng(original));
}

QTEST_GUILESS_MAIN(TestPngCodec)
#include "tst_pngcodec.moc"
