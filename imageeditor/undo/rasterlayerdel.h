#pragma once
// A layer removed from the list: the inverse of RasterLayerAdd. Undo puts the
// layer back on top of the list.

#include "imageeditor/undo/rasterlayeradd.h"

class RasterLayerDel : public RasterLayerAdd
{
public:
    using RasterLayerAdd::RasterLayerAdd;

    void undo() override { RasterLayerAdd::apply(); }

protected:
    void apply() override { RasterLayerAdd::undo(); }
};
