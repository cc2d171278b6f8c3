/*
 * Doubles an image by giving each of the 256 neighbour patterns four pixel rules, fixed at compile
 * time. One chain of decisions covers the top-left pixel, and the rules type feeds it mirrored
 * patterns for the other three. The engine then walks the rows and runs the block writer picked by
 * each pixel's pattern.
 */
#include "scaling/hqx.h"

#include "scaling/hqxengine.h"

namespace {

using namespace Hqx;

// The top-left pixel; the other three are its mirror images.
constexpr Entry topLeft(unsigned pattern)
{
    // w5 has no bit of its own, so w7 is 32 rather than 64.
    const bool b1 = pattern & 1, b2 = pattern & 2, b3 = pattern & 4, b4 = pattern & 8, b7 = pattern & 32;
    if (!b2 && !b4)
        return plain(mix(Mean211, 5, 2, 4));
    if (!b2 && !b1)
        return plain(mix(Mean211, 5, 1, 2));
    if (!b4 && !b1)
        return plain(mix(Mean211, 5, 1, 4));
    if (!b2) {
        if (patternIn(pattern, {73, 77, 105, 109, 125}))
            return tested(8, 4, mix(Mean31, 5, 2), mix(Mean521, 5, 4, 2));
        return plain(mix(Mean31, 5, 2));
    }
    if (!b4) {
        if (patternIn(pattern, {19, 23, 51, 55, 119}))
            return tested(2, 6, mix(Mean31, 5, 4), mix(Mean521, 5, 2, 4));
        return plain(mix(Mean31, 5, 4));
    }
    // From here on w2 and w4 both differ from the centre, since each branch above returns.
    if (b1) {
        Mix similar = mix(Mean211, 5, 2, 4);
        if (b3 && b7)
            similar = mix(Mean1411, 5, 2, 4);
        else if (patternIn(pattern, {15, 43, 143, 171, 187, 207}))
            similar = mix(Mean233, 5, 2, 4);
        return tested(4, 2, copy5(), similar);
    }
    if (patternIn(pattern, {30, 62, 106, 110, 126, 190, 222, 238, 250, 254}))
        return plain(mix(Mean31, 5, 1));
    if (patternIn(pattern, {26, 74}))
        return tested(4, 2, copy5(), mix(Mean211, 5, 2, 4));
    if (patternIn(pattern, {10, 138}))
        return tested(4, 2, mix(Mean31, 5, 1), mix(Mean211, 5, 2, 4));
    if (patternIn(pattern, {14, 42, 142, 170}))
        return tested(4, 2, mix(Mean31, 5, 1), mix(Mean233, 5, 2, 4));
    return tested(4, 2, mix(Mean31, 5, 1), mix(Mean611, 5, 2, 4));
}

constexpr Entry mirrored(unsigned pattern, const Map& m)
{
    // The map serves twice, on the pattern and then on the operands: with mirrorLeftRight, w3's
    // bit is read as w1's and operand 1 comes back as 3.
    return mapEntry(topLeft(mapPattern(pattern, m)), m);
}

struct Hq2xRules {
    static constexpr int size = 2;
    static constexpr std::array<Entry, 4> block(unsigned pattern)
    {
        return {mirrored(pattern, identityMap), mirrored(pattern, mirrorLeftRight),
                mirrored(pattern, mirrorTopBottom), mirrored(pattern, halfTurn)};
    }
};

} // namespace

void hq2x(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine)
{
    scale<Hq2xRules>(src, dst, width, height, dstBytesPerLine, 0, height);
}

void hq2xRows(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine, int firstRow, int endRow)
{
    // Neighbours are read across the band's edges, so src, dst and height still describe the whole
    // image.
    scale<Hq2xRules>(src, dst, width, height, dstBytesPerLine, firstRow, endRow);
}
