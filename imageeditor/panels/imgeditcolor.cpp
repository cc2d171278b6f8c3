/*
 * Paints a 16 pixel high swatch: the colour, over a checkerboard if translucent, then a sunken
 * edge on top.
 */
#include "imageeditor/panels/imgeditcolor.h"

#include <QPainter>

ImgEditColor::ImgEditColor(QWidget* parent) : QWidget(parent) { setFixedHeight(16); }

void ImgEditColor::setColor(QRgb value)
{
    // The channels are passed one by one because QColor built straight from a QRgb ignores its
    // alpha.
    m_color = QColor(qRed(value), qGreen(value), qBlue(value), qAlpha(value));
    update();
}

void ImgEditColor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    const int w = width();
    const int h = height();
    if (m_color.isValid()) {
        if (m_color.alpha() < 255) {
            painter.fillRect(rect(), Qt::white);
            // Squares of 4 pixels, every other row shifted by one: a height of 16 gives 4 rows.
            // The column bound is inclusive to cover a width that is no multiple of 4.
            for (int r = 0; r < h / 4; ++r)
                for (int c = r & 1; c <= w / 4; c += 2)
                    painter.fillRect(4 * c, 4 * r, 4, 4, Qt::gray);
        }
        painter.fillRect(rect(), m_color);
    }
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, 0, w - 2, 0);
    painter.drawLine(0, 0, 0, h - 2);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(0, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
}
