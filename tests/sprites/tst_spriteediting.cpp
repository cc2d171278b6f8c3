// Sprite editing operations: rows, images and their palette modes, crop,
// clone, groups, clipboard and adding palettes.

#include "spritetestutil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace spritetest;

// Tests the editing operations by building a small sprite list, running an operation and reading
// the list back. Sprites and palettes are addressed by position, and links are positions too, so
// inserting or removing a row has to renumber each link behind it. A linked sprite shows the
// pixels of its owner; when the owner goes, a linked sprite must take the data over. Many tests
// also count undo steps, as one operation should give one step and a refused one none. Each test
// has its own Archive, but the clipboard is shared by them all.
class TestSpriteEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void insertRenumbersLinks();
    void insertAtEndAppends();
    void removeOwnerWithTwoLinked();
    void removeLinkedLeavesOwner();
    void removeOwnerNextToEmptyRow();
    void changeImageModeZeroReusesPalette();
    void changeImageConvertsFormats_data();
    void changeImageConvertsFormats();
    void changeImageReversed();
    void changeImageReversedShortTable();
    void changeImageForcedPalette();
    void changeImageExchangePalette();
    void changeImageRefused();
    void changeImageOfOwnerResizesLinked();
    void crop();
    void editedImagesKeptUncompressed_data();
    void editedImagesKeptUncompressed();
    void cropNothing_data();
    void cropNothing();
    void cloneLinked();
    void cloneOwnData();
    void renameGroup();
    void removeGroup();
    void copyAndPaste();
    void pastePositions_data();
    void pastePositions();
    void pasteWithoutImage();
    void addPaletteNumbers_data();
    void addPaletteNumbers();
    void addPaletteDuplicate();
    void addPaletteColourCount();
    void insertPaletteRenumbers();
    void paletteFiles();
};

void TestSpriteEditing::insertRenumbersLinks()
{
    Archive a;
    for (int k = 0; k < 3; ++k)
        addSprite(a.sprites, 0, quint16(k), patternImage(2, 2, k + 1));
    addLinked(a.sprites, 1, 0, 3); // sprite 3 links to 1
    // The new row pushes the owner from 1 to 2 and the linked sprite from 3 to 4, so the stored
    // link must change from 1 to 2 or it would show the wrong image.
    a.sprites.insertImage(0);
    QCOMPARE(a.sprites.count(), 5);
    QCOMPARE(a.sprites.info(4).link, quint16(2));
    QVERIFY(a.sprites.info(0) == SpriteInfo());
    QVERIFY(a.sprites.image(0).isNull());
    QCOMPARE(pixels(a.sprites.image(4)), pixels(patternImage(2, 2, 2)));
    QCOMPARE(a.sprites.undoStack()->count(), 1);
}

void TestSpriteEditing::insertAtEndAppends()
{
    Archive a;
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1));
    // Position 7 is far past the single row, so the new row lands at 1 and leaves no gap.
    a.sprites.insertImage(7);
    QCOMPARE(a.sprites.count(), 2);
    QVERIFY(a.sprites.image(1).isNull());
}

void TestSpriteEditing::removeOwnerWithTwoLinked()
{
    Archive a;
    const QImage picture = patternImage(3, 2, 7);
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1));
    addSprite(a.sprites, 0, 1, picture); // 1 owns
    addSprite(a.sprites, 0, 2, patternImage(2, 2, 3));
    addLinked(a.sprites, 1, 0, 3);       // 3 -> 1
    addLinked(a.sprites, 1, 0, 4);       // 4 -> 1
    // The id is kept to show that the pixel block itself is handed to the new owner and not stored
    // again under another id.
    const quint32 id = a.sprites.spriteItems()[1]->cacheId;
    a.sprites.remove(1);
    // numbers by position: 0 2 3 4
    QVERIFY(a.sprites.info(2).own);
    QCOMPARE(a.sprites.spriteItems()[2]->cacheId, id);
    QVERIFY(!a.sprites.info(3).own);
    QCOMPARE(a.sprites.info(3).link, quint16(2));
    QCOMPARE(pixels(a.sprites.image(2)), pixels(picture));
    QCOMPARE(pixels(a.sprites.image(3)), pixels(picture));
    QVERIFY(a.sprites.cache().contains(id));
}

void TestSpriteEditing::removeLinkedLeavesOwner()
{
    Archive a;
    const QImage picture = patternImage(3, 2, 7);
    addSprite(a.sprites, 0, 0, picture);
    addLinked(a.sprites, 0, 0, 1);
    addLinked(a.sprites, 0, 0, 2);
    // Removing a linked sprite must not free any block, since the owner and the other linked
    // sprite still use it.
    const int blocks = a.sprites.cache().count();
    a.sprites.remove(1);
    QVERIFY(a.sprites.info(0).own);
    QCOMPARE(a.sprites.info(1).link, quint16(0));
    QCOMPARE(a.sprites.info(1).number, quint16(2));
    QCOMPARE(a.sprites.cache().count(), blocks);
    QCOMPARE(pixels(a.sprites.image(1)), pixels(picture));
}

void TestSpriteEditing::removeOwnerNextToEmptyRow()
{
    // A new empty row reads as "linked to 0"; it must not inherit sprite 0's
    // image when sprite 0 goes, or the real linked sprites would lose it.
    Archive a;
    const QImage picture = patternImage(4, 4, 2);
    addSprite(a.sprites, 0, 0, picture);
    a.sprites.insert();             // empty row 1
    addLinked(a.sprites, 0, 0, 2);  // 2 -> 0
    a.sprites.remove(0);
    // The rows moved up by one: the empty row is now 0 and the linked sprite is 1.
    QVERIFY(a.sprites.image(0).isNull());
    QVERIFY(a.sprites.info(1).own);
    QCOMPARE(pixels(a.sprites.image(1)), pixels(picture));
}

void TestSpriteEditing::changeImageModeZeroReusesPalette()
{
    Archive a;
    a.sprites.insert();
    a.sprites.insert();
    QImage first = patternImage(4, 4, 5);
    QImage second = patternImage(4, 4, 5);
    QVERIFY(a.sprites.changeImage(0, first, 0, false, 1, 1));
    // In mode 0 the image's colour table is looked up among the palettes first. The second image
    // has the same table, so it gets palette 0 and the count stays at 1.
    QVERIFY(a.sprites.changeImage(1, second, 0, false, 1, 1));
    QCOMPARE(a.sprites.paletteCount(), 1);
    QCOMPARE(a.sprites.info(0).palette, quint16(0));
    QCOMPARE(a.sprites.info(1).palette, quint16(0));
    QCOMPARE(a.sprites.paletteInfo(0).group, qint16(0));
    // The image's table becomes the palette, entry 0 transparent.
    QVector<QRgb> expected = patternImage(4, 4, 5).colorTable();
    // Clears only the alpha byte, so the red, green and blue of entry 0 are still compared.
    expected[0] &= 0x00FFFFFF;
    QCOMPARE(a.sprites.image(0).colorTable(), expected);
    // A true-colour image uses palette 0.
    a.sprites.insert();
    QImage rgb(2, 2, QImage::Format_RGB32);
    rgb.fill(qRgb(1, 2, 3));
    // A wrong index is planted first; otherwise a result of 0 could just be the default left
    // untouched.
    a.sprites.spriteItems()[2]->info.palette = 5;
    QVERIFY(a.sprites.changeImage(2, rgb, 0, false, 1, 1));
    QCOMPARE(a.sprites.info(2).palette, quint16(0));
}

// Each row pairs the format handed in with the one that must be stored: the two 32-bit formats
// that are not premultiplied stay as they are, the others become RGB32.
void TestSpriteEditing::changeImageConvertsFormats_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("stored");
    QTest::newRow("16-bit stored as RGB32") << int(QImage::Format_RGB16) << int(QImage::Format_RGB32);
    QTest::newRow("premultiplied stored as RGB32") << int(QImage::Format_ARGB32_Premultiplied) << int(QImage::Format_RGB32);
    QTest::newRow("24-bit stored as RGB32") << int(QImage::Format_RGB888) << int(QImage::Format_RGB32);
    QTest::newRow("ARGB32 kept") << int(QImage::Format_ARGB32) << int(QImage::Format_ARGB32);
    QTest::newRow("RGB32 kept") << int(QImage::Format_RGB32) << int(QImage::Format_RGB32);
}

void TestSpriteEditing::changeImageConvertsFormats()
{
    QFETCH(int, format);
    QFETCH(int, stored);
    Archive a;
    a.sprites.insert();
    QImage picture(3, 2, QImage::Format(format));
    picture.fill(QColor(255, 0, 0));
    QVERIFY(a.sprites.changeImage(0, picture, 255, false, 1, 1));
    QCOMPARE(int(a.sprites.size(0).format), stored);
    // The mask drops the alpha byte, so the check is on colour alone, at the last pixel of the 3
    // by 2 image.
    QCOMPARE(a.sprites.image(0).pixel(2, 1) & 0xFFFFFF, 0xFF0000u);
}

void TestSpriteEditing::changeImageReversed()
{
    Archive a;
    a.sprites.insert();
    QImage picture = patternImage(3, 1, 1);
    picture.scanLine(0)[0] = 0;
    picture.scanLine(0)[1] = 200;
    const QRgb entry0 = picture.color(0);
    // Reversing maps index i to 255 - i, so 0 becomes 255 and 200 becomes 55. The colour table is
    // turned round as well, which keeps the picture looking the same. The caller's image is
    // changed in place, so both it and the stored copy are checked.
    QVERIFY(a.sprites.changeImage(0, picture, 0, true, 1, 1));
    QCOMPARE(int(picture.scanLine(0)[0]), 255);
    QCOMPARE(int(picture.scanLine(0)[1]), 55);
    QCOMPARE(picture.color(255), entry0);
    QCOMPARE(int(a.sprites.image(0).constScanLine(0)[0]), 255);
}

void TestSpriteEditing::changeImageReversedShortTable()
{
    Archive a;
    a.sprites.insert();
    QImage picture(2, 1, QImage::Format_Indexed8);
    // With only two colours the mirrored indexes 255 and 254 would lie outside the table. It is
    // therefore filled up to 256 entries with black before it is turned round, and entry 0 ends up
    // as one of the black fillers.
    picture.setColorTable({qRgb(10, 20, 30), qRgb(40, 50, 60)});
    picture.scanLine(0)[0] = 0;
    picture.scanLine(0)[1] = 1;
    QVERIFY(a.sprites.changeImage(0, picture, 0, true, 1, 1));
    QCOMPARE(picture.colorCount(), 256);
    QCOMPARE(picture.color(255), qRgb(10, 20, 30));
    QCOMPARE(picture.color(254), qRgb(40, 50, 60));
    QCOMPARE(picture.color(0), qRgb(0, 0, 0));
    QCOMPARE(int(picture.scanLine(0)[1]), 254);
}

void TestSpriteEditing::changeImageForcedPalette()
{
    Archive a;
    QRGBPal p;
    // All entries but 3 and 4 are black, which leaves one clear nearest match each for the reddish
    // and the bluish pixel.
    for (int i = 0; i < 256; ++i)
        p[i] = QRGBA(0, 0, 0, 255);
    p[3] = QRGBA(250, 0, 0, 255);
    p[4] = QRGBA(0, 0, 250, 255);
    a.sprites.addPalette(p.bytes(), false, 1, 0);
    // Same colours as the first palette, but added without the duplicate check, so it gets index
    // 1. A result of 1 below then proves that the palette was found by group 2 and number 7, not
    // by its colours.
    a.sprites.addPalette(p.bytes(), false, 2, 7);
    a.sprites.insert();
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 10, 10));
    picture.setPixel(1, 0, qRgb(5, 5, 240));
    // Mode 1 converts the true-colour image to the palette's indexes: (255, 10, 10) goes to entry
    // 3 and (5, 5, 240) to entry 4. The caller's image becomes indexed too.
    QVERIFY(a.sprites.changeImage(0, picture, 1, false, 2, 7));
    QCOMPARE(a.sprites.info(0).palette, quint16(1));
    QCOMPARE(picture.format(), QImage::Format_Indexed8);
    QCOMPARE(int(a.sprites.image(0).constScanLine(0)[0]), 3);
    QCOMPARE(int(a.sprites.image(0).constScanLine(0)[1]), 4);
    // An unknown palette stores the image and keeps the palette index.
    QImage other(2, 1, QImage::Format_RGB32);
    other.fill(qRgb(1, 1, 1));
    QVERIFY(a.sprites.changeImage(0, other, 1, false, 9, 9));
    QCOMPARE(a.sprites.info(0).palette, quint16(1));
    QCOMPARE(a.sprites.size(0).format, quint32(QImage::Format_RGB32));
}

void TestSpriteEditing::changeImageExchangePalette()
{
    Archive a;
    addPalettes(a.sprites, 3); // group 1, numbers 0..2
    a.sprites.insert();
    QImage picture = patternImage(2, 2, 3);
    // Mode 2 selects the palette by group 1 and number 2 and leaves the pixel indexes as they
    // were.
    QVERIFY(a.sprites.changeImage(0, picture, 2, false, 1, 2));
    QCOMPARE(a.sprites.info(0).palette, quint16(2));
    QCOMPARE(pixels(a.sprites.image(0)), pixels(patternImage(2, 2, 3)));
}

void TestSpriteEditing::changeImageRefused()
{
    Archive a;
    a.sprites.insert();
    QImage none;
    QVERIFY(!a.sprites.changeImage(0, none, 0, false, 1, 1));
    QImage picture = patternImage(2, 2, 1);
    QVERIFY(!a.sprites.changeImage(1, picture, 0, false, 1, 1));
    // Sprite sizes are 16-bit, at most 65535. Cut to 16 bits, a width of 70000 would read as 4464,
    // so the image has to be refused.
    QImage wide(70000, 1, QImage::Format_Indexed8);
    QVERIFY(!a.sprites.changeImage(0, wide, 255, false, 1, 1));
    // None of the refused calls may leave anything behind in the row.
    QVERIFY(a.sprites.image(0).isNull());
}

void TestSpriteEditing::changeImageOfOwnerResizesLinked()
{
    Archive a;
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1));
    addLinked(a.sprites, 0, 0, 1);
    QImage bigger = patternImage(6, 5, 2);
    QVERIFY(a.sprites.changeImage(0, bigger, 255, false, 1, 1));
    // The linked sprite reports the size of the shared pixels, so it has to follow when the
    // owner's image is replaced.
    QCOMPARE(a.sprites.size(1).width, quint16(6));
    QCOMPARE(a.sprites.size(1).height, quint16(5));
    QCOMPARE(pixels(a.sprites.image(1)), pixels(patternImage(6, 5, 2)));
    // Giving the linked sprite an image makes it own.
    QImage own = patternImage(3, 3, 9);
    QVERIFY(a.sprites.changeImage(1, own, 255, false, 1, 1));
    QVERIFY(a.sprites.info(1).own);
    // Once the linked sprite owns its image, the former owner must keep its own picture.
    QCOMPARE(pixels(a.sprites.image(0)), pixels(patternImage(6, 5, 2)));
    QCOMPARE(pixels(a.sprites.image(1)), pixels(patternImage(3, 3, 9)));
}

void TestSpriteEditing::crop()
{
    Archive a;
    QImage picture(9, 9, QImage::Format_Indexed8);
    picture.setColorTable(patternImage(1, 1, 1).colorTable());
    picture.fill(0);
    // Content sits at x 4, y 6 and at x 5, y 7, so the crop keeps a 2 by 2 box whose corner is (4,
    // 6).
    picture.scanLine(6)[4] = 5;
    picture.scanLine(7)[5] = 6;
    addSprite(a.sprites, 0, 0, picture, 0, 10, 20);
    addLinked(a.sprites, 0, 0, 1);
    // The linked sprite gets a different axis, to show that the crop offset is subtracted from
    // each sprite's own axis and the owner's axis is not copied over.
    a.sprites.spriteItems()[1]->info.x = 1;
    a.sprites.spriteItems()[1]->info.y = 2;
    a.sprites.crop(0);
    // The axis moves by the cut-off margin so the picture stays in place: 10 - 4 = 6 and 20 - 6 =
    // 14 here, 1 - 4 = -3 and 2 - 6 = -4 for the linked sprite.
    QCOMPARE(a.sprites.info(0).x, qint16(6));
    QCOMPARE(a.sprites.info(0).y, qint16(14));
    QCOMPARE(a.sprites.info(1).x, qint16(-3));
    QCOMPARE(a.sprites.info(1).y, qint16(-4));
    QCOMPARE(a.sprites.size(0).width, quint16(2));
    QCOMPARE(a.sprites.size(1).height, quint16(2));
    QCOMPARE(pixels(a.sprites.image(1)), QByteArray("\x05\x00\x00\x06", 4));
    // The pixels and both axes change together in a single undo step.
    QCOMPARE(a.sprites.undoStack()->count(), 1);
    QCOMPARE(a.sprites.undoStack()->command(0)->text(), QStringLiteral("crop"));
}

void TestSpriteEditing::editedImagesKeptUncompressed_data()
{
    QTest::addColumn<bool>("crop");
    QTest::newRow("new image") << false;
    QTest::newRow("cropped") << true;
}

// The edit path stores rows as they are, even in a compressing cache, where
// these nearly empty rows would shrink to a few bytes; a file cache shows
// how many bytes each block took.
void TestSpriteEditing::editedImagesKeptUncompressed()
{
    QFETCH(bool, crop);
    Archive a(QDataCache::TemporaryFile, true);
    QImage picture(128, 128, QImage::Format_Indexed8);
    picture.setColorTable(patternImage(1, 1, 1).colorTable());
    picture.fill(0);
    picture.scanLine(10)[10] = 3;
    picture.scanLine(109)[109] = 4;
    a.sprites.insert();
    QVERIFY(a.sprites.changeImage(0, picture, 255, false, 1, 1));
    // One byte per pixel gives 16384 bytes. The widths 128 and 100 are both multiples of 4, so
    // QImage's row alignment adds no padding to either block.
    qint64 expected = 128 * 128;
    if (crop) {
        a.sprites.crop(0);
        // Content runs from 10 to 109 in both directions, which makes 100 columns and rows.
        QCOMPARE(a.sprites.size(0).width, quint16(100));
        expected += 100 * 100; // a file cache writes a replaced block at its end
    }
    QCOMPARE(a.sprites.cache().fileSize(), expected);
    const QImage back = a.sprites.image(0);
    // Cropping takes 10 off each coordinate, so (10, 10) moves to (0, 0) and (109, 109) to (99,
    // 99).
    QCOMPARE(back.pixelIndex(crop ? 0 : 10, crop ? 0 : 10), 3);
    QCOMPARE(back.pixelIndex(crop ? 99 : 109, crop ? 99 : 109), 4);
}

void TestSpriteEditing::cropNothing_data()
{
    QTest::addColumn<int>("content"); // 0 none, 1 full, 2 linked sprite
    QTest::newRow("empty image") << 0;
    QTest::newRow("content fills the image") << 1;
    QTest::newRow("linked sprite") << 2;
}

void TestSpriteEditing::cropNothing()
{
    QFETCH(int, content);
    Archive a;
    QImage picture = patternImage(4, 4, 1, content == 0 ? 2 : 0);
    if (content == 0)
        picture.fill(0);
    addSprite(a.sprites, 0, 0, content == 2 ? patternImage(4, 4, 1, 1) : picture);
    if (content == 2)
        addLinked(a.sprites, 0, 0, 1);
    // In the third case the crop is asked of sprite 1, which holds no pixels of its own. In all
    // three cases the size must stay the same and no undo step may appear.
    a.sprites.crop(content == 2 ? 1 : 0);
    QCOMPARE(a.sprites.undoStack()->count(), 0);
    QCOMPARE(a.sprites.size(0).width, quint16(4));
}

void TestSpriteEditing::cloneLinked()
{
    Archive a;
    addSprite(a.sprites, 0, 0, patternImage(3, 3, 1));
    addLinked(a.sprites, 0, 4, 5, 0);
    // The clone goes in right after its source, here at 2. Links lead straight to the owner and
    // never form a chain through another linked sprite.
    a.sprites.cloneSprite(1, false);
    QCOMPARE(a.sprites.count(), 3);
    QVERIFY(!a.sprites.info(2).own);
    QCOMPARE(a.sprites.info(2).link, quint16(0)); // the owner, not sprite 1
    QCOMPARE(a.sprites.info(2).group, quint16(4));
    QCOMPARE(pixels(a.sprites.image(2)), pixels(patternImage(3, 3, 1)));
    // This clone lands at 1 and pushes the older two to 2 and 3. Their link stays 0, because the
    // owner is in front of the inserted row and did not move.
    a.sprites.cloneSprite(0, false);
    QCOMPARE(a.sprites.info(1).link, quint16(0));
    QCOMPARE(a.sprites.info(3).link, quint16(0));
}

void TestSpriteEditing::cloneOwnData()
{
    Archive a;
    addSprite(a.sprites, 0, 0, patternImage(5, 3, 1));
    a.sprites.cloneSprite(0, true);
    QVERIFY(a.sprites.info(1).own);
    const quint32 id0 = a.sprites.spriteItems()[0]->cacheId;
    const quint32 id1 = a.sprites.spriteItems()[1]->cacheId;
    // Two different ids with equal contents show that the block was really copied and is not
    // shared.
    QVERIFY(id0 != id1);
    QVERIFY(a.sprites.cache().equals(id0, id1)); // stored byte for byte alike
    QCOMPARE(pixels(a.sprites.image(1)), pixels(patternImage(5, 3, 1)));
    // Removing the original keeps the clone's own copy.
    a.sprites.remove(0);
    QCOMPARE(pixels(a.sprites.image(0)), pixels(patternImage(5, 3, 1)));
}

void TestSpriteEditing::renameGroup()
{
    Archive a;
    for (int n = 0; n < 6; ++n)
        addSprite(a.sprites, 5, quint16(n), patternImage(1, 1, n));
    addSprite(a.sprites, 6, 3, patternImage(1, 1, 9));
    // With the flag false only numbers 2 to 4 are renamed, both ends included. The sprite of group
    // 6 has number 3, inside the range, but must keep its group.
    a.sprites.renameGroup(5, 7, false, 2, 4);
    const quint16 expected[] = {5, 5, 7, 7, 7, 5, 6};
    for (int k = 0; k < 7; ++k)
        QCOMPARE(a.sprites.info(uint(k)).group, expected[k]);
    QCOMPARE(a.sprites.undoStack()->count(), 1);
    // With the flag true the range is ignored: 0 to 0 is passed, yet the sprite with number 5 is
    // renamed.
    a.sprites.renameGroup(5, 8, true, 0, 0);
    QCOMPARE(a.sprites.info(5).group, quint16(8));
}

void TestSpriteEditing::removeGroup()
{
    Archive a;
    const QImage picture = patternImage(2, 2, 3);
    addSprite(a.sprites, 5, 0, picture);
    addSprite(a.sprites, 6, 0, patternImage(2, 2, 4));
    addLinked(a.sprites, 0, 6, 1); // keeps showing the picture
    // The only sprite of group 5 owns the picture that the linked sprite in group 6 shows. That
    // sprite has to become the owner as it moves from 2 to 1, all within one undo step.
    a.sprites.removeGroup(5, true, 0, 0);
    QCOMPARE(a.sprites.count(), 2);
    QCOMPARE(pixels(a.sprites.image(1)), pixels(picture));
    QCOMPARE(a.sprites.undoStack()->count(), 1);
    QCOMPARE(a.sprites.undoStack()->command(0)->text(), QStringLiteral("removeGroup"));
}

void TestSpriteEditing::copyAndPaste()
{
    Archive a;
    addPalettes(a.sprites, 1);
    // Group 65000 is above 32767, so it would turn into -536 if it went through a signed 16-bit
    // value, while the axis -7 needs its sign. Both have to survive the trip as text.
    addSprite(a.sprites, 65000, 12, patternImage(3, 2, 4), 0, -7, 9);
    a.sprites.spriteItems()[0]->info.flags = 1;
    // The current index decides which sprite is copied and where the pasted one goes in.
    a.sprites.setIndex(0);
    a.sprites.copyToClipboard();
    const QImage onClipboard = QGuiApplication::clipboard()->image();
    QCOMPARE(onClipboard.text(QStringLiteral("group")), QStringLiteral("65000"));
    QCOMPARE(onClipboard.text(QStringLiteral("xaxis")), QStringLiteral("-7"));
    QVERIFY(a.sprites.paste());
    QCOMPARE(a.sprites.count(), 2);
    const SpriteInfo pasted = a.sprites.info(0);
    QCOMPARE(pasted.group, quint16(65000));
    QCOMPARE(pasted.number, quint16(12));
    QCOMPARE(pasted.x, qint16(-7));
    QCOMPARE(pasted.y, qint16(9));
    QCOMPARE(pasted.flags, quint16(1));
    QVERIFY(pasted.own);
    QCOMPARE(pixels(a.sprites.image(0)), pixels(patternImage(3, 2, 4)));
    // The sprite's palette came along as the image's colour table: reused.
    QCOMPARE(a.sprites.paletteCount(), 1);
    QCOMPARE(pasted.palette, quint16(0));
    QCOMPARE(a.sprites.undoStack()->count(), 1);
    QCOMPARE(a.sprites.undoStack()->command(0)->text(), QStringLiteral("paste"));
}

// A sprite is pasted in front of the current index, which is cut back to the sprite count: index 9
// with three sprites gives position 3, and index 5 in an empty archive gives 0.
void TestSpriteEditing::pastePositions_data()
{
    QTest::addColumn<int>("sprites");
    QTest::addColumn<uint>("index");
    QTest::addColumn<int>("position");
    QTest::newRow("empty archive") << 0 << 5u << 0;
    QTest::newRow("before the current sprite") << 3 << 1u << 1;
    QTest::newRow("index beyond the end appends") << 3 << 9u << 3;
}

void TestSpriteEditing::pastePositions()
{
    QFETCH(int, sprites);
    QFETCH(uint, index);
    QFETCH(int, position);
    Archive a;
    for (int k = 0; k < sprites; ++k)
        addSprite(a.sprites, 0, quint16(k), patternImage(2, 2, k));
    QImage picture = patternImage(2, 2, 40);
    // The existing sprites are all in group 0, so group 77 marks the pasted one wherever it lands.
    picture.setText(QStringLiteral("group"), QStringLiteral("77"));
    QGuiApplication::clipboard()->setImage(picture);
    a.sprites.setIndex(index);
    QVERIFY(a.sprites.paste());
    QCOMPARE(a.sprites.info(uint(position)).group, quint16(77));
}

void TestSpriteEditing::pasteWithoutImage()
{
    Archive a;
    // Setting text replaces any image that an earlier test left on the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("no image"));
    QVERIFY(!a.sprites.paste());
    QCOMPARE(a.sprites.count(), 0);
    QCOMPARE(a.sprites.undoStack()->count(), 0);
}

void TestSpriteEditing::addPaletteNumbers_data()
{
    QTest::addColumn<QList<int>>("numbers");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("given");
    // A request of -1 asks for an automatic number, one above the largest in the group, so the gap
    // at 2 is not filled.
    QTest::newRow("next after the largest") << QList<int>{0, 3, 1} << -1 << 4;
    QTest::newRow("empty group starts at 0") << QList<int>{} << -1 << 0;
    // The largest is -2, so the next is -1; the search must not start from 0.
    QTest::newRow("negative numbers only") << QList<int>{-5, -2} << -1 << -1;
    // An explicit number is taken as it is, even when the group already has it.
    QTest::newRow("explicit number kept") << QList<int>{0} << 0 << 0;
}

void TestSpriteEditing::addPaletteNumbers()
{
    QFETCH(QList<int>, numbers);
    QFETCH(int, requested);
    QFETCH(int, given);
    Archive a;
    int seed = 0;
    for (int n : numbers) {
        // Each palette gets its own seed, so that their colours differ.
        const QRGBPal p = palette(seed++);
        const int at = a.sprites.addPalette(p.bytes(), false, 3, 0);
        PaletteInfo info = a.sprites.paletteInfo(uint(at));
        info.number = qint16(n); // negative numbers only come from files
        a.sprites.setPaletteInfo(uint(at), info);
    }
    const QRGBPal other = palette(90);
    a.sprites.addPalette(other.bytes(), false, 4, 50); // another group does not count
    const QRGBPal fresh = palette(99);
    const int index = a.sprites.addPalette(fresh.bytes(), false, 3, qint16(requested));
    // The palette of the other group sits in between: with three numbers it takes index 3 and the
    // fresh one index 4.
    QCOMPARE(index, int(numbers.size()) + 1);
    QCOMPARE(int(a.sprites.paletteInfo(uint(index)).number), given);
}

void TestSpriteEditing::addPaletteDuplicate()
{
    Archive a;
    addPalettes(a.sprites, 3);
    a.sprites.setModified(false);
    // The spy is set up after setModified(), so a signal from that call cannot be counted. The
    // signal is expected once although the duplicate adds nothing.
    QSignalSpy changed(&a.sprites, &QSprites::changed);
    const QRGBPal copy = palette(2);
    QCOMPARE(a.sprites.addPalette(copy.bytes(), true, 0, -1), 2);
    QCOMPARE(a.sprites.paletteCount(), 3);
    QCOMPARE(changed.count(), 1);
    // Without the duplicate check the same colours are stored again at the end.
    QCOMPARE(a.sprites.addPalette(copy.bytes(), false, 0, -1), 3);
}

void TestSpriteEditing::addPaletteColourCount()
{
    Archive a;
    QRGBPal p; // 32 to 255 all equal
    for (int i = 0; i < 32; ++i)
        p[i] = QRGBA(uchar(i), 0, 0, 255);
    a.sprites.addPalette(p.bytes(), false, 0, 0);
    // The run of equal entries at the end is not counted, which leaves the 32 distinct ones. A
    // single different colour at 200 breaks that run, and the count becomes 256, not 201.
    QCOMPARE(a.sprites.paletteInfo(0).colors, quint16(32));
    p[200] = QRGBA(1, 1, 1, 255);
    a.sprites.addPalette(p.bytes(), false, 0, 1);
    QCOMPARE(a.sprites.paletteInfo(1).colors, quint16(256));
}

void TestSpriteEditing::insertPaletteRenumbers()
{
    Archive a;
    addPalettes(a.sprites, 3);
    // Palette 2 now links to 1, so the insertion at 1 has to move both the palette and the target
    // of its link.
    linkPalette(a.sprites, 2, 1);
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1), 0);
    addSprite(a.sprites, 0, 1, patternImage(2, 2, 1), 2);
    const QVector<QRgb> shown = a.sprites.image(1).colorTable();
    const QRGBPal fresh = palette(50);
    QCOMPARE(a.sprites.insertPalette(1, fresh.bytes(), false, 9, 9), 1);
    QCOMPARE(a.sprites.paletteCount(), 4);
    QCOMPARE(a.sprites.paletteInfo(1).group, qint16(9));
    QCOMPARE(a.sprites.info(0).palette, quint16(0));
    // The sprite's palette moved from 2 to 3 and that palette's link from 1 to 2, while palette 0
    // is in front of the insertion and keeps its index. The colours shown must be the same as
    // before.
    QCOMPARE(a.sprites.info(1).palette, quint16(3));
    QCOMPARE(a.sprites.paletteInfo(3).link, quint16(2));
    QCOMPARE(a.sprites.image(1).colorTable(), shown);
    // Beyond the end it appends; a duplicate is found instead of inserted.
    QCOMPARE(a.sprites.insertPalette(10, fresh.bytes(), true, 0, 0), 1);
    QCOMPARE(a.sprites.insertPalette(0, fresh.bytes(), true, 0, 0), 1);
    QCOMPARE(a.sprites.paletteCount(), 4);
}

void TestSpriteEditing::paletteFiles()
{
    Archive a;
    addPalettes(a.sprites, 2);
    linkPalette(a.sprites, 1, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.act"));
    // Palette 1 is linked to 0, so the file must hold the colours of palette 0, which are compared
    // below.
    QVERIFY(a.sprites.savePalette(1, path)); // the owner's colours
    QVERIFY(!a.sprites.savePalette(5, dir.filePath(QStringLiteral("q.act"))));
    QRGBPal back;
    QVERIFY(a.sprites.loadPalette(path, back.bytes()));
    const QRGBPal original = palette(0);
    // The comparison starts at 1, so it says nothing about how entry 0 comes back.
    for (int i = 1; i < 256; ++i)
        QCOMPARE(back[i].rgb(), original[i].rgb());
    QVERIFY(!a.sprites.loadPalette(dir.filePath(QStringLiteral("none.act")), back.bytes()));
}

QTEST_MAIN(TestSpriteEditing)
#include "tst_spriteediting.moc"
