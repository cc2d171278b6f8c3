/*
 * Turns a press and the moves after it into one stroke on the current layer. Press and move both
 * go through drawTo, which fetches the canvas's painter, sets the pen size and leaves the drawing
 * to the subclass's apply. A subclass must call createSlider before any of this, since penSize
 * reads the slider.
 */
#include "imageeditor/tools/qbasepentool.h"

#include "imageeditor/painters/qimagepainter.h"
#include "imageeditor/qimagecanvas.h"

#include <QCursor>
#include <QSlider>
#include <QtMath>

QBasePenTool::QBasePenTool(QImageCanvas* canvas) : QImageTool(canvas) {}

QSlider* QBasePenTool::createSlider(QWidget* parent)
{
    m_sizeSlider = new QSlider(Qt::Vertical, parent);
    m_sizeSlider->setRange(MinSize, MaxSize);
    m_sizeSlider->setValue(MinSize);
    m_sizeSlider->setFixedHeight(120);
    return m_sizeSlider;
}

int QBasePenTool::penSize() const { return m_sizeSlider->value(); }

bool QBasePenTool::keyPress(Qt::KeyboardModifiers, int key)
{
    const int size = penSize();
    if (key == Qt::Key_Plus && size < MaxSize) {
        m_sizeSlider->setValue(size + 1);
        return true;
    }
    // At either end of the range the key changes nothing and false is returned.
    if (key == Qt::Key_Minus && size > MinSize) {
        m_sizeSlider->setValue(size - 1);
        return true;
    }
    return false;
}

void QBasePenTool::mousePress(QImageToolEvent& event, QCursor& cursor)
{
    // The base sets m_lastPoint to the press point, which makes the first dabOrLine a dab.
    QImageTool::mousePress(event, cursor);
    m_leftButton = event.button == Qt::LeftButton;
    m_control = event.modifiers.testFlag(Qt::ControlModifier);
    // Recorded before drawTo, which changes the pixels.
    if (m_canvas->currentLayer() && paintsLayer())
        m_canvas->pushLayerEdit(m_canvas->currentLayer());
    drawTo(event.canvasPos);
}

void QBasePenTool::mouseMove(QImageToolEvent& event, QCursor& cursor)
{
    if (m_pressed)
        drawTo(event.canvasPos);
    cursor = QCursor(Qt::BlankCursor);
}

void QBasePenTool::drawTo(const QPoint& p)
{
    QImagePainter* painter = m_canvas->painter();
    if (!painter)
        return;
    painter->setSize(penSize());
    apply(p, painter);
    m_lastPoint = p;
    emit layerChanged();
}

void QBasePenTool::apply(const QPoint&, QImagePainter*) {}

void QBasePenTool::dabOrLine(const QPoint& p, QImagePainter* painter) const
{
    if (p == m_lastPoint)
        painter->fillRect(p);
    else
        painter->drawLine(m_lastPoint, p);
}

void QBasePenTool::paintOverlay(QPainter* painter, int x, int y, double scale)
{
    // One pixel is added on each side: size 3 at scale 8 gives n = 26, from x - 1 to x + 24.
    const int n = qRound(scale * penSize() + 2.0);
    drawFrame(painter, rectBetween(QPoint(x - 1, y - 1), QPoint(x + n - 2, y + n - 2)));
}
