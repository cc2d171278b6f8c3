// The image view: widget points to canvas pixels in both panes, the wheel
// zoom, the cached composite with its checkerboard and selection mask, and
// what a paint draws around and over the picture.
#include "imageeditor/tools/qrectseltool.h"
#include "tests/imageeditor/imageviewfixture.h"

#include <QPaintEvent>
#include <QtTest>

namespace {

// Runs the view's paint handler directly on an image, with an event that covers the whole of size,
// so the tests can read single pixels without showing a window.
QImage paintView(QImageRender& view, const QSize& size)
{
    QImage out(size, QImage::Format_RGB32);
    // Magenta is neither the background nor a frame colour in these tests, so an area that paint()
    // leaves untouched shows up as a wrong pixel.
    out.fill(Qt::magenta);
    QPainter p(&out);
    QPaintEvent e(QRect(QPoint(0, 0), size));
    view.paint(&p, &e);
    // The painter is ended before the image is returned, so none is still active on it when the
    // caller reads pixels.
    p.end();
    return out;
}

// Looks for opaque black, the colour that the frame around the picture has in
// paintFramesThePictureAndMarksThePen(). pixel() reports full alpha for Format_RGB32, so comparing
// with qRgb() is exact.
bool hasBlack(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 0, 0))
                return true;
    return false;
}

} // namespace

// Each test, and each data row, builds its own ImageViewFixture, so no zoom, tool or selection
// carries over from one to the next.
class TestQImageRender : public QObject
{
    Q_OBJECT
private slots:
    void mapToCanvas_data();
    void mapToCanvas();
    void wheelZoom_data();
    void wheelZoom();
    void transparentCompositeShowsTheChecker_data();
    void transparentCompositeShowsTheChecker();
    void compositeDarkensUnselectedPixels();
    void dragKeepsThePaneOfItsPress();
    void panesChangeWithoutMovingThePicture();
    void paintFramesThePictureAndMarksThePen();
    void paintWithoutLayerShowsOnlyTheBackground();
};

void TestQImageRender::mapToCanvas_data()
{
    QTest::addColumn<bool>("split");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("pixel");
    for (bool split : {false, true}) {
        const char* pane = split ? "split" : "zoomed only";
        // The expected pixel is offset / 4 rounded to the nearest: 2 / 4 = 0.5 gives 1, 5 / 4 =
        // 1.25 gives 1 and -3 / 4 = -0.75 gives -1. Cutting off the fraction would fail the rows
        // 2, 6 and -3.
        QTest::addRow("%s, 0", pane) << split << 0 << 0;
        QTest::addRow("%s, 1", pane) << split << 1 << 0;
        QTest::addRow("%s, 2", pane) << split << 2 << 1;
        QTest::addRow("%s, 5", pane) << split << 5 << 1;
        QTest::addRow("%s, 6", pane) << split << 6 << 2;
        QTest::addRow("%s, -3", pane) << split << -3 << -1;
    }
}

void TestQImageRender::mapToCanvas()
{
    QFETCH(bool, split);
    QFETCH(int, offset);
    QFETCH(int, pixel);
    ImageViewFixture f;
    f.start(QImageCanvas::Indexed, QSize(40, 30));
    f.layout(QSize(600, 300), 4.0, split);
    const QPoint corner = f.at(0, 0);
    QCOMPARE(f.view.mapToCanvas(corner.x() + offset, corner.y() + offset, true), QPoint(pixel, pixel));
    // The actual-size pane maps one to one.
    const QRect a = f.view.actualRect();
    // The y offset is doubled so that swapped axes are noticed. Offset -3 has to give (-3, -6):
    // points outside the picture are mapped on, not clamped to it.
    QCOMPARE(f.view.mapToCanvas(a.left() + offset, a.top() + 2 * offset, false), QPoint(offset, 2 * offset));
}

void TestQImageRender::wheelZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("expected");
    // The rows fit a factor of 1 + |delta| / 120, multiplied going forward and divided going back:
    // 2.0 * 1.25 = 2.5 and 2.5 / 1.25 = 2.0, so equal steps each way cancel out. The limits come
    // after that: 8.0 * 2 = 16 ends at 10, and 0.5 / 2 = 0.25 stays at 0.5, where the 100 pixel
    // side measures 50.
    QTest::newRow("notch forward doubles") << 1.0 << 120 << 2.0;
    QTest::newRow("notch back halves") << 2.0 << -120 << 1.0;
    QTest::newRow("back to the smallest side") << 1.0 << -120 << 0.5;
    QTest::newRow("past the smallest side") << 0.5 << -120 << 0.5;
    QTest::newRow("no delta") << 3.0 << 0 << 3.0;
    QTest::newRow("touchpad step forward") << 2.0 << 30 << 2.5;
    QTest::newRow("touchpad step back") << 2.5 << -30 << 2.0;
    QTest::newRow("at most 10") << 8.0 << 120 << 10.0;
}

void TestQImageRender::wheelZoom()
{
    QFETCH(double, zoom);
    QFETCH(int, delta);
    QFETCH(double, expected);
    ImageViewFixture f;
    f.start(QImageCanvas::Indexed, QSize(100, 120));
    f.layout(QSize(400, 300), zoom);
    rendertest::wheel(f.view, delta);
    QCOMPARE(f.canvas()->zoom(), expected);
    // The picture's rectangle has to follow the zoom at once; for 2.5 it must be 250 wide.
    QCOMPARE(f.view.zoomedRect().width(), qRound(expected * 100));
}

void TestQImageRender::transparentCompositeShowsTheChecker_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("indexed") << int(QImageCanvas::Indexed);
    QTest::newRow("rgba") << int(QImageCanvas::RGBA);
}

void TestQImageRender::transparentCompositeShowsTheChecker()
{
    QFETCH(int, format);
    ImageViewFixture f;
    // Index 0 becomes fully transparent but keeps a colour that differs from both checker colours,
    // so any of it leaking into the composite fails the comparison.
    f.grid.palette()->setColor(0, QRGBA(10, 20, 30, 0));
    // 17 x 9 is one pixel more than two cells by one cell, so column 16 and row 8 begin new cells:
    // (16, 0) must be grey and (16, 8) white.
    f.start(format, QSize(17, 9));
    const QImage& c = f.view.composite();
    QCOMPARE(c.size(), QSize(17, 9));
    QCOMPARE(c.format(), QImage::Format_RGB32);
    // Cells (0, 0), (2, 0) and (1, 1) of the eight-pixel grid are grey.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x) {
            const bool grey = (x < 8 && y < 8) || (x >= 16 && y < 8) || (x >= 8 && x < 16 && y >= 8);
            QVERIFY2(c.pixel(x, y) == QColor(grey ? Qt::lightGray : Qt::white).rgb(),
                     qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
        }
}

void TestQImageRender::compositeDarkensUnselectedPixels()
{
    ImageViewFixture f;
    f.start(QImageCanvas::Indexed, QSize(20, 10));
    // With one index everywhere, a difference between two composite pixels can only come from the
    // selection mask.
    f.layer()->imagePtr()->fill(200);
    f.setTool(QImageRender::RectSelection);
    f.layout(QSize(400, 300), 4.0);
    f.press(2, 2);
    f.move(5, 5);
    f.release(5, 5);
    const QColor picture = QColor::fromRgba(f.panel.color(200));
    const QImage& c = f.view.composite();
    QCOMPARE(c.pixelColor(3, 3), picture);
    QVERIFY(c.pixelColor(8, 3).value() < picture.value());
    // Both points lie outside the selection dragged from (2, 2) to (5, 5), on different sides of
    // it, and must be darkened equally.
    QCOMPARE(c.pixelColor(8, 3), c.pixelColor(1, 1));
}

void TestQImageRender::dragKeepsThePaneOfItsPress()
{
    ImageViewFixture f;
    f.start(QImageCanvas::Indexed, QSize(40, 30));
    f.setTool(QImageRender::RectSelection);
    f.layout(QSize(400, 200), 4.0, true);
    QCOMPARE(f.view.paneWidth(), 200);
    const QRect a = f.view.actualRect();
    // The 40 x 30 picture is centred in the left pane of 200 x 200: (200 - 40) / 2 = 80 and (200 -
    // 30) / 2 = 85.
    QCOMPARE(a, QRect(80, 85, 40, 30));

    // Pressed at actual size, released over the zoomed pane.
    rendertest::press(f.view, a.topLeft() + QPoint(1, 1));
    const QPoint over(205, 90);
    rendertest::move(f.view, over);
    // The reported cursor position follows the pane under the pointer, here the zoomed one,
    // although the drag still belongs to the other pane.
    QCOMPARE(f.view.cursorPos(), f.view.mapToCanvas(over.x(), over.y(), true));
    // The drag is measured one to one from the press at (81, 86): 205 - 81 = 124 and 90 - 86 = 4.
    // It ends at canvas pixel (125, 5), so the selection is cut at the last column, 39.
    QCOMPARE(static_cast<QRectSelTool*>(f.view.currentTool())->dragSize(), QPoint(124, 4));
    rendertest::release(f.view, over);
    // This pointer is used again after the second drag, so the test relies on the canvas changing
    // its selection in place.
    const QImageSelection* sel = f.canvas()->selection();
    QVERIFY(sel->isSelected(1, 1) && sel->isSelected(39, 5));
    QVERIFY(!sel->isSelected(0, 1) && !sel->isSelected(1, 6));

    // Pressed in the zoomed pane, the drag maps zoomed wherever it goes.
    rendertest::press(f.view, f.at(2, 2));
    rendertest::move(f.view, QPoint(100, 100));
    rendertest::release(f.view, QPoint(100, 100));
    const QPoint end = f.view.mapToCanvas(100, 100, true);
    QVERIFY(end.x() < 0);
    // The end lies left of the picture, so the selection covers columns 0 to 2. Pixel (3, 2)
    // belonged to the first selection; finding it clear shows that the second drag replaced that
    // one.
    QVERIFY(sel->isSelected(0, 2) && sel->isSelected(2, end.y()) && !sel->isSelected(3, 2));
}

void TestQImageRender::panesChangeWithoutMovingThePicture()
{
    ImageViewFixture f;
    f.start(QImageCanvas::Indexed, QSize(40, 30));
    f.layout(QSize(400, 200), 2.0, true);
    const QRect zoomed = f.view.zoomedRect();
    f.view.setPanes(false, true);
    QCOMPARE(f.view.paneWidth(), 400);
    QVERIFY(!f.view.isSplit());
    QCOMPARE(f.view.zoomedRect(), zoomed);
    // A point on the left half now lies in the zoomed pane.
    f.setTool(QImageRender::RectSelection);
    // At zoom 2 the offsets (4, 4) and (20, 8) are the pixels (2, 2) and (10, 4). Both ends count
    // as selected, and column 11 is the first one outside.
    rendertest::press(f.view, QPoint(zoomed.left() + 4, zoomed.top() + 4));
    rendertest::release(f.view, QPoint(zoomed.left() + 20, zoomed.top() + 8));
    QVERIFY(f.canvas()->selection()->isSelected(2, 2) && f.canvas()->selection()->isSelected(10, 4));
    QVERIFY(!f.canvas()->selection()->isSelected(11, 4));
    // The next resize centres the picture in the single pane.
    QResizeEvent e(QSize(400, 200), QSize(400, 200));
    // The old and new sizes are equal, so the centring must not depend on the size having changed.
    f.view.resize(&e);
    // The picture is 80 wide and covers x = 160 to 239; QRect::center() rounds 199.5 down to 199.
    QCOMPARE(f.view.zoomedRect().center().x(), 200 - 1);
}

void TestQImageRender::paintFramesThePictureAndMarksThePen()
{
    ImageViewFixture f;
    f.start(QImageCanvas::Indexed, QSize(10, 10));
    f.layer()->imagePtr()->fill(255);
    // The fill wrote straight into the layer's image, so the view is told that its cached
    // composite is out of date.
    f.view.layerChanged();
    f.setTool(QImageRender::Pen);
    f.layout(QSize(200, 100), 5.0);
    QCOMPARE(f.view.zoomedRect(), QRect(75, 25, 50, 50));
    // Moving without a button only places the pen mark; the picture keeps its single colour for
    // the checks below.
    rendertest::move(f.view, f.at(2, 2), Qt::NoButton);
    QCOMPARE(f.view.cursorPos(), QPoint(2, 2));
    const QImage shot = paintView(f.view, QSize(200, 100));
    // The alpha is forced to opaque because pixels read from the RGB32 shot have it so.
    const QRgb picture = f.panel.color(255) | 0xFF000000u;
    // The picture covers x = 75 to 124 and y = 25 to 74, so the black frame lies one pixel outside
    // it, at 74, 125 and 24, and hides no picture pixel.
    QCOMPARE(shot.pixel(74, 40), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(125, 40), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(100, 24), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(75, 40), picture);
    QCOMPARE(shot.pixel(124, 74), picture);
    // The pen frame encloses the 5 x 5 dab at (85, 35), inverting the picture.
    const QRgb inverted = qRgb(255 - qRed(picture), 255 - qGreen(picture), 255 - qBlue(picture));
    QCOMPARE(shot.pixel(84, 34), inverted);
    QCOMPARE(shot.pixel(90, 37), inverted);
    QCOMPARE(shot.pixel(87, 40), inverted);
    QCOMPARE(shot.pixel(85, 35), picture);
    QCOMPARE(shot.pixel(89, 39), picture);
}

void TestQImageRender::paintWithoutLayerShowsOnlyTheBackground()
{
    ImageViewFixture f;
    f.start(QImageCanvas::Indexed, QSize(10, 10));
    f.canvas()->layers()->clear();
    // The pen is chosen and the pointer put where its mark would be, so both the picture frame and
    // the pen mark have a chance to appear wrongly.
    f.setTool(QImageRender::Pen);
    f.layout(QSize(200, 100), 5.0, true);
    rendertest::move(f.view, f.at(2, 2), Qt::NoButton);
    const QImage shot = paintView(f.view, QSize(200, 100));
    QVERIFY(!hasBlack(shot));
    QCOMPARE(shot.pixelColor(0, 0), QColor(Qt::lightGray));
    // x = 100 is where the second of the two 100 pixel panes begins; matching a pixel well inside
    // the first pane shows that nothing marks the boundary.
    QCOMPARE(shot.pixel(100, 50), shot.pixel(10, 50));
}

QTEST_MAIN(TestQImageRender)
#include "tst_qimagerender.moc"
