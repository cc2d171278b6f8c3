#pragma once
// A layer made of one image; every pixel change is recorded on the canvas's
// undo stack before it is made.

#include "imageeditor/layers/qimagelayer.h"

class QRasterLayer : public QImageLayer
{
public:
    explicit QRasterLayer(QImageCanvas* canvas);

    QImageLayer* clone() const override;
    void draw(QPainter* painter) const override;
    void adaptToPalette(const QRGBPal* current, const QRGBPal* target) override;
    QImage rotated(float angle, unsigned int fill, int filter, const TransformProgress& progress) const override;
    QImage resized(const QSize& size, int filter, const TransformProgress& progress) const override;
    QImage reshaped(int format, QImagePalette* palette, const QSize& size, const QImageAnchor& anchor,
                    unsigned int fill) const override;
    QRect contentRect() const override;
};
