// The sprite archive model: queries, decoding, reordering with ownership
// handover, organizing and emptying.

#include "spritetestutil.h"

#include <QSignalSpy>
#include <QtTest>

using namespace spritetest;

// Each test builds its own Archive, so no sprites, palettes or undo steps carry over. Sprites made
// with addSprite() own their pixels, those made with addLinked() point by position to another
// sprite. Since a move may pass ownership on, the tests compare the pixels that image() returns
// and not just the link fields.
class TestQSprites : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test and cleanupTestCase() once after the last, so
    // one filter setup serves all archives in between.
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void emptyArchive();
    void outOfRangeQueries();
    void findAndDisplay();
    void groups_data();
    void groups();
    void axisBounds();
    void imageOfOwnAndLinked();
    void brokenChains_data();
    void brokenChains();
    void imagePaletteChoice();
    void moveOwnDownPastLinked();
    void moveLinkedUpBeforeOwner();
    void moveNothing_data();
    void moveNothing();
    void moveRenumbersLinks();
    void autoOrganizeOrder();
    void autoOrganizeShortArchive();
    void clearKeepsPalettes();
    void clearPalettesKeepsIndexes();
    void setPaletteData();
};

// Pins the starting state. The current sprite and palette are 0 even though neither list has an
// entry, so an index of 0 does not prove that a sprite exists.
void TestQSprites::emptyArchive()
{
    Archive a;
    QCOMPARE(a.sprites.count(), 0);
    QCOMPARE(a.sprites.paletteCount(), 0);
    QCOMPARE(a.sprites.version(), QSprites::Version201);
    QVERIFY(!a.sprites.isModified());
    QVERIFY(a.sprites.recordUndo());
    QCOMPARE(a.sprites.index(), 0u);
    QCOMPARE(a.sprites.currentPalette(), 0u);
}

// Positions beyond the lists must give default values, a null image, -1 or a null pointer, so
// callers may probe without checking the count first.
void TestQSprites::outOfRangeQueries()
{
    Archive a;
    addSprite(a.sprites, 1, 1, patternImage(4, 4, 1));
    QVERIFY(a.sprites.info(5) == SpriteInfo());
    QCOMPARE(a.sprites.size(5).width, quint16(0));
    QVERIFY(a.sprites.image(1).isNull());
    // The first argument is the position where the search starts. The only sprite is at 0, so a
    // search from 1 finds nothing and does not wrap round.
    QCOMPARE(a.sprites.find(1, 1, 1), -1);
    QCOMPARE(a.sprites.paletteData(0), nullptr);
    QVERIFY(a.sprites.paletteInfo(3) == PaletteInfo());
    // The qualified name is needed because QSprites has an index() of its own, the current
    // position, which hides the model's index(row, column).
    QVERIFY(!a.sprites.data(a.sprites.QOrganizableObject::index(1, 0), Qt::DisplayRole).isValid());
    QVERIFY(!a.sprites.data(a.sprites.QOrganizableObject::index(0, 0), Qt::EditRole).isValid());
}

void TestQSprites::findAndDisplay()
{
    Archive a;
    addSprite(a.sprites, 65535, 0, patternImage(2, 2, 1));
    addSprite(a.sprites, 3, 4, patternImage(2, 2, 2));
    addSprite(a.sprites, 3, 4, patternImage(2, 2, 3));
    QCOMPARE(a.sprites.find(0, 65535, 0), 0);
    // Sprite groups are unsigned, so -1 turns into 65535 and finds the same sprite. Palette groups
    // are signed, which is why the palette below is both found and displayed as -1.
    QCOMPARE(a.sprites.find(0, quint16(-1), 0), 0);
    QCOMPARE(a.sprites.find(0, 3, 4), 1);
    // The start position is included in the search: starting at 2 skips the equal sprite at 1 and
    // returns 2 itself.
    QCOMPARE(a.sprites.find(2, 3, 4), 2);
    QCOMPARE(a.sprites.data(a.sprites.QOrganizableObject::index(0, 0)).toString(), QStringLiteral("65535, 0"));

    QRGBPal p = palette(1);
    a.sprites.addPalette(p.bytes(), false, -1, 0);
    QCOMPARE(a.sprites.findPalette(0, -1, 0), 0);
    QCOMPARE(a.sprites.findPalette(1, -1, 0), -1);
    QPaletteObject* list = a.sprites.paletteModel();
    QCOMPARE(list->rowCount(), 1);
    QCOMPARE(list->data(list->index(0, 0)).toString(), QStringLiteral("-1, 0"));
}

// A group here is a run of neighbours, so the 5 at position 5 is separate from the run at 0 and 1.
// Both queries return the first position of the neighbouring run.
void TestQSprites::groups_data()
{
    QTest::addColumn<uint>("i");
    QTest::addColumn<uint>("previous");
    QTest::addColumn<uint>("next");
    // groups by position: 5 5 7 7 7 5 9
    QTest::newRow("first sprite") << 0u << 0u << 2u;
    QTest::newRow("in the first run") << 1u << 0u << 2u;
    // Position 3 lies inside the run 2 to 4. The run before it starts at 0, and the one after it
    // at 5.
    QTest::newRow("second run") << 3u << 0u << 5u;
    QTest::newRow("third run") << 5u << 2u << 6u;
    // There is no run after the last one, so the next group wraps round to 0. The previous group
    // does not wrap: the first run answers 0.
    QTest::newRow("last run") << 6u << 5u << 0u;
    QTest::newRow("out of range") << 9u << 0u << 0u;
}

void TestQSprites::groups()
{
    QFETCH(uint, i);
    QFETCH(uint, previous);
    QFETCH(uint, next);
    Archive a;
    const quint16 groups[] = {5, 5, 7, 7, 7, 5, 9};
    for (quint16 g : groups)
        addSprite(a.sprites, g, 0, patternImage(1, 1, g));
    QCOMPARE(a.sprites.previousGroup(i), previous);
    QCOMPARE(a.sprites.nextGroup(i), next);
    // The palette list follows the same rules by palette group.
    for (quint16 g : groups) {
        QRGBPal p = palette(g);
        a.sprites.addPalette(p.bytes(), false, qint16(g), -1);
    }
    QCOMPARE(a.sprites.previousPaletteGroup(i), previous);
    QCOMPARE(a.sprites.nextPaletteGroup(i), next);
}

// The corners are taken per side over all sprites, so they may come from different ones. The left
// top is the larger axis, (3, 25), from the first sprite. The right bottom is the larger size
// minus axis: 30 + 5 = 35 against 10 - 3 = 7, and 4 - 1 = 3 against 20 - 25 = -5.
void TestQSprites::axisBounds()
{
    Archive a;
    addSprite(a.sprites, 0, 0, patternImage(10, 20, 1), 0, 3, 25);
    addSprite(a.sprites, 0, 1, patternImage(30, 4, 1), 0, -5, 1);
    QPoint lt, rb;
    a.sprites.axisBounds(lt, rb);
    QCOMPARE(lt, QPoint(3, 25));
    QCOMPARE(rb, QPoint(35, 3));
}

void TestQSprites::imageOfOwnAndLinked()
{
    Archive a;
    addPalettes(a.sprites, 2);
    const QImage picture = patternImage(5, 3, 4);
    addSprite(a.sprites, 0, 0, picture, 0);
    addLinked(a.sprites, 0, 0, 1, 1);
    const QImage own = a.sprites.image(0);
    const QImage linked = a.sprites.image(1);
    QCOMPARE(own.format(), QImage::Format_Indexed8);
    QCOMPARE(pixels(own), pixels(picture));
    QCOMPARE(pixels(linked), pixels(picture));
    // A linked sprite shows the holder's pixels with its own palette.
    QCOMPARE(own.colorTable(), tableOf(a.sprites, 0));
    QCOMPARE(linked.colorTable(), tableOf(a.sprites, 1));
    QCOMPARE(a.sprites.dataHolder(1), 0);
    // The image does not share memory with the cache.
    QImage changed = a.sprites.image(0);
    // If the image were laid over the cache's memory without a copy, this write could change the
    // stored sprite, and the next image() would show it.
    changed.scanLine(0)[0] = 99;
    QCOMPARE(pixels(a.sprites.image(0)), pixels(picture));
}

// Each list gives the link of the sprite at that position. A holder of -1 means that following the
// links from the probe reaches no owner; the search must end in that case too, even in a cycle.
void TestQSprites::brokenChains_data()
{
    QTest::addColumn<QList<int>>("links"); // -1 = own sprite
    QTest::addColumn<int>("probe");
    QTest::addColumn<int>("holder");
    QTest::newRow("link to itself") << QList<int>{-1, 1} << 1 << -1;
    QTest::newRow("link beyond the end") << QList<int>{-1, 7} << 1 << -1;
    QTest::newRow("two sprites linking to each other") << QList<int>{-1, 2, 1} << 1 << -1;
    QTest::newRow("a long cycle") << QList<int>{-1, 2, 3, 4, 1} << 1 << -1;
    // Sprite 3 links to 2 and 2 to 1, which owns its pixels, so links are followed through more
    // than one step.
    QTest::newRow("a chain ending at an owner") << QList<int>{-1, -1, 1, 2} << 3 << 1;
    // Sprite 0 counts as the holder even though it is itself marked as linked and owns nothing.
    QTest::newRow("sprite 0 always holds") << QList<int>{0, 0} << 1 << 0;
}

void TestQSprites::brokenChains()
{
    QFETCH(QList<int>, links);
    QFETCH(int, probe);
    QFETCH(int, holder);
    Archive a;
    const QImage picture = patternImage(3, 3, 1);
    for (int k = 0; k < links.size(); ++k) {
        if (links[k] < 0) {
            addSprite(a.sprites, 0, quint16(k), picture);
        } else {
            addLinked(a.sprites, 0, 0, quint16(k));
            // The link is written straight into the item, so that self links, cycles and positions
            // beyond the end can be set up.
            a.sprites.spriteItems()[k]->info.link = quint16(links[k]);
            // With a real size set, a null image has to come from the missing pixels and not from
            // an empty size.
            a.sprites.spriteItems()[k]->size = SpriteSize{3, 3, quint32(QImage::Format_Indexed8)};
        }
    }
    QCOMPARE(a.sprites.dataHolder(uint(probe)), holder);
    // A holder alone is not enough for an image; it must also own its pixels. In the last row the
    // holder is 0, but the image is still null.
    QCOMPARE(a.sprites.image(uint(probe)).isNull(), holder < 0 || !a.sprites.info(uint(holder)).own);
}

// Walks through the sources of the colour table in turn: the sprite's own palette index, an
// explicit index passed to image(), a remap row, and finally indexes or links that lead nowhere.
void TestQSprites::imagePaletteChoice()
{
    Archive a;
    addPalettes(a.sprites, 3);
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1), 1);
    QCOMPARE(a.sprites.image(0).colorTable(), tableOf(a.sprites, 1));
    QCOMPARE(a.sprites.image(0, 2).colorTable(), tableOf(a.sprites, 2));
    // Remapped: palette (1, 1) drawn as (1, 2).
    a.sprites.remapModel()->addRow();
    QRemapModel* remap = a.sprites.remapModel();
    // Only column 3, the number of the target palette, is set. The test relies on a new row
    // already naming (1, 1) as its source and group 1 as its target.
    remap->setData(remap->index(0, 3), 2);
    QCOMPARE(a.sprites.image(0).colorTable(), tableOf(a.sprites, 2));
    // Compares pointers, so the remapped palette must be the stored data of palette 2 and not a
    // copy of it.
    QCOMPARE(a.sprites.remappedPaletteData(1), a.sprites.paletteData(2));
    // A palette index beyond the list gives no colour table.
    a.sprites.spriteItems()[0]->info.palette = 9;
    QVERIFY(a.sprites.image(0).colorTable().isEmpty());
    // A palette chain that runs in a circle reaches no colours.
    PaletteInfo circle = a.sprites.paletteInfo(1);
    circle.own = 0;
    circle.link = 2;
    a.sprites.setPaletteInfo(1, circle);
    PaletteInfo back = a.sprites.paletteInfo(2);
    back.own = 0;
    back.link = 1;
    // Palette 1 already links to 2, and this closes the circle. The lookup has to notice it and
    // return null instead of following the links without end.
    a.sprites.setPaletteInfo(2, back);
    QCOMPARE(a.sprites.paletteData(1), nullptr);
}

// The linked sprite ends up ahead of its owner, so the two exchange roles: the sprite now at 0
// takes over the pixels and the former owner becomes a link to it.
void TestQSprites::moveOwnDownPastLinked()
{
    Archive a;
    const QImage picture = patternImage(4, 4, 3);
    addSprite(a.sprites, 0, 0, picture);
    addLinked(a.sprites, 0, 0, 1);
    addSprite(a.sprites, 0, 2, patternImage(4, 4, 5));
    const quint32 id = a.sprites.spriteItems()[0]->cacheId;
    a.sprites.move(0, 1);
    const SpriteItem* first = a.sprites.spriteItems()[0];
    const SpriteItem* second = a.sprites.spriteItems()[1];
    QVERIFY(first->info.own);
    // The cache entry itself is handed over, under its old id, so the pixels are not stored a
    // second time.
    QCOMPARE(first->cacheId, id);
    QCOMPARE(first->info.number, quint16(1));
    QVERIFY(!second->info.own);
    QCOMPARE(second->info.link, quint16(0));
    QCOMPARE(second->cacheId, 0u);
    QCOMPARE(pixels(a.sprites.image(0)), pixels(picture));
    QCOMPARE(pixels(a.sprites.image(1)), pixels(picture));
    // The move and the change of ownership form one undo step. Adding the sprites through the
    // helpers left none.
    QCOMPARE(a.sprites.undoStack()->count(), 1);
}

// The moved sprite takes over from an owner with several links. All that shared the picture must
// now point to position 0: the old owner, now at 2, and the two remaining links at 3 and 4.
void TestQSprites::moveLinkedUpBeforeOwner()
{
    Archive a;
    const QImage picture = patternImage(4, 4, 3);
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1));
    addSprite(a.sprites, 0, 1, picture);    // owner at 1
    addLinked(a.sprites, 1, 0, 2);          // 2 -> 1
    addLinked(a.sprites, 1, 0, 3);          // 3 -> 1 (will be moved)
    addLinked(a.sprites, 1, 0, 4);          // 4 -> 1
    a.sprites.move(3, 0);
    // numbers by position now: 3 0 1 2 4
    const auto& items = a.sprites.spriteItems();
    QCOMPARE(items[0]->info.number, quint16(3));
    QVERIFY(items[0]->info.own);
    for (int k : {2, 3, 4}) {
        QVERIFY(!items[k]->info.own);
        QCOMPARE(items[k]->info.link, quint16(0));
    }
    for (int k = 0; k < 5; ++k) {
        // Position 1 holds the unrelated first sprite, which has a picture of its own.
        if (k != 1)
            QCOMPARE(pixels(a.sprites.image(uint(k))), pixels(picture));
    }
}

// There are two sprites, so 3 is beyond the end both as source and as target. Such a move must be
// ignored as a whole and not be cut down to the nearest valid position.
void TestQSprites::moveNothing_data()
{
    QTest::addColumn<uint>("from");
    QTest::addColumn<uint>("to");
    QTest::newRow("same place") << 1u << 1u;
    QTest::newRow("from beyond") << 3u << 0u;
    QTest::newRow("to beyond") << 0u << 3u;
}

void TestQSprites::moveNothing()
{
    QFETCH(uint, from);
    QFETCH(uint, to);
    Archive a;
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1));
    addSprite(a.sprites, 0, 1, patternImage(2, 2, 2));
    // Adding sprites may already have marked the archive as modified. Clearing the flag makes the
    // check below depend on move() alone.
    a.sprites.setModified(false);
    QSignalSpy changed(&a.sprites, &QSprites::changed);
    a.sprites.move(from, to);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(a.sprites.undoStack()->count(), 0);
    QVERIFY(!a.sprites.isModified());
    QCOMPARE(a.sprites.info(0).number, quint16(0));
}

// Links are positions, so they must follow their owners whenever these shift. The linked sprites
// stay behind their owners in both moves, so ownership does not change hands here.
void TestQSprites::moveRenumbersLinks()
{
    Archive a;
    for (int k = 0; k < 4; ++k)
        addSprite(a.sprites, 0, quint16(k), patternImage(3, 3, k + 1));
    addLinked(a.sprites, 2, 0, 4); // 4 -> 2
    addLinked(a.sprites, 0, 0, 5); // 5 -> 0
    a.sprites.move(0, 3);          // 1 2 3 0 | 4 5
    // Sprite number 2 has slid from position 2 to 1 and number 0 now sits at 3, so the links
    // change to 1 and 3 although sprites 4 and 5 did not move.
    QCOMPARE(a.sprites.info(4).link, quint16(1));
    QCOMPARE(a.sprites.info(5).link, quint16(3));
    a.sprites.move(3, 1);          // 1 0 2 3 | 4 5
    QCOMPARE(a.sprites.info(4).link, quint16(2));
    QCOMPARE(a.sprites.info(5).link, quint16(1));
    for (uint k = 0; k < 6; ++k) {
        const int number = a.sprites.info(k).number;
        // Numbers 4 and 5 are the linked sprites and must show the pictures of numbers 2 and 0.
        // The others show their own, which was made with the seed number + 1.
        const int owner = number == 4 ? 2 : number == 5 ? 0 : number;
        QCOMPARE(pixels(a.sprites.image(k)), pixels(patternImage(3, 3, owner + 1)));
    }
}

void TestQSprites::autoOrganizeOrder()
{
    Archive a;
    QRGBPal p = palette(0);
    a.sprites.addPalette(p.bytes(), false, 0, 0); // 0: group 0
    a.sprites.addPalette(p.bytes(), false, 1, 0); // 1: a character palette
    struct S { quint16 group, number, palette; };
    // The last sprite names palette 9, which does not exist. It must be sorted with the rest,
    // after palette 0, without the missing palette being looked up as a group 1 palette.
    const S input[] = {{5, 1, 0}, {9000, 2, 0}, {7, 0, 1}, {2, 3, 0}, {9000, 1, 0}, {3, 1, 1}, {5, 0, 0}, {2, 3, 9}};
    for (const S& s : input)
        addSprite(a.sprites, s.group, s.number, patternImage(2, 2, s.group + s.number), s.palette);
    a.sprites.autoOrganize();
    // Expected: 9000 by number; group-1-palette users by group, number; the
    // rest by palette, group, number (stable).
    const S expected[] = {{9000, 1, 0}, {9000, 2, 0}, {3, 1, 1}, {7, 0, 1}, {2, 3, 0}, {5, 0, 0}, {5, 1, 0}, {2, 3, 9}};
    for (int k = 0; k < 8; ++k) {
        const SpriteInfo info = a.sprites.info(uint(k));
        QCOMPARE(info.group, expected[k].group);
        QCOMPARE(info.number, expected[k].number);
        QCOMPARE(info.palette, expected[k].palette);
        QCOMPARE(pixels(a.sprites.image(uint(k))), pixels(patternImage(2, 2, expected[k].group + expected[k].number)));
    }
    // The sort may move many sprites, but it has to be undone as a single step.
    QCOMPARE(a.sprites.undoStack()->count(), 1);
    QCOMPARE(a.sprites.undoStack()->command(0)->text(), QStringLiteral("autoOrganize"));
}

// One sprite leaves nothing to sort, yet the command is still put on the undo stack, unlike a
// move() that has no effect.
void TestQSprites::autoOrganizeShortArchive()
{
    Archive a;
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1));
    a.sprites.autoOrganize();
    QCOMPARE(a.sprites.undoStack()->count(), 1);
    QCOMPARE(a.sprites.undoStack()->command(0)->text(), QStringLiteral("autoOrganize"));
}

// Emptying the sprites also resets the path, the modified flag, the undo history and the cache,
// while the palettes stay.
void TestQSprites::clearKeepsPalettes()
{
    Archive a;
    addPalettes(a.sprites, 2);
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1));
    a.sprites.setPath(QStringLiteral("x.sff"));
    a.sprites.setIndex(0);
    a.sprites.move(0, 0);
    // The spies are created after the setup, so they count the signals of clear() alone: one
    // change and one removal that covers the rows.
    QSignalSpy changed(&a.sprites, &QSprites::changed);
    QSignalSpy removed(&a.sprites, &QAbstractItemModel::rowsRemoved);
    a.sprites.clear();
    QCOMPARE(a.sprites.count(), 0);
    QCOMPARE(a.sprites.paletteCount(), 2);
    QVERIFY(a.sprites.path().isEmpty());
    QVERIFY(!a.sprites.isModified());
    QCOMPARE(a.sprites.undoStack()->count(), 0);
    QCOMPARE(a.sprites.cache().count(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(removed.count(), 1);
}

// Sprites keep their palette index when the list is emptied, so index 2 now points beyond its end.
// The image is then drawn without a colour table.
void TestQSprites::clearPalettesKeepsIndexes()
{
    Archive a;
    addPalettes(a.sprites, 3);
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1), 2);
    a.sprites.clearPalettes();
    QCOMPARE(a.sprites.paletteCount(), 0);
    QCOMPARE(a.sprites.info(0).palette, quint16(2));
    QVERIFY(a.sprites.isModified());
    QVERIFY(a.sprites.image(0).colorTable().isEmpty());
}

// Writing colours to a linked palette makes it an owner. The colour count is derived from the
// data: 32 if the entries from 32 on are all equal, otherwise 256.
void TestQSprites::setPaletteData()
{
    Archive a;
    addPalettes(a.sprites, 2);
    PaletteInfo linked = a.sprites.paletteInfo(1);
    linked.own = 0;
    linked.link = 0;
    a.sprites.setPaletteInfo(1, linked);
    QRGBPal small; // entries 32 to 255 equal: 32 colours
    for (int i = 0; i < 32; ++i)
        small[i] = QRGBA(uchar(i), 1, 2, 255);
    a.sprites.setPaletteData(1, small.bytes());
    QCOMPARE(a.sprites.paletteInfo(1).own, quint8(1));
    QCOMPARE(a.sprites.paletteInfo(1).colors, quint16(32));
    // Byte 124 is the red of entry 31, the last entry that differs from the equal tail.
    QCOMPARE(a.sprites.paletteData(1)[31 * 4], uchar(31));
    // Entry 40 breaks the equal tail, so 32 colours no longer suffice. The count goes straight to
    // 256 and not to 41.
    small[40] = QRGBA(9, 9, 9, 255);
    a.sprites.setPaletteData(1, small.bytes());
    QCOMPARE(a.sprites.paletteInfo(1).colors, quint16(256));
}

QTEST_MAIN(TestQSprites)
#include "tst_qsprites.moc"
