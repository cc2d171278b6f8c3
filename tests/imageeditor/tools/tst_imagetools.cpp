// The eight tools of the image editor, driven through the view with synthetic
// mouse and key events: what each stroke paints or selects, the undo steps it
// leaves and the colours it picks.
#include "imageeditor/tools/qbasepentool.h"
#include "imageeditor/tools/qpalremapwidget.h"
#include "imageeditor/tools/qrectseltool.h"
#include "imageeditor/tools/qreplacetool.h"
#include "tests/imageeditor/imageviewfixture.h"
#include "tests/support/widgetinput.h"

#include <QSlider>
#include <QtTest>

using Points = QList<QPoint>;
using Pairs = QList<QPoint>; // (source, target) per remap row
// Lets the data tables hold a mouse button in a column and QFETCH read it back.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// Every pixel of the square of side n whose top-left is p, inside w x h.
Points square(QPoint p, int n, int w, int h)
{
    // Clips at the right and bottom edges alone, so p must not be negative. Size 24 at (30, 20) in
    // 40 x 30 leaves 10 x 10 points. The row-by-row order matters, because callers compare whole
    // lists with painted().
    Points out;
    for (int y = p.y(); y < p.y() + n && y < h; ++y)
        for (int x = p.x(); x < p.x() + n && x < w; ++x)
            out << QPoint(x, y);
    return out;
}

// A 40 x 30 indexed picture at zoom 4 in a 400 x 300 host.
void startPicture(ImageViewFixture& f, int tool)
{
    // At zoom 4 the picture covers 160 x 120 of the 400 x 300 host, which leaves room around it
    // for strokes that run past an edge.
    f.start(QImageCanvas::Indexed, QSize(40, 30));
    f.layout(QSize(400, 300), 4.0);
    f.setTool(tool);
}

// The cast is unchecked, so tool must be one derived from QBasePenTool; the tests pass the pen,
// the eraser, the replace pen and the free selection.
QSlider* slider(ImageViewFixture& f, int tool)
{
    return static_cast<QBasePenTool*>(f.view.tool(tool))->sizeSlider();
}

// Returns the grid owned by the view's own replace tool, so the pairs a test sets here are the
// ones its next stroke uses.
QPalRemapWidget* remapGrid(ImageViewFixture& f)
{
    return static_cast<QReplaceTool*>(f.view.tool(QImageRender::ReplacePen))->remapGrid();
}

} // namespace

// Qt Test runs each slot once, or once per row when a slot of the same name ending in _data
// exists. Every test builds its own ImageViewFixture, so no tool, size, selection or history
// carries over from one row to the next.
class TestImageTools : public QObject
{
    Q_OBJECT
private slots:
    void penClickPaintsOneSquare_data();
    void penClickPaintsOneSquare();
    void penDragIsOneUndoStep();
    void sizeKeys_data();
    void sizeKeys();
    void eraser_data();
    void eraser();
    void replacePen_data();
    void replacePen();
    void replaceControlClickPicks_data();
    void replaceControlClickPicks();
    void rectangleSelection_data();
    void rectangleSelection();
    void penPaintsOnlySelectedPixels();
    void freeSelection();
    void picker_data();
    void picker();
    void pickerAndFillOffThePicture_data();
    void pickerAndFillOffThePicture();
    void floodFill();
    void canvasMoveFollowsTheMouse();
    void noLayerNoPaint();
};

void TestImageTools::penClickPaintsOneSquare_data()
{
    // The clicked pixel is the top-left corner of the painted square, not its centre. Left paints
    // the foreground, which starts at 255; right and middle paint the background, which the test
    // sets to 9.
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("expected");
    QTest::newRow("size 1, left") << 1 << QPoint(5, 7) << Qt::LeftButton << 255;
    QTest::newRow("size 3, right") << 3 << QPoint(5, 7) << Qt::RightButton << 9;
    QTest::newRow("size 5, middle") << 5 << QPoint(0, 0) << Qt::MiddleButton << 9;
    // The square would reach (53, 43); only the 10 x 10 part inside the picture may be painted.
    QTest::newRow("size 24 at the corner") << 24 << QPoint(30, 20) << Qt::LeftButton << 255;
}

void TestImageTools::penClickPaintsOneSquare()
{
    QFETCH(int, size);
    QFETCH(QPoint, pixel);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, expected);
    ImageViewFixture f;
    startPicture(f, QImageRender::Pen);
    // Differs from the foreground's 255, so the painted index tells which of the two colours the
    // button used.
    f.panel.setBackgroundIndex(9);
    slider(f, QImageRender::Pen)->setValue(size);
    f.click(pixel.x(), pixel.y(), button);
    // Compares the whole picture, so a stray pixel outside the square fails as well as a missing
    // one inside it.
    QCOMPARE(f.painted(), square(pixel, size, 40, 30));
    QCOMPARE(int(f.index(pixel.x(), pixel.y())), expected);
    QCOMPARE(f.undoCount(), 1);
}

void TestImageTools::penDragIsOneUndoStep()
{
    ImageViewFixture f;
    startPicture(f, QImageRender::Pen);
    // The press and both moves belong to one stroke. From (2, 2) to (6, 4) y grows by a half per
    // step, and the halves at x = 3 and x = 5 go to the larger y, giving (3, 3) and (5, 4).
    f.stroke({{2, 2}, {6, 4}, {6, 7}});
    // The painter's line from the press point, then on from the first move.
    QCOMPARE(f.painted(), (Points{{2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 4}, {6, 5}, {6, 6}, {6, 7}}));
    QCOMPARE(f.undoCount(), 1);
    // A single undo must take back both segments, not just the last one.
    f.canvas()->undoStack()->undo();
    QVERIFY(f.painted().isEmpty());
    // Moves with no button held paint nothing.
    f.move(20, 20, Qt::NoButton);
    // The second move matters: a tool that still thought it was dragging would draw a line from
    // the first point to this one.
    f.move(25, 20, Qt::NoButton);
    QVERIFY(f.painted().isEmpty());
}

void TestImageTools::sizeKeys_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("after");
    // The size runs from 1 to 24. A key that cannot change it is reported as not handled, as is a
    // key that means nothing to the tool.
    QTest::newRow("pen + at 24") << int(QImageRender::Pen) << 24 << int(Qt::Key_Plus) << false << 24;
    QTest::newRow("pen - at 1") << int(QImageRender::Pen) << 1 << int(Qt::Key_Minus) << false << 1;
    QTest::newRow("pen + at 1") << int(QImageRender::Pen) << 1 << int(Qt::Key_Plus) << true << 2;
    QTest::newRow("eraser - at 24") << int(QImageRender::Eraser) << 24 << int(Qt::Key_Minus) << true << 23;
    QTest::newRow("free selection + at 23") << int(QImageRender::FreeSelection) << 23 << int(Qt::Key_Plus) << true
                                            << 24;
    QTest::newRow("replace, other key") << int(QImageRender::ReplacePen) << 5 << int(Qt::Key_A) << false << 5;
}

void TestImageTools::sizeKeys()
{
    QFETCH(int, tool);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(bool, handled);
    QFETCH(int, after);
    ImageViewFixture f;
    startPicture(f, tool);
    slider(f, tool)->setValue(start);
    // Calls the tool directly, since its return value cannot be seen through the view. The same
    // key is then sent through the view to check that it arrives there too.
    QCOMPARE(f.view.currentTool()->keyPress(Qt::NoModifier, key), handled);
    QCOMPARE(slider(f, tool)->value(), after);
    rendertest::key(f.view, key);
    // A handled key steps once more the same way, held within 1 to 24. From 1, plus gives 2 and
    // then 3; from 23 it gives 24 and then stays, because 25 is cut back. An unhandled key leaves
    // the size alone both times.
    QCOMPARE(slider(f, tool)->value(), handled ? qBound(1, after + (after - start), 24) : after);
}

void TestImageTools::eraser_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QList<int>>("expected");
    // The row holds 255 (foreground), 3, 255, 9 before the stroke.
    QTest::newRow("left erases everything") << Qt::LeftButton << QList<int>{7, 7, 7, 7};
    // Pixels 3 and 9 survive because they are not the foreground index 255; just the two 255s turn
    // into 7.
    QTest::newRow("right erases the foreground only") << Qt::RightButton << QList<int>{7, 3, 7, 9};
    QTest::newRow("middle as right") << Qt::MiddleButton << QList<int>{7, 3, 7, 9};
}

void TestImageTools::eraser()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QList<int>, expected);
    ImageViewFixture f;
    startPicture(f, QImageRender::Eraser);
    // Erasing writes the background index. 7 is none of the row's starting values, so an erased
    // pixel cannot be mistaken for a kept one.
    f.panel.setBackgroundIndex(7);
    const QList<int> before{255, 3, 255, 9};
    for (int i = 0; i < before.size(); ++i)
        f.setIndex(10 + i, 5, uchar(before[i]));
    f.stroke({{10, 5}, {13, 5}}, button);
    QList<int> after;
    for (int i = 0; i < before.size(); ++i)
        after << f.index(10 + i, 5);
    QCOMPARE(after, expected);
    // The starting row was written straight into the layer, so the one step counted here is the
    // stroke.
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.painted().size(), 4); // nothing beyond the row
}

void TestImageTools::replacePen_data()
{
    QTest::addColumn<Pairs>("rows");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QList<int>>("before");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<int>("size");
    // Under the swap a 3 becomes 7 and must not be mapped on to 3 again by the second row: each
    // pixel is looked up by the value it had before the stroke.
    const QList<int> mixed{3, 7, 5, 3};
    QTest::newRow("swap, left") << Pairs{{3, 7}, {7, 3}} << Qt::LeftButton << mixed << QList<int>{7, 3, 5, 7} << 1;
    // The right button reads the pairs from target to source. A swap is the same both ways, so the
    // result matches the left button's.
    QTest::newRow("swap, right") << Pairs{{3, 7}, {7, 3}} << Qt::RightButton << mixed << QList<int>{7, 3, 5, 7} << 1;
    // Squares of size 3 overlap along the drag, so a pixel such as (13, 5) is covered several
    // times. It must still be mapped once, since a second swap would restore its old value.
    QTest::newRow("swap, wide pen") << Pairs{{3, 7}, {7, 3}} << Qt::LeftButton << mixed << QList<int>{7, 3, 5, 7}
                                    << 3;
    // Read backwards, (3, 7) turns 7 into 3 and leaves the 3s as they are. The (5, 5) rows map 5
    // to itself and fill up the grid, so that no row is left at (0, 0).
    QTest::newRow("one pair, right reads backwards")
        << Pairs{{3, 7}, {5, 5}, {5, 5}, {5, 5}, {5, 5}} << Qt::RightButton << mixed << QList<int>{3, 3, 5, 3} << 1;
    // Row 1 maps 0 to 5, but rows 2 to 4 still hold (0, 0) and map it back.
    QTest::newRow("0 undone by a later row") << Pairs{{1, 1}, {0, 5}} << Qt::LeftButton << QList<int>{0, 0, 1, 2}
                                             << QList<int>{0, 0, 1, 2} << 1;
    // When several rows share a source, the last one decides. Here that is row 4 itself, so 0
    // becomes 5.
    QTest::newRow("0 from the last row") << Pairs{{1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 5}} << Qt::LeftButton
                                         << QList<int>{0, 0, 1, 2} << QList<int>{5, 5, 1, 2} << 1;
}

void TestImageTools::replacePen()
{
    QFETCH(Pairs, rows);
    QFETCH(Qt::MouseButton, button);
    QFETCH(QList<int>, before);
    QFETCH(QList<int>, expected);
    QFETCH(int, size);
    ImageViewFixture f;
    startPicture(f, QImageRender::ReplacePen);
    slider(f, QImageRender::ReplacePen)->setValue(size);
    // The grid has five rows, 0 to 4, so a case may give at most five pairs; rows it leaves out
    // keep their starting (0, 0).
    for (int r = 0; r < rows.size(); ++r)
        remapGrid(f)->setRemap(uchar(r), uchar(rows[r].x()), uchar(rows[r].y()));
    for (int i = 0; i < before.size(); ++i)
        f.setIndex(10 + i, 5, uchar(before[i]));
    f.setIndex(10, 9, 3); // below the stroke: never touched
    f.stroke({{10, 5}, {13, 5}}, button);
    QList<int> after;
    for (int i = 0; i < before.size(); ++i)
        after << f.index(10 + i, 5);
    QCOMPARE(after, expected);
    QCOMPARE(int(f.index(10, 9)), 3);
    // Holds even for the case where the mapping changes no pixel: a stroke leaves its step whether
    // or not the picture differs afterwards.
    QCOMPARE(f.undoCount(), 1);
}

void TestImageTools::replaceControlClickPicks_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("left sets the source") << Qt::LeftButton << 12 << 40;
    QTest::newRow("right sets the target") << Qt::RightButton << 30 << 12;
}

void TestImageTools::replaceControlClickPicks()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, source);
    QFETCH(int, target);
    ImageViewFixture f;
    startPicture(f, QImageRender::ReplacePen);
    QPalRemapWidget* grid = remapGrid(f);
    // Rows 0 and 2 start equal, so a pick that went to the first row instead of the current one
    // would show up in the checks.
    grid->setRemap(0, 30, 40);
    grid->setRemap(2, 30, 40);
    // Make row 2 current through the grid itself.
    widgetinput::send(*grid, QEvent::MouseButtonRelease, QPoint(3, 2 * 12 + 4));
    QCOMPARE(int(grid->currentRow()), 2);
    f.setIndex(8, 8, 12);
    // Holds the row's source index, so a replace stroke that reached it would turn it into 40.
    f.setIndex(9, 8, 30);
    // With Control held the click takes index 12 from the picture into row 2, as its source or its
    // target, and paints nothing.
    f.click(8, 8, button, Qt::ControlModifier);
    QCOMPARE(grid->source(2), source);
    QCOMPARE(grid->target(2), target);
    QCOMPARE(grid->source(0), 30);
    QCOMPARE(int(f.index(8, 8)), 12);
    QCOMPARE(int(f.index(9, 8)), 30);
    QCOMPARE(f.undoCount(), 0);
    // Off the picture there is no colour to take.
    f.click(-3, 8, button, Qt::ControlModifier);
    QCOMPARE(grid->source(2), source);
    QCOMPARE(grid->target(2), target);
}

void TestImageTools::rectangleSelection_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("selected");
    // Both corners belong to the selection: (5, 5) to (10, 10) is 6 x 6 pixels, whichever corner
    // the drag starts from.
    QTest::newRow("up-left") << QPoint(10, 10) << QPoint(5, 5) << QRect(QPoint(5, 5), QPoint(10, 10));
    QTest::newRow("down-right") << QPoint(5, 5) << QPoint(10, 10) << QRect(QPoint(5, 5), QPoint(10, 10));
    QTest::newRow("up-right") << QPoint(2, 9) << QPoint(8, 3) << QRect(QPoint(2, 3), QPoint(8, 9));
    // Cut at the last pixel of the picture, (39, 29).
    QTest::newRow("past the edge") << QPoint(35, 25) << QPoint(50, 40) << QRect(QPoint(35, 25), QPoint(39, 29));
    // A drag of no size selects the whole picture rather than a single pixel.
    QTest::newRow("click selects all") << QPoint(7, 7) << QPoint(7, 7) << QRect(0, 0, 40, 30);
}

void TestImageTools::rectangleSelection()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, selected);
    ImageViewFixture f;
    startPicture(f, QImageRender::RectSelection);
    f.canvas()->selection()->selectRect(QRect(0, 0, 1, 1)); // replaced by the new one
    f.press(from.x(), from.y());
    f.move(to.x(), to.y());
    // Read before the release, while the drag is under way. The size is signed and not cut at the
    // picture: up-left gives (-5, -5), and past the edge gives (15, 15).
    QCOMPARE(static_cast<QRectSelTool*>(f.view.currentTool())->dragSize(), to - from);
    f.release(to.x(), to.y());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            QVERIFY2(f.canvas()->selection()->isSelected(x, y) == selected.contains(x, y),
                     qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
    // Selecting is not an undoable edit.
    QCOMPARE(f.undoCount(), 0);
}

void TestImageTools::penPaintsOnlySelectedPixels()
{
    ImageViewFixture f;
    startPicture(f, QImageRender::RectSelection);
    f.press(10, 10);
    f.move(5, 5);
    f.release(5, 5);
    f.setTool(QImageRender::Pen);
    // The stroke crosses the full width, but the selection made with the other tool is still in
    // force and lets through x = 5 to 10.
    f.stroke({{0, 7}, {39, 7}});
    QCOMPARE(f.painted(), (Points{{5, 7}, {6, 7}, {7, 7}, {8, 7}, {9, 7}, {10, 7}}));
}

void TestImageTools::freeSelection()
{
    ImageViewFixture f;
    startPicture(f, QImageRender::RectSelection);
    f.press(0, 0);
    f.move(3, 3);
    f.release(3, 3); // selects 0..3 x 0..3
    f.setTool(QImageRender::FreeSelection);
    slider(f, QImageRender::FreeSelection)->setValue(2);
    QImageSelection* sel = f.canvas()->selection();
    // While the tool is current a left stroke leaves the mask out of force,
    // so look at the mask itself.
    const auto inMask = [sel](int x, int y) { return sel->mask().pixelIndex(x, y) == 1; };

    // The left button adds, even where nothing was selected.
    f.stroke({{10, 10}, {14, 10}});
    // At size 2 the stroke covers x 10 to 15 and y 10 to 11. (2, 2) shows that the earlier
    // rectangle was added to, not replaced.
    QVERIFY(inMask(10, 10) && inMask(15, 11) && inMask(2, 2));
    QVERIFY(!inMask(16, 10) && !inMask(10, 12) && !inMask(5, 5));
    // The right button removes.
    f.stroke({{2, 2}, {2, 2}}, Qt::RightButton);
    QVERIFY(!inMask(2, 2) && !inMask(3, 3) && inMask(1, 1) && inMask(12, 10));
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(f.painted().isEmpty());

    // Left in force for the other tools.
    f.setTool(QImageRender::Pen);
    QVERIFY(sel->masked());
    f.stroke({{0, 10}, {39, 10}});
    // Row 11 is selected too but stays unpainted: the pen still has size 1, so the size set for
    // the free selection is not shared.
    QCOMPARE(f.painted(), (Points{{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}}));
}

void TestImageTools::picker_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("foreground");
    QTest::addColumn<int>("background");
    // Left sets the foreground and right the background; middle changes neither, leaving the
    // starting 255 and 0.
    QTest::newRow("indexed, left") << int(QImageCanvas::Indexed) << Qt::LeftButton << 12 << 0;
    QTest::newRow("indexed, right") << int(QImageCanvas::Indexed) << Qt::RightButton << 255 << 12;
    QTest::newRow("indexed, middle") << int(QImageCanvas::Indexed) << Qt::MiddleButton << 255 << 0;
    QTest::newRow("rgba, left") << int(QImageCanvas::RGBA) << Qt::LeftButton << 12 << 0;
}

void TestImageTools::picker()
{
    QFETCH(int, format);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, foreground);
    QFETCH(int, background);
    ImageViewFixture f;
    f.start(format, QSize(40, 30));
    f.layout(QSize(400, 300), 4.0);
    f.setTool(QImageRender::Picker);
    if (format == QImageCanvas::Indexed) {
        f.setIndex(4, 4, 12);
        f.setIndex(9, 9, 40);
    } else {
        // A pick from an RGBA layer also ends in a palette index, so the pixel gets the exact
        // colour of entry 12.
        f.layer()->imagePtr()->setPixel(4, 4, f.panel.color(12));
        f.layer()->imagePtr()->setPixel(9, 9, f.panel.color(40));
    }
    // The press point counts, not the release point.
    f.press(4, 4, button);
    f.move(9, 9, button);
    f.release(9, 9, button);
    QCOMPARE(int(f.panel.foregroundIndex()), foreground);
    QCOMPARE(int(f.panel.backgroundIndex()), background);
}

void TestImageTools::pickerAndFillOffThePicture_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<QPoint>("pixel");
    // Valid pixels are 0 to 39 across and 0 to 29 down, so -1, 30 and 40 are the first ones
    // outside.
    QTest::newRow("picker left of it") << int(QImageRender::Picker) << QPoint(-1, 5);
    QTest::newRow("picker below it") << int(QImageRender::Picker) << QPoint(5, 30);
    QTest::newRow("fill right of it") << int(QImageRender::FloodFill) << QPoint(40, 0);
    QTest::newRow("fill above it") << int(QImageRender::FloodFill) << QPoint(3, -2);
}

void TestImageTools::pickerAndFillOffThePicture()
{
    QFETCH(int, tool);
    QFETCH(QPoint, pixel);
    ImageViewFixture f;
    startPicture(f, tool);
    // Neither index is the picture's 0, so a wrong pick would change them and a wrong fill would
    // show in painted().
    f.panel.setForegroundIndex(6);
    f.panel.setBackgroundIndex(8);
    f.click(pixel.x(), pixel.y(), Qt::LeftButton);
    f.click(pixel.x(), pixel.y(), Qt::RightButton);
    QCOMPARE(int(f.panel.foregroundIndex()), 6);
    QCOMPARE(int(f.panel.backgroundIndex()), 8);
    QVERIFY(f.painted().isEmpty());
    QCOMPARE(f.undoCount(), 0);
}

void TestImageTools::floodFill()
{
    ImageViewFixture f;
    startPicture(f, QImageRender::FloodFill);
    // The wall runs the full height, so a fill from (2, 2) has no way round it and must stop at x
    // = 19.
    for (int y = 0; y < 30; ++y)
        f.setIndex(20, y, 3); // a wall
    f.panel.setForegroundIndex(5);
    f.click(2, 2, Qt::RightButton); // every button fills with the foreground
    // Opposite corners of the left part show that the fill went all the way; the wall and the
    // first pixel beyond it show where it stopped.
    QCOMPARE(int(f.index(0, 0)), 5);
    QCOMPARE(int(f.index(19, 29)), 5);
    QCOMPARE(int(f.index(20, 10)), 3);
    QCOMPARE(int(f.index(21, 0)), 0);
    QCOMPARE(f.undoCount(), 1);
    f.canvas()->undoStack()->undo();
    QCOMPARE(int(f.index(0, 0)), 0);
}

void TestImageTools::canvasMoveFollowsTheMouse()
{
    ImageViewFixture f;
    startPicture(f, QImageRender::CanvasMove);
    const QRect before = f.view.zoomedRect();
    // Works in widget pixels, not picture pixels: 30 and -7 are no multiples of the zoom 4, so a
    // move rounded to whole picture pixels would fail.
    const QPoint start = f.at(10, 10);
    rendertest::press(f.view, start);
    rendertest::move(f.view, start + QPoint(30, -7));
    rendertest::release(f.view, start + QPoint(30, -7));
    QCOMPARE(f.view.zoomedRect(), before.translated(30, -7));
    // Unmoved, the unzoomed 40 x 30 rectangle sits at the centre of the host with its corner at
    // (180, 135). It must shift by the mouse distance itself, not by that distance divided by the
    // zoom.
    QCOMPARE(f.view.actualRect().topLeft() - QPoint(200 - 20, 150 - 15), QPoint(30, -7));
    QVERIFY(f.painted().isEmpty());
}

void TestImageTools::noLayerNoPaint()
{
    ImageViewFixture f;
    startPicture(f, QImageRender::Pen);
    f.canvas()->layers()->clear();
    // With no layer to paint on, the pen and the fill must both ignore the click, without even an
    // empty undo step.
    f.canvas()->setCurrentLayer(nullptr);
    f.click(3, 3);
    f.setTool(QImageRender::FloodFill);
    f.click(3, 3);
    QCOMPARE(f.undoCount(), 0);
}

// Provides main() with an application object, which the widgets need. The moc output is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestImageTools)
#include "tst_imagetools.moc"
