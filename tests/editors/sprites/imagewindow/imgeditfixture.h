#pragma once
// Driving the image editor window as a user does: tools chosen through their
// actions, strokes through the view's host widget.

#include "interface/actions/qaction2.h"
#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/view/qimagerender.h"
#include "editors/sprites/imagewindow/imgedit.h"
#include "media/render/qrenderwidget.h"
#include "tests/support/widgetinput.h"

#include <QList>
#include <QPoint>
#include <QtTest>

namespace imgedittest {

inline QAction2* action(ImgEdit& window, const char* key)
{
    QAction2* found = window.actionManager()->find(QLatin1String(key));
    if (!found)
        qFatal("no action %s", key);
    return found;
}

inline void trigger(ImgEdit& window, const char* key)
{
    action(window, key)->trigger();
}

// The host point over the top-left corner of a canvas pixel in the zoomed pane.
inline QPoint at(ImgEdit& window, int x, int y)
{
    const QImageRender* view = window.imageView();
    const QRect r = view->zoomedRect();
    const double zoom = view->canvas()->zoom();
    const int offset = view->isSplit() ? view->paneWidth() : 0;
    return QPoint(offset + r.left() + qRound(x * zoom), r.top() + qRound(y * zoom));
}

inline void stroke(ImgEdit& window, const QList<QPoint>& pixels, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget& host = *window.host();
    widgetinput::send(host, QEvent::MouseButtonPress, at(window, pixels.first().x(), pixels.first().y()), button);
    for (const QPoint& p : pixels)
        widgetinput::send(host, QEvent::MouseMove, at(window, p.x(), p.y()), button);
    widgetinput::send(host, QEvent::MouseButtonRelease, at(window, pixels.last().x(), pixels.last().y()), button);
}

// A horizontal line of pixels from (x0, y) to (x1, y).
inline QList<QPoint> row(int x0, int x1, int y)
{
    QList<QPoint> out;
    for (int x = x0; x <= x1; ++x)
        out << QPoint(x, y);
    return out;
}

} // namespace imgedittest
