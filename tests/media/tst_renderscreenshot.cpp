// The sample character's standing frame with its collision boxes, drawn by a
// real host widget at 2x over the 240p screen, saved as
// "kfm-stand-zoom2.png" in the working folder for a look by eye.
#include "app/core/qmessages.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"
#include "media/render/renderhost.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/qsprites.h"
#include "tests/support/testdata.h"

#include <QDir>
#include <QtTest>

class TestRenderScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void standingFrame();
};

void TestRenderScreenshot::standingFrame()
{
    PARVANE_REQUIRE_TESTDATA(sff, "mugen/chars/kfm/kfm.sff");
    PARVANE_REQUIRE_TESTDATA(air, "mugen/chars/kfm/kfm.air");
    QMessages messages;
    QSprites sprites(&messages, 0, false);
    QVERIFY(sprites.loadSff(sff, true, false));
    QAnimations animations(&messages);
    QVERIFY(animations.load(air, 0, false));
    int stand = -1;
    for (int i = 0; i < animations.count() && stand < 0; ++i) {
        if (animations.actionInfo(i).number == 0)
            stand = i;
    }
    QVERIFY(stand >= 0);

    QSprRender r;
    r.setSprites(&sprites);
    r.setAnimations(&animations);
    r.setMode(AnimationView);
    r.setBackground(QColor(40, 40, 48), QColor(90, 90, 110), 1, -213, -208, QString());
    r.setShowCross(true, true);
    r.setAxis(470, 470);
    r.setZoomLevel(3);
    QWidget* host = createRenderHost(&r, false);
    host->resize(920, 560);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host));
    r.setCurrent(stand);
    r.setFrame(0);
    r.setPalette(-1);
    r.refresh();
    QVERIFY(r.frameSprite >= 0);
    QCOMPARE(r.boxes.size(), 2);
    QCOMPARE(r.boxes[0].kind, Clsn2Default);

    const QImage shot = host->grab().toImage();
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("kfm-stand-zoom2.png"));
    QVERIFY(shot.save(file));
    qInfo("screenshot: %s", qPrintable(file));

    // The screen picture's axis point lies on the axis; the body box's left
    // edge is drawn in the default Clsn2 colour; the sprite covers the
    // pixels just above the axis.
    QCOMPARE(r.backgroundRect, QRect(470 - 426, 470 - 416, 854, 480));
    const QRect body = r.boxes[0].screen;
    const int left = qMin(body.left(), body.right());
    QCOMPARE(shot.pixelColor(left, 470 - 60), QColor(Qt::darkBlue));
    const QColor under = QImage(QStringLiteral(":/imgs/Imgs/240p.png")).pixelColor(213, 200);
    QVERIFY(shot.pixelColor(470, 470 - 16) != under);
    delete host;
}

QTEST_MAIN(TestRenderScreenshot)
#include "tst_renderscreenshot.moc"
