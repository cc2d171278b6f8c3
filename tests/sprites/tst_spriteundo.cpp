// The sprite undo commands: every edit undone and redone through the
// archive's stack, and the multi-step edits as single steps.

#include "sprites/undo/spriteundocopy.h"
#include "spritetestutil.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QtTest>

using namespace spritetest;

namespace {

// What a sprite shows and says, without how its data is held.
struct Visible
{
    QByteArray pixels;
    // The size is kept beside the bytes, as 12 bytes alone could be a 4 by 3 or a 3 by 4 picture.
    int width, height, format;
    qint16 x, y;
    quint16 group, number, palette, flags;
    QVector<QRgb> table;
    bool operator==(const Visible& o) const
    {
        return pixels == o.pixels && width == o.width && height == o.height && format == o.format && x == o.x
            && y == o.y && group == o.group && number == o.number && palette == o.palette && flags == o.flags
            && table == o.table;
    }
};

// How the sprites hold their pictures: infos with own flags and links, and
// the sprite holding each picture.
QList<QPair<SpriteInfo, int>> records(const QSprites& s)
{
    // Stricter than visible(): a sprite that came back with the right picture but as a copy
    // instead of a link differs here.
    QList<QPair<SpriteInfo, int>> out;
    for (uint i = 0; i < uint(s.count()); ++i)
        out.append({s.info(i), s.dataHolder(i)});
    return out;
}

QList<Visible> visible(const QSprites& s)
{
    QList<Visible> out;
    for (uint i = 0; i < uint(s.count()); ++i) {
        const QImage img = s.image(i);
        const SpriteInfo in = s.info(i);
        out.append({pixels(img), img.width(), img.height(), int(img.format()), in.x, in.y, in.group, in.number,
                    in.palette, in.flags, img.colorTable()});
    }
    return out;
}

// Sprites, out of order: 0 own, 1 linked to 0, 2 own with transparent
// borders, 3 linked to 2.
void fill(QSprites& s)
{
    addPalettes(s, 2);
    addSprite(s, 30, 0, patternImage(4, 3, 1), 0, 1, 2);
    addLinked(s, 0, 30, 1, 1);
    addSprite(s, 20, 0, patternImage(8, 6, 2, 2), 1, 5, 6);
    addLinked(s, 2, 20, 1, 0);
    // Written straight into the item, so no command is made. The linked sprite now has an offset
    // different from its owner's 5, which lets the crop test see that each sprite gets back its
    // own.
    s.spriteItems()[3]->info.x = 3;
    // The tests count commands from here, so the ones made while filling must go.
    s.undoStack()->clear();
}

}

class TestSpriteUndo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void singleSteps_data();
    void singleSteps();
    void undoRemovedLinkedSprite();
    void undoRemovedOwner();
    void redoEmptyInsert();
    void redoLinkedClone();
    void undoCropStoresRawRows();
    void undoChangeImageRestoresPalette();
    void undoCopiesGiveBackTheirBlocks();
};

void TestSpriteUndo::singleSteps_data()
{
    QTest::addColumn<int>("edit");
    // The text that the single command must carry when an edit consists of several parts; empty
    // where no text is checked.
    QTest::addColumn<QString>("macro");
    QTest::newRow("autoOrganize") << 0 << "autoOrganize";
    QTest::newRow("renameGroup") << 1 << "renameGroup";
    QTest::newRow("crop") << 2 << "crop";
    QTest::newRow("paste") << 3 << "paste";
    QTest::newRow("removeGroup") << 4 << "removeGroup";
    QTest::newRow("move owner down") << 5 << "";
    QTest::newRow("remove owner") << 6 << "";
    QTest::newRow("change image") << 7 << "";
    QTest::newRow("clone own data") << 8 << "";
    QTest::newRow("change info") << 9 << "";
    QTest::newRow("insert row") << 10 << "";
}

void TestSpriteUndo::singleSteps()
{
    QFETCH(int, edit);
    QFETCH(QString, macro);
    Archive a;
    fill(a.sprites);
    const QList<Visible> before = visible(a.sprites);
    const auto heldBefore = records(a.sprites);
    const int paletteCount = a.sprites.paletteCount();

    QImage picture = patternImage(3, 3, 7);
    switch (edit) {
    case 0: a.sprites.autoOrganize(); break;
    case 1: a.sprites.renameGroup(20, 5, true, 0, 0); break;
    case 2: a.sprites.crop(2); break;
    case 3:
        // Copies sprite 3, a linked one, and pastes it at position 1, so the picture is fetched
        // through the link and the sprites behind the target shift.
        a.sprites.setIndex(3);
        a.sprites.copyToClipboard();
        a.sprites.setIndex(1);
        QVERIFY(a.sprites.paste());
        break;
    case 4: a.sprites.removeGroup(30, true, 0, 0); break;
    // The owner moves behind its linked sprite 1. As links may not point forward, the undo has to
    // restore the data holder along with the order.
    case 5: a.sprites.move(0, 3); break;
    // Sprite 2 owns the picture that sprite 3 shows, so this also tests the handover of the data.
    case 6: a.sprites.remove(2); break;
    case 7: QVERIFY(a.sprites.changeImage(0, picture, 0, false, 1, 1)); break;
    case 8: a.sprites.cloneSprite(1, true); break;
    case 9: {
        SpriteInfo info = a.sprites.info(1);
        info.x = -40;
        info.palette = 0;
        a.sprites.changeInfo(1, info);
        break;
    }
    case 10: a.sprites.insertImage(1); break;
    }
    const QList<Visible> after = visible(a.sprites);
    // Without a visible change the comparisons after undo and redo would prove nothing.
    QVERIFY(!(after == before));
    // Edits of several parts have to arrive as one command, so that a single undo takes all of it
    // back.
    QCOMPARE(a.sprites.undoStack()->count(), 1);
    if (!macro.isEmpty())
        QCOMPARE(a.sprites.undoStack()->command(0)->text(), macro);

    a.sprites.undo();
    QVERIFY(a.sprites.recordUndo());
    QCOMPARE(a.sprites.undoStack()->count(), 1);
    // Palettes added on the way stay; the sprites use the ones they used.
    QVERIFY(a.sprites.paletteCount() >= paletteCount);
    QVERIFY(visible(a.sprites) == before);
    // The pictures alone are not enough: own flags, links and holders must be the former ones too.
    QVERIFY(records(a.sprites) == heldBefore);
    a.sprites.redo();
    QCOMPARE(a.sprites.undoStack()->count(), 1);
    QVERIFY(visible(a.sprites) == after);
    // Undoing once more shows that the redo left the command usable.
    a.sprites.undo();
    QVERIFY(visible(a.sprites) == before);
}

void TestSpriteUndo::undoRemovedLinkedSprite()
{
    // The sprite comes back linked to its owner, so that undoing an earlier
    // change of the owner's image reaches it as it did before.
    Archive a;
    fill(a.sprites);
    QImage picture = patternImage(5, 5, 9);
    // Sprite 2 owns the image, so sprite 3 shows the new 5 by 5 picture too by the time it is
    // removed.
    a.sprites.changeImage(2, picture, 255, false, 1, 1);
    const SpriteInfo old = a.sprites.info(3);
    a.sprites.remove(3);
    a.sprites.undo();
    QVERIFY(a.sprites.info(3) == old);
    QCOMPARE(a.sprites.dataHolder(3), 2);
    QCOMPARE(pixels(a.sprites.image(3)), pixels(patternImage(5, 5, 9)));
    // This takes back the change of the owner's image. Sprite 3 shows the old 8 by 6 picture again
    // only if it returned as a link and not as a copy.
    a.sprites.undo();
    QCOMPARE(pixels(a.sprites.image(3)), pixels(patternImage(8, 6, 2, 2)));
}

void TestSpriteUndo::undoRemovedOwner()
{
    // The linked sprite that took the image over gives it back.
    Archive a;
    fill(a.sprites);
    // Kept to see that the undo returns the very same block to the owner and not a new one with
    // equal contents.
    const quint32 block = a.sprites.spriteItems()[2]->cacheId;
    a.sprites.remove(2);
    // After the removal index 2 is the former sprite 3, which must now own the picture.
    QVERIFY(a.sprites.info(2).own);
    a.sprites.undo();
    QVERIFY(a.sprites.info(2).own);
    QCOMPARE(a.sprites.spriteItems()[2]->cacheId, block);
    QVERIFY(!a.sprites.info(3).own);
    QCOMPARE(a.sprites.info(3).link, quint16(2));
    // An id of 0 means that the sprite holds no block: the one it had taken over is back with the
    // owner.
    QCOMPARE(a.sprites.spriteItems()[3]->cacheId, 0u);
}

void TestSpriteUndo::redoEmptyInsert()
{
    Archive a;
    fill(a.sprites);
    a.sprites.insertImage(2);
    a.sprites.undo();
    QCOMPARE(a.sprites.count(), 4);
    a.sprites.redo();
    QCOMPARE(a.sprites.count(), 5);
    // The redone row must be as blank as a fresh one, with default info and no image.
    QVERIFY(a.sprites.info(2) == SpriteInfo());
    QVERIFY(a.sprites.image(2).isNull());
    // The former sprite 3 is now at 4 and its owner moved from 2 to 3, so the link has to follow.
    QCOMPARE(a.sprites.info(4).link, quint16(3));
}

void TestSpriteUndo::redoLinkedClone()
{
    Archive a;
    fill(a.sprites);
    // Sprite 1 is itself a link to 0. Its clone at index 2 must lead to 0 as well, since a link
    // may not end at another link.
    a.sprites.cloneSprite(1, false);
    a.sprites.undo();
    a.sprites.redo();
    QVERIFY(!a.sprites.info(2).own);
    QCOMPARE(a.sprites.dataHolder(2), 0);
    QCOMPARE(pixels(a.sprites.image(2)), pixels(patternImage(4, 3, 1)));
    QCOMPARE(a.sprites.info(2).palette, quint16(1));
}

void TestSpriteUndo::undoCropStoresRawRows()
{
    Archive a;
    fill(a.sprites);
    // Marks the rows as stored raw before the crop; the undo has to give back this setting
    // together with the picture.
    a.sprites.spriteItems()[2]->codec = CodecNone;
    a.sprites.crop(2);
    a.sprites.undo();
    QCOMPARE(a.sprites.spriteItems()[2]->codec, quint16(CodecNone));
    // Sprite 3 shows the same picture, so both sizes return to 8, while the offsets go back to 5
    // and 3, one for each sprite.
    QCOMPARE(a.sprites.size(2).width, quint16(8));
    QCOMPARE(a.sprites.size(3).width, quint16(8));
    QCOMPARE(a.sprites.info(2).x, qint16(5));
    QCOMPARE(a.sprites.info(3).x, qint16(3));
}

void TestSpriteUndo::undoChangeImageRestoresPalette()
{
    // Replacing an image may point the sprite at another palette; undo gives
    // back both the pixels and the colours.
    Archive a;
    fill(a.sprites);
    const QVector<QRgb> table = a.sprites.image(2).colorTable();
    QImage picture = patternImage(2, 2, 30);
    QVERIFY(a.sprites.changeImage(2, picture, 0, false, 1, 1));
    // fill() made palettes 0 and 1, so 2 is a palette added for the new picture. The undo must
    // point the sprite back at 1.
    QCOMPARE(a.sprites.info(2).palette, quint16(2));
    a.sprites.undo();
    QCOMPARE(a.sprites.info(2).palette, quint16(1));
    QCOMPARE(a.sprites.image(2).colorTable(), table);
}

void TestSpriteUndo::undoCopiesGiveBackTheirBlocks()
{
    // The cache for undo copies is reached without an archive and may hold blocks already, so the
    // counts below are relative to this one.
    const int before = SpriteUndoCopy::cache().count();
    {
        Archive a;
        fill(a.sprites);
        a.sprites.remove(0);
        QImage picture = patternImage(2, 2, 3);
        a.sprites.changeImage(0, picture, 255, false, 1, 1);
        // One block for the removed sprite and one for the picture replaced at index 0, which by
        // then is the former sprite 1.
        QCOMPARE(SpriteUndoCopy::cache().count(), before + 2);
        a.sprites.clear();
        // Clearing the archive must drop its undo copies at once, not only when it is destroyed.
        QCOMPARE(SpriteUndoCopy::cache().count(), before);
        a.sprites.insert();
    }
    // Counted after the end of the block, so the archive and its undo stack are gone by now.
    QCOMPARE(SpriteUndoCopy::cache().count(), before);
}

QTEST_MAIN(TestSpriteUndo)
#include "tst_spriteundo.moc"
