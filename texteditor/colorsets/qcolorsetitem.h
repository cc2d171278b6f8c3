#pragma once
// One entry of a colour set: the colour of an item and, for text, its style.

#include <QColor>

struct QColorsetItem
{
    QColor color = Qt::black;
    bool bold = false;
    bool italic = false;
};
