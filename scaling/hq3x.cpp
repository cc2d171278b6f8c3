#include "scaling/hqx.h"

#include "scaling/hqxengine.h"

namespace {

using namespace Hqx;

constexpr int columnOf(unsigned value, const unsigned (&columns)[8])
{
    for (int i = 0; i < 8; ++i)
        if (columns[i] == value)
            return i;
    return -1;
}

// Codes of the corner grid: D, C, or a test of w4 and w2 with D or C when the
// two differ and S, H or T when they are similar.
constexpr Entry cornerCode(const char* code)
{
    const Mix diagonal = mix(Mean31, 5, 1);
    const Mix different = code[0] == 'C' ? copy5() : diagonal;
    if (code[1] == '\0')
        return plain(different);
    const Mix similar = code[2] == 'S' ? mix(Mean277, 5, 2, 4)
                      : code[2] == 'H' ? mix(Mean11, 2, 4)
                                       : mix(Mean211, 5, 2, 4);
    return tested(4, 2, different, similar);
}

// The top-left corner pixel; the other corners are its mirror images.
constexpr Entry corner(unsigned pattern)
{
    const bool b1 = pattern & 1, b2 = pattern & 2, b4 = pattern & 8;
    const Mix both = mix(Mean211, 5, 2, 4);
    if (!b2 && !b4)
        return plain(both);
    if (!b1 && (!b2 || !b4))
        return plain(mix(Mean31, 5, 1));
    if (!b2) {
        if (patternIn(pattern, {73, 77, 105, 109, 125}))
            return tested(8, 4, mix(Mean31, 5, 2), both);
        return plain(mix(Mean31, 5, 2));
    }
    if (!b4) {
        if (patternIn(pattern, {19, 23, 51, 55, 119}))
            return tested(2, 6, mix(Mean31, 5, 4), both);
        return plain(mix(Mean31, 5, 4));
    }
    // Rows: w1, w3, w7 set; columns: w6, w8, w9 set.
    constexpr unsigned rows[8] = {0, 1, 4, 5, 32, 33, 36, 37};
    constexpr unsigned columns[8] = {0, 16, 64, 80, 128, 144, 192, 208};
    constexpr const char* grid[8][8] = {
        {"D/S", "C/S", "C/S", "D/T", "D/S", "D/T", "D/T", "D/T"},
        {"C/S", "C/S", "C/S", "C/S", "C/S", "C/S", "C/S", "C/S"},
        {"D/H", "D",   "D/T", "D/T", "D/H", "D/T", "D/T", "D"},
        {"C/H", "C/S", "C/S", "C/S", "C/H", "C/S", "C/H", "C/S"},
        {"D/H", "D/T", "D",   "D/T", "D/H", "D/T", "D/T", "D"},
        {"C/H", "C/S", "C/S", "C/S", "C/H", "C/H", "C/S", "C/S"},
        {"D/T", "D",   "D",   "D",   "D/T", "D",   "D",   "D"},
        {"C/T", "C/T", "C/T", "C/T", "C/T", "C/T", "C/T", "C/T"},
    };
    return cornerCode(grid[columnOf(pattern & 37, rows)][columnOf(pattern & 208, columns)]);
}

// Codes of the edge grid: C, or a test of w4 and w2 (l) or of w2 and w6 (r)
// giving the copy when the two differ and E, U or N when they are similar.
constexpr Entry edgeCode(const char* code, bool exchangeSides)
{
    if (code[0] == 'C')
        return plain(copy5());
    const Mix similar = code[1] == 'E' ? mix(Mean71, 5, 2) : code[1] == 'U' ? mix(Mean31, 5, 2) : mix(Mean31, 2, 5);
    const bool left = (code[0] == 'l') != exchangeSides;
    return left ? tested(4, 2, copy5(), similar) : tested(2, 6, copy5(), similar);
}

// The top edge pixel; the other edges are its mirror images.
constexpr Entry edge(unsigned pattern)
{
    const bool b2 = pattern & 2, b4 = pattern & 8, b6 = pattern & 16;
    if (!b2)
        return plain(mix(Mean31, 5, 2));
    if (!b4 && !b6)
        return plain(copy5());
    const bool exchangeSides = !b4;
    if (exchangeSides)
        pattern = mapPattern(pattern, mirrorLeftRight);
    // Rows: w1, w3, w6 set; columns: w7, w8, w9 set.
    constexpr unsigned rows[8] = {0, 1, 4, 5, 16, 17, 20, 21};
    constexpr unsigned columns[8] = {0, 32, 64, 96, 128, 160, 192, 224};
    constexpr const char* grid[8][8] = {
        {"lE", "lU", "lE", "C",  "lE", "lU", "C",  "C"},
        {"lE", "lU", "lE", "lE", "lE", "lU", "lE", "lE"},
        {"lN", "C",  "C",  "C",  "lN", "C",  "C",  "C"},
        {"lN", "C",  "lE", "C",  "lN", "C",  "lN", "C"},
        {"C",  "C",  "C",  "C",  "C",  "C",  "C",  "C"},
        {"lE", "lE", "lE", "lE", "lE", "lU", "lE", "lE"},
        {"rE", "rE", "rE", "rE", "rE", "rU", "rE", "rE"},
        {"C",  "C",  "C",  "lE", "C",  "C",  "rE", "C"},
    };
    return edgeCode(grid[columnOf(pattern & 21, rows)][columnOf(pattern & 224, columns)], exchangeSides);
}

constexpr Entry seenThrough(Entry (*rule)(unsigned), unsigned pattern, const Map& m)
{
    return mapEntry(rule(mapPattern(pattern, m)), m);
}

struct Hq3xRules {
    static constexpr int size = 3;
    static constexpr std::array<Entry, 9> block(unsigned pattern)
    {
        return {seenThrough(corner, pattern, identityMap),
                seenThrough(edge, pattern, identityMap),
                seenThrough(corner, pattern, mirrorLeftRight),
                seenThrough(edge, pattern, mirrorMainDiagonal),
                plain(copy5()),
                seenThrough(edge, pattern, mirrorOtherDiagonal),
                seenThrough(corner, pattern, mirrorTopBottom),
                seenThrough(edge, pattern, mirrorTopBottom),
                seenThrough(corner, pattern, halfTurn)};
    }
};

} // namespace

void hq3x(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine)
{
    scale<Hq3xRules>(src, dst, width, height, dstBytesPerLine, 0, height);
}

void hq3xRows(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine, int firstRow, int endRow)
{
    scale<Hq3xRules>(src, dst, width, height, dstBytesPerLine, firstRow, endRow);
}
