/*
 * Supplies the colour step of a pen stroke and leaves the dab or line to the base class. The index
 * is read at each call, so a palette choice applies from the next segment.
 */
#include "imageeditor/tools/qpentool.h"

#include "imageeditor/painters/qimagepainter.h"
#include "imageeditor/qimagecanvas.h"
#include "imageeditor/qimagepalette.h"

#include <QSlider>

QPenTool::QPenTool(QImageCanvas* canvas) : QBasePenTool(canvas) { setOptionWidget(createSlider()); }

void QPenTool::apply(const QPoint& p, QImagePainter* painter)
{
    const QImagePalette* palette = m_canvas->palette();
    painter->setColor(m_leftButton ? palette->foregroundIndex() : palette->backgroundIndex());
    dabOrLine(p, painter);
}
