/*
 * Exchanges a layer's opacity with the saved one, and relies on others to keep the layer alive.
 */
#pragma once
// Swaps a layer's opacity.

#include "imageeditor/undo/imageswapcommand.h"

class QImageLayer;

class ImageLayerOpacity : public ImageSwapCommand<QImageLayer, double>
{
public:
    using ImageSwapCommand::ImageSwapCommand;

protected:
    double current() const override;
    void restore(const double& value) override;
};
