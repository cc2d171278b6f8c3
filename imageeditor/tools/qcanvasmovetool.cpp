/*
 * Drags the view by setting the canvas position from the press state kept in the base class;
 * pixels and undo history stay untouched.
 */
#include "imageeditor/tools/qcanvasmovetool.h"

#include "imageeditor/qimagecanvas.h"

#include <QCursor>
#include <QWidget>

QCanvasMoveTool::QCanvasMoveTool(QImageCanvas* canvas) : QImageTool(canvas) { setOptionWidget(new QWidget); }

void QCanvasMoveTool::mousePress(QImageToolEvent& event, QCursor& cursor)
{
    QImageTool::mousePress(event, cursor);
    m_startPosition = m_canvas->position();
    cursor = QCursor(Qt::ClosedHandCursor);
}

void QCanvasMoveTool::mouseMove(QImageToolEvent& event, QCursor& cursor)
{
    if (!m_pressed) {
        cursor = QCursor(Qt::OpenHandCursor);
        return;
    }
    // Measured from the press, not the last move, so no error builds up: start 10, press at 100,
    // mouse at 130 gives 40.
    const QPoint p = m_startPosition + event.pos - m_pressPos;
    m_canvas->setPosition(p.x(), p.y());
    cursor = QCursor(Qt::ClosedHandCursor);
}

void QCanvasMoveTool::mouseRelease(QImageToolEvent&, QCursor& cursor)
{
    m_pressed = false;
    cursor = QCursor(Qt::OpenHandCursor);
}
