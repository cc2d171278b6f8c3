/*
 * Provides the pixel memory that sprite decoders fill and turns finished rows into images. Sizes
 * pass decodableSize() before memory is allocated for them, and row lengths come from
 * decodedBytesPerLine(), so byte arrays and images agree on their layout. spriteImageOverRows()
 * wraps rows that fit the recorded size and copies the others.
 */
#include "core/shared/qpvcachefilter.h"

#include <cstring>

QByteArray QPVCacheFilter::imageRows(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
}

QImage::Format bppToImageFormat(uchar bits)
{
    switch (bits) {
    case 5:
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
    // 16384 x 1024 is exactly the pixel limit and passes; 16384 x 1025 does not. The sides are
    // checked first, which keeps the product small.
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

qsizetype decodedBytesPerLine(int width, QImage::Format format)
{
    const int depth = format == QImage::Format_Indexed8 ? 8 : (format == QImage::Format_Invalid ? 0 : 32);
    // Rows are padded to 32 bits, as QImage pads them.
    return ((qsizetype(width) * depth + 31) >> 5) << 2;
}

QByteArray newDecodedRows(int width, int height, QImage::Format format, qsizetype* bytesPerLine)
{
    const qsizetype line = decodedBytesPerLine(width, format);
    if (bytesPerLine)
        *bytesPerLine = line;
    if (!decodableSize(width, height) || line == 0)
        return QByteArray();
    return QByteArray(line * height, Qt::Uninitialized);
}

QImage imageOverRows(QByteArray rows, int width, int height, QImage::Format format)
{
    const qsizetype line = decodedBytesPerLine(width, format);
    if (!decodableSize(width, height) || line == 0 || rows.size() != line * height)
        return QImage();
    // Held on the heap because the image outlives this call; the cleanup function deletes it with
    // the last image using the pixels. data() detaches a shared array, so writing to the image
    // cannot change another holder's bytes.
    auto* kept = new QByteArray(std::move(rows));
    uchar* bits = reinterpret_cast<uchar*>(kept->data());
    if (reinterpret_cast<quintptr>(bits) % 4 != 0) {
        // QImage wants rows on 32-bit boundaries; copy rather than break that.
        QImage image(width, height, format);
        if (!image.isNull())
            std::memcpy(image.bits(), bits, size_t(kept->size()));
        // The copy has pixels of its own, so the array is no longer needed.
        delete kept;
        return image;
    }
    return QImage(
        bits, width, height, line, format, [](void* p) { delete static_cast<QByteArray*>(p); }, kept);
}

QImage spriteImageOverRows(QByteArray rows, const SpriteSize& size)
{
    const QImage::Format format = size.imageFormat();
    if (rows.size() == decodedBytesPerLine(size.width, format) * size.height)
        return imageOverRows(std::move(rows), size.width, size.height, format);
    QImage image = newDecodedImage(size.width, size.height, format);
    // Copies the smaller of the two sizes, so neither buffer is overrun; pixels without a source
    // byte stay zero.
    if (!image.isNull())
        std::memcpy(image.bits(), rows.constData(), size_t(qMin<qsizetype>(rows.size(), image.sizeInBytes())));
    return image;
}
