// The whole main window on a screen of 1024 x 600 device-independent pixels,
// with the sample character open: the window fits the screen whichever
// editor is current, a long status text is elided instead of widening the
// window, every side panel page can be scrolled to its last control, and the
// wheel over a field without the focus scrolls the panel, leaving the value.
// A first start and the image editor fit the screen with their frames;
// pictures of both are written as "first-start-small-screen.png" and
// "imgedit-small-screen.png" into the working folder.

#include "app/mainwindow.h"
#include "editors/sprites/imagewindow/imgedit.h"
#include "interface/controls/qclickablelabel.h"
#include "interface/controls/qpanelwidget.h"
#include "interface/qinterface.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWheelEvent>
#include <QtTest>

namespace {
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 600;

// A field's value as the author reads it.
QString valueOf(const QWidget* field)
{
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(field))
        return spin->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(field))
        return QString::number(combo->currentIndex());
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(field))
        return QString::number(slider->value());
    return QString();
}

// One notch of the mouse wheel, down, over the middle of the widget, as the
// window system delivers it: to the window, which finds the widget under the
// pointer and lets the wheel go up to its parents while they ignore it.
void wheelOver(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, widget->rect().center());
    QWheelEvent wheel(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent would take it for the program's own and deliver it to the widget alone.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QCoreApplication::instance()->notify(window->windowHandle(), &wheel);
}

// The lowest control a page shows, the one a short panel cuts first.
QWidget* lastControl(QWidget* page)
{
    QWidget* last = nullptr;
    for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isHidden() && (!last || child->geometry().bottom() > last->geometry().bottom()))
            last = child;
    }
    return last;
}
}  // namespace

class TstMainWindowSmallScreen : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }

    // A copy of the sample character open in a window that fills the screen.
    bool openSample(const QString& kfm)
    {
        if (!prepare())
            return false;
        const QString def = copyProject(kfm, QStringLiteral("kfm"));
        if (def.isEmpty())
            return false;
        start();
        window->showMaximized();
        controller()->openProject(def);
        return controller()->project() != nullptr;
    }

    // The window as the screen shows it: with its frame where a window
    // manager draws one.
    static QPixmap picture(QWidget* window)
    {
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            return window->screen()->grabWindow(0);
        return window->grab();
    }

    static QString frameOf(const QWidget* window)
    {
        const QRect frame = window->frameGeometry();
        return QStringLiteral("frame %1,%2 %3 x %4")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height());
    }

    // Whether the window with its frame fits the screen's free area.
    static QString misfit(QWidget* window)
    {
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        const QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize()) + frame;
        const QSize room = window->screen()->availableGeometry().size();
        if (needed.width() <= room.width() && needed.height() <= room.height())
            return QString();
        return QStringLiteral("needs %1 x %2, the screen has %3 x %4")
            .arg(needed.width())
            .arg(needed.height())
            .arg(room.width())
            .arg(room.height());
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(ScreenWidth, ScreenHeight));
    }
    void cleanup() { reset(); }

    void windowFitsEveryEditor();
    void longStatusTextIsElided();
    void everyPanelPageScrollsToItsLastControl();
    void wheelOverAFieldScrollsThePanel();
    void firstStartFitsTheScreen();
    void imageEditorFitsTheScreen();
    void dialogsFitTheScreen();
};

void TstMainWindowSmallScreen::windowFitsEveryEditor()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(openSample(kfm));
    const QList<QAction*> switches = controller()->switchGroup()->actions();
    QVERIFY(!switches.isEmpty());
    for (QAction* editor : switches) {
        editor->trigger();
        QCoreApplication::processEvents();
        const QString problem = misfit(window.get());
        QVERIFY2(problem.isEmpty(), qPrintable(editor->text() + QStringLiteral(": ") + problem));
    }
    QTRY_VERIFY(window->frameGeometry().width() <= ScreenWidth);
    // The animation editor, whose panel is the tallest.
    controller()->setCurrentEditor(MainEditor::Animations);
    QCoreApplication::processEvents();
    QVERIFY(window->grab().save(QStringLiteral("small-screen-kfm.png")));
}

void TstMainWindowSmallScreen::longStatusTextIsElided()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(openSample(kfm));
    QTRY_VERIFY(controller()->statusLabel(0)->width() > 0);
    const int width = window->width();
    const int labelWidth = controller()->statusLabel(0)->width();
    const QString longer = QStringLiteral("Line: 12345, Column: 678, Line count: 99999, ") + QString(300, QLatin1Char('x'));
    controller()->setStatusText(0, longer);
    QCoreApplication::processEvents();
    QClickableLabel* label = controller()->statusLabel(0);
    QCOMPARE(label->text(), longer);
    QCOMPARE(label->width(), labelWidth);
    QCOMPARE(window->width(), width);
    QVERIFY(misfit(window.get()).isEmpty());
    QVERIFY(label->isElided());
    QVERIFY(label->shownText().endsWith(QChar(0x2026)));
    QVERIFY(label->fontMetrics().horizontalAdvance(label->shownText()) <= label->contentsRect().width());

    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), label->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(label, &help);
    QTRY_COMPARE(QToolTip::text(), longer);
    QToolTip::hideText();

    // A short text is shown whole and asks for no tooltip.
    controller()->setStatusText(0, QStringLiteral("Line: 1"));
    QVERIFY(!label->isElided());
    QCOMPARE(label->width(), labelWidth);
}

void TstMainWindowSmallScreen::everyPanelPageScrollsToItsLastControl()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(openSample(kfm));
    QStringList checked;
    const auto check = [&](QPanelWidget* panel, QStackedLayout* pages, const QString& editor) {
        if (!panel->isVisible())
            return;
        QWidget* page = pages->currentWidget();
        QWidget* last = page ? lastControl(page) : nullptr;
        if (!last)
            return;
        auto* scroll = panel->findChild<QScrollArea*>();
        QVERIFY2(scroll, qPrintable(editor));
        // Off the window's bottom edge nothing can be reached.
        QVERIFY2(window->rect().contains(QRect(scroll->mapTo(window.get(), QPoint()), scroll->size())),
                 qPrintable(editor));
        // Scrolled to the end, as the author drags the bars: the control's
        // bottom and right edges come into view.
        for (QScrollBar* bar : {scroll->verticalScrollBar(), scroll->horizontalScrollBar()})
            bar->setValue(bar->maximum());
        QTRY_VERIFY2(scroll->viewport()->rect().contains(
                         last->mapTo(scroll->viewport(), QPoint(last->width() - 1, last->height() - 1))),
                     qPrintable(editor + QStringLiteral(": ") + last->objectName()));
        checked << editor;
    };
    for (QAction* editor : controller()->switchGroup()->actions()) {
        editor->trigger();
        QCoreApplication::processEvents();
        check(controller()->leftPanel(), controller()->leftPages(), editor->text());
        check(controller()->rightPanel(), controller()->rightPages(), editor->text() + QStringLiteral(" (right)"));
    }
    // The tall pages of the sprite and animation editors are among them.
    QVERIFY2(checked.size() >= 4, qPrintable(checked.join(QStringLiteral(", "))));
}

void TstMainWindowSmallScreen::wheelOverAFieldScrollsThePanel()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(openSample(kfm));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    int fields = 0;
    int scrolled = 0;
    // A spin box the wheel can step down, and the editor that shows it.
    QSpinBox* stepped = nullptr;
    QAction* steppedEditor = nullptr;
    const auto check = [&](QPanelWidget* panel, QAction* editor, const QString& place) {
        if (!panel->isVisible())
            return;
        auto* scroll = panel->findChild<QScrollArea*>();
        QVERIFY2(scroll, qPrintable(place));
        QScrollBar* bar = scroll->verticalScrollBar();
        for (QWidget* field : scroll->widget()->findChildren<QWidget*>()) {
            const bool isField = qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QComboBox*>(field)
                                 || (qobject_cast<QAbstractSlider*>(field) && field->focusPolicy() != Qt::NoFocus);
            if (!isField || !field->isVisible() || !field->isEnabled())
                continue;
            // The pointer passes over fields the author never clicked.
            if (QWidget* focused = QApplication::focusWidget())
                focused->clearFocus();
            bar->setValue(0);
            scroll->ensureWidgetVisible(field);
            QCoreApplication::processEvents();
            const QString value = valueOf(field);
            const int before = bar->value();
            wheelOver(field);
            QCoreApplication::processEvents();
            const QString name = place + QStringLiteral(": ") + field->objectName() + QLatin1Char(' ')
                                 + QLatin1String(field->metaObject()->className());
            QVERIFY2(valueOf(field) == value, qPrintable(name + QStringLiteral(" changed to ") + valueOf(field)));
            QVERIFY2(!field->hasFocus(), qPrintable(name));
            if (before < bar->maximum()) {
                QVERIFY2(bar->value() > before, qPrintable(name + QStringLiteral(" did not scroll the panel")));
                ++scrolled;
            }
            ++fields;
            auto* spin = qobject_cast<QSpinBox*>(field);
            if (!stepped && spin && spin->value() > spin->minimum()) {
                stepped = spin;
                steppedEditor = editor;
            }
        }
    };
    for (QAction* editor : controller()->switchGroup()->actions()) {
        editor->trigger();
        QCoreApplication::processEvents();
        check(controller()->leftPanel(), editor, editor->text());
        check(controller()->rightPanel(), editor, editor->text() + QStringLiteral(" (right)"));
        if (QTest::currentTestFailed())
            return;
    }
    QVERIFY2(fields >= 10 && scrolled > 0,
             qPrintable(QStringLiteral("%1 fields, %2 scrolled the panel").arg(fields).arg(scrolled)));

    // With the focus, a field takes the wheel.
    QVERIFY(stepped);
    steppedEditor->trigger();
    QCoreApplication::processEvents();
    QWidget* area = stepped->parentWidget();
    while (area && !qobject_cast<QScrollArea*>(area))
        area = area->parentWidget();
    QVERIFY(area);
    static_cast<QScrollArea*>(area)->ensureWidgetVisible(stepped);
    stepped->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(stepped->hasFocus());
    const int value = stepped->value();
    wheelOver(stepped);
    QCOMPARE(stepped->value(), value - stepped->singleStep());
}

void TstMainWindowSmallScreen::firstStartFitsTheScreen()
{
    // No config.xml: the defaults ask for a window taller than the screen.
    QVERIFY(prepare());
    start();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QRect available = window->screen()->availableGeometry();
    // Once the window has its frame, the frame fits, title bar included.
    QTRY_VERIFY_WITH_TIMEOUT(window->frameGeometry().top() < window->geometry().top(), 3000);
    QTRY_VERIFY2_WITH_TIMEOUT(available.contains(window->frameGeometry()), qPrintable(frameOf(window.get())), 3000);
    QVERIFY(misfit(window.get()).isEmpty());
    QVERIFY(picture(window.get()).save(QStringLiteral("first-start-small-screen.png")));
}

void TstMainWindowSmallScreen::imageEditorFitsTheScreen()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(openSample(kfm));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(window->frameGeometry().top() < window->geometry().top(), 3000);
    controller()->setCurrentEditor(MainEditor::Sprites);
    trigger("spr_edit_img");
    auto* editor = window->findChild<ImgEdit*>();
    QVERIFY(editor && editor->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QTRY_VERIFY_WITH_TIMEOUT(editor->frameGeometry().top() < editor->geometry().top(), 3000);
    const QString problem = misfit(editor);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    const QRect available = editor->screen()->availableGeometry();
    QTRY_VERIFY2_WITH_TIMEOUT(available.contains(editor->frameGeometry()), qPrintable(frameOf(editor)), 3000);
    QVERIFY(picture(editor).save(QStringLiteral("imgedit-small-screen.png")));
    editor->close();
}

void TstMainWindowSmallScreen::dialogsFitTheScreen()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(openSample(kfm));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTRY_VERIFY_WITH_TIMEOUT(window->frameGeometry().top() < window->geometry().top(), 3000);
    // A dialog takes a frame like the main window's.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const QSize room = window->screen()->availableGeometry().size() - frame;
    const auto fits = [&](QSize size) { return size.width() <= room.width() && size.height() <= room.height(); };
    // The commands that open the larger dialogs, and a few small ones.
    const struct
    {
        int editor;
        const char* command;
    } commands[] = {{MainEditor::Definitions, "tools_options"},   {MainEditor::Definitions, "help_about"},
                    {MainEditor::Definitions, "tools_script_editor"}, {MainEditor::States, "st_palfx"},
                    {MainEditor::States, "st_throw"},              {MainEditor::States, "st_offset"},
                    {MainEditor::States, "st_var_log"},            {MainEditor::States, "txt_goto"},
                    {MainEditor::States, "code_snippet_new"},      {MainEditor::Sprites, "pal_advanced"},
                    {MainEditor::Sprites, "pal_apply_group"},      {MainEditor::Sprites, "spr_align"},
                    {MainEditor::Sprites, "spr_duplicate"},        {MainEditor::Sprites, "spr_rename_grp"},
                    {MainEditor::Sprites, "spr_delete_grp"},       {MainEditor::Animations, "air_frame_align"},
                    {MainEditor::Sounds, "snd_rename_grp"}};
    QStringList misfits;
    for (const auto& entry : commands) {
        controller()->setCurrentEditor(entry.editor);
        QCoreApplication::processEvents();
        QString seen;
        prompt->dialogs << [&](QDialog* dialog) {
            seen = QLatin1String(dialog->metaObject()->className());
            dialog->ensurePolished();
            const QSize needed = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
            // Unless resized, Qt shows a window at its size hint, within two thirds of the screen.
            const QSize screen = window->screen()->geometry().size() * 2 / 3;
            const QSize shown = dialog->testAttribute(Qt::WA_Resized)
                                    ? dialog->size()
                                    : dialog->sizeHint().boundedTo(screen).expandedTo(needed);
            if (!fits(needed) || !fits(shown))
                misfits << QStringLiteral("%1 needs %2 x %3, shows at %4 x %5")
                               .arg(seen)
                               .arg(needed.width())
                               .arg(needed.height())
                               .arg(shown.width())
                               .arg(shown.height());
            return int(QDialog::Rejected);
        };
        trigger(entry.command);
        QVERIFY2(!seen.isEmpty(), entry.command);
    }
    const QString screen = QStringLiteral("; the screen has %1 x %2").arg(room.width()).arg(room.height());
    QVERIFY2(misfits.isEmpty(), qPrintable(misfits.join(QStringLiteral("; ")) + screen));
}

int main(int argc, char** argv)
{
    // The offscreen platform's one screen, at the size of a small laptop's.
    QTemporaryDir config;
    QFile screens(config.filePath(QStringLiteral("screens.json")));
    if (!config.isValid() || !screens.open(QIODevice::WriteOnly)
        || screens.write(QStringLiteral(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": %1,)"
                                        R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                             .arg(ScreenWidth)
                             .arg(ScreenHeight)
                             .toUtf8())
               < 0)
        return 1;
    screens.close();
    // Beside a window manager (tests/interface/withwindowmanager.sh) the
    // display's screen serves instead, with real frames.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    QApplication app(argc, argv);
    TstMainWindowSmallScreen test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindowsmallscreen.moc"
