/*
 * Shows a palette as a grid of cells and keeps its undo states in m_history. The QRGBPalette is
 * attached to the current state; its changing signal opens a new state and its changed signal
 * repaints and is passed on. undo() and redo() copy no colours, they move m_current and attach the
 * palette there. A mouse release ends either a drag, which moves a colour as a history step, or a
 * click, which may alter the selection.
 */
#include "media/widgets/qpalettewidget.h"

#include "sprites/palettes/qrgbpalette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <cstring>

// m_history is declared before m_palette, so the states exist when the palette receives the
// address of the first.
QPaletteWidget::QPaletteWidget(QWidget* parent)
    : QWidget(parent), m_palette(new QRGBPalette(&m_history[0]))
{
    connect(m_palette, &QRGBPalette::changed, this, &QPaletteWidget::internalPalChanged);
    connect(m_palette, &QRGBPalette::changing, this, &QPaletteWidget::internalPalChanging);
    std::memset(m_selection, 0, sizeof m_selection);
    // Without tracking, moves arrive only while a button is held, and hovering would show no
    // tooltip.
    setMouseTracking(true);
}

QPaletteWidget::~QPaletteWidget()
{
    delete m_palette;
}

void QPaletteWidget::clearSelection()
{
    std::memset(m_selection, 0, sizeof m_selection);
}

void QPaletteWidget::clearSelection(bool repaintNow)
{
    clearSelection();
    if (repaintNow)
        update();
}

void QPaletteWidget::setColorCount(ushort n)
{
    // The cap keeps loops over the shown cells within the 256 flags and entries. Clearing the
    // selection leaves no flag set on a cell that is no longer shown.
    m_colorCount = qMin<int>(n, 256);
    clearSelection();
    update();
}

// ---- History ---------------------------------------------------------------

void QPaletteWidget::internalPalChanging()
{
    // While locked, changes go into the current state and open no new one.
    if (m_locked)
        return;
    // The first change after construction or clearHistory() is made in state 0 itself, so it
    // becomes the baseline that undo() cannot go behind.
    if (m_count == 0) {
        m_count = 1;
        return;
    }
    // Drops the states that redo() could reach: with m_current 2 and m_count 5, the count falls to
    // 3, and the new state takes slot 3.
    m_count = m_current + 1;
    // With all twelve slots in use, the oldest state falls out and the rest move down one.
    // m_current goes from 11 to 10, and the lines below bring it back to 11.
    if (m_count == HistorySize) {
        std::memmove(&m_history[0], &m_history[1], sizeof(QRGBPal) * (HistorySize - 1));
        m_count = HistorySize - 1;
        --m_current;
    }
    ++m_count;
    ++m_current;
    // The new state starts as a copy, and the palette moves over to it, so the previous state
    // keeps its colours for undo().
    m_history[m_current] = m_history[m_current - 1];
    m_palette->attach(&m_history[m_current]);
}

void QPaletteWidget::internalPalChanged()
{
    update();
    emit changed();
}

void QPaletteWidget::undo()
{
    if (m_locked || m_current == 0)
        return;
    --m_current;
    m_palette->attach(&m_history[m_current]);
    // Called directly, so listeners hear changed() and fetch colors() again, while no new state is
    // opened.
    internalPalChanged();
}

void QPaletteWidget::redo()
{
    // After clearHistory() the count is 0, so the limit is -1 and there is nothing to redo.
    if (m_locked || m_current >= m_count - 1)
        return;
    ++m_current;
    m_palette->attach(&m_history[m_current]);
    internalPalChanged();
}

void QPaletteWidget::resetHistory()
{
    if (m_locked)
        return;
    // The current colours survive as the only state.
    if (m_current != 0)
        m_history[0] = m_history[m_current];
    m_palette->attach(&m_history[0]);
    m_current = 0;
    m_count = 1;
    update();
}

void QPaletteWidget::clearHistory()
{
    if (m_locked)
        return;
    m_current = 0;
    // With 0, the next change is made in place as a new baseline; resetHistory() leaves 1, so the
    // change after it can be undone.
    m_count = 0;
    std::memset(m_history[0].bytes(), 0, QRGBPal::Bytes);
    m_palette->attach(&m_history[0]);
    update();
}

// ---- Geometry and mouse ----------------------------------------------------

int QPaletteWidget::indexAt(int x, int y) const
{
    // Negative values are refused before dividing, as -5 / 12 would give column 0. A width of 200
    // has 16 columns, so x = 195 lies in the strip to their right and gives -1.
    if (x < 0 || y < 0 || x / CellSize >= columns())
        return -1;
    // With 16 columns, (30, 15) is row 1, column 2: index 18. Rows have no upper limit here;
    // shownCellAt() applies it.
    return columns() * (y / CellSize) + x / CellSize;
}

int QPaletteWidget::shownCellAt(const QPoint& p) const
{
    const int i = indexAt(p.x(), p.y());
    return i >= 0 && i < m_colorCount ? i : -1;
}

void QPaletteWidget::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint p = event->position().toPoint();
    const int i = event->button() == Qt::LeftButton ? shownCellAt(p) : -1;
    // Other buttons store -1, so they cannot drag, but their release still counts as a click.
    m_pressed = i;
    if (i >= 0)
        m_grabOffset = QPoint(p.x() % CellSize, p.y() % CellSize);
}

void QPaletteWidget::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint p = event->position().toPoint();
    // The range is tested again because setColorCount() may have reduced the grid since the press.
    if (m_pressed >= 0 && m_pressed < m_colorCount) {
        m_mousePos = p;
        m_dragging = true;
        update();
        return;
    }
    const int i = shownCellAt(p);
    if (i >= 0) {
        const QRGBA c = m_history[m_current][i];
        QToolTip::showText(event->globalPosition().toPoint(),
                           QStringLiteral("%1, %2, %3, %4").arg(c.red).arg(c.green).arg(c.blue).arg(c.alpha));
    }
}

void QPaletteWidget::clickCell(int t, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Ignores other flags, such as the keypad's, which would defeat the exact comparisons below.
    const Qt::KeyboardModifiers keys = modifiers & (Qt::ShiftModifier | Qt::ControlModifier
                                                    | Qt::AltModifier | Qt::MetaModifier);
    if (button == Qt::RightButton) {
        m_selection[t] = 0;
        emit selectionChanged();
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (keys == Qt::NoModifier) {
        clearSelection();
        m_selection[t] = 1;
        emit selectionChanged();
    } else if (keys == Qt::ControlModifier && m_multiSelection) {
        m_selection[t] = 1;
        emit selectionChanged();
    } else if (keys == Qt::ShiftModifier && m_multiSelection) {
        int j = -1;
        // The range is anchored at the highest selected cell, not the one last clicked: with 3 to
        // 7 selected, a shift-click on 5 leaves 5 to 7. A shift-click on the anchor itself clears
        // everything.
        for (int k = m_colorCount - 1; k >= 0; --k) {
            if (m_selection[k]) {
                j = k;
                break;
            }
        }
        bool range = false;
        if (j < 0) {
            m_selection[t] = 1;
        } else if (j == t) {
            clearSelection();
        } else {
            clearSelection();
            for (int k = qMin(j, t); k <= qMax(j, t); ++k)
                m_selection[k] = 1;
            range = true;
        }
        emit selectionChanged();
        if (range)
            emit multiColorClick();
    }
}

void QPaletteWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const int t = shownCellAt(event->position().toPoint());
    // Letting go outside the shown cells cancels the drag or click without a signal.
    if (t < 0) {
        m_dragging = false;
        m_pressed = -1;
        update();
        return;
    }
    if (m_dragging && m_pressed >= 0) {
        // Must precede the reference below, since it may move m_current to a new state.
        internalPalChanging();
        QRGBPal& pal = m_history[m_current];
        const QRGBA c = pal[m_pressed];
        // Takes the colour out and closes the gap: moving 5 to 2 shifts 2..4 up to 3..5, moving 2
        // to 5 shifts 3..5 down to 2..4. The ranges overlap, hence memmove.
        if (t < m_pressed)
            std::memmove(&pal.entries[t + 1], &pal.entries[t], sizeof(QRGBA) * (m_pressed - t));
        else if (t > m_pressed)
            std::memmove(&pal.entries[m_pressed], &pal.entries[m_pressed + 1], sizeof(QRGBA) * (t - m_pressed));
        pal[t] = c;
        internalPalChanged();
        emit colorMoved(ushort(m_pressed), ushort(t));
    } else {
        if (m_selectable)
            clickCell(t, event->button(), event->modifiers());
        emit colorClick(ushort(t), event->button());
    }
    m_dragging = false;
    m_pressed = -1;
    repaint();
}

void QPaletteWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click arrives as this event; it still
    // starts a press like any other, so its release counts as a click.
    mousePressEvent(event);
    const int t = shownCellAt(event->position().toPoint());
    if (t >= 0)
        emit colorDblClick(ushort(t));
}

// ---- Painting --------------------------------------------------------------

void QPaletteWidget::drawCell(QPainter& painter, int x, int y, const QRGBA& entry, bool selected) const
{
    const int c = CellSize;
    const int h = c / 2;
    const QColor colour(entry.red, entry.green, entry.blue, entry.alpha);
    // A grey and white checkerboard shows through a colour that is not opaque.
    if (entry.alpha != 255) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::gray);
        painter.drawRect(x, y, h - 1, h - 1);
        painter.drawRect(x + h, y + h, h - 1, h - 1);
        painter.setBrush(Qt::white);
        painter.drawRect(x + h, y, h - 1, h - 1);
        painter.drawRect(x, y + h, h - 1, h - 1);
    }
    if (selected) {
        painter.setPen(colour);
        painter.setBrush(colour);
        // A one-pixel pen makes the outline one pixel larger than the size passed, so c - 1 covers
        // the full cell.
        painter.drawRect(x, y, c - 1, c - 1);
        // Dark means each component is below 128, so adding 128 gives at most 255 and a frame that
        // stands out.
        const bool dark = entry.red < 128 && entry.green < 128 && entry.blue < 128;
        painter.setPen(dark ? QColor(entry.red + 128, entry.green + 128, entry.blue + 128) : QColor(Qt::black));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(x + 2, y + 2, c - 5, c - 5);
    } else {
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(x, y, x + c - 2, y);
        painter.drawLine(x, y, x, y + c - 2);
        painter.setPen(Qt::white);
        painter.drawLine(x, y + c - 1, x + c - 1, y + c - 1);
        painter.drawLine(x + c - 1, y, x + c - 1, y + c - 1);
        painter.setPen(colour);
        painter.setBrush(colour);
        painter.drawRect(x + 1, y + 1, c - 3, c - 3);
    }
}

void QPaletteWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRGBPal& pal = m_history[m_current];
    const bool mouseInside = rect().contains(m_mousePos);
    const int n = columns();
    for (int i = 0; i < m_colorCount; ++i) {
        // A dragged cell leaves its place empty only while the pointer is inside the widget.
        if (m_dragging && i == m_pressed && mouseInside)
            continue;
        // A widget narrower than one cell has 0 columns; the cells then run on in one row instead
        // of dividing by zero.
        const int column = n > 0 ? i % n : i;
        const int row = n > 0 ? i / n : 0;
        drawCell(painter, column * CellSize, row * CellSize, pal[i], m_selection[i] != 0);
    }
    // Painted last to lie above the grid, and shifted by the grab offset so the cell stays under
    // the pointer where it was gripped.
    if (m_dragging && m_pressed >= 0) {
        const QPoint at = m_mousePos - m_grabOffset;
        drawCell(painter, at.x(), at.y(), pal[m_pressed], false);
    }
}
