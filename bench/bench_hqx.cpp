// hq2x, hq3x and hq4x on a 640 x 480 sprite-like image: a transparent surround
// and a body of a dozen flat colours with hard edges, plus a few shades close to
// them. Rates are source megapixels per second.
#include "scaling/hqx.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int width = 640, height = 480;

std::vector<uint32_t> spriteImage()
{
    static const uint32_t palette[] = {0xFF101010, 0xFFF0E0D0, 0xFFC03020, 0xFFC83828, 0xFF2050A0,
                                       0xFF2858A8, 0xFF40A040, 0xFFE0C040, 0xFF806040, 0xFF886848,
                                       0xFFFFFFFF, 0xFF606060};
    std::vector<uint32_t> image(std::size_t(width) * height, 0);
    uint32_t state = 20240611u;
    auto next = [&state](uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    // Overlapping rectangles and discs inside an oval body, drawn back to front.
    for (int shape = 0; shape < 400; ++shape) {
        const int x0 = int(next(width)), y0 = int(next(height));
        const int w = 4 + int(next(60)), h = 4 + int(next(60));
        const uint32_t colour = palette[next(sizeof palette / sizeof palette[0])];
        const bool disc = next(2) == 0;
        for (int y = y0; y < y0 + h && y < height; ++y)
            for (int x = x0; x < x0 + w && x < width; ++x) {
                const int dx = 2 * (x - x0) - w, dy = 2 * (y - y0) - h;
                if (disc && dx * dx * h * h + dy * dy * w * w > w * w * h * h)
                    continue;
                // The body: an oval filling most of the frame.
                const long long bx = x - width / 2, by = y - height / 2;
                if (bx * bx * 225 * 225 + by * by * 300 * 300 > 300LL * 300 * 225 * 225)
                    continue;
                image[std::size_t(y) * width + std::size_t(x)] = colour;
            }
    }
    return image;
}

template <int N>
void scaleBenchmark(benchmark::State& state, void (*filter)(const uint32_t*, uint32_t*, int, int, int))
{
    const std::vector<uint32_t> image = spriteImage();
    std::vector<uint32_t> out(image.size() * N * N);
    for (auto _ : state) {
        filter(image.data(), out.data(), width, height, N * 4 * width);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["MP/s"] = benchmark::Counter(double(width) * height / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Hq2x(benchmark::State& state) { scaleBenchmark<2>(state, hq2x); }
void BM_Hq3x(benchmark::State& state) { scaleBenchmark<3>(state, hq3x); }
void BM_Hq4x(benchmark::State& state) { scaleBenchmark<4>(state, hq4x); }

} // namespace

BENCHMARK(BM_Hq2x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hq3x)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hq4x)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
