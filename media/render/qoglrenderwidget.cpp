#include "media/render/qoglrenderwidget.h"

#include "media/render/qrenderer.h"

#include <QPaintEvent>
#include <QPainter>

QOGLRenderWidget::QOGLRenderWidget(QRenderer* renderer, QWidget* parent)
    : QOpenGLWidget(parent), renderer(renderer)
{
    QSurfaceFormat surface = format();
    surface.setSamples(0); // no multisample buffers
    setFormat(surface);
    setAutoFillBackground(false);
    setMouseTracking(true);
    renderer->widget = this;
}

void QOGLRenderWidget::keyPressEvent(QKeyEvent* event)
{
    QOpenGLWidget::keyPressEvent(event);
    renderer->keyPress(event);
}

void QOGLRenderWidget::mousePressEvent(QMouseEvent* event)
{
    QOpenGLWidget::mousePressEvent(event);
    renderer->mousePress(event);
}

void QOGLRenderWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QOpenGLWidget::mouseReleaseEvent(event);
    renderer->mouseRelease(event);
}

void QOGLRenderWidget::mouseMoveEvent(QMouseEvent* event)
{
    QOpenGLWidget::mouseMoveEvent(event);
    renderer->mouseMove(event);
}

void QOGLRenderWidget::wheelEvent(QWheelEvent* event)
{
    QOpenGLWidget::wheelEvent(event);
    renderer->wheel(event);
}

void QOGLRenderWidget::resizeEvent(QResizeEvent* event)
{
    QOpenGLWidget::resizeEvent(event);
    renderer->resize(event);
}

void QOGLRenderWidget::paintGL()
{
    // The OpenGL widget always redraws its whole surface.
    QPaintEvent event(rect());
    QPainter painter(this);
    renderer->paint(&painter, &event);
    painter.end();
}
