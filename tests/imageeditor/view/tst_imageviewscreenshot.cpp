// The image view with its tools and palette panel, assembled as the image
// editor window assembles them, on the sample character's standing sprite:
// a rectangle selection and a pen stroke through the host widget's own
// events at zoom 4, saved as "imageview-kfm-zoom4.png" in the working
// folder for a look by eye.
#include "imageeditor/layers/qimagelayer.h"
#include "imageeditor/panels/imgeditcolor.h"
#include "imageeditor/panels/imgeditpalette.h"
#include "imageeditor/tools/qbasepentool.h"
#include "imageeditor/view/qimagerender.h"
#include "media/render/qrenderwidget.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/qsprites.h"
#include "core/base/qmessages.h"
#include "tests/support/testdata.h"
#include "tests/support/widgetinput.h"

#include <QBoxLayout>
#include <QDir>
#include <QSlider>
#include <QStackedLayout>
#include <QtTest>

using widgetinput::send;

class TestImageViewScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void standingSprite();
};

void TestImageViewScreenshot::standingSprite()
{
    PARVANE_REQUIRE_TESTDATA(sff, "mugen/chars/kfm/kfm.sff");
    QMessages messages;
    QSprites sprites(&messages, 0, false);
    QVERIFY(sprites.loadSff(sff, true, false));
    const int stand = sprites.find(0, 0, 0);
    QVERIFY(stand >= 0);
    const QImage sprite = sprites.image(uint(stand));
    QCOMPARE(sprite.format(), QImage::Format_Indexed8);

    // The window's parts: palette grid, panel, view, host, option widgets.
    auto* root = new QWidget;
    auto* grid = new QPaletteWidget;
    grid->setFixedSize(192, 192);
    auto* panel = new ImgEditPalette(grid);
    auto* view = new QImageRender(panel);
    auto* host = new QRenderWidget(view);
    host->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* options = new QWidget;
    options->setLayout(view->toolStack());
    auto* bar = new QVBoxLayout;
    bar->addWidget(panel->foregroundSwatch());
    bar->addWidget(panel->backgroundSwatch());
    bar->addWidget(options);
    bar->addStretch();
    auto* side = new QVBoxLayout;
    side->addWidget(grid);
    side->addStretch();
    auto* layout = new QHBoxLayout(root);
    layout->addLayout(bar);
    layout->addWidget(host, 1);
    layout->addLayout(side);
    view->createTools();
    view->setTool(QImageRender::CanvasMove);
    panel->setCurrentTool(view->currentTool());
    view->setPanes(true, true);
    root->resize(1040, 640);
    root->show();
    QVERIFY(QTest::qWaitForWindowExposed(root));

    // Opened as the window opens a sprite.
    QImageCanvas* canvas = view->canvas();
    canvas->layers()->clear();
    canvas->setFormat(QImageCanvas::Indexed, true);
    QRGBPal pal;
    for (int i = 0; i < 256; ++i)
        pal[i] = QRGBA(0, 0, 0, 0);
    QRGBPalette::fromColorTable(sprite.colorTable(), pal);
    grid->palette()->setData(pal.bytes());
    canvas->setSize(sprite.size(), QImageAnchor::center(), true);
    QImageLayer* layer = canvas->addLayer(&sprite);
    layer->setName(QStringLiteral("0,0"), true);
    canvas->undoStack()->clear();
    panel->setBackgroundIndex(0);
    panel->setForegroundIndex(255);
    canvas->setCurrentLayer(layer);
    canvas->setZoom(4.0);
    QCOMPARE(view->composite().size(), sprite.size());

    const int offset = view->paneWidth();
    const QRect zoomed = view->zoomedRect();
    const auto at = [&](int x, int y) { return QPoint(offset + zoomed.left() + 4 * x, zoomed.top() + 4 * y); };

    // A rectangle over the upper body, dragged up-left.
    const QRect selected(QPoint(10, 20), QPoint(45, 60));
    view->setTool(QImageRender::RectSelection);
    panel->setCurrentTool(view->currentTool());
    send(*host, QEvent::MouseButtonPress, at(45, 60), Qt::LeftButton);
    send(*host, QEvent::MouseMove, at(30, 40), Qt::LeftButton);
    send(*host, QEvent::MouseMove, at(10, 20), Qt::LeftButton);
    send(*host, QEvent::MouseButtonRelease, at(10, 20), Qt::LeftButton);
    QVERIFY(canvas->selection()->isSelected(10, 20) && canvas->selection()->isSelected(45, 60));
    QVERIFY(!canvas->selection()->isSelected(9, 20) && !canvas->selection()->isSelected(45, 61));

    // A pen stroke of size 3 across the selection and beyond it, in the
    // colour of a grid cell clicked with the middle button.
    view->setTool(QImageRender::Pen);
    panel->setCurrentTool(view->currentTool());
    const int cell = 25;
    const QPoint cellPoint((cell % 16) * 12 + 5, (cell / 16) * 12 + 5);
    widgetinput::click(*grid, cellPoint, Qt::MiddleButton);
    QCOMPARE(int(panel->foregroundIndex()), cell);
    static_cast<QBasePenTool*>(view->currentTool())->sizeSlider()->setValue(3);
    const QImage before = layer->image();
    send(*host, QEvent::MouseButtonPress, at(0, 40), Qt::LeftButton);
    send(*host, QEvent::MouseMove, at(sprite.width() - 1, 40), Qt::LeftButton);
    send(*host, QEvent::MouseButtonRelease, at(sprite.width() - 1, 40), Qt::LeftButton);
    QCOMPARE(canvas->undoStack()->count(), 1);
    for (int y = 40; y < 43; ++y)
        for (int x = 0; x < sprite.width(); ++x) {
            const uchar expected = selected.contains(x, y) ? uchar(cell) : before.constScanLine(y)[x];
            QCOMPARE(int(layer->image().constScanLine(y)[x]), int(expected));
        }
    // The mouse rests over the shoulder: the pen frame marks it.
    send(*host, QEvent::MouseMove, at(30, 30), Qt::NoButton);
    QCOMPARE(view->cursorPos(), QPoint(30, 30));
    QCOMPARE(host->cursor().shape(), Qt::BlankCursor);

    const QImage shot = root->grab().toImage();
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("imageview-kfm-zoom4.png"));
    QVERIFY(shot.save(file));
    qInfo("screenshot: %s", qPrintable(file));

    delete view;
    delete panel;
    delete root;
}

QTEST_MAIN(TestImageViewScreenshot)
#include "tst_imageviewscreenshot.moc"
