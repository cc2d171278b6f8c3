/*
 * Inserts the layer on apply() and removes it on revert(). Its own reference keeps the layer alive
 * while it is off the list.
 */
#include "imageeditor/undo/rasterlayeradd.h"

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/qimagecanvas.h"

RasterLayerAdd::RasterLayerAdd(QImageCanvas* canvas, QImageLayer* layer) : m_canvas(canvas), m_layer(layer)
{
    m_layer->addRef();
}

RasterLayerAdd::~RasterLayerAdd() { m_layer->release(); }

void RasterLayerAdd::revert() { m_canvas->layers()->remove(m_layer, false); }

void RasterLayerAdd::apply() { m_canvas->layers()->insert(m_layer, false); }
