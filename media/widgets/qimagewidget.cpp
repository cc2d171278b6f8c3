/*
 * Holds the image twice: m_source as it was given, and m_shown, whose colour table can be
 * replaced. Painting stretches m_shown over the widget, which setZoom() sizes to the zoomed image.
 * Clicks are divided by the zoom and looked up in m_source.
 */
#include "media/widgets/qimagewidget.h"

#include "sprites/palettes/qrgbpalette.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

QImageWidget::QImageWidget(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void QImageWidget::setImage(const QImage& image)
{
    m_shown = image;
    m_source = image;
    setZoom(m_zoom);
}

void QImageWidget::setZoom(float z)
{
    m_zoom = z;
    resize(int(double(z) * m_source.width()), int(double(z) * m_source.height()));
}

void QImageWidget::setColorTable(const QRGBPal& palette)
{
    if (m_source.isNull())
        return;
    // QImage shares pixels until one copy is modified, so m_source keeps its own table.
    m_shown.setColorTable(QRGBPalette::colorTable(palette));
    update();
}

void QImageWidget::pick(const QPointF& pos)
{
    // Rounding down matters left of the image: at zoom 2, position -1 gives -0.5, which truncation
    // would turn into pixel 0.
    const int x = int(std::floor(pos.x() / double(m_zoom)));
    const int y = int(std::floor(pos.y() / double(m_zoom)));
    if (m_source.valid(x, y))
        emit colorClicked(uchar(m_source.pixelIndex(x, y)), m_lastButton == Qt::LeftButton);
}

void QImageWidget::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    event->accept();
    if (m_source.format() != QImage::Format_Indexed8)
        return;
    // Kept for drags, because a move event's own button() is always NoButton.
    m_lastButton = event->button();
    pick(event->position());
}

void QImageWidget::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    event->accept();
    if (m_source.format() != QImage::Format_Indexed8)
        return;
    pick(event->position());
}

void QImageWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_shown, m_shown.rect());
}
