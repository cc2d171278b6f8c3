/*
 * Holds the state that the kinds of layer share: reference count, name, blend mode, opacity and
 * pixels. An undoable setter first pushes a command holding the old value on the canvas's undo
 * stack, then stores the new one. Changes of blend mode and opacity also emit the canvas's
 * layerChanged; a new name or image emits nothing here.
 */
#include "imageeditor/layers/qimagelayer.h"

#include "imageeditor/qimagecanvas.h"
#include "imageeditor/undo/imagelayerblend.h"
#include "imageeditor/undo/imagelayername.h"
#include "imageeditor/undo/imagelayeropacity.h"

QImageLayer::QImageLayer(QImageCanvas* canvas) : m_canvas(canvas) {}

void QImageLayer::release()
{
    // A layer starts with one reference, so a single release without an addRef deletes it; the
    // pointer must not be used afterwards.
    if (--m_refs <= 0)
        delete this;
}

void QImageLayer::setName(const QString& name, bool undoable)
{
    if (undoable)
        m_canvas->undoStack()->push(new ImageLayerName(this, m_name));
    m_name = name;
}

void QImageLayer::setCompositionMode(QPainter::CompositionMode mode, bool undoable)
{
    if (undoable)
        m_canvas->undoStack()->push(new ImageLayerBlend(this, m_mode));
    m_mode = mode;
    emit m_canvas->layerChanged();
}

void QImageLayer::setOpacity(double opacity, bool undoable)
{
    if (undoable)
        m_canvas->undoStack()->push(new ImageLayerOpacity(this, m_opacity));
    m_opacity = opacity;
    emit m_canvas->layerChanged();
}

void QImageLayer::setImage(QImage image)
{
    m_image = std::move(image);
    // Changing a shared image copies its pixels, which may find no memory and
    // leave the layer null: only a table that is there is dropped.
    if (m_image.format() == QImage::Format_Indexed8 && m_image.colorCount() > 0)
        m_image.setColorCount(0);
}

void QImageLayer::replaceImage(const QImage& image)
{
    m_canvas->pushLayerEdit(this);
    setImage(image);
}

void QImageLayer::draw(QPainter* painter) const
{
    // Only sets up the painter, which keeps both settings after the call; the subclass draws the
    // pixels.
    painter->setCompositionMode(m_mode);
    painter->setOpacity(m_opacity);
}
