#pragma once
// RLE8: a byte 0x40 | n followed by v stands for n pixels of v; any other byte
// is one pixel of its own value.

#include "core/shared/qpvcachefilter.h"

class QRLE8CacheFilter : public QPVCacheFilter
{
public:
    QByteArray filter(const QByteArray& stored, const SpriteSize* size) override;
};

QImage decodeRle8(quint16 width, quint16 height, QImage::Format format, const QByteArray& bytes);
// The same pixels as raw rows, the form the data cache hands on.
QByteArray decodeRle8Rows(quint16 width, quint16 height, QImage::Format format, const QByteArray& bytes);
// Rows are packed one after the other and coded as one sequence.
QByteArray encodeRle8(const QImage& image);
