/*
 * Expands RLE5 packets into 8-bit rows; the size must come from the size record, as the packets do
 * not carry it.
 */
#include "sprites/codecs/qrle5cachefilter.h"

#include "sprites/codecs/pixelwriter.h"

QByteArray QRLE5CacheFilter::filter(const QByteArray& stored, const SpriteSize* size)
{
    if (!size)
        return QByteArray();
    return decodeRle5Rows(size->width, size->height, stored);
}

QImage decodeRle5(quint16 width, quint16 height, const QByteArray& bytes)
{
    return imageOverRows(decodeRle5Rows(width, height, bytes), width, height, QImage::Format_Indexed8);
}

QByteArray decodeRle5Rows(quint16 width, quint16 height, const QByteArray& bytes)
{
    qsizetype line = 0;
    QByteArray rows = newDecodedRows(width, height, QImage::Format_Indexed8, &line);
    PixelWriter out(rows, line, width);
    ByteReader in(bytes);
    while (!in.atEnd() && !out.full()) {
        const int runLength = in.next();
        const uchar dataLength = in.next();
        const uchar colour = (dataLength & 0x80) ? (in.next() & 0x1F) : 0;
        // Lengths are stored less one: 04 82 07 gives five pixels of colour 7 and announces two
        // short runs, and a short run 45 is three pixels of colour 5.
        out.run(colour, runLength + 1);
        for (int i = dataLength & 0x1F; i > 0 && !out.full(); --i) {
            const uchar d = in.next();
            out.run(d & 0x1F, (d >> 5) + 1);
        }
    }
    return rows;
}
