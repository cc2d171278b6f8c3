/*
 * Swaps the layer's whole image, so one full picture stays saved after each swap.
 */
#include "imageeditor/undo/rasterlayeredit.h"

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/qimagecanvas.h"

QImage RasterLayerEdit::current() const { return m_target->image(); }

void RasterLayerEdit::restore(const QImage& value) { m_target->setImage(value); }
