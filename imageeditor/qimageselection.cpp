/*
 * Keeps the mask as a two-colour indexed image, so the same bytes answer isSelected and can be
 * drawn straight over the picture as shading.
 */
#include "imageeditor/qimageselection.h"

#include <QPainter>

namespace {
// Unselected pixels are darkened, selected ones left as they are.
void setMaskColors(QImage& mask)
{
    mask.setColorCount(2);
    mask.setColor(0, 0x64000000u);
    mask.setColor(1, 0x00FFFFFFu);
}
} // namespace

void QImageSelection::selectRect(const QRect& r)
{
    // Every pixel is rewritten, so the rectangle replaces the earlier selection; one wholly
    // outside the mask selects nothing.
    const QRect area = r.intersected(m_mask.rect());
    for (int y = 0; y < m_mask.height(); ++y) {
        uchar* line = m_mask.scanLine(y);
        for (int x = 0; x < m_mask.width(); ++x)
            line[x] = area.contains(x, y) ? 1 : 0;
    }
}

void QImageSelection::reset(const QSize& size)
{
    m_mask = QImage(size, QImage::Format_Indexed8);
    if (m_mask.isNull())
        return;
    setMaskColors(m_mask);
    // A new mask starts with everything selected.
    m_mask.fill(1);
}

void QImageSelection::draw(QPainter* painter) const { painter->drawImage(0, 0, m_mask); }
