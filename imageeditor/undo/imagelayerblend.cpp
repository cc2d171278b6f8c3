/*
 * Connects the generic swap to a layer: one method reads its composition mode, the other sets a
 * saved one.
 */
#include "imageeditor/undo/imagelayerblend.h"

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/qimagecanvas.h"

QPainter::CompositionMode ImageLayerBlend::current() const { return m_target->compositionMode(); }

void ImageLayerBlend::restore(const QPainter::CompositionMode& value) { m_target->setCompositionMode(value, false); }
