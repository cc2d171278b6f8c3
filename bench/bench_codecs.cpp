// Sprite codecs on sprite-like images: a transparent surround, a body of few
// colours with runs and rows that repeat. Rates are in megapixels per second.

#include "bench/spriteimage.h"
#include "sprites/codecs/qlz5cachefilter.h"
#include "sprites/codecs/qpngcachefilter.h"
#include "sprites/codecs/qrle8cachefilter.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

// Gives the rate in pixels of the image, not stored bytes, so encoders and decoders compare
// directly. The counter takes the megapixels of one iteration; the library multiplies by the
// iterations and divides by the time. At 640 by 480 that is 0.3072, so 100 iterations in one
// second show 30.72 MP/s.
void setRate(benchmark::State& state, const QImage& image)
{
    state.counters["MP/s"] = benchmark::Counter(double(image.width()) * image.height() / 1e6,
                                                benchmark::Counter::kIsIterationInvariantRate);
}

// Reads both arguments of the run, so a benchmark using it must be registered with a pair, as
// sizes() does.
QImage argImage(const benchmark::State& state)
{
    return spriteImage(int(state.range(0)), int(state.range(1)), 24);
}

void BM_Rle8Encode(benchmark::State& state)
{
    const QImage image = argImage(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeRle8(image));
    setRate(state, image);
}

void BM_Rle8Decode(benchmark::State& state)
{
    const QImage image = argImage(state);
    // Encoded before the loop, so only the decoding is timed.
    const QByteArray stored = encodeRle8(image);
    // The decoder is handed the size as 16-bit numbers, so a side added to sizes() must not pass
    // 65535.
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeRle8(quint16(image.width()), quint16(image.height()),
                                            QImage::Format_Indexed8, stored));
    setRate(state, image);
}

void BM_Lz5Encode(benchmark::State& state)
{
    const QImage image = argImage(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeLz5(image, true));
    setRate(state, image);
}

// Differs from BM_Lz5Encode only in the flag, so the gap between their rates is what the flag
// costs.
void BM_Lz5EncodeRleOnly(benchmark::State& state)
{
    const QImage image = argImage(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeLz5(image, false));
    setRate(state, image);
}

void BM_Lz5Decode(benchmark::State& state)
{
    const QImage image = argImage(state);
    const QByteArray stored = encodeLz5(image, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeLz5(quint16(image.width()), quint16(image.height()), stored));
    setRate(state, image);
}

void BM_PngEncode(benchmark::State& state)
{
    const QImage image = argImage(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(encodePng(image));
    setRate(state, image);
}

void BM_PngDecode(benchmark::State& state)
{
    const QImage image = argImage(state);
    const QByteArray stored = encodePng(image);
    // Unlike the other two decoders, this one is given no size, only the stored bytes.
    for (auto _ : state)
        benchmark::DoNotOptimize(decodePng(stored));
    setRate(state, image);
}

void sizes(benchmark::internal::Benchmark* b)
{
    b->Args({100, 100})->Args({320, 240})->Args({640, 480});
}

} // namespace

BENCHMARK(BM_Rle8Encode)->Apply(sizes);
BENCHMARK(BM_Rle8Decode)->Apply(sizes);
BENCHMARK(BM_Lz5Encode)->Apply(sizes);
BENCHMARK(BM_Lz5EncodeRleOnly)->Apply(sizes);
BENCHMARK(BM_Lz5Decode)->Apply(sizes);
BENCHMARK(BM_PngEncode)->Apply(sizes);
BENCHMARK(BM_PngDecode)->Apply(sizes);

// No application object is needed here, as QImage works without one.
BENCHMARK_MAIN();
