/*
 * Drops the padding at the end of image rows: an 8-bit image 5 pixels wide has rows of 8 bytes, of
 * which 5 are kept.
 */
#include "sprites/codecs/rowbytes.h"

#include <cstring>

QByteArray packedRows(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    const qsizetype rowBytes = qsizetype(image.width()) * (image.depth() / 8);
    if (rowBytes == image.bytesPerLine())
        return QByteArray::fromRawData(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    QByteArray out(rowBytes * image.height(), Qt::Uninitialized);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(out.data() + y * rowBytes, image.constScanLine(y), size_t(rowBytes));
    return out;
}
