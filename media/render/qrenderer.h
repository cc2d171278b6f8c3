#pragma once
// The drawing and input logic of one zoomable canvas. A host widget (raster or
// OpenGL) forwards its events here; the renderer keeps every piece of view
// state, so hosts can be replaced at any time without losing the view.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QResizeEvent;
class QWheelEvent;

class QRenderer : public QObject
{
public:
    QRenderer() : QObject(nullptr) {}
    ~QRenderer() override;

    // The host currently showing this renderer; not owned. Becomes null when
    // the host is deleted, so nothing is ever drawn through a dead widget.
    QPointer<QWidget> widget;

    virtual void keyPress(QKeyEvent* event) = 0;
    virtual void mousePress(QMouseEvent* event) = 0;
    virtual void mouseRelease(QMouseEvent* event) = 0;
    virtual void mouseMove(QMouseEvent* event) = 0;
    virtual void wheel(QWheelEvent* event) = 0;
    virtual void resize(QResizeEvent* event) = 0;
    virtual void paint(QPainter* painter, QPaintEvent* event) = 0;

protected:
    // Size of the view: the host's, or the last size a resize event gave when
    // there is no host (drawing into an image).
    QSize viewSize() const;
    void noteResize(const QSize& size) { m_lastSize = size; }
    // Queued and immediate repaints; nothing without a host.
    void requestUpdate();
    void repaintNow();
    void setHostCursor(Qt::CursorShape shape);

private:
    QSize m_lastSize;
};
