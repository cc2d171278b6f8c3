#pragma once
// The part of a sprite that callers read and write as one value.

#include <QtGlobal>

struct SpriteInfo
{
    bool own = false;    // owns its image data; false = shows the image of `link`
    qint16 x = 0;        // axis in image pixels
    qint16 y = 0;
    quint16 group = 0;   // identity, handled as unsigned 16-bit values
    quint16 number = 0;
    quint16 link = 0;    // meaningful only when not own
    quint16 palette = 0; // index into the palette list
    quint16 flags = 0;   // SFF sprite flags as the file gives them

    // An axis coordinate kept to the field's range: a sum beyond it stops at
    // the edge instead of wrapping the sprite to the far side of the canvas.
    static qint16 clampAxis(int value) { return qint16(qBound(-32768, value, 32767)); }

    bool operator==(const SpriteInfo& o) const
    {
        return own == o.own && x == o.x && y == o.y && group == o.group && number == o.number
            && link == o.link && palette == o.palette && flags == o.flags;
    }
    bool operator!=(const SpriteInfo& o) const { return !(*this == o); }
};
