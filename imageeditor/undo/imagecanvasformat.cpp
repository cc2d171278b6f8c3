/*
 * Reads and sets the canvas format for the base class, which swaps it.
 */
#include "imageeditor/undo/imagecanvasformat.h"

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/qimagecanvas.h"

int ImageCanvasFormat::current() const { return m_target->format(); }

void ImageCanvasFormat::restore(const int& value) { m_target->setFormat(value, false); }
