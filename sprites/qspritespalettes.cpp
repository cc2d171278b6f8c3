// QSprites: adding, removing and merging palettes, and palette files.

#include "sprites/qsprites.h"

#include "sprites/palettes/qrgbpalette.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

// Keeps a list of palettes in which sprites and linked palettes refer to an entry by its position.
// Inserting or removing one therefore also renumbers the sprites' palette indexes and the links,
// while appending disturbs neither. The merge and clean-up passes build on removal, walking the
// list from its end so that positions still to be visited stay valid. The file functions remember
// the colours last noted for each path, which lets a palette be compared with its file without
// reading the disk.
int QSprites::addPalette(const uchar* palette, bool noDuplicate, qint16 group, qint16 number)
{
    const int n = paletteCount();
    if (noDuplicate) {
        const int d = findPaletteData(palette, n);
        if (d < n) {
            markChanged();
            return d;
        }
    }
    auto* item = new PaletteItem;
    item->info.own = 1;
    item->info.link = 0;
    item->info.group = group;
    if (number >= 0) {
        item->info.number = number;
    } else {
        bool any = false;
        int largest = 0;
        for (const PaletteItem* p : m_palettes) {
            if (p->info.group == group) {
                largest = any ? qMax(largest, int(p->info.number)) : int(p->info.number);
                any = true;
            }
        }
        // A negative number asks for the next one in the group: with 3 and 7 present the palette
        // gets 8, and in an empty group 0. Gaps are not filled.
        item->info.number = any ? qint16(largest + 1) : qint16(0);
    }
    std::memcpy(item->data.bytes(), palette, QRGBPal::Bytes);
    item->info.colors = lastUsedColorIndex(item->data) < 32 ? 32 : 256;
    m_paletteModel.beginInsertRows(QModelIndex(), n, n);
    m_palettes.append(item);
    m_paletteModel.endInsertRows();
    markChanged();
    return n;
}

int QSprites::insertPalette(uint i, const uchar* palette, bool noDuplicate, qint16 group, qint16 number)
{
    if (i >= uint(paletteCount()))
        return addPalette(palette, noDuplicate, group, number);
    if (noDuplicate) {
        const int d = findPaletteData(palette, paletteCount());
        if (d < paletteCount()) {
            markChanged();
            return d;
        }
    }
    // Made as an appended palette would be, then moved into place by hand so
    // that the renumbering below is the only one.
    const int last = addPalette(palette, false, group, number);
    m_paletteModel.beginMoveRows(QModelIndex(), last, last, QModelIndex(), int(i));
    m_palettes.move(last, int(i));
    m_paletteModel.endMoveRows();
    // Positions from i upwards have moved by one: after an insert at 2, a sprite on 2 now needs 3,
    // while one on 1 stays.
    for (SpriteItem* s : m_sprites) {
        if (s->info.palette >= i)
            ++s->info.palette;
    }
    for (PaletteItem* p : m_palettes) {
        if (p != m_palettes[int(i)] && !p->info.own && p->info.link >= i)
            ++p->info.link;
    }
    markChanged();
    return int(i);
}

// Sprites on the removed palette fall back to palette 0, so a caller that wants them elsewhere
// must repoint them first.
void QSprites::removePalette(uint i)
{
    if (i >= uint(paletteCount()))
        return;
    PaletteItem* gone = m_palettes[int(i)];
    // The heir takes the colours the removed palette showed; for an own
    // palette these are its own bytes.
    const QRGBPal* shown = paletteColors(int(i));
    int heir = -1;
    for (int k = int(i) + 1; k < paletteCount(); ++k) {
        PaletteItem* p = m_palettes[k];
        if (!p->info.own && p->info.link == i) {
            heir = k;
            p->data = shown ? *shown : gone->data;
            p->info.own = 1;
            p->info.link = 0;
            break;
        }
    }
    // The heir sits after i and moves down one place with the removal. Removing 2 when 5 and 7
    // link to it makes 5 the owner, and 7 then links to 4.
    const quint16 replacement = heir >= 0 ? quint16(heir - 1) : 0;
    for (PaletteItem* p : m_palettes) {
        if (p == gone || p->info.own)
            continue;
        if (p->info.link > i)
            --p->info.link;
        else if (p->info.link == i)
            p->info.link = replacement;
    }
    for (SpriteItem* s : m_sprites) {
        if (s->info.palette == i)
            s->info.palette = 0;
        else if (s->info.palette > i)
            --s->info.palette;
    }
    m_paletteModel.beginRemoveRows(QModelIndex(), int(i), int(i));
    delete m_palettes.takeAt(int(i));
    m_paletteModel.endRemoveRows();
    markChanged();
}

void QSprites::mergePaletteLinks()
{
    bool removed = false;
    const bool wasModified = m_modified;
    for (int i = paletteCount() - 1; i >= 0; --i) {
        const PaletteItem* p = m_palettes[i];
        int target = -1;
        if (!p->info.own) {
            const QRGBPal* colours = paletteColors(i);
            for (int k = 0; colours && k < paletteCount(); ++k) {
                // Comparing addresses finds the palette that really holds the colours, not one
                // that merely has equal bytes.
                if (&m_palettes[k]->data == colours) {
                    target = k;
                    break;
                }
            }
        } else {
            const int d = findPaletteData(p->data.bytes(), i);
            if (d < paletteCount())
                target = d;
        }
        if (target < 0 || target == i)
            continue;
        // Must come before the removal, which would send these sprites to palette 0. A target
        // above i is still right: with i 2 and target 5, removePalette lowers the sprites to 4,
        // where the target then stands.
        for (SpriteItem* s : m_sprites) {
            if (s->info.palette == uint(i))
                s->info.palette = quint16(target);
        }
        removePalette(uint(i));
        removed = true;
    }
    m_modified = wasModified || removed;
    emit changed();
}

void QSprites::removeUnusedPalettes()
{
    bool removed = false;
    const bool wasModified = m_modified;
    // work[0] serves as a use count. It lives in the item, so it stays correct while removals
    // shift positions.
    for (PaletteItem* p : m_palettes)
        p->work[0] = 0;
    for (const SpriteItem* s : m_sprites) {
        if (s->info.palette < paletteCount())
            ++m_palettes[s->info.palette]->work[0];
    }
    for (int i = paletteCount() - 1; i >= 0; --i) {
        // Group 1 palettes stay even when no sprite uses them. An unused owner can go although a
        // later link shows it, because removePalette hands its colours to that link.
        if (m_palettes[i]->work[0] == 0 && m_palettes[i]->info.group != 1) {
            removePalette(uint(i));
            removed = true;
        }
    }
    m_modified = wasModified || removed;
    emit changed();
}

bool QSprites::savePalette(uint i, const QString& file) const
{
    const uchar* colours = paletteData(i);
    if (!colours)
        return false;
    QRGBPal copy;
    std::memcpy(copy.bytes(), colours, QRGBPal::Bytes);
    if (!QRGBPalette(&copy).save(file))
        return false;
    // Noted only after a successful write, so a failed save leaves the earlier record for this
    // path.
    notePaletteFile(i, file);
    return true;
}

// Gives different spellings of a path one key: "a/../b.act" and "b.act" match. Symbolic links are
// not resolved.
static QString paletteFileKey(const QString& file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

void QSprites::notePaletteFile(uint i, const QString& file) const
{
    const uchar* colours = paletteData(i);
    if (!colours)
        return;
    QRGBPal& noted = m_paletteFiles[paletteFileKey(file)];
    std::memcpy(noted.bytes(), colours, QRGBPal::Bytes);
}

// Also true when the palette does not exist or the file was never noted. Changes made to the file
// by other programs go unseen.
bool QSprites::paletteDiffersFromFile(uint i, const QString& file) const
{
    const uchar* colours = paletteData(i);
    const auto noted = m_paletteFiles.constFind(paletteFileKey(file));
    return !colours || noted == m_paletteFiles.constEnd() || std::memcmp(noted->bytes(), colours, QRGBPal::Bytes) != 0;
}

// The buffer must have room for a whole QRGBPal. Neither the archive nor the noted colours change
// here; notePaletteFile has to be called separately once the colours are in a palette.
bool QSprites::loadPalette(const QString& file, uchar* palette, QString* error) const
{
    return QRGBPalette(reinterpret_cast<QRGBPal*>(palette)).load(file, error);
}
