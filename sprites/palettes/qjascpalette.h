#pragma once
// Paint Shop Pro palette text ("JASC-PAL", "0100", a count, then one
// "red green blue [alpha]" line per entry).

#include "sprites/palettes/qabstractpalette.h"

class QJascPalette : public QAbstractPalette
{
public:
    bool load(QIODevice* device, uchar* data) override;
};
