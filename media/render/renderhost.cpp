#include "media/render/renderhost.h"

#include "media/render/qoglrenderwidget.h"
#include "media/render/qrenderwidget.h"

QWidget* createRenderHost(QRenderer* renderer, bool useOpenGL, QWidget* parent)
{
    if (useOpenGL)
        return new QOGLRenderWidget(renderer, parent);
    return new QRenderWidget(renderer, parent);
}
