#pragma once
// A layer removed from the list: the inverse of RasterLayerAdd. Undo puts the
// layer back on top of the list.

#include "imageeditor/undo/rasterlayeradd.h"

class RasterLayerDel : public RasterLayerAdd
{
public:
    using RasterLayerAdd::RasterLayerAdd;

protected:
    void apply() override { RasterLayerAdd::revert(); }
    void revert() override { RasterLayerAdd::apply(); }
};
