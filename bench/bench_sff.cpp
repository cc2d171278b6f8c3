// Loading and saving a generated sprite archive of 3,000 sprite-like sprites
// (100 x 100 to 300 x 300, a few palettes, one of them of 32 colours) in each
// SFF version. "fresh" saves encode every sprite; "kept" saves pass the forms
// a first save left through unchanged. Rates are in sprites per second.
#include "app/core/qmessages.h"
#include "bench/spriteimage.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/qsprites.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int SpriteCount = 3000;

struct Fixture
{
    QTemporaryDir dir;
    QMessages messages;
    std::unique_ptr<QSprites> sprites;

    Fixture()
    {
        initCacheFilters();
        sprites = std::make_unique<QSprites>(&messages, 0, false);
        QSprites& s = *sprites;
        s.setRecordUndo(false);
        for (int p = 0; p < 4; ++p) {
            QRGBPal colours;
            const int used = p == 0 ? 32 : 256;
            for (int i = 0; i < used; ++i)
                colours[i] = QRGBA(uchar(i * 7 + p * 40), uchar(i * 3), uchar(255 - i), 255);
            colours[0].alpha = 0;
            s.addPalette(colours.bytes(), false, 1, qint16(p));
        }
        QRandomGenerator rng(2026);
        for (int i = 0; i < SpriteCount; ++i) {
            const int palette = i % 4;
            QImage image = spriteImage(rng, 100 + int(rng.bounded(201)), 100 + int(rng.bounded(201)),
                                       palette == 0 ? 32 : 200);
            s.insert();
            s.changeImage(uint(i), image, 255, false, 1, 1);
            SpriteInfo info = s.info(uint(i));
            info.group = quint16(i / 10);
            info.number = quint16(i % 10);
            info.palette = quint16(palette);
            s.changeInfo(uint(i), info);
        }
    }

    QString file(quint32 version) const { return dir.filePath(QStringLiteral("bench-%1.sff").arg(version, 0, 16)); }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

quint32 versionOf(const benchmark::State& state)
{
    return quint32(state.range(0));
}

void setRate(benchmark::State& state)
{
    state.counters["sprites/s"] = benchmark::Counter(SpriteCount, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveFresh(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.sprites->saveSff(f.file(versionOf(state)), false, versionOf(state), true, true));
    setRate(state);
}

void BM_SaveKept(benchmark::State& state)
{
    Fixture& f = fixture();
    QMessages messages;
    QSprites s(&messages, 0, false);
    f.sprites->saveSff(f.file(versionOf(state)), false, versionOf(state), true, true);
    s.loadSff(f.file(versionOf(state)), false, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.saveSff(f.file(versionOf(state)) + QStringLiteral(".kept"), false, 0, true, false));
    setRate(state);
}

void BM_Load(benchmark::State& state)
{
    Fixture& f = fixture();
    f.sprites->saveSff(f.file(versionOf(state)), false, versionOf(state), true, true);
    QMessages messages;
    QSprites s(&messages, 0, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.loadSff(f.file(versionOf(state)), false, false));
    setRate(state);
}

void versions(benchmark::internal::Benchmark* b)
{
    b->ArgName("version")->Arg(0x01000100)->Arg(0x02000000)->Arg(0x02000100);
    b->Unit(benchmark::kMillisecond)->Iterations(2);
}

} // namespace

BENCHMARK(BM_SaveFresh)->Apply(versions);
BENCHMARK(BM_SaveKept)->Apply(versions);
BENCHMARK(BM_Load)->Apply(versions);
BENCHMARK_MAIN();
