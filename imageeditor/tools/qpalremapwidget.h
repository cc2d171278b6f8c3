#pragma once
// The five colour pairs of the replace pen, source and target palette index,
// as two columns of colour cells with one current row. Palette clicks fill
// the current row; a left click on a row makes it current.

#include "sprites/palettes/qrgba.h"

#include <QWidget>

class QPalRemapWidget : public QWidget
{
public:
    static constexpr int RowCount = 5;

    explicit QPalRemapWidget(QWidget* parent = nullptr);

    // The palette's 256 entries, not owned; null shows empty cells.
    void setColors(const QRGBA* colors) { m_colors = colors; }
    const QRGBA* colors() const { return m_colors; }
    // Stores the pair without repainting; the caller repaints.
    void setRemap(uchar row, uchar source, uchar target);
    int source(int row) const { return m_rows[row].source; }
    int target(int row) const { return m_rows[row].target; }
    uchar currentRow() const { return m_currentRow; }
    void setSelectable(bool on) { m_selectable = on; }
    int cellSize() const { return m_cellSize; }
    // The row under a widget point; outside 0..4 when there is none.
    int rowAt(int y) const { return y / m_cellSize; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Pair
    {
        int source = 0;
        int target = 0;
    };

    void drawCell(QPainter& painter, int x, int y, uchar index, bool current) const;

    const QRGBA* m_colors = nullptr;
    Pair m_rows[RowCount];
    uchar m_currentRow = 0;
    bool m_selectable = true;
    uchar m_cellSize = 12;
};
