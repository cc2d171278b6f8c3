#pragma once
// One palette of the archive.

#include "sprites/model/paletteinfo.h"
#include "sprites/palettes/qrgbpal.h"

struct PaletteItem
{
    PaletteInfo info;
    QRGBPal data;         // every entry opaque black until set
    quint32 work[2] = {}; // SFF file offset and length; also a use counter
};
