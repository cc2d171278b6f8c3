#pragma once
// Adobe Swatch Exchange ("ASEF"): big-endian blocks; colour entries in the
// RGB, CMYK and grey models are read, everything else is passed over.

#include "sprites/palettes/qabstractpalette.h"

class QASEPalette : public QAbstractPalette
{
public:
    bool load(QIODevice* device, uchar* data) override;
};
