// Random sequences of edits on archives with own and linked sprites and
// palettes, each step checked against a plain reference model: what every
// sprite shows (pixels and colours), which sprites share one image, and that
// no link points at itself or forward. Undoing everything must give back
// every image; redoing everything the final state.

#include "sprites/palettes/qrgbpalette.h"
#include "spritetestutil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace spritetest;

namespace {

// A sprite of the reference model. Sprites that show one image share the
// pointer; the first of them in list order holds the data.
struct Ref
{
    // Sharing is told by comparing pointers, never pixels, so two equal pictures held apart count
    // as two images. Writing through the pointer changes what all sharers show; replacing the
    // pointer takes one row out of its group.
    std::shared_ptr<QImage> image; // null: an empty row
    qint16 x = 0, y = 0;
    quint16 group = 0, number = 0, palette = 0, flags = 0;
};

// What the archive shows, for the undo and redo comparisons.
struct Shown
{
    QByteArray pixels;
    int format;
    qint16 x, y;
    quint16 group, number, palette, flags;
    // The colours are compared as well as the palette number, so a palette whose contents changed
    // is noticed even when the number stayed.
    QVector<QRgb> table;
    bool operator==(const Shown& o) const
    {
        return pixels == o.pixels && format == o.format && x == o.x && y == o.y && group == o.group
            && number == o.number && palette == o.palette && flags == o.flags && table == o.table;
    }
};

// Describes the first sprite that differs, or gives an empty string when the lists agree. For each
// part 1 means alike and 0 different: "pixels 1 table 0 info 1" says that the colours alone
// changed.
QString difference(const QList<Shown>& a, const QList<Shown>& b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 sprites instead of %2").arg(a.size()).arg(b.size());
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        return QStringLiteral("sprite %1: pixels %2 table %3 info %4")
            .arg(i)
            .arg(a[i].pixels == b[i].pixels && a[i].format == b[i].format)
            .arg(a[i].table == b[i].table)
            .arg(a[i].x == b[i].x && a[i].y == b[i].y && a[i].group == b[i].group && a[i].number == b[i].number
                 && a[i].palette == b[i].palette && a[i].flags == b[i].flags);
    }
    return QString();
}

// Leaves out own flags and links on purpose of the comparison: a linked sprite that comes back as
// an own copy of the same picture still compares equal.
QList<Shown> shown(const QSprites& s)
{
    QList<Shown> out;
    for (uint i = 0; i < uint(s.count()); ++i) {
        const QImage img = s.image(i);
        const SpriteInfo in = s.info(i);
        out.append({pixels(img), int(img.format()), in.x, in.y, in.group, in.number, in.palette, in.flags,
                    img.colorTable()});
    }
    return out;
}

// Content as the crop sees it: 8-bit pixels other than 0, 32-bit pixels other
// than the top-left one.
QRect content(const QImage& img)
{
    // The bounds start inside out, so the first used pixel sets all four. If there is none, right
    // stays at -1, which is the test for an empty result below.
    int left = img.width(), top = img.height(), right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // Reading one byte per pixel from the row fits the 8-bit format; other formats have to
            // go through pixel().
            const bool used = img.format() == QImage::Format_Indexed8 ? img.constScanLine(y)[x] != 0
                                                                     : img.pixel(x, y) != img.pixel(0, 0);
            if (used) {
                left = qMin(left, x);
                top = qMin(top, y);
                right = qMax(right, x);
                bottom = qMax(bottom, y);
            }
        }
    }
    // Both corners are inclusive: used pixels at (2, 1) and (4, 3) give left 2, top 1 and a size
    // of 3 by 3. A null rectangle means that nothing is used.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A run of random edits from one seed, which every message names.
class Seeded
{
public:
    // The seed alone decides the sequence of random numbers. Adding, dropping or reordering a call
    // of rnd() therefore changes all later choices of a run, and a seed noted earlier no longer
    // leads to the same edits.
    explicit Seeded(quint32 seed) : m_rng(seed), m_seed(seed) {}

    // step() sets this before the edit it names, so a message from inside or after the edit can
    // quote it. It is still empty when the state after setUp() is checked.
    QString lastOp;

    // Gives 0 to n - 1, and 0 for an n of 0 or less without drawing a number. step() relies on
    // that when it picks a row in an empty archive.
    int rnd(int n) { return n <= 0 ? 0 : int(m_rng.bounded(quint32(n))); }

    // Returns false so that check() can report and leave in one statement. It prints a warning and
    // does not end the test itself; that is done by the QVERIFY around check().
    bool fail(const QString& why)
    {
        qWarning("seed %u, after %s: %s", m_seed, qPrintable(lastOp), qPrintable(why));
        return false;
    }

private:
    QRandomGenerator m_rng;
    quint32 m_seed;
};

class Run : public Seeded
{
public:
    Run(quint32 seed, quint32 cacheType, bool compress) : Seeded(seed), a(cacheType, compress) {}

    Archive a;
    // Row i describes sprite i of the archive. Each edit that inserts, removes or moves a sprite
    // has to do the same to this list, or every later row is compared with the wrong sprite.
    QList<Ref> ref;

    // One image in six is 32-bit, the others come from patternImage(). Sizes run from 1 by 1 to 7
    // by 6, small enough that crops often meet single rows, single columns and empty content.
    QImage randomImage()
    {
        const int w = 1 + rnd(7), h = 1 + rnd(6);
        if (rnd(6) == 0) {
            QImage img(w, h, rnd(2) ? QImage::Format_RGB32 : QImage::Format_ARGB32);
            img.fill(qRgb(9, 9, 9));
            // Sets at most w * h - 1 pixels, so a 1 by 1 image keeps its fill. A position may come
            // up twice, and (0, 0) may be hit too, which changes the colour that content() takes
            // for the background.
            for (int k = rnd(w * h); k > 0; --k)
                img.setPixel(rnd(w), rnd(h), qRgba(rnd(256), rnd(256), rnd(256), 255));
            return img;
        }
        return patternImage(w, h, rnd(200), rnd(3) == 0 ? 1 : 0);
    }

    // Gives the first row with the same image pointer, -1 for an empty row. Since row i matches
    // itself, the result is never above i, and it equals i exactly when the row is the one that
    // must hold the data.
    int firstSharer(int i) const
    {
        for (int j = 0; j < ref.size(); ++j) {
            if (ref[j].image && ref[j].image == ref[i].image)
                return j;
        }
        return -1;
    }

    // Builds the archive and the reference side by side from 4 to 9 sprites, about a third of
    // those after the first being linked clones, then drops the undo history.
    void setUp()
    {
        addPalettes(a.sprites, 3); // group 1, numbers 0 to 2
        const QRGBPal other = palette(7);
        // This fourth palette lies in group 0, outside the group 1 that autoOrganize treats apart,
        // so sprites of both kinds can occur. Sprites below pick any of the four.
        a.sprites.addPalette(other.bytes(), false, 0, 0);
        const int n = 4 + rnd(6);
        for (int k = 0; k < n; ++k) {
            // The first sprite cannot be a clone, as there is nothing to copy yet. Later there are
            // k sprites, so rnd(k) names an existing one.
            if (k > 0 && rnd(3) == 0) {
                const int owner = rnd(k);
                // Recording is off for the clone and has to come back on afterwards: the steps of
                // the test need their edits on the undo stack.
                a.sprites.setRecordUndo(false);
                a.sprites.cloneSprite(uint(owner), false);
                a.sprites.setRecordUndo(true);
                // the clone went in right after its source: keep it there
                Ref r = ref[owner];
                // The copied row keeps the image pointer, which is what makes the clone a sharer
                // in the reference.
                ref.insert(owner + 1, r);
            } else {
                const QImage img = randomImage();
                addSprite(a.sprites, quint16(rnd(4)), quint16(k), img, quint16(rnd(4)), qint16(rnd(9) - 4),
                          qint16(rnd(9) - 4));
                // addSprite() puts the sprite at the end, so the last index is the new one. Its
                // info is read back rather than rebuilt from the arguments, which also covers the
                // flags.
                const SpriteInfo in = a.sprites.info(uint(a.sprites.count() - 1));
                ref.append({std::make_shared<QImage>(img), in.x, in.y, in.group, in.number, in.palette, in.flags});
            }
        }
        // With an empty stack, undoing everything later stops at exactly this state, the one the
        // test keeps as its initial picture.
        a.sprites.undoStack()->clear();
    }

    // Takes over which sprites share one image from the archive, keeping
    // the pictures of the reference.
    void adoptSharing()
    {
        // The rows are walked upwards because a holder comes before its sharers: by the time a
        // sharer copies the holder's pointer, that pointer has already been renewed.
        for (int i = 0; i < ref.size(); ++i) {
            if (!ref[i].image)
                continue;
            // Say rows 1 and 3 shared an image and row 3 came back as an own copy. Its holder is
            // now 3, so it gets a pointer of its own and firstSharer(3) changes from 1 to 3.
            const int h = a.sprites.dataHolder(uint(i));
            if (h == i || h < 0 || !ref[h].image)
                ref[i].image = std::make_shared<QImage>(*ref[i].image);
            else
                ref[i].image = ref[h].image;
        }
    }

    // The fields a sprite's info carries, as the reference keeps them.
    void takeInfo(int i)
    {
        // The own flag and the link are not copied. check() tests those against the archive
        // itself, since the reference expresses sharing through its pointers.
        const SpriteInfo in = a.sprites.info(uint(i));
        ref[i].x = in.x;
        ref[i].y = in.y;
        ref[i].group = in.group;
        ref[i].number = in.number;
        ref[i].palette = in.palette;
        ref[i].flags = in.flags;
    }

    // Compares the whole archive with the reference and stops at the first difference. The count
    // has to be compared first, because the loops after it index both sides with the same number.
    bool check()
    {
        QSprites& s = a.sprites;
        if (s.count() != ref.size())
            return fail(QStringLiteral("count %1, expected %2").arg(s.count()).arg(ref.size()));
        // Every block of the cache belongs to exactly one sprite: none is
        // shared by two records (one removal would break the other) or left
        // behind.
        QSet<quint32> ids;
        for (const SpriteItem* item : s.spriteItems()) {
            // A cache id of 0 means that the sprite holds no block, as linked and empty ones do,
            // so it may occur many times.
            if (!item->cacheId)
                continue;
            if (ids.contains(item->cacheId))
                return fail(QStringLiteral("a block is held twice"));
            ids.insert(item->cacheId);
        }
        for (const SpriteItem* item : s.spriteItems()) {
            if (item->cacheId && !s.cache().contains(item->cacheId))
                return fail(QStringLiteral("a sprite names a block the cache lacks"));
        }
        // The ids are distinct and all found in the cache by now, so equal counts mean that the
        // two sets are the same. Six blocks for five ids would be one block nobody holds.
        if (ids.size() != s.cache().count())
            return fail(QStringLiteral("%1 blocks for %2 sprites holding one").arg(s.cache().count()).arg(ids.size()));
        for (int i = 0; i < ref.size(); ++i) {
            const QImage img = s.image(uint(i));
            const Ref& r = ref[i];
            // An image must be null exactly where the reference has an empty row; either one
            // without the other is an error.
            if (img.isNull() != !r.image)
                return fail(QStringLiteral("sprite %1: null %2").arg(i).arg(img.isNull()));
            const SpriteInfo in = s.info(uint(i));
            if (in.x != r.x || in.y != r.y || in.group != r.group || in.number != r.number || in.palette != r.palette
                || in.flags != r.flags)
                return fail(QStringLiteral("sprite %1: info differs").arg(i));
            // Empty rows end here: they have no pixels to compare, and the holder and link rules
            // below are not applied to them.
            if (!r.image)
                continue;
            if (img.format() != r.image->format() || pixels(img) != pixels(*r.image))
                return fail(QStringLiteral("sprite %1: pixels differ").arg(i));
            // The palette number was found equal above, so the table can be taken from the
            // archive's palette of that number. Images of 32 bits have no colour table to compare.
            if (img.format() == QImage::Format_Indexed8 && img.colorTable() != tableOf(s, r.palette))
                return fail(QStringLiteral("sprite %1: colours differ").arg(i));
            // Sharing must agree in both directions: with rows 0 and 2 on one pointer the archive
            // has to answer 0 for both, and a sprite with its own copy has to answer itself.
            const int holder = s.dataHolder(uint(i));
            if (holder != firstSharer(i))
                return fail(QStringLiteral("sprite %1: holder %2, expected %3").arg(i).arg(holder).arg(firstSharer(i)));
            // A link must go to an earlier sprite that owns its data, which rules out loops and
            // chains. The index is tested first, so the second lookup stays within the list.
            if (!in.own && (in.link >= uint(i) || !s.info(in.link).own))
                return fail(QStringLiteral("sprite %1: links to %2").arg(i).arg(in.link));
        }
        return true;
    }

    // Makes one random edit on the archive and the same one on the reference, following what the
    // edit should mean. Where the archive picks a palette by itself, the reference takes over the
    // number and compares the colours instead.
    void step()
    {
        QSprites& s = a.sprites;
        const int n = ref.size();
        // Above 28 sprites the edits 0 to 7 all turn into a removal, while 8 to 11 still run, so
        // the count can pass the limit for a while. An empty archive allows nothing but an
        // insertion, since the other edits need a row.
        int op = rnd(12);
        if (n > 28 && op < 8)
            op = 2; // keep archives small
        if (n == 0 && op != 0)
            op = 0;
        const int i = rnd(n);
        switch (op) {
        case 0: {
            // Positions 0 to n are valid here; n appends.
            const int at = rnd(n + 1);
            lastOp = QStringLiteral("insertImage(%1)").arg(at);
            s.insertImage(uint(at));
            ref.insert(at, Ref());
            break;
        }
        case 1: {
            QImage img = randomImage();
            // The copy is taken before the call, so the reference holds the picture as it was
            // handed in, whatever changeImage() does with its argument.
            const QImage kept = img;
            // The three modes come up equally often: a third 0, and the remaining two thirds split
            // between 2 and 255.
            const int mode = rnd(3) == 0 ? 0 : rnd(2) ? 2 : 255;
            const int number = rnd(3);
            lastOp = QStringLiteral("changeImage(%1, mode %2)").arg(i).arg(mode);
            s.changeImage(uint(i), img, quint8(mode), false, 1, quint16(number));
            // The holder is overwritten in place, so its sharers show the new picture too; any
            // other row gets a new pointer and leaves its group. With rows 1 and 4 sharing,
            // changing 1 alters both, while changing 4 leaves 1 as it was.
            if (ref[i].image && firstSharer(i) == i)
                *ref[i].image = kept;
            else
                ref[i].image = std::make_shared<QImage>(kept);
            // setUp() added the three palettes of group 1 first, so the number within the group is
            // also the palette's index.
            if (mode == 2)
                ref[i].palette = quint16(number);
            if (mode == 0)
                ref[i].palette = s.info(uint(i)).palette; // checked by colour below
            if (mode == 0 && kept.format() == QImage::Format_Indexed8) {
                QVector<QRgb> table = kept.colorTable();
                // The palette is expected to have alpha 0 in its first entry and to match the
                // picture elsewhere: 0xFF102030 there becomes 0x00102030.
                table[0] &= 0x00FFFFFF;
                if (tableOf(s, ref[i].palette) != table)
                    fail(QStringLiteral("mode 0 gave a palette of other colours"));
            }
            break;
        }
        case 2:
            lastOp = QStringLiteral("remove(%1)").arg(i);
            s.remove(uint(i));
            // Dropping the row is enough even for a holder. The next row with the same pointer
            // becomes the first sharer, so check() then demands that the archive has handed the
            // data on to it.
            ref.removeAt(i);
            break;
        case 3: {
            const int to = rnd(n);
            lastOp = QStringLiteral("move(%1, %2)").arg(i).arg(to);
            s.move(uint(i), uint(to));
            // The row ends up at index to. If a sharer now comes before the former holder, check()
            // expects the data to be held by that sharer.
            ref.move(i, to);
            break;
        }
        case 4: {
            const bool own = rnd(2);
            lastOp = QStringLiteral("cloneSprite(%1, %2)").arg(i).arg(own);
            s.cloneSprite(uint(i), own);
            Ref r = ref[i];
            // An own clone gets a new pointer and a linked one keeps the source's. The clone of an
            // empty row is another empty row, with nothing to copy.
            if (own && r.image)
                r.image = std::make_shared<QImage>(*r.image);
            ref.insert(i + 1, r);
            break;
        }
        case 5: {
            lastOp = QStringLiteral("crop(%1)").arg(i);
            const int steps = s.undoStack()->count();
            s.crop(uint(i));
            // Cropping is expected to work through the holder. For a linked or empty sprite the
            // reference stays as it is, so check() would report any change.
            if (ref[i].image && firstSharer(i) == i) {
                const QRect r = content(*ref[i].image);
                // Nothing is cut when the content already fills the image, or when there is no
                // content at all; in both cases no undo step may appear.
                const bool tight = r.isNull() || r == ref[i].image->rect();
                if (!tight) {
                    *ref[i].image = ref[i].image->copy(r);
                    // Cutting off the left and top borders shifts the picture, so the offsets of
                    // all sharers, the holder included, are corrected by the same amount. With
                    // content starting at (2, 1), an offset of (5, 6) becomes (3, 5).
                    for (Ref& other : ref) {
                        if (other.image == ref[i].image) {
                            other.x = qint16(other.x - r.left());
                            other.y = qint16(other.y - r.top());
                        }
                    }
                }
                if (s.undoStack()->count() != steps + (tight ? 0 : 1))
                    fail(QStringLiteral("crop is not one undo step"));
            }
            break;
        }
        case 6: {
            // Starting from the present info keeps the own flag and the link as they are; the
            // fields set below are the ones being edited.
            SpriteInfo in = s.info(uint(i));
            in.x = qint16(rnd(21) - 10);
            in.y = qint16(rnd(21) - 10);
            // Group 9000 comes up once in five, as the sorting in autoOrganize puts that group
            // first.
            in.group = quint16(rnd(5) == 0 ? 9000 : rnd(4));
            in.number = quint16(rnd(6));
            in.palette = quint16(rnd(s.paletteCount()));
            in.flags = quint16(rnd(2));
            lastOp = QStringLiteral("changeInfo(%1)").arg(i);
            s.changeInfo(uint(i), in);
            takeInfo(i);
            break;
        }
        case 7: {
            // Copying takes the current sprite, so the index is set to the source for the copy and
            // to the target for the paste.
            s.setIndex(uint(i));
            s.copyToClipboard();
            const uint at = uint(rnd(n + 2));
            s.setIndex(at);
            lastOp = QStringLiteral("paste %1 at %2").arg(i).arg(at);
            // The row is copied before the insertion, because pasting at or above i pushes the
            // source down.
            const Ref source = ref[i];
            const bool pasted = s.paste();
            // An empty row offers no picture, so its paste must report false and leave the archive
            // unchanged.
            if (pasted != bool(source.image))
                fail(QStringLiteral("paste result %1").arg(pasted));
            if (pasted) {
                // A target past the end appends: with 5 sprites, 5 and 6 both give position 5.
                const int p = at < uint(n) ? int(at) : n;
                Ref r = source;
                r.image = std::make_shared<QImage>(*source.image);
                ref.insert(p, r);
                if (source.image->format() == QImage::Format_Indexed8) {
                    ref[p].palette = s.info(uint(p)).palette;
                    QVector<QRgb> table = tableOf(s, source.palette);
                    // The pasted sprite may end up with another palette number, so the colours are
                    // compared: those of the source, with the first entry transparent. A 32-bit
                    // picture gets palette 0.
                    table[0] &= 0x00FFFFFF;
                    if (tableOf(s, ref[p].palette) != table)
                        fail(QStringLiteral("pasted sprite has other colours"));
                } else {
                    ref[p].palette = 0;
                }
            }
            break;
        }
        case 8: {
            const quint16 g = quint16(rnd(4)), ng = quint16(rnd(4));
            const bool all = rnd(2);
            const quint16 first = quint16(rnd(3)), last = quint16(first + rnd(3));
            lastOp = QStringLiteral("renameGroup(%1, %2)").arg(g).arg(ng);
            s.renameGroup(g, ng, all, first, last);
            for (Ref& r : ref) {
                // The range includes both ends and counts only when all is false: first 1 and last
                // 2 rename numbers 1 and 2. Sharing is untouched, so sharers may end up in
                // different groups.
                if (r.group == g && (all || (first <= r.number && r.number <= last)))
                    r.group = ng;
            }
            break;
        }
        case 9: {
            lastOp = QStringLiteral("autoOrganize");
            // Sorts in three blocks: group 9000 by number, then sprites on a group 1 palette by
            // group and number, then the rest by palette, group and number. Group 2, number 5
            // gives (1, 2, 5, 0) on palette 0, but (2, 3, 2, 5) on palette 3 of group 0.
            const auto key = [&](const Ref& r) {
                const bool ca = r.palette < s.paletteCount() && s.paletteInfo(r.palette).group == 1;
                if (r.group == 9000)
                    return std::make_tuple(0, int(r.number), 0, 0);
                if (ca)
                    return std::make_tuple(1, int(r.group), int(r.number), 0);
                return std::make_tuple(2, int(r.palette), int(r.group), int(r.number));
            };
            // A stable sort keeps sprites with equal keys in their old order, which the archive
            // has to do as well. The reference goes first, while the palettes that the key reads
            // are still untouched by the edit.
            std::stable_sort(ref.begin(), ref.end(), [&](const Ref& x, const Ref& y) { return key(x) < key(y); });
            s.autoOrganize();
            break;
        }
        case 10: {
            lastOp = QStringLiteral("splitRgb(%1)").arg(i);
            if (!ref[i].image) {
                s.splitRgb(uint(i));
                break;
            }
            // The picture has to be read before the split, which replaces row i. In this format a
            // pixel is three bytes, red, green and blue, hence the index x * 3 + c below.
            const QImage source = s.image(uint(i)).convertToFormat(QImage::Format_RGB888);
            s.splitRgb(uint(i));
            QImage planes[3];
            for (int c = 0; c < 3; ++c) {
                // Each plane uses one colour value as its 8-bit index: a pixel of (10, 20, 30)
                // gives 10 in the first plane, 20 in the second and 30 in the third.
                planes[c] = QImage(source.width(), source.height(), QImage::Format_Indexed8);
                for (int y = 0; y < source.height(); ++y)
                    for (int x = 0; x < source.width(); ++x)
                        planes[c].scanLine(y)[x] = source.constScanLine(y)[x * 3 + c];
            }
            // The first plane replaces the image as changeImage does: through the holder it
            // reaches all sharers, otherwise row i leaves its group.
            if (firstSharer(i) == i)
                *ref[i].image = planes[0];
            else
                ref[i].image = std::make_shared<QImage>(planes[0]);
            // Row i keeps its number while the other two planes go in behind it, so number 4 gives
            // 4, 5 and 6 in a row. Both new rows hold their own images.
            for (int c = 1; c < 3; ++c) {
                Ref r = ref[i];
                r.image = std::make_shared<QImage>(planes[c]);
                r.number = quint16(r.number + c);
                ref.insert(i + c, r);
            }
            for (int c = 0; c < 3; ++c)
                ref[i + c].palette = s.info(uint(i + c)).palette;
            break;
        }
        case 11: {
            const quint16 g = quint16(rnd(4));
            lastOp = QStringLiteral("removeGroup(%1)").arg(g);
            s.removeGroup(g, true, 0, 0);
            // Going backwards keeps the indexes still to be visited valid after a removal. Sharers
            // left in other groups keep the pointer, so their picture must survive the loss of its
            // holder.
            for (int k = ref.size() - 1; k >= 0; --k) {
                if (ref[k].group == g)
                    ref.removeAt(k);
            }
            break;
        }
        }
    }
};

}

class TestSpriteLinksRandom : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test and cleanupTestCase() after the last, so the
    // filters exist for as long as any archive here.
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void sprites_data();
    void sprites();
    void palettes_data();
    void palettes();
};

void TestSpriteLinksRandom::sprites_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("roundTrips");
    QTest::addColumn<quint32>("cacheType");
    QTest::addColumn<bool>("compress");
    for (quint32 seed = 1; seed <= 40; ++seed) {
        // Seeds 1 to 40 run twice: once straight through, and once with each recorded step undone
        // and redone on the spot.
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << false << quint32(QDataCache::Memory)
                                                                       << true;
        QTest::newRow(qPrintable(QStringLiteral("seed %1, each step undone and redone").arg(seed)))
            << seed << true << quint32(QDataCache::Memory) << true;
    }
    // The same edits over a file-backed cache, compressed or not.
    for (quint32 seed = 41; seed <= 50; ++seed) {
        // The remainders combine both switches in all four ways: seed 41 is compressed without
        // round trips, 42 has round trips uncompressed, 43 has neither and 44 has both.
        QTest::newRow(qPrintable(QStringLiteral("seed %1, file cache").arg(seed)))
            << seed << (seed % 2 == 0) << quint32(QDataCache::TemporaryFile) << (seed % 4 < 2);
    }
}

void TestSpriteLinksRandom::sprites()
{
    QFETCH(quint32, seed);
    QFETCH(bool, roundTrips);
    QFETCH(quint32, cacheType);
    QFETCH(bool, compress);
    Run run(seed, cacheType, compress);
    run.setUp();
    QVERIFY(run.check());
    const QList<Shown> initial = shown(run.a.sprites);
    // Reads the archive anew at each call, so the same function serves for the state before the
    // edits and for the one after undoing them.
    const auto holders = [&] {
        QList<int> out;
        for (int i = 0; i < run.a.sprites.count(); ++i)
            out << run.a.sprites.dataHolder(uint(i));
        return out;
    };
    const QList<int> initialHolders = holders();
    QUndoStack* stack = run.a.sprites.undoStack();
    for (int k = 0; k < 120; ++k) {
        const QList<Shown> before = shown(run.a.sprites);
        const int commands = stack->count();
        run.step();
        QVERIFY2(run.check(), qPrintable(run.lastOp));
        // An edit made of several parts may switch recording off meanwhile. If it stayed off,
        // later edits would be missing from the stack and undoing everything could not reach the
        // initial state.
        QVERIFY(run.a.sprites.recordUndo());
        // Every edit is at most one undo step, and that step goes back and
        // forth exactly.
        QVERIFY2(stack->count() <= commands + 1, qPrintable(run.lastOp));
        // Some edits change nothing and add no command. An undo after one of those would take back
        // an earlier step, so the round trip is skipped.
        if (roundTrips && stack->count() == commands + 1) {
            const QList<Shown> after = shown(run.a.sprites);
            run.a.sprites.undo();
            QVERIFY2(shown(run.a.sprites) == before, qPrintable(QStringLiteral("seed %1: undo of ").arg(seed) + run.lastOp));
            run.a.sprites.redo();
            QVERIFY2(shown(run.a.sprites) == after, qPrintable(QStringLiteral("seed %1: redo of ").arg(seed) + run.lastOp));
            // Undo may bring sprites back as own copies of what they showed:
            // the same pictures, held differently.
            run.adoptSharing();
            QVERIFY2(run.check(), qPrintable(QStringLiteral("undo and redo of ") + run.lastOp));
        }
    }
    const QList<Shown> final = shown(run.a.sprites);
    const int steps = stack->count();
    while (stack->canUndo())
        run.a.sprites.undo();
    // The count includes undone commands. It would change if an undo recorded an edit of its own.
    QCOMPARE(stack->count(), steps); // undoing adds no command
    QVERIFY2(shown(run.a.sprites) == initial,
             qPrintable(QStringLiteral("undoing everything: ") + difference(shown(run.a.sprites), initial)));
    // Undo also gives back which sprites share one image.
    QCOMPARE(holders(), initialHolders);
    while (stack->canRedo())
        run.a.sprites.redo();
    QVERIFY2(shown(run.a.sprites) == final,
             qPrintable(QStringLiteral("redoing everything: ") + difference(shown(run.a.sprites), final)));
    // The second way back shows that redoing left the commands fit to be undone again, including
    // those that move picture data in and out of the archive.
    while (stack->canUndo())
        run.a.sprites.undo();
    QVERIFY2(shown(run.a.sprites) == initial,
             qPrintable(QStringLiteral("undoing everything again: ") + difference(shown(run.a.sprites), initial)));
}

namespace {

// Palette edits: every sprite must keep showing the colours the reference
// says, and palette links stay backward and end at own palettes.
class PaletteRun : public Seeded
{
public:
    explicit PaletteRun(quint32 seed) : Seeded(seed) {}
    Archive a;
    QList<QRGBPal> colours; // what each palette shows
    // Entry k belongs to sprite k, whichever palette that sprite uses. step() neither adds nor
    // removes sprites, so the ten entries stay in place.
    QList<QRGBPal> spriteColours;

    // Takes the palettes as the archive now has them, after edits whose resulting order the
    // reference does not predict. spriteColours is left alone, so check() still proves that the
    // sprites kept their colours.
    void resync()
    {
        colours.clear();
        for (int p = 0; p < a.sprites.paletteCount(); ++p) {
            QRGBPal c;
            std::memcpy(c.bytes(), a.sprites.paletteData(uint(p)), 1024);
            colours.append(c);
        }
    }

    void setUp()
    {
        const int palettes = 3 + rnd(5);
        for (int p = 0; p < palettes; ++p) {
            // With four kinds to choose from, five or more palettes always contain at least two
            // alike.
            const QRGBPal c = palette(rnd(4)); // duplicates on purpose
            a.sprites.addPalette(c.bytes(), false, qint16(rnd(3)), qint16(p));
            colours.append(c);
            if (p > 0 && rnd(3) == 0)
                linkTo(p, rnd(p));
        }
        for (int k = 0; k < 10; ++k) {
            const int p = rnd(a.sprites.paletteCount());
            addSprite(a.sprites, 0, quint16(k), patternImage(2, 2, k), quint16(p));
            spriteColours.append(colours[p]);
        }
    }

    // Needs a target below p, which both callers see to. When the link is not allowed, nothing
    // changes: if 3 links to 1, linking 1 to 0 would leave 3 pointing at a palette that is no
    // longer own.
    void linkTo(int p, int target)
    {
        // Only palettes no other palette links to are turned into links, and
        // only to own palettes, as files have them.
        const PaletteInfo t = a.sprites.paletteInfo(uint(target));
        if (!t.own)
            return;
        for (int k = 0; k < a.sprites.paletteCount(); ++k) {
            const PaletteInfo o = a.sprites.paletteInfo(uint(k));
            if (!o.own && o.link == uint(p))
                return;
        }
        linkPalette(a.sprites, uint(p), uint(target));
        // From here on p shows the target's colours, and so do the sprites that use p, which is
        // why both lists are updated.
        colours[p] = colours[target];
        for (int s = 0; s < spriteColours.size(); ++s) {
            if (a.sprites.info(uint(s)).palette == uint(p))
                spriteColours[s] = colours[p];
        }
    }

    bool check()
    {
        QSprites& s = a.sprites;
        for (int p = 0; p < s.paletteCount(); ++p) {
            const PaletteInfo info = s.paletteInfo(uint(p));
            // The same rule as for sprites: a link goes to an earlier palette that owns its
            // colours.
            if (!info.own && (info.link >= uint(p) || !s.paletteInfo(info.link).own))
                return fail(QStringLiteral("palette %1 links to %2").arg(p).arg(info.link));
            if (p < colours.size() && std::memcmp(s.paletteData(uint(p)), colours[p].bytes(), 1024) != 0)
                return fail(QStringLiteral("palette %1 shows other colours").arg(p));
        }
        for (int k = 0; k < spriteColours.size(); ++k) {
            const QImage img = s.image(uint(k));
            // Compares colours and not palette numbers, so a sprite still naming the old number
            // after palettes have moved is caught.
            if (img.colorTable() != QRGBPalette::colorTable(spriteColours[k]))
                return fail(QStringLiteral("sprite %1 shows other colours").arg(k));
        }
        return true;
    }

    void step()
    {
        QSprites& s = a.sprites;
        const int n = s.paletteCount();
        int op = rnd(8);
        // Keeps the list from running empty or growing without end: at two palettes or fewer the
        // edits that remove some become an addition, and above 14 an addition becomes a removal.
        if (n <= 2 && (op == 2 || op == 5 || op == 6))
            op = 0;
        if (n > 14 && op <= 1)
            op = 2;
        switch (op) {
        case 0:
        case 1: {
            // Half of the time the colours are those of a present palette, so that the search for
            // duplicates has something to find.
            const QRGBPal c = rnd(2) ? palette(rnd(6)) : colours[rnd(n)];
            const bool noDuplicate = rnd(2);
            const int at = rnd(n + 2);
            lastOp = QStringLiteral("%1Palette(%2)").arg(op ? "insert" : "add").arg(at);
            const int got = op ? s.insertPalette(uint(at), c.bytes(), noDuplicate, qint16(rnd(3)), -1)
                               : s.addPalette(c.bytes(), noDuplicate, qint16(rnd(3)), -1);
            // A grown list means that the palette went in at the returned index. Otherwise an
            // existing palette was returned, which must have the same colours.
            if (s.paletteCount() > n) {
                colours.insert(got, c);
            } else if (std::memcmp(s.paletteData(uint(got)), c.bytes(), 1024) != 0) {
                fail(QStringLiteral("duplicate found with other colours"));
            }
            break;
        }
        case 2: {
            const int p = rnd(n);
            lastOp = QStringLiteral("removePalette(%1)").arg(p);
            // The users are collected before the removal, because the palette numbers shift
            // afterwards.
            QList<int> users;
            for (int k = 0; k < spriteColours.size(); ++k) {
                if (s.info(uint(k)).palette == uint(p))
                    users << k;
            }
            s.removePalette(uint(p));
            colours.removeAt(p);
            // The reference has already dropped p, so entry 0 is the first palette that remains.
            // Removing palette 0 therefore gives its users the colours of the former palette 1.
            for (int k : users)
                spriteColours[k] = colours[0]; // back to the first palette
            break;
        }
        case 3: {
            const int from = rnd(n), to = rnd(n);
            lastOp = QStringLiteral("move(%1, %2)").arg(from).arg(to);
            s.paletteModel()->move(uint(from), uint(to));
            // Only the order changes: spriteColours stays as it is, so the archive has to renumber
            // the palettes its sprites name.
            colours.move(from, to);
            break;
        }
        case 4: {
            const int p = rnd(n);
            // For p of 1 or more the target is one of the palettes before it. Palette 0 has none
            // before it and is not linked.
            const int target = rnd(qMax(1, p));
            lastOp = QStringLiteral("link(%1, %2)").arg(p).arg(target);
            if (p > 0)
                linkTo(p, target);
            break;
        }
        case 5:
            // After the merge all palettes must be own and no two may have the same colours. That
            // the sprites were led to the right survivors follows from check(), through the
            // untouched spriteColours.
            lastOp = QStringLiteral("mergePaletteLinks");
            s.mergePaletteLinks();
            resync();
            for (int p = 0; p < s.paletteCount(); ++p) {
                if (!s.paletteInfo(uint(p)).own)
                    fail(QStringLiteral("a linked palette survived the merge"));
                for (int q = 0; q < p; ++q) {
                    if (std::memcmp(s.paletteData(uint(p)), s.paletteData(uint(q)), 1024) == 0)
                        fail(QStringLiteral("palettes %1 and %2 are still alike").arg(q).arg(p));
                }
            }
            break;
        case 6: {
            lastOp = QStringLiteral("removeUnusedPalettes");
            s.removeUnusedPalettes();
            resync();
            for (int p = 0; p < s.paletteCount(); ++p) {
                // Palettes of group 1 may stay without a user; any other palette has to be named
                // by at least one sprite.
                bool used = s.paletteInfo(uint(p)).group == 1;
                for (int k = 0; k < s.count() && !used; ++k)
                    used = s.info(uint(k)).palette == uint(p);
                if (!used)
                    fail(QStringLiteral("palette %1 is unused").arg(p));
            }
            break;
        }
        case 7:
            lastOp = QStringLiteral("autoOrganize");
            s.paletteModel()->autoOrganize();
            resync(); // the order is checked by the palette list test
            break;
        }
    }
};

}

void TestSpriteLinksRandom::palettes_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 1; seed <= 30; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

void TestSpriteLinksRandom::palettes()
{
    QFETCH(quint32, seed);
    PaletteRun run(seed);
    run.setUp();
    QVERIFY(run.check());
    // Each of the 100 edits is checked against the reference at once; undo is not part of this
    // test.
    for (int k = 0; k < 100; ++k) {
        run.step();
        QVERIFY2(run.check(), qPrintable(run.lastOp));
    }
}

QTEST_MAIN(TestSpriteLinksRandom)
#include "tst_spritelinks_random.moc"
