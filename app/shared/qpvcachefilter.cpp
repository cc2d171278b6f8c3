/*
 * Converts between bit depths and image formats, and creates zeroed images within the decoder's
 * size limits.
 */
#include "app/shared/qpvcachefilter.h"

#include <cstring>

QByteArray QPVCacheFilter::imageRows(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    // Copies whole scan lines, padding included: a 3 by 2 Indexed8 image with lines aligned to 4
    // bytes gives 8 bytes.
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
}

QImage::Format bppToImageFormat(uchar bits)
{
    switch (bits) {
    case 5:
    // Depth 5 shares the 8-bit format, so imageFormatToBpp gives 8 back for it.
    case 8:
        return QImage::Format_Indexed8;
    case 24:
        return QImage::Format_RGB32;
    case 32:
        return QImage::Format_ARGB32;
    default:
        return QImage::Format_Invalid;
    }
}

int imageFormatToBpp(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Indexed8:
        return 8;
    case QImage::Format_RGB32:
        return 24;
    case QImage::Format_ARGB32:
        return 32;
    default:
        return 0;
    }
}

bool decodableSize(qint64 width, qint64 height)
{
    // The sides are checked first, which bounds both factors before they are multiplied.
    return width > 0 && height > 0 && width <= MaxDecodedSide && height <= MaxDecodedSide
           && width * height <= MaxDecodedPixels;
}

QImage newDecodedImage(int width, int height, QImage::Format format)
{
    if (!decodableSize(width, height) || format == QImage::Format_Invalid)
        return QImage();
    QImage image(width, height, format);
    // Row padding included: the raw rows go to callers byte for byte.
    if (!image.isNull())
        std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
    return image;
}
