// Feeds arbitrary bytes to the SFF reader, decodes every sprite it yields and
// writes small results back: any input must end without a crash, a hang or an
// allocation beyond what the input can justify.

#include "core/shared/qdatacache.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/sff/sffformat.h"
#include "sprites/sff/sffreader.h"
#include "sprites/sff/sffwriter.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

// SffReader hands the palettes and sprite bytes it finds to Target, which keeps the palettes in a
// list it owns and the bytes in a memory cache. The entry function then takes the sprites, decodes
// those with data of their own out of that cache, and gathers their fields for SffWriter. The
// writer reads the same cache, so Target must outlive both reader and writer. A running pixel
// total limits the work: decoding stops at 1,048,576 pixels, and writing back happens only below
// 65,536.
class Target : public SffReaderTarget
{
public:
    Target() : cache(QDataCache::Memory, QStringLiteral("fuzz"), false) {}
    ~Target() override { qDeleteAll(palettes); }

    int findPalette(qint16 group, qint16 number) const override
    {
        for (int i = 0; i < palettes.size(); ++i)
            if (palettes[i]->info.group == group && palettes[i]->info.number == number)
                return i;
        return -1;
    }
    // With noDuplicate set, a palette of equal colours is reused whatever its group and number,
    // and it keeps the ones it was first added with. Otherwise a new item is appended and its
    // index returned. A negative number is stored as 0, so findPalette later matches it under 0
    // only.
    int addPalette(const QRGBPal& colours, bool noDuplicate, qint16 group, qint16 number) override
    {
        if (noDuplicate)
            for (int i = 0; i < palettes.size(); ++i)
                if (palettes[i]->data == colours)
                    return i;
        auto* p = new PaletteItem;
        p->data = colours;
        p->info.own = 1;
        p->info.group = group;
        p->info.number = number < 0 ? 0 : number;
        p->info.colors = lastColors(colours);
        palettes.append(p);
        return int(palettes.size()) - 1;
    }
    QRGBPal paletteColours(int index) const override { return palettes.at(index)->data; }
    void clearPalettes() override
    {
        qDeleteAll(palettes);
        palettes.clear();
    }
    // The list takes ownership: the item is deleted by clearPalettes or the destructor.
    void appendPalette(PaletteItem* palette) override { palettes.append(palette); }
    void askCharacterPalette(QRGBPal*) override {}
    quint32 store(const QByteArray& bytes, bool allowCompress) override { return cache.add(bytes, allowCompress); }
    bool progress(uint, uint) override { return true; }

    // Compares entries 254 down to 32 with entry 255. If all are equal the palette counts as 32
    // colours; one that differs, say entry 100, makes it 256.
    static quint16 lastColors(const QRGBPal& p)
    {
        for (int i = 254; i >= 32; --i)
            if (p[i] != p[255])
                return 256;
        return 32;
    }

    QDataCache cache;
    QList<PaletteItem*> palettes;
};

struct Init
{
    Init() { initCacheFilters(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A function-local static, so initCacheFilters runs once per process, before the first decode
    // looks into cacheFilters.
    static Init init;
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    Target target;
    SffReader reader(&buffer, QStringLiteral("fuzz.sff"), nullptr, &target);
    // The parity of the input's length picks the flag, so both ways of reading get tried without
    // spending an input byte on the choice.
    const SffReader::Result result = reader.read(size % 2 == 1);
    // Taken before the result is tested, because a failed read may leave sprites behind, and from
    // here on this function must delete them.
    const QList<SpriteItem*> sprites = reader.takeSprites();
    if (result != SffReader::Result::Ok) {
        qDeleteAll(sprites);
        return 0;
    }

    QVector<SffWriteSprite> out;
    qint64 pixels = 0;
    for (int i = 0; i < sprites.size(); ++i) {
        const SpriteItem* s = sprites[i];
        SffWriteSprite w;
        w.info = s->info;
        w.size = s->size;
        w.codec = s->codec;
        w.cacheId = s->info.own ? s->cacheId : 0;
        // Widened before the product: sides of 65,535 each would give 4,294,836,225, more than an
        // int holds. Sprites without data of their own count as well.
        pixels += qint64(s->size.width) * s->size.height;
        out.append(w);
        // Decoding as the archive would when the sprite is shown.
        if (s->info.own && s->codec < CacheFilterCount && pixels < (1 << 20)) {
            QByteArray rows;
            target.cache.get(s->cacheId, rows, s->codec ? cacheFilters[s->codec] : nullptr, &s->size);
        }
    }
    // The entries of out hold their own copies of the fields and refer to the data by cache id, so
    // the sprites can go before the writer runs.
    qDeleteAll(sprites);
    if (pixels < (1 << 16)) {
        QVector<PaletteItem> palettes;
        for (const PaletteItem* p : target.palettes)
            palettes.append(*p);
        for (const quint32 version : {Sff::Version101, Sff::Version201}) {
            QByteArray written;
            QBuffer device(&written);
            device.open(QIODevice::WriteOnly);
            SffWriter writer(target.cache, version, true);
            writer.write(&device, palettes, out);
        }
    }
    return 0;
}
