// The canvas renderer's state and drawing: zoom rules, layout, the drag of
// the axis with its carried partial pixels, rulers, crosshairs, background,
// flipped and scaled frames, and the host widgets that forward to it.
#include "media/render/qoglrenderwidget.h"
#include "media/render/qrenderwidget.h"
#include "media/render/renderhost.h"
#include "rendertestsupport.h"
#include "tests/sprites/spritetestutil.h"

#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace rendertest;

namespace {

// Paints the renderer as a host of this size would.
QImage render(QSprRender& r, QSize size = QSize(400, 300))
{
    // The resize comes first because the layout and the gradient depend on the host's size. No
    // widget is needed.
    QResizeEvent resize(size, QSize());
    r.resize(&resize);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    QPaintEvent e(out.rect());
    r.paint(&p, &e);
    p.end();
    return out;
}

// A plain black canvas with nothing but the sprite.
void bare(QSprRender& r)
{
    // Type 0 sets no picture, and equal top and bottom colours turn the gradient into a flat
    // black, so a pixel that is not black belongs to what the test shows.
    r.setBackground(Qt::black, Qt::black, 0, 0, 0, QString());
    r.setShowCross(false, false);
    // The last argument is the one that switches the rulers off.
    r.setClsnVisibility(true, true, true, true, false);
}

// One row of distinct colours: index k + 1 at x = k.
QImage rowImage(int w)
{
    // The colour table has to be sized before setPixel accepts an index. Colour 0 is left out of
    // the row because the renderer does not paint it by default.
    QImage image(w, 1, QImage::Format_Indexed8);
    image.setColorCount(256);
    for (int x = 0; x < w; ++x)
        image.setPixel(x, 0, uint(x + 1));
    return image;
}

// A row of four colours with its axis at (axisX, 0), shown on a bare canvas
// by frame 0 of action 0 after `edit` has set the frame's values.
struct FrameScene
{
    // Members are destroyed in reverse order, so the renderer goes before the sprites and
    // animations it was given, and the sprites before their messages.
    QMessages messages;
    QSprites sprites{&messages, 0, false};
    QAnimations animations{nullptr};
    QSprRender renderer;

    FrameScene(qint16 axisX, const std::function<void(AnimFrameData&)>& edit)
    {
        spritetest::addPalettes(sprites, 1);
        // The sprite is 7,3 instead of 0,0, so the frame finds it only if group and number are
        // really looked up.
        spritetest::addSprite(sprites, 7, 3, rowImage(4), 0, axisX, 0);
        makeAction(animations, 1);
        AnimFrameData d = animations.frame(0, 0);
        d.group = 7;
        d.number = 3;
        // The edit works on a copy that is stored afterwards, and the frame is shown last, so the
        // renderer sees the finished values on a canvas already made bare.
        edit(d);
        animations.setFrame(0, 0, d);
        renderer.setSprites(&sprites);
        bare(renderer);
        showFrame(renderer, animations, 0);
    }
};

// A renderer that only writes down which handler was called, in order. The host test uses it to
// see what a widget forwards without drawing anything.
class Recorder : public QRenderer
{
public:
    QStringList calls;
    void keyPress(QKeyEvent*) override { calls << "key"; }
    void mousePress(QMouseEvent*) override { calls << "press"; }
    void mouseRelease(QMouseEvent*) override { calls << "release"; }
    void mouseMove(QMouseEvent*) override { calls << "move"; }
    void wheel(QWheelEvent*) override { calls << "wheel"; }
    void resize(QResizeEvent*) override { calls << "resize"; }
    void paint(QPainter*, QPaintEvent*) override { calls << "paint"; }
};

} // namespace

// Each test sets up its own renderer, and mostly reads the public state directly, such as
// zoomLevel, spriteRect or axis, without painting. The cache filters are created once before the
// first test and deleted after the last.
class TestQSprRender : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }

    void zoomRules_data();
    void zoomRules();
    void showingASpriteRaisesTheZoom_data();
    void showingASpriteRaisesTheZoom();
    void wheel_data();
    void wheel();
    void dragCarriesPartialPixels_data();
    void dragCarriesPartialPixels();
    void panAndExtraCross();
    void colorPickerReportsThePixelUnderThePointer();
    void rulerTicks_data();
    void rulerTicks();
    void rulersAreDrawnAtTheirTicks();
    void crosshairSets();
    void backgroundPictureAndGradient();
    void flippedFrame_data();
    void flippedFrame();
    void scaledFrameGrowsAroundTheAxis();
    void commitWritesBack();
    void dragStopsAtTheAxisRange();
    void missingFrameSpriteKeepsCorner();
    void transparencyShowsColourZero();
    void suspendedShowsOnlyBackgroundAndRulers();
    void onionSkinEffects_data();
    void onionSkinEffects();
    void paletteFollowsTheRemapTable();
    void guidesAreHitAndDragged();
    void hostsForwardAndHandOver();
    void deletedHostIsNeverUsed();
};

// Zooming out is refused when the image would shrink below one pixel: 1 x 0.5 or 3 x 0.25. A
// refusal does not even lay out, whereas a step beyond either end of the range leaves the level
// alone but still refreshes. At level 5 a 1 x 1 image may shrink, since 3x still shows it.
void TestQSprRender::zoomRules_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("laidOut");
    QTest::newRow("in at 9 stays, still refreshes") << 9 << 10 << 10 << true << 9 << true;
    QTest::newRow("in at 2") << 2 << 10 << 10 << true << 3 << true;
    QTest::newRow("out at 0 stays, refreshes") << 0 << 10 << 10 << false << 0 << true;
    QTest::newRow("out at 2, 1 wide: nothing at all") << 2 << 1 << 10 << false << 2 << false;
    QTest::newRow("out at 2, 3x3") << 2 << 3 << 3 << false << 1 << true;
    QTest::newRow("out at 1, 3x3: nothing at all") << 1 << 3 << 3 << false << 1 << false;
    QTest::newRow("out at 1, 4x4") << 1 << 4 << 4 << false << 0 << true;
    QTest::newRow("out at 5, 1x1") << 5 << 1 << 1 << false << 4 << true;
}

void TestQSprRender::zoomRules()
{
    QFETCH(int, level);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, in);
    QFETCH(int, expected);
    QFETCH(bool, laidOut);
    QSprRender r;
    // The size is written directly, as the zoom rules need no sprite behind it.
    r.spriteSize.width = quint16(w);
    r.spriteSize.height = quint16(h);
    r.setZoomLevel(quint8(level));
    r.layout();
    // Moving the axis without a layout shows whether the operation laid out.
    r.setAxis(300, 300);
    in ? r.zoomIn() : r.zoomOut();
    QCOMPARE(int(r.zoomLevel), expected);
    // The crosshair stays near 250 as long as nothing lays it out and goes to about 300 once
    // something does, so 290 separates the two at each level used.
    QCOMPARE(r.mainCrossRect.center().x() >= 290, laidOut);

    // Levels above the range are cut to 9.
    r.setZoomLevel(12);
    QCOMPARE(int(r.zoomLevel), 9);
}

// The minimum is the one zooming out respects: a side of 1 needs level 2, a side below 4 needs
// level 1. The smaller side decides, so 3 x 40 ends at 1. A level that is already high enough is
// kept.
void TestQSprRender::showingASpriteRaisesTheZoom_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected");
    QTest::newRow("1x5 at 0") << 1 << 5 << 0 << 2;
    QTest::newRow("3x40 at 0") << 3 << 40 << 0 << 1;
    QTest::newRow("3x40 at 4 stays") << 3 << 40 << 4 << 4;
    QTest::newRow("10x10 at 0 stays") << 10 << 10 << 0 << 0;
}

void TestQSprRender::showingASpriteRaisesTheZoom()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, from);
    QFETCH(int, expected);
    QMessages messages;
    QSprites s(&messages, 0, false);
    spritetest::addPalettes(s, 1);
    spritetest::addSprite(s, 0, 0, spritetest::patternImage(w, h, 1));
    QSprRender r;
    r.setSprites(&s);
    r.setZoomLevel(quint8(from));
    r.setCurrent(0);
    QCOMPARE(int(r.zoomLevel), expected);
    // Sizes are cut to whole host pixels: at 0.5 the 3 x 40 sprite becomes 1 x 20.
    QCOMPARE(r.spriteRect.size(), QSize(int(r.scale() * w), int(r.scale() * h)));
}

void TestQSprRender::wheel_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expected");
    QTest::newRow("up at 9") << 9 << 120 << 9;
    QTest::newRow("down two at 1") << 1 << -240 << 0;
    QTest::newRow("half notch") << 4 << 60 << 4;
    QTest::newRow("three up") << 2 << 360 << 5;
}

void TestQSprRender::wheel()
{
    QFETCH(int, from);
    QFETCH(int, delta);
    QFETCH(int, expected);
    QSprRender r;
    // With this size zoomOut() would refuse to leave levels 1 and 2, yet two notches down from 1
    // still arrive at 0.
    r.spriteSize.width = 1; // the wheel ignores the image-size minimums
    r.spriteSize.height = 1;
    r.setZoomLevel(quint8(from));
    // Qualified because the test method has the same name as the helper.
    rendertest::wheel(r, delta);
    QCOMPARE(int(r.zoomLevel), expected);
}

// A drag moves the sprite by whole image pixels and carries the rest over. At 4x, 10 gives 2 with
// 2 left; two more make 4, so one further pixel and a second signal. Going to 11 leaves a rest of
// 3 and no signal. Leftwards, -5 gives -1 with -1 left, and -3 more completes another. Below 1x
// host pixels count one to one.
void TestQSprRender::dragCarriesPartialPixels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QList<int>>("moves"); // pointer x relative to the press, in turn
    QTest::addColumn<int>("shift");        // image pixels the sprite moved in all
    QTest::addColumn<int>("steps");        // axisChanged signals
    QTest::newRow("4x, 10 then 12 host pixels") << 5 << QList<int>{10, 12} << 3 << 2;
    QTest::newRow("4x, 10 then 11: remainder not yet a pixel") << 5 << QList<int>{10, 11} << 2 << 1;
    QTest::newRow("3x, 4, 5, 6") << 4 << QList<int>{4, 5, 6} << 2 << 2;
    QTest::newRow("4x, leftwards") << 5 << QList<int>{-5, -8} << -2 << 2;
    QTest::newRow("1x follows the pointer") << 2 << QList<int>{3, 7} << 7 << 2;
    QTest::newRow("0.25x: host pixels as image pixels") << 0 << QList<int>{3} << 3 << 1;
}

void TestQSprRender::dragCarriesPartialPixels()
{
    QFETCH(int, level);
    QFETCH(QList<int>, moves);
    QFETCH(int, shift);
    QFETCH(int, steps);
    QMessages messages;
    QSprites s(&messages, 0, false);
    spritetest::addPalettes(s, 1);
    spritetest::addSprite(s, 0, 0, spritetest::patternImage(40, 40, 1), 0, 0, 0);
    QSprRender r;
    r.setSprites(&s);
    // Without the crosshairs a press inside the sprite reaches the sprite itself.
    r.setShowCross(false, false);
    r.setZoomLevel(quint8(level));
    r.setCurrent(0);
    QSignalSpy axis(&r, &QSprRender::axisChanged);
    const QPoint start = r.spriteRect.topLeft() + QPoint(2, 2);
    press(r, start);
    QCOMPARE(int(r.hitCode), int(HitSprite));
    for (int dx : moves)
        move(r, start + QPoint(dx, 0));
    release(r, start + QPoint(moves.last(), 0));
    // The image follows the pointer, so its axis moves the other way.
    QCOMPARE(int(s.info(0).x), -shift);
    QCOMPARE(int(r.spriteInfo.x), -shift);
    QCOMPARE(axis.count(), steps);
    // The second argument is the new axis. The sprite began with axis (0, 0), so this equals the
    // whole movement with its sign turned.
    QCOMPARE(axis.last().at(1).toPoint(), QPoint(-shift, 0));
    // Press to release is one undo step, whatever the number of moves.
    QCOMPARE(s.undoStack()->count(), 1);
    s.undo();
    QCOMPARE(int(s.info(0).x), 0);

    // A click that moves nothing records nothing.
    r.setCurrent(0);
    const int before = s.undoStack()->index();
    press(r, start);
    release(r, start);
    // The index is compared, not the count: after the undo one command still waits for redo, and a
    // new one would replace it, leaving the count at 1 but moving the index.
    QCOMPARE(s.undoStack()->index(), before);
}

void TestQSprRender::panAndExtraCross()
{
    QSprRender r;
    r.setShowExtraCross(true);
    r.setZoomLevel(5); // 4x: panning still moves by host pixels
    r.layout();
    QSignalSpy cursor(&r, &QSprRender::cursorChanged);
    press(r, QPoint(100, 100));
    QCOMPARE(int(r.hitCode), int(HitView));
    move(r, QPoint(103, 95));
    release(r, QPoint(103, 95));
    // The axis follows the pointer by (3, -5) host pixels, undivided by the zoom.
    QCOMPARE(r.axis, QPoint(253, 245));
    // The position reported is the pointer minus the axis as it stood at the press, (250, 250),
    // also in undivided host pixels.
    QCOMPARE(cursor.last().at(0).toPoint(), QPoint(103 - 250, 95 - 250));

    // The extra crosshair sits at axis + 4 x (100, -100), centred by the half pixel.
    QSignalSpy extra(&r, &QSprRender::extraAxisChanged);
    const QPoint on = r.extraCrossRect.center();
    press(r, on);
    QCOMPARE(int(r.hitCode), int(HitExtraCross));
    move(r, on + QPoint(8, -4));
    release(r, on + QPoint(8, -4));
    // Unlike panning, this is stored in image pixels: (8, -4) at 4x is (2, -1), added to (100,
    // -100).
    QCOMPARE(r.extraAxis, QPoint(102, -101));
    QCOMPARE(extra.count(), 1);
}

void TestQSprRender::colorPickerReportsThePixelUnderThePointer()
{
    QMessages messages;
    QSprites s(&messages, 0, false);
    spritetest::addPalettes(s, 1);
    spritetest::addSprite(s, 0, 0, rowImage(4), 0, 0, 0);
    QSprRender r;
    r.setSprites(&s);
    r.setShowCross(false, false);
    r.setZoomLevel(5); // 4x
    r.setColorPicker(true);
    r.setCurrent(0);
    QSignalSpy picked(&r, &QSprRender::colorCaptured);
    const QPoint left = r.spriteRect.topLeft();
    // Each image pixel is 4 host pixels wide, so x 3 still belongs to pixel 0, and x 9 to pixel 2.
    // rowImage stores k + 1 at x = k, so the picker reports 1 and 3. The row ends at x 15, which
    // puts 40 outside.
    press(r, left + QPoint(3, 0));      // right part of pixel 0
    move(r, left + QPoint(9, 0));       // pixel 2
    move(r, left + QPoint(40, 0));      // outside: nothing
    release(r, left + QPoint(40, 0));
    QCOMPARE(picked.count(), 2);
    QCOMPARE(picked.at(0).at(0).toInt(), 1);
    QCOMPARE(picked.at(1).at(0).toInt(), 3);
    QCOMPARE(int(s.info(0).x), 0); // nothing is dragged while picking
}

// A label is the distance from the axis divided by the zoom: at 0.25x position 50 gives (50 - 250)
// / 0.25 = -800. At 3x the ticks are 9 apart, which is 3 whole image pixels, and five of them make
// a labelled step of 45 host or 15 image pixels.
void TestQSprRender::rulerTicks_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<int>>("minorAt");
    QTest::addColumn<QList<int>>("majorAt");
    QTest::addColumn<QList<int>>("labels"); // of the majors in majorAt, in order
    QTest::newRow("1x, axis 250")
        << 2 << 250 << 400 << 38 << 10 << QList<int>{30, 40, 60} << QList<int>{50, 100, 250, 300}
        << QList<int>{-200, -150, 0, 50};
    QTest::newRow("0.25x: a label every 200 image pixels")
        << 0 << 250 << 400 << 38 << 10 << QList<int>{30, 60} << QList<int>{50, 100, 250}
        << QList<int>{-800, -600, 0};
    QTest::newRow("3x: ticks 9 apart, a label every 15")
        << 4 << 250 << 400 << 42 << 9 << QList<int>{34, 43} << QList<int>{70, 115, 250}
        << QList<int>{-60, -45, 0};
    QTest::newRow("too short for ticks") << 2 << 250 << 29 << 0 << 10 << QList<int>{} << QList<int>{}
                                         << QList<int>{};
}

void TestQSprRender::rulerTicks()
{
    QFETCH(int, level);
    QFETCH(int, axis);
    QFETCH(int, length);
    QFETCH(int, count);
    QFETCH(int, spacing);
    QFETCH(QList<int>, minorAt);
    QFETCH(QList<int>, majorAt);
    QFETCH(QList<int>, labels);
    // The ticks depend on axis, length and level alone, so the static function is tested without a
    // renderer.
    const QVector<RulerTick> ticks = QSprRender::rulerTicks(axis, length, quint8(level));
    QCOMPARE(ticks.size(), count);
    // Checking the gap between neighbours also proves that the ticks are in ascending order.
    for (int k = 1; k < ticks.size(); ++k)
        QCOMPARE(ticks[k].pos - ticks[k - 1].pos, spacing);
    // Returns a pointer into `ticks`, which stays unchanged for the rest of the test, or null when
    // no tick has that position. The callers check for null before they look inside.
    const auto at = [&](int pos) -> const RulerTick* {
        for (const RulerTick& t : ticks) {
            if (t.pos == pos)
                return &t;
        }
        return nullptr;
    };
    for (int pos : minorAt) {
        QVERIFY2(at(pos), qPrintable(QString::number(pos)));
        QVERIFY(!at(pos)->major && !at(pos)->labelled);
    }
    for (int k = 0; k < majorAt.size(); ++k) {
        const RulerTick* t = at(majorAt[k]);
        QVERIFY2(t, qPrintable(QString::number(majorAt[k])));
        QVERIFY(t->major && t->labelled);
        // majorAt and labels are paired by index, so a data row must give both lists the same
        // length.
        QCOMPARE(t->value, labels[k]);
    }
    if (!ticks.isEmpty()) {
        QVERIFY(!ticks.first().labelled); // the first tick never carries a label
    }
}

void TestQSprRender::rulersAreDrawnAtTheirTicks()
{
    QSprRender r;
    // A red canvas keeps the black ticks and the white strip apart from the background.
    r.setBackground(QColor(200, 0, 0), QColor(200, 0, 0), 0, 0, 0, QString());
    r.setShowCross(false, false);
    const QImage image = render(r);
    const QRgb black = qRgb(0, 0, 0);
    // The axis is at 250 and the zoom 1, as in the first row of rulerTicks_data: 50 is a major
    // tick, 40 a minor one and 45 lies between two. A major tick is black at row 22 already, a
    // minor one at row 27 but not at 22.
    QCOMPARE(image.pixel(50, 22), black);  // major tick, top ruler
    QVERIFY(image.pixel(40, 22) != black); // minor ticks start lower
    QCOMPARE(image.pixel(40, 27), black);
    QVERIFY(image.pixel(45, 27) != black); // between ticks
    QCOMPARE(image.pixel(22, 50), black);  // left ruler
    QCOMPARE(image.pixel(2, 200), qRgb(200, 0, 0)); // band in the top colour
    QCOMPARE(image.pixel(14, 225), qRgb(255, 255, 255)); // white strip
    // With the rulers off the same spot shows the background.
    r.setClsnVisibility(true, true, true, true, false);
    QCOMPARE(render(r).pixel(50, 22), qRgb(200, 0, 0));
}

void TestQSprRender::crosshairSets()
{
    QSprRender r;
    const QImage air(QStringLiteral(":/imgs/Imgs/air.png"));
    QCOMPARE(air.size(), QSize(15, 15));
    QCOMPARE(r.animCross, air);
    // The top byte of the pixel is its alpha, so 0 means the centre is see-through and leaves the
    // axis pixel visible.
    QCOMPARE(r.mainCross.pixel(7, 7) >> 24, 0u); // the hole in the middle
    r.loadCrosshairs(1, QString(), QString(), QString());
    QCOMPARE(r.mainCross.size(), QSize(25, 25));
    r.loadCrosshairs(7, QString(), QString(), QString());
    // The unknown type 7 keeps the set loaded before it.
    QCOMPARE(r.mainCross.size(), QSize(25, 25));
    QTemporaryDir dir;
    const QString own = dir.filePath(QStringLiteral("own.png"));
    QImage custom(9, 9, QImage::Format_ARGB32);
    custom.fill(Qt::red);
    QVERIFY(custom.save(own));
    // Type 2 takes one file for each crosshair and treats them separately: the readable file is
    // used, while the other two show their bundled pictures.
    r.loadCrosshairs(2, own, QString(), dir.filePath(QStringLiteral("missing.png")));
    QCOMPARE(r.mainCross.size(), QSize(9, 9));
    QCOMPARE(r.animCross, air);
    QCOMPARE(r.extraCross, QImage(QStringLiteral(":/imgs/Imgs/extra.png")));

    // At 4x the crosshair is four times larger, centred on the middle of the axis pixel.
    r.loadCrosshairs(0, QString(), QString(), QString());
    r.setZoomLevel(5);
    r.layout();
    // 15 x 4 is 60 wide, so half of it is 30, and the middle of a 4 pixel wide axis pixel is 2
    // further on: 250 + 2 - 30 = 222.
    QCOMPARE(r.mainCrossRect, QRect(250 + 2 - 30, 250 + 2 - 30, 60, 60));
}

void TestQSprRender::backgroundPictureAndGradient()
{
    QSprRender r;
    // Type 0 comes last on purpose: the picture of type 4 is loaded by then, so an empty size
    // shows that it was removed.
    const struct { int type; QSize size; } screens[] = {
        {1, QSize(427, 240)}, {2, QSize(853, 480)}, {3, QSize(1280, 720)}, {4, QSize(1920, 1080)}, {0, QSize(0, 0)}};
    for (const auto& screen : screens) {
        r.setBackground(Qt::black, Qt::white, quint8(screen.type), -213, -208, QString());
        QCOMPARE(r.background.size(), screen.size);
    }
    r.setBackground(Qt::black, Qt::white, 1, -213, -208, QString());
    r.layout();
    // The picture's offset counts from the axis, not from the canvas corner, so the picture moves
    // along when the view is panned.
    QCOMPARE(r.backgroundRect, QRect(250 - 213, 250 - 208, 427, 240));
    r.setBackground(Qt::black, Qt::white, 5, 0, 0, QStringLiteral("/nonexistent/picture.png"));
    // Type 1 left a picture behind, and a file that cannot be read clears it instead of keeping
    // it.
    QVERIFY(r.background.isNull());

    // The gradient spans the host's height, also after a resize.
    r.setClsnVisibility(true, true, true, true, false);
    r.setShowCross(false, false);
    // The colours were set before this host size was known, so the gradient has to be stretched to
    // 400 rows at the resize or later: row 0 is nearly black, row 399 nearly white and row 200
    // about half.
    const QImage tall = render(r, QSize(100, 400));
    QVERIFY(qRed(tall.pixel(50, 0)) < 3);
    QVERIFY(qRed(tall.pixel(50, 399)) > 252);
    QVERIFY(qAbs(qRed(tall.pixel(50, 200)) - 128) < 3);
}

// Mirroring turns the axis around with the image. With 4 pixels and axis 1 the mirrored axis is 4
// - 1 - 1 = 2, so the left edge goes from 249 to 248 and colour 4 comes first. The vertical flip
// in the last row cannot be seen on a single line.
void TestQSprRender::flippedFrame_data()
{
    QTest::addColumn<int>("flip");
    QTest::addColumn<int>("firstIndexAtLeft");
    QTest::addColumn<int>("left"); // host x of the image's left edge
    QTest::newRow("none") << 0 << 1 << 250 - 1;
    QTest::newRow("horizontal") << 2 << 4 << 250 - 2;
    QTest::newRow("both") << 3 << 4 << 250 - 2;
}

void TestQSprRender::flippedFrame()
{
    QFETCH(int, flip);
    QFETCH(int, firstIndexAtLeft);
    QFETCH(int, left);
    FrameScene scene(1, [&](AnimFrameData& d) { d.flip = qint8(flip); });
    QSprRender& r = scene.renderer;
    QCOMPARE(r.spriteRect.left(), left);
    const QImage out = render(r);
    // The expected colour is made opaque, since the canvas below the sprite is opaque as well.
    const QRgb first = QRGBA(spritetest::palette(0)[firstIndexAtLeft]).toQRgb() | 0xff000000u;
    QCOMPARE(out.pixel(left, 250), first);
    QCOMPARE(out.pixel(left - 1, 250), qRgb(0, 0, 0));
}

void TestQSprRender::scaledFrameGrowsAroundTheAxis()
{
    FrameScene scene(0, [](AnimFrameData& d) {
        d.x = 5;
        d.scaleX = 2;
        d.scaleY = 0; // taken as 1
    });
    QSprRender& r = scene.renderer;
    const QImage out = render(r);
    // The offset is doubled with the sprite: pixels 0..3 cover x 260..267.
    QCOMPARE(out.pixel(259, 250), qRgb(0, 0, 0));
    QVERIFY(out.pixel(260, 250) != qRgb(0, 0, 0));
    QCOMPARE(out.pixel(260, 250), out.pixel(261, 250));
    QVERIFY(out.pixel(267, 250) != qRgb(0, 0, 0));
    QCOMPARE(out.pixel(268, 250), qRgb(0, 0, 0));
    QCOMPARE(out.pixel(260, 251), qRgb(0, 0, 0)); // one row high
}

void TestQSprRender::commitWritesBack()
{
    FrameScene scene(1, [](AnimFrameData&) {});
    QSprRender& r = scene.renderer;
    QCOMPARE(r.image.pixelIndex(0, 0), 1);
    r.frameData.flip = 2;
    r.frameData.time = 33;
    // The argument picks what is written back: 2 the frame, 1 the action, 0 the sprite
    // description. Each step edits the renderer's own copy first and then commits that part.
    r.commit(2);
    QCOMPARE(scene.animations.frame(0, 0).flip, qint8(2));
    QCOMPARE(scene.animations.frame(0, 0).time, 33);
    QCOMPARE(r.image.pixelIndex(0, 0), 4); // the mirror follows the new flip
    QVERIFY(scene.animations.modified);

    r.actionInfo.name = QStringLiteral("Stand");
    r.actionInfo.number = 9;
    r.commit(1);
    QCOMPARE(scene.animations.actionInfo(0).number, 9);
    QCOMPARE(scene.animations.actionInfo(0).name, QStringLiteral("Stand"));

    r.setMode(SpriteView);
    r.setCurrent(0);
    r.spriteInfo.x = 12;
    r.commit(0);
    // The renderer has to show the sprite itself before this part, so spriteInfo is filled by
    // setCurrent and not left from the frame.
    QCOMPARE(int(scene.sprites.info(0).x), 12);
    // A count of 1 also shows that the frame and action commits before it put nothing on the
    // sprites' undo stack.
    QCOMPARE(scene.sprites.undoStack()->count(), 1);
    // The same description again changes and records nothing.
    r.commit(0);
    QCOMPARE(scene.sprites.undoStack()->count(), 1);
}

void TestQSprRender::dragStopsAtTheAxisRange()
{
    QMessages messages;
    QSprites s(&messages, 0, false);
    spritetest::addPalettes(s, 1);
    // The axis starts two steps from the lower end of the 16-bit range in x and one step from the
    // upper end in y.
    spritetest::addSprite(s, 0, 0, spritetest::patternImage(40, 40, 1), 0, -32766, 32766);
    QSprRender r;
    r.setSprites(&s);
    r.setShowCross(false, false);
    r.setZoomLevel(2);
    r.setCurrent(0);
    const QPoint start = r.spriteRect.topLeft() + QPoint(2, 2);
    press(r, start);
    move(r, start + QPoint(5, -5));
    release(r, start + QPoint(5, -5));
    // Past the edge the sprite stops there instead of jumping to the far side.
    QCOMPARE(int(s.info(0).x), -32768);
    QCOMPARE(int(s.info(0).y), 32767);
}

void TestQSprRender::missingFrameSpriteKeepsCorner()
{
    QMessages messages;
    QSprites s(&messages, 0, false);
    QAnimations a(nullptr);
    makeAction(a, 1);
    a.clsnList(0, 0, Clsn1)->append(QRect(0, 0, 5, 5));
    QSprRender r;
    r.setSprites(&s);
    // A rectangle planted beforehand shows what the failed lookup does to it: the corner stays and
    // the size drops to 0, so nothing can be hit there.
    r.spriteRect = QRect(10, 20, 5, 5);
    showFrame(r, a, 0);
    QCOMPARE(r.frameSprite, -1);
    QCOMPARE(r.spriteRect, QRect(10, 20, 0, 0));
    // The frame's collision boxes do not depend on the sprite and are loaded all the same.
    QCOMPARE(r.boxes.size(), 1);
    QVERIFY(r.image.isNull());
}

void TestQSprRender::transparencyShowsColourZero()
{
    QMessages messages;
    QSprites s(&messages, 0, false);
    spritetest::addPalettes(s, 1);
    QImage zero(2, 2, QImage::Format_Indexed8);
    zero.setColorCount(256);
    zero.fill(0);
    spritetest::addSprite(s, 0, 0, zero);
    QSprRender r;
    r.setSprites(&s);
    bare(r);
    r.setCurrent(0);
    // Pixels of colour 0 are left unpainted by default, so the black canvas shows through.
    QCOMPARE(render(r).pixel(250, 250), qRgb(0, 0, 0));
    r.setShowTransparency(true);
    const QRGBA c0 = spritetest::palette(0)[0];
    QCOMPARE(render(r).pixel(250, 250), qRgb(c0.red, c0.green, c0.blue));
}

void TestQSprRender::suspendedShowsOnlyBackgroundAndRulers()
{
    QMessages messages;
    QSprites s(&messages, 0, false);
    spritetest::addPalettes(s, 1);
    spritetest::addSprite(s, 0, 0, spritetest::patternImage(20, 20, 2, 0));
    QSprRender r;
    r.setSprites(&s);
    r.setBackground(Qt::black, Qt::black, 1, -213, -208, QString());
    r.setCurrent(0);
    // The sprite must be visible here first; otherwise the black pixel after suspending would
    // prove nothing.
    QVERIFY(render(r).pixel(255, 255) != qRgb(0, 0, 0));
    r.setSuspended(true);
    const QImage out = render(r);
    QCOMPARE(out.pixel(255, 255), qRgb(0, 0, 0));
    QCOMPARE(out.pixel(50, 22), qRgb(0, 0, 0)); // the ruler still shows
    // On a black canvas the white strip is the clearer sign that the rulers are drawn.
    QCOMPARE(out.pixel(14, 225), qRgb(255, 255, 255));
}

// Grey is the plain mean of the channels, (10 + 1 + 245) / 3 = 85. Lighter adds 128 and darker
// takes 128 away, each held within 0 to 255: 245 becomes 255 or 117, and 10 becomes 138 or 0.
void TestQSprRender::onionSkinEffects_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<QColor>("entry10"); // palette(0) entry 10 is (10, 1, 245)
    QTest::newRow("none") << 0 << QColor(10, 1, 245);
    QTest::newRow("grey") << 1 << QColor(85, 85, 85);
    QTest::newRow("lighter") << 2 << QColor(138, 129, 255);
    QTest::newRow("darker") << 3 << QColor(0, 0, 117);
}

void TestQSprRender::onionSkinEffects()
{
    QFETCH(int, effect);
    QFETCH(QColor, entry10);
    QMessages messages;
    QSprites s(&messages, 0, false);
    spritetest::addPalettes(s, 1);
    QImage solid(3, 3, QImage::Format_Indexed8);
    solid.setColorCount(256);
    solid.fill(10);
    spritetest::addSprite(s, 0, 0, solid, 0, 10, 10);
    QSprRender r;
    r.setSprites(&s);
    bare(r);
    r.setOnion(true, effect, 50);
    r.setOnionSprite(0);
    // The effect is worked into the colour table of the onion image; its pixels keep index 10.
    QCOMPARE(QColor(r.onionImage.colorTable().value(10)), entry10);
    // The onion sprite is placed by its own axis, 250 - 10 = 240.
    QCOMPARE(r.onionRect, QRect(240, 240, 3, 3));
    // Half opacity over the black canvas; the shown sprite itself is none.
    const QColor shown = render(r).pixelColor(241, 241);
    QVERIFY(qAbs(shown.red() - entry10.red() / 2) <= 1);
    QVERIFY(qAbs(shown.blue() - entry10.blue() / 2) <= 1);
    r.setOnionSprite(5);
    QVERIFY(r.onionImage.isNull());
    // The rectangle follows the cleared image only at the next layout.
    r.layout();
    QCOMPARE(r.onionRect.size(), QSize(0, 0));
}

void TestQSprRender::paletteFollowsTheRemapTable()
{
    QMessages messages;
    QSprites s(&messages, 0, false);
    spritetest::addPalettes(s, 3); // groups 1, numbers 0, 1, 2
    spritetest::addSprite(s, 0, 0, rowImage(4), 0);
    QSprRender r;
    r.setSprites(&s);
    r.setCurrent(0);
    // Colour 1 stands for the whole palette here, as it is the first one rowImage uses.
    const auto entry = [&](int pal) { return QRGBA(spritetest::palette(pal)[1]).toQRgb(); };
    QCOMPARE(r.colorTable.value(1), entry(0));
    r.setPalette(2);
    QCOMPARE(r.colorTable.value(1), entry(2));
    QRemapModel* remap = s.remapModel();
    QVERIFY(remap->addRow());
    // The row sends palette 1,0 to palette 1,1: source group and number, then target group and
    // number.
    const int values[4] = {1, 0, 1, 1};
    for (int c = 0; c < 4; ++c)
        remap->setData(remap->index(0, c), values[c]);
    // With -1 the sprite's own palette applies again. That is palette 0, which the new row now
    // leads to palette 1.
    r.setPalette(-1);
    QCOMPARE(r.colorTable.value(1), entry(1));
    r.setPalette(40); // a palette that does not exist draws nothing
    // Entries of 0 have no alpha, so a sprite drawn with them is invisible.
    QCOMPARE(r.colorTable, QVector<QRgb>(256, 0));
}

void TestQSprRender::guidesAreHitAndDragged()
{
    QMessages messages;
    QSprites s(&messages, 0, false);
    spritetest::addPalettes(s, 1);
    spritetest::addSprite(s, 0, 0, spritetest::patternImage(40, 40, 1), 0, 20, 20);
    QSprRender r;
    r.setSprites(&s);
    r.setShowCross(false, false);
    r.setShowGuides(true);
    // The guide itself is 2 pixels wide at this zoom, 250 and 251, and can be grabbed one pixel to
    // either side. That is why 252 still hits and 253 does not.
    r.setZoomLevel(3); // 2x: the vertical guide's band is x 249 to 252
    r.setCurrent(0);
    QCOMPARE(r.hitTest(QPoint(252, 100)), HitVerticalGuide);
    QCOMPARE(r.hitTest(QPoint(253, 100)), HitView);
    QCOMPARE(r.hitTest(QPoint(100, 250)), HitHorizontalGuide);
    // Over the sprite the guide wins unless the sprite is drawn over it.
    QCOMPARE(r.hitTest(QPoint(250, 240)), HitVerticalGuide);
    r.setDrawOrder(false, true);
    QCOMPARE(r.hitTest(QPoint(250, 240)), HitSprite);
    QCOMPARE(r.hitTest(QPoint(250, 100)), HitVerticalGuide);
    r.setDrawOrder(false, false);
    press(r, QPoint(250, 100));
    move(r, QPoint(255, 103));
    move(r, QPoint(256, 103));
    release(r, QPoint(256, 103));
    // The first move of 5 gives 2 image pixels with 1 left over, and one more host pixel completes
    // the third. The 3 pixels downwards are ignored, since a vertical guide moves sideways only.
    QCOMPARE(r.guide, QPoint(3, 0)); // 6 host pixels at 2x, carried across steps
    const QImage out = render(r);
    // The guide is now drawn at 250 + 3 x 2 = 256.
    QCOMPARE(out.pixelColor(256, 150), QColor(0, 255, 255));
}

void TestQSprRender::hostsForwardAndHandOver()
{
    Recorder recorder;
    auto* gl = createRenderHost(&recorder, true);
    QVERIFY(qobject_cast<QOGLRenderWidget*>(gl));
    QCOMPARE(recorder.widget.data(), gl);
    auto* raster = createRenderHost(&recorder, false);
    QVERIFY(qobject_cast<QRenderWidget*>(raster));
    // The host created last takes over the renderer's widget pointer, but the earlier one is not
    // deleted by this.
    QCOMPARE(recorder.widget.data(), raster);
    QVERIFY(raster->hasMouseTracking() && gl->hasMouseTracking());
    QVERIFY(!raster->autoFillBackground());

    // Both hosts are asked, so the one that lost the widget pointer must still forward its events.
    for (QWidget* host : {gl, raster}) {
        recorder.calls.clear();
        QMouseEvent moveEvent(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton,
                              Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(host, &moveEvent);
        QKeyEvent keyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QCoreApplication::sendEvent(host, &keyEvent);
        QCOMPARE(recorder.calls, QStringList({"move", "key"}));
    }
    recorder.calls.clear();
    raster->resize(120, 80);
    raster->show();
    // Resize and paint events come reliably only once the window is on screen. The OpenGL host is
    // never shown, so the test gets by without drawing through it.
    QVERIFY(QTest::qWaitForWindowExposed(raster));
    raster->repaint();
    // How many of these events a platform sends can differ, so only their presence is checked.
    QVERIFY(recorder.calls.contains("resize"));
    QVERIFY(recorder.calls.contains("paint"));
    // The hosts have no parent here, so the test has to delete them. The recorder is a local that
    // outlives them.
    delete gl;
    delete raster;
}

void TestQSprRender::deletedHostIsNeverUsed()
{
    QAnimations a(nullptr);
    makeAction(a, 1);
    a.clsnList(0, 0, Clsn1)->append(QRect(QPoint(20, 20), QPoint(40, 40)));
    QSprRender r;
    QWidget* host = createRenderHost(&r, false);
    host->resize(300, 200);
    // Level 3 is 2x, so the click at (300, 300) is image point (25, 25), inside the box from (20,
    // 20) to (40, 40).
    showFrame(r, a, 0, 3);
    click(r, QPoint(300, 300));
    QVERIFY(r.anySelected);
    delete host;
    // The pointer to the host clears itself on deletion, which lets the calls below find out that
    // there is no widget.
    QVERIFY(r.widget.isNull());
    // Repaints, cursor changes and focus requests go nowhere; the view stays.
    r.refresh();
    move(r, QPoint(310, 300), Qt::NoButton);
    key(r, Qt::Key_Right);
    QVERIFY(r.anySelected);
    QWidget* again = createRenderHost(&r, false);
    QCOMPARE(r.widget.data(), again);
    // Axis and zoom live in the renderer, so a new host carries on with the same view.
    QCOMPARE(r.axis, QPoint(250, 250));
    QCOMPARE(int(r.zoomLevel), 3);
    delete again;
}

// The hosts are widgets, so the test needs the application object that this macro creates.
QTEST_MAIN(TestQSprRender)
#include "tst_qsprrender.moc"
