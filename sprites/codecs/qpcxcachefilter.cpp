/*
 * Reads and writes PCX images. PcxHeader turns the 128-byte header into fields and back; decodePcx
 * checks those fields, expands the run-length coded lines plane by plane into a QImage and then
 * takes the colour table that may follow them. encodePcx goes the other way and writes header,
 * coded lines and the trailer from pcxColourTrailer, in that order. pcxIndexedLinesEnd walks the
 * same coding without storing pixels and is stricter than the decoder: it gives up where decodePcx
 * fills in zeros.
 */
#include "sprites/codecs/qpcxcachefilter.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QtEndian>

#include <cstring>

QByteArray QPCXCacheFilter::filter(const QByteArray& stored, const SpriteSize*)
{
    return imageRows(decodePcx(stored));
}

PcxHeader PcxHeader::read(const uchar* data, qsizetype size)
{
    // Input shorter than the header leaves the rest zero, so a header cut after 66 bytes reads as
    // 0 bytes per line. The callers must therefore compare the size themselves.
    uchar raw[Size] = {};
    std::memcpy(raw, data, size_t(qMin<qsizetype>(size, Size)));
    PcxHeader h;
    h.manufacturer = raw[0];
    h.version = raw[1];
    h.encoding = raw[2];
    h.bitsPerPixel = raw[3];
    h.xmin = qFromLittleEndian<quint16>(raw + 4);
    h.ymin = qFromLittleEndian<quint16>(raw + 6);
    h.xmax = qFromLittleEndian<quint16>(raw + 8);
    h.ymax = qFromLittleEndian<quint16>(raw + 10);
    h.hres = qFromLittleEndian<quint16>(raw + 12);
    h.vres = qFromLittleEndian<quint16>(raw + 14);
    std::memcpy(h.colorMap, raw + 16, 48);
    h.reserved = raw[64];
    h.planes = raw[65];
    h.bytesPerLine = qFromLittleEndian<quint16>(raw + 66);
    h.paletteInfo = qFromLittleEndian<quint16>(raw + 68);
    return h;
}

QByteArray PcxHeader::bytes() const
{
    // Starts as zeros because no field covers the bytes from 70 to 127.
    QByteArray out(Size, '\0');
    auto* raw = reinterpret_cast<uchar*>(out.data());
    raw[0] = manufacturer;
    raw[1] = version;
    raw[2] = encoding;
    raw[3] = bitsPerPixel;
    qToLittleEndian<quint16>(xmin, raw + 4);
    qToLittleEndian<quint16>(ymin, raw + 6);
    qToLittleEndian<quint16>(xmax, raw + 8);
    qToLittleEndian<quint16>(ymax, raw + 10);
    qToLittleEndian<quint16>(hres, raw + 12);
    qToLittleEndian<quint16>(vres, raw + 14);
    std::memcpy(raw + 16, colorMap, 48);
    raw[64] = reserved;
    raw[65] = planes;
    qToLittleEndian<quint16>(bytesPerLine, raw + 66);
    qToLittleEndian<quint16>(paletteInfo, raw + 68);
    return out;
}

namespace {

// Shift of a plane's channel in a 32-bit pixel: red, green, blue, alpha.
constexpr int PlaneShift[4] = {16, 8, 0, 24};

} // namespace

namespace {

QString tr(const char* text)
{
    // Free functions have no QObject context of their own. Changing this name would detach
    // translations stored under it.
    return QCoreApplication::translate("PcxCodec", text);
}

// Why the header's fields contradict each other or the bytes there; empty
// when the lines can be read as it says.
QString headerProblem(const PcxHeader& h, qsizetype size, int width)
{
    // Tested first, since read has filled a cut header with zeros and the later messages would
    // blame those.
    if (size < PcxHeader::Size)
        return tr("it ends inside its %1-byte header, after %2 bytes").arg(PcxHeader::Size).arg(size);
    // One plane of 5, 8, 24 or 32 bits, or three or four planes of 8 bits.
    const bool oneOfBytes = h.bitsPerPixel == 8 && (h.planes == 3 || h.planes == 4);
    // The product of both fields alone is not enough: 8 planes of 1 bit also make 8 and would pass
    // for an indexed image.
    if (h.planes != 1 && !oneOfBytes)
        return tr("its planes (%1) do not go with its bits per pixel (%2)").arg(h.planes).arg(h.bitsPerPixel);
    // Bits are rounded up to whole bytes per pixel. 10 pixels of 24 bits in one plane need 30
    // bytes, while 10 pixels in planes of 8 bits need 10 bytes for each plane.
    const qint64 needed = qint64(width) * ((h.bitsPerPixel + 7) / 8);
    if (h.bytesPerLine < needed)
        return tr("its bytes per line (%1) are fewer than its width of %2 pixels needs (%3)")
            .arg(h.bytesPerLine)
            .arg(width)
            .arg(needed);
    return QString();
}

} // namespace

QImage decodePcx(const QByteArray& bytes, bool* complete, QString* refusal)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    const PcxHeader h = PcxHeader::read(data, size);
    // 8 bits in 3 planes make 24. A product above 255 wraps, so 33 planes of 8 bits become 8
    // again, and headerProblem then refuses that plane count.
    const uchar bits = uchar(h.bitsPerPixel * h.planes);
    const QImage::Format format = bppToImageFormat(bits);
    // Here refusal stays untouched: wrong leading bytes or an unknown depth give a null image
    // without a reason.
    if (h.manufacturer != 10 || h.version != 5 || format == QImage::Format_Invalid)
        return QImage();
    // Both corners are inclusive, so xmin 0 and xmax 319 make 320 columns. Adding in int keeps an
    // xmax of 65535 from wrapping.
    const int width = int(h.xmax) + 1 - int(h.xmin);
    const int height = int(h.ymax) + 1 - int(h.ymin);
    const auto refuse = [refusal](const QString& why) {
        if (refusal)
            *refusal = why;
        return QImage();
    };
    if (const QString problem = headerProblem(h, size, width); !problem.isEmpty())
        return refuse(problem);
    QImage image = newDecodedImage(width, height, format);
    if (image.isNull())
        return image;
    const bool indexed = format == QImage::Format_Indexed8;
    // Unwritten pixels of a true-colour image are opaque black.
    if (format == QImage::Format_RGB32)
        image.fill(0xFF000000u);
    // Planar data put each byte into one channel of a 32-bit pixel. Chunky data are copied in file
    // order, so there x counts bytes and not pixels.
    const bool planar = !indexed && h.bitsPerPixel == 8 && h.planes <= 4;
    const bool chunky = !indexed && h.planes == 1;
    const int rowBytes = int(image.bytesPerLine());

    // Set wherever the data end early: inside a run, a line, a row's planes, the image or the
    // colour table. Decoding still goes on with what is there.
    bool cut = false;
    qsizetype pos = PcxHeader::Size;
    int y = 0;
    for (; y < height && pos < size; ++y) {
        uchar* row = image.scanLine(y);
        auto* pixels = reinterpret_cast<quint32*>(row);
        int p = 0;
        for (; p < h.planes && pos < size; ++p) {
            int x = 0;
            // A line ends once it holds bytes-per-line bytes; the test is >=
            // so that a line of 0 bytes still moves on with every byte read.
            while (pos < size) {
                uchar b = data[pos++];
                int n = 1;
                if (b >= 0xC0) {
                    // The low six bits are the count: C5 07 stands for five bytes of 7. A count of
                    // 0 uses up two bytes and stores nothing.
                    n = b & 0x3F;
                    cut = cut || pos >= size;
                    b = pos < size ? data[pos++] : uchar(0);
                }
                for (int i = 0; i < n; ++i, ++x) {
                    // Padding past the width is counted in x but not stored. A chunky row holds
                    // several bytes per pixel, so it may go on to the row's full byte length.
                    if (x >= width && !(chunky && x < rowBytes))
                        continue;
                    if (indexed) {
                        if (p == 0)
                            row[x] = b;
                    } else if (planar) {
                        const int s = PlaneShift[p];
                        // Replaces just this plane's eight bits: a green byte 0x40 turns
                        // 0xFF000000 into 0xFF004000.
                        pixels[x] = (pixels[x] & ~(0xFFu << s)) | (quint32(b) << s);
                    } else if (chunky) {
                        row[x] = b;
                    }
                }
                // A run longer than the line is used up here; its surplus is not carried into the
                // next line.
                if (x >= h.bytesPerLine)
                    break;
            }
            cut = cut || x < h.bytesPerLine;
        }
        cut = cut || p < h.planes;
    }
    cut = cut || y < height;

    // The colour table is the file's last 769 bytes; lines that end elsewhere
    // before it were read with another height, planes or line length than
    // the data was coded with.
    const qsizetype tableAt = size - 769;
    // With 5000 bytes the table would start at 4231; lines that end at 3000 on a byte other than
    // 0x0C are then refused. The test tableAt > pos comes first because it also keeps both reads
    // inside the data, as tableAt is negative for files under 769 bytes.
    if (bits == 8 && tableAt > pos && data[pos] != 0x0C && data[tableAt] == 0x0C)
        return refuse(tr("its colour table starts at byte %1, but its coded lines end at byte %2").arg(tableAt).arg(pos));
    if (bits == 8 && pos < size) {
        // The marker is consumed here, so the branch below finds it at pos - 1 when it was the
        // file's last byte. Such an image keeps no table and counts as cut.
        if (data[pos++] == 0x0C && pos < size) {
            cut = cut || size - pos < 768;
            QVector<QRgb> table(256);
            for (int i = 0; i < 256; ++i) {
                uchar rgb[3] = {};
                // Missing table bytes read as 0: a table cut after 300 bytes gives 100 stored
                // colours and 156 black ones.
                for (uchar& c : rgb)
                    c = pos < size ? data[pos++] : uchar(0);
                table[i] = qRgb(rgb[0], rgb[1], rgb[2]);
            }
            image.setColorTable(table);
        } else if (data[pos - 1] == 0x0C) {
            cut = true;
        }
    }
    // Reached only with a decoded image; a null result leaves complete as the caller set it.
    if (complete)
        *complete = !cut;
    return image;
}

namespace {

// One line of a plane, coded as runs that never cross the line's end.
void encodeLine(const uchar* line, int count, QByteArray& out)
{
    // The count has six bits, so a run holds at most 63 bytes: 100 equal bytes become runs of 63
    // and 37, coded FF v E5 v.
    for (int i = 0; i < count;) {
        const uchar v = line[i];
        int n = 1;
        while (i + n < count && n < 63 && line[i + n] == v)
            ++n;
        if (n > 1) {
            out.append(char(0xC0 + n));
            out.append(char(v));
        } else if (v >= 0xC0) {
            // A lone byte of 0xC0 or more would read as a run marker, so it is coded as a run of
            // one: C5 becomes C1 C5.
            out.append(char(0xC1));
            out.append(char(v));
        } else {
            out.append(char(v));
        }
        i += n;
    }
}

} // namespace

bool encodePcx(const QImage& source, QIODevice* device)
{
    if (source.isNull() || !device)
        return false;
    QImage image = source;
    // The row loop below reads either bytes or 32-bit pixels, so other layouts are converted
    // first.
    if (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_RGB32
        && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                              : QImage::Format_RGB32);
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const int width = image.width();
    const int height = image.height();
    // The header stores the last column and row, so 65536 still fits as 65535.
    if (width > 0x10000 || height > 0x10000)
        return false;

    PcxHeader h;
    h.xmax = quint16(width - 1);
    h.ymax = quint16(height - 1);
    h.planes = uchar(imageFormatToBpp(image.format()) / 8);
    // 8-bit lines keep the image's own row length; planar lines are the width
    // rounded up to even, as other programs expect.
    const int lineBytes = indexed ? int(image.bytesPerLine()) : (width + 1) & ~1;
    // The field has 16 bits, which limits the width further: a planar width of 65535 rounds up to
    // 65536 and fails. This comes before the first write, so the device is still untouched.
    if (lineBytes > 0xFFFF)
        return false;
    h.bytesPerLine = quint16(lineBytes);

    bool ok = device->write(h.bytes()) == PcxHeader::Size;
    QByteArray line(lineBytes, '\0');
    QByteArray coded;
    auto* lb = reinterpret_cast<uchar*>(line.data());
    for (int y = 0; y < height && ok; ++y) {
        coded.clear();
        const uchar* row = image.constScanLine(y);
        for (int p = 0; p < h.planes; ++p) {
            // Padding past the width is written as zeros, never as whatever the
            // image's row padding happens to hold.
            std::memset(lb, 0, size_t(lineBytes));
            if (indexed) {
                std::memcpy(lb, row, size_t(width));
            } else {
                const auto* pixels = reinterpret_cast<const quint32*>(row);
                // The cast keeps the low byte after the shift: 0xFF204060 gives 0x20, 0x40 and
                // 0x60 for planes 0, 1 and 2.
                for (int x = 0; x < width; ++x)
                    lb[x] = uchar(pixels[x] >> PlaneShift[p]);
            }
            encodeLine(lb, lineBytes, coded);
        }
        ok = device->write(coded) == coded.size();
    }

    // Images without a colour table get the trailer too, as the marker and 768 zeros; decodePcx
    // looks for a table at 8 bits only.
    const QByteArray trailer = pcxColourTrailer(image.colorTable());
    ok = ok && device->write(trailer) == trailer.size();
    return ok;
}

QByteArray pcxColourTrailer(const QVector<QRgb>& table)
{
    QByteArray trailer(1 + 256 * 3, '\0');
    trailer[0] = char(0x0C);
    // Entry i starts at byte 1 + 3 × i, so entry 2 fills bytes 7 to 9. Entries past 255 are
    // dropped.
    for (int i = 0; i < 256 && i < table.size(); ++i) {
        trailer[1 + 3 * i] = char(qRed(table[i]));
        trailer[2 + 3 * i] = char(qGreen(table[i]));
        trailer[3 + 3 * i] = char(qBlue(table[i]));
    }
    return trailer;
}

qsizetype pcxIndexedLinesEnd(const QByteArray& bytes, int width, int height)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < PcxHeader::Size)
        return -1;
    const PcxHeader h = PcxHeader::read(data, size);
    if (h.manufacturer != 10 || h.version != 5 || h.bitsPerPixel != 8 || h.planes != 1
        || int(h.xmax) + 1 - int(h.xmin) != width || int(h.ymax) + 1 - int(h.ymin) != height
        || width <= 0 || height <= 0 || h.bytesPerLine < width)
        return -1;
    qsizetype pos = PcxHeader::Size;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < h.bytesPerLine) {
            if (pos >= size)
                return -1;
            const uchar b = data[pos++];
            if (b >= 0xC0) {
                if (pos >= size)
                    return -1;
                // The value is skipped, as only the position matters here.
                ++pos;
                x += b & 0x3F;
            } else {
                ++x;
            }
        }
        // A run past the line's end is read differently by other programs.
        if (x != h.bytesPerLine)
            return -1;
    }
    // The offset just past the last line, where a colour-table marker can stand.
    return pos;
}
