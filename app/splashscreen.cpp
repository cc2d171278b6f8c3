#include "app/splashscreen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSplashScreen>
#include <QThread>
#include <QWindow>

void presentSplash(QSplashScreen& splash)
{
    splash.show();
    QWindow* window = splash.windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (window && !window->isExposed() && waited.elapsed() < SplashExposeWaitMs) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    // Paints at once and hands the picture to the window system before the caller blocks.
    splash.repaint();
    QGuiApplication::sync();
}
