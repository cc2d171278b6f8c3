#pragma once
// Swaps the canvas format; the layers' pixels come back through their own edits.

#include "imageeditor/undo/imageswapcommand.h"

class QImageCanvas;

class ImageCanvasFormat : public ImageSwapCommand<QImageCanvas, int>
{
public:
    using ImageSwapCommand::ImageSwapCommand;

protected:
    int current() const override;
    void restore(const int& value) override;
};
