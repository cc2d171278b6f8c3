#pragma once
// Reordering a list by moving one entry: where the entry that stood at k
// stands afterwards. Sprite links, palette links and sprites' palette indexes
// are all renumbered by it.

#include <QtGlobal>

inline uint movedIndex(uint k, uint from, uint to)
{
    if (k == from)
        return to;
    if (to < from && k >= to && k < from)
        return k + 1;
    if (to > from && k > from && k <= to)
        return k - 1;
    return k;
}
