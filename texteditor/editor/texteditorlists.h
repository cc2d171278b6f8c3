#pragma once
// The nested block ranges around the cursor's line, as the code editor
// highlights them: starts and indents from the outermost range inwards, ends
// from the innermost range outwards. The three lists always have one entry
// per range.

#include <QList>

struct TextEditorLists
{
    QList<int> starts;
    QList<int> ends;
    QList<int> indents;

    bool operator==(const TextEditorLists& other) const
    {
        return starts == other.starts && ends == other.ends && indents == other.indents;
    }
    bool operator!=(const TextEditorLists& other) const { return !(*this == other); }
};
