/*
 * Picks the widget that shows a renderer, OpenGL or raster, and tells beforehand whether an OpenGL
 * context can be created on the running platform.
 */
#include "media/render/renderhost.h"

#include "media/render/qoglrenderwidget.h"
#include "media/render/qrenderwidget.h"

#include <QGuiApplication>
#include <QOpenGLContext>

QWidget* createRenderHost(QRenderer* renderer, bool useOpenGL, QWidget* parent)
{
    if (useOpenGL)
        return new QOGLRenderWidget(renderer, parent);
    return new QRenderWidget(renderer, parent);
}

bool openGLHostable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    // A trial context, gone on return.
    QOpenGLContext probe;
    return probe.create();
}
