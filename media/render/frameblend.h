#pragma once
// How an animation frame's blending is drawn: the canvas and the two-layer
// preview of the state wizards paint a frame's sprite the same way.

#include <QImage>
#include <QVector>

class QPainter;

// True when the blending needs composition modes that only the raster paint
// engine has (the OpenGL engine lacks Multiply, Lighten and Difference).
inline bool blendNeedsRaster(int trans)
{
    return trans != 0;
}

// Draws the image at (0, 0) in the painter's current transform by a frame's
// blending: 0 normal; odd additive (what lies below is first darkened to
// dst / 256 when dst is below full, then the sprite is added at opacity
// src / 256); other values subtractive (below minus sprite, floored at 0).
// An indexed image's colour table is set to palette (when not empty) for the
// passes that show its colours and is left so; the darkening pass changes the
// table only, never the pixels. The painter's composition mode and opacity are
// restored.
void drawBlendedFrame(QPainter* painter, QImage& image, const QVector<QRgb>& palette, int trans, int src, int dst);
