// The image editor's palette panel: grid clicks become foreground or
// background choices unless the current tool takes them, the grid marks the
// foreground entry, and the swatches show the chosen colours.
#include "imageeditor/panels/imgeditcolor.h"
#include "imageeditor/tools/qpalremapwidget.h"
#include "imageeditor/tools/qreplacetool.h"
#include "tests/imageeditor/imageviewfixture.h"
#include "tests/support/widgetinput.h"

#include <QSignalSpy>
#include <QtTest>

// The tests send mouse events to the palette grid of an ImageViewFixture and read the outcome from
// the panel, the grid's marks and the replace pen's remap grid. Who gets a click depends on the
// tool set last through the fixture, so setTool() must come before clickCell(). Where start() is
// called, foreground 255 and background 0 are the values an untouched choice keeps. The swatch
// test needs no fixture and checks single pixels of a grabbed picture.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// Press and release over cell i of the 16-column grid.
void clickCell(QPaletteWidget& grid, int i, Qt::MouseButton b)
{
    // Cells are 12 pixels wide and high, and the point lies near the middle of one. Cell 37 is
    // column 5 of row 2, so the click lands at (65, 30).
    widgetinput::click(grid, QPoint((i % 16) * 12 + 5, (i / 16) * 12 + 6), b);
}

// Lists every marked entry, so that a comparison also fails on a mark left behind, not just on a
// missing one.
QList<int> marked(const QPaletteWidget& grid)
{
    QList<int> out;
    for (int i = 0; i < 256; ++i)
        if (grid.isSelected(uchar(i)))
            out << i;
    return out;
}

} // namespace

class TestImgEditPalette : public QObject
{
    Q_OBJECT
private slots:
    void gridClickChoosesAnIndex_data();
    void gridClickChoosesAnIndex();
    void backgroundLeavesTheForegroundMarked();
    void replacePenTakesTheClick_data();
    void replacePenTakesTheClick();
    void coloursComeFromTheGrid();
    void translucentSwatchShowsTheChecker_data();
    void translucentSwatchShowsTheChecker();
};

void TestImgEditPalette::gridClickChoosesAnIndex_data()
{
    // A column of this type needs the metatype declaration at the top of the file.
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("foreground");
    QTest::addColumn<int>("background");
    QTest::newRow("left") << Qt::LeftButton << 37 << 0;
    QTest::newRow("middle") << Qt::MiddleButton << 37 << 0;
    // The right button sets the background and leaves the foreground at the 255 that start() gave
    // it.
    QTest::newRow("right") << Qt::RightButton << 255 << 37;
}

void TestImgEditPalette::gridClickChoosesAnIndex()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, foreground);
    QFETCH(int, background);
    ImageViewFixture f;
    // Sixteen cells of 12 pixels make 192, the size on which clickCell's arithmetic rests.
    f.grid.resize(192, 192);
    f.start(QImageCanvas::Indexed, QSize(8, 8));
    f.setTool(QImageRender::Pen);
    clickCell(f.grid, 37, button);
    QCOMPARE(int(f.panel.foregroundIndex()), foreground);
    QCOMPARE(int(f.panel.backgroundIndex()), background);
    QCOMPARE(f.panel.foregroundSwatch()->color().rgba(), f.panel.color(uchar(foreground)));
    QCOMPARE(f.panel.backgroundSwatch()->color().rgba(), f.panel.color(uchar(background)));
    // Holds for the right button too: the mark stays on foreground 255 although cell 37 was
    // clicked.
    QCOMPARE(marked(f.grid), QList<int>{foreground});
}

void TestImgEditPalette::backgroundLeavesTheForegroundMarked()
{
    ImageViewFixture f;
    f.panel.setForegroundIndex(20);
    f.panel.setBackgroundIndex(90);
    QCOMPARE(marked(f.grid), QList<int>{20});
    // Choosing a new foreground must move the mark from 20 to 21, not add a second one.
    f.panel.setForegroundIndex(21);
    QCOMPARE(marked(f.grid), QList<int>{21});
}

// The remap entry starts as 8 to 9 and cell 64 is clicked. The left and middle buttons replace the
// source and keep target 9; the right button replaces the target and keeps source 8.
void TestImgEditPalette::replacePenTakesTheClick_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("left: source") << Qt::LeftButton << 64 << 9;
    QTest::newRow("middle: source") << Qt::MiddleButton << 64 << 9;
    QTest::newRow("right: target") << Qt::RightButton << 8 << 64;
}

void TestImgEditPalette::replacePenTakesTheClick()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, source);
    QFETCH(int, target);
    ImageViewFixture f;
    f.grid.resize(192, 192);
    f.start(QImageCanvas::Indexed, QSize(8, 8));
    f.setTool(QImageRender::ReplacePen);
    // The cast holds only because ReplacePen was made the current tool just before.
    QPalRemapWidget* remap = static_cast<QReplaceTool*>(f.view.currentTool())->remapGrid();
    remap->setRemap(3, 8, 9);
    // Rows of the remap grid are 12 pixels high, so y = 38 falls in row 3. The release makes that
    // row the one the next palette click fills; without it the checks on entry 3 would have
    // nothing to rely on.
    widgetinput::send(*remap, QEvent::MouseButtonRelease, QPoint(15, 3 * 12 + 2));
    clickCell(f.grid, 64, button);
    QCOMPARE(remap->source(3), source);
    QCOMPARE(remap->target(3), target);
    // The tool took the click, so both choices must still be those of start().
    QCOMPARE(int(f.panel.foregroundIndex()), 255);
    QCOMPARE(int(f.panel.backgroundIndex()), 0);
    // Once another tool is current the click picks again.
    f.setTool(QImageRender::Pen);
    clickCell(f.grid, 64, Qt::LeftButton);
    QCOMPARE(int(f.panel.foregroundIndex()), 64);
    // With the pen current, the same click must no longer reach the remap entry.
    QCOMPARE(remap->source(3), source);
}

void TestImgEditPalette::coloursComeFromTheGrid()
{
    ImageViewFixture f;
    // The spy has to exist before the colour is set, or the signal would go uncounted.
    QSignalSpy changed(&f.panel, &QImagePalette::paletteChanged);
    f.grid.palette()->setColor(5, QRGBA(1, 2, 3, 4));
    QCOMPARE(changed.count(), 1);
    // QRgb keeps alpha in its top byte, so (1, 2, 3, 4) reads as 04 01 02 03.
    QCOMPARE(f.panel.color(5), QRgb(0x04010203));
    QCOMPARE(f.panel.colors(), f.grid.colors());
    QCOMPARE(f.panel.colors()[5], QRGBA(1, 2, 3, 4));
    // The fixture's entry 100 is (100, 255 - 100, 100 / 2), exactly this colour, so the nearest
    // index is certain.
    QCOMPARE(int(f.panel.nearestIndex(QColor(100, 155, 50))), 100);
    QRGBA copy[256];
    f.panel.copyPalette(copy);
    QCOMPARE(copy[5], QRGBA(1, 2, 3, 4));
    QCOMPARE(copy[200], QRGBA(200, 55, 100, 255));
    // The replace pen's grid follows the palette's table as it moves.
    QPalRemapWidget* remap = static_cast<QReplaceTool*>(f.view.tool(QImageRender::ReplacePen))->remapGrid();
    QCOMPARE(remap->colors(), f.grid.colors());
    f.grid.palette()->setColor(6, QRGBA(9, 9, 9, 255));
    // Compared again after a second change, so that colours the remap grid had merely taken once
    // would show up as stale.
    QCOMPARE(remap->colors(), f.grid.colors());
    QCOMPARE(remap->colors()[6], QRGBA(9, 9, 9, 255));
}

void TestImgEditPalette::translucentSwatchShowsTheChecker_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("checker");
    QTest::newRow("half") << 128 << true;
    QTest::newRow("clear") << 0 << true;
    QTest::newRow("opaque") << 255 << false;
}

void TestImgEditPalette::translucentSwatchShowsTheChecker()
{
    QFETCH(int, alpha);
    QFETCH(bool, checker);
    ImgEditColor swatch;
    // The sampled points depend on this size: x = 31 is the last column, where the right edge is
    // drawn.
    swatch.resize(32, 16);
    QCOMPARE(swatch.height(), 16);
    swatch.setColor(qRgba(200, 0, 0, alpha));
    const QImage shot = swatch.grab().toImage();
    // (2, 2) lies in a grey square of the checker, (6, 2) in a white one.
    QCOMPARE(shot.pixelColor(2, 2) != shot.pixelColor(6, 2), checker);
    // One row of squares further down the order is reversed, so (6, 6) is grey and (2, 6) white.
    QCOMPARE(shot.pixelColor(6, 6) != shot.pixelColor(2, 6), checker);
    // True for each row of the table: diagonal squares share their shade, and an opaque colour
    // covers both alike.
    QCOMPARE(shot.pixelColor(2, 2) == shot.pixelColor(6, 6), true);
    // The exact colour can be asked for only when opaque, since otherwise the checker is mixed
    // into it.
    if (!checker)
        QCOMPARE(shot.pixelColor(6, 6), QColor(200, 0, 0));
    // The sunken edge: dark at the top and left, white at the bottom and right.
    QCOMPARE(shot.pixelColor(5, 0), QColor(128, 128, 128));
    QCOMPARE(shot.pixelColor(31, 5), QColor(Qt::white));
}

QTEST_MAIN(TestImgEditPalette)
#include "tst_imgeditpalette.moc"
