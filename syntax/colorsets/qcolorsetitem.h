#pragma once
// One entry of a colour set: the colour of an item and, for text, its style.
// A key a set lacks reads as this default: black, not bold, not italic.

#include <QColor>

struct QColorsetItem
{
    QColor color = Qt::black;
    bool bold = false;
    bool italic = false;
};
