#pragma once
// A layer added to the list. Holds one reference to the layer for as long as
// the command exists.

#include "core/shared/undocommand.h"

class QImageCanvas;
class QImageLayer;

class RasterLayerAdd : public UndoCommand
{
public:
    RasterLayerAdd(QImageCanvas* canvas, QImageLayer* layer);
    ~RasterLayerAdd() override;

protected:
    void apply() override;
    void revert() override;

    QImageCanvas* m_canvas;
    QImageLayer* m_layer;
};
