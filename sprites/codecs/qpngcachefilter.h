#pragma once
// PNG sprites of SFF 2.01, read and written by Qt.

#include "core/shared/qpvcachefilter.h"

class QPNGCacheFilter : public QPVCacheFilter
{
public:
    // The PNG gives the size and format; the size record is not used.
    QByteArray filter(const QByteArray& stored, const SpriteSize* size) override;
};

// The quality encodePng hands Qt's PNG writer: 35 is zlib level 6, within
// about 1 % of level 9's size on sprites at well under half its time.
constexpr int PngWriteQuality = 35;

// The sprite format (8-bit indexed, 32-bit RGB or 32-bit ARGB) the PNG data
// decode to, read from their header; invalid for no PNG or any other kind.
QImage::Format pngImageFormat(const QByteArray& bytes);
// Null image when the bytes are no PNG or announce a size that is refused.
QImage decodePng(const QByteArray& bytes);
// An 8-bit image is written with 256 opaque black palette entries: a sprite's
// real colours live in the archive's palettes. Empty on failure.
QByteArray encodePng(const QImage& image);
