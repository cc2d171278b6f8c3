/*
 * Supplies image documents with a colour table that tests rewrite directly through its public
 * fields. Each lookup reads those fields at call time, so an entry changed after a canvas is built
 * is seen by the next lookup.
 */
#pragma once
// A palette for the image document tests: 256 entries, entry i = (i, 255 - i,
// i / 2) opaque unless changed, with a plain nearest-colour search.

#include "imageeditor/qimagepalette.h"
#include "sprites/palettes/qrgbpal.h"

#include <climits>

class TestPalette : public QImagePalette
{
public:
    TestPalette()
    {
        for (int i = 0; i < 256; ++i)
            pal[i] = QRGBA(uchar(i), uchar(255 - i), uchar(i / 2), 255);
    }

    QRGBPal pal;
    uchar fg = 1;
    uchar bg = 0;

    uchar backgroundIndex() const override { return bg; }
    uchar foregroundIndex() const override { return fg; }
    QRgb color(uchar index) const override { return pal[index].toQRgb(); }
    uchar nearestIndex(const QColor& c) const override
    {
        int best = 0;
        long bestDistance = LONG_MAX;
        for (int i = 0; i < 256; ++i) {
            const long dr = pal[i].red - c.red(), dg = pal[i].green - c.green(), db = pal[i].blue - c.blue();
            const long d = dr * dr + dg * dg + db * db;
            // The strict comparison keeps the lowest index on a tie: with entries 3 and 4 equal,
            // asking for their colour gives 3. Alpha plays no part in the distance.
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        return uchar(best);
    }
    void setForegroundIndex(uchar index) override { fg = index; }
    void setBackgroundIndex(uchar index) override { bg = index; }
    // Points into pal, so it is valid while this object lives.
    const QRGBA* colors() const override { return pal.entries; }
    void copyPalette(QRGBA out[256]) const override
    {
        for (int i = 0; i < 256; ++i)
            out[i] = pal[i];
    }
};
