#pragma once
// A layer added to the list. Holds one reference to the layer for as long as
// the command exists.

#include "imageeditor/undo/imageundocommand.h"

class QImageCanvas;
class QImageLayer;

class RasterLayerAdd : public ImageUndoCommand
{
public:
    RasterLayerAdd(QImageCanvas* canvas, QImageLayer* layer);
    ~RasterLayerAdd() override;

    void undo() override;

protected:
    void apply() override;

    QImageCanvas* m_canvas;
    QImageLayer* m_layer;
};
