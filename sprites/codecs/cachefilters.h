#pragma once
// The process-wide codec table, indexed by a sprite's codec number:
// 0 raw rows (no codec object), 1 PCX, 2 RLE8, 3 RLE5, 4 LZ5, 5 PNG.

#include "core/shared/qpvcachefilter.h"

enum SpriteCodec : int { CodecNone = 0, CodecPcx = 1, CodecRle8 = 2, CodecRle5 = 3, CodecLz5 = 4, CodecPng = 5 };
constexpr int CacheFilterCount = 6;

extern QPVCacheFilter* cacheFilters[CacheFilterCount];

void initCacheFilters();
void deleteCacheFilters();
