// Boxes come up over the window, on a real display with a window manager:
// the sprite editor's "No sprite found!", asked from the focused quick-find
// bar while the issue list is shown, is the window on top where it stands,
// so it can be seen and answered. Without a window manager (the offscreen
// platform) there is no stacking to check and the test skips. A picture of
// the screen with the box is written as "find-box-on-top.png" beside this
// program.

#include "app/mainwindow.h"
#include "interface/find/qquickfind.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "services/errordlg.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

class TstBoxesOnTop : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }

private slots:
    void cleanup() { reset(); }
    void findBoxOverTheWindow_data();
    void findBoxOverTheWindow();
};

void TstBoxesOnTop::findBoxOverTheWindow_data()
{
    QTest::addColumn<bool>("listActive");
    QTest::newRow("the main window active") << false;
    QTest::newRow("the issue list active") << true;
}

void TstBoxesOnTop::findBoxOverTheWindow()
{
    QFETCH(bool, listActive);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display with a window manager (tests/interface/withwindowmanager.sh)");
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(prepare());
    start();
    showWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    const QString copy = copyProject(kfm, QStringLiteral("kfm"));
    QVERIFY(!copy.isEmpty());
    controller()->openProject(copy);
    controller()->setCurrentEditor(MainEditor::Sprites);

    auto* issues = window->findChild<ErrorDlg*>();
    QVERIFY(issues);
    trigger("view_issues");
    QVERIFY(QTest::qWaitForWindowExposed(issues));
    trigger("edit_find_replace");
    auto* bar = window->findChild<QQuickFind*>();
    QVERIFY(bar && bar->isVisible());
    auto* findText = bar->findChildren<QLineEdit*>().value(0);
    QVERIFY(findText);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    findText->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(findText->hasFocus());
    if (listActive) {
        issues->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(issues));
    }
    findText->setText(QStringLiteral("9999,9999"));

    // The real box this time, looked at from inside its own event loop.
    QPrompt::setHandler(nullptr);
    QString shown;
    bool onTop = false;
    QString seenOnTop;
    QTimer look;
    look.setInterval(20);
    connect(&look, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        look.stop();
        shown = box->text();
        const QPoint centre = box->frameGeometry().center();
        // The window manager frames and stacks the box after it is mapped.
        onTop = QTest::qWaitFor([&] { return QApplication::topLevelAt(centre) == box; }, 5000);
        QWidget* there = QApplication::topLevelAt(centre);
        seenOnTop = there ? QString::fromLatin1(there->metaObject()->className()) : QStringLiteral("nothing");
        if (QScreen* screen = box->screen())
            screen->grabWindow(0).save(QCoreApplication::applicationDirPath() + QStringLiteral("/find-box-on-top.png"));
        box->button(QMessageBox::Ok)->click();
    });
    look.start();
    QTest::keyClick(findText, Qt::Key_Return);
    look.stop();
    QPrompt::setHandler(prompt.get());

    QCOMPARE(shown, QStringLiteral("No sprite found!"));
    QVERIFY2(onTop, qPrintable(QStringLiteral("on top of the box: %1").arg(seenOnTop)));
}

QTEST_MAIN(TstBoxesOnTop)
#include "tst_boxesontop.moc"
