#pragma once
// Shared machinery of hq2x, hq3x and hq4x: the colour test, the weighted means
// and a traversal that dispatches each pixel's neighbour pattern to a block
// writer whose entries are fixed at compile time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

// The block writers are meant to be straight-line code per pattern.
#if defined(__GNUC__)
#define HQX_INLINE inline __attribute__((always_inline))
#else
#define HQX_INLINE inline
#endif

namespace Hqx {

// Y, U and V packed as Y << 16 | U << 8 | V. U and V are offset so the sums stay
// positive: 128 + floor(d / 4) == (d + 512) >> 2 for any d >= -512.
inline uint32_t yuv(uint32_t p)
{
    const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    const uint32_t y = (r + g + b) >> 2;
    const uint32_t u = (r + 512 - b) >> 2;
    const uint32_t v = (2 * g + 1024 - r - b) >> 3;
    return (y << 16) | (u << 8) | v;
}

inline uint32_t absDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

inline bool yuvDiffer(uint32_t a, uint32_t b)
{
    return absDiff(a & 0xFF0000, b & 0xFF0000) > 0x300000
        || absDiff(a & 0xFF00, b & 0xFF00) > 0x700
        || absDiff(a & 0xFF, b & 0xFF) > 6;
}

// Floor of the weighted mean per channel. Red and blue are summed in one word,
// green in another; with weights up to 16 no channel's sum reaches the next.
template <uint32_t Wp, uint32_t Wq, uint32_t Wr, unsigned Shift>
HQX_INLINE uint32_t mean(uint32_t p, uint32_t ap, uint32_t q, uint32_t aq, uint32_t r, uint32_t ar)
{
    static_assert(Wp + Wq + Wr == 1u << Shift, "weights sum to the divisor");
    const uint32_t rb = Wp * (p & 0xFF00FF) + Wq * (q & 0xFF00FF) + Wr * (r & 0xFF00FF);
    const uint32_t g = Wp * (p & 0xFF00) + Wq * (q & 0xFF00) + Wr * (r & 0xFF00);
    const uint32_t a = Wp * ap + Wq * aq + Wr * ar;
    return ((a >> Shift) << 24) | ((rb >> Shift) & 0xFF00FF) | ((g >> Shift) & 0xFF00);
}

enum Kind : uint8_t { Copy, Mean11, Mean31, Mean211, Mean71, Mean53, Mean611, Mean521, Mean233, Mean277, Mean1411 };

struct Weights { uint8_t p, q, r, shift; };

constexpr Weights weightsOf(Kind k)
{
    switch (k) {
    case Copy: return {1, 0, 0, 0};
    case Mean11: return {1, 1, 0, 1};
    case Mean31: return {3, 1, 0, 2};
    case Mean211: return {2, 1, 1, 2};
    case Mean71: return {7, 1, 0, 3};
    case Mean53: return {5, 3, 0, 3};
    case Mean611: return {6, 1, 1, 3};
    case Mean521: return {5, 2, 1, 3};
    case Mean233: return {2, 3, 3, 3};
    case Mean277: return {2, 7, 7, 4};
    case Mean1411: return {14, 1, 1, 4};
    }
    return {0, 0, 0, 0};
}

// One interpolation: a kind and its operands (neighbour numbers 1..9) in weight order.
struct Mix {
    Kind kind = Copy;
    uint8_t p = 5, q = 5, r = 5;
};

constexpr Mix mix(Kind kind, int p, int q = 5, int r = 5)
{
    return Mix{kind, uint8_t(p), uint8_t(q), uint8_t(r)};
}
constexpr Mix copy5() { return mix(Copy, 5); }

// A block pixel's rule: `different` alone, or a colour test of two edge
// neighbours choosing between `different` and `similar`.
struct Entry {
    uint8_t testA = 0, testB = 0; // 0: no test
    Mix different;
    Mix similar;
};

constexpr Entry plain(Mix m) { return Entry{0, 0, m, m}; }
constexpr Entry tested(int a, int b, Mix different, Mix similar)
{
    return Entry{uint8_t(a), uint8_t(b), different, similar};
}

// The four tested pairs, in the order their operands are passed:
// (w4, w2), (w2, w6), (w6, w8), (w8, w4).
constexpr int testIndex(int a, int b)
{
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    return lo == 2 && hi == 4 ? 0 : lo == 2 && hi == 6 ? 1 : lo == 6 && hi == 8 ? 2 : lo == 4 && hi == 8 ? 3 : -1;
}

// A neighbour map gives, for each neighbour number 1..9, the neighbour that takes its place.
using Map = std::array<uint8_t, 10>;

constexpr unsigned bitOf(int k)
{
    return k < 5 ? 1u << (k - 1) : k > 5 ? 1u << (k - 2) : 0u;
}

// The pattern seen through a map: wk's bit is set when the pattern has the bit
// of the neighbour the map puts in wk's place.
constexpr unsigned mapPattern(unsigned pattern, const Map& m)
{
    unsigned out = 0;
    for (int k = 1; k <= 9; ++k)
        if (k != 5 && (pattern & bitOf(m[k])))
            out |= bitOf(k);
    return out;
}

constexpr Mix mapMix(Mix x, const Map& m)
{
    return Mix{x.kind, m[x.p], m[x.q], m[x.r]};
}

constexpr Entry mapEntry(Entry e, const Map& m)
{
    return Entry{e.testA ? m[e.testA] : uint8_t(0), e.testB ? m[e.testB] : uint8_t(0),
                 mapMix(e.different, m), mapMix(e.similar, m)};
}

constexpr bool patternIn(unsigned pattern, std::initializer_list<unsigned> list)
{
    for (unsigned p : list)
        if (p == pattern)
            return true;
    return false;
}

constexpr Map identityMap{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr Map mirrorLeftRight{0, 3, 2, 1, 6, 5, 4, 9, 8, 7};
constexpr Map mirrorTopBottom{0, 7, 8, 9, 4, 5, 6, 1, 2, 3};
constexpr Map halfTurn{0, 9, 8, 7, 6, 5, 4, 3, 2, 1};
constexpr Map mirrorMainDiagonal{0, 1, 4, 7, 2, 5, 8, 3, 6, 9};  // through w1 and w9
constexpr Map mirrorOtherDiagonal{0, 9, 6, 3, 8, 5, 2, 7, 4, 1}; // through w3 and w7

// The neighbourhood of one source pixel: reduced colours and alpha bytes of w1..w9.
struct Window {
    uint32_t c[10];
    uint32_t a[10];
};

template <Kind K, int P, int Q, int R>
HQX_INLINE uint32_t evaluate(const Window& w)
{
    constexpr Weights m = weightsOf(K);
    return mean<m.p, m.q, m.r, m.shift>(w.c[P], w.a[P], w.c[Q], w.a[Q], w.c[R], w.a[R]);
}

// Rules: a type with `static constexpr int size` (N) and
// `static constexpr std::array<Entry, N * N> block(unsigned pattern)`, pixel ij at i * N + j.
template <typename Rules, unsigned Pattern>
inline constexpr auto blockOf = Rules::block(Pattern);

template <typename Rules, unsigned Pattern>
constexpr unsigned testsUsed()
{
    unsigned used = 0;
    for (const Entry& e : blockOf<Rules, Pattern>)
        if (e.testA)
            used |= 1u << testIndex(e.testA, e.testB);
    return used;
}

template <typename Rules, unsigned Pattern, std::size_t Pixel>
HQX_INLINE void writePixel(const Window& w, const bool* differ, unsigned char* block, std::ptrdiff_t stride)
{
    constexpr Entry e = blockOf<Rules, Pattern>[Pixel];
    constexpr Mix d = e.different, s = e.similar;
    uint32_t value;
    if constexpr (e.testA == 0) {
        value = evaluate<d.kind, d.p, d.q, d.r>(w);
    } else {
        constexpr int t = testIndex(e.testA, e.testB);
        static_assert(t >= 0, "only the four edge pairs are tested");
        value = differ[t] ? evaluate<d.kind, d.p, d.q, d.r>(w) : evaluate<s.kind, s.p, s.q, s.r>(w);
    }
    constexpr std::ptrdiff_t row = Pixel / Rules::size, column = Pixel % Rules::size;
    reinterpret_cast<uint32_t*>(block + row * stride)[column] = value;
}

template <typename Rules, unsigned Pattern, std::size_t... Pixels>
inline void writeBlock(const Window& w, unsigned char* block, std::ptrdiff_t stride,
                       std::index_sequence<Pixels...>)
{
    constexpr unsigned used = testsUsed<Rules, Pattern>();
    bool differ[4] = {false, false, false, false};
    if constexpr ((used & 1) != 0) differ[0] = yuvDiffer(yuv(w.c[4]), yuv(w.c[2]));
    if constexpr ((used & 2) != 0) differ[1] = yuvDiffer(yuv(w.c[2]), yuv(w.c[6]));
    if constexpr ((used & 4) != 0) differ[2] = yuvDiffer(yuv(w.c[6]), yuv(w.c[8]));
    if constexpr ((used & 8) != 0) differ[3] = yuvDiffer(yuv(w.c[8]), yuv(w.c[4]));
    (writePixel<Rules, Pattern, Pixels>(w, differ, block, stride), ...);
}

using BlockWriter = void (*)(const Window&, unsigned char*, std::ptrdiff_t);

template <typename Rules, unsigned Pattern>
void blockWriter(const Window& w, unsigned char* block, std::ptrdiff_t stride)
{
    writeBlock<Rules, Pattern>(w, block, stride, std::make_index_sequence<Rules::size * Rules::size>{});
}

template <typename Rules, std::size_t... Patterns>
constexpr std::array<BlockWriter, 256> blockWriters(std::index_sequence<Patterns...>)
{
    return {&blockWriter<Rules, unsigned(Patterns)>...};
}

// Writes the blocks of the source rows [firstRow, endRow).
template <typename Rules>
void scale(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine, int firstRow, int endRow)
{
    if (width <= 0 || height <= 0)
        return;
    firstRow = firstRow < 0 ? 0 : firstRow;
    endRow = endRow > height ? height : endRow;
    static constexpr std::array<BlockWriter, 256> writers = blockWriters<Rules>(std::make_index_sequence<256>{});
    constexpr std::size_t n = Rules::size;
    const std::size_t w = std::size_t(width), h = std::size_t(height);
    const std::ptrdiff_t stride = dstBytesPerLine;
    unsigned char* const out = reinterpret_cast<unsigned char*>(dst);

    for (std::size_t y = std::size_t(firstRow); int(y) < endRow; ++y) {
        const uint32_t* row = src + y * w;
        const uint32_t* above = y > 0 ? row - w : row;
        const uint32_t* below = y + 1 < h ? row + w : row;
        unsigned char* block = out + std::ptrdiff_t(n * y) * stride;
        for (std::size_t x = 0; x < w; ++x, block += 4 * n) {
            const std::size_t left = x > 0 ? x - 1 : x, right = x + 1 < w ? x + 1 : x;
            const uint32_t p[10] = {0,
                                    above[left], above[x], above[right],
                                    row[left], row[x], row[right],
                                    below[left], below[x], below[right]};
            const uint32_t centre = p[5], centreYuv = yuv(centre);
            unsigned pattern = 0;
            for (int k = 1; k <= 9; ++k)
                if (k != 5 && p[k] != centre && yuvDiffer(centreYuv, yuv(p[k])))
                    pattern |= bitOf(k);
            Window win;
            for (int k = 0; k < 10; ++k) {
                win.c[k] = p[k] & 0xF8FCF8;
                win.a[k] = p[k] >> 24;
            }
            writers[pattern](win, block, stride);
        }
    }
}

} // namespace Hqx
