/*
 * Supplies the pixel access for pictures whose bytes are palette indexes, so the paint colour is
 * the index itself and no palette lookup is needed.
 */
#pragma once
// Painter of indexed pictures: colours are palette indexes.

#include "imageeditor/painters/qimagepainter.h"

class QIndexPainter : public QImagePainter
{
public:
    using QImagePainter::QImagePainter;

    void setColor(uchar index) override { m_color = index; }
    uchar indexAt(const QPoint& p) const override;
    bool canPaint(int x, int y) const override;
    unsigned int pixel(int x, int y) const override;
    void setPixel(int x, int y) override;
};
