#include "media/render/qoglrenderwidget.h"

#include <QPaintEvent>

QOGLRenderWidget::QOGLRenderWidget(QRenderer* renderer, QWidget* parent)
    : QRenderHost<QOpenGLWidget>(renderer, parent)
{
    QSurfaceFormat surface = format();
    surface.setSamples(0); // no multisample buffers
    setFormat(surface);
}

void QOGLRenderWidget::paintGL()
{
    // The OpenGL widget always redraws its whole surface.
    QPaintEvent event(rect());
    paintRenderer(&event);
}
