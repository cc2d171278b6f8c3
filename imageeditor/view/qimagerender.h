#pragma once
// The view of the image editor: the picture in a zoomed pane and, on demand,
// an actual-size pane to its left, drawn from a cached composite of the
// layers over a checkerboard with the selection mask; mouse and key input go
// to the current tool. The view owns the image document and the tools.

#include "imageeditor/qimagecanvas.h"
#include "media/render/qrenderer.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

class QCursor;
class QImagePalette;
class QImageTool;
struct QImageToolEvent;
class QMouseEvent;
class QStackedLayout;

class QImageRender : public QRenderer
{
    Q_OBJECT
public:
    // Tool indexes, as the window's tool actions carry them.
    enum Tool { CanvasMove, RectSelection, FreeSelection, Picker, Pen, Eraser, ReplacePen, FloodFill, ToolCount };

    explicit QImageRender(QImagePalette* palette);
    ~QImageRender() override;

    QImageCanvas* canvas() { return &m_canvas; }
    const QImageCanvas* canvas() const { return &m_canvas; }
    // The tools' option widgets, one page per tool; the window installs it
    // in a widget of its tool bar, which then owns it.
    QStackedLayout* toolStack() const { return m_toolStack; }
    QImageTool* currentTool() const { return m_currentTool; }
    QImageTool* tool(int index) const { return m_tools[index]; }
    const QImage& composite() const { return m_composite; }
    QRect actualRect() const { return m_actualRect; }
    QRect zoomedRect() const { return m_zoomedRect; }
    int paneWidth() const { return m_paneWidth; }
    QPoint cursorPos() const { return m_cursorPos; }
    bool isSplit() const { return m_split; }

    // Once, after toolStack has been installed.
    void createTools();
    // 0..7, as the tool indexes above.
    void setTool(int index);
    // Keeps the picture where it is until the next resize.
    void setPanes(bool actual, bool zoomed);
    QPoint mapToCanvas(int x, int y, bool zoomed) const;
    void viewTransform(bool zoomOnly);

    void keyPress(QKeyEvent* event) override;
    void mousePress(QMouseEvent* event) override;
    void mouseRelease(QMouseEvent* event) override;
    void mouseMove(QMouseEvent* event) override;
    void wheel(QWheelEvent* event) override;
    void resize(QResizeEvent* event) override;
    void paint(QPainter* painter, QPaintEvent* event) override;

public slots:
    // Rebuilds the composite and repaints.
    void layerChanged();
    void canvasPosChanged();
    void canvasSizeChanged();
    void canvasZoomChanged();

private:
    bool inZoomedPane(int x) const;
    QImageToolEvent toolEvent(QMouseEvent* event) const;
    // Hands a mouse event to the current tool, which must exist.
    void forward(void (QImageTool::*call)(QImageToolEvent&, QCursor&), QMouseEvent* event);
    void drawFrame(QPainter* painter, const QRect& picture) const;

    QColor m_backgroundTop = Qt::lightGray;
    QColor m_backgroundBottom = Qt::gray;
    QBrush m_backgroundBrush;
    QImage m_composite;
    bool m_showActual = true;
    bool m_showZoomed = true;
    bool m_split = true;
    bool m_pressZoomed = false;
    QImagePalette* m_palette;
    QImageCanvas m_canvas;
    QPoint m_cursorPos;
    QPoint m_halfSize;
    QStackedLayout* m_toolStack;
    QImageTool* m_currentTool = nullptr;
    QImageTool* m_tools[ToolCount] = {};
    int m_paneWidth = 0;
    QRect m_actualRect;
    QRect m_zoomedRect;
};
