// The two-layer preview of the state wizards, headless: its defaults, the
// wheel, the zoom guard, the screen scale, the layout of flipped and scaled
// frames, the drags, the second layer's flips and the blended painting.
#include "media/render/qsproffrender.h"
#include "rendertestsupport.h"
#include "tests/sprites/spritetestutil.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace rendertest;

namespace {

// The two sprite colours differ in each channel from one another and from the (200, 100, 50)
// background that Scene sets, so one painted pixel is enough to tell body, marked corner and
// canvas apart.
const QRGBA body(100, 60, 80, 255);
const QRGBA corner(10, 200, 30, 255);

// A width x height sprite of colour 1 with colour 2 in its top-left pixel.
QImage markedSprite(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    // Qt refuses setPixel with an index outside the colour table of an Indexed8 image, so the
    // table must get its entries before the mark is written.
    image.setColorCount(256);
    image.fill(1);
    // One marked corner is enough to read a flip: it lands top right when mirrored horizontally,
    // bottom left when mirrored vertically and bottom right when both apply.
    image.setPixel(0, 0, 2);
    return image;
}

// Two layers over one archive: sprite 0,0 (10 x 6, axis 3,2) for layer 0
// and sprite 1,0 (given size, axis 1,1) for layer 1, each shown by frame 0
// of its own action.
struct Scene
{
    // The declaration order matters. The sprites take a pointer to the messages, and the renderer
    // is handed pointers to sprites and animations, so it is declared last and destroyed first.
    QMessages messages;
    QSprites sprites{&messages, 0, false};
    QAnimations animations{nullptr};
    QSprOffRender renderer;

    // The argument sizes layer 1's sprite only. The constructor calls no setLayerFrame, so a test
    // can still change frames with setFrame and then load them with show().
    explicit Scene(QSize second = QSize(8, 8))
    {
        QRGBPal pal;
        pal[0] = QRGBA(9, 9, 9, 0);
        pal[1] = body;
        pal[2] = corner;
        sprites.addPalette(pal.bytes(), false, 1, 1);
        spritetest::addSprite(sprites, 0, 0, markedSprite(10, 6), 0, 3, 2);
        spritetest::addSprite(sprites, 1, 0, markedSprite(second.width(), second.height()), 0, 1, 1);
        makeAction(animations, 1);
        makeAction(animations, 1);
        for (int action = 0; action < 2; ++action) {
            // The frame is read, changed and stored back, which keeps the other values makeAction
            // gave it. Setting the group to the action number makes action 1 name sprite 1,0
            // instead of 0,0.
            AnimFrameData d = animations.frame(action, 0);
            d.group = qint16(action);
            animations.setFrame(action, 0, d);
        }
        for (quint8 layer = 0; layer < 2; ++layer) {
            renderer.setLayerSprites(layer, &sprites);
            renderer.setLayerAnimations(layer, &animations);
        }
        // No picture and no crosshairs in the way of the colours.
        renderer.setBackground(QColor(200, 100, 50), QColor(200, 100, 50), 5, QString());
        // Tests that grab or measure crosshairs load type 0 again after building the scene.
        renderer.loadCrosshairs(2, QString(), QString());
        // Height 480 over the local height 240 given below makes the screen scale 2, so at zoom 1
        // a 10 x 6 sprite covers 20 x 12 view pixels. The rectangles expected further down rest on
        // this.
        renderer.setResolution(640, 480);
        for (quint8 layer = 0; layer < 2; ++layer)
            renderer.setLayerScale(layer, 320, 240, 1, 1, false);
        renderer.setLayerAnimation(0, 0);
        renderer.setLayerAnimation(1, 1);
    }

    // Arguments left out put the flip and the offset back to 0, while the group and the remaining
    // frame values are kept. Only the animation data changes, so call show() afterwards to make
    // the renderer load it.
    void setFrame(int action, int trans, int src, int dst, int flip = 0, int x = 0, int y = 0)
    {
        AnimFrameData d = animations.frame(action, 0);
        d.trans = qint8(trans);
        d.src = quint16(src);
        d.dst = quint16(dst);
        d.flip = qint8(flip);
        d.x = x;
        d.y = y;
        animations.setFrame(action, 0, d);
    }

    void show()
    {
        renderer.setLayerFrame(0, 0);
        renderer.setLayerFrame(1, 0);
        renderer.refresh();
    }

    // Plays the host: the renderer learns its size from a resize event and then paints. The
    // default width leaves room for layer 1 at offset 60, which starts at 250 + 60 x 2 - 1 x 2 =
    // 368 and, with a sprite 10 wide, ends at 387.
    QImage paint(QSize size = QSize(400, 320))
    {
        QResizeEvent resize(size, QSize());
        renderer.resize(&resize);
        QImage out(size, QImage::Format_ARGB32_Premultiplied);
        // A pixel the renderer leaves alone reads back as black, which is none of the scene's
        // colours, so a gap in the painting cannot pass for background.
        out.fill(Qt::transparent);
        QPainter p(&out);
        QPaintEvent e(out.rect());
        renderer.paint(&p, &e);
        p.end();
        return out;
    }
};

// Ten notches down reach level 0 from wherever the zoom stood, since the levels end at 9; the
// notches up then count from a known place. Level 3, for example, is 0 plus 360 / 120, which is
// zoom 2. It sends real wheel events, so the layout follows but no frame is loaded.
void setLevel(QSprOffRender& r, int level)
{
    wheel(r, -120 * 10);
    wheel(r, 120 * level);
}

} // namespace

// Each test builds its own renderer or Scene, so zoom, offset and drag state do not leak from one
// test or data row into the next. Only the cache filters are shared: they exist from before the
// first test until after the last.
class TestSprOffRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void defaults();
    void wheelSaturatesAndAddsUpPartialNotches();
    void zoomGuard_data();
    void zoomGuard();
    void screenScale_data();
    void screenScale();
    void layoutOfFlippedScaledFrames();
    void paintPutsPixelsWhereLayoutSays();
    void drags_data();
    void drags();
    void cursorFollowsTheHit();
    void secondLayerFlipCombinesByExclusiveOr();
    void outOfRangeClearsTheLayer();
    void crosshairsAndBackground();
    void blending_data();
    void blending();
};

void TestSprOffRender::defaults()
{
    QSprOffRender r;
    QCOMPARE(r.zoom(), 1.0f);
    // Zoom 1 is level 2 because two levels lie below it, 0.25 and 0.5.
    QCOMPARE(r.zoomLevel(), quint8(2));
    QCOMPARE(r.origin(), QPoint(250, 250));
    QCOMPARE(r.offset(), QPointF(0, 0));
    // The screen scale stays 0 until setLayerScale computes one. From then on even a missing
    // resolution gives 1, as the screenScale rows show.
    QCOMPARE(r.screenScale(), 0.0f);
    QVERIFY(r.layerData(0).image.isNull());
    // Type 0 crosshairs from the start.
    QCOMPARE(r.layerData(0).cross.size(), QSize(15, 15));
    QCOMPARE(r.layerData(1).cross.size(), QSize(15, 15));
    // Both crosshairs have the same size, so only comparing the pictures shows that each layer got
    // its own.
    QVERIFY(r.layerData(0).cross != r.layerData(1).cross);
}

void TestSprOffRender::wheelSaturatesAndAddsUpPartialNotches()
{
    QSprOffRender r;
    // From level 2, seven notches reach the top level 9. The other thirteen are dropped, not saved
    // up: otherwise the twenty notches down that follow could not arrive at level 0.
    wheel(r, 120 * 20);
    QCOMPARE(r.zoom(), 8.0f);
    wheel(r, 120);
    QCOMPARE(r.zoomLevel(), quint8(9));
    wheel(r, -120 * 20);
    QCOMPARE(r.zoom(), 0.25f);
    wheel(r, -120);
    QCOMPARE(r.zoomLevel(), quint8(0));
    // A fine wheel: half notches do nothing until they make one.
    wheel(r, 60);
    QCOMPARE(r.zoomLevel(), quint8(0));
    wheel(r, 60);
    QCOMPARE(r.zoomLevel(), quint8(1));
    wheel(r, 119);
    QCOMPARE(r.zoomLevel(), quint8(1));
    wheel(r, 1);
    QCOMPARE(r.zoomLevel(), quint8(2));
    // Downward remainders add up as well: -30 and -90 make one whole notch, which takes level 2 to
    // 1.
    wheel(r, -30);
    wheel(r, -90);
    QCOMPARE(r.zoomLevel(), quint8(1));
}

// The guard wants the smaller side of a sprite to cover at least one pixel at the current zoom. A
// side of 3 gives 0.75 at 0.25 and 1.5 at 0.5, so level 1 will do; a side of 1 needs level 2; a
// side of 4 gives exactly 1 at level 0. It raises the level and never lowers it. An empty layer is
// treated like a side of 1.
void TestSprOffRender::zoomGuard_data()
{
    QTest::addColumn<QSize>("second");  // the second layer's sprite; empty: no second layer
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("after");
    QTest::newRow("3 wide at 0.25 goes to 0.5") << QSize(3, 8) << 0 << 1;
    QTest::newRow("3 wide at 0.5 stays") << QSize(3, 8) << 1 << 1;
    QTest::newRow("1 high at 0.25 goes to 1") << QSize(8, 1) << 0 << 2;
    QTest::newRow("1 high at 0.5 goes to 1") << QSize(8, 1) << 1 << 2;
    QTest::newRow("4 and more at 0.25 stays") << QSize(4, 4) << 0 << 0;
    QTest::newRow("empty layer at 0.25 goes to 1") << QSize() << 0 << 2;
    QTest::newRow("empty layer at 0.5 goes to 1") << QSize() << 1 << 2;
    QTest::newRow("empty layer at 2 stays") << QSize() << 3 << 3;
}

void TestSprOffRender::zoomGuard()
{
    QFETCH(QSize, second);
    QFETCH(int, level);
    QFETCH(int, after);
    // An empty size cannot build a sprite, so those rows use an 8 x 8 one and then take layer 1's
    // animations away to empty the layer.
    Scene scene(second.isEmpty() ? QSize(8, 8) : second);
    if (second.isEmpty())
        scene.renderer.setLayerAnimations(1, nullptr);
    scene.renderer.setLayerFrame(0, 0);
    scene.renderer.setLayerFrame(1, 0);
    setLevel(scene.renderer, level);
    // The wheel does not run the guard; the next frame load does.
    QCOMPARE(int(scene.renderer.zoomLevel()), level);
    // Layer 0 is the one reloaded, although its 10 x 6 sprite would pass at 0.25 (6 x 0.25 = 1.5).
    // The level still rises on account of layer 1, so the guard has to look at both layers
    // whichever of them is loaded.
    scene.renderer.setLayerFrame(0, 0);
    QCOMPARE(int(scene.renderer.zoomLevel()), after);
}

// Normally the scale is resolution height over local height, 480 / 240 = 2. The wide rows agree
// with a 16:9 height taken from the width instead: 640 x 9 / 16 = 360, and 360 / 240 = 1.5. A
// local height of 0 or less is replaced before it can become a divisor.
void TestSprOffRender::screenScale_data()
{
    QTest::addColumn<QSize>("resolution");
    QTest::addColumn<int>("localHeight");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<float>("scale");
    QTest::newRow("640x480 over 240") << QSize(640, 480) << 240 << false << 2.0f;
    QTest::newRow("640x480 wide") << QSize(640, 480) << 240 << true << 1.5f;
    QTest::newRow("1280x720 wide") << QSize(1280, 720) << 240 << true << 3.0f;
    QTest::newRow("320x240 over 480") << QSize(320, 240) << 480 << false << 0.5f;
    QTest::newRow("local height 0 counts as 240") << QSize(640, 480) << 0 << false << 2.0f;
    QTest::newRow("negative local height counts as 240") << QSize(640, 480) << -5 << false << 2.0f;
    QTest::newRow("no resolution yet counts as 1") << QSize(0, 0) << 240 << true << 1.0f;
}

void TestSprOffRender::screenScale()
{
    QFETCH(QSize, resolution);
    QFETCH(int, localHeight);
    QFETCH(bool, wide);
    QFETCH(float, scale);
    QSprOffRender r;
    r.setResolution(resolution.width(), resolution.height());
    r.setLayerScale(1, 320, localHeight, 0.5f, 2.0f, wide);
    QCOMPARE(r.screenScale(), scale);
    // A layer stores its own scale already multiplied by the screen scale, so for 1280 x 720 the x
    // value is 0.5 x 3 = 1.5.
    QCOMPARE(r.layerData(1).xscale, 0.5f * scale);
    QCOMPARE(r.layerData(1).yscale, 2.0f * scale);
    QVERIFY(qIsFinite(r.layerData(1).xscale));
    // Renderer-wide: the last call decides the screen scale.
    r.setLayerScale(0, 320, 240, 1, 1, false);
    QCOMPARE(r.screenScale(), resolution.height() > 0 ? resolution.height() / 240.0f : 1.0f);
}

void TestSprOffRender::layoutOfFlippedScaledFrames()
{
    // Screen scale 2; layer 0 flipped horizontally with frame offset (1, -2),
    // layer 1 unflipped with offset (1, -2), 10 x 5 units to the right and down.
    Scene scene(QSize(10, 6));
    scene.setFrame(0, 0, 0, 0, 2, 1, -2);
    scene.setFrame(1, 0, 0, 0, 0, 1, -2);
    scene.renderer.loadCrosshairs(0, QString(), QString());
    // The offset counts units before screen scaling, so (10, 5) puts layer 1's axis 20 view pixels
    // right of and 10 below the origin.
    scene.renderer.setOffset(10, 5);
    scene.show();
    // These references stay in use across the zoom change below and show the new layout without
    // being fetched again.
    const SprOffRenderData& first = scene.renderer.layerData(0);
    const SprOffRenderData& second = scene.renderer.layerData(1);
    // px = 10 - 1 - 3 = 6 (flipped), py = 2: ((6 - 1) x 2, (2 + 2) x 2).
    QCOMPARE(first.drawOffset, QPoint(10, 8));
    // The rectangle is the origin minus drawOffset, 250 - 10 and 250 - 8, and its size is 10 x 6
    // times the screen scale.
    QCOMPARE(first.spriteRect, QRect(240, 242, 20, 12));
    // The crosshair ignores the screen scale and keeps its 15 pixels, centred on the origin: 250 -
    // 7 = 243.
    QCOMPARE(first.crossRect, QRect(243, 243, 15, 15));
    // Axis 1 at the origin + (20, 10); px = 1, py = 1.
    QCOMPARE(second.drawOffset, QPoint(0, 6));
    QCOMPARE(second.spriteRect, QRect(270, 254, 20, 12));
    QCOMPARE(second.crossRect, QRect(263, 253, 15, 15));

    // Zoom 2: the crosshair doubles and shifts by half a zoomed pixel.
    setLevel(scene.renderer, 3);
    // Zoom applies to the whole view from its top-left corner, positions as well as sizes: 240 and
    // 242 become 480 and 484. The crosshair starts at 500 + 1 - 15 = 486.
    QCOMPARE(first.spriteRect, QRect(480, 484, 40, 24));
    QCOMPARE(first.crossRect, QRect(486, 486, 30, 30));
    QCOMPARE(second.spriteRect, QRect(540, 508, 40, 24));
}

void TestSprOffRender::paintPutsPixelsWhereLayoutSays()
{
    Scene scene(QSize(10, 6));
    scene.setFrame(0, 0, 0, 0, 2, 1, -2);
    // Offset 60 moves layer 1 clear of layer 0, so each sampled pixel belongs to one sprite.
    scene.renderer.setOffset(60, 0);
    scene.show();
    const QImage shot = scene.paint();
    const QRect rect = scene.renderer.layerData(0).spriteRect;
    // Flipped horizontally: the marked corner is at the right, two view pixels a sprite pixel.
    QCOMPARE(QColor(shot.pixel(rect.right() - 1, rect.top())), QColor(10, 200, 30));
    QCOMPARE(QColor(shot.pixel(rect.right(), rect.top() + 1)), QColor(10, 200, 30));
    QCOMPARE(QColor(shot.pixel(rect.left(), rect.top())), QColor(100, 60, 80));
    QCOMPARE(QColor(shot.pixel(rect.right() - 2, rect.top())), QColor(100, 60, 80));
    QCOMPARE(QColor(shot.pixel(rect.left() - 1, rect.top())), QColor(200, 100, 50));
    QCOMPARE(QColor(shot.pixel(rect.left(), rect.bottom() + 1)), QColor(200, 100, 50));
    // The second layer, not flipped, has its corner top-left.
    const QRect other = scene.renderer.layerData(1).spriteRect;
    QCOMPARE(QColor(shot.pixel(other.topLeft())), QColor(10, 200, 30));
}

// Pointer moves are divided by the zoom to get view pixels, and by the screen scale 2 as well to
// get offset units. Dragging layer 0 by 10 at zoom 2 moves the origin by 5 and the offset by -2.5,
// so layer 1 stays where it was. Dragging layer 1 changes the offset alone. A background drag
// moves origin and picture by the raw pointer distance.
void TestSprOffRender::drags_data()
{
    QTest::addColumn<int>("grab");    // hit code of the press point
    QTest::addColumn<QPoint>("move");
    QTest::addColumn<int>("level");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<QPoint>("origin");
    QTest::addColumn<QPoint>("background");
    QTest::addColumn<int>("emitted");
    // These must match what drags() sets up: offset (60, 0), the default origin, and a picture at
    // 863 - 853 = 10 and 500 - 480 = 20.
    const QPointF start(60, 0);
    const QPoint origin(250, 250);
    const QPoint bg(10, 20);
    QTest::newRow("first sprite, zoom 2") << 2 << QPoint(10, 0) << 3 << start - QPointF(2.5, 0)
                                          << origin + QPoint(5, 0) << bg << 1;
    QTest::newRow("first cross, zoom 2") << 1 << QPoint(0, 10) << 3 << start - QPointF(0, 2.5)
                                         << origin + QPoint(0, 5) << bg << 1;
    // Rounding goes down, not towards zero: -3 / 2 gives -2 while 3 / 2 gives 1. The offset is
    // then taken from the rounded origin step, 2 / 2 = 1 and -1 / 2 = -0.5, so layer 1 does not
    // creep.
    QTest::newRow("first sprite, odd at zoom 2 rounds down") << 2 << QPoint(-3, 3) << 3
                                                             << start + QPointF(1, -0.5) << origin + QPoint(-2, 1) << bg
                                                             << 1;
    QTest::newRow("first cross, zoom 0.5") << 1 << QPoint(3, 0) << 1 << start - QPointF(3, 0)
                                            << origin + QPoint(6, 0) << bg << 1;
    QTest::newRow("second sprite, zoom 2") << 4 << QPoint(10, 0) << 3 << start + QPointF(2.5, 0) << origin << bg
                                           << 1;
    QTest::newRow("second cross, zoom 1") << 3 << QPoint(20, -4) << 2 << start + QPointF(10, -2) << origin << bg
                                          << 1;
    QTest::newRow("background, zoom 2") << 0 << QPoint(10, 4) << 3 << start << origin + QPoint(10, 4)
                                        << bg + QPoint(10, 4) << 0;
}

void TestSprOffRender::drags()
{
    QFETCH(int, grab);
    QFETCH(QPoint, move);
    QFETCH(int, level);
    QFETCH(QPointF, offset);
    QFETCH(QPoint, origin);
    QFETCH(QPoint, background);
    QFETCH(int, emitted);
    Scene scene;
    scene.renderer.loadCrosshairs(0, QString(), QString());
    scene.renderer.setOffset(60, 0);
    scene.show();
    QResizeEvent resize(QSize(863, 500), QSize());  // the 853 x 480 picture at (10, 20)
    scene.renderer.setBackground(Qt::black, Qt::black, 0, QString());
    scene.renderer.resize(&resize);
    setLevel(scene.renderer, level);
    const SprOffRenderData& first = scene.renderer.layerData(0);
    const SprOffRenderData& second = scene.renderer.layerData(1);
    // Indexed by hit code. A crosshair's centre also lies over its sprite and the crosshair wins
    // there, so the sprites are grabbed at their bottom-right corner, which sticks out from under
    // it.
    const QPoint points[5] = {QPoint(2, 2), first.crossRect.center(), first.spriteRect.bottomRight(),
                              second.crossRect.center(), second.spriteRect.bottomRight()};
    const QPoint at = points[grab];
    QCOMPARE(scene.renderer.hitTest(at), grab);
    // The spy starts after setOffset and the zooming, so it counts only what the drag emits.
    QSignalSpy moved(&scene.renderer, &QSprOffRender::offsetChanged);
    press(scene.renderer, at);
    // The namespace is spelled out because the fetched variable `move` hides the helper of that
    // name.
    rendertest::move(scene.renderer, at + move);
    QCOMPARE(scene.renderer.offset(), offset);
    QCOMPARE(scene.renderer.origin(), origin);
    QCOMPARE(scene.renderer.backgroundPosition(), background);
    QCOMPARE(moved.count(), emitted);
    if (emitted)
        QCOMPARE(moved.at(0).at(0).toPointF(), offset);
    // After the release, moves only change the cursor.
    release(scene.renderer, at + move);
    rendertest::move(scene.renderer, at + move + QPoint(7, 7), Qt::NoButton);
    QCOMPARE(scene.renderer.offset(), offset);
    QCOMPARE(moved.count(), emitted);
}

void TestSprOffRender::cursorFollowsTheHit()
{
    Scene scene;
    scene.renderer.setOffset(60, 0);
    scene.show();
    QWidget host;
    host.resize(400, 300);
    scene.renderer.widget = &host;
    const QPoint onSprite = scene.renderer.layerData(1).spriteRect.center();
    rendertest::move(scene.renderer, QPoint(1, 1), Qt::NoButton);
    QCOMPARE(host.cursor().shape(), Qt::OpenHandCursor);
    rendertest::move(scene.renderer, onSprite, Qt::NoButton);
    QCOMPARE(host.cursor().shape(), Qt::SizeAllCursor);
    // A drag keeps what it took at the press, wherever the pointer goes.
    press(scene.renderer, QPoint(1, 1));
    rendertest::move(scene.renderer, onSprite);
    QCOMPARE(host.cursor().shape(), Qt::ClosedHandCursor);
    release(scene.renderer, onSprite);
    QCOMPARE(host.cursor().shape(), Qt::OpenHandCursor);
}

void TestSprOffRender::secondLayerFlipCombinesByExclusiveOr()
{
    Scene scene(QSize(4, 3));
    scene.setFrame(1, 0, 0, 0, 3);
    scene.show();
    scene.renderer.setSecondLayerFlip(true, false);
    // Horizontal is bit 2 and vertical bit 1, so the frame's 3 combined with a horizontal flip is
    // 3 xor 2 = 1.
    QCOMPARE(int(scene.renderer.layerInfo(1).frame.flip), 1);
    // Mirrored vertically only: the marked pixel is at the bottom left.
    const QImage& image = scene.renderer.layerData(1).image;
    QCOMPARE(image.pixelIndex(0, 2), 2);
    QCOMPARE(image.pixelIndex(3, 0), 1);
    QCOMPARE(image.pixelIndex(0, 0), 1);
    // Again: the frame is reloaded first, so the flips never pile up.
    scene.renderer.setSecondLayerFlip(true, false);
    // Applied to the previous result instead of the stored frame, the second call would give 1 xor
    // 2 = 3.
    QCOMPARE(int(scene.renderer.layerInfo(1).frame.flip), 1);
    scene.renderer.setSecondLayerFlip(false, false);
    QCOMPARE(int(scene.renderer.layerInfo(1).frame.flip), 3);
    QCOMPARE(scene.renderer.layerData(1).image.pixelIndex(3, 2), 2);
    // The first layer is never mirrored by it.
    QCOMPARE(int(scene.renderer.layerInfo(0).frame.flip), 0);
    QCOMPARE(scene.renderer.layerData(0).image.pixelIndex(0, 0), 2);
}

void TestSprOffRender::outOfRangeClearsTheLayer()
{
    Scene scene;
    scene.show();
    QVERIFY(!scene.renderer.layerData(1).image.isNull());
    scene.renderer.setLayerFrame(1, 5);
    QVERIFY(scene.renderer.layerData(1).image.isNull());
    QCOMPARE(scene.renderer.layerInfo(1).size.width, quint16(0));
    // Only actions 0 and 1 exist. A bad action number clears the picture and falls back to action
    // 0, so the number kept is one that exists.
    scene.renderer.setLayerAnimation(0, 9);
    QVERIFY(scene.renderer.layerData(0).image.isNull());
    QCOMPARE(scene.renderer.layerData(0).action, 0u);
    // A frame naming a sprite the archive lacks shows nothing.
    AnimFrameData d = scene.animations.frame(1, 0);
    d.group = 77;
    scene.animations.setFrame(1, 0, d);
    // Frame 5 had cleared this layer, so the action is chosen anew before the edited frame is
    // loaded.
    scene.renderer.setLayerAnimation(1, 1);
    scene.renderer.setLayerFrame(1, 0);
    QVERIFY(scene.renderer.layerData(1).image.isNull());
    QVERIFY(scene.renderer.layerData(1).spriteRect.isEmpty());
    // Even the corner of an empty rectangle counts as background, so an empty layer cannot be
    // grabbed.
    QCOMPARE(scene.renderer.hitTest(scene.renderer.layerData(1).spriteRect.topLeft()), 0);
    // Both layers are empty by now; painting has to get through null images.
    scene.paint();
}

void TestSprOffRender::crosshairsAndBackground()
{
    QSprOffRender r;
    r.loadCrosshairs(1, QString(), QString());
    QCOMPARE(r.layerData(0).cross.size(), QSize(25, 25));
    // Loading type 0 first replaces the 25 x 25 set, so the size found after the unknown type 3 is
    // not one left over from type 1.
    r.loadCrosshairs(0, QString(), QString());
    r.loadCrosshairs(3, QStringLiteral("/no/such.png"), QString());
    QCOMPARE(r.layerData(0).cross.size(), QSize(15, 15));
    // Type 2 reads files, and one that cannot be read leaves this renderer without a crosshair; no
    // built-in picture steps in.
    r.loadCrosshairs(2, QStringLiteral("/no/such.png"), QString());
    QVERIFY(r.layerData(0).cross.isNull());

    r.setBackground(Qt::red, Qt::blue, 5, QStringLiteral("/no/such.png"));
    QVERIFY(r.backgroundImage().isNull());
    r.setBackground(Qt::red, Qt::blue, 1, QString());
    QCOMPARE(r.backgroundImage().size(), QSize(853, 480));
    // Anchored at the bottom-right corner, effective at the next layout.
    QResizeEvent resize(QSize(1000, 600), QSize());
    r.resize(&resize);
    // The position is host size minus picture size: 1000 - 853 = 147 and 600 - 480 = 120.
    QCOMPARE(r.backgroundPosition(), QPoint(147, 120));
    r.layout();
    QCOMPARE(r.backgroundRect(), QRect(147, 120, 853, 480));
    wheel(r, -120);
    // At zoom 0.5 halves are cut off: 147 becomes 73 and 853 becomes 426.
    QCOMPARE(r.backgroundRect(), QRect(73, 60, 426, 240));
}

void TestSprOffRender::blending_data()
{
    // The shared rows have to supply the columns trans, src, dst and expected, which blending()
    // fetches by name.
    addBlendRows();
}

void TestSprOffRender::blending()
{
    QFETCH(int, trans);
    QFETCH(int, src);
    QFETCH(int, dst);
    QFETCH(QColor, expected);
    Scene scene;
    scene.setFrame(0, trans, src, dst);
    scene.renderer.setOffset(60, 0);
    scene.show();
    const QImage shot = scene.paint();
    const QRect rect = scene.renderer.layerData(0).spriteRect;
    // The centre shows the body colour, since the mark only covers the top-left corner, and layer
    // 1 is out of the way at offset 60.
    const QColor got(shot.pixel(rect.center()));
    // One step per channel is allowed for rounding in the blend.
    QVERIFY2(qAbs(got.red() - expected.red()) <= 1 && qAbs(got.green() - expected.green()) <= 1
                 && qAbs(got.blue() - expected.blue()) <= 1,
             qPrintable(QStringLiteral("%1 %2 %3").arg(got.red()).arg(got.green()).arg(got.blue())));
    // The saved palette comes back: the next plain paint shows the sprite's own colours.
    scene.setFrame(0, 0, 0, 0);
    scene.show();
    QCOMPARE(QColor(scene.paint().pixel(rect.center())), QColor(100, 60, 80));
}

// The test class is declared in a source file, so the output of moc for it has to be included
// below.
QTEST_MAIN(TestSprOffRender)
#include "tst_qsproffrender.moc"
