/*
 * Passes a renderer's size, repaint and cursor requests to its host widget, and copes with having
 * none.
 */
#include "media/render/qrenderer.h"

QRenderer::~QRenderer() = default;

QSize QRenderer::viewSize() const
{
    return widget ? widget->size() : m_lastSize;
}

void QRenderer::requestUpdate()
{
    if (widget)
        widget->update();
}

void QRenderer::repaintNow()
{
    if (widget)
        widget->repaint();
}

void QRenderer::setHostCursor(Qt::CursorShape shape)
{
    if (widget)
        widget->setCursor(shape);
}
