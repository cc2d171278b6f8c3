#pragma once
// Where the old picture goes when a canvas or layer gets a new size: at a
// point (the new place of its top-left corner, negative values allowed) or
// centred.

#include <QPoint>

struct QImageAnchor
{
    bool centered = false;
    QPoint point;

    static QImageAnchor at(const QPoint& p) { return {false, p}; }
    static QImageAnchor center() { return {true, QPoint()}; }
};
