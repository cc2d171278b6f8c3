// Collision boxes on the canvas: the table of the shown frame, hit order and
// selection, adding, moving, resizing, deleting and switching boxes, and the
// box text. Every edit must reach the model as a change.
#include "rendertestsupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

using namespace rendertest;

namespace {

// Sorts the two corners by taking the smaller and the larger coordinate, so both corner pixels
// stay inside: (0,5)-(5,0) becomes (0,0)-(5,5).
QRect ordered(const QRect& r)
{
    return QRect(QPoint(qMin(r.left(), r.right()), qMin(r.top(), r.bottom())),
                 QPoint(qMax(r.left(), r.right()), qMax(r.top(), r.bottom())));
}

// Two own Clsn1 boxes right and left of the axis, the right one selected.
void twoClsn1Boxes(QAnimations& a, QSprRender& r)
{
    // The action with its frame has to exist before a list of boxes can be asked for.
    makeAction(a, 1);
    a.clsnList(0, 0, Clsn1)->append(QRect(QPoint(20, 20), QPoint(40, 40)));
    a.clsnList(0, 0, Clsn1)->append(QRect(QPoint(-40, 20), QPoint(-20, 40)));
    showFrame(r, a, 0);
    // With the axis at (250, 250) and a scale of 1x this is image point (30, 30), inside the first
    // box.
    click(r, QPoint(280, 280));
}

} // namespace

class TestSprRenderClsn : public QObject
{
    Q_OBJECT
private slots:
    void tableTakesDefaultsFromEarlierFrames();
    void ownBoxesHideDefaults();
    void tableGrowsPastFifty();
    void drawing();
    void pressesAlternateOverlappingBoxes();
    void shiftAddsAndGroupMoveKeepsSelection();
    void newBoxByClick_data();
    void newBoxByClick();
    void newBoxDraggedUpLeftIsOrdered();
    void resizeOfOnePixelSelection();
    void pressWithoutMoveKeepsTheBox_data();
    void pressWithoutMoveKeepsTheBox();
    void editsMarkModified_data();
    void editsMarkModified();
    void editsMatchModelLists();
    void switchKind();
    void modifiedKeysAndStaleIndexesIgnored();
    void copyText_data();
    void copyText();
    void pasteTakesOnlyBoxText();
    void rightReleaseLeavesAddingMode();
};

void TestSprRenderClsn::tableTakesDefaultsFromEarlierFrames()
{
    QAnimations a(nullptr);
    makeAction(a, 2);
    a.clsnList(0, 0, Clsn1Default)->append(QRect(QPoint(-1, -2), QPoint(3, 4)));
    a.clsnList(0, 1, Clsn2)->append(QRect(QPoint(0, 0), QPoint(5, 5)));
    a.clsnList(0, 1, Clsn2)->append(QRect(QPoint(1, 1), QPoint(6, 6)));
    QSprRender r;
    showFrame(r, a, 1);
    QCOMPARE(r.boxes.size(), 3);
    QCOMPARE(r.boxes[0].kind, Clsn1Default);
    // The row remembers the frame that owns the box, which is 0 here although frame 1 is shown.
    QCOMPARE(r.boxes[0].frame, 0);
    QCOMPARE(r.boxes[0].rect, QRect(QPoint(-1, -2), QPoint(3, 4)));
    QCOMPARE(r.boxes[1].kind, Clsn2);
    QCOMPARE(r.boxes[2].index, 1);
    // Screen rectangles at 2x, axis (250, 250): the right edge covers its pixel.
    r.setZoomLevel(3);
    r.layout();
    // At 2x, left is 250 - 2 and top 250 - 4. The right edge 3 covers up to 250 + 8, which gives
    // width 10, and the bottom edge 4 gives height 14.
    QCOMPARE(r.boxes[0].screen, QRect(248, 246, 10, 14));
    // A box given bottom-up covers the same pixels.
    a.clsnList(0, 1, Clsn2)->replace(0, QRect(QPoint(0, 5), QPoint(5, 0)));
    // The list was changed directly in the model, so the frame is set again to have the table
    // rebuilt.
    r.setFrame(1);
    // Six image pixels each way at 2x make 12.
    QCOMPARE(r.boxes[1].screen, QRect(250, 250, 12, 12));
}

// A default box of the same kind is left out as soon as the frame has a box of its own, even when
// both lists belong to the same frame.
void TestSprRenderClsn::ownBoxesHideDefaults()
{
    QAnimations a(nullptr);
    makeAction(a, 1);
    a.clsnList(0, 0, Clsn1)->append(QRect(0, 0, 4, 4));
    a.clsnList(0, 0, Clsn1Default)->append(QRect(9, 9, 4, 4));
    QSprRender r;
    showFrame(r, a, 0);
    QCOMPARE(r.boxes.size(), 1);
    QCOMPARE(r.boxes[0].kind, Clsn1);
}

void TestSprRenderClsn::tableGrowsPastFifty()
{
    QAnimations a(nullptr);
    makeAction(a, 1);
    // The boxes are two pixels wide and three apart, so they do not overlap and a click can hit
    // only one.
    for (int k = 0; k < 60; ++k)
        a.clsnList(0, 0, Clsn2)->append(QRect(QPoint(k * 3, 20), QPoint(k * 3 + 1, 22)));
    QSprRender r;
    showFrame(r, a, 0);
    QCOMPARE(r.boxes.size(), 60);
    // The 60th box can be selected and moved like any other.
    click(r, QPoint(250 + 59 * 3, 271));
    // The click at x = 427 and y = 271 is image point (177, 21), inside the box that starts at 59
    // * 3 = 177.
    QVERIFY(r.boxes[59].selected);
    key(r, Qt::Key_Down);
    QCOMPARE(a.clsnList(0, 0, Clsn2)->at(59), QRect(QPoint(177, 21), QPoint(178, 23)));
}

void TestSprRenderClsn::drawing()
{
    QAnimations a(nullptr);
    makeAction(a, 1);
    a.clsnList(0, 0, Clsn1)->append(QRect(QPoint(10, 10), QPoint(29, 29)));
    a.clsnList(0, 0, Clsn2)->append(QRect(QPoint(-30, 10), QPoint(-11, 29)));
    QSprRender r;
    const QColor canvas(100, 100, 100);
    // The same colour twice gives a plain canvas, so every pixel that was not drawn on can be
    // recognised.
    r.setBackground(canvas, canvas, 0, 0, 0, QString());
    r.setClsnVisibility(true, true, true, true, false);
    showFrame(r, a, 0, 4); // 3x: borders three pixels thick
    // Point (300, 300) lies in the Clsn1 box, which selects it and leaves the other one hollow.
    click(r, QPoint(300, 300));
    QVERIFY(r.boxes[0].selected && !r.boxes[1].selected);
    QImage out(400, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    QPaintEvent e(out.rect());
    r.paint(&p, &e);
    p.end();
    // Clsn1 at (280, 280)-(339, 339); Clsn2 at (160, 280)-(219, 339).
    for (int x = 280; x < 283; ++x)
        QCOMPARE(out.pixelColor(x, 295), QColor(Qt::red));
    // Row 295 lies between the corner handle and the middle one, so the border can be measured
    // without a handle over it.
    QVERIFY(out.pixelColor(283, 295) != QColor(Qt::red));
    for (int x = 217; x < 220; ++x)
        QCOMPARE(out.pixelColor(x, 310), QColor(Qt::blue));
    for (int x = 164; x < 216; ++x)
        QCOMPARE(out.pixelColor(x, 310), canvas); // unselected: hollow
    // Handles: white squares outlined in grey, at the corners and edge middles.
    QCOMPARE(out.pixelColor(339, 339), QColor(Qt::white));
    // The handle reaches inwards from the corner, and its outline is at x = 335.
    QCOMPARE(out.pixelColor(335, 339), QColor(Qt::gray));
    QCOMPARE(out.pixelColor(309, 281), QColor(Qt::white));
    // The selected box's inside is hatched in black over the canvas.
    int hatch = 0, through = 0;
    // Forty pixels of one row inside the box, clear of border and handles. Each must be either
    // hatch or untouched canvas, which rules out a filled or blended inside.
    for (int x = 290; x < 330; ++x) {
        const QColor c = out.pixelColor(x, 300);
        hatch += c == QColor(Qt::black) ? 1 : 0;
        through += c == canvas ? 1 : 0;
    }
    QVERIFY(hatch > 0 && through > 0 && hatch + through == 40);
    // Clsn2 hidden: neither drawn nor hit.
    r.setClsnVisibility(true, false, true, true, false);
    QImage hidden(400, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter q(&hidden);
    r.paint(&q, &e);
    q.end();
    // This pixel was blue in the first image, as part of the right border.
    QCOMPARE(hidden.pixelColor(219, 310), canvas);
    QCOMPARE(r.hitTest(QPoint(190, 310)), HitView);
}

// Repeated clicks on a spot shared by two boxes take turns between them, so a box lying under
// another can be reached.
void TestSprRenderClsn::pressesAlternateOverlappingBoxes()
{
    QAnimations a(nullptr);
    makeAction(a, 1);
    a.clsnList(0, 0, Clsn1)->append(QRect(QPoint(20, 20), QPoint(40, 40)));  // A
    a.clsnList(0, 0, Clsn2)->append(QRect(QPoint(30, 30), QPoint(50, 50)));  // B
    QSprRender r;
    showFrame(r, a, 0);
    // Image point (35, 35), within A, which ends at 40, and within B, which starts at 30.
    const QPoint both(285, 285);
    const int expected[] = {0, 1, 0, 1};
    for (int turn = 0; turn < 4; ++turn) {
        click(r, both);
        QCOMPARE(r.currentBox, expected[turn]);
        QCOMPARE(r.boxes[0].selected, expected[turn] == 0);
        QCOMPARE(r.boxes[1].selected, expected[turn] == 1);
    }
    // A press away from every box clears the selection.
    click(r, QPoint(400, 400));
    QVERIFY(!r.anySelected);
    QVERIFY(!r.boxes[0].selected && !r.boxes[1].selected);
    // Selecting is not an edit and must not mark the animations as modified.
    QVERIFY(!a.modified);
}

void TestSprRenderClsn::shiftAddsAndGroupMoveKeepsSelection()
{
    QAnimations a(nullptr);
    makeAction(a, 1);
    a.clsnList(0, 0, Clsn1)->append(QRect(QPoint(20, 20), QPoint(30, 30)));
    a.clsnList(0, 0, Clsn1)->append(QRect(QPoint(60, 20), QPoint(70, 30)));
    QSprRender r;
    showFrame(r, a, 0, 3); // 2x
    // Box 0 spans 290..311, box 1 spans 370..391 in x; both 290..311 in y.
    click(r, QPoint(300, 300));
    // With Shift the box joins the selection; the first one stays selected.
    click(r, QPoint(380, 300), Qt::ShiftModifier);
    QVERIFY(r.boxes[0].selected && r.boxes[1].selected);
    // A plain press on a selected box keeps both; dragging by 10 host pixels
    // at 2x moves both by 5 image pixels.
    press(r, QPoint(300, 300));
    // If the press reduced the selection to the box under the mouse, the drag that follows would
    // move only that one.
    QVERIFY(r.boxes[0].selected && r.boxes[1].selected);
    move(r, QPoint(310, 300));
    release(r, QPoint(310, 300));
    QCOMPARE(a.clsnList(0, 0, Clsn1)->at(0), QRect(QPoint(25, 20), QPoint(35, 30)));
    QCOMPARE(a.clsnList(0, 0, Clsn1)->at(1), QRect(QPoint(65, 20), QPoint(75, 30)));
}

void TestSprRenderClsn::newBoxByClick_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QRect>("box"); // null: no box added
    // The click is 50 host pixels from the axis, which is 100 image pixels at 0.5x. One host pixel
    // covers two image pixels there, so the box spans 100 to 101.
    QTest::newRow("0.5x gives 2x2") << 1 << QRect(QPoint(100, 100), QPoint(101, 101));
    QTest::newRow("1x gives 1x1") << 2 << QRect(QPoint(50, 50), QPoint(50, 50));
    // 50 host pixels at 2x are 25 image pixels.
    QTest::newRow("2x gives 1x1") << 3 << QRect(QPoint(25, 25), QPoint(25, 25));
    // From 3x on, a single host pixel is a third of an image pixel or less, and the click leaves
    // no box.
    QTest::newRow("3x adds none") << 4 << QRect();
    QTest::newRow("8x adds none") << 9 << QRect();
}

void TestSprRenderClsn::newBoxByClick()
{
    QFETCH(int, level);
    QFETCH(QRect, box);
    QAnimations a(nullptr);
    makeAction(a, 1);
    QSprRender r;
    showFrame(r, a, 0, quint8(level));
    r.setClsnMode(true, Clsn2);
    // Created after the frame is shown, so that only signals caused by the click are counted.
    QSignalSpy changed(&a, &QAnimations::changed);
    click(r, QPoint(300, 300));
    const QList<QRect>& list = *a.clsnList(0, 0, Clsn2);
    // A click too small for a box must leave no trace: no list entry, table row, selection,
    // modified flag or signal.
    if (box.isNull()) {
        QVERIFY(list.isEmpty());
        QVERIFY(r.boxes.isEmpty());
        QVERIFY(!r.anySelected);
        QVERIFY(!a.modified);
        QCOMPARE(changed.count(), 0);
    } else {
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.at(0), box);
        QCOMPARE(r.boxes.size(), 1);
        QVERIFY(a.modified);
        QCOMPARE(changed.count(), 1);
    }
    // Adding mode stays on for the next box.
    QVERIFY(r.clsnMode);
}

void TestSprRenderClsn::newBoxDraggedUpLeftIsOrdered()
{
    QAnimations a(nullptr);
    makeAction(a, 1);
    QSprRender r;
    showFrame(r, a, 0, 3); // 2x
    r.setClsnMode(true, Clsn1);
    press(r, QPoint(300, 300));
    move(r, QPoint(280, 270));
    release(r, QPoint(280, 270));
    QCOMPARE(a.clsnList(0, 0, Clsn1)->size(), 1);
    const QRect stored = a.clsnList(0, 0, Clsn1)->at(0);
    QVERIFY(stored.left() <= stored.right());
    QVERIFY(stored.top() <= stored.bottom());
    // At 2x the press is at 25,25 and the release at 15,10. The box runs from the release point to
    // the press point and includes both.
    QCOMPARE(stored, QRect(QPoint(15, 10), QPoint(25, 25)));
}

void TestSprRenderClsn::resizeOfOnePixelSelection()
{
    QAnimations a(nullptr);
    makeAction(a, 1);
    a.clsnList(0, 0, Clsn1)->append(QRect(QPoint(30, 30), QPoint(30, 30)));
    QSprRender r;
    showFrame(r, a, 0); // 1x: the selection frame has no extent
    click(r, QPoint(280, 280));
    QVERIFY(r.boxes[0].selected);
    press(r, QPoint(280, 280));
    // All handles of this box fall on one point, and the top-left one is taken. Any other choice
    // would drag a different corner in the next step.
    QCOMPARE(int(r.hitCode), int(HitTopLeft));
    move(r, QPoint(275, 275));
    release(r, QPoint(275, 275));
    // The top-left corner follows the mouse by -5 each way while the bottom-right one stays at 30.
    QCOMPARE(a.clsnList(0, 0, Clsn1)->at(0), QRect(QPoint(25, 25), QPoint(30, 30)));
}

void TestSprRenderClsn::pressWithoutMoveKeepsTheBox_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("0.25x") << 0;
    QTest::newRow("0.5x") << 1;
    QTest::newRow("3x") << 4;
}

void TestSprRenderClsn::pressWithoutMoveKeepsTheBox()
{
    QFETCH(int, level);
    QAnimations a(nullptr);
    makeAction(a, 1);
    // Coordinates that do not divide evenly by the scale. At 0.25x, -11 becomes -2.75 host pixels,
    // so a box computed back from its screen rectangle could come out changed.
    const QRect odd(QPoint(-11, -37), QPoint(13, 3));
    a.clsnList(0, 0, Clsn1)->append(odd);
    QSprRender r;
    showFrame(r, a, 0, quint8(level));
    const QPoint inside = ordered(r.boxes[0].screen).center() + QPoint(1, 1);
    click(r, inside);
    QVERIFY(r.boxes[0].selected);
    // The second click lands on a box already selected, which is where a move begins. Without
    // movement nothing may be written back to the model.
    click(r, inside);
    QCOMPARE(a.clsnList(0, 0, Clsn1)->at(0), odd);
    QVERIFY(!a.modified);
}

// Declared at file scope because Q_DECLARE_METATYPE has to stand outside any class or function;
// the macro lets the enum serve as a data column.
enum Edit { MoveByKey, DeleteByKey, DragMove, DragResize, Switch };
Q_DECLARE_METATYPE(Edit)

void TestSprRenderClsn::editsMarkModified_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("arrow key") << MoveByKey;
    QTest::newRow("delete key") << DeleteByKey;
    QTest::newRow("drag move") << DragMove;
    QTest::newRow("drag resize") << DragResize;
    QTest::newRow("switch kind") << Switch;
}

void TestSprRenderClsn::editsMarkModified()
{
    QFETCH(Edit, edit);
    QAnimations a(nullptr);
    makeAction(a, 1);
    a.clsnList(0, 0, Clsn1)->append(QRect(QPoint(20, 20), QPoint(40, 40)));
    QSprRender r;
    showFrame(r, a, 0);
    click(r, QPoint(282, 282));
    QVERIFY(r.anySelected);
    QVERIFY(!a.modified);
    // The selection is made before the spy exists, so what it counts comes from the edit.
    QSignalSpy changed(&a, &QAnimations::changed);
    switch (edit) {
    case MoveByKey:
        key(r, Qt::Key_Right);
        break;
    case DeleteByKey:
        key(r, Qt::Key_Delete);
        break;
    case DragMove:
        // Point (282, 282) is inside the box and off its handles, so the drag moves the whole box.
        press(r, QPoint(282, 282));
        move(r, QPoint(286, 285));
        release(r, QPoint(286, 285));
        break;
    case DragResize:
        press(r, QPoint(290, 290)); // bottom-right handle
        move(r, QPoint(296, 293));
        release(r, QPoint(296, 293));
        break;
    case Switch:
        r.switchSelectedClsn(false);
        break;
    }
    QVERIFY(a.modified);
    // A single edit may signal more than once, so the test asks for at least one.
    QVERIFY(changed.count() >= 1);
}

void TestSprRenderClsn::editsMatchModelLists()
{
    QAnimations a(nullptr);
    QSprRender r;
    twoClsn1Boxes(a, r);
    key(r, Qt::Key_Left);
    key(r, Qt::Key_Up);
    // One step left and one up, with both corners moved and the size kept.
    QCOMPARE(a.clsnList(0, 0, Clsn1)->at(0), QRect(QPoint(19, 19), QPoint(39, 39)));
    // The bottom-right handle dragged by (6, 3) at 1x.
    press(r, QPoint(289, 289));
    QCOMPARE(int(r.hitCode), int(HitBottomRight));
    move(r, QPoint(295, 292));
    release(r, QPoint(295, 292));
    QCOMPARE(a.clsnList(0, 0, Clsn1)->at(0), QRect(QPoint(19, 19), QPoint(45, 42)));
    key(r, Qt::Key_Delete);
    QCOMPARE(a.clsnList(0, 0, Clsn1)->size(), 1);
    // The second box has moved up to index 0 of the list, and the table has shrunk with it.
    QCOMPARE(a.clsnList(0, 0, Clsn1)->at(0), QRect(QPoint(-40, 20), QPoint(-20, 40)));
    QCOMPARE(r.boxes.size(), 1);
    QVERIFY(!r.anySelected);
}

void TestSprRenderClsn::switchKind()
{
    QAnimations a(nullptr);
    QSprRender r;
    twoClsn1Boxes(a, r);
    // Without the default flag the selected box goes over to the other kind, from Clsn1 to Clsn2.
    // It keeps its table row, but its index now counts in the new list.
    r.switchSelectedClsn(false);
    QCOMPARE(a.clsnList(0, 0, Clsn1)->size(), 1);
    QCOMPARE(a.clsnList(0, 0, Clsn2)->size(), 1);
    QCOMPARE(r.boxes[0].kind, Clsn2);
    QCOMPARE(r.boxes[0].index, 0);
    QCOMPARE(r.boxes[1].index, 0); // the other Clsn1 box moved up
    // With the flag the kind stays and the box goes from the frame's own list to the default one.
    // The selection must survive this.
    r.switchSelectedClsn(true);
    QCOMPARE(a.clsnList(0, 0, Clsn2)->size(), 0);
    QCOMPARE(a.clsnList(0, 0, Clsn2Default)->size(), 1);
    QVERIFY(r.boxes[0].selected);
}

void TestSprRenderClsn::modifiedKeysAndStaleIndexesIgnored()
{
    QAnimations a(nullptr);
    makeAction(a, 1);
    a.clsnList(0, 0, Clsn1)->append(QRect(QPoint(20, 20), QPoint(40, 40)));
    QSprRender r;
    showFrame(r, a, 0);
    click(r, QPoint(280, 280));
    // Only plain arrow and Delete keys edit boxes; with Shift or Control held they do nothing.
    key(r, Qt::Key_Right, Qt::ShiftModifier);
    key(r, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(a.clsnList(0, 0, Clsn1)->at(0), QRect(QPoint(20, 20), QPoint(40, 40)));
    QVERIFY(!a.modified);
    // The model lost the box behind the table: keys and deletion leave the list alone.
    a.clsnList(0, 0, Clsn1)->clear();
    // The table still has a row with index 0 for a list that is now empty, so the index must be
    // checked against the list before it is used.
    key(r, Qt::Key_Right);
    key(r, Qt::Key_Delete);
    QVERIFY(a.clsnList(0, 0, Clsn1)->isEmpty());
    QVERIFY(!a.modified);
}

void TestSprRenderClsn::copyText_data()
{
    QTest::addColumn<QList<QRect>>("clsn1");
    QTest::addColumn<QList<QRect>>("clsn2");
    QTest::addColumn<QList<QRect>>("clsn1Default");
    QTest::addColumn<QString>("text");
    // The four numbers are left, top, right and bottom, with both corners inclusive.
    QTest::newRow("own Clsn1 and Clsn2")
        << QList<QRect>{QRect(QPoint(-10, -20), QPoint(10, 0))}
        << QList<QRect>{QRect(QPoint(-5, -60), QPoint(5, 0))} << QList<QRect>{}
        << "Clsn1: 1\n  Clsn1[0] = -10, -20, 10, 0\nClsn2: 1\n  Clsn2[0] = -5, -60, 5, 0\n";
    // Only the heading line says that a box is a default one; its row reads Clsn1[0] just like an
    // own box.
    QTest::newRow("defaults first, running numbers per kind")
        << QList<QRect>{} << QList<QRect>{QRect(QPoint(1, 2), QPoint(3, 4)), QRect(QPoint(5, 6), QPoint(7, 8))}
        << QList<QRect>{QRect(QPoint(-1, -1), QPoint(1, 1))}
        << "Clsn1Default: 1\n  Clsn1[0] = -1, -1, 1, 1\n"
           "Clsn2: 2\n  Clsn2[0] = 1, 2, 3, 4\n  Clsn2[1] = 5, 6, 7, 8\n";
}

void TestSprRenderClsn::copyText()
{
    QFETCH(QList<QRect>, clsn1);
    QFETCH(QList<QRect>, clsn2);
    QFETCH(QList<QRect>, clsn1Default);
    QFETCH(QString, text);
    QAnimations a(nullptr);
    makeAction(a, 1);
    *a.clsnList(0, 0, Clsn1) = clsn1;
    *a.clsnList(0, 0, Clsn2) = clsn2;
    *a.clsnList(0, 0, Clsn1Default) = clsn1Default;
    QSprRender r;
    showFrame(r, a, 0);
    // Nothing is selected yet, so there is nothing to copy.
    QVERIFY(!r.copyClsn());
    for (ClsnBox& box : r.boxes)
        box.selected = true;
    // The flags of the boxes were set directly and not by clicking, so the overall flag has to be
    // set by hand to match.
    r.anySelected = true;
    QCOMPARE(r.clsnText(), text);
    QVERIFY(r.copyClsn());
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // What was copied pastes back into another frame as the same boxes.
    QAnimations b(nullptr);
    makeAction(b, 1);
    QSprRender other;
    showFrame(other, b, 0);
    QVERIFY(other.pasteClsn());
    // The default box returns to the default list, which shows that pasting takes the kind from
    // the heading and not from the row.
    QCOMPARE(*b.clsnList(0, 0, Clsn1Default), clsn1Default);
    QCOMPARE(*b.clsnList(0, 0, Clsn2), clsn2);
}

void TestSprRenderClsn::pasteTakesOnlyBoxText()
{
    QAnimations a(nullptr);
    makeAction(a, 1);
    QSprRender r;
    showFrame(r, a, 0);
    QGuiApplication::clipboard()->setText(
        QStringLiteral("[Begin Action 5]\nClsn2: 1\n  Clsn2[0] = 1, 2, 3, 4\n5,0, 0,0, 4\n"));
    // The text holds a valid Clsn2 block between an action header and a frame line. The paste is
    // refused as a whole and does not pick out the block.
    QVERIFY(!r.pasteClsn());
    QVERIFY(a.clsnList(0, 0, Clsn2)->isEmpty());
    QGuiApplication::clipboard()->setText(QStringLiteral("hello"));
    QVERIFY(!r.pasteClsn());
}

// The exit signal comes on every right release, also when adding mode is off; the second release
// in addition switches the mode off.
void TestSprRenderClsn::rightReleaseLeavesAddingMode()
{
    QSprRender r;
    QSignalSpy exits(&r, &QSprRender::clsnModeExit);
    release(r, QPoint(10, 10), Qt::RightButton);
    QCOMPARE(exits.count(), 1);
    r.setClsnMode(true, Clsn1);
    release(r, QPoint(10, 10), Qt::RightButton);
    QCOMPARE(exits.count(), 2);
    QVERIFY(!r.clsnMode);
}

// The tests use the clipboard, which needs a GUI application object, so the guiless variant will
// not do here.
QTEST_MAIN(TestSprRenderClsn)
#include "tst_sprrenderclsn.moc"
