#pragma once
// One sprite of the archive: where its image bytes are and how to decode them.

#include "core/shared/spritesize.h"
#include "sprites/model/spriteinfo.h"

struct SpriteItem
{
    quint16 codec = 0;   // codec table slot of the cache block; 0 = raw rows
    quint32 cacheId = 0; // 0 = no block (a linked sprite or an empty row)
    quint32 work[3] = {}; // scratch for the SFF reader and writer
    SpriteInfo info;
    SpriteSize size;

    // A row that shows nothing: a new empty row is not own and links to 0,
    // but it is no real link and never inherits an owner's data.
    bool isEmptyRow() const { return !info.own && (size.width == 0 || size.height == 0); }
};
