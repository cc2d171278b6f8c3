/*
 * Gives the painter access to 32-bit pixels. Plain painting writes the palette colour chosen in
 * setColor; with a remap table, a pixel is first matched to its nearest palette index, and the
 * colour of the mapped index is written.
 */
#include "imageeditor/painters/qrgbapainter.h"

#include "imageeditor/qimagepalette.h"

#include <QColor>
#include <QImage>

namespace {
inline QRgb* wordAt(QImage* image, int x, int y) { return reinterpret_cast<QRgb*>(image->scanLine(y)) + x; }
inline QRgb readWord(const QImage* image, int x, int y)
{
    return reinterpret_cast<const QRgb*>(image->constScanLine(y))[x];
}
} // namespace

void QRGBAPainter::setColor(uchar index) { m_color = m_palette->color(index); }

uchar QRGBAPainter::nearestOpaque(const QImage* image, int x, int y) const
{
    const QRgb v = readWord(image, x, y);
    // Alpha is dropped, so a translucent pixel matches the same index as an opaque one of its
    // colour.
    return m_palette->nearestIndex(QColor(qRed(v), qGreen(v), qBlue(v)));
}

uchar QRGBAPainter::indexAt(const QPoint& p) const
{
    return contains(p.x(), p.y()) ? nearestOpaque(m_target, p.x(), p.y()) : 0;
}

bool QRGBAPainter::canPaint(int x, int y) const
{
    return m_remap.isEmpty() || m_remap.contains(nearestOpaque(remapInput(), x, y));
}

// The caller checks the bounds. Alpha is part of the value, so a fill stops where only the opacity
// differs.
unsigned int QRGBAPainter::pixel(int x, int y) const { return readWord(m_target, x, y); }

void QRGBAPainter::setPixel(int x, int y)
{
    if (m_remap.isEmpty()) {
        *wordAt(m_target, x, y) = m_color;
        return;
    }
    const uchar from = nearestOpaque(remapInput(), x, y);
    *wordAt(m_target, x, y) = m_palette->color(m_remap.value(from, from));
}
