/*
 * Exchanges a layer's name with the saved one; it takes no reference to keep the layer alive.
 */
#pragma once
// Swaps a layer's name.

#include "imageeditor/undo/imageswapcommand.h"
#include <QString>

class QImageLayer;

class ImageLayerName : public ImageSwapCommand<QImageLayer, QString>
{
public:
    using ImageSwapCommand::ImageSwapCommand;

protected:
    QString current() const override;
    void restore(const QString& value) override;
};
