#pragma once
// Raster host of a renderer: forwards every input, resize and paint event.

#include <QWidget>

class QRenderer;

class QRenderWidget : public QWidget
{
    Q_OBJECT
public:
    QRenderWidget(QRenderer* renderer, QWidget* parent = nullptr);

    QRenderer* renderer; // not owned

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
