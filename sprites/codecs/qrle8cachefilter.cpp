#include "sprites/codecs/qrle8cachefilter.h"

#include "sprites/codecs/pixelwriter.h"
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
    PixelWriter out(rows, line, width * bpp / 8);
    ByteReader in(bytes);
    while (!in.atEnd() && !out.full()) {
        const uchar b = in.next();
        if ((b & 0xC0) == 0x40)
            out.run(in.next(), b & 0x3F);
        else
            out.put(b);
    }
    return rows;
}

QByteArray encodeRle8(const QImage& image)
{
    const QByteArray data = packedRows(image);
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype total = data.size();
    QByteArray out;
    out.reserve(total / 2 + 16);
    for (qsizetype i = 0; i < total;) {
        const uchar v = p[i];
        qsizetype n = 1;
        while (i + n < total && n < 63 && p[i + n] == v)
            ++n;
        if (n > 1) {
            out.append(char(0x40 + n));
            out.append(char(v));
        } else if ((v & 0xC0) == 0x40) {
            out.append(char(0x41));
            out.append(char(v));
        } else {
            out.append(char(v));
        }
        i += n;
    }
    return out;
}
