/*
 * Runs the renderer's painting from a plain widget's paint event.
 */
#include "media/render/qrenderwidget.h"

QRenderWidget::QRenderWidget(QRenderer* renderer, QWidget* parent)
    : QRenderHost<QWidget>(renderer, parent)
{
}

void QRenderWidget::paintEvent(QPaintEvent* event)
{
    paintRenderer(event);
}
