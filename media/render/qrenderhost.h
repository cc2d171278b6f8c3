#pragma once
// What both host widgets do: forward every input, resize and paint event to
// their renderer after the base widget's own handler. The raster and OpenGL
// hosts differ only in their base class and in where painting starts.

#include <QPainter>
#include <QWidget>

#include "media/render/qrenderer.h"

template <class Base>
class QRenderHost : public Base
{
public:
    QRenderHost(QRenderer* renderer, QWidget* parent) : Base(parent), renderer(renderer)
    {
        this->setAutoFillBackground(false);
        this->setMouseTracking(true);
        renderer->widget = this;
    }

    QRenderer* renderer; // not owned, never deleted by the host

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        Base::keyPressEvent(event);
        renderer->keyPress(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        Base::mousePressEvent(event);
        renderer->mousePress(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        Base::mouseReleaseEvent(event);
        renderer->mouseRelease(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        Base::mouseMoveEvent(event);
        renderer->mouseMove(event);
    }
    void wheelEvent(QWheelEvent* event) override
    {
        Base::wheelEvent(event);
        renderer->wheel(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        Base::resizeEvent(event);
        renderer->resize(event);
    }
    // A painter begun on the host; ended after the renderer has drawn.
    void paintRenderer(QPaintEvent* event)
    {
        QPainter painter(this);
        renderer->paint(&painter, event);
        painter.end();
    }
};
