/*
 * Trades a layer's composition mode with a saved one through a plain pointer, so the layer must
 * exist whenever the command runs.
 */
#pragma once
// Swaps a layer's composition mode.

#include "imageeditor/undo/imageswapcommand.h"
#include <QPainter>

class QImageLayer;

class ImageLayerBlend : public ImageSwapCommand<QImageLayer, QPainter::CompositionMode>
{
public:
    using ImageSwapCommand::ImageSwapCommand;

protected:
    QPainter::CompositionMode current() const override;
    void restore(const QPainter::CompositionMode& value) override;
};
