// The palette list: reordering with link handover, the remap table, and
// removing and merging palettes.

#include "spritetestutil.h"

#include <QSignalSpy>
#include <QtTest>

using namespace spritetest;

// Apart from remapTable, the tests build a fresh Archive, so no state passes between them. They
// check what must stay in step when palette positions shift: links, which are stored as positions,
// and the palette index a sprite holds. A linked palette has own 0 and shows the colours of the
// palette its link leads to.
class TestPaletteList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void moveDownPastLinked();
    void moveUpBeforeOwner();
    void moveFirstToEnd();
    void moveNothing();
    void autoOrganize();
    void remapTable();
    void remapLookup_data();
    void remapLookup();
    void removeWithLinkedHeir();
    void removeFirst();
    void removeLinkedChainKeepsColours();
    void merge();
    void mergeNothing();
    void removeUnused();
};

// Palette 1 borrows palette 0's colours, and the move swaps the two. Ownership has to change
// hands: the palette that now stands first takes over the colours, and the old owner becomes a
// link to position 0.
void TestPaletteList::moveDownPastLinked()
{
    Archive a;
    addPalettes(a.sprites, 3);
    linkPalette(a.sprites, 1, 0);
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1), 0);
    addSprite(a.sprites, 0, 1, patternImage(2, 2, 1), 1);
    const QVector<QRgb> colours = tableOf(a.sprites, 0);
    a.sprites.paletteModel()->move(0, 1);
    QCOMPARE(a.sprites.paletteInfo(0).own, quint8(1));
    QCOMPARE(a.sprites.paletteInfo(1).own, quint8(0));
    QCOMPARE(a.sprites.paletteInfo(1).link, quint16(0));
    QCOMPARE(a.sprites.info(0).palette, quint16(1)); // followed its palette
    QCOMPARE(a.sprites.info(1).palette, quint16(0));
    QCOMPARE(a.sprites.image(0).colorTable(), colours);
    QCOMPARE(a.sprites.image(1).colorTable(), colours);
    QCOMPARE(a.sprites.undoStack()->count(), 0);
}

// Two palettes link to palette 1, and one of them is moved ahead of it. That one becomes the
// owner, and both the old owner and the other link must point at its position 0, not at 1, which
// now holds the former palette 0.
void TestPaletteList::moveUpBeforeOwner()
{
    Archive a;
    addPalettes(a.sprites, 4);
    linkPalette(a.sprites, 2, 1);
    linkPalette(a.sprites, 3, 1);
    a.sprites.paletteModel()->move(3, 0);
    // identities by position: 3 0 1 2
    QCOMPARE(a.sprites.paletteInfo(0).number, qint16(3));
    QCOMPARE(a.sprites.paletteInfo(0).own, quint8(1));
    QCOMPARE(a.sprites.paletteInfo(2).link, quint16(0));
    QCOMPARE(a.sprites.paletteInfo(3).link, quint16(0));
    const QRGBPal owner = palette(1);
    QVERIFY(std::memcmp(a.sprites.paletteData(3), owner.bytes(), 1024) == 0);
}

// The three palettes behind the moved one shift down by one, so sprites on 1, 2 and 3 end on 0, 1
// and 2, and the sprite on 0 ends on 3. The model reports it all as one rowsMoved.
void TestPaletteList::moveFirstToEnd()
{
    Archive a;
    addPalettes(a.sprites, 4);
    for (int k = 0; k < 4; ++k)
        addSprite(a.sprites, 0, quint16(k), patternImage(1, 1, 1), quint16(k));
    QSignalSpy moved(a.sprites.paletteModel(), &QAbstractItemModel::rowsMoved);
    a.sprites.paletteModel()->move(0, 3);
    QCOMPARE(moved.count(), 1);
    const quint16 expected[] = {3, 0, 1, 2};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(a.sprites.info(uint(k)).palette, expected[k]);
}

// Neither call may touch the archive: the first has equal source and target, the second names row
// 2 of a list whose last row is 1.
void TestPaletteList::moveNothing()
{
    Archive a;
    addPalettes(a.sprites, 2);
    a.sprites.setModified(false);
    QSignalSpy changed(&a.sprites, &QSprites::changed);
    a.sprites.paletteModel()->move(1, 1);
    a.sprites.paletteModel()->move(2, 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!a.sprites.isModified());
}

// Sorting goes by group, then by number, both signed, so group -1 comes first. By input index the
// sorted order is 2, 3, 1, 5, 4, 0; indexes 1 and 5 share (1, 2), so the sort must be stable.
void TestPaletteList::autoOrganize()
{
    Archive a;
    const qint16 ids[][2] = {{3, 1}, {1, 2}, {-1, 5}, {1, 0}, {3, 0}, {1, 2}};
    for (int k = 0; k < 6; ++k) {
        const QRGBPal p = palette(k);
        a.sprites.addPalette(p.bytes(), false, ids[k][0], ids[k][1]);
        addSprite(a.sprites, 0, quint16(k), patternImage(1, 1, 1), quint16(k));
    }
    a.sprites.paletteModel()->autoOrganize();
    const qint16 expected[][2] = {{-1, 5}, {1, 0}, {1, 2}, {1, 2}, {3, 0}, {3, 1}};
    for (int k = 0; k < 6; ++k) {
        QCOMPARE(a.sprites.paletteInfo(uint(k)).group, expected[k][0]);
        QCOMPARE(a.sprites.paletteInfo(uint(k)).number, expected[k][1]);
    }
    // Equal palettes keep their order; each sprite keeps its colours.
    QVERIFY(std::memcmp(a.sprites.paletteData(2), palette(1).bytes(), 1024) == 0);
    QVERIFY(std::memcmp(a.sprites.paletteData(3), palette(5).bytes(), 1024) == 0);
    for (int k = 0; k < 6; ++k) {
        const QRGBPal p = palette(k);
        QVERIFY(std::memcmp(a.sprites.paletteData(a.sprites.info(uint(k)).palette), p.bytes(), 1024) == 0);
    }
    QCOMPARE(a.sprites.undoStack()->count(), 0);
}

// The model works without an archive here. A new row holds 1 in all four columns, and an edit is
// refused for the display role or for an index outside the table.
void TestPaletteList::remapTable()
{
    QRemapModel remap;
    QCOMPARE(remap.columnCount(), 4);
    QVERIFY(remap.addRow());
    for (int c = 0; c < 4; ++c)
        QCOMPARE(remap.data(remap.index(0, c)).toInt(), 1);
    QVERIFY(remap.setData(remap.index(0, 2), 7));
    QCOMPARE(remap.data(remap.index(0, 2), Qt::EditRole).toInt(), 7);
    QVERIFY(!remap.setData(remap.index(0, 2), 8, Qt::DisplayRole));
    QVERIFY(!remap.setData(remap.index(3, 0), 8));
    QVERIFY(!remap.data(remap.index(0, 0), Qt::ToolTipRole).isValid());
    QVERIFY(remap.flags(remap.index(0, 1)) & Qt::ItemIsEditable);
    QCOMPARE(remap.flags(QModelIndex()), Qt::ItemIsEnabled);
    QCOMPARE(remap.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Dst Grp"));
    QCOMPARE(remap.headerData(0, Qt::Vertical).toString(), QStringLiteral("Src Grp"));
    QVERIFY(!remap.headerData(4, Qt::Horizontal).isValid());
    remap.addRow();
    QVERIFY(remap.removeRow(0));
    QCOMPARE(remap.rowCount(), 1);
    QVERIFY(remap.removeRow(9));
    remap.clear();
    QCOMPARE(remap.rowCount(), 0);
}

// 300 rows are more than an 8-bit index can count, so the lookup must search to the very end. In
// the other case the row matches, but (1, 9) is no palette of the archive.
void TestPaletteList::remapLookup_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("destinationNumber");
    QTest::addColumn<int>("expected");
    QTest::newRow("only the last of 300 rows matches") << 300 << 2 << 2;
    QTest::newRow("destination names no palette") << 1 << 9 << -1;
}

// Columns 0 and 1 are the source group and number, 2 and 3 the destination's. Column 2 keeps the 1
// that addRow puts in, so destination number 2 means palette (1, 2) at index 2. Rows before the
// last ask for group 50, which no palette has.
void TestPaletteList::remapLookup()
{
    QFETCH(int, rows);
    QFETCH(int, destinationNumber);
    QFETCH(int, expected);
    Archive a;
    addPalettes(a.sprites, 3); // (1, 0), (1, 1), (1, 2)
    QRemapModel* remap = a.sprites.remapModel();
    for (int r = 0; r < rows; ++r) {
        remap->addRow();
        remap->setData(remap->index(r, 0), r == rows - 1 ? 1 : 50); // source group
        remap->setData(remap->index(r, 1), 0);
        remap->setData(remap->index(r, 3), destinationNumber);
    }
    QCOMPARE(remap->remapPalette(0, &a.sprites), expected);
    QCOMPARE(remap->remapPalette(1, &a.sprites), -1);
    // A sprite on palette 0 shows the destination's colours, or its own palette's when the lookup
    // gives -1.
    addSprite(a.sprites, 0, 0, patternImage(2, 2, 1), 0);
    QCOMPARE(a.sprites.image(0).colorTable(), tableOf(a.sprites, expected >= 0 ? uint(expected) : 0u));
}

// Palettes 3 and 4 both link to 2, which is removed. The first of them moves to position 2 and
// inherits the colours; the second moves to 3 and must link to that heir. Sprite 7 follows its
// palette from 4 to 3.
void TestPaletteList::removeWithLinkedHeir()
{
    Archive a;
    addPalettes(a.sprites, 5);
    linkPalette(a.sprites, 3, 2);
    linkPalette(a.sprites, 4, 2);
    for (int k = 0; k < 8; ++k)
        addSprite(a.sprites, 0, quint16(k), patternImage(1, 1, 1), quint16(k == 7 ? 4 : 0));
    a.sprites.removePalette(2);
    QCOMPARE(a.sprites.paletteCount(), 4);
    QCOMPARE(a.sprites.paletteInfo(2).own, quint8(1));
    QVERIFY(std::memcmp(a.sprites.paletteData(2), palette(2).bytes(), 1024) == 0);
    QCOMPARE(a.sprites.paletteInfo(3).own, quint8(0));
    QCOMPARE(a.sprites.paletteInfo(3).link, quint16(2));
    QCOMPARE(a.sprites.info(7).palette, quint16(3));
    QVERIFY(std::memcmp(a.sprites.paletteData(3), palette(2).bytes(), 1024) == 0);
}

// Indexes above the removed palette drop by one, so the sprite on 2 goes to 1. Index 7 is out of
// range and removes nothing.
void TestPaletteList::removeFirst()
{
    Archive a;
    addPalettes(a.sprites, 3);
    addSprite(a.sprites, 0, 0, patternImage(1, 1, 1), 0);
    addSprite(a.sprites, 0, 1, patternImage(1, 1, 1), 2);
    a.sprites.removePalette(0);
    QCOMPARE(a.sprites.info(0).palette, quint16(0)); // fell back to the new palette 0
    QCOMPARE(a.sprites.info(1).palette, quint16(1));
    a.sprites.removePalette(7);
    QCOMPARE(a.sprites.paletteCount(), 2);
}

void TestPaletteList::removeLinkedChainKeepsColours()
{
    // A palette linked to a linked palette takes the colours that one showed,
    // not the unused bytes of its record.
    Archive a;
    addPalettes(a.sprites, 3);
    linkPalette(a.sprites, 1, 0);
    linkPalette(a.sprites, 2, 1);
    addSprite(a.sprites, 0, 0, patternImage(1, 1, 1), 2);
    // Taken before the removal, since palette 2 gets its colours through the link that is about to
    // go.
    const QVector<QRgb> before = a.sprites.image(0).colorTable();
    a.sprites.removePalette(1);
    QCOMPARE(a.sprites.info(0).palette, quint16(1));
    QCOMPARE(a.sprites.image(0).colorTable(), before);
}

// The copy of A folds into 0, and palette 3 folds into 1, because a linked palette counts by the
// colours it shows; its stored C bytes are lost. The sprites on 2, 3 and 1 end on 0, 1 and 1.
void TestPaletteList::merge()
{
    Archive a;
    const QRGBPal A = palette(1), B = palette(2), C = palette(3);
    a.sprites.addPalette(A.bytes(), false, 0, 0);
    a.sprites.addPalette(B.bytes(), false, 0, 1);
    a.sprites.addPalette(A.bytes(), false, 0, 2); // copy of A
    a.sprites.addPalette(C.bytes(), false, 0, 3);
    linkPalette(a.sprites, 3, 1);                      // C linked to B
    addSprite(a.sprites, 0, 0, patternImage(1, 1, 1), 2);
    addSprite(a.sprites, 0, 1, patternImage(1, 1, 1), 3);
    addSprite(a.sprites, 0, 2, patternImage(1, 1, 1), 1);
    a.sprites.mergePaletteLinks();
    QCOMPARE(a.sprites.paletteCount(), 2);
    QCOMPARE(a.sprites.info(0).palette, quint16(0));
    QCOMPARE(a.sprites.info(1).palette, quint16(1));
    QCOMPARE(a.sprites.info(2).palette, quint16(1));
    QVERIFY(std::memcmp(a.sprites.paletteData(1), B.bytes(), 1024) == 0);
}

// Two different palettes leave nothing to fold. The changed signal is still sent once, but the
// archive must not be marked as modified.
void TestPaletteList::mergeNothing()
{
    Archive a;
    addPalettes(a.sprites, 2);
    a.sprites.setModified(false);
    QSignalSpy changed(&a.sprites, &QSprites::changed);
    a.sprites.mergePaletteLinks();
    QCOMPARE(changed.count(), 1);
    QVERIFY(!a.sprites.isModified());
    QCOMPARE(a.sprites.paletteCount(), 2);
}

// A palette stays when a sprite uses it or its group is 1; a link from another palette doesn't
// count as use. So 0, 3 and 4 are kept as 0, 1 and 2, while 2 goes although 4 links to it, which
// makes 4 the owner of those colours.
void TestPaletteList::removeUnused()
{
    Archive a;
    const qint16 groups[] = {1, 0, 0, 1, 0};
    for (int k = 0; k < 5; ++k) {
        const QRGBPal p = palette(k);
        a.sprites.addPalette(p.bytes(), false, groups[k], qint16(k));
    }
    linkPalette(a.sprites, 4, 2); // only reached through palette 4
    addSprite(a.sprites, 0, 0, patternImage(1, 1, 1), 4);
    addSprite(a.sprites, 0, 1, patternImage(1, 1, 1), 30); // names no palette
    const QVector<QRgb> shown = a.sprites.image(0).colorTable();
    a.sprites.removeUnusedPalettes();
    // kept: the two group-1 palettes and palette 4, which took palette 2's colours
    QCOMPARE(a.sprites.paletteCount(), 3);
    QCOMPARE(a.sprites.paletteInfo(0).group, qint16(1));
    QCOMPARE(a.sprites.paletteInfo(1).group, qint16(1));
    QCOMPARE(a.sprites.paletteInfo(2).own, quint8(1));
    QCOMPARE(a.sprites.info(0).palette, quint16(2));
    QCOMPARE(a.sprites.image(0).colorTable(), shown);
}

QTEST_MAIN(TestPaletteList)
#include "tst_palettelist.moc"
