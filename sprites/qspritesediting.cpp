// QSprites: adding, removing and changing sprites, and the clipboard.

#include "sprites/qsprites.h"

#include "sprites/codecs/cachefilters.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/codecs/qbypasscachefilter.h"
#include "sprites/imaging/imagetransforms.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/undo/spritechangeimage.h"
#include "sprites/undo/spritechangeinfo.h"
#include "sprites/undo/spriteinsert.h"
#include "sprites/undo/spriteremove.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

#include <cstring>

namespace {

// The bytes are copied, so the result stays valid when the image changes or goes away. Row padding
// is included: an 8-bit image 5 pixels wide gives 8 bytes per row, since QImage aligns rows to 32
// bits.
QByteArray rowsOf(const QImage& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), qsizetype(image.sizeInBytes()));
}


}

// Links are stored as list indexes, so making room at i has to renumber them. An index at or past
// the end is passed to insert(), where no existing index moves and no link needs changing.
void QSprites::insertImage(uint i)
{
    if (i >= uint(count())) {
        insert();
        return;
    }
    // With an insertion at 2, a link to 3 becomes 4 and a link to 1 stays. This runs before the
    // new item is in the list, so its own link is not touched.
    for (SpriteItem* s : m_sprites) {
        if (!s->info.own && s->info.link >= i)
            ++s->info.link;
    }
    beginInsertRows(QModelIndex(), int(i), int(i));
    m_sprites.insert(int(i), new SpriteItem);
    endInsertRows();
    if (m_recordUndo)
        m_undo.push(new SpriteInsert(this, i, QImage(), SpriteInfo()));
    markChanged();
}

void QSprites::insert()
{
    const int i = count();
    beginInsertRows(QModelIndex(), i, i);
    m_sprites.append(new SpriteItem);
    endInsertRows();
    if (m_recordUndo)
        m_undo.push(new SpriteInsert(this, uint(i), QImage(), SpriteInfo()));
    markChanged();
}

// The undo data is collected first, then the pixels go to an heir and the links are renumbered,
// and the row leaves the list last. The searches for linked sprites therefore work with the
// numbering from before the removal.
void QSprites::remove(uint i)
{
    if (i >= uint(count()))
        return;
    SpriteItem* gone = m_sprites[int(i)];
    // The copy is taken before the data is handed over: afterwards the
    // removed sprite no longer holds the pixels it showed. The sprites linked
    // to it are kept so that undo can link them back.
    SpriteRemove* command = nullptr;
    if (m_recordUndo) {
        QList<uint> followers;
        // The search starts behind i because linked sprites are expected after their owner. For a
        // sprite that is itself linked the loop ends at once and the list stays empty.
        for (int k = int(i) + 1; gone->info.own && k < count(); ++k) {
            const SpriteItem* s = m_sprites[k];
            if (!s->info.own && !s->isEmptyRow() && s->info.link == i)
                followers.append(uint(k));
        }
        command = new SpriteRemove(this, i, image(i, -1), gone->info, followers);
    }

    // The first later sprite linked to the removed one takes over its data, so the others can go
    // on showing the same pixels. It stays -1 when there is nothing to hand over or nobody to take
    // it.
    int heir = -1;
    if (gone->info.own) {
        for (int k = int(i) + 1; k < count(); ++k) {
            SpriteItem* s = m_sprites[k];
            if (!s->info.own && !s->isEmptyRow() && s->info.link == i) {
                heir = k;
                handOver(gone, s);
                break;
            }
        }
    }
    // Sprites that showed the removed one now show its heir or, for a
    // removed linked sprite, what that one showed.
    quint16 replacement = 0;
    // The replacement is counted as if the row were already gone. Removing 2 while 4 and 7 link to
    // it makes 4 the heir, which will sit at 3, so the link of 7 becomes 3. Removing 5, itself
    // linked to 2, sends links to 5 on to 2.
    if (heir >= 0)
        replacement = quint16(heir - 1);
    else if (!gone->info.own && gone->info.link != i)
        replacement = gone->info.link > i ? quint16(gone->info.link - 1) : gone->info.link;
    for (SpriteItem* s : m_sprites) {
        if (s == gone || s->info.own)
            continue;
        // Links past the removed row drop by one, to match the positions after takeAt() below.
        if (s->info.link > i)
            --s->info.link;
        else if (s->info.link == i)
            s->info.link = replacement;
    }
    if (command)
        m_undo.push(command);

    beginRemoveRows(QModelIndex(), int(i), int(i));
    // An id of 0 means that the item has no block in the cache. A block still held here is
    // released before the item is deleted, since its id would be lost with it.
    if (gone->cacheId)
        m_cache.remove(gone->cacheId);
    delete m_sprites.takeAt(int(i));
    endRemoveRows();
    markChanged();
}

// Makes the item the owner of the given picture. The rows are stored without a header, so width,
// height and format recorded here are what a reader needs to rebuild the image. The caller must
// have checked that both sides fit 16 bits, as changeImage does; palette index and axis are left
// as they were.
void QSprites::storeOwnImage(SpriteItem* item, const QImage& image)
{
    item->codec = CodecNone;
    item->info.own = true;
    item->info.link = 0;
    item->size.width = quint16(image.width());
    item->size.height = quint16(image.height());
    item->size.format = quint32(image.format());
    // Kept uncompressed: compressing every edited image cost more than the
    // edit itself, and a save replaces the rows by their encoded form anyway.
    const QByteArray rows = rowsOf(image);
    // An existing block is overwritten under its id; a new one is added when there is none or the
    // replacement fails.
    if (!item->cacheId || !m_cache.replace(item->cacheId, rows, false))
        item->cacheId = m_cache.add(rows, false);
}

// Takes the picture away but leaves the row with its group, number, axis and palette index. No
// undo step is recorded here.
void QSprites::clearImage(uint i)
{
    if (i >= uint(count()))
        return;
    SpriteItem* sprite = m_sprites[int(i)];
    if (sprite->cacheId)
        m_cache.remove(sprite->cacheId);
    sprite->cacheId = 0;
    sprite->codec = CodecNone;
    sprite->size = SpriteSize();
    sprite->info.own = false;
    sprite->info.link = 0;
    markChanged();
}

// Reverses the handover done by remove(). The sprite must already be back at i, because the
// follower indexes are those from before the removal, with the heir first. After removing 2 with
// followers 4 and 6, sprite 4 holds the block; it moves back to 2, and 4 and 6 link to 2 again.
void QSprites::restoreOwnership(uint i, const QList<uint>& followers)
{
    if (i >= uint(count()) || followers.isEmpty() || !m_sprites[int(i)]->info.own)
        return;
    // The whole list is checked before anything is changed, so a refused call leaves the sprites
    // as they were.
    for (uint k : followers) {
        if (k >= uint(count()) || k <= i)
            return;
    }
    SpriteItem* owner = m_sprites[int(i)];
    SpriteItem* heir = m_sprites[int(followers.first())];
    if (!heir->info.own || !heir->cacheId)
        return;
    // The heir still holds the original block: give it back instead of the
    // raw copy the restored sprite was given.
    if (owner->cacheId)
        m_cache.remove(owner->cacheId);
    owner->cacheId = heir->cacheId;
    owner->codec = heir->codec;
    owner->size = heir->size;
    // The heir's id is cleared without removing the block, which now belongs to the owner. Keeping
    // the id in both items would let the removal of one take the pixels from the other.
    for (uint k : followers) {
        SpriteItem* s = m_sprites[int(k)];
        if (s == heir)
            s->cacheId = 0;
        s->info.own = false;
        s->info.link = quint16(i);
        s->size = owner->size;
    }
    markChanged();
}

// The target must own its image, so a link made here leads straight to pixels and not to another
// link. Linking a sprite to itself is refused.
void QSprites::relink(uint i, uint owner)
{
    if (i >= uint(count()) || owner >= uint(count()) || owner == i || !m_sprites[int(owner)]->info.own)
        return;
    SpriteItem* sprite = m_sprites[int(i)];
    // The block is released while its id is still known; the sprite shows its owner's pixels from
    // here on.
    if (sprite->cacheId)
        m_cache.remove(sprite->cacheId);
    sprite->cacheId = 0;
    sprite->info.own = false;
    sprite->info.link = quint16(owner);
    sprite->size = m_sprites[int(owner)]->size;
    markChanged();
}

// The index is not checked, so callers must pass a valid one. Just the size record is copied; the
// links and axes of the linked sprites stay.
void QSprites::copySizeToLinked(uint i)
{
    const SpriteSize size = m_sprites[int(i)]->size;
    for (SpriteItem* s : m_sprites) {
        if (!s->info.own && !s->isEmptyRow() && s->info.link == i && s != m_sprites[int(i)])
            s->size = size;
    }
}

// Replaces the picture of sprite i and makes the sprite its owner. The mode decides which palette
// it uses, and group and number name that palette in modes 1 and 2. The image is taken by
// reference and may come back converted. On false nothing has been changed, which importSprites
// relies on when a file could not be read.
bool QSprites::changeImage(uint i, QImage& image, quint8 mode, bool reversed, quint16 group, quint16 number)
{
    // Sizes are stored in 16 bits; a larger image would be recorded wrongly.
    if (i >= uint(count()) || image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return false;
    SpriteItem* sprite = m_sprites[int(i)];
    const SpriteInfo before = sprite->info;
    // Taken before the new rows overwrite the old block, and skipped when no undo is recorded,
    // which saves decoding the old picture.
    const QImage previous = m_recordUndo ? QSprites::image(i, -1) : QImage();

    const QImage::Format format = image.format();
    // The three formats named here are stored as they are; others become 32-bit without alpha.
    if (format != QImage::Format_Indexed8 && format != QImage::Format_RGB32 && format != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);

    // Pixels and colours are mirrored together, so the picture looks the same: index 3 becomes
    // 252, and colour 3 moves to entry 252. Doing just one of the two would change the colours
    // shown.
    if (reversed && image.format() == QImage::Format_Indexed8) {
        QVector<QRgb> table = image.colorTable();
        // A short table is padded so that every reversed index has a colour.
        while (table.size() < 256)
            table.append(qRgb(0, 0, 0));
        for (int y = 0; y < image.height(); ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x)
                row[x] = uchar(255 - row[x]);
        }
        for (int k = 0; k < 128; ++k)
            std::swap(table[k], table[255 - k]);
        image.setColorTable(table);
    }

    // Negative when no palette has this group and number. Modes 1 and 2 then leave both the
    // picture and the palette index alone.
    const int named = findPalette(0, qint16(group), qint16(number));
    quint16 palette = sprite->info.palette;
    switch (mode) {
    // The picture brings its own palette, with entry 0 made transparent. A picture without a
    // colour table gets palette index 0.
    case 0:
        if (image.format() == QImage::Format_Indexed8) {
            QRGBPal own;
            QRGBPalette::fromColorTable(image.colorTable(), own);
            own[0].alpha = 0;
            palette = quint16(addPalette(own.bytes(), true, 0, -1));
        } else {
            palette = 0;
        }
        break;
    // The pixels are matched to the colours of the named palette. An indexed picture goes through
    // RGB32 first so that the match is made by colour and not by its old index numbers.
    case 1:
        if (named >= 0) {
            if (const uchar* colours = paletteData(uint(named))) {
                const QVector<QRgb> table = QRGBPalette::colorTable(*reinterpret_cast<const QRGBPal*>(colours));
                if (image.format() != QImage::Format_RGB32)
                    image = image.convertToFormat(QImage::Format_RGB32);
                image = image.convertToFormat(QImage::Format_Indexed8, table);
                palette = quint16(named);
            }
        }
        break;
    // The pixel values stay and are merely shown through the named palette. Any other mode, such
    // as the 255 passed by importSprites, keeps the palette index the sprite already has.
    case 2:
        if (named >= 0)
            palette = quint16(named);
        break;
    default:
        break;
    }

    // Copied by value, because storeOwnImage overwrites the sprite's size and the comparison below
    // needs the old one.
    const SpriteSize previousSize = sprite->size;
    storeOwnImage(sprite, image);
    sprite->info.palette = palette;
    // Linked sprites carry their owner's size. An empty row has no linked
    // sprite that is not empty itself, and an unchanged size changes none:
    // only then is the list walked, so filling a list stays linear.
    const SpriteSize& after = sprite->size;
    if (previousSize.width && previousSize.height
        && (previousSize.width != after.width || previousSize.height != after.height || previousSize.format != after.format))
        copySizeToLinked(i);

    if (m_recordUndo) {
        // The palette index and the link are part of the change: undo gives
        // the old ones back, so a sprite that was linked follows its owner
        // again.
        if (sprite->info != before)
            m_undo.push(new SpriteChangeImage(this, i, previous, before));
        else
            m_undo.push(new SpriteChangeImage(this, i, previous));
    }
    markChanged();
    return true;
}

void QSprites::crop(uint i)
{
    // A linked sprite has no rows of its own to trim.
    if (i >= uint(count()) || !m_sprites[int(i)]->info.own)
        return;
    SpriteItem* sprite = m_sprites[int(i)];
    // The codec number is checked against the table before it is used as an index. Raw rows need
    // no filter; another codec without one cannot be decoded, and the sprite is left alone.
    QPVCacheFilter* filter = sprite->codec < CacheFilterCount ? cacheFilters[sprite->codec] : nullptr;
    if (sprite->codec != CodecNone && !filter)
        return;
    QByteArray rows;
    if (!m_cache.get(sprite->cacheId, rows, filter, &sprite->size))
        return;
    if (!decodableSize(sprite->size.width, sprite->size.height))
        return;
    QImage uncropped(sprite->size.width, sprite->size.height, sprite->size.imageFormat());
    if (uncropped.isNull())
        return;
    // Rows shorter than the image leave zero pixels at the end, and longer ones are cut at the
    // image's size by the qMin below.
    uncropped.fill(0);
    std::memcpy(uncropped.bits(), rows.constData(), size_t(qMin<qsizetype>(rows.size(), uncropped.sizeInBytes())));
    QImage cropped = uncropped;
    QPoint offset;
    // Leaving before the macro is opened keeps an empty step off the undo stack when there is
    // nothing to trim.
    if (!trimImage(cropped, offset))
        return;

    beginMacro(QStringLiteral("crop"));
    // Both commands are given the state from before the crop, so they are pushed before rows, size
    // and axis change.
    m_undo.push(new SpriteChangeImage(this, i, uncropped));
    m_undo.push(new SpriteChangeInfo(this, i, sprite->info));
    const QByteArray croppedRows = rowsOf(cropped);
    m_cache.replace(sprite->cacheId, croppedRows, false); // as storeOwnImage keeps them
    sprite->codec = CodecNone;
    sprite->size.width = quint16(cropped.width());
    sprite->size.height = quint16(cropped.height());
    sprite->size.format = quint32(cropped.format());
    // The axis moves with the cut edge so that the picture stays in place. With an offset of 10
    // and an axis of 30, the pixel at column 12 was 18 left of the axis; it is now at column 2
    // with the axis at 20, again 18 left.
    sprite->info.x = qint16(sprite->info.x - offset.x());
    sprite->info.y = qint16(sprite->info.y - offset.y());
    // Linked sprites show the trimmed pixels but have their own axis, so they need the same shift,
    // the new size and an undo command of their own.
    for (int k = 0; k < count(); ++k) {
        SpriteItem* s = m_sprites[k];
        if (s == sprite || s->info.own || s->isEmptyRow() || s->info.link != i)
            continue;
        m_undo.push(new SpriteChangeInfo(this, uint(k), s->info));
        s->info.x = qint16(s->info.x - offset.x());
        s->info.y = qint16(s->info.y - offset.y());
        s->size = sprite->size;
    }
    endMacro();
    markChanged();
}

void QSprites::renameGroup(quint16 group, quint16 newGroup, bool all, quint16 first, quint16 last)
{
    beginMacro(QStringLiteral("renameGroup"));
    for (int i = count() - 1; i >= 0; --i) {
        SpriteItem* s = m_sprites[i];
        // The range includes both ends and is ignored when all is set.
        if (s->info.group != group || !(all || (first <= s->info.number && s->info.number <= last)))
            continue;
        m_undo.push(new SpriteChangeInfo(this, uint(i), s->info));
        s->info.group = newGroup;
    }
    endMacro();
    markChanged();
}

void QSprites::removeGroup(quint16 group, bool all, quint16 first, quint16 last)
{
    beginMacro(QStringLiteral("removeGroup"));
    // Going backwards keeps the indexes still to be visited valid, since remove() moves down just
    // the sprites behind the removed one.
    for (int i = count() - 1; i >= 0; --i) {
        const SpriteInfo& s = m_sprites[i]->info;
        if (s.group == group && (all || (first <= s.number && s.number <= last)))
            remove(uint(i));
    }
    endMacro();
    markChanged();
}

// The copy goes directly behind the source, so a clone that links to it follows its owner.
void QSprites::cloneSprite(uint i, bool ownData)
{
    if (i >= uint(count()))
        return;
    // Recording is off while the empty row is inserted. The finished clone is recorded below as
    // one step, picture included.
    const bool recording = m_recordUndo;
    m_recordUndo = false;
    insertImage(i + 1);
    m_recordUndo = recording;

    const SpriteItem* source = m_sprites[int(i)];
    SpriteItem* clone = m_sprites[int(i) + 1];
    // Copied after the insertion on purpose: insertImage may have renumbered the source's link,
    // and the clone needs the new value.
    clone->info = source->info;
    clone->size = source->size;
    const int holder = dataHolder(i);
    if (holder >= 0)
        clone->codec = m_sprites[holder]->codec;
    QByteArray stored;
    QByPassCacheFilter asStored;
    // Encoded blocks are copied exactly as stored. Raw rows are copied as rows
    // and stored as the holder's are, since the cache remembers per block
    // whether it compressed it.
    const bool raw = holder >= 0 && m_sprites[holder]->codec == CodecNone;
    if (ownData && holder >= 0
        && m_cache.get(m_sprites[holder]->cacheId, stored, raw ? nullptr : &asStored, nullptr)) {
        clone->info.own = true;
        clone->info.link = 0;
        clone->cacheId = m_cache.add(stored, raw);
    } else {
        // Also reached when the block could not be fetched, so the clone then falls back to a
        // link. It links to the source's owner and not to a linked source, which avoids a chain of
        // links.
        clone->info.own = false;
        clone->info.link = source->info.own ? quint16(i) : source->info.link;
    }
    if (m_recordUndo)
        m_undo.push(new SpriteInsert(this, i + 1, image(i + 1, -1), clone->info));
    markChanged();
}

// The clipboard exists in GUI applications only, hence the check. Group, number, axis and flags
// travel as text keys inside the image, and paste() reads the same keys back.
void QSprites::copyToClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QImage picture = image(m_index, -1);
    if (!picture.isNull()) {
        const SpriteInfo& s = m_sprites[int(m_index)]->info;
        picture.setText(QStringLiteral("group"), QString::number(uint(s.group)));
        picture.setText(QStringLiteral("index"), QString::number(uint(s.number)));
        picture.setText(QStringLiteral("xaxis"), QString::number(int(s.x)));
        picture.setText(QStringLiteral("yaxis"), QString::number(int(s.y)));
        picture.setText(QStringLiteral("flags"), QString::number(uint(s.flags)));
    }
    QGuiApplication::clipboard()->setImage(picture, QClipboard::Clipboard);
}

bool QSprites::paste()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QImage picture = QGuiApplication::clipboard()->image(QClipboard::Clipboard);
    if (picture.isNull())
        return false;
    beginMacro(QStringLiteral("paste"));
    // The new sprite takes the place of the current one, which moves down by one. An index outside
    // the list means the end.
    const uint p = count() == 0 ? 0 : m_index < uint(count()) ? m_index : uint(count());
    insertImage(p);
    // A missing key reads as 0, so a picture from another program arrives with group, number, axis
    // and flags 0.
    const auto key = [&](const char* name) { return picture.text(QLatin1String(name)).toInt(); };
    SpriteInfo info;
    info.group = quint16(key("group"));
    info.number = quint16(key("index"));
    info.x = qint16(key("xaxis"));
    info.y = qint16(key("yaxis"));
    info.flags = quint16(key("flags"));
    // The info goes in first, because changeImage then sets ownership and the palette index that
    // belong to the pasted picture.
    changeInfo(p, info);
    // Mode 0 takes the palette from the picture; the group and number passed here play no part in
    // it.
    const bool result = changeImage(p, picture, 0, false, 1, 1);
    endMacro();
    return result;
}

QImage QSprites::loadImage(const QString& file, bool* cutShort, QString* refusal) const
{
    // Qt reads more formats than a sprite comes from; one of them would be
    // taken as it happens to decode, or not at all. A PCX is known by its
    // name, as Qt reads none (and a loose plugin might claim one).
    const QFileInfo info(file);
    const bool named = info.suffix().compare(QLatin1String("pcx"), Qt::CaseInsensitive) == 0;
    const QByteArray format = info.isFile() && !named ? QImageReader::imageFormat(file) : QByteArray();
    // An empty format, as for a PCX, a missing file or contents Qt does not recognise, is passed
    // on to loadImageFile, which then decides and fills in the refusal.
    if (!format.isEmpty() && format != "png" && format != "bmp") {
        if (refusal)
            *refusal = tr("%1 is a %2 image, and sprites are made from PCX, PNG or BMP images only: save it as PNG "
                          "and take that file instead.")
                           .arg(QDir::toNativeSeparators(file), QString::fromLatin1(format.toUpper()));
        return QImage();
    }
    return loadImageFile(file, cutShort, refusal);
}

bool QSprites::saveImage(uint i, const QString& file, int palette) const
{
    return saveImageFile(file, image(i, palette));
}
