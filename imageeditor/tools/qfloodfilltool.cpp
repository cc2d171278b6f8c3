/*
 * Fills from m_lastPoint, which the press has set.
 */
#include "imageeditor/tools/qfloodfilltool.h"

#include "imageeditor/painters/qimagepainter.h"
#include "imageeditor/qimagecanvas.h"
#include "imageeditor/qimagepalette.h"

QFloodFillTool::QFloodFillTool(QImageCanvas* canvas) : QPickerTool(canvas) {}

void QFloodFillTool::apply(QImagePainter* painter)
{
    // The old pixels must be recorded before floodFill changes them.
    m_canvas->pushLayerEdit(m_canvas->currentLayer());
    painter->setColor(m_canvas->palette()->foregroundIndex());
    painter->floodFill(m_lastPoint);
    emit layerChanged();
}
