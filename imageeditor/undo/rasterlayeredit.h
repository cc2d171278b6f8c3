#pragma once
// Swaps a layer's pixels with a full copy taken before a change. It holds no
// reference: it is only undone or redone while its layer is in the list.

#include "imageeditor/undo/imageswapcommand.h"
#include <QImage>

class QImageLayer;

class RasterLayerEdit : public ImageSwapCommand<QImageLayer, QImage>
{
public:
    using ImageSwapCommand::ImageSwapCommand;

    // The bytes of the pixels it keeps.
    qint64 heldBytes() const { return m_saved.sizeInBytes(); }

protected:
    QImage current() const override;
    void restore(const QImage& value) override;
};
