#pragma once
// OpenGL host of a renderer: the same forwarding as the raster host, painting
// through the toolkit's OpenGL paint engine.

#include <QOpenGLWidget>

class QRenderer;

class QOGLRenderWidget : public QOpenGLWidget
{
    Q_OBJECT
public:
    QOGLRenderWidget(QRenderer* renderer, QWidget* parent = nullptr);

    QRenderer* renderer; // not owned

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintGL() override;
};
