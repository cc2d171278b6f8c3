#include "app/splashscreen.h"

#include <QPixmap>
#include <QSplashScreen>
#include <QWindow>
#include <QtTest>

namespace {

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestSplashScreen : public QObject
{
    Q_OBJECT
private slots:
    void onScreenBeforeThePause();
};

// Start-up pauses right after presentSplash with the event loop blocked: the
// splash must already be exposed and painted when it returns.
void TestSplashScreen::onScreenBeforeThePause()
{
    QPixmap picture(64, 48);
    picture.fill(Qt::darkCyan);
    QSplashScreen splash(picture);
    PaintCounter counter;
    splash.installEventFilter(&counter);
    presentSplash(splash);
    QVERIFY(splash.windowHandle());
    QVERIFY(splash.windowHandle()->isExposed());
    QVERIFY(counter.paints > 0);
}

QTEST_MAIN(TestSplashScreen)
#include "tst_splashscreen.moc"
