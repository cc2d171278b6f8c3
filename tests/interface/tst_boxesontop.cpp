// Boxes come up over the window, on a real display with a window manager:
// the sprite editor's "No sprite found!", asked from the focused quick-find
// bar while the issue list is shown, is the window on top where it stands,
// so it can be seen and answered; the windows that block the main window
// (the image editor, the advanced palette editor, Tools > Options) are its
// transients and stay above it when it is raised. Without a window manager
// (the offscreen platform) there is no stacking to check and the test skips.
// Pictures of the screen are written as "find-box-on-top.png" and
// "imgedit-on-top.png" beside this program.

#include "app/mainwindow.h"
#include "editors/sprites/imagewindow/imgedit.h"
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
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QtTest>

class TstBoxesOnTop : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }

    // The window shown and active beside the window manager, with a copy of
    // the sample character open in that editor.
    void openSample(const QString& kfm, int editor)
    {
        QVERIFY(prepare());
        start();
        showWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        const QString copy = copyProject(kfm, QStringLiteral("kfm"));
        QVERIFY(!copy.isEmpty());
        controller()->openProject(copy);
        controller()->setCurrentEditor(editor);
    }

    // The X window the window manager is told a window is the transient of
    // (WM_TRANSIENT_FOR, read with xprop), 0 for none; -1 when xprop cannot run.
    static qint64 transientFor(const QWidget* window)
    {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("WM_TRANSIENT_FOR")});
        if (!xprop.waitForFinished(10000) || xprop.exitCode() != 0)
            return -1;
        static const QRegularExpression id(QStringLiteral("window id # (0x[0-9a-fA-F]+)"));
        const QRegularExpressionMatch match = id.match(QString::fromLatin1(xprop.readAllStandardOutput()));
        return match.hasMatch() ? match.captured(1).toLongLong(nullptr, 16) : 0;
    }

private slots:
    void cleanup() { reset(); }
    void findBoxOverTheWindow_data();
    void findBoxOverTheWindow();
    void blockingWindowsStayOverTheWindow_data();
    void blockingWindowsStayOverTheWindow();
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
    openSample(kfm, MainEditor::Sprites);
    if (QTest::currentTestFailed())
        return;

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

void TstBoxesOnTop::blockingWindowsStayOverTheWindow_data()
{
    QTest::addColumn<int>("editor");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("picture"); // written beside this program; empty: none
    QTest::newRow("the image editor") << int(MainEditor::Sprites) << "spr_edit_img" << "imgedit-on-top.png";
    QTest::newRow("the advanced palette editor") << int(MainEditor::Sprites) << "pal_advanced" << "";
    QTest::newRow("Tools > Options") << int(MainEditor::Definitions) << "tools_options" << "";
}

void TstBoxesOnTop::blockingWindowsStayOverTheWindow()
{
    QFETCH(int, editor);
    QFETCH(QString, command);
    QFETCH(QString, picture);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X display with a window manager (tests/interface/withwindowmanager.sh)");
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openSample(kfm, editor);
    if (QTest::currentTestFailed())
        return;
    if (transientFor(window.get()) < 0)
        QSKIP("needs xprop (x11-utils)");

    // Looked at while it is up: a modal dialog from inside its own event
    // loop, the image editor once the command has shown it.
    QPrompt::setHandler(nullptr);
    QString className;
    qint64 owner = -1;
    bool stays = false;
    QString seenOnTop;
    const auto look = [&](QWidget* blocking) {
        className = QLatin1String(blocking->metaObject()->className());
        QVERIFY(QTest::qWaitForWindowExposed(blocking));
        owner = transientFor(blocking);
        // A click on the main window raises it; the window manager keeps
        // its transient above it.
        window->raise();
        const QPoint centre = blocking->frameGeometry().center();
        stays = QTest::qWaitFor([&] { return QApplication::topLevelAt(centre) == blocking; }, 5000);
        QTest::qWait(200);
        stays = stays && QApplication::topLevelAt(centre) == blocking;
        QWidget* there = QApplication::topLevelAt(centre);
        seenOnTop = there ? QString::fromLatin1(there->metaObject()->className()) : QStringLiteral("nothing");
        if (!picture.isEmpty() && blocking->screen())
            blocking->screen()->grabWindow(0).save(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                                                    + picture);
    };
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        look(dialog);
        dialog->reject();
    });
    poll.start();
    trigger(command.toLatin1().constData());
    poll.stop();
    if (className.isEmpty()) {
        auto* imageEditor = window->findChild<ImgEdit*>();
        QVERIFY(imageEditor && imageEditor->isVisible());
        look(imageEditor);
        imageEditor->close();
    }
    QPrompt::setHandler(prompt.get());

    QVERIFY2(!className.isEmpty(), qPrintable(command));
    QCOMPARE(owner, qint64(window->winId()));
    QVERIFY2(stays, qPrintable(QStringLiteral("%1 under %2").arg(className, seenOnTop)));
}

QTEST_MAIN(TstBoxesOnTop)
#include "tst_boxesontop.moc"
