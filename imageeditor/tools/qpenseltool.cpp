/*
 * Paints on a private copy of the selection mask and hands the result back to the canvas after
 * each step. A press reloads the copy and picks the mono colour, then the base pen's stroke
 * arrives through drawTo().
 */
#include "imageeditor/tools/qpenseltool.h"

#include "imageeditor/painters/qimagepainter.h"
#include "imageeditor/qimagecanvas.h"
#include "imageeditor/qimagepalette.h"

#include <QSlider>

QPenSelTool::QPenSelTool(QImageCanvas* canvas)
    : QBasePenTool(canvas),
      m_monoPalette(new QMonoPalette),
      m_monoPainter(canvas->createPainter(QImageCanvas::Indexed, m_monoPalette))
{
    setOptionWidget(createSlider());
}

QPenSelTool::~QPenSelTool()
{
    // The painter was created with the palette, so it goes first.
    delete m_monoPainter;
    delete m_monoPalette;
}

void QPenSelTool::activate() { m_workMask = m_canvas->selection()->mask(); }

void QPenSelTool::deactivate() { m_canvas->selection()->setMasked(true); }

void QPenSelTool::mousePress(QImageToolEvent& event, QCursor& cursor)
{
    // The canvas replaces its mask whenever its size changes, so a stroke
    // starts from the mask in force, never from one of an earlier size.
    m_workMask = m_canvas->selection()->mask();
    // Only the right button paints the mask's background index; other buttons paint the
    // foreground. Both are set before the base class handles the press.
    const bool deselect = event.button == Qt::RightButton;
    m_canvas->selection()->setMasked(deselect);
    m_monoPainter->setColor(deselect ? m_monoPalette->backgroundIndex() : m_monoPalette->foregroundIndex());
    QBasePenTool::mousePress(event, cursor);
}

void QPenSelTool::drawTo(const QPoint& p)
{
    m_monoPainter->setSize(penSize());
    m_monoPainter->setImage(&m_workMask);
    dabOrLine(p, m_monoPainter);
    // The next segment starts from this point, so it moves only after the line is drawn.
    m_lastPoint = p;
    m_canvas->selection()->setMask(m_workMask);
    emit layerChanged();
}
