#pragma once
// Where the old picture goes when a canvas or layer gets a new size: at a
// point (the new place of its top-left corner, negative values allowed) or
// centred.

#include <QPoint>
#include <QSize>

struct QImageAnchor
{
    bool centered = false;
    QPoint point;

    static QImageAnchor at(const QPoint& p) { return {false, p}; }
    static QImageAnchor center() { return {true, QPoint()}; }

    // Where the top-left corner of a picture of the old size goes on a canvas
    // of the new one.
    QPoint offset(const QSize& from, const QSize& to) const
    {
        if (!centered)
            return point;
        return QPoint((to.width() - from.width()) >> 1, (to.height() - from.height()) >> 1);
    }
};
