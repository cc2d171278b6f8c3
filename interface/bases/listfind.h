#pragma once
// Finding in the lists of the canvas editors (sprites, sounds, animations):
// one step through the items from the current one, and the circular pass
// that starts again from the other end.

#include "interface/bases/qquickfindoption.h"

#include <algorithm>

// The first item after `from` (before it, searching backward) that matches;
// -1 when there is none. `from` may lie one place outside the list.
template <typename Matches>
int findInList(int from, int count, bool backward, Matches matchesAt)
{
    if (backward) {
        for (int i = std::min(from, count) - 1; i >= 0; --i) {
            if (matchesAt(i))
                return i;
        }
    } else {
        for (int i = std::max(from + 1, 0); i < count; ++i) {
            if (matchesAt(i))
                return i;
        }
    }
    return -1;
}

// The search of the find tools from the current item; with the circular
// option a miss starts again from the other end, the current item included.
template <typename Find>
int findFromCurrent(int current, int count, const QMap<QQuickFindOption, bool>& options, Find findFrom)
{
    const bool backward = options.value(QQuickFindBackward, false);
    int found = findFrom(current);
    if (found < 0 && options.value(QQuickFindCircular, false))
        found = findFrom(backward ? count : -1);
    return found;
}
