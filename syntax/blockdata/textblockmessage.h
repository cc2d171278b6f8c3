#pragma once
// One error or warning mark of a text block.

#include <QString>

struct TextBlockMessage
{
    bool isError = false;
    int start = 0;  // first marked column, from the start of the block
    int end = 0;    // start plus the length of the marked text (exclusive)
    QString text;
};
