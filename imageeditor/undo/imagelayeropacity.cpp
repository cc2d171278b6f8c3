/*
 * Reads the layer's opacity and puts a saved one back for the base class.
 */
#include "imageeditor/undo/imagelayeropacity.h"

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/qimagecanvas.h"

double ImageLayerOpacity::current() const { return m_target->opacity(); }

void ImageLayerOpacity::restore(const double& value) { m_target->setOpacity(value, false); }
