/*
 * Tracks the drag as a distance in canvas pixels, draws it as a frame and turns it into a
 * selection at the release.
 */
#include "imageeditor/tools/qrectseltool.h"

#include "imageeditor/qimagecanvas.h"

#include <QCursor>
#include <QWidget>

QRectSelTool::QRectSelTool(QImageCanvas* canvas) : QImageTool(canvas) { setOptionWidget(new QWidget); }

void QRectSelTool::mouseMove(QImageToolEvent& event, QCursor& cursor)
{
    m_dragSize = event.canvasPos - m_lastPoint;
    cursor = QCursor(Qt::BlankCursor);
}

void QRectSelTool::mouseRelease(QImageToolEvent& event, QCursor&)
{
    m_pressed = false;
    m_dragSize = event.canvasPos - m_lastPoint;
    if (m_dragSize.isNull())
        m_canvas->selection()->selectRect(QRect(0, 0, m_canvas->width(), m_canvas->height()));
    else
        m_canvas->selection()->selectRect(rectBetween(m_lastPoint, event.canvasPos));
    emit layerChanged();
}

void QRectSelTool::paintOverlay(QPainter* painter, int x, int y, double scale)
{
    if (!m_pressed) {
        drawCross(painter, x, y);
        return;
    }
    // Works back from the mouse to the press point in widget pixels: at scale 4, a drag of (3, 2)
    // ending at (100, 80) starts at (88, 72).
    const QPoint start(x - qRound(scale * m_dragSize.x()), y - qRound(scale * m_dragSize.y()));
    drawFrame(painter, rectBetween(start, QPoint(x, y)));
}
