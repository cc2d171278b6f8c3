/*
 * Gives the painter access to pictures of one byte per pixel. indexAt and pixel check the bounds
 * themselves; canPaint and setPixel rely on the caller having done so.
 */
#include "imageeditor/painters/qindexpainter.h"

#include <QImage>

uchar QIndexPainter::indexAt(const QPoint& p) const
{
    return contains(p.x(), p.y()) ? m_target->constScanLine(p.y())[p.x()] : 0;
}

bool QIndexPainter::canPaint(int x, int y) const
{
    return m_remap.isEmpty() || m_remap.contains(remapInput()->constScanLine(y)[x]);
}

// Outside the picture no index can match, so a fill there stops at once.
unsigned int QIndexPainter::pixel(int x, int y) const
{
    return contains(x, y) ? m_target->constScanLine(y)[x] : 0xFFFFFFFFu;
}

void QIndexPainter::setPixel(int x, int y)
{
    if (m_remap.isEmpty()) {
        m_target->scanLine(y)[x] = uchar(m_color);
        return;
    }
    // With 3 to 7 and 7 to 3 mapped, a source pixel of 3 gives 7 however often it is painted, as
    // long as the source is a separate picture.
    const uchar from = remapInput()->constScanLine(y)[x];
    m_target->scanLine(y)[x] = m_remap.value(from, from);
}
