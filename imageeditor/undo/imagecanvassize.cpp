/*
 * Reads and sets the canvas size, using the anchor at (0, 0) when restoring.
 */
#include "imageeditor/undo/imagecanvassize.h"

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/qimagecanvas.h"

QSize ImageCanvasSize::current() const { return m_target->size(); }

void ImageCanvasSize::restore(const QSize& value) { m_target->setSize(value, QImageAnchor::at(QPoint(0, 0)), false); }
