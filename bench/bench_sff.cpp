// Loading and saving a generated sprite archive of 3,000 sprite-like sprites
// (100 x 100 to 300 x 300, a few palettes, one of them of 32 colours) in each
// SFF version. "fresh" saves encode every sprite; "kept" saves pass the forms
// a first save left through unchanged. Rates are in sprites per second.
//
// Two more archives check how the work grows:
// - 20,000 small sprites of one size, a quarter of them repeating the sprite
//   before: loading, saving in place (which links the repeats first) and
//   organizing the sorted list; the in-place save should stay within a few
//   times the load.
// - 281 LZ5 and RLE8 sprites of about 26 MB of pixels, the shape of a large
//   high-resolution character: decoding every sprite next to a plain copy of
//   the same bytes.
#include "core/base/qmessages.h"
#include "bench/spriteimage.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/qsprites.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int SpriteCount = 3000;

// Palettes (1, 0) … (1, count − 1): the first of 32 colours, the others of 256.
void addPalettes(QSprites& s, int count)
{
    for (int p = 0; p < count; ++p) {
        QRGBPal colours;
        const int used = p == 0 ? 32 : 256;
        for (int i = 0; i < used; ++i)
            colours[i] = QRGBA(uchar(i * 7 + p * 40), uchar(i * 3), uchar(255 - i), 255);
        colours[0].alpha = 0;
        s.addPalette(colours.bytes(), false, 1, qint16(p));
    }
}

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
        addPalettes(s, 4);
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

// ---- 20,000 sprites -------------------------------------------------------

constexpr int ManySprites = 20000;

struct ManyFixture
{
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("many.sff"));

    ManyFixture()
    {
        initCacheFilters();
        QMessages messages;
        QSprites s(&messages, 0, false);
        s.setRecordUndo(false);
        QRGBPal colours;
        for (int i = 0; i < 32; ++i)
            colours[i] = QRGBA(uchar(i * 7), uchar(i * 3), uchar(255 - i), 255);
        colours[0].alpha = 0;
        s.addPalette(colours.bytes(), false, 1, 0);
        QRandomGenerator rng(2027);
        QImage image;
        for (int i = 0; i < ManySprites; ++i) {
            if (i % 4 != 3)
                image = spriteImage(rng, 40, 40, 32);
            s.insert();
            s.changeImage(uint(i), image, 255, false, 1, 0);
            SpriteInfo info = s.info(uint(i));
            info.group = quint16(i / 100);
            info.number = quint16(i % 100);
            info.palette = 0;
            s.changeInfo(uint(i), info);
        }
        // Written as a copy: the repeats stay sprites of their own.
        s.saveSff(file, false, 0x02000000, true, true);
    }
};

ManyFixture& many()
{
    static ManyFixture f;
    return f;
}

void setManyRate(benchmark::State& state)
{
    state.counters["sprites/s"] = benchmark::Counter(ManySprites, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Load20000(benchmark::State& state)
{
    ManyFixture& f = many();
    QMessages messages;
    QSprites s(&messages, 0, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.loadSff(f.file, false, false));
    setManyRate(state);
}

void BM_SaveInPlace20000(benchmark::State& state)
{
    ManyFixture& f = many();
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QString saved = f.file + QStringLiteral(".saved");
    for (auto _ : state) {
        state.PauseTiming();
        s.loadSff(f.file, false, false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(s.saveSff(saved, false, 0, true, false));
    }
    setManyRate(state);
}

void BM_OrganizeSorted20000(benchmark::State& state)
{
    ManyFixture& f = many();
    QMessages messages;
    QSprites s(&messages, 0, false);
    s.loadSff(f.file, false, false);
    for (auto _ : state)
        s.autoOrganize();
    setManyRate(state);
}

// ---- decoding a large character's archive ----------------------------------

constexpr int LargeSprites = 281;

struct LargeFixture
{
    QTemporaryDir dir;
    QMessages messages;
    QSprites sprites{&messages, 0, false};
    qint64 pixelBytes = 0;

    LargeFixture()
    {
        initCacheFilters();
        QSprites& s = sprites;
        s.setRecordUndo(false);
        addPalettes(s, 2);
        QRandomGenerator rng(2028);
        for (int i = 0; i < LargeSprites; ++i) {
            const int palette = i % 2;
            // Drawn at a third and enlarged, as high-resolution characters are.
            const int w = 84 + int(rng.bounded(40)), h = 84 + int(rng.bounded(40));
            QImage image = spriteImage(rng, w, h, palette == 0 ? 32 : 200).scaled(w * 3, h * 3);
            s.insert();
            s.changeImage(uint(i), image, 255, false, 1, 1);
            SpriteInfo info = s.info(uint(i));
            info.group = quint16(i);
            info.palette = quint16(palette);
            s.changeInfo(uint(i), info);
        }
        // Saved as 2.00 the sprites of the 32-colour palette become LZ5, the others RLE8.
        const QString file = dir.filePath(QStringLiteral("large.sff"));
        s.saveSff(file, false, 0x02000000, true, true);
        s.loadSff(file, false, false);
        for (int i = 0; i < s.count(); ++i)
            pixelBytes += s.image(uint(i), -1).sizeInBytes();
    }
};

LargeFixture& large()
{
    static LargeFixture f;
    return f;
}

void BM_DecodeLargeArchive(benchmark::State& state)
{
    LargeFixture& f = large();
    for (auto _ : state) {
        for (int i = 0; i < f.sprites.count(); ++i)
            benchmark::DoNotOptimize(f.sprites.image(uint(i), -1));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.pixelBytes);
}

// The yardstick: copying the decoded bytes once, sprite by sprite.
void BM_CopyLargeArchivePixels(benchmark::State& state)
{
    LargeFixture& f = large();
    std::vector<QImage> images;
    for (int i = 0; i < f.sprites.count(); ++i)
        images.push_back(f.sprites.image(uint(i), -1));
    for (auto _ : state) {
        for (const QImage& image : images) {
            QImage copy(image.width(), image.height(), image.format());
            std::memcpy(copy.bits(), image.constBits(), size_t(image.sizeInBytes()));
            benchmark::DoNotOptimize(copy);
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * f.pixelBytes);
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
BENCHMARK(BM_Load20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveInPlace20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OrganizeSorted20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DecodeLargeArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyLargeArchivePixels)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
