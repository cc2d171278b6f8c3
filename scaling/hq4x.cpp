/*
 * Quadruples an image by splitting each 4 x 4 block into quadrants and describing just the
 * top-left one. A neighbour pattern picks a letter from a grid, and the letter stands for four
 * pixel rules. The other quadrants turn the pattern into the top-left position, look up their own
 * letter and turn the operands back. All of this happens at compile time; at run time the engine
 * only computes a pattern per pixel and calls its writer.
 */
#include "scaling/hqx.h"

#include "scaling/hqxengine.h"

namespace {

using namespace Hqx;

// The top-left quadrant's four pixels (00, 01, 10, 11) in one of its sixteen shapes.
struct Shape {
    std::array<Entry, 4> pixels;
};

constexpr Shape untested(Mix p00, Mix p01, Mix p10, Mix p11)
{
    return {{plain(p00), plain(p01), plain(p10), plain(p11)}};
}

// A pixel whose two mixes are equal becomes a plain entry, so the colour test decides only where
// it matters: in shape K pixel 00 alone depends on w4 and w2, and the other three are copies.
constexpr Shape testedShape(int a, int b, std::array<Mix, 4> different, std::array<Mix, 4> similar)
{
    Shape s{};
    for (int i = 0; i < 4; ++i)
        s.pixels[i] = different[i].kind == similar[i].kind && different[i].p == similar[i].p
                           && different[i].q == similar[i].q && different[i].r == similar[i].r
                          ? plain(different[i])
                          : tested(a, b, different[i], similar[i]);
    return s;
}

constexpr Shape shape(char name)
{
    const Mix copy = copy5();
    // The share of w1 falls with the distance from the corner: 3/8 in pixel 00, 1/4 in 01 and 10,
    // 1/8 in 11.
    const std::array<Mix, 4> corner = {mix(Mean53, 5, 1), mix(Mean31, 5, 1), mix(Mean31, 5, 1), mix(Mean71, 5, 1)};
    const std::array<Mix, 4> opened = {copy, copy, copy, copy};
    const std::array<Mix, 4> halves = {mix(Mean11, 2, 4), mix(Mean11, 2, 5), mix(Mean11, 4, 5), copy};
    // slopeUp and slopeLeft are mirror images in the diagonal through w1 and w9: exchanging w2
    // with w4 and pixel 01 with 10 turns one into the other, so a change to one needs its
    // counterpart.
    const std::array<Mix, 4> slopeUp = {mix(Mean11, 2, 4), mix(Mean211, 2, 4, 5), mix(Mean53, 4, 2),
                                        mix(Mean611, 5, 2, 4)};
    const std::array<Mix, 4> slopeLeft = {mix(Mean11, 2, 4), mix(Mean53, 2, 4), mix(Mean211, 4, 2, 5),
                                          mix(Mean611, 5, 2, 4)};
    const std::array<Mix, 4> fromLeft = {mix(Mean53, 5, 4), mix(Mean71, 5, 4), mix(Mean53, 5, 4), mix(Mean71, 5, 4)};
    const std::array<Mix, 4> fromTop = {mix(Mean53, 5, 2), mix(Mean53, 5, 2), mix(Mean71, 5, 2), mix(Mean71, 5, 2)};
    switch (name) {
    case 'A':
        return untested(mix(Mean211, 5, 2, 4), mix(Mean521, 5, 2, 4), mix(Mean521, 5, 4, 2), mix(Mean611, 5, 2, 4));
    case 'B':
        return untested(mix(Mean53, 5, 1), mix(Mean31, 5, 1), mix(Mean521, 5, 4, 1), mix(Mean71, 5, 1));
    case 'C':
        return untested(mix(Mean53, 5, 1), mix(Mean521, 5, 2, 1), mix(Mean31, 5, 1), mix(Mean71, 5, 1));
    case 'D':
        return untested(fromLeft[0], fromLeft[1], fromLeft[2], fromLeft[3]);
    case 'E':
        // The last two mixes repeat fromLeft, which leaves only pixels 00 and 01 tested.
        return testedShape(2, 6, fromLeft, {mix(Mean31, 5, 2), mix(Mean31, 2, 5), mix(Mean53, 5, 4), mix(Mean71, 5, 4)});
    case 'F':
        return untested(fromTop[0], fromTop[1], fromTop[2], fromTop[3]);
    case 'G':
        return testedShape(8, 4, fromTop, {mix(Mean31, 5, 4), mix(Mean53, 5, 2), mix(Mean31, 4, 5), mix(Mean71, 5, 2)});
    case 'H':
        return testedShape(4, 2, opened, halves);
    case 'I':
        return testedShape(4, 2, corner, {mix(Mean211, 5, 2, 4), mix(Mean31, 5, 2), mix(Mean31, 5, 4), copy});
    case 'J':
        return untested(corner[0], corner[1], corner[2], corner[3]);
    case 'K':
        return testedShape(4, 2, opened, {mix(Mean211, 5, 2, 4), copy, copy, copy});
    case 'L':
        return testedShape(4, 2, opened, slopeUp);
    case 'M':
        return testedShape(4, 2, opened, slopeLeft);
    case 'N':
        return testedShape(4, 2, corner, halves);
    case 'O':
        return testedShape(4, 2, corner, slopeUp);
    case 'P':
        return testedShape(4, 2, corner, slopeLeft);
    }
    // Reached only by a letter outside A to P, which the grid does not contain; a default entry
    // copies w5.
    return Shape{};
}

// The shape of the top-left quadrant: row from w6, w7, w8, w9, column from w1, w2, w3, w4.
constexpr const char* shapeGrid[16] = {
    "AABDAABDCFNHCFPM",
    "AABEAABECFHHCFJH",
    "AABDAABDCFOLCFIK",
    "AABEAABECFIHCFJK",
    "AABDAABDCGHHCGIH",
    "AABDAABDCFIHCFIH",
    "AABDAABDCGJHCGJK",
    "AABDAABECFIHCGJK",
    "AABDAABDCFNHCFPM",
    "AABDAABDCFIHCFIH",
    "AABDAABDCFOLCFIK",
    "AABDAABDCFILCFJK",
    "AABDAABDCFIHCFIM",
    "AABDAABDCFIHCFJH",
    "AABDAABDCFIHCFJK",
    "AABDAABDCFJHCFJK",
};

// Quarter turns clockwise: the neighbour that takes the place of each neighbour
// of the top-left rules, and the block pixels that take the roles 00, 01, 10, 11.
constexpr Map quarterTurn{0, 3, 6, 9, 2, 5, 8, 1, 4, 7};
constexpr Map threeQuarterTurn{0, 7, 4, 1, 8, 5, 2, 9, 6, 3};

struct Quadrant {
    Map map;
    std::array<int, 4> pixels; // row * 4 + column for the roles 00, 01, 10, 11
};

// The pixel lists cover 0 to 15 once each, so block() fills its whole array. Each list has to turn
// the same way as its map.
constexpr Quadrant quadrants[4] = {
    {identityMap, {0, 1, 4, 5}},
    {quarterTurn, {3, 7, 2, 6}},
    {halfTurn, {15, 14, 11, 10}},
    {threeQuarterTurn, {12, 8, 13, 9}},
};

struct Hq4xRules {
    static constexpr int size = 4;
    static constexpr std::array<Entry, 16> block(unsigned pattern)
    {
        std::array<Entry, 16> out{};
        for (const Quadrant& q : quadrants) {
            // Pattern 10 (w2 and w4 set) stays 10 for the first quadrant: row 0, column 10, shape
            // N. The quarter turn makes it 72: row 4, column 8, shape C, whose operand w1 then
            // becomes w3 in block pixel 3.
            const unsigned lookup = mapPattern(pattern, q.map);
            const Shape s = shape(shapeGrid[lookup >> 4][lookup & 15]);
            for (int role = 0; role < 4; ++role)
                out[q.pixels[role]] = mapEntry(s.pixels[role], q.map);
        }
        return out;
    }
};

} // namespace

void hq4x(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine)
{
    scale<Hq4xRules>(src, dst, width, height, dstBytesPerLine, 0, height);
}

void hq4xRows(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine, int firstRow, int endRow)
{
    // The engine clamps the range to the image, and an empty range writes nothing.
    scale<Hq4xRules>(src, dst, width, height, dstBytesPerLine, firstRow, endRow);
}
