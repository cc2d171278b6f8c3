#pragma once
// Resizing, pixel-art magnification, rotation and cropping of 8-bit indexed and
// 32-bit images. 8-bit images are read through the palette given and computed
// colours are mapped back to its nearest entries; results carry no colour table.

#include "sprites/palettes/qrgbpal.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>

enum ScaleMode : int {
    ScaleNearest = 0,
    ScaleBilinear = 1,
    ScaleEpxNearest = 2,
    ScaleEpxBilinear = 3,
    ScaleHqNearest = 4,
    ScaleHqBilinear = 5,
};

// Whether the mode magnifies by 2, 3 or 4 through working images first (EPX
// and the hq filters), which take memory and time beside the result.
inline bool magnifiesFirst(int mode)
{
    return mode >= ScaleEpxNearest && mode <= ScaleHqBilinear;
}

// Told the source rows done and the rows in all between bands of a long
// filter's work; false cancels it, and the transform gives a null image.
using TransformProgress = std::function<bool(qint64 done, qint64 total)>;

QImage scaleImage(const QImage& image, const QSize& target, const QRGBPal& palette, int mode,
                  const TransformProgress& progress = {});
// What a scale by the mode allocates at most beside its result, in bytes: the
// magnified working images of EPX, the copies of the source and the
// magnified working images of the hq filters, 0 for the modes that need only
// the result.
qint64 scaleWorkBytes(const QSize& source, const QSize& target, int bytesPerPixel, int mode);
QImage scaleNearest(const QImage& image, const QSize& target);
QImage scaleBilinear(const QImage& image, const QSize& target, const QRGBPal& palette);
// Magnify by 2, 3 or 4 (by the larger of the two ratios), then step to the
// exact size with the final mode (0 nearest, 1 bilinear) when it differs.
QImage scaleScaleNx(const QImage& image, const QSize& target, const QRGBPal& palette, int finalMode,
                    const TransformProgress& progress = {});
QImage scaleHqx(const QImage& image, const QSize& target, const QRGBPal& palette, int finalMode,
                const TransformProgress& progress = {});

QImage scale2xIndexed(const QImage& image);
QImage scale2xRgb(const QImage& image);
QImage scale3xIndexed(const QImage& image);
QImage scale3xRgb(const QImage& image);

// The image on a canvas of the size, its top-left corner at the offset;
// uncovered pixels get the fill value (its low byte for an 8-bit image).
// Null when the memory for it is not there.
QImage placeImage(const QImage& image, const QSize& size, const QPoint& offset, quint32 fill);

// Onto a canvas that holds the whole rotated image; uncovered pixels get the
// fill value (its low byte for an 8-bit image).
QImage rotateImage(const QImage& image, float angle, quint32 fill);
// The size of the canvas rotateImage makes for an image of the size.
QSize rotatedSize(const QSize& size, float angle);

// The box of the content pixels: non-zero indexes, or 32-bit values other than
// that of pixel (0, 0). Without content: left = top = 100000, right = bottom = 0.
QRect contentRect(const QImage& image);
// Crops the image to its content and sets offset to where the content began;
// false, changing nothing, when there is nothing to crop.
bool trimImage(QImage& image, QPoint& offset);
