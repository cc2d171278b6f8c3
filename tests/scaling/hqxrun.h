#pragma once
// Runs the library's filters on whole images and on single neighbourhoods.

#include "hqxoracle.h"
#include "scaling/hqx.h"

#include <QTest>

#include <cstdint>
#include <vector>

using HqxFilter = void (*)(const uint32_t*, uint32_t*, int, int, int);

inline HqxFilter hqxFilter(int n)
{
    return n == 2 ? hq2x : n == 3 ? hq3x : hq4x;
}

// The packed N*width x N*height result.
inline std::vector<uint32_t> hqxScale(int n, const std::vector<uint32_t>& image, int width, int height)
{
    std::vector<uint32_t> out(std::size_t(n * n) * image.size(), 0xDEADBEEFu);
    hqxFilter(n)(image.data(), out.data(), width, height, n * 4 * width);
    return out;
}

// The block of the centre pixel of a 3 x 3 image holding the neighbourhood.
inline std::vector<uint32_t> hqxCentreBlock(int n, const Oracle::Window& w)
{
    const std::vector<uint32_t> image(w.begin() + 1, w.end());
    const std::vector<uint32_t> out = hqxScale(n, image, 3, 3);
    std::vector<uint32_t> block;
    for (int row = 0; row < n; ++row)
        for (int column = 0; column < n; ++column)
            block.push_back(out[std::size_t((n + row) * 3 * n + n + column)]);
    return block;
}

// One data row per filter, column "n" holding its factor.
inline void addHqxFilterRows()
{
    QTest::addColumn<int>("n");
    QTest::newRow("hq2x") << 2;
    QTest::newRow("hq3x") << 3;
    QTest::newRow("hq4x") << 4;
}
