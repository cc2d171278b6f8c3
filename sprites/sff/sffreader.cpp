/*
 * Reads a sprite archive from a device into a list of sprites, handing palettes and pixel data to
 * a target as it goes. read checks the signature and picks the path by version: readV1 walks a
 * chain of subfiles, while readV2 loads two tables first and then the colours and pixels they
 * point at. Both end in resolveLinks, which needs the complete list. Sprites stay in m_sprites,
 * owned by the reader, until takeSprites hands them over. File access goes through readAt, which
 * relies on the m_size that read sets first.
 */
#include "sprites/sff/sffreader.h"

#include "core/base/qmessages.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/codecs/qpcxcachefilter.h"
#include "sprites/codecs/pngrows.h"
#include "sprites/sff/sffformat.h"

#include <QDataStream>
#include <QIODevice>

#include <cstring>

namespace {

// Raw pixels of a version-2 file run on without row padding; the archive
// holds raw rows padded as Qt pads them.
QByteArray paddedRows(const QByteArray& pixels, const SpriteSize& size)
{
    // One byte per pixel, so a row of width 5 takes 5 bytes and is padded to (5 + 3) & ~3 = 8.
    const qint64 line = size.width;
    const qint64 stride = (line + 3) & ~qint64(3);
    // Other formats and rows already a multiple of 4 need no padding. The size check also keeps a
    // size no decoder takes from setting the size of the buffer below.
    if (size.imageFormat() != QImage::Format_Indexed8 || stride == line || !decodableSize(size.width, size.height))
        return pixels;
    QByteArray rows(stride * size.height, '\0');
    // Pixels may stop early: with width 5 and 12 bytes, rows 0 and 1 are whole, row 2 gets 2
    // bytes, and the rest stays zero.
    for (qint64 y = 0; y < size.height && y * line < pixels.size(); ++y)
        std::memcpy(rows.data() + y * stride, pixels.constData() + y * line,
                    size_t(qMin<qint64>(line, pixels.size() - y * line)));
    return rows;
}

} // namespace

SffReader::SffReader(QIODevice* device, const QString& fileName, QMessages* messages, SffReaderTarget* target)
    : m_device(device), m_fileName(fileName), m_messages(messages), m_target(target)
{
}

SffReader::~SffReader()
{
    // Only sprites that were not taken are still here, such as those of a read that failed or was
    // cancelled.
    qDeleteAll(m_sprites);
}

QList<SpriteItem*> SffReader::takeSprites()
{
    QList<SpriteItem*> sprites;
    // The swap empties m_sprites, so the caller now owns the items and the destructor does not
    // delete them a second time.
    sprites.swap(m_sprites);
    return sprites;
}

// Records the problem, reports it if there is a message sink, and returns the result, so that a
// caller can fail in one statement. Both texts go in through a single arg call, so a "%2" inside a
// file name is not taken for a place marker.
SffReader::Result SffReader::broken(const QString& what)
{
    // A binary file has no lines: the message names the file and, in its words, the part.
    m_problem = QStringLiteral("%1: %2; no sprite was loaded").arg(m_fileName, what);
    if (m_messages)
        m_messages->addError(m_problem);
    return Result::Broken;
}

// Like broken, but for a file that stops too early, where the user can be told to fetch a whole
// copy. The single arg call fills both places of %1.
SffReader::Result SffReader::cutShort(const QString& where)
{
    m_problem = QStringLiteral("%1: the file ends inside %2: it is cut short, and no sprite was loaded. Bring back a "
                               "whole copy of %1 before you save the sprites.")
                    .arg(m_fileName, where);
    if (m_messages)
        m_messages->addError(m_problem);
    return Result::Broken;
}

// Names a sprite for messages by group and number and by its place counted from 1: index 4 of 20
// gives "(sprite 5 of 20)". The sprite must already be in m_sprites with its group and number set.
QString SffReader::spriteNamed(int index, qint64 count) const
{
    const SpriteInfo& info = m_sprites.at(index)->info;
    return QStringLiteral("sprite %1,%2 (sprite %3 of %4)").arg(info.group).arg(info.number).arg(index + 1).arg(count);
}

// A warning does not stop the read and leaves m_problem as it is.
void SffReader::warn(const QString& what)
{
    if (m_messages)
        m_messages->addWarning(QStringLiteral("%1: %2").arg(m_fileName, what));
}

// Reads exactly size bytes from an absolute position, or returns false without a message, since
// the caller knows which part failed. A size of 0 is allowed, even at the very end of the file.
bool SffReader::readAt(qint64 position, qint64 size, QByteArray& out)
{
    // Comparing with m_size - position, once position is known to be in range, avoids a sum that
    // could overflow. In a file of 1000 bytes, 20 bytes at 990 are refused because only 10 are
    // left.
    if (position < 0 || size < 0 || position > m_size || size > m_size - position)
        return false;
    if (!m_device->seek(position))
        return false;
    out = m_device->read(size);
    return out.size() == size;
}

// The results keep a file that is no archive, one of another version and one that is damaged
// apart. isCharacter matters only to version 1.
SffReader::Result SffReader::read(bool isCharacter)
{
    m_size = m_device->size();
    QByteArray head;
    if (!readAt(0, 16, head) || head.left(12) != Sff::signature()) {
        m_problem = QStringLiteral("%1: not an SFF sprite archive").arg(m_fileName);
        if (m_messages)
            m_messages->addError(m_problem);
        return Result::NotSff;
    }
    // Built from the lowest byte up: the bytes 0, 1, 0, 1 give 0x01000100, Version101. The uchar
    // casts keep a byte above 127 from being sign-extended over the others.
    m_version = quint32(uchar(head[12])) | quint32(uchar(head[13])) << 8 | quint32(uchar(head[14])) << 16
                | quint32(uchar(head[15])) << 24;
    if (m_version == Sff::Version101)
        return readV1(isCharacter);
    if (m_version == Sff::Version200 || m_version == Sff::Version201)
        return readV2();
    m_problem = QStringLiteral("%1: SFF version '%2' not supported yet").arg(m_fileName, Sff::versionText(m_version));
    if (m_messages)
        m_messages->addError(m_problem);
    return Result::Unsupported;
}

namespace {

// Whether two palettes show the same opaque colours (entry 0 is transparent).
bool sameColours(const QRGBPal& a, const QRGBPal& b)
{
    for (int k = 1; k < QRGBPal::Count; ++k) {
        if (a[k].rgb() != b[k].rgb())
            return false;
    }
    return true;
}

} // namespace

// One pass over the chain: each subfile header is read, then its data are decoded for size and
// colours but stored as they came. Which palette a sprite gets depends on the sprites before it,
// so the order of the loop matters.
SffReader::Result SffReader::readV1(bool isCharacter)
{
    QByteArray bytes;
    if (!readAt(16, Sff::HeaderSize - 16, bytes))
        return broken(QStringLiteral("the file ends inside its header"));
    QDataStream header(bytes);
    header.setByteOrder(QDataStream::LittleEndian);
    SffHeaderV1 h;
    header >> h;
    const qint64 count = h.spriteCount;
    // Every subfile needs its header at least: a larger count is a lie.
    if (count < 0 || count > (m_size - Sff::HeaderSize) / Sff::SubfileHeaderSize)
        return broken(QStringLiteral("the header announces %1 sprites, more than the file holds").arg(count));
    const uint total = uint(count);
    if (!m_target->progress(0, total))
        return Result::Cancelled;

    // The character palette the project loaded (its ACT files) stands for the
    // colours of sprites 0,0 and 9000,0, as in the engine; without one, the
    // first of them that has a table of its own makes it.
    const int loadedCharacter = isCharacter ? m_target->findPalette(1, 1) : -1;
    // -1 means that no character palette exists yet. The first fitting sprite below then fills it
    // in.
    int character = loadedCharacter;
    // The palette the same-palette flag points at: that of the last sprite
    // with an image, as the engine maker's decoder reads it.
    quint16 previousPalette = 0;
    qint64 position = Sff::HeaderSize;
    for (int i = 0; i < int(count); ++i) {
        // For the first sprite there is no earlier one to name, hence the separate wording for
        // index 0.
        if (!readAt(position, Sff::SubfileHeaderSize, bytes))
            return cutShort(i == 0
                                ? QStringLiteral("the header of its first sprite (of %1)").arg(count)
                                : QStringLiteral("the header of the sprite after %1").arg(spriteNamed(i - 1, count)));
        QDataStream subfile(bytes);
        subfile.setByteOrder(QDataStream::LittleEndian);
        SffSubfileHeader s;
        subfile >> s;
        const qint64 dataStart = position + Sff::SubfileHeaderSize;

        auto* sprite = new SpriteItem;
        // Appended before anything can fail, so that an early return leaves the item to the
        // destructor and spriteNamed can find it.
        m_sprites.append(sprite);
        sprite->codec = CodecPcx;
        // A length of 0 marks a link, which has no data of its own.
        sprite->info.own = s.length != 0;
        sprite->info.x = s.x;
        sprite->info.y = s.y;
        sprite->info.group = quint16(s.group);
        sprite->info.number = quint16(s.number);
        sprite->info.link = s.link;
        sprite->info.flags = 0;

        if (sprite->info.own) {
            // next is the absolute offset of the following subfile, so the data fill the gap up to
            // it: with dataStart 544 and next 1544 they take 1000 bytes. A next of 0 names no
            // follower, and the length field counts instead.
            const qint64 dataSize = s.next != 0 ? qint64(s.next) - dataStart : qint64(s.length);
            if (dataSize <= 0)
                return broken(QStringLiteral("sprite %1 announces its data before its own header ends").arg(i));
            QByteArray data;
            // Tested ahead of readAt so that a file that ends too soon gets its own message. What
            // readAt still refuses is then a failing device.
            if (dataStart + dataSize > m_size)
                return cutShort(QStringLiteral("the data of %1").arg(spriteNamed(i, count)));
            if (!readAt(dataStart, dataSize, data))
                return broken(QStringLiteral("the data of sprite %1 could not be read").arg(i));
            // Where next is set, this is next itself.
            position = dataStart + dataSize;

            QString refusal;
            const QImage image = decodePcx(data, nullptr, &refusal);
            // An image that cannot be decoded does not end the read. The sprite gets size 0 by 0
            // and an indexed format, and its data are still stored below.
            if (image.isNull())
                warn(QStringLiteral("sprite %1,%2 is no PCX image this reader can decode%3")
                         .arg(sprite->info.group)
                         .arg(sprite->info.number)
                         .arg(refusal.isEmpty() ? QString() : QStringLiteral(": ") + refusal));
            sprite->size.width = quint16(image.width());
            sprite->size.height = quint16(image.height());
            sprite->size.format = quint32(image.isNull() ? QImage::Format_Indexed8 : image.format());
            const QVector<QRgb> table = image.colorTable();

            QRGBPal colours;
            // A table shorter than the palette leaves the remaining entries at their defaults; an
            // empty one leaves them all.
            for (int k = 0; k < table.size() && k < QRGBPal::Count; ++k)
                colours[k] = QRGBA(table[k]);
            colours[0].alpha = 0;

            const bool special = isCharacter && (sprite->info.group == 0 || sprite->info.group == 9000)
                                 && sprite->info.number == 0;
            // The first sprite has no predecessor to share with, so its flag is ignored.
            const bool shared = i > 0 && s.samePalette == 1;
            // The portrait's own colours stay with it: the engine draws it with
            // the palette file, but the file holds them and a save keeps them.
            const bool ownPortrait = special && sprite->info.group == 9000 && loadedCharacter >= 0 && !table.isEmpty()
                                     && !shared && !sameColours(colours, m_target->paletteColours(loadedCharacter));
            // The first branch that fits wins. With a loaded character palette 3, sprite 0,0 takes
            // 3, and 9000,0 takes 3 too unless it is unshared and has a differing table, which is
            // then added. Without a loaded one, the first special sprite that does not share makes
            // the character palette, and later ones use it only if they have no table.
            if (ownPortrait) {
                sprite->info.palette = quint16(m_target->addPalette(colours, true, 9000, -1));
            } else if (special && loadedCharacter >= 0) {
                sprite->info.palette = quint16(loadedCharacter);
            } else if (shared) {
                sprite->info.palette = previousPalette;
            } else if (special && character < 0) {
                QRGBPal palette; // opaque black until filled
                if (table.isEmpty())
                    m_target->askCharacterPalette(&palette);
                else
                    palette = colours;
                // Added under the same 1, 1 that findPalette was asked for above. Keeping the
                // index in character stops a second special sprite from adding another.
                character = m_target->addPalette(palette, false, 1, 1);
                sprite->info.palette = quint16(character);
            } else if (special && table.isEmpty()) {
                sprite->info.palette = quint16(character);
            } else {
                sprite->info.palette = quint16(m_target->addPalette(colours, true, qint16(sprite->info.group), -1));
            }
            // Pixels keep their indexes, also past the last colour of a
            // narrow palette: the writer stores as many colours as they use.
            sprite->cacheId = m_target->store(data, false);
            // A sprite flagged as sharing the palette before it is drawn with
            // the palette file too when that one is the portrait.
            previousPalette = ownPortrait ? quint16(loadedCharacter) : sprite->info.palette;
        } else {
            // Without data the next header follows directly.
            position = dataStart;
            // Links may only name an earlier sprite; chains are walked to their owner.
            uint j = s.link;
            SpriteItem* target = nullptr;
            // With sprite 7 linked to 4 and 4 linked to 2, which has an image, the walk ends at 2.
            // A link to itself or to a later sprite fails the first test. That also rules out a
            // link at index 0, so sprite 0 is an owner whenever it is reached here.
            for (int steps = 0; steps <= i; ++steps) {
                if (j >= uint(i))
                    break;
                SpriteItem* candidate = m_sprites[int(j)];
                if (j == 0 || candidate->info.own) {
                    target = candidate;
                    break;
                }
                if (candidate->info.link == j)
                    break;
                j = candidate->info.link;
            }
            // A bad link ends the read of a version-1 file, whereas resolveLinks only warns of one
            // in version 2.
            if (!target) {
                m_problem = QStringLiteral("%1: Sprite %2 incorrectly linked to the index %3").arg(m_fileName).arg(i).arg(s.link);
                return Result::BadLink;
            }
            // Size and palette come from the owner at the end of the walk, while info.link still
            // holds the stored index until resolveLinks runs.
            sprite->size = target->size;
            // The engine shows a link with its owner's colours, whatever its flag.
            sprite->info.palette = target->info.palette;
        }
        if (!m_target->progress(uint(i + 1), total))
            return Result::Cancelled;
    }
    resolveLinks();
    return Result::Ok;
}

// Nodes of both tables are read before any colours or pixels, because they hold only offsets into
// the data blocks. Offset and length wait in the work fields of each item until the later loops
// use them.
SffReader::Result SffReader::readV2()
{
    QByteArray bytes;
    if (!readAt(16, Sff::HeaderSize - 16, bytes))
        return broken(QStringLiteral("the file ends inside its header"));
    QDataStream header(bytes);
    header.setByteOrder(QDataStream::LittleEndian);
    SffHeaderV2 h;
    header >> h;
    // Widened to 64 bits so that the products below cannot overflow: 100000000 sprites of 28 bytes
    // would pass the 32-bit limit.
    const qint64 palettes = h.paletteCount;
    const qint64 sprites = h.spriteCount;
    // An offset past the end makes the right side negative, so it is refused even for a table of
    // no entries.
    if (palettes < 0 || h.paletteOffset < 0 || palettes * Sff::PaletteNodeSize > m_size - h.paletteOffset)
        return broken(QStringLiteral("the palette table reaches past the end of the file"));
    if (sprites < 0 || h.spriteOffset < 0 || sprites * Sff::SpriteNodeSize > m_size - h.spriteOffset)
        return broken(QStringLiteral("the sprite table reaches past the end of the file"));
    if (h.ldataOffset < 0 || h.tdataOffset < 0)
        return broken(QStringLiteral("the header names a data block before the start of the file"));

    // Sprite nodes name palettes by number, and that number is kept unchanged, so the target's
    // list has to start empty. Clearing only after the header checks leaves the target's palettes
    // alone when the header is refused.
    m_target->clearPalettes();
    // Progress runs over both kinds, palettes first: with 10 palettes, the first sprite reports
    // step 11.
    const uint total = uint(palettes + sprites);
    if (!m_target->progress(0, total))
        return Result::Cancelled;

    // These pointers serve only to fill in the colours later. The items are handed to the target,
    // and the reader does not delete them.
    QList<PaletteItem*> palettesRead;
    if (!readAt(h.paletteOffset, palettes * Sff::PaletteNodeSize, bytes))
        return broken(QStringLiteral("the palette table cannot be read"));
    {
        QDataStream nodes(bytes);
        nodes.setByteOrder(QDataStream::LittleEndian);
        for (qint64 k = 0; k < palettes; ++k) {
            SffPaletteNode node;
            nodes >> node;
            auto* palette = new PaletteItem;
            palette->info.own = node.length != 0;
            palette->info.group = node.group;
            palette->info.number = node.number;
            palette->info.colors = node.colors;
            palette->info.link = node.link;
            palette->work[0] = node.offset;
            palette->work[1] = node.length;
            // A linked palette has no colours to read and stays all zero, as do the entries past
            // the end of a short one.
            std::memset(palette->data.bytes(), 0, QRGBPal::Bytes);
            m_target->appendPalette(palette);
            palettesRead.append(palette);
        }
    }

    if (!readAt(h.spriteOffset, sprites * Sff::SpriteNodeSize, bytes))
        return broken(QStringLiteral("the sprite table cannot be read"));
    // Sprites with an image whose size or depth no decoder takes: one
    // warning for the archive, not one per sprite.
    int undecodable = 0;
    {
        QDataStream nodes(bytes);
        nodes.setByteOrder(QDataStream::LittleEndian);
        for (qint64 m = 0; m < sprites; ++m) {
            SffSpriteNode node;
            nodes >> node;
            auto* sprite = new SpriteItem;
            m_sprites.append(sprite);
            sprite->codec = Sff::codecForFormat(node.format);
            sprite->info.own = node.length != 0;
            sprite->info.x = node.x;
            sprite->info.y = node.y;
            sprite->info.group = quint16(node.group);
            sprite->info.number = quint16(node.number);
            sprite->info.link = node.link;
            sprite->info.palette = node.palette;
            sprite->info.flags = node.flags;
            sprite->size.width = node.width;
            sprite->size.height = node.height;
            // May be an invalid format, as for the depth of 0 that links carry; resolveLinks then
            // takes the owner's.
            sprite->size.format = quint32(bppToImageFormat(node.depth));
            sprite->work[0] = node.offset;
            sprite->work[1] = node.format;
            sprite->work[2] = node.length;
            // An unknown codec gets a warning of its own, and the else keeps that sprite out of
            // the undecodable count. Links are left out of both, as they have no data to decode.
            if (sprite->info.own && sprite->codec >= CacheFilterCount)
                warn(QStringLiteral("sprite %1,%2 uses the unknown format %3; it is kept as stored but cannot be shown")
                                 .arg(sprite->info.group).arg(sprite->info.number).arg(node.format));
            else if (sprite->info.own
                     && (sprite->size.imageFormat() == QImage::Format_Invalid
                         || !decodableSize(sprite->size.width, sprite->size.height)))
                ++undecodable;
        }
    }
    if (undecodable > 0)
        warn(QStringLiteral("%1 of %2 sprites cannot be decoded (a side of 0 or over %3 pixels, more than %4 "
                               "pixels, or a colour depth of 0 or one no decoder knows); they are kept as stored "
                               "but cannot be shown")
                    .arg(undecodable)
                    .arg(sprites)
                    .arg(MaxDecodedSide)
                    .arg(MaxDecodedPixels));

    for (int k = 0; k < palettesRead.size(); ++k) {
        PaletteItem* palette = palettesRead[k];
        if (palette->work[1] != 0) {
            // A palette holds 256 entries; anything stored beyond them is not read.
            const qint64 length = qMin<qint64>(palette->work[1], QRGBPal::Bytes);
            // Palette offsets count from the start of the ldata block, not from the start of the
            // file.
            if (!readAt(qint64(h.ldataOffset) + palette->work[0], length, bytes))
                return broken(QStringLiteral("the colours of palette %1 reach past the end of the file").arg(k));
            std::memcpy(palette->data.bytes(), bytes.constData(), size_t(length));
            // For version 2.00 the stored alpha is replaced: entry 0 becomes transparent and the
            // others opaque. Version 2.01 keeps the alpha bytes of the file.
            if (m_version == Sff::Version200) {
                for (int e = 0; e < QRGBPal::Count; ++e)
                    palette->data[e].alpha = e == 0 ? 0 : 255;
            }
        }
        if (!m_target->progress(uint(k + 1), total))
            return Result::Cancelled;
    }

    for (int m = 0; m < m_sprites.size(); ++m) {
        SpriteItem* sprite = m_sprites[m];
        if (sprite->info.own) {
            // The reader takes the block bit the writer sets.
            const qint64 base = (sprite->info.flags & 1) ? h.tdataOffset : h.ldataOffset;
            const qint64 length = sprite->work[2];
            // Coded data start with the size of the pixels; raw pixels start at once.
            const qint64 sizeField = sprite->codec == CodecNone ? 0 : 4;
            // Without this test a coded block of 3 bytes would give a length of -1 below.
            if (length < sizeField)
                return broken(QStringLiteral("the data block of sprite %1 is shorter than its size field").arg(m));
            // For a coded block of 50 bytes at offset 200 in ldata, with ldata at 1000, the pixels
            // start at 1204 and take 46 bytes.
            const qint64 start = base + sprite->work[0] + sizeField;
            // Data that start inside the file and run past its end are cut short.
            if (start >= 0 && start < m_size && length - sizeField > m_size - start)
                return cutShort(QStringLiteral("the data of %1").arg(spriteNamed(m, m_sprites.size())));
            // A start at or beyond the end of the file was not caught as cut short above, so it is
            // refused here.
            if (!readAt(start, length - sizeField, bytes))
                return broken(QStringLiteral("the data of sprite %1 reach past the end of the file").arg(m));
            if (sprite->codec == CodecNone)
                bytes = paddedRows(bytes, sprite->size);
            // Some tools write a colour depth that does not match their PNG
            // data: the data say what they hold, the depth only what they may.
            if (sprite->codec == CodecPng) {
                const QImage::Format kind = pngRowsFormat(bytes);
                // If the rows tell no format, the one derived from the node's depth stays.
                if (kind != QImage::Format_Invalid)
                    sprite->size.format = quint32(kind);
            }
            sprite->cacheId = m_target->store(bytes, false);
        }
        // Links count as steps too, so the last sprite brings the progress to total.
        if (!m_target->progress(uint(palettesRead.size() + m + 1), total))
            return Result::Cancelled;
    }
    resolveLinks();
    return Result::Ok;
}

// Rewrites each link to point straight at a sprite with an image, so that later code needs only
// one step. The sprites must all be loaded, since a version-2 link may also point forward.
void SffReader::resolveLinks()
{
    const int n = m_sprites.size();
    for (int i = 0; i < n; ++i) {
        SpriteItem* sprite = m_sprites[i];
        if (sprite->info.own)
            continue;
        uint j = sprite->info.link;
        bool resolved = false;
        // No chain without a loop is longer than n sprites, so the bound ends the walk when links
        // form a circle, such as 3 to 5 and 5 to 3.
        for (int steps = 0; steps < n; ++steps) {
            if (j >= uint(n))
                break;
            if (m_sprites[int(j)]->info.own) {
                resolved = true;
                break;
            }
            j = m_sprites[int(j)]->info.link;
        }
        if (resolved) {
            // If 5 links to 3 and 3 to 1, an owner, both end up with 1. The cast loses nothing, as
            // j came from a 16-bit link. A link that cannot be resolved keeps its stored index and
            // only draws the warning below.
            sprite->info.link = quint16(j);
            // Links are written with a depth of 0: they show their owner's format.
            if (sprite->size.imageFormat() == QImage::Format_Invalid)
                sprite->size.format = m_sprites[int(j)]->size.format;
        }
        else
            warn(QStringLiteral("sprite %1 is linked to the index %2, which leads to no sprite with an image")
                        .arg(i).arg(sprite->info.link));
    }
}
