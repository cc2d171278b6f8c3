/*
 * Shows the canvas in an actual-size pane, a zoomed pane or both side by side, and passes input to
 * the current tool. Changes to layers, format or selection rebuild m_composite, the flattened
 * picture that both panes draw. Changes to position, zoom or size recompute the picture
 * rectangles, which painting and mouse mapping share. createTools() has to run before setTool()
 * can select anything.
 */
#include "imageeditor/view/qimagerender.h"

#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/tools/qcanvasmovetool.h"
#include "imageeditor/tools/qerasertool.h"
#include "imageeditor/tools/qfloodfilltool.h"
#include "imageeditor/tools/qpenseltool.h"
#include "imageeditor/tools/qpentool.h"
#include "imageeditor/tools/qpickertool.h"
#include "imageeditor/tools/qrectseltool.h"
#include "imageeditor/tools/qreplacetool.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTransform>
#include <QWheelEvent>

QImageRender::QImageRender(QImagePalette* palette)
    : m_backgroundBrush(m_backgroundTop),
      m_palette(palette),
      m_canvas(palette),
      m_toolStack(new QStackedLayout)
{
    connect(&m_canvas, &QImageCanvas::positionChanged, this, &QImageRender::canvasPosChanged);
    connect(&m_canvas, &QImageCanvas::sizeChanged, this, &QImageRender::canvasSizeChanged);
    connect(&m_canvas, &QImageCanvas::zoomChanged, this, &QImageRender::canvasZoomChanged);
    connect(&m_canvas, &QImageCanvas::layerChanged, this, &QImageRender::layerChanged);
    connect(&m_canvas, &QImageCanvas::formatChanged, this, &QImageRender::layerChanged);
    connect(m_canvas.layers(), &QImageLayers::changed, this, &QImageRender::layerChanged);
}

QImageRender::~QImageRender()
{
    // The tools keep a pointer to m_canvas, so they are deleted here in the body, while that
    // member still exists.
    for (QImageTool*& tool : m_tools) {
        delete tool;
        tool = nullptr;
    }
    m_currentTool = nullptr;
    // Installed, the layout belongs to its widget; never installed, to us.
    if (!m_toolStack->parent())
        delete m_toolStack;
}

void QImageRender::createTools()
{
    m_tools[CanvasMove] = new QCanvasMoveTool(&m_canvas);
    m_tools[RectSelection] = new QRectSelTool(&m_canvas);
    m_tools[FreeSelection] = new QPenSelTool(&m_canvas);
    m_tools[Picker] = new QPickerTool(&m_canvas);
    m_tools[Pen] = new QPenTool(&m_canvas);
    m_tools[Eraser] = new QEraserTool(&m_canvas);
    m_tools[ReplacePen] = new QReplaceTool(&m_canvas);
    m_tools[FloodFill] = new QFloodFillTool(&m_canvas);
    // Widgets join the stack in array order, so a tool's index is also its page in setTool(). A
    // tool without options still needs a widget, or later pages would shift.
    for (QImageTool* tool : m_tools) {
        m_toolStack->addWidget(tool->optionWidget());
        connect(tool, &QImageTool::layerChanged, this, &QImageRender::layerChanged);
    }
}

void QImageRender::setTool(int index)
{
    // The old tool leaves first, so what it resets on the canvas cannot undo the new tool's setup.
    if (m_currentTool)
        m_currentTool->deactivate();
    m_currentTool = m_tools[index];
    if (m_currentTool)
        m_currentTool->activate();
    m_toolStack->setCurrentIndex(index);
}

void QImageRender::setPanes(bool actual, bool zoomed)
{
    m_showActual = actual;
    m_showZoomed = zoomed;
    m_split = actual && zoomed;
    m_paneWidth = viewSize().width();
    if (m_split)
        m_paneWidth >>= 1;
    viewTransform(false);
    repaintNow();
}

// Turns a host point into a canvas pixel, possibly one off the picture. With a pane width of 400,
// the zoomed picture at left 40 and zoom 4, x = 480 gives (480 - 400 - 40) / 4 = 10.
QPoint QImageRender::mapToCanvas(int x, int y, bool zoomed) const
{
    if (!zoomed)
        return QPoint(x - m_actualRect.left(), y - m_actualRect.top());
    if (m_split)
        x -= m_paneWidth;
    const double zoom = m_canvas.zoom();
    return QPoint(qRound((x - m_zoomedRect.left()) / zoom), qRound((y - m_zoomedRect.top()) / zoom));
}

void QImageRender::viewTransform(bool zoomOnly)
{
    const QPoint p = m_canvas.position();
    const double zoom = m_canvas.zoom();
    QTransform t;
    // QTransform applies the last call first: centre on the origin, scale, then move to the
    // position. A 64 x 32 canvas at (200, 150) and zoom 4 lands at (72, 86), sized 256 x 128.
    t.translate(p.x(), p.y());
    t.scale(zoom, zoom);
    t.translate(-m_halfSize.x(), -m_halfSize.y());
    m_zoomedRect = t.mapRect(QRect(0, 0, m_canvas.width(), m_canvas.height()));
    // The actual-size rectangle does not depend on the zoom.
    if (!zoomOnly)
        m_actualRect = QRect(p.x() - m_halfSize.x(), p.y() - m_halfSize.y(), m_canvas.width(), m_canvas.height());
}

bool QImageRender::inZoomedPane(int x) const
{
    if (!m_showZoomed)
        return false;
    if (!m_showActual)
        return true;
    // Unsigned, so a point left of the host counts as zoomed too.
    return unsigned(x) >= unsigned(m_paneWidth);
}

QImageToolEvent QImageRender::toolEvent(QMouseEvent* event) const
{
    const QPoint p = event->position().toPoint();
    QImageToolEvent e;
    e.modifiers = event->modifiers();
    e.button = event->button();
    e.pos = p;
    e.canvasPos = mapToCanvas(p.x(), p.y(), m_pressZoomed);
    return e;
}

// Needs a current tool; the callers check for one.
void QImageRender::forward(void (QImageTool::*call)(QImageToolEvent&, QCursor&), QMouseEvent* event)
{
    // The tool sees the host's cursor and may replace it.
    QCursor cursor = widget ? widget->cursor() : QCursor();
    QImageToolEvent e = toolEvent(event);
    (m_currentTool->*call)(e, cursor);
    if (widget)
        widget->setCursor(cursor);
}

void QImageRender::keyPress(QKeyEvent* event)
{
    if (m_currentTool && m_currentTool->keyPress(event->modifiers(), event->key()))
        repaintNow();
}

void QImageRender::mousePress(QMouseEvent* event)
{
    if (widget)
        widget->setFocus(Qt::OtherFocusReason);
    // Set before forwarding, because toolEvent() maps through it. The choice holds until the next
    // press, so a drag across the divide keeps its coordinates.
    m_pressZoomed = inZoomedPane(event->position().toPoint().x());
    if (m_currentTool)
        forward(&QImageTool::mousePress, event);
}

void QImageRender::mouseMove(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The overlay position follows the pane under the mouse, unlike the point the tool receives.
    m_cursorPos = mapToCanvas(p.x(), p.y(), inZoomedPane(p.x()));
    if (!m_currentTool)
        return;
    forward(&QImageTool::mouseMove, event);
    repaintNow();
}

void QImageRender::mouseRelease(QMouseEvent* event)
{
    if (!m_currentTool)
        return;
    forward(&QImageTool::mouseRelease, event);
    repaintNow();
}

void QImageRender::wheel(QWheelEvent* event)
{
    // Fractional steps, so touchpads zoom in proportion to their small deltas.
    const float steps = event->angleDelta().y() / 120.0f;
    const float zoom = float(m_canvas.zoom());
    // One notch up (120) doubles the zoom and one notch down halves it; half a notch down divides
    // by 1.5. Equal steps up and down therefore cancel out.
    m_canvas.setZoom(steps >= 0 ? zoom * (1.0f + steps) : zoom / (1.0f - steps));
    repaintNow();
}

void QImageRender::resize(QResizeEvent* event)
{
    noteResize(event->size());
    const QSize size = viewSize();
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0.0, m_backgroundTop);
    gradient.setColorAt(1.0, m_backgroundBottom);
    m_backgroundBrush = QBrush(gradient);
    // The pane width must be current before the picture is centred in it: a split view 801 wide
    // has panes of 400 and a centre at 200.
    m_paneWidth = size.width();
    if (m_split)
        m_paneWidth >>= 1;
    m_canvas.setPosition(qRound(m_paneWidth * 0.5), qRound(size.height() * 0.5));
}

void QImageRender::layerChanged()
{
    // Until the canvas has a size there is no image to paint on.
    if (m_composite.isNull()) {
        repaintNow();
        return;
    }
    QPainter p(&m_composite);
    p.setPen(Qt::NoPen);
    p.fillRect(m_composite.rect(), Qt::white);
    p.setBrush(Qt::lightGray);
    // Odd rows start one square later, which makes the chequer. The bounds include partly visible
    // squares: a height of 20 needs rows 0 to 2.
    for (int r = 0; r <= (m_composite.height() >> 3); ++r)
        for (int c = r & 1; c <= (m_composite.width() >> 3); c += 2)
            p.drawRect(8 * c, 8 * r, 8, 8);
    if (m_canvas.format() == QImageCanvas::Indexed) {
        p.drawImage(0, 0, m_canvas.flatten());
    } else {
        QImageLayers* layers = m_canvas.layers();
        // Drawn from the last row to row 0, so row 0 ends up on top.
        for (int row = layers->count() - 1; row >= 0; --row)
            if (layers->layer(row)->isVisible())
                layers->layer(row)->draw(&p);
        // Drawing a layer may leave its own mode and opacity on the painter, which must not affect
        // the selection.
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setOpacity(1.0);
    }
    m_canvas.selection()->draw(&p);
    // Painting on the composite ends before the repaint that reads it.
    p.end();
    repaintNow();
}

void QImageRender::canvasPosChanged() { viewTransform(false); }

void QImageRender::canvasSizeChanged()
{
    // viewTransform() uses the half size, so this comes first. The new image has undefined pixels
    // until layerChanged() fills it.
    m_halfSize = QPoint(m_canvas.width() / 2, m_canvas.height() / 2);
    viewTransform(false);
    m_composite = QImage(m_canvas.size(), QImage::Format_RGB32);
    layerChanged();
}

void QImageRender::canvasZoomChanged()
{
    viewTransform(true);
    repaintNow();
}

void QImageRender::drawFrame(QPainter* painter, const QRect& picture) const
{
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    // The frame lies just outside the picture: for columns 10 to 73 its sides are drawn at 9 and
    // 74.
    painter->drawRect(QRect(QPoint(picture.left() - 1, picture.top() - 1), picture.bottomRight()));
}

void QImageRender::paint(QPainter* painter, QPaintEvent* event)
{
    painter->fillRect(event->rect(), m_backgroundBrush);
    if (m_canvas.layers()->count() == 0)
        return;
    const int height = viewSize().height();
    if (m_showActual) {
        const QRect pane(QPoint(0, 0), QPoint(m_paneWidth - 1, height - 1));
        painter->save();
        painter->setClipRect(pane & m_actualRect);
        painter->translate(m_actualRect.topLeft());
        painter->drawImage(0, 0, m_composite);
        // The frame and overlay use host coordinates, and the clip widens to the pane because the
        // frame lies outside the picture.
        painter->resetTransform();
        painter->setClipRect(pane);
        drawFrame(painter, m_actualRect);
        if (m_currentTool)
            m_currentTool->paintOverlay(painter, m_actualRect.left() + m_cursorPos.x(),
                                        m_actualRect.top() + m_cursorPos.y(), 1.0);
        painter->restore();
    }
    if (m_showZoomed) {
        // m_zoomedRect is relative to its pane, so a split view shifts it right; mapToCanvas()
        // subtracts the same width.
        const int offset = m_split ? m_paneWidth : 0;
        const double zoom = m_canvas.zoom();
        const QRect picture = m_zoomedRect.translated(offset, 0);
        const QRect pane(QPoint(offset, 0), QPoint(offset + m_paneWidth - 1, height - 1));
        painter->save();
        painter->setClipRect(pane & picture);
        painter->translate(picture.topLeft());
        painter->scale(zoom, zoom);
        painter->drawImage(0, 0, m_composite);
        painter->resetTransform();
        painter->setClipRect(pane);
        drawFrame(painter, picture);
        // Reverses mapToCanvas(): pixel 10 at zoom 4, left 40 and offset 400 returns to x = 480.
        // Both panes mark the same canvas pixel.
        if (m_currentTool)
            m_currentTool->paintOverlay(painter, offset + m_zoomedRect.left() + qRound(zoom * m_cursorPos.x()),
                                        m_zoomedRect.top() + qRound(zoom * m_cursorPos.y()), zoom);
        painter->restore();
    }
}
