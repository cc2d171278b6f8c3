/*
 * Mirrors a palette in place, ending with the middle pair, 127 and 128.
 */
#include "sprites/palettes/qabstractpalette.h"

#include <algorithm>

void reversePalette(uchar* data)
{
    for (int i = 0; i < 128; ++i)
        std::swap_ranges(data + i * 4, data + i * 4 + 4, data + (255 - i) * 4);
}
