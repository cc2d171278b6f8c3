#pragma once
// RLE5 (read only): packets of a run length, a data length with an optional
// colour byte, and short runs packing a 5-bit colour with a 3-bit length.

#include "core/shared/qpvcachefilter.h"

class QRLE5CacheFilter : public QPVCacheFilter
{
public:
    QByteArray filter(const QByteArray& stored, const SpriteSize* size) override;
};

QImage decodeRle5(quint16 width, quint16 height, const QByteArray& bytes);
// The same pixels as raw rows, the form the data cache hands on.
QByteArray decodeRle5Rows(quint16 width, quint16 height, const QByteArray& bytes);
