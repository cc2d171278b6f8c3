/*
 * Reads and sets the layer's name, the two steps the swap needs.
 */
#include "imageeditor/undo/imagelayername.h"

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/qimagecanvas.h"

QString ImageLayerName::current() const { return m_target->name(); }

void ImageLayerName::restore(const QString& value) { m_target->setName(value, false); }
