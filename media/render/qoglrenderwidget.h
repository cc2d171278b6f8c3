#pragma once
// OpenGL host of a renderer: painting goes through Qt's OpenGL
// paint engine.

#include <QOpenGLWidget>

#include "media/render/qrenderhost.h"

class QOGLRenderWidget : public QRenderHost<QOpenGLWidget>
{
    Q_OBJECT
public:
    QOGLRenderWidget(QRenderer* renderer, QWidget* parent = nullptr);

protected:
    void paintGL() override;
};
