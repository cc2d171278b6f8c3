#pragma once
// Adobe Color Swatch: big-endian records of a colour space and four words;
// only the first (version 1) section is read.

#include "sprites/palettes/qabstractpalette.h"

class QACOPalette : public QAbstractPalette
{
public:
    bool load(QIODevice* device, uchar* data) override;
};
