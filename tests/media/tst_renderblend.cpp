// Blended frames on the canvas: additive (with source and destination
// weights) and subtractive drawing against known backgrounds, and the OpenGL
// host giving the same picture as the raster host.
#include "media/render/qoglrenderwidget.h"
#include "rendertestsupport.h"
#include "tests/sprites/spritetestutil.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QtTest>

using namespace rendertest;

namespace {

// The size, background and sprite colour are shared by the tests below. Both colours are opaque,
// so what shows inside the sprite depends on the blending alone.
const QSize viewSize(120, 90);
const QColor under(200, 100, 50);
const QRGBA colour(100, 60, 80, 255);

// A 4 x 2 sprite of colour 1 with a transparent pixel (index 0) at (3, 0),
// axis at its top-left, shown by frame 0 of action 0 with the given blending.
struct Scene
{
    // Declaration order matters: sprites takes the address of messages, and renderer, which holds
    // a pointer to sprites, is destroyed first.
    QMessages messages;
    QSprites sprites{&messages, 0, false};
    QAnimations animations{nullptr};
    QSprRender renderer;

    Scene(int trans, int src, int dst, int level = 3)
    {
        QRGBPal pal;
        pal[0] = QRGBA(9, 9, 9, 0);
        pal[1] = colour;
        sprites.addPalette(pal.bytes(), false, 1, 1);
        QImage image(4, 2, QImage::Format_Indexed8);
        // The colour table must be filled out before setPixel, which refuses an index outside it
        // on an Indexed8 image.
        image.setColorCount(256);
        image.fill(1);
        image.setPixel(3, 0, 0);
        spritetest::addSprite(sprites, 5, 0, image, 0, 0, 0);
        makeAction(animations, 1);
        // The frame is copied, changed and written back, so fields not set here keep what
        // makeAction gave them.
        AnimFrameData d = animations.frame(0, 0);
        d.group = 5;
        d.trans = qint8(trans);
        d.src = quint16(src);
        d.dst = quint16(dst);
        animations.setFrame(0, 0, d);
        renderer.setSprites(&sprites);
        // Both background colours are the same, so any pixel outside the sprite can be compared
        // with under.
        renderer.setBackground(under, under, 0, 0, 0, QString());
        renderer.setClsnVisibility(true, true, true, true, false);
        showFrame(renderer, animations, 0, quint8(level));
        renderer.setAxis(40, 30);
        renderer.layout();
        // No widget is involved here, so a hand-made event tells the renderer its view size.
        QResizeEvent resize(viewSize, QSize());
        renderer.resize(&resize);
    }

    // Paints the whole view into a memory image. It starts transparent because a new QImage is
    // uninitialised.
    QImage raster()
    {
        QImage out(viewSize, QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        QPainter p(&out);
        QPaintEvent e(out.rect());
        renderer.paint(&p, &e);
        p.end();
        return out;
    }
};

// Largest difference over red, green and blue, ignoring alpha: (200, 100, 50) against (201, 98,
// 50) gives 2.
int channelDistance(QRgb a, QRgb b)
{
    return qMax(qMax(qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b))), qAbs(qBlue(a) - qBlue(b)));
}

} // namespace

class TestRenderBlend : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void blending_data();
    void blending();
    void openGLHostAgrees_data() { blending_data(); }
    void openGLHostAgrees();
    void openGLWidgetShowsTheSamePicture();
};

void TestRenderBlend::blending_data()
{
    // The rows are built without arguments, so their expected colours must fit under and colour
    // above; change them together.
    addBlendRows();
}

void TestRenderBlend::blending()
{
    QFETCH(int, trans);
    QFETCH(int, src);
    QFETCH(int, dst);
    QFETCH(QColor, expected);
    Scene scene(trans, src, dst);
    const QImage out = scene.raster();
    // At 2x the sprite covers (40, 30)-(47, 33); its pixel (3, 0) is transparent.
    const QRgb inside = out.pixel(41, 32);
    QVERIFY2(channelDistance(inside, expected.rgb()) <= 1,
             qPrintable(QStringLiteral("got %1").arg(inside, 8, 16)));
    // (47, 33) is 7 right and 3 down from the axis, which at 2x is sprite pixel (3, 1), the far
    // corner. With the checks at x = 48 and y = 34 it pins the right and bottom edges.
    QCOMPARE(out.pixel(47, 33), inside);
    QCOMPARE(out.pixel(46, 30), under.rgb());  // transparent pixel leaves the background
    QCOMPARE(out.pixel(48, 32), under.rgb());  // beside the sprite
    QCOMPARE(out.pixel(41, 34), under.rgb());  // below it
}

void TestRenderBlend::openGLHostAgrees()
{
    QFETCH(int, trans);
    QFETCH(int, src);
    QFETCH(int, dst);
    QOpenGLContext context;
    if (!context.create())
        QSKIP("no OpenGL context on this platform");
    QOffscreenSurface surface;
    // The surface takes the format of the created context, since makeCurrent needs the two to be
    // compatible.
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        QSKIP("the OpenGL context cannot be made current");

    Scene scene(trans, src, dst);
    const QImage raster = scene.raster();
    QOpenGLFramebufferObject fbo(viewSize);
    fbo.bind();
    // This device draws into whichever framebuffer is bound, so fbo has to be bound before
    // painting starts.
    QOpenGLPaintDevice device(viewSize);
    {
        QPainter p(&device);
        // Makes sure the OpenGL engine is really at work; otherwise the comparison would prove
        // nothing. The block ends the painter before the framebuffer is released and read.
        QCOMPARE(p.paintEngine()->type(), QPaintEngine::OpenGL2);
        QPaintEvent e(QRect(QPoint(0, 0), viewSize));
        scene.renderer.paint(&p, &e);
    }
    fbo.release();
    // Reading back needs the context, so doneCurrent comes after it.
    const QImage gl = fbo.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    context.doneCurrent();
    // Finds the worst pixel of the view, so that a failure reports the largest difference and its
    // first position.
    int worst = 0;
    QPoint where;
    for (int y = 0; y < viewSize.height(); ++y) {
        for (int x = 0; x < viewSize.width(); ++x) {
            const int d = channelDistance(gl.pixel(x, y), raster.pixel(x, y));
            if (d > worst) {
                worst = d;
                where = QPoint(x, y);
            }
        }
    }
    QVERIFY2(worst <= 1, qPrintable(QStringLiteral("differs by %1 at (%2, %3)").arg(worst).arg(where.x()).arg(where.y())));
}

void TestRenderBlend::openGLWidgetShowsTheSamePicture()
{
    // The headless platforms may give contexts but cannot host OpenGL widgets.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        QSKIP("this platform cannot host OpenGL widgets (run under xvfb-run for this check)");
    {
        // The probe is gone before the widget makes its own context.
        QOpenGLContext probe;
        if (!probe.create())
            QSKIP("no OpenGL context on this platform");
    }
    Scene scene(1, 256, 128);
    const QImage raster = scene.raster();
    // Declared after scene, so the widget is destroyed before the renderer it points to.
    QOGLRenderWidget host(&scene.renderer);
    host.resize(viewSize);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    const QImage gl = host.grabFramebuffer().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The grab is in device pixels, so this holds only at a pixel ratio of 1; it also keeps the
    // loop's reads inside the image.
    QCOMPARE(gl.size(), viewSize);
    for (int y = 0; y < viewSize.height(); ++y) {
        for (int x = 0; x < viewSize.width(); ++x)
            QVERIFY2(channelDistance(gl.pixel(x, y), raster.pixel(x, y)) <= 1,
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }
}

// The widget test needs the application object made here. The moc file is included because the
// Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestRenderBlend)
#include "tst_renderblend.moc"
