#pragma once
// A 256-entry palette as a grid of colour cells: picking, selecting and
// drag-moving colours, with an undo history of twelve palette states. Editors
// change the colours through palette(); every change opens a new state.

#include <QWidget>

#include "sprites/palettes/qrgbpal.h"

class QRGBPalette;

class QPaletteWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int HistorySize = 12;
    static constexpr int CellSize = 12;

    explicit QPaletteWidget(QWidget* parent = nullptr);
    ~QPaletteWidget() override;

    QRGBPalette* palette() const { return m_palette; }
    const uchar* selection() const { return m_selection; }
    bool isSelected(uchar i) const { return m_selection[i] != 0; }
    // Sets one cell's flag; the caller updates the widget to show it.
    void setSelected(uchar i, bool on) { m_selection[i] = on ? 1 : 0; }
    // The live table of the current palette state. It moves when the history
    // does, so holders fetch it again after every changed().
    const QRGBA* colors() const { return m_history[m_current].entries; }
    void clearSelection();
    void clearSelection(bool repaint);
    void setSelectable(bool on) { m_selectable = on; }
    void setMultiSelection(bool on) { m_multiSelection = on; }

    void lockHistory() { m_locked = true; }
    void unlockHistory() { m_locked = false; }
    bool isHistoryLocked() const { return m_locked; }
    void undo();
    void redo();
    void resetHistory();
    void clearHistory();

    int indexAt(int x, int y) const;

signals:
    void changed();
    void selectionChanged();
    void colorClick(ushort index, Qt::MouseButton button);
    void colorDblClick(ushort index);
    void multiColorClick();
    void colorMoved(ushort from, ushort to);

public slots:
    void setColorCount(ushort n);
    void internalPalChanging();
    void internalPalChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Cells per row, following the widget's width.
    int columns() const { return width() / CellSize; }
    int shownCellAt(const QPoint& p) const;
    void drawCell(QPainter& painter, int x, int y, const QRGBA& entry, bool selected) const;
    void clickCell(int t, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    uchar m_selection[256];
    QRGBPal m_history[HistorySize];
    QRGBPalette* m_palette;
    int m_current = 0;
    int m_count = 0;
    bool m_locked = false;
    bool m_multiSelection = true;
    bool m_selectable = true;
    bool m_dragging = false;
    QPoint m_grabOffset;
    QPoint m_mousePos;
    int m_pressed = -1;
    int m_colorCount = 256;
};
