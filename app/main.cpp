#include "app/mainwindow.h"
#include "app/splashscreen.h"

#include <QApplication>
#include <QPixmap>
#include <QSplashScreen>
#include <QThread>

int main(int argc, char** argv)
{
    // OpenGL views always paint with OpenGL here, so no paint engine is chosen.
    QApplication app(argc, argv);

    QPixmap* splashImage = new QPixmap(QStringLiteral(":/imgs/Imgs/Splash.png"));
    QSplashScreen* splash = new QSplashScreen(*splashImage);
    presentSplash(*splash);
    QThread::msleep(1000);

    MainWindow* window = new MainWindow;
    window->show();
    delete splash;

    const int code = app.exec();
    delete window;
    delete splashImage;
    return code;
}
