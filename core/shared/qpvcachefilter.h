#pragma once
// A sprite codec: turns the bytes a sprite is stored as into the raw pixel rows
// of its image (height × row length bytes, rows padded as Qt pads them).

#include "core/shared/spritesize.h"

#include <QByteArray>
#include <QImage>

class QPVCacheFilter
{
public:
    virtual ~QPVCacheFilter() = default;
    virtual QByteArray filter(const QByteArray& stored, const SpriteSize* size) = 0;

protected:
    // The pixel memory of a decoded image as one byte array (empty for a null image).
    static QByteArray imageRows(const QImage& image);
};

// 5 and 8 → 8-bit indexed, 24 → 32-bit RGB, 32 → 32-bit ARGB, anything else invalid.
QImage::Format bppToImageFormat(uchar bits);
// 8-bit indexed → 8, 32-bit RGB → 24, 32-bit ARGB → 32, anything else 0.
int imageFormatToBpp(QImage::Format format);

// Decoders refuse images above this size instead of allocating them: stored
// sizes come from files and may be damaged.
constexpr qint64 MaxDecodedPixels = qint64(1) << 24;
constexpr int MaxDecodedSide = 16384;
bool decodableSize(qint64 width, qint64 height);

// A new image of that size and format with every pixel byte zero, or a null
// image when the size is refused.
QImage newDecodedImage(int width, int height, QImage::Format format);

// Row memory for a decoder to write into: height rows of the row length an
// image of that size and format has (bytesPerLine), not initialised. Empty
// when the size is refused.
QByteArray newDecodedRows(int width, int height, QImage::Format format, qsizetype* bytesPerLine);
// The row length of such an image, 0 for an invalid format.
qsizetype decodedBytesPerLine(int width, QImage::Format format);
// An image over decoded rows without copying them: the image keeps the bytes
// alive (a shared array is copied once, when it must be written). Null when
// the rows do not hold exactly such an image.
QImage imageOverRows(QByteArray rows, int width, int height, QImage::Format format);
// An image of a sprite's recorded size over the rows the cache gave for it:
// wrapped when they fit exactly, else copied as far as they go into a zeroed
// image (a PCX or PNG whose own size differs gives rows of another shape, a
// block that does not decode none). It never shares memory with the cache.
QImage spriteImageOverRows(QByteArray rows, const SpriteSize& size);
