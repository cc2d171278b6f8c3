/*
 * Presents the palette list held by QSprites as list rows and lets the user reorder it. A move
 * changes that list directly, then repairs palette links, ownership of colours and the sprites'
 * palette indexes, in that order. Sorting goes through the same move, so its steps get the same
 * repairs.
 */
#include "sprites/model/qpaletteobject.h"

#include "sprites/model/movedindex.h"
#include "sprites/qsprites.h"

QPaletteObject::QPaletteObject(QSprites* sprites) : m_sprites(sprites) {}

int QPaletteObject::rowCount(const QModelIndex&) const
{
    return m_sprites->paletteCount();
}

QVariant QPaletteObject::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_sprites->paletteCount())
        return QVariant();
    const PaletteInfo info = m_sprites->paletteInfo(uint(index.row()));
    return QStringLiteral("%1, %2").arg(int(info.group)).arg(int(info.number));
}

void QPaletteObject::move(uint from, uint to)
{
    QList<PaletteItem*>& palettes = m_sprites->m_palettes;
    const uint n = uint(palettes.size());
    if (from == to || from >= n || to >= n)
        return;
    // Qt wants the row before which the entry lands, counted before the move: going from 1 to 3 is
    // announced as 4.
    beginMoveRows(QModelIndex(), int(from), int(from), QModelIndex(), int(to > from ? to + 1 : to));
    palettes.move(int(from), int(to));
    endMoveRows();

    for (PaletteItem* p : palettes) {
        if (!p->info.own)
            p->info.link = quint16(movedIndex(p->info.link, from, to));
    }
    PaletteItem* moved = palettes[int(to)];
    // Moving entry 2 to 0 when it links to 0: the link is renumbered to 1, then entry 0 becomes
    // the owner and entry 1, with its other users, links to 0.
    if (!moved->info.own && moved->info.link > to && moved->info.link < n && palettes[moved->info.link]->info.own) {
        // Moved up before its owner: it takes a copy of the colours.
        const uint owner = moved->info.link;
        PaletteItem* old = palettes[int(owner)];
        moved->data = old->data;
        moved->info.own = 1;
        moved->info.link = 0;
        old->info.own = 0;
        old->info.link = quint16(to);
        for (PaletteItem* p : palettes) {
            if (p != moved && p != old && !p->info.own && p->info.link == owner)
                p->info.link = quint16(to);
        }
    } else if (moved->info.own && to > from) {
        // An owner moved down past its users hands its colours to the first of them. With 1 and 2
        // linked to 0, moving 0 to 2 makes the new entry 0 the owner, and 1 and 2 link to it.
        for (uint k = from; k < to; ++k) {
            PaletteItem* heir = palettes[int(k)];
            if (heir->info.own || heir->info.link != to)
                continue;
            heir->data = moved->data;
            heir->info.own = 1;
            heir->info.link = 0;
            moved->info.own = 0;
            moved->info.link = quint16(k);
            for (int m = int(k) + 1; m < int(n); ++m) {
                PaletteItem* p = palettes[m];
                if (!p->info.own && p->info.link == to)
                    p->info.link = quint16(k);
            }
            break;
        }
    }
    for (SpriteItem* s : m_sprites->m_sprites)
        s->info.palette = quint16(movedIndex(s->info.palette, from, to));
    m_sprites->markChanged();
}

void QPaletteObject::autoOrganize()
{
    const QList<PaletteItem*>& palettes = m_sprites->m_palettes;
    // The comparison reads the live list, so it sees the order left by earlier moves. Groups
    // compare signed: -1 sorts before 0.
    organizeByInsertion(
        int(palettes.size()),
        [&palettes](int i, int j) {
            const PaletteInfo& a = palettes[i]->info;
            const PaletteInfo& b = palettes[j]->info;
            return a.group < b.group || (a.group == b.group && a.number < b.number);
        },
        [this](uint from, uint to) { static_cast<QOrganizableObject*>(this)->move(from, to); });
}
