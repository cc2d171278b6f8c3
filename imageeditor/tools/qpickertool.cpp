/*
 * Takes the palette index under m_lastPoint when a button is released and makes it the foreground
 * or background choice. The release stores its button in m_button before calling apply(), which is
 * virtual, so a derived tool can act on the same pixel differently.
 */
#include "imageeditor/tools/qpickertool.h"

#include "imageeditor/painters/qimagepainter.h"
#include "imageeditor/qimagecanvas.h"
#include "imageeditor/qimagepalette.h"

#include <QCursor>
#include <QWidget>
#include <cmath>

QPickerTool::QPickerTool(QImageCanvas* canvas) : QImageTool(canvas) { setOptionWidget(new QWidget); }

void QPickerTool::mouseMove(QImageToolEvent&, QCursor& cursor) { cursor = QCursor(Qt::BlankCursor); }

void QPickerTool::mouseRelease(QImageToolEvent& event, QCursor&)
{
    m_pressed = false;
    m_button = event.button;
    // Off the picture there is no pixel: the painter would answer index 0,
    // which must not become a colour choice or a fill.
    QImagePainter* painter = m_canvas->painter();
    if (painter && onCanvas(m_lastPoint))
        apply(painter);
}

void QPickerTool::apply(QImagePainter* painter)
{
    const uchar index = painter->indexAt(m_lastPoint);
    if (m_button == Qt::LeftButton)
        m_canvas->palette()->setForegroundIndex(index);
    else if (m_button == Qt::RightButton)
        m_canvas->palette()->setBackgroundIndex(index);
}

void QPickerTool::paintOverlay(QPainter* painter, int x, int y, double scale)
{
    // Moves the cross from the pixel's corner to its middle: at scale 5 the offset is 2, the
    // centre of 0 to 4.
    const int c = int(std::floor(0.5 * scale));
    drawCross(painter, x + c, y + c);
}
