/*
 * Keeps the sprites and palettes of an archive as two lists of records, answers queries about them
 * and applies edits while keeping Qt's views in step. A record without data of its own names
 * another by index, so lookups follow these links under a step limit, and a move has to rewrite
 * them. Pixels stay in the data cache under the owning sprite's id; image() fetches them there and
 * adds the colours of the remapped palette. changeInfo() and move() push an undo command while
 * recording is on, then end in markChanged().
 */
#include "sprites/qsprites.h"

#include "core/base/qmessages.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/model/groupruns.h"
#include "sprites/model/movedindex.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/undo/spritechangeinfo.h"
#include "sprites/undo/spritemove.h"

#include <algorithm>
#include <cstring>

QSprites::QSprites(QMessages* messages, quint32 cacheType, bool cacheCompression, int compressionLevel)
    : m_messages(messages),
      m_cache(cacheType, QStringLiteral("mugenspr"), cacheCompression, compressionLevel),
      m_paletteModel(this)
{
}

QSprites::~QSprites()
{
    // The lists hold plain pointers that this object owns, so the records have to be deleted
    // explicitly.
    clear();
    clearPalettes();
    QDataCache::purge();
}

void QSprites::markChanged()
{
    // Set before the signal, so a receiver that asks isModified() already gets true.
    m_modified = true;
    emit changed();
}

void QSprites::clear()
{
    // Qt accepts no empty row range: with no sprites the last row would be -1, so the begin and
    // end calls are both skipped.
    const bool any = !m_sprites.isEmpty();
    if (any)
        beginRemoveRows(QModelIndex(), 0, count() - 1);
    m_path.clear();
    // Drops an open info edit, whose index and starting info belong to a sprite about to be
    // deleted.
    m_infoEdit = false;
    qDeleteAll(m_sprites);
    m_sprites.clear();
    if (any)
        endRemoveRows();
    m_cache.clear();
    // Undo commands name sprites by index and would otherwise be applied to whatever is loaded
    // next.
    m_undo.clear();
    m_modified = false;
    // Emitted directly, because markChanged() would set the modified flag again.
    emit changed();
}

void QSprites::clearPalettes()
{
    const bool any = !m_palettes.isEmpty();
    if (any)
        m_paletteModel.beginRemoveRows(QModelIndex(), 0, paletteCount() - 1);
    qDeleteAll(m_palettes);
    m_palettes.clear();
    if (any)
        m_paletteModel.endRemoveRows();
    markChanged();
}

void QSprites::removePalettesFrom(int first)
{
    const int count = paletteCount();
    if (first < 0 || first >= count)
        return;
    m_paletteModel.beginRemoveRows(QModelIndex(), first, count - 1);
    // The records are deleted while the list still holds their pointers; erasing first would leak
    // them.
    qDeleteAll(m_palettes.begin() + first, m_palettes.end());
    m_palettes.erase(m_palettes.begin() + first, m_palettes.end());
    m_paletteModel.endRemoveRows();
    // With first = 3 a current palette of 5 falls back to 0, while 2 stays selected.
    if (m_currentPalette >= uint(first))
        m_currentPalette = 0;
    markChanged();
}

// ---- queries --------------------------------------------------------------

int QSprites::rowCount(const QModelIndex&) const
{
    return count();
}

QVariant QSprites::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= count())
        return QVariant();
    const SpriteInfo& i = m_sprites[index.row()]->info;
    return QStringLiteral("%1, %2").arg(uint(i.group)).arg(uint(i.number));
}

int QSprites::find(uint from, quint16 group, quint16 number) const
{
    // A start beyond the int range turns negative and ends the search at once with -1.
    for (int i = int(from); i >= 0 && i < count(); ++i) {
        const SpriteInfo& s = m_sprites[i]->info;
        if (s.group == group && s.number == number)
            return i;
    }
    return -1;
}

SpriteInfo QSprites::info(uint i) const
{
    return i < uint(count()) ? m_sprites[int(i)]->info : SpriteInfo();
}

SpriteSize QSprites::size(uint i) const
{
    return i < uint(count()) ? m_sprites[int(i)]->size : SpriteSize();
}

uint QSprites::previousGroup(uint i) const
{
    return previousRunStart(i, uint(count()), [this](uint k) { return m_sprites[int(k)]->info.group; });
}

uint QSprites::nextGroup(uint i) const
{
    return nextRunStart(i, uint(count()), [this](uint k) { return m_sprites[int(k)]->info.group; });
}

// Computes how far the sprites reach from their common axis, as distances and not coordinates. A
// sprite 40 wide with x = 10 needs 10 to the left and 30 to the right. Starting from 0 keeps the
// distances from going negative, also when there are no sprites.
void QSprites::axisBounds(QPoint& leftTop, QPoint& rightBottom) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    for (const SpriteItem* s : m_sprites) {
        left = qMax(left, int(s->info.x));
        top = qMax(top, int(s->info.y));
        right = qMax(right, int(s->size.width) - s->info.x);
        bottom = qMax(bottom, int(s->size.height) - s->info.y);
    }
    leftTop = QPoint(left, top);
    rightBottom = QPoint(right, bottom);
}

// Follows links until an owner is found: if 5 links to 3 and 3 to the owner 1, the result is 1.
// The chain is checked at each step, since a link may point past the end or back into itself.
int QSprites::dataHolder(uint i) const
{
    const int n = count();
    if (i >= uint(n))
        return -1;
    if (m_sprites[int(i)]->info.own)
        return int(i);
    uint j = m_sprites[int(i)]->info.link;
    // A chain can pass each sprite at most once; a longer walk is a cycle.
    for (int steps = 0; steps <= n; ++steps) {
        if (j >= uint(n))
            return -1;
        const SpriteItem* s = m_sprites[int(j)];
        // Sprite 0 has nothing before it to link to, so a chain ends there even when it is not
        // marked as owner.
        if (j == 0 || s->info.own)
            return int(j);
        if (s->info.link == j)
            return -1;
        j = s->info.link;
    }
    return -1;
}

// Decodes the pixels with the codec and size of the sprite that holds them, but colours them by
// the requested sprite. A null image means there is nothing to show: a bad index, an empty size, a
// broken chain or a failed read.
QImage QSprites::image(uint i, int palette) const
{
    if (i >= uint(count()))
        return QImage();
    const SpriteItem* sprite = m_sprites[int(i)];
    if (sprite->size.width == 0 || sprite->size.height == 0)
        return QImage();
    const int h = dataHolder(i);
    if (h < 0)
        return QImage();
    const SpriteItem* holder = m_sprites[h];
    // The codec number is checked against the table's size before it is used as an index. A null
    // filter is acceptable for CodecNone alone.
    QPVCacheFilter* filter = holder->codec < CacheFilterCount ? cacheFilters[holder->codec] : nullptr;
    if (holder->codec != CodecNone && !filter)
        return QImage(); // a codec this build does not know
    QByteArray rows;
    if (!m_cache.get(holder->cacheId, rows, filter, &holder->size))
        return QImage();
    QImage result = spriteImageOverRows(std::move(rows), holder->size);
    if (result.isNull())
        return QImage();

    // The palette comes from the sprite itself, not from its holder, so linked sprites can show
    // the same pixels in different colours.
    const int p = palette >= 0 ? palette : int(sprite->info.palette);
    if (p < paletteCount()) {
        if (const uchar* colours = remappedPaletteData(uint(p)))
            result.setColorTable(QRGBPalette::colorTable(*reinterpret_cast<const QRGBPal*>(colours)));
    }
    return result;
}

int QSprites::findPalette(uint from, qint16 group, qint16 number) const
{
    for (int i = int(from); i >= 0 && i < paletteCount(); ++i) {
        const PaletteInfo& p = m_palettes[i]->info;
        if (p.group == group && p.number == number)
            return i;
    }
    return -1;
}

PaletteInfo QSprites::paletteInfo(uint i) const
{
    return i < uint(paletteCount()) ? m_palettes[int(i)]->info : PaletteInfo();
}

// Follows palette links to the colours in use. Unlike dataHolder(), it gives index 0 no special
// treatment: a palette 0 that neither owns data nor links to an owner yields null.
const QRGBPal* QSprites::paletteColors(int i) const
{
    const int n = paletteCount();
    for (int steps = 0; steps <= n; ++steps) {
        if (i < 0 || i >= n)
            return nullptr;
        const PaletteItem* p = m_palettes[i];
        if (p->info.own)
            return &p->data;
        i = p->info.link;
    }
    return nullptr; // the links run in a circle
}

const uchar* QSprites::paletteData(uint i) const
{
    if (i >= uint(paletteCount()))
        return nullptr;
    const QRGBPal* p = paletteColors(int(i));
    return p ? p->bytes() : nullptr;
}

const uchar* QSprites::remappedPaletteData(uint i) const
{
    // A negative answer from the remap table means palette i is shown with its own colours.
    const int r = m_remap.remapPalette(int(i), this);
    return paletteData(r >= 0 ? uint(r) : i);
}

uint QSprites::previousPaletteGroup(uint i) const
{
    return previousRunStart(i, uint(paletteCount()), [this](uint k) { return m_palettes[int(k)]->info.group; });
}

uint QSprites::nextPaletteGroup(uint i) const
{
    return nextRunStart(i, uint(paletteCount()), [this](uint k) { return m_palettes[int(k)]->info.group; });
}

int QSprites::findPaletteData(const uchar* palette, int n) const
{
    // Compared by the colours each palette shows: a linked palette's own
    // bytes are not used and may be stale, so matching them would hand
    // sprites colours they never had.
    n = qMin(n, paletteCount());
    for (int i = 0; i < n; ++i) {
        const QRGBPal* shown = paletteColors(i);
        if (shown && std::memcmp(shown->bytes(), palette, QRGBPal::Bytes) == 0)
            return i;
    }
    // The miss value is the full palette count even when n limited the search: 2 of 5 palettes
    // searched without a match gives 5.
    return paletteCount();
}

// ---- undo plumbing --------------------------------------------------------

void QSprites::undo()
{
    m_undo.undo();
}

void QSprites::redo()
{
    m_undo.redo();
}

void QSprites::beginMacro(const QString& text)
{
    m_undo.beginMacro(text);
}

void QSprites::endMacro()
{
    m_undo.endMacro();
}

// ---- elementary changes ---------------------------------------------------

void QSprites::changeInfo(uint i, const SpriteInfo& info)
{
    if (i >= uint(count()) || m_sprites[int(i)]->info == info)
        return;
    // The command receives the old info, so it is built before the assignment below. During an
    // open edit of this same sprite nothing is pushed, because endInfoEdit() records the whole
    // edit as one step.
    if (m_recordUndo && !(m_infoEdit && i == m_infoEditIndex))
        m_undo.push(new SpriteChangeInfo(this, i, m_sprites[int(i)]->info));
    m_sprites[int(i)]->info = info;
    const QModelIndex row = QOrganizableObject::index(int(i), 0);
    emit dataChanged(row, row);
    markChanged();
}

void QSprites::beginInfoEdit(uint i)
{
    // An edit still open is closed first, so its changes become an undo step of their own instead
    // of merging with the new one.
    endInfoEdit();
    if (i >= uint(count()))
        return;
    m_infoEdit = true;
    m_infoEditIndex = i;
    m_infoEditStart = m_sprites[int(i)]->info;
}

void QSprites::endInfoEdit()
{
    if (!m_infoEdit)
        return;
    m_infoEdit = false;
    // The sprite row may have gone meanwhile; then there is nothing to undo here.
    if (m_recordUndo && m_infoEditIndex < uint(count()) && m_sprites[int(m_infoEditIndex)]->info != m_infoEditStart)
        m_undo.push(new SpriteChangeInfo(this, m_infoEditIndex, m_infoEditStart));
}

void QSprites::setPaletteInfo(uint i, const PaletteInfo& info)
{
    if (i >= uint(paletteCount()))
        return;
    m_palettes[int(i)]->info = info;
    const QModelIndex row = m_paletteModel.index(int(i), 0);
    emit m_paletteModel.dataChanged(row, row);
    markChanged();
}

void QSprites::setPaletteData(uint i, const uchar* data)
{
    if (i >= uint(paletteCount()))
        return;
    PaletteItem* p = m_palettes[int(i)];
    std::memcpy(p->data.bytes(), data, QRGBPal::Bytes);
    // Counted from the bytes just copied. If entries 32 to 254 all equal entry 255, the last used
    // index is at most 31 and the palette counts as 32 colours.
    p->info.colors = lastUsedColorIndex(p->data) > 31 ? 256 : 32;
    // The palette now shows its own bytes; left as a link, it would go on showing the colours of
    // its target.
    p->info.own = 1;
    p->info.link = 0;
    markChanged();
}

// Passes the cache block and its codec on. The caller must then set the link of `from`, which is
// left without data, and redirect the other sprites linked to it.
void QSprites::handOver(SpriteItem* from, SpriteItem* to)
{
    // A linked sprite may still hold a block from an undone change; it is
    // not shown, so it goes before the sprite takes the real one.
    if (to->cacheId && to->cacheId != from->cacheId)
        m_cache.remove(to->cacheId);
    to->cacheId = from->cacheId;
    to->codec = from->codec;
    to->info.own = true;
    to->info.link = 0;
    // An id of 0 means no block. Clearing it leaves the block with a single holder, so a later
    // removal through `from` cannot delete the pixels of `to`.
    from->cacheId = 0;
    from->info.own = false;
}

// Moves one sprite in three stages that must keep this order: shift the row, renumber the links to
// the new positions, then hand the data over if an owner now stands behind a sprite linked to it.
// The last stage compares links with new positions, so it relies on the second.
void QSprites::move(uint from, uint to)
{
    const uint n = uint(count());
    if (from == to || from >= n || to >= n)
        return;
    // Qt wants the row before which the sprite lands, counted before it is taken out: moving 2 to
    // 5 passes 6, moving 5 to 2 passes 2.
    beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(to > from ? to + 1 : to));
    m_sprites.move(int(from), int(to));
    endMoveRows();

    for (SpriteItem* s : m_sprites) {
        if (!s->info.own)
            s->info.link = quint16(movedIndex(s->info.link, from, to));
    }
    SpriteItem* moved = m_sprites[int(to)];
    // Sprite 6 linked to owner 4 and moved to 1 finds that owner at 5, behind itself. It takes the
    // data, and the old owner and its other followers link to 1. The range check comes before the
    // link is used as an index.
    if (!moved->info.own && !moved->isEmptyRow() && moved->info.link > to && moved->info.link < n
        && m_sprites[moved->info.link]->info.own) {
        // Moved up before its owner: the moved sprite takes the data over.
        const uint owner = moved->info.link;
        SpriteItem* old = m_sprites[int(owner)];
        handOver(old, moved);
        old->info.link = quint16(to);
        for (int k = 0; k < int(n); ++k) {
            SpriteItem* s = m_sprites[k];
            if (s != moved && s != old && !s->info.own && s->info.link == owner)
                s->info.link = quint16(to);
        }
    } else if (moved->info.own && to > from) {
        // Moved down behind sprites linked to it: the first of them takes the data over.
        for (uint k = from; k < to; ++k) {
            // Owner 2 moved to 5 with followers at 3 and 4 leaves them at 2 and 3, linking to 5.
            // Sprite 2 becomes the owner, and 3 and 5 link to it. Scanning upwards picks the
            // foremost follower, so the remaining ones still link to an earlier sprite.
            SpriteItem* heir = m_sprites[int(k)];
            if (heir->info.own || heir->isEmptyRow() || heir->info.link != to)
                continue;
            handOver(moved, heir);
            moved->info.link = quint16(k);
            for (int m = int(k) + 1; m < int(n); ++m) {
                SpriteItem* s = m_sprites[m];
                if (!s->info.own && s->info.link == to)
                    s->info.link = quint16(k);
            }
            break;
        }
    }

    // Recorded once per move, hand-over included.
    if (m_recordUndo)
        m_undo.push(new SpriteMove(this, from, to));
    markChanged();
}

// Orders group 9000 first, then sprites whose palette is in group 1, by group and number, then the
// rest by palette index before group and number. So 9000,1 precedes 200,5 on a group 1 palette,
// which precedes 5,0 on another palette.
int QSprites::compareForOrganize(const SpriteInfo& a, const SpriteInfo& b) const
{
    if (a.group == 9000)
        return b.group != 9000 ? -1 : int(a.number) - int(b.number);
    if (b.group == 9000)
        return 1;
    // A palette index past the end counts as not being in group 1, which also keeps the list
    // access in range.
    const bool ca = a.palette < paletteCount() && m_palettes[a.palette]->info.group == 1;
    const bool cb = b.palette < paletteCount() && m_palettes[b.palette]->info.group == 1;
    const auto byGroupAndNumber = [&] {
        return a.group == b.group ? int(a.number) - int(b.number) : int(a.group) - int(b.group);
    };
    if (ca)
        return cb ? byGroupAndNumber() : -1;
    if (cb)
        return 1;
    if (a.palette != b.palette)
        return int(a.palette) - int(b.palette);
    return byGroupAndNumber();
}

void QSprites::autoOrganize()
{
    // The macro gathers the moves into one undo step.
    beginMacro(QStringLiteral("autoOrganize"));
    organizeByInsertion(
        count(), [this](int i, int j) { return compareForOrganize(m_sprites[i]->info, m_sprites[j]->info) < 0; },
        [this](uint from, uint to) { static_cast<QOrganizableObject*>(this)->move(from, to); });
    endMacro();
}
