#pragma once
// One error or warning mark of a text block.

#include <QColor>
#include <QString>

struct TextBlockMessage
{
    bool isError = false;
    int start = 0;  // first marked column, from the start of the block
    int end = 0;    // start plus the length of the marked text (exclusive)
    QString text;

    // A mark of no length (at a line end, say) stands for the one column at start.
    bool covers(int column) const { return start <= column && (column < end || (end <= start && column == start)); }

    // The colours of the wavy underline of errors and of warnings.
    static QColor underlineColor(bool error) { return error ? QColor(Qt::red) : QColor(255, 127, 0); }
};
