#pragma once
// Where the code editor last showed a document: cursor line and column and
// the vertical scroll value.

struct TextCursorState
{
    int line = 0;
    int column = 0;
    int scroll = 0;
};
