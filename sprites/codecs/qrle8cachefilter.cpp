/*
 * Converts between RLE8 bytes and pixel rows. The decoder expands the stream as one packed
 * sequence, first in a loop that checks the bounds once per packet, then in a careful loop near
 * either end, and finishPackedRows gets that sequence with the padded row length. The encoder
 * takes its input from packedRows, so a run may cross from one row into the next.
 */
#include "sprites/codecs/qrle8cachefilter.h"

#include "sprites/codecs/packedrows.h"
#include "sprites/codecs/rowbytes.h"

QByteArray QRLE8CacheFilter::filter(const QByteArray& stored, const SpriteSize* size)
{
    if (!size)
        return QByteArray();
    return decodeRle8Rows(size->width, size->height, size->imageFormat(), stored);
}

QImage decodeRle8(quint16 width, quint16 height, QImage::Format format, const QByteArray& bytes)
{
    return imageOverRows(decodeRle8Rows(width, height, format, bytes), width, height, format);
}

QByteArray decodeRle8Rows(quint16 width, quint16 height, QImage::Format format, const QByteArray& bytes)
{
    const int bpp = imageFormatToBpp(format);
    if (bpp == 0)
        return QByteArray();
    qsizetype line = 0;
    QByteArray rows = newDecodedRows(width, height, format, &line);
    if (rows.isEmpty())
        return rows;
    // One sequence of height rows of rowBytes, moved to the padded rows after.
    const qsizetype rowBytes = qsizetype(width) * bpp / 8;
    const qsizetype total = rowBytes * height;
    auto* out = reinterpret_cast<uchar*>(rows.data());
    const auto* ip = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* const end = ip + bytes.size();
    qsizetype pos = 0;
    // A run writes at most 63 bytes, here always 64: far from both ends nothing
    // is checked.
    constexpr qsizetype Room = 64;
    while (end - ip >= 2 && total - pos >= Room) {
        const uchar b = *ip++;
        if ((b & 0xC0) == 0x40) {
            // The fill may reach past the run, but pos moves by the real count and later packets
            // overwrite the surplus: 45 09 advances by five.
            fillWide<4>(out + pos, *ip++, b & 0x3F);
            pos += b & 0x3F;
        } else {
            out[pos++] = b;
        }
    }
    // Near an end: a run is cut at the end of the rows, a missing run value is 0.
    while (ip < end && pos < total) {
        const uchar b = *ip++;
        if ((b & 0xC0) == 0x40) {
            const uchar v = ip < end ? *ip++ : uchar(0);
            const qsizetype n = qMin<qsizetype>(b & 0x3F, total - pos);
            std::memset(out + pos, v, size_t(n));
            pos += n;
        } else {
            out[pos++] = b;
        }
    }
    finishPackedRows(out, pos, rowBytes, line, height, rows.size());
    return rows;
}

QByteArray encodeRle8(const QImage& image)
{
    // This may be the image's own memory, which stays valid as the image outlives the call.
    const QByteArray data = packedRows(image);
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype total = data.size();
    QByteArray out;
    out.reserve(total / 2 + 16);
    for (qsizetype i = 0; i < total;) {
        const uchar v = p[i];
        qsizetype n = 1;
        // Six bits hold the count, so 70 equal bytes become 7F v 47 v.
        while (i + n < total && n < 63 && p[i + n] == v)
            ++n;
        if (n > 1) {
            out.append(char(0x40 + n));
            out.append(char(v));
        } else if ((v & 0xC0) == 0x40) {
            // A lone byte from 0x40 to 0x7F would read as a run, so 52 is coded 41 52.
            out.append(char(0x41));
            out.append(char(v));
        } else {
            out.append(char(v));
        }
        i += n;
    }
    return out;
}
