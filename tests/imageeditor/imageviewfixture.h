#pragma once
// The image view with its tools and palette panel on a palette grid, as the
// image editor window assembles them, for driving the tools with synthetic
// input. Entry i of the palette is (i, 255 - i, i / 2), opaque.

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/panels/imgeditpalette.h"
#include "imageeditor/view/qimagerender.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/palettes/qrgbpalette.h"
#include "tests/media/rendertestsupport.h"

#include <QResizeEvent>
#include <QStackedLayout>

struct ImageViewFixture
{
    QPaletteWidget grid;
    ImgEditPalette panel{&grid};
    QWidget options; // stands for the tool bar's container of option widgets
    QImageRender view{&panel};

    ImageViewFixture()
    {
        QRGBPal pal;
        for (int i = 0; i < 256; ++i)
            pal[i] = QRGBA(uchar(i), uchar(255 - i), uchar(i / 2), 255);
        grid.palette()->setData(pal.bytes());
        options.setLayout(view.toolStack());
        view.createTools();
        setTool(QImageRender::CanvasMove);
    }

    QImageCanvas* canvas() { return view.canvas(); }
    QImageLayer* layer() { return canvas()->currentLayer(); }

    void setTool(int index)
    {
        view.setTool(index);
        panel.setCurrentTool(view.currentTool());
    }

    // A picture of one blank layer, opened as the window opens one: nothing
    // to undo, background 0, foreground 255.
    void start(int format, const QSize& size)
    {
        canvas()->layers()->clear();
        canvas()->setFormat(format, true);
        canvas()->setSize(size, QImageAnchor::center(), true);
        canvas()->setCurrentLayer(canvas()->addLayer());
        canvas()->undoStack()->clear();
        panel.setBackgroundIndex(0);
        panel.setForegroundIndex(255);
    }

    // A single zoomed pane over a host of the given size.
    void layout(const QSize& host, double zoom, bool split = false)
    {
        view.setPanes(split, true);
        QResizeEvent e(host, QSize());
        view.resize(&e);
        canvas()->setZoom(zoom);
    }

    // The widget point of the top-left corner of a pixel in the zoomed pane.
    QPoint at(int x, int y) const
    {
        const QRect r = view.zoomedRect();
        const double zoom = view.canvas()->zoom();
        const int offset = view.isSplit() ? view.paneWidth() : 0;
        return QPoint(offset + r.left() + qRound(x * zoom), r.top() + qRound(y * zoom));
    }

    uchar index(int x, int y) { return layer()->image().constScanLine(y)[x]; }
    void setIndex(int x, int y, uchar i) { layer()->imagePtr()->scanLine(y)[x] = i; }
    int undoCount() { return canvas()->undoStack()->count(); }

    // Pixels whose index is not 0, row by row.
    QList<QPoint> painted()
    {
        QList<QPoint> out;
        const QImage& image = layer()->image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.constScanLine(y)[x] != 0)
                    out << QPoint(x, y);
        return out;
    }

    void press(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        rendertest::press(view, at(x, y), b, m);
    }
    void move(int x, int y, Qt::MouseButtons held = Qt::LeftButton)
    {
        rendertest::move(view, at(x, y), held);
    }
    void release(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        rendertest::release(view, at(x, y), b, m);
    }
    void click(int x, int y, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        press(x, y, b, m);
        release(x, y, b, m);
    }
    void stroke(const QList<QPoint>& points, Qt::MouseButton b = Qt::LeftButton)
    {
        press(points.first().x(), points.first().y(), b);
        for (int i = 1; i < points.size(); ++i)
            move(points[i].x(), points[i].y(), b);
        release(points.last().x(), points.last().y(), b);
    }
};
