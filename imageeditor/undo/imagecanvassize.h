#pragma once
// Swaps the canvas size; the layers' pixels come back through their own edits.

#include "imageeditor/undo/imageswapcommand.h"
#include <QSize>

class QImageCanvas;

class ImageCanvasSize : public ImageSwapCommand<QImageCanvas, QSize>
{
public:
    using ImageSwapCommand::ImageSwapCommand;

protected:
    QSize current() const override;
    void restore(const QSize& value) override;
};
