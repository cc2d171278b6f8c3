#pragma once
// Hands a sprite's stored bytes back exactly as stored (no decoding, and the
// data cache skips its own decompression because a filter is present).

#include "core/shared/qpvcachefilter.h"

class QByPassCacheFilter : public QPVCacheFilter
{
public:
    QByteArray filter(const QByteArray& stored, const SpriteSize*) override { return stored; }
};
