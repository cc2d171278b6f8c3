/*
 * Paints the five source and target pairs as two columns of cells and lets the mouse choose the
 * current row or read a pair as a tooltip. Painting takes each cell's colour from the table that
 * setColors() points to, so that table must stay valid while it is set. Drawing and hit testing
 * both divide the widget into rows of m_cellSize pixels.
 */
#include "imageeditor/tools/qpalremapwidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

QPalRemapWidget::QPalRemapWidget(QWidget* parent) : QWidget(parent) {}

void QPalRemapWidget::setRemap(uchar row, uchar source, uchar target)
{
    // Rows 5 and up are dropped here, because m_rows has no slot for them.
    if (row >= RowCount)
        return;
    m_rows[row].source = source;
    m_rows[row].target = target;
}

void QPalRemapWidget::drawCell(QPainter& painter, int x, int y, uchar index, bool current) const
{
    const int s = m_cellSize;
    const QColor c = m_colors ? m_colors[index].toQColor() : QColor();
    // A translucent colour gets a grey and white chequer beneath it. With 12-pixel cells h is 5,
    // so the squares cover offsets 0 to 4 and 6 to 10.
    if (c.isValid() && c.alpha() != 255) {
        const int h = s / 2 - 1;
        painter.fillRect(QRect(QPoint(x, y), QPoint(x + h - 1, y + h - 1)), Qt::gray);
        painter.fillRect(QRect(QPoint(x + h + 1, y + h + 1), QPoint(x + 2 * h, y + 2 * h)), Qt::gray);
        painter.fillRect(QRect(QPoint(x + h + 1, y), QPoint(x + 2 * h, y + h - 1)), Qt::white);
        painter.fillRect(QRect(QPoint(x, y + h + 1), QPoint(x + h - 1, y + 2 * h)), Qt::white);
    }
    if (current) {
        // The outline of drawRect falls one pixel beyond the rectangle's right and bottom, so this
        // 11-pixel square fills the 12-pixel cell.
        const QRect cell(QPoint(x, y), QPoint(x + s - 2, y + s - 2));
        if (c.isValid()) {
            painter.setPen(c);
            painter.setBrush(c);
            painter.drawRect(cell);
        }
        painter.setPen(Qt::darkGray);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell);
        return;
    }
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(x, y, x + s - 2, y);
    painter.drawLine(x, y, x, y + s - 2);
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(x, y + s - 1, x + s - 1, y + s - 1);
    painter.drawLine(x + s - 1, y, x + s - 1, y + s - 1);
    if (c.isValid()) {
        painter.setPen(c);
        painter.setBrush(c);
        painter.drawRect(QRect(QPoint(x + 1, y + 1), QPoint(x + s - 3, y + s - 3)));
    }
}

void QPalRemapWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int r = 0; r < RowCount; ++r) {
        const bool current = r == m_currentRow;
        drawCell(painter, 0, r * m_cellSize, uchar(m_rows[r].source), current);
        drawCell(painter, m_cellSize, r * m_cellSize, uchar(m_rows[r].target), current);
    }
}

void QPalRemapWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const int row = rowAt(event->position().toPoint().y());
    // A drag can end outside the widget: y = 60 gives row 5, which must not index m_rows.
    if (row < 0 || row >= RowCount)
        return;
    if (m_selectable && event->button() == Qt::LeftButton)
        m_currentRow = uchar(row);
    repaint();
}

void QPalRemapWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const int row = rowAt(event->position().toPoint().y());
    if (row < 0 || row >= RowCount)
        return;
    QToolTip::showText(event->globalPosition().toPoint(),
                       QStringLiteral("%1, %2").arg(m_rows[row].source).arg(m_rows[row].target));
}
