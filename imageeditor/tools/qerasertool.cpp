/*
 * Draws each dab or line in the background index, narrowed by a remap unless the left button began
 * the stroke.
 */
#include "imageeditor/tools/qerasertool.h"

#include "imageeditor/painters/qimagepainter.h"
#include "imageeditor/qimagecanvas.h"
#include "imageeditor/qimagepalette.h"

#include <QSlider>

QEraserTool::QEraserTool(QImageCanvas* canvas) : QBasePenTool(canvas) { setOptionWidget(createSlider()); }

void QEraserTool::apply(const QPoint& p, QImagePainter* painter)
{
    const QImagePalette* palette = m_canvas->palette();
    if (!m_leftButton)
        painter->setRemap(palette->foregroundIndex(), palette->backgroundIndex());
    painter->setColor(palette->backgroundIndex());
    dabOrLine(p, painter);
    // The canvas's painter is shared, so a remap left set would reach later drawing.
    painter->clearRemap();
}
