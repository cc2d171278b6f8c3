#pragma once
// Microsoft RIFF palette ("RIFF" ... "PAL data"): entries of red, green, blue
// and a flags byte, the first file entry being the last palette entry.

#include "sprites/palettes/qabstractpalette.h"

class QRIFFPalette : public QAbstractPalette
{
public:
    bool load(QIODevice* device, uchar* data) override;
};
