/*
 * Fills and empties the shared codec table. The slot for raw rows stays null, so users of the
 * table must allow for that. Filling deletes the old codecs first, which makes pointers taken
 * earlier invalid.
 */
#include "sprites/codecs/cachefilters.h"

#include "sprites/codecs/qlz5cachefilter.h"
#include "sprites/codecs/qpcxcachefilter.h"
#include "sprites/codecs/qpngcachefilter.h"
#include "sprites/codecs/qrle5cachefilter.h"
#include "sprites/codecs/qrle8cachefilter.h"

QPVCacheFilter* cacheFilters[CacheFilterCount] = {};

void initCacheFilters()
{
    deleteCacheFilters();
    cacheFilters[CodecPcx] = new QPCXCacheFilter;
    cacheFilters[CodecRle8] = new QRLE8CacheFilter;
    cacheFilters[CodecRle5] = new QRLE5CacheFilter;
    cacheFilters[CodecLz5] = new QLZ5CacheFilter;
    cacheFilters[CodecPng] = new QPNGCacheFilter;
}

void deleteCacheFilters()
{
    // The reference lets the reset reach the table itself, so a repeated call deletes only nulls.
    for (QPVCacheFilter*& f : cacheFilters) {
        delete f;
        f = nullptr;
    }
}
