/*
 * Writes a whole sprite archive to an open device. The signature goes first, then the version
 * decides: 1.01 is streamed sprite by sprite as a subheader and PCX bytes, while version 2 is
 * gathered in two memory blocks and node tables and goes out at the end, when the offsets and
 * sizes in its header are known. Both paths take a sprite's bytes from the cache or from the
 * sprite itself and decode them only when the held form does not fit the target. Errors and
 * cancels unwind as a plain false, with the details left in members.
 */
#include "sprites/sff/sffwriter.h"

#include "core/shared/qdatacache.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/codecs/qbypasscachefilter.h"
#include "sprites/codecs/qlz5cachefilter.h"
#include "sprites/codecs/qpcxcachefilter.h"
#include "sprites/codecs/qpngcachefilter.h"
#include "sprites/codecs/qrle8cachefilter.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/sff/sffformat.h"

#include <QBuffer>
#include <QDataStream>

#include <cstring>

SffWriter::SffWriter(const QDataCache& cache, quint32 version, bool useMatches)
    : m_cache(cache), m_version(version), m_useMatches(useMatches)
{
}

QVector<SffEncodedForm> SffWriter::takeEncodedForms()
{
    QVector<SffEncodedForm> forms;
    // Swapping with an empty vector hands the forms over without copying and leaves none behind
    // for a second call.
    forms.swap(m_forms);
    return forms;
}

bool SffWriter::fail(int sprite, const char* what)
{
    // The number shown is the zero-based position in the sprite list. Returning false lets callers
    // leave with a single return statement.
    m_error = QStringLiteral("An error occurred when saving the sprite %1.\n%2").arg(sprite).arg(QLatin1String(what));
    return false;
}

bool SffWriter::step(uint& counter)
{
    // Counted before the report, so the first number the callback sees is the start value plus
    // one.
    ++counter;
    if (progress && !progress(counter, 0)) {
        m_cancelled = true;
        return false;
    }
    return true;
}

bool SffWriter::storedBytes(const SffWriteSprite& sprite, QByteArray& out) const
{
    // The bypass filter makes the cache hand out the coded bytes as stored, not decoded rows.
    if (sprite.cacheId) {
        QByPassCacheFilter bypass;
        return m_cache.get(sprite.cacheId, out, &bypass, &sprite.size);
    }
    out = sprite.held;
    // A sprite with neither a cache id nor held bytes has nothing to write and counts as a
    // failure.
    return !out.isEmpty();
}

QImage SffWriter::decoded(const SffWriteSprite& sprite) const
{
    // A null filter means the bytes are pixel rows already. A codec outside the table, or one
    // without a filter, gives a null image, which callers must check for.
    QPVCacheFilter* filter = nullptr;
    if (sprite.codec != CodecNone) {
        filter = sprite.codec < CacheFilterCount ? cacheFilters[sprite.codec] : nullptr;
        if (!filter)
            return QImage();
    }
    QByteArray rows;
    if (sprite.cacheId) {
        if (!m_cache.get(sprite.cacheId, rows, filter, &sprite.size))
            return QImage();
    } else if (!sprite.held.isEmpty()) {
        rows = filter ? filter->filter(sprite.held, &sprite.size) : sprite.held;
    } else {
        return QImage();
    }
    if (rows.isEmpty())
        return QImage();
    return spriteImageOverRows(std::move(rows), sprite.size);
}

quint8 SffWriter::currentForm(const SffWriteSprite& sprite)
{
    // Codec numbers other than PNG serve as format codes as they stand, so the result can be
    // compared directly with that of chooseFormat().
    if (sprite.codec != CodecPng)
        return quint8(sprite.codec);
    switch (sprite.size.imageFormat()) {
    case QImage::Format_Indexed8:
        return 10;
    case QImage::Format_RGB32:
        return 11;
    default:
        return 12;
    }
}

quint8 SffWriter::chooseFormat(const SffWriteSprite& sprite, quint16 paletteColours, int highestIndex,
                               quint32 version)
{
    const QImage::Format format = sprite.size.imageFormat();
    if (format == QImage::Format_ARGB32)
        return 12;
    if (format == QImage::Format_RGB32)
        return 11;
    // LZ5 holds 5-bit colours only: a pixel above 31 would be lost.
    if (paletteColours == 32 && highestIndex < 32)
        return 4;
    // Reached by every other image, also one with fewer than 32 colours: a 16-colour palette gives
    // 2 in 2.00 and 10 in 2.01, never 4.
    return version == Sff::Version200 ? 2 : 10;
}

namespace {

// The own palette a palette's links lead to, or -1.
int ownPalette(const QVector<PaletteItem>& palettes, int p)
{
    // A chain without a ring visits each palette at most once, so the step limit cuts off only
    // rings: two palettes linked to each other end after three steps with -1. A link out of range
    // also gives -1.
    for (int steps = 0; steps <= palettes.size(); ++steps) {
        if (p < 0 || p >= palettes.size())
            return -1;
        if (palettes[p].info.own)
            return p;
        p = palettes[p].info.link;
    }
    return -1;
}

// Reads one byte per pixel, so the image must be 8-bit indexed. It stops after the row in which
// 255 turns up, as nothing can be higher.
int highestIndex(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    uchar highest = 0;
    for (int y = 0; y < height && highest < 255; ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < width; ++x)
            highest = qMax(highest, row[x]);
    }
    return highest;
}

} // namespace

QVector<quint16> SffWriter::storedColourCounts(const QVector<PaletteItem>& palettes,
                                               const QVector<SffWriteSprite>& sprites, QVector<int>& highest) const
{
    QVector<quint16> counts(palettes.size());
    // writeV2() copies four bytes per counted colour out of the palette, so a count above its
    // capacity would read past the colours.
    for (int k = 0; k < palettes.size(); ++k)
        counts[k] = qMin<quint16>(palettes[k].info.colors, QRGBPal::Count);
    highest.fill(-1, sprites.size());
    for (int i = 0; i < sprites.size(); ++i) {
        const SffWriteSprite& sprite = sprites[i];
        const int p = sprite.info.palette;
        // A linked sprite has no pixels of its own, an unknown codec cannot be decoded, and
        // true-colour pixels are not indexes. These all keep -1.
        if (!sprite.info.own || sprite.codec >= CacheFilterCount || p >= palettes.size()
            || sprite.size.imageFormat() != QImage::Format_Indexed8)
            continue;
        // A linked palette shows the colours of the own palette it leads to.
        const int own = ownPalette(palettes, p);
        const bool ownFound = own >= 0;
        // The smaller count decides, since a pixel has to fit both the palette the sprite names
        // and the one that holds the colours: 64 and 32 give 32.
        const quint16 count = ownFound ? qMin(counts[p], counts[own]) : counts[p];
        // Every 8-bit index fits a full palette, so decoding is spared, also when an earlier
        // sprite has just raised the count.
        if (count >= QRGBPal::Count)
            continue;
        if (sprite.codec == CodecLz5 && count >= 32) {
            highest[i] = 31; // LZ5 holds no higher index
            continue;
        }
        const QImage image = decoded(sprite);
        if (image.isNull())
            continue; // the sprite loop reports it
        highest[i] = highestIndex(image);
        // A count of 32 with a highest index of 40 raises the palette and its owner to 256.
        // Sprites on either are then no longer given LZ5, even those seen earlier in this loop.
        if (highest[i] >= count) {
            counts[p] = QRGBPal::Count;
            if (ownFound)
                counts[own] = QRGBPal::Count;
        }
    }
    return counts;
}

QVector<bool> SffWriter::samePaletteFlags(const QVector<SffWriteSprite>& sprites)
{
    QVector<bool> flags(sprites.size(), false);
    int lastOwn = -1;
    for (int i = 0; i < sprites.size(); ++i) {
        const SpriteInfo& info = sprites[i].info;
        const bool asBefore = i > 0 && info.palette == sprites[i - 1].info.palette;
        if (info.own) {
            // lastOwn still means the own sprite before this one, as it moves on only afterwards.
            // With own sprites on palettes 1 and 2, a link on 1 and then an own sprite on 1, the
            // last matches its neighbour but not the last own sprite, so it stays unflagged.
            flags[i] = asBefore && lastOwn >= 0 && info.palette == sprites[lastOwn].info.palette;
            lastOwn = i;
        } else {
            flags[i] = asBefore;
        }
    }
    return flags;
}

bool SffWriter::sameColours(const QVector<PaletteItem>& palettes, int p, int q)
{
    if (p == q)
        return true;
    const int a = ownPalette(palettes, p), b = ownPalette(palettes, q);
    // Palettes that lead to the same own one need no comparison. One whose links lead nowhere
    // equals only itself.
    return a >= 0 && b >= 0 && (a == b || palettes[a].data == palettes[b].data);
}

bool SffWriter::write(QIODevice* out, const QVector<PaletteItem>& palettes, const QVector<SffWriteSprite>& sprites)
{
    // Results of an earlier write are dropped here, including forms that were not taken, so take
    // them before writing again.
    m_error.clear();
    m_cancelled = false;
    m_forms.clear();
    QDataStream s(out);
    s.setByteOrder(QDataStream::LittleEndian);
    SffSignature signature;
    signature.signature = Sff::signature();
    signature.version = m_version;
    s << signature;
    const bool ok = m_version == Sff::Version101 ? writeV1(out, palettes, sprites) : writeV2(out, palettes, sprites);
    // This stream carried only the signature; writeV1() and writeV2() check the streams they open
    // themselves.
    return ok && s.status() == QDataStream::Ok;
}

bool SffWriter::writeV1(QIODevice* out, const QVector<PaletteItem>& palettes, const QVector<SffWriteSprite>& sprites)
{
    QDataStream s(out);
    s.setByteOrder(QDataStream::LittleEndian);
    SffHeaderV1 header;
    header.spriteCount = qint32(sprites.size());
    header.reserved = QByteArray(Sff::StampOffsetV1 - 33, '\0') + Sff::stamp();
    s << header;

    // Starting past both counts gives sprites the same step numbers as in version 2: with 10
    // sprites and 2 palettes they report 13 to 22 in either.
    uint counter = uint(sprites.size() + palettes.size());
    for (int i = 0; i < sprites.size(); ++i) {
        const SffWriteSprite& sprite = sprites[i];
        SffSubfileHeader sub;
        sub.x = sprite.info.x;
        sub.y = sprite.info.y;
        sub.group = qint16(sprite.info.group);
        sub.number = qint16(sprite.info.number);
        sub.link = sprite.info.link;
        sub.samePalette = sprite.samePalette ? 1 : 0;
        QByteArray pcx;
        if (sprite.info.own) {
            // The colours are those of the first own palette along the links.
            QVector<QRgb> colours;
            const int p = ownPalette(palettes, sprite.info.palette);
            if (p >= 0)
                colours = QRGBPalette::colorTable(palettes[p].data);
            // A PCX sprite keeps its coded lines; only its colours are
            // written anew, as the encoder would write them.
            if (sprite.codec == CodecPcx && sprite.size.imageFormat() == QImage::Format_Indexed8) {
                QByteArray stored;
                const qsizetype end = storedBytes(sprite, stored)
                                          ? pcxIndexedLinesEnd(stored, sprite.size.width, sprite.size.height)
                                          : -1;
                // Without a usable end of the coded lines pcx stays empty, and the sprite takes
                // the full decode and encode below.
                if (end > 0)
                    pcx = stored.left(end) + pcxColourTrailer(colours);
            }
            if (pcx.isEmpty()) {
                QImage image = decoded(sprite);
                if (image.isNull())
                    return fail(i, "Failed to retrieve the image data from cache.");
                // When no own palette was found, the decoded image keeps the table it came with.
                if (!colours.isEmpty())
                    image.setColorTable(colours);
                QBuffer buffer(&pcx);
                if (!buffer.open(QIODevice::WriteOnly))
                    return fail(i, "Can't create a buffer for the image data.");
                if (!encodePcx(image, &buffer))
                    return fail(i, "Can't create the PCX file.");
                buffer.close();
            }
            // The colour table is dropped, its announcing byte kept.
            if (sprite.samePalette && pcx.size() > 768)
                pcx.chop(768);
        }
        // Length and next need the final bytes, so they are set after the colour table may have
        // gone: 5000 bytes become 4232. A linked sprite has length 0.
        sub.length = qint32(pcx.size());
        // The position is read before the subheader is written, hence its size is added. The last
        // sprite's next points to the end of the file.
        sub.next = qint32(out->pos() + Sff::SubfileHeaderSize + pcx.size());
        s << sub;
        if (s.writeRawData(pcx.constData(), int(pcx.size())) != pcx.size() || s.status() != QDataStream::Ok)
            return false;
        if (!step(counter))
            return false;
    }
    return s.status() == QDataStream::Ok;
}

bool SffWriter::writeV2(QIODevice* out, const QVector<PaletteItem>& palettes, const QVector<SffWriteSprite>& sprites)
{
    // Palettes and sprites without flag bit 0 go to ldata, sprites with it to tdata.
    QByteArray ldata, tdata;
    QDataStream ls(&ldata, QIODevice::WriteOnly), ts(&tdata, QIODevice::WriteOnly);
    ls.setByteOrder(QDataStream::LittleEndian);
    ts.setByteOrder(QDataStream::LittleEndian);
    uint counter = uint(sprites.size());

    // A palette is stored with at least the colours its sprites use, so that
    // a pixel past a short palette's end reads the same in every version.
    QVector<int> highest;
    const QVector<quint16> colourCounts = storedColourCounts(palettes, sprites, highest);
    QVector<SffPaletteNode> paletteNodes(palettes.size());
    for (int k = 0; k < palettes.size(); ++k) {
        const PaletteItem& palette = palettes[k];
        SffPaletteNode& node = paletteNodes[k];
        node.group = palette.info.group;
        node.number = palette.info.number;
        node.colors = colourCounts[k];
        node.link = palette.info.link;
        // A linked palette stores no colours, only its link. An own one with 32 colours takes 128
        // bytes.
        if (palette.info.own) {
            node.offset = quint32(ldata.size());
            node.length = quint32(node.colors) * 4;
            ls.writeRawData(reinterpret_cast<const char*>(palette.data.bytes()), int(node.length));
        }
        if (!step(counter))
            return false;
    }

    QVector<SffSpriteNode> spriteNodes(sprites.size());
    for (int i = 0; i < sprites.size(); ++i) {
        const SffWriteSprite& sprite = sprites[i];
        SffSpriteNode& node = spriteNodes[i];
        node.group = qint16(sprite.info.group);
        node.number = qint16(sprite.info.number);
        node.width = sprite.size.width;
        node.height = sprite.size.height;
        node.x = sprite.info.x;
        node.y = sprite.info.y;
        node.link = sprite.info.link;
        node.palette = sprite.info.palette;
        node.flags = sprite.info.flags;
        const bool toTdata = sprite.info.flags & 1;
        QByteArray& block = toTdata ? tdata : ldata;
        QDataStream& bs = toTdata ? ts : ls;
        // Offsets count from the start of the block, so its size before the write is the sprite's
        // place.
        node.offset = quint32(block.size());
        node.format = 1;
        if (sprite.info.own) {
            QByteArray bytes;
            const quint8 form = currentForm(sprite);
            if (sprite.codec >= CacheFilterCount) {
                // A format no codec reads: its bytes are kept as they came.
                node.format = form;
                node.depth = quint8(imageFormatToBpp(sprite.size.imageFormat()));
                if (!storedBytes(sprite, bytes))
                    return fail(i, "Failed to retrieve the image data from cache.");
            } else {
                QImage image;
                const int p = sprite.info.palette;
                // A palette index past the list counts as a full palette, which rules out LZ5.
                const quint16 colours = p < colourCounts.size() ? colourCounts[p] : QRGBPal::Count;
                const quint8 format = chooseFormat(sprite, colours, highest[i], m_version);
                node.format = format;
                node.depth = Sff::depthForFormat(format);
                // An LZ5 sprite whose palette was raised to 256 colours has form 4 but needs 2 or
                // 10, so it is encoded again.
                if (format == form) {
                    if (!storedBytes(sprite, bytes))
                        return fail(i, "Failed to retrieve the image data from cache.");
                } else {
                    if (image.isNull())
                        image = decoded(sprite);
                    if (image.isNull())
                        return fail(i, "Failed to retrieve the image data from cache.");
                    quint16 codec = CodecPng;
                    if (format == 4) {
                        bytes = encodeLz5(image, m_useMatches);
                        codec = CodecLz5;
                    } else if (format == 2) {
                        bytes = encodeRle8(image);
                        codec = CodecRle8;
                    } else {
                        bytes = encodePng(image);
                    }
                    if (bytes.isEmpty())
                        return fail(i, "The image could not be encoded.");
                    // Forms gathered before a failure or cancel stay until they are taken or the
                    // next write begins.
                    if (collectForms)
                        m_forms.append({i, codec, bytes});
                }
            }
            const quint32 bpp = quint32(imageFormatToBpp(sprite.size.imageFormat()));
            // The decoded size precedes the bytes and is included in the node's length: 100 by 50
            // pixels at 8 bits give 5000.
            const quint32 rawSize = quint32(sprite.size.width) * sprite.size.height * (bpp / 8);
            node.length = quint32(bytes.size()) + 4;
            bs << rawSize;
            bs.writeRawData(bytes.constData(), int(bytes.size()));
        }
        if (!step(counter))
            return false;
    }

    QDataStream s(out);
    s.setByteOrder(QDataStream::LittleEndian);
    // The parts follow one another without gaps: header, palette nodes, sprite nodes, ldata,
    // tdata. The writes below must keep this order, and the node sizes must match what the stream
    // operators emit.
    const qint32 spriteOffset = Sff::HeaderSize + Sff::PaletteNodeSize * qint32(palettes.size());
    const qint32 ldataOffset = spriteOffset + Sff::SpriteNodeSize * qint32(sprites.size());
    SffHeaderV2 header;
    header.version = qint32(m_version);
    header.spriteOffset = spriteOffset;
    header.spriteCount = qint32(sprites.size());
    header.paletteOffset = Sff::HeaderSize;
    header.paletteCount = qint32(palettes.size());
    header.ldataOffset = ldataOffset;
    header.ldataLength = qint32(ldata.size());
    header.tdataOffset = ldataOffset + qint32(ldata.size());
    header.tdataLength = qint32(tdata.size());
    header.reserved = Sff::stamp();
    s << header;
    for (const SffPaletteNode& node : paletteNodes)
        s << node;
    for (const SffSpriteNode& node : spriteNodes)
        s << node;
    s.writeRawData(ldata.constData(), int(ldata.size()));
    s.writeRawData(tdata.constData(), int(tdata.size()));
    // The stream keeps its first failure, so one check covers all the writes above.
    return s.status() == QDataStream::Ok;
}
