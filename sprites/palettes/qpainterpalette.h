#pragma once
// Corel Painter colour-set text ("ROWS" header, then lines such as
// "R: 12, G: 34, B: 56"), one entry per matching line.

#include "sprites/palettes/qabstractpalette.h"

class QPainterPalette : public QAbstractPalette
{
public:
    bool load(QIODevice* device, uchar* data) override;
};
