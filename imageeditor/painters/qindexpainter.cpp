#include "imageeditor/painters/qindexpainter.h"

#include <QImage>

uchar QIndexPainter::indexAt(const QPoint& p) const
{
    return contains(p.x(), p.y()) ? m_target->constScanLine(p.y())[p.x()] : 0;
}

bool QIndexPainter::canPaint(int x, int y) const
{
    return m_remap.isEmpty() || m_remap.contains(m_target->constScanLine(y)[x]);
}

// Outside the picture no index can match, so a fill there stops at once.
unsigned int QIndexPainter::pixel(int x, int y) const
{
    return contains(x, y) ? m_target->constScanLine(y)[x] : 0xFFFFFFFFu;
}

void QIndexPainter::setPixel(int x, int y)
{
    uchar* byte = m_target->scanLine(y) + x;
    if (m_remap.isEmpty())
        *byte = uchar(m_color);
    else
        *byte = m_remap.value(*byte, *byte);
}
