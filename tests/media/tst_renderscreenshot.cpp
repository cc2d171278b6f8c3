// The sample character's standing frame with its collision boxes, drawn by a
// real host widget at 2x over the 240p screen, saved as
// "kfm-stand-zoom2.png" in the working folder for a look by eye; and glyphs
// of the 4x6 font drawn one by one in the sprite view, put side by side in
// "font-4x6-glyphs.png".
#include "core/base/qmessages.h"
#include "media/animations/qanimations.h"
#include "media/render/qsprrender.h"
#include "media/render/renderhost.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/qsprites.h"
#include "tests/support/testdata.h"

#include <QDir>
#include <QPainter>
#include <QSet>
#include <QtTest>

class TestRenderScreenshot : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }
    void standingFrame();
    void fontGlyphsAsCharacters();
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

void TestRenderScreenshot::fontGlyphsAsCharacters()
{
    PARVANE_REQUIRE_TESTDATA(sff, "mugen/font/f-4x6.sff");
    QMessages messages;
    QSprites sprites(&messages, 0, false);
    QVERIFY(sprites.loadSff(sff, false, false));
    // A font's glyph is the sprite of group 0 whose number is the character's code.
    const auto glyph = [&sprites](char c) {
        for (int i = 0; i < sprites.count(); ++i)
            if (sprites.info(uint(i)).group == 0 && sprites.info(uint(i)).number == uchar(c))
                return i;
        return -1;
    };
    // The "+" glyph as its source picture draws it.
    const int plus = glyph('+');
    QVERIFY(plus >= 0);
    const QImage plusImage = sprites.image(uint(plus));
    QStringList rows;
    for (int y = 0; y < plusImage.height(); ++y) {
        QString row;
        for (int x = 0; x < plusImage.width(); ++x)
            row += plusImage.pixelIndex(x, y) ? QLatin1Char('1') : QLatin1Char('0');
        rows << row;
    }
    QVERIFY2(rows.join(' ').contains(QStringLiteral("010 111 010")), qPrintable(rows.join(' ')));

    QSprRender r;
    r.setSprites(&sprites);
    r.setMode(SpriteView);
    r.setBackground(QColor(40, 40, 48), QColor(40, 40, 48), 0, 0, 0, QString());
    r.setShowCross(false, false);
    r.setAxis(60, 60);
    r.setZoomLevel(9);
    QWidget* host = createRenderHost(&r, false);
    host->resize(140, 140);
    host->show();
    QVERIFY(QTest::qWaitForWindowExposed(host));

    const QByteArray text("PARVANE +kfm 1.01");
    const int cell = 100;
    QImage strip(cell * int(text.size()), cell, QImage::Format_RGB32);
    strip.fill(QColor(40, 40, 48));
    for (int k = 0; k < text.size(); ++k) {
        const int i = glyph(text[k]);
        if (i < 0)
            continue;
        r.setCurrent(i);
        r.setPalette(-1);
        r.refresh();
        const QImage shot = host->grab().toImage();
        // Each glyph pixel is drawn where the sprite view puts it: the set
        // pixels in colours that no clear pixel shows.
        const QImage pixels = sprites.image(uint(i));
        const double s = r.scale();
        QSet<QRgb> set, clear;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) {
                const QPoint at = r.spriteRect.topLeft() + QPoint(int(x * s + s / 2), int(y * s + s / 2));
                (pixels.pixelIndex(x, y) ? set : clear).insert(shot.pixel(at));
            }
        QVERIFY2(!set.isEmpty() && !set.intersects(clear), qPrintable(QString(QLatin1Char(text[k]))));
        QPainter painter(&strip);
        painter.drawImage(QPoint(cell * k, 0), shot, QRect(r.spriteRect.center() - QPoint(cell / 2, cell / 2),
                                                            QSize(cell, cell)));
    }
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("font-4x6-glyphs.png"));
    QVERIFY(strip.save(file));
    qInfo("screenshot: %s", qPrintable(file));
    delete host;
}

QTEST_MAIN(TestRenderScreenshot)
#include "tst_renderscreenshot.moc"
