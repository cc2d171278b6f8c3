#pragma once
// One tool of the image editor. The view owns the tools, passes the current
// one its mouse and key input with the host's cursor (a tool that assigns the
// cursor changes the mouse cursor), and asks it to mark the mouse position.

#include "imageeditor/tools/qimagetoolevent.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QCursor;
class QImageCanvas;
class QPainter;

class QImageTool : public QObject
{
    Q_OBJECT
public:
    explicit QImageTool(QImageCanvas* canvas);
    // Also deletes the option widget, wherever it was placed.
    ~QImageTool() override;

    QWidget* optionWidget() const { return m_optionWidget; }
    QImageCanvas* canvas() const { return m_canvas; }
    bool isPressed() const { return m_pressed; }
    QPoint lastPoint() const { return m_lastPoint; }

    virtual void activate() {}
    virtual void deactivate() {}
    // True when the key changed something the view must repaint.
    virtual bool keyPress(Qt::KeyboardModifiers modifiers, int key);
    virtual void mousePress(QImageToolEvent& event, QCursor& cursor);
    virtual void mouseRelease(QImageToolEvent& event, QCursor& cursor);
    virtual void mouseMove(QImageToolEvent& event, QCursor& cursor);
    // (x, y): widget position of the top-left corner of the canvas pixel under
    // the mouse; scale: the zoom of the pane.
    virtual void paintOverlay(QPainter* painter, int x, int y, double scale);
    // A click in the palette grid, offered before it picks a colour; true
    // when the tool took it.
    virtual bool paletteClick(bool rightButton, uchar index);

signals:
    // After every change of pixels or of the selection.
    void layerChanged();

protected:
    void setOptionWidget(QWidget* widget) { m_optionWidget = widget; }
    // Whether p is a pixel of the picture.
    bool onCanvas(const QPoint& p) const;

    // The rectangle with corners a and b, both inside it, in any order.
    // (QRect::normalized would move the corners of a reversed rectangle.)
    static QRect rectBetween(const QPoint& a, const QPoint& b);

    // The marks invert what lies below them.
    static void beginOverlay(QPainter* painter);
    static void drawCross(QPainter* painter, int cx, int cy);
    // A one-pixel outline of r (a valid rectangle) that covers every pixel once, so inverting it
    // never cancels itself where the sides meet.
    static void drawFrame(QPainter* painter, const QRect& r);

    QImageCanvas* m_canvas;
    bool m_pressed = false;
    QPoint m_pressPos;
    QPoint m_lastPoint;

private:
    QPointer<QWidget> m_optionWidget;
};
