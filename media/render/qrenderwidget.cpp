#include "media/render/qrenderwidget.h"

#include "media/render/qrenderer.h"

#include <QPainter>

QRenderWidget::QRenderWidget(QRenderer* renderer, QWidget* parent)
    : QWidget(parent), renderer(renderer)
{
    setAutoFillBackground(false);
    setMouseTracking(true);
    renderer->widget = this;
}

void QRenderWidget::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
    renderer->keyPress(event);
}

void QRenderWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    renderer->mousePress(event);
}

void QRenderWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    renderer->mouseRelease(event);
}

void QRenderWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    renderer->mouseMove(event);
}

void QRenderWidget::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    renderer->wheel(event);
}

void QRenderWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    renderer->resize(event);
}

void QRenderWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    renderer->paint(&painter, event);
    painter.end();
}
