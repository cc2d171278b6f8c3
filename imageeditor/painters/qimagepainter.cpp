/*
 * Draws dots, lines and fills through the pixel access of a subclass. Lines are rows of square
 * dots, and each dot tests selection, picture bounds and canPaint before setPixel. A flood fill
 * instead walks columns of pixels equal to the seed's. The target image, colour, size and remap
 * table are shared state, to be set before drawing.
 */
#include "imageeditor/painters/qimagepainter.h"

#include "imageeditor/qimageselection.h"

#include <QImage>
#include <vector>

QImagePainter::QImagePainter(QImagePalette* palette, const QImageSelection* selection)
    : m_palette(palette), m_selection(selection)
{
}

bool QImagePainter::contains(int x, int y) const
{
    return m_target && x >= 0 && y >= 0 && x < m_target->width() && y < m_target->height();
}

const QImage* QImagePainter::remapInput() const
{
    // The subclasses read the source at the target's coordinates and with the target's pixel
    // width, so a different size or format would read wrong or missing memory.
    if (m_remapSource && m_target && m_remapSource->size() == m_target->size()
        && m_remapSource->format() == m_target->format())
        return m_remapSource;
    return m_target;
}

void QImagePainter::fillRect(const QPoint& p)
{
    // p is the corner, not the centre: size 3 at (5, 5) covers 5 to 7 both ways. The bounds test
    // must precede canPaint, which reads the pixel unchecked.
    for (int y = p.y(); y < p.y() + m_size; ++y)
        for (int x = p.x(); x < p.x() + m_size; ++x)
            if (m_selection->isSelected(x, y) && contains(x, y) && canPaint(x, y))
                setPixel(x, y);
}

void QImagePainter::drawLine(const QPoint& p1, const QPoint& p2)
{
    const int dx = p2.x() - p1.x();
    const int dy = p2.y() - p1.y();
    const int ax = dx < 0 ? -dx : dx;
    const int ay = dy < 0 ? -dy : dy;
    const int sx = (dx > 0) - (dx < 0);
    const int sy = (dy > 0) - (dy < 0);
    fillRect(p1);
    int x = p1.x();
    int y = p1.y();
    // Bresenham's line: one step per pixel on the longer axis, with e collecting the shorter one's
    // share. From (0, 0) to (4, 2), e starts at 2 and the dots fall on (0, 0), (1, 1), (2, 1), (3,
    // 2), (4, 2). Equal end points leave just the first dot.
    if (ax < ay) {
        int e = ay >> 1;
        for (int i = 0; i < ay; ++i) {
            e += ax;
            if (e >= ay) {
                e -= ay;
                x += sx;
            }
            y += sy;
            fillRect(QPoint(x, y));
        }
    } else if (ax > 0) {
        int e = ax >> 1;
        for (int i = 0; i < ax; ++i) {
            e += ay;
            if (e >= ax) {
                e -= ax;
                y += sy;
            }
            x += sx;
            fillRect(QPoint(x, y));
        }
    }
}

bool QImagePainter::accepts(int x, int y, unsigned int t) const
{
    // The bounds test comes first because the RGBA pixel() does not check its coordinates.
    return contains(x, y) && m_selection->isSelected(x, y) && pixel(x, y) == t;
}

void QImagePainter::floodFill(const QPoint& seed)
{
    // A seed outside the picture paints nothing and reads nothing.
    if (!contains(seed.x(), seed.y()))
        return;
    // No map of visited pixels is kept: with a plain colour, a painted pixel is known by no longer
    // being t, which is why a seed that already has the colour must stop here.
    const unsigned int t = pixel(seed.x(), seed.y());
    // An unselected seed starts no region; the span walk below would begin
    // at the pixel under it instead.
    if (t == m_color || !m_selection->isSelected(seed.x(), seed.y()))
        return;
    const int w = m_target->width();
    const int h = m_target->height();

    std::vector<QPoint> stack;
    stack.reserve(1024);
    stack.push_back(seed);
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        const int x = p.x();
        int y = p.y();
        while (y >= 0 && accepts(x, y, t))
            --y;
        ++y;
        // Happens when a stacked pixel in the bottom row was painted after it was pushed.
        if (y >= h)
            continue;
        // Each flag is set while the neighbouring column is inside a matching run, so only the
        // run's first pixel is stacked: matches in rows 2 to 4 and 6 push rows 2 and 6.
        bool spanLeft = false;
        bool spanRight = false;
        while (y < h && accepts(x, y, t)) {
            setPixel(x, y);
            if (x > 0) {
                const bool l = accepts(x - 1, y, t);
                if (!spanLeft && l) {
                    stack.push_back(QPoint(x - 1, y));
                    spanLeft = true;
                } else if (spanLeft && !l) {
                    spanLeft = false;
                }
            }
            if (x < w - 1) {
                const bool r = accepts(x + 1, y, t);
                if (!spanRight && r) {
                    stack.push_back(QPoint(x + 1, y));
                    spanRight = true;
                } else if (spanRight && !r) {
                    spanRight = false;
                }
            }
            ++y;
        }
    }
}
