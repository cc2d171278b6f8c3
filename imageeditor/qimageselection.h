#pragma once
// The selection mask of an image document: one byte per pixel, 1 selected.

#include <QImage>
#include <QRect>

class QPainter;

class QImageSelection
{
public:
    bool masked() const { return m_masked; }
    const QImage& mask() const { return m_mask; }

    // Only points inside the mask can be selected, so nothing outside the
    // picture is ever painted.
    bool isSelected(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_mask.width() || y >= m_mask.height())
            return false;
        return !m_masked || m_mask.constScanLine(y)[x] > 0;
    }

    void setMasked(bool masked) { m_masked = masked; }
    void setMask(const QImage& mask) { m_mask = mask; }
    void selectRect(const QRect& r);
    void reset(const QSize& size);
    void draw(QPainter* painter) const;

private:
    bool m_masked = true;
    QImage m_mask;
};
