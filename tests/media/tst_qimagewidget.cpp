// The indexed image view: its size at a zoom, picking the palette index under
// the pointer, and previewing another palette.
#include "media/widgets/qimagewidget.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Pixel (x, y) holds index (x + y * w) % 256.
QImage indexed(int w, int h)
{
    QImage image(w, h, QImage::Format_Indexed8);
    // The colour table must exist before the pixels are written, because QImage rejects an index
    // beyond it.
    image.setColorCount(256);
    // The red value equals the index, so a grabbed colour tells directly which index was painted.
    for (int i = 0; i < 256; ++i)
        image.setColor(i, qRgb(i, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, uint((x + y * w) % 256));
    return image;
}

void mouse(QWidget& w, QEvent::Type type, QPointF p, Qt::MouseButton b)
{
    // As in real Qt events, a move names no causing button and reports the held one only in the
    // button state. A widget that looks at button() during a drag would see none.
    QMouseEvent e(type, p, w.mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : b, b, Qt::NoModifier);
    // Sent straight to the widget, so it needs no visible window, and a position outside its area
    // still arrives.
    QCoreApplication::sendEvent(&w, &e);
}

} // namespace

class TestQImageWidget : public QObject
{
    Q_OBJECT
private slots:
    void picking_data();
    void picking();
    void dragReportsEveryPixelWithTheButton();
    void trueColourNeverPicks();
    void colorTablePreview();
};

void TestQImageWidget::picking_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("widget");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QPoint>("pixel"); // (-1, -1): nothing picked
    // The position is divided by the zoom: 49.5 / 0.5 = 99 and 29.5 / 0.5 = 59, the last pixel.
    QTest::newRow("half size") << QSize(100, 60) << 0.5 << QSize(50, 30) << QPointF(49.5, 29.5) << QPoint(99, 59);
    // 10 * 0.25 = 2.5 is cut to a widget size of 2, and 0.2 / 0.25 = 0.8 is cut to pixel 0.
    QTest::newRow("quarter truncates") << QSize(10, 10) << 0.25 << QSize(2, 2) << QPointF(0.2, 0.2) << QPoint(0, 0);
    QTest::newRow("3x") << QSize(7, 5) << 3.0 << QSize(21, 15) << QPointF(20.9, 14.9) << QPoint(6, 4);
    QTest::newRow("3x, left edge of pixel 1") << QSize(7, 5) << 3.0 << QSize(21, 15) << QPointF(3.0, 0) << QPoint(1, 0);
    // 21.5 / 3 is about 7.2, and the last column is 6, so nothing may be reported.
    QTest::newRow("outside") << QSize(7, 5) << 3.0 << QSize(21, 15) << QPointF(21.5, 2) << QPoint(-1, -1);
}

void TestQImageWidget::picking()
{
    QFETCH(QSize, image);
    QFETCH(double, zoom);
    QFETCH(QSize, widget);
    QFETCH(QPointF, press);
    QFETCH(QPoint, pixel);
    QImageWidget w;
    // Zoom first and image second; the drag test does it the other way round. The widget has to
    // take the scaled size in either order.
    w.setZoom(float(zoom));
    w.setImage(indexed(image.width(), image.height()));
    QCOMPARE(w.size(), widget);
    QSignalSpy picked(&w, &QImageWidget::colorClicked);
    mouse(w, QEvent::MouseButtonPress, press, Qt::LeftButton);
    if (pixel.x() < 0) {
        QCOMPARE(picked.count(), 0);
        return;
    }
    QCOMPARE(picked.count(), 1);
    // For the first row that is (99 + 59 * 100) % 256 = 111.
    QCOMPARE(picked.at(0).at(0).toInt(), (pixel.x() + pixel.y() * image.width()) % 256);
    // The second argument is true for the left button and false for the right one, as the drag
    // test shows.
    QCOMPARE(picked.at(0).at(1).toBool(), true);
}

void TestQImageWidget::dragReportsEveryPixelWithTheButton()
{
    QImageWidget w;
    w.setImage(indexed(20, 1));
    w.setZoom(2);
    QSignalSpy picked(&w, &QImageWidget::colorClicked);
    mouse(w, QEvent::MouseButtonPress, QPointF(1, 1), Qt::RightButton);
    // At zoom 2 each pixel is two units wide, so x = 3, 5, 7 and 9 hit pixels 1 to 4. With the
    // press on pixel 0 that makes five reports.
    for (int x = 3; x < 10; x += 2)
        mouse(w, QEvent::MouseMove, QPointF(x, 1), Qt::RightButton);
    QCOMPARE(picked.count(), 5);
    for (int k = 0; k < picked.count(); ++k) {
        QCOMPARE(picked.at(k).at(0).toInt(), k);
        QCOMPARE(picked.at(k).at(1).toBool(), false);
    }
}

void TestQImageWidget::trueColourNeverPicks()
{
    QImageWidget w;
    // This format stores colours and no palette indexes, so there is nothing to report, though
    // zooming and painting work as usual.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::green);
    w.setImage(image);
    w.setZoom(2);
    QCOMPARE(w.size(), QSize(16, 16));
    QSignalSpy picked(&w, &QImageWidget::colorClicked);
    mouse(w, QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton);
    mouse(w, QEvent::MouseMove, QPointF(5, 3), Qt::LeftButton);
    QCOMPARE(picked.count(), 0);
    QCOMPARE(w.grab().toImage().pixelColor(15, 15), QColor(Qt::green));
}

void TestQImageWidget::colorTablePreview()
{
    QImageWidget w;
    QRGBPal blue;
    for (int i = 0; i < 256; ++i)
        blue[i] = QRGBA(0, 0, uchar(i), 255);
    w.setColorTable(blue); // no image yet: nothing
    w.setImage(indexed(4, 1));
    w.setZoom(4);
    // At zoom 4 the position 13 falls on pixel 3, which has index 3. Red shows that the palette
    // set before the image had no effect.
    QCOMPARE(w.grab().toImage().pixelColor(13, 1), QColor(3, 0, 0));
    w.setColorTable(blue);
    // The same pixel now shows entry 3 of the blue palette: the indexes stay and only their
    // colours change.
    QCOMPARE(w.grab().toImage().pixelColor(13, 1), QColor(0, 0, 3));
    // A new image brings its own colours back.
    w.setImage(indexed(4, 1));
    QCOMPARE(w.grab().toImage().pixelColor(13, 1), QColor(3, 0, 0));
}

QTEST_MAIN(TestQImageWidget)
#include "tst_qimagewidget.moc"
