#pragma once
// Painter of RGBA pictures: colours are 32-bit values; the remap table works
// on the palette indexes nearest to the pixels' opaque colours.

#include "imageeditor/painters/qimagepainter.h"

class QRGBAPainter : public QImagePainter
{
public:
    using QImagePainter::QImagePainter;

    void setColor(uchar index) override;
    uchar indexAt(const QPoint& p) const override;
    bool canPaint(int x, int y) const override;
    unsigned int pixel(int x, int y) const override;
    void setPixel(int x, int y) override;

private:
    uchar nearestOpaque(const QImage* image, int x, int y) const;
};
