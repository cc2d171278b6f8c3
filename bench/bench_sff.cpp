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
// - a 2.01 archive of 925 PNG sprites, 8-bit sprites and 32-bit portraits as
//   a real character has them: decoding every sprite next to zlib inflating
//   the same IDAT data alone, in the same iterations; "ratio" is the decode's
//   time over the inflate's.
// - the sample character's archive, every sprite image replaced from its
//   work files (../shared/testdata/mugen/work/kfm) with the palette option
//   the sprite maker's definition gives each, then saved. The sprite maker
//   does not run here, so the time is recorded alone, and the saved size is
//   printed beside the size the sprite maker writes from the same files.
#include "core/base/qmessages.h"
#include "bench/benchdata.h"
#include "bench/benchratio.h"
#include "bench/spriteimage.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/qsprites.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>

#include <png.h>
#include <zlib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int SpriteCount = 3000;

// Palettes (1, 0) … (1, count − 1): the first of 32 colours unless all are
// to have 256, the others of 256.
void addPalettes(QSprites& s, int count, bool all256 = false)
{
    for (int p = 0; p < count; ++p) {
        QRGBPal colours;
        const int used = p == 0 && !all256 ? 32 : 256;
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

// ---- decoding the PNG sprites of a 2.01 archive ----------------------------

constexpr int PngSprites = 925;

// A true-colour portrait: smooth shading with grain inside an oval, fully
// transparent round it.
QImage portraitImage(QRandomGenerator& rng, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    const int cx = width / 2, cy = height / 2;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx * 4 + dy * dy * 4 > width * height) {
                row[x] = 0;
                continue;
            }
            const int grain = int(rng.bounded(9));
            row[x] = qRgba(qMin(255, x * 200 / width + grain), qMin(255, y * 180 / height + grain),
                           qMin(255, 90 + grain * 3), 255);
        }
    }
    return image;
}

// The IDAT data of a PNG as one zlib stream, and the size of the filtered
// rows it inflates to (non-interlaced PNGs, as the writer makes them).
struct IdatData
{
    QByteArray stream;
    uLongf inflated = 0;
};

IdatData idatOf(const QByteArray& png)
{
    IdatData d;
    const auto* p = reinterpret_cast<const uchar*>(png.constData());
    qsizetype pos = 8;
    while (pos + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(p + pos);
        const QByteArray type = png.mid(pos + 4, 4);
        if (type == "IHDR") {
            const quint32 w = qFromBigEndian<quint32>(p + pos + 8), h = qFromBigEndian<quint32>(p + pos + 12);
            const int depth = p[pos + 16], colourType = p[pos + 17];
            const int channels = colourType == 3 || colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : 4;
            d.inflated = uLongf((quint64(w) * channels * depth + 7) / 8 + 1) * h;
        } else if (type == "IDAT") {
            d.stream += png.mid(pos + 8, length);
        }
        pos += 12 + qsizetype(length);
    }
    return d;
}

struct PngFixture
{
    QTemporaryDir dir;
    QMessages messages;
    QSprites sprites{&messages, 0, false};
    std::vector<IdatData> idat;

    PngFixture()
    {
        initCacheFilters();
        QSprites& s = sprites;
        s.setRecordUndo(false);
        addPalettes(s, 3, true);
        QRandomGenerator rng(2029);
        for (int i = 0; i < PngSprites; ++i) {
            // Portraits 9000,0 to 9000,3 first, as characters list them.
            const bool portrait = i < 4;
            QImage image = portrait ? portraitImage(rng, 120 << (i % 2), 140 << (i % 2))
                                    : spriteImage(rng, 50 + int(rng.bounded(200)), 60 + int(rng.bounded(180)), 200);
            s.insert();
            s.changeImage(uint(i), image, 255, false, 1, 1);
            SpriteInfo info = s.info(uint(i));
            info.group = quint16(portrait ? 9000 : i / 10);
            info.number = quint16(portrait ? i : i % 10);
            info.palette = quint16(i % 3);
            s.changeInfo(uint(i), info);
        }
        const QString file = dir.filePath(QStringLiteral("png.sff"));
        s.saveSff(file, false, QSprites::Version201, true, true);
        requireBenchData(s.loadSff(file, false, false), file);
        for (const SpriteItem* item : s.spriteItems()) {
            QByteArray stored;
            if (item->codec != CodecPng || !s.cache().get(item->cacheId, stored))
                requireBenchData(false, file + QStringLiteral(" (a sprite that is no PNG)"));
            idat.push_back(idatOf(stored));
        }
    }
};

PngFixture& pngArchive()
{
    static PngFixture f;
    return f;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The time is the decode's; each iteration inflates the IDAT data right
// after, so both see the same load of the machine. The ratio is of the
// medians, which a busy machine moves least.
void BM_DecodePngArchive(benchmark::State& state)
{
    PngFixture& f = pngArchive();
    std::vector<double> decoding, inflating;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < f.sprites.count(); ++i)
            benchmark::DoNotOptimize(f.sprites.image(uint(i), -1));
        decoding.push_back(secondsSince(start));
        start = std::chrono::steady_clock::now();
        for (const IdatData& d : f.idat) {
            QByteArray rows(qsizetype(d.inflated), Qt::Uninitialized);
            uLongf length = d.inflated;
            if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &length,
                           reinterpret_cast<const Bytef*>(d.stream.constData()), uLong(d.stream.size())) != Z_OK)
                state.SkipWithError("the IDAT data do not inflate");
            benchmark::DoNotOptimize(rows);
        }
        inflating.push_back(secondsSince(start));
        state.SetIterationTime(decoding.back());
    }
    state.counters["inflate_ms"] = benchmark::Counter(median(inflating) * 1000);
    state.counters["decode_ms"] = benchmark::Counter(median(decoding) * 1000);
    state.counters["ratio"] = benchmark::Counter(median(decoding) / median(inflating));
}

// ---- exporting the sample character's sprites to PNG files ---------------

// The sample character's archive, and for each sprite the export writes an
// image file of, the rows its PNG holds: a filter byte ("none", what libpng
// chooses for palette images) before each row of pixels.
struct KfmExportFixture
{
    QMessages messages;
    QSprites sprites{&messages, QDataCache::Memory, true};
    std::vector<QByteArray> rows;
    std::vector<QImage> images;
    bool loaded = false;

    KfmExportFixture()
    {
        const QString sff = QStringLiteral(PARVANE_TESTDATA_DIR "/mugen/chars/kfm/kfm.sff");
        if (!QFileInfo(sff).isFile())
            return;
        initCacheFilters();
        requireBenchData(sprites.loadSff(sff, true, false), sff);
        for (int i = 0; i < sprites.count(); ++i) {
            if (!sprites.spriteItems()[i]->info.own)
                continue;
            const QImage image = sprites.image(uint(i), -1);
            if (image.isNull())
                continue;
            const qsizetype width = qsizetype(image.width()) * (image.depth() / 8);
            QByteArray bytes;
            bytes.reserve((width + 1) * image.height());
            for (int y = 0; y < image.height(); ++y) {
                bytes.append('\0');
                bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), width);
            }
            rows.push_back(bytes);
            images.push_back(image);
        }
        loaded = true;
    }
};

KfmExportFixture& kfmExport()
{
    static KfmExportFixture f;
    return f;
}

// The editor's export of every sprite and palette, each iteration into an
// empty folder (the export keeps an image file that is there already).
void BM_ExportKfmSpritesPng(benchmark::State& state)
{
    KfmExportFixture& f = kfmExport();
    if (!f.loaded) {
        state.SkipWithError("real engine file absent: mugen/chars/kfm/kfm.sff");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        if (!f.sprites.exportSprites(dir.filePath(QStringLiteral("kfm.txt")))) {
            state.SkipWithError("the export did not write its files");
            return;
        }
        state.PauseTiming();
        dir.remove();
        state.ResumeTiming();
    }
    state.counters["images"] = double(f.rows.size());
}

// The floor of that export: zlib deflating the same rows at the level the
// export writes PNG files at.
void BM_DeflateKfmSpriteRows(benchmark::State& state)
{
    KfmExportFixture& f = kfmExport();
    if (!f.loaded) {
        state.SkipWithError("real engine file absent: mugen/chars/kfm/kfm.sff");
        return;
    }
    const int level = state.range(0);
    qint64 deflated = 0;
    for (auto _ : state) {
        deflated = 0;
        for (const QByteArray& rows : f.rows) {
            uLongf length = compressBound(uLong(rows.size()));
            QByteArray out(qsizetype(length), Qt::Uninitialized);
            if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(rows.constData()),
                          uLong(rows.size()), level)
                != Z_OK)
                state.SkipWithError("the rows do not deflate");
            deflated += qint64(length);
        }
    }
    state.counters["deflated_bytes"] = double(deflated);
}

// The export's references: a small libpng writer of the same images (8-bit
// with their palettes, true colour as RGBA), each through a temporary file in
// the target folder renamed into place. One leaves the data to the kernel;
// the other makes every temporary durable together before the renames, the
// floor of a write that keeps each file old or new through a power loss.
bool writeLibpng(FILE* out, const QImage& image)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, out);
    png_set_compression_level(png, PngFileLevel);
    const bool indexed = image.format() == QImage::Format_Indexed8;
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    if (indexed) {
        for (const QRgb c : image.colorTable())
            colours.push_back({png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
    }
    png_write_info(png, info);
    const QImage rows = indexed ? image : image.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rows.height(); ++y)
        png_write_row(png, rows.constScanLine(y));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

void BM_LibpngKfmSpritesPng(benchmark::State& state)
{
    KfmExportFixture& f = kfmExport();
    if (!f.loaded) {
        state.SkipWithError("real engine file absent: mugen/chars/kfm/kfm.sff");
        return;
    }
    const bool durable = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        std::vector<FILE*> open;
        std::vector<std::string> names;
        for (size_t i = 0; i < f.images.size(); ++i) {
            const std::string name = dir.filePath(QStringLiteral("%1.png").arg(i)).toStdString();
            FILE* out = std::fopen((name + ".tmp").c_str(), "wb");
            if (!out || !writeLibpng(out, f.images[i])) {
                state.SkipWithError("libpng did not write the image");
                return;
            }
            if (durable) {
                std::fflush(out);
                open.push_back(out);
                names.push_back(name);
                continue;
            }
            std::fclose(out);
            std::rename((name + ".tmp").c_str(), name.c_str());
        }
        for (FILE* out : open)
            ::sync_file_range(fileno(out), 0, 0, SYNC_FILE_RANGE_WRITE);
        for (FILE* out : open)
            ::fdatasync(fileno(out));
        for (size_t i = 0; i < open.size(); ++i) {
            std::fclose(open[i]);
            std::rename((names[i] + ".tmp").c_str(), names[i].c_str());
        }
        state.PauseTiming();
        dir.remove();
        state.ResumeTiming();
    }
    state.counters["images"] = double(f.images.size());
}

// ---- replacing the sample character's images from its work files ----------

// A sprite maker's palette option, read as the palette question's answer:
// "usepal = -1" the image's own palette (mode 0), "usepal = group,number"
// that palette forced on the image (mode 1); before any option the image's
// pixels are kept with the first character palette (mode 2 of 1,1).
struct WorkPalette
{
    quint8 mode = 2;
    quint16 group = 1;
    quint16 number = 1;
};

struct WorkSprite
{
    quint16 group;
    quint16 number;
    QString file;
    WorkPalette palette;
};

WorkPalette readUsePal(const QString& value, const WorkPalette& otherwise)
{
    const QStringList fields = value.split(QLatin1Char(','));
    bool ok = false;
    const int group = fields.value(0).trimmed().toInt(&ok);
    if (!ok)
        return otherwise;
    if (group < 0)
        return {0, 0, 0};
    bool numbered = false;
    const int number = fields.value(1).trimmed().toInt(&numbered);
    if (fields.size() != 2 || !numbered || group > 0xFFFF || number < 0 || number > 0xFFFF)
        return otherwise;
    return {1, quint16(group), quint16(number)};
}

// The [Sprite] lines of a sprite-maker definition, with the palette option in force.
std::vector<WorkSprite> readWorkDefinition(const QString& path)
{
    std::vector<WorkSprite> sprites;
    QFile file(path);
    requireBenchData(file.open(QIODevice::ReadOnly | QIODevice::Text), path);
    QTextStream in(&file);
    QString section;
    WorkPalette inForce;
    while (!in.atEnd()) {
        const QString line = in.readLine().section(QLatin1Char(';'), 0, 0).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            section = line.toLower();
            continue;
        }
        if (line.startsWith(QLatin1String("sprite.usepal")))
            inForce = readUsePal(line.section(QLatin1Char('='), 1), inForce);
        if (section != QLatin1String("[sprite]"))
            continue;
        const QStringList fields = line.section(QLatin1Char('?'), 0, 0).split(QLatin1Char(','));
        if (fields.size() < 3)
            continue;
        // Options after "?" hold for that sprite alone.
        WorkPalette palette = inForce;
        const QString options = line.section(QLatin1Char('?'), 1);
        if (options.trimmed().startsWith(QLatin1String("usepal")))
            palette = readUsePal(options.section(QLatin1Char('='), 1), inForce);
        sprites.push_back({quint16(fields[0].trimmed().toUInt()), quint16(fields[1].trimmed().toUInt()),
                           fields[2].trimmed(), palette});
    }
    return sprites;
}

// The size of the archive the sprite maker writes from the sample
// character's work files, and of the one the last replace saved.
constexpr qint64 SpriteMakerKfmBytes = 392785;
qint64 replacedKfmBytes = -1;

void BM_ReplaceKfmImagesAndSave(benchmark::State& state)
{
    const QString data = QStringLiteral(PARVANE_TESTDATA_DIR "/mugen");
    const QString sff = data + QStringLiteral("/chars/kfm/kfm.sff");
    const QString work = data + QStringLiteral("/work/kfm");
    if (!QFileInfo(sff).isFile() || !QFileInfo(work + QStringLiteral("/kfm-sff.def")).isFile()) {
        state.SkipWithError("the sample character or its work files are absent");
        return;
    }
    initCacheFilters();
    const std::vector<WorkSprite> list = readWorkDefinition(work + QStringLiteral("/kfm-sff.def"));
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("kfm.sff"));
    int replaced = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QMessages messages;
        // The project's default cache: in memory, compressing.
        QSprites s(&messages, QDataCache::Memory, true);
        requireBenchData(s.loadSff(sff, true, false), sff);
        state.ResumeTiming();
        replaced = 0;
        for (const WorkSprite& w : list) {
            const int i = s.find(0, w.group, w.number);
            QImage image = loadImageFile(QDir(work).filePath(w.file));
            if (i < 0 || image.isNull())
                continue;
            s.changeImage(uint(i), image, w.palette.mode, false, w.palette.group, w.palette.number);
            ++replaced;
        }
        if (!s.saveSff(saved, true, QSprites::Version200, true, true))
            state.SkipWithError("the archive was not saved");
    }
    replacedKfmBytes = QFileInfo(saved).size();
    state.counters["replaced"] = benchmark::Counter(replaced);
    state.counters["saved_bytes"] = benchmark::Counter(double(replacedKfmBytes));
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
BENCHMARK(BM_DecodePngArchive)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReplaceKfmImagesAndSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportKfmSpritesPng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeflateKfmSpriteRows)->Arg(PngFileLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngKfmSpritesPng)->ArgName("durable")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    const std::string deflate = "BM_DeflateKfmSpriteRows/" + std::to_string(PngFileLevel);
    const int result = runBenchmarksWithRatios(argc, argv,
                                               {{"BM_ExportKfmSpritesPng", deflate.c_str(), 1.3},
                                                {"BM_ExportKfmSpritesPng", "BM_LibpngKfmSpritesPng/durable:0", 1.5},
                                                {"BM_ExportKfmSpritesPng", "BM_LibpngKfmSpritesPng/durable:1", 1.1}});
    if (replacedKfmBytes >= 0) {
        std::printf("size BM_ReplaceKfmImagesAndSave = %lld bytes (goal <= %lld, the sprite maker's)%s\n",
                    static_cast<long long>(replacedKfmBytes), static_cast<long long>(SpriteMakerKfmBytes),
                    replacedKfmBytes <= SpriteMakerKfmBytes ? "" : "  MISSED");
    }
    return result;
}
