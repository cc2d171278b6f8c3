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
    void rotate(float angle, unsigned int fill, int filter) override;
    void setSize(const QSize& size, const QImageAnchor& anchor, unsigned int fill) override;
    void resize(const QSize& size, int filter) override;
    void setFormat(int format, QImagePalette* palette) override;
    QRect contentRect() const override;
};
