#pragma once
// Adobe Color Table: 256 red, green, blue triples, the last one being entry 0.

#include "sprites/palettes/qabstractpalette.h"

class QACTPalette : public QAbstractPalette
{
public:
    bool load(QIODevice* device, uchar* data) override;
};
