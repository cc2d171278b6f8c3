#pragma once
// One bracket of a text block, as the syntax processor found it.

#include <QChar>

struct TextBlockParenthesis
{
    enum Type { Opening = 0, Closing = 1 };

    int type = Opening;
    QChar character;
    int position = 0;  // column, from the start of the block

    bool operator==(const TextBlockParenthesis& other) const
    {
        return type == other.type && character == other.character && position == other.position;
    }
    bool operator!=(const TextBlockParenthesis& other) const { return !(*this == other); }
};
