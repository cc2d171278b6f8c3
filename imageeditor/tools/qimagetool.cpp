/*
 * Supplies the press state and do-nothing handlers that tools override, plus drawing helpers for
 * their overlays. Overriding mousePress without calling the base leaves m_pressed, m_pressPos and
 * m_lastPoint unset.
 */
#include "imageeditor/tools/qimagetool.h"

#include "imageeditor/qimagecanvas.h"

#include <QPainter>
#include <QWidget>

QImageTool::QImageTool(QImageCanvas* canvas) : QObject(nullptr), m_canvas(canvas) {}

QImageTool::~QImageTool() { delete m_optionWidget; }

bool QImageTool::keyPress(Qt::KeyboardModifiers, int) { return false; }

void QImageTool::mousePress(QImageToolEvent& event, QCursor&)
{
    m_pressed = true;
    m_pressPos = event.pos;
    m_lastPoint = event.canvasPos;
}

void QImageTool::mouseRelease(QImageToolEvent&, QCursor&) { m_pressed = false; }

void QImageTool::mouseMove(QImageToolEvent&, QCursor&) {}

void QImageTool::paintOverlay(QPainter*, int, int, double) {}

bool QImageTool::paletteClick(bool, uchar) { return false; }

bool QImageTool::onCanvas(const QPoint& p) const
{
    return p.x() >= 0 && p.y() >= 0 && p.x() < m_canvas->width() && p.y() < m_canvas->height();
}

QRect QImageTool::rectBetween(const QPoint& a, const QPoint& b)
{
    // QRect includes both corners, so (5, 2) and (1, 4) give 5 x 3 pixels.
    return QRect(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())), QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
}

void QImageTool::beginOverlay(QPainter* painter)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    // White in difference mode inverts what lies beneath, 30 becoming 225, so overlays show on
    // dark and light alike.
    painter->setCompositionMode(QPainter::CompositionMode_Difference);
}

void QImageTool::drawCross(QPainter* painter, int cx, int cy)
{
    beginOverlay(painter);
    // The four arms leave the centre pixel uncovered.
    painter->drawRect(cx - 5, cy, 5, 1);
    painter->drawRect(cx + 1, cy, 5, 1);
    painter->drawRect(cx, cy - 5, 1, 5);
    painter->drawRect(cx, cy + 1, 1, 5);
}

void QImageTool::drawFrame(QPainter* painter, const QRect& r)
{
    beginOverlay(painter);
    painter->drawRect(r.left(), r.top(), 1, r.height());
    if (r.right() != r.left())
        painter->drawRect(r.right(), r.top(), 1, r.height());
    // A pixel inverted twice would vanish, so the corners belong to the vertical sides and the
    // horizontal ones start one pixel in.
    if (r.width() > 2) {
        painter->drawRect(r.left() + 1, r.top(), r.width() - 2, 1);
        if (r.bottom() != r.top())
            painter->drawRect(r.left() + 1, r.bottom(), r.width() - 2, 1);
    }
}
