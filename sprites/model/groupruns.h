#pragma once
// Neighbouring entries of equal group form a run; the editors step from run
// to run in the sprite list and in the palette list alike.

#include <QtGlobal>

// The first entry of the run before the run that holds i; 0 when i's run is
// the first, when i is 0 or when i is not below n.
template <typename GroupAt>
uint previousRunStart(uint i, uint n, GroupAt groupAt)
{
    if (i == 0 || i >= n)
        return 0;
    uint start = i;
    while (start > 0 && groupAt(start - 1) == groupAt(i))
        --start;
    if (start == 0)
        return 0;
    uint t = start - 1;
    while (t > 0 && groupAt(t - 1) == groupAt(start - 1))
        --t;
    return t;
}

// The first entry after i whose group differs from i's; 0 when there is none
// or i is not below n.
template <typename GroupAt>
uint nextRunStart(uint i, uint n, GroupAt groupAt)
{
    if (i >= n)
        return 0;
    for (uint k = i + 1; k < n; ++k) {
        if (groupAt(k) != groupAt(i))
            return k;
    }
    return 0;
}
