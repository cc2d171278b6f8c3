#pragma once
// The part of a palette that callers read and write as one value.

#include <QtGlobal>

struct PaletteInfo
{
    quint8 own = 0;      // holds its own colours; 0 = uses those of `link`
    qint16 group = 0;    // identity, shown signed; group 1 holds the character palettes
    qint16 number = 0;
    quint16 link = 0;    // meaningful only when not own
    quint16 colors = 0;  // 32 or 256: the entries an SFF file stores

    bool operator==(const PaletteInfo& o) const
    {
        return own == o.own && group == o.group && number == o.number && link == o.link && colors == o.colors;
    }
    bool operator!=(const PaletteInfo& o) const { return !(*this == o); }
};
