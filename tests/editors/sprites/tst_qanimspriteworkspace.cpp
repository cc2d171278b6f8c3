// The canvas page in the main window: its view actions and their settings,
// the host swap, the Zoom menu, the extra cross and the version click.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qclickablelabel.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/sprites/dialogs/exaxisdlg.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qoglrenderwidget.h"
#include "media/render/qrenderwidget.h"
#include "media/render/qsprrender.h"
#include "tests/editors/sprites/savesprscript.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QDomDocument>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QtTest>
#include <memory>

namespace {
// These are setting names, which differ from the action keys: triggering view_collision_clsn, for
// example, is what changes show_clsn2. The extra cross has no entry here.
const char* const ViewKeys[] = {"show_rulers", "show_guides", "show_spr_cross", "show_anim_cross",
                                "show_clsn1", "show_clsn2", "show_clsn_def1", "show_clsn_def2"};

// The settings config.xml holds, by name.
QMap<QString, QString> writtenSettings(const QString& path)
{
    // A file that cannot be opened gives an empty map, so a later lookup yields an empty string
    // and the comparison fails. If a name occurs twice, the last value wins.
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QDomDocument document;
    document.setContent(&file);
    for (QDomElement e = document.documentElement().firstChildElement("config"); !e.isNull();
         e = e.nextSiblingElement("config"))
        values.insert(e.attribute("name"), e.attribute("value"));
    return values;
}
}  // namespace

// Each test gets its own application folder from init() but starts the window itself, so that
// settings or data files can be put in place first. Closing the window writes config.xml, which
// the tests then read back. The accessors go through QInterface::instance() on every call, so they
// follow the current window and belong after start().
class TstAnimSpriteWorkspace : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QAnimSpriteWorkspace* workspace() { return qobject_cast<QAnimSpriteWorkspace*>(controller()->workspace(Workspace::Canvas)); }
    QAction2* action(const char* key) { return controller()->actions()->find(QLatin1String(key)); }
    // Settings stored before the window starts, as a previous run left them.
    void storeSettings(const QMap<QString, QVariant>& values)
    {
        // Defaults are filled in first, so the saved file is a full configuration in which only
        // the given values differ. This has to run before start(), because the window takes its
        // settings from the file while starting.
        QMugenModel config;
        config.setDefaults();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            config.value(it.key()) = it.value();
        QVERIFY(config.save(folder->file("config.xml")));
    }
    void start() { window = std::make_unique<MainWindow>(); }
    // Only the window goes; the folder stays. A test can therefore read the config.xml left by
    // closing, or call start() again on the same files.
    void stop() { window.reset(); }

private slots:
    void init() { folder = std::make_unique<TempAppFolder>(); }
    void cleanup() { reset(); }

    void registration();
    void freshDefaults();
    void storedStatesAndWrittenBack();
    void colorsFromTheColourSet();
    void zoomRestore_data();
    void zoomRestore();
    void zoomActions();
    void centerAxis();
    void openGLWhereItCannotBeHosted();
    void extraCrossFollowsMode();
    void extraCrossClosedUnchecks();
    void statusClick_data();
    void statusClick();
};

void TstAnimSpriteWorkspace::registration()
{
    start();
    QAnimSpriteWorkspace* page = workspace();
    QVERIFY(page);
    QCOMPARE(page->id(), 1);
    QCOMPARE(QByteArray(page->name()), QByteArray("animsprites"));
    QVERIFY(controller()->toolbarInfo("animsprites"));
    QVERIFY(controller()->centralPages()->indexOf(page->widget()) >= 0);
    // The View menu ends with a separator, the ten view actions and the Zoom menu.
    QMenu* view = window->menuBar()->actions().at(2)->menu();
    QStringList tail;
    const QList<QAction*> entries = view->actions();
    for (int i = entries.size() - 12; i < entries.size(); ++i) {
        QAction* entry = entries.at(i);
        // The order of these checks matters. Separators and the Zoom submenu's entry must be
        // sorted out first, because the static_cast in the last branch is valid only for entries
        // that really are QAction2.
        if (entry->isSeparator())
            tail << "|";
        else if (entry->menu())
            tail << "zoom:" + entry->menu()->title();
        else
            tail << static_cast<QAction2*>(entry)->key();
    }
    QCOMPARE(tail, (QStringList{"|", "view_center_axis", "view_spr_cross", "view_anim_cross", "view_extra_cross",
                                "view_rulers", "view_guide_lines", "view_attack_clsn", "view_collision_clsn",
                                "view_default_clsn1", "view_default_clsn2", "zoom:Zoom"}));
    QStringList zoom;
    for (QAction* entry : page->zoomMenu()->actions())
        zoom << static_cast<QAction2*>(entry)->key();
    QCOMPARE(zoom, (QStringList{"view_zoomreset", "view_zoomout", "view_zoomin"}));
    // The zoom keys work in the sprite and animation editors, the view entries everywhere.
    QVERIFY(action("view_zoomin")->inScope(1) && action("view_zoomin")->inScope(2));
    QVERIFY(!action("view_zoomin")->inScope(5) && !action("view_zoomin")->inScope(7));
    QVERIFY(action("view_rulers")->inScope(7));
    // Eleven controls; none for the two crosses.
    for (const char* name : {"view_center_axis", "view_extra_cross", "view_rulers", "view_guide_lines", "view_clsn1",
                             "view_clsn2", "view_default_clsn1", "view_default_clsn2", "view_zoomreset",
                             "view_zoomout", "view_zoomin"})
        QVERIFY2(controller()->controls().contains(name), name);
    QVERIFY(!controller()->controls().contains("view_spr_cross"));
    QVERIFY(!controller()->controls().contains("view_anim_cross"));
}

void TstAnimSpriteWorkspace::freshDefaults()
{
    start();
    QSprRender* view = workspace()->renderer();
    QCOMPARE(view->axis, QPoint(150, 250));
    QCOMPARE(int(view->zoomLevel), 2);
    QVERIFY(action("view_rulers")->isChecked());
    for (const char* key : {"view_attack_clsn", "view_collision_clsn", "view_default_clsn1", "view_default_clsn2"})
        QVERIFY2(action(key)->isChecked(), key);
    for (const char* key : {"view_guide_lines", "view_spr_cross", "view_anim_cross", "view_extra_cross"})
        QVERIFY2(!action(key)->isChecked(), key);
    QVERIFY(view->showRulers);
    QVERIFY(!view->showGuides && !view->showMainCross && !view->showAnimCross && !view->showExtraCross);
    for (bool visible : view->clsnVisible)
        QVERIFY(visible);
    QVERIFY(qobject_cast<QRenderWidget*>(workspace()->hostWidget()));
    // The renderer and the workspace each hold the host widget, and both must name the same one.
    // The OpenGL test repeats this check after a host swap.
    QCOMPARE(view->widget.data(), workspace()->hostWidget());
    QCOMPARE(view->backgroundOffset, QPoint(-213, -208));
    QVERIFY(!view->background.isNull());

    // The window has to be closed before the file is read, since closing is what writes the state
    // checked below.
    stop();
    const QMap<QString, QString> written = writtenSettings(folder->file("config.xml"));
    const QMap<QString, QString> expected{
        {"main_axis_x", "150"},     {"main_axis_y", "250"},       {"zoom_level", "2"},
        {"show_rulers", "true"},    {"show_guides", "false"},     {"show_spr_cross", "false"},
        {"show_anim_cross", "false"}, {"show_clsn1", "true"},     {"show_clsn2", "true"},
        {"show_clsn_def1", "true"}, {"show_clsn_def2", "true"}};
    // Only the listed names are compared, so other settings in the file do not matter. A listed
    // name that was not written reads as an empty string and fails here.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(written.value(it.key()), it.value());
}

void TstAnimSpriteWorkspace::storedStatesAndWrittenBack()
{
    QMap<QString, QVariant> stored;
    for (const char* key : ViewKeys)
        stored.insert(key, false);
    // Inserting an existing key replaces its value, so these two lines override the false from the
    // loop. Six of the eight switches stay off, matching the six actions checked as unchecked
    // below. The negative y of the axis shows that the sign survives the round trip.
    stored.insert("show_guides", true);
    stored.insert("show_spr_cross", true);
    stored.insert("main_axis_x", 10);
    stored.insert("main_axis_y", -20);
    storeSettings(stored);
    start();
    QSprRender* view = workspace()->renderer();
    for (const char* key : {"view_rulers", "view_attack_clsn", "view_collision_clsn", "view_default_clsn1",
                            "view_default_clsn2", "view_anim_cross"})
        QVERIFY2(!action(key)->isChecked(), key);
    QVERIFY(action("view_guide_lines")->isChecked());
    QVERIFY(!view->showRulers);
    for (bool visible : view->clsnVisible)
        QVERIFY(!visible);
    QVERIFY(view->showGuides);
    QVERIFY(view->showMainCross);
    QCOMPARE(view->axis, QPoint(10, -20));

    // What is written at the end is the state of that moment.
    action("view_collision_clsn")->trigger();
    QVERIFY(view->clsnVisible[Clsn2]);
    action("view_guide_lines")->trigger();
    QVERIFY(!view->showGuides);
    view->setAxis(33, 44);
    view->setZoomLevel(5);
    stop();
    const QMap<QString, QString> written = writtenSettings(folder->file("config.xml"));
    QCOMPARE(written.value("show_clsn2"), QStringLiteral("true"));
    QCOMPARE(written.value("show_guides"), QStringLiteral("false"));
    QCOMPARE(written.value("show_spr_cross"), QStringLiteral("true"));
    QCOMPARE(written.value("main_axis_x"), QStringLiteral("33"));
    QCOMPARE(written.value("main_axis_y"), QStringLiteral("44"));
    QCOMPARE(written.value("zoom_level"), QStringLiteral("5"));
}

void TstAnimSpriteWorkspace::colorsFromTheColourSet()
{
    // Without a colour set every colour reads as black.
    start();
    QCOMPARE(workspace()->renderer()->topColor, QColor(Qt::black));
    // The colour files are copied between two runs in the same folder. The second window then
    // starts with them present, while the first has shown what happens without them.
    stop();
    // The shipped preset names the Classic colour set, which the configuration apply hands over.
    for (const char* data : {"presets", "colorsets"})
        QVERIFY(folder->copyData(QLatin1String(data)));
    start();
    QSprRender* view = workspace()->renderer();
    QCOMPARE(view->topColor, QColor(150, 160, 184));
    QCOMPARE(view->bottomColor, QColor(40, 44, 64));
    QCOMPARE(view->clsnColors[0], QColor(255, 0, 0));
    QCOMPARE(view->clsnColors[1], QColor(255, 128, 128));
}

void TstAnimSpriteWorkspace::zoomRestore_data()
{
    // Levels run from 0 to 9. The stored number is cut to eight bits before it is clamped: 258
    // becomes 258 - 256 = 2 and stays 2, whereas clamping first would have given 9. 12 fits in
    // eight bits, so it reaches the clamp and becomes 9.
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("level");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("9") << 9 << 9;
    QTest::newRow("12 clamps") << 12 << 9;
    QTest::newRow("258 narrows") << 258 << 2;
}

void TstAnimSpriteWorkspace::zoomRestore()
{
    QFETCH(int, stored);
    QFETCH(int, level);
    storeSettings({{"zoom_level", stored}});
    start();
    QCOMPARE(int(workspace()->renderer()->zoomLevel), level);
}

void TstAnimSpriteWorkspace::zoomActions()
{
    start();
    QSprRender* view = workspace()->renderer();
    // The zoom actions are limited to certain editors, so one of those must be current before they
    // are triggered. From the default level 2, two steps in give 4, one step out gives 3, and the
    // reset returns to 2.
    controller()->setCurrentEditor(MainEditor::Sprites);
    action("view_zoomin")->trigger();
    action("view_zoomin")->trigger();
    QCOMPARE(int(view->zoomLevel), 4);
    action("view_zoomout")->trigger();
    QCOMPARE(int(view->zoomLevel), 3);
    action("view_zoomreset")->trigger();
    QCOMPARE(int(view->zoomLevel), 2);
    // Without a sprite the step below actual size is refused by the renderer's limits.
    action("view_zoomout")->trigger();
    // The refusal applies to the zoom-out step; a stored level of 0 is still accepted at startup,
    // as zoomRestore shows.
    QCOMPARE(int(view->zoomLevel), 2);
    // Twelve steps from level 2 would reach 14, so the run has to hit the upper limit and stay at
    // 9.
    for (int i = 0; i < 12; ++i)
        action("view_zoomin")->trigger();
    QCOMPARE(int(view->zoomLevel), 9);
}

void TstAnimSpriteWorkspace::centerAxis()
{
    start();
    QWidget* host = workspace()->hostWidget();
    // The odd width pins down the rounding: half of 641 is 320 in integer division, and half of
    // 480 is 240.
    host->resize(641, 480);
    action("view_center_axis")->trigger();
    QCOMPARE(workspace()->renderer()->axis, QPoint(320, 240));
}

void TstAnimSpriteWorkspace::openGLWhereItCannotBeHosted()
{
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("needs the offscreen platform, which has no OpenGL surfaces");
    // The prompt script must be in place before the configuration is applied, because it records
    // the warning that the refused swap raises.
    ScriptedPrompt prompt;
    start();
    QSprRender* view = workspace()->renderer();
    // Axis and zoom are set away from their defaults of (150, 250) and 2, so a renderer that was
    // reset during the swap would show up in the checks at the end.
    view->setAxis(70, 80);
    view->setZoomLevel(6);
    QMugenModel::setSetting("use_opengl", true);
    controller()->applyConfig();
    QVERIFY(qobject_cast<QRenderWidget*>(workspace()->hostWidget()));
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    // Told once; the renderer's state survives the swap.
    controller()->applyConfig();
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QCOMPARE(view->axis, QPoint(70, 80));
    QCOMPARE(int(view->zoomLevel), 6);
    QCOMPARE(view->widget.data(), workspace()->hostWidget());
}

void TstAnimSpriteWorkspace::extraCrossFollowsMode()
{
    start();
    QAnimSpriteWorkspace* page = workspace();
    QSprRender* view = page->renderer();
    ExAxisDlg* dialog = page->extraCrossDialog();
    controller()->setCurrentEditor(MainEditor::Sprites);
    QCOMPARE(view->mode, SpriteView);
    // The action's check mark and the cross itself are separate. In sprite mode the trigger only
    // records the wish; cross and dialog appear once the renderer is in animation mode and the
    // page is activated.
    action("view_extra_cross")->trigger();
    QVERIFY(action("view_extra_cross")->isChecked());
    QVERIFY(!view->showExtraCross);
    QVERIFY(!dialog->isVisible());

    // An animation editor puts the renderer in animation mode before the page is activated.
    view->setMode(AnimationView);
    // The position is set on the renderer before activation, so the spin boxes can show 12 and -34
    // only if activating the page loads them from there.
    view->extraAxis = QPoint(12, -34);
    page->activate();
    QVERIFY(view->showExtraCross);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QSpinBox*>("xVal")->value(), 12);
    QCOMPARE(dialog->findChild<QSpinBox*>("yVal")->value(), -34);
    // Deactivating hides the dialog. The action is not triggered again, so the second activation
    // shows that the sprite mode alone is enough to keep both cross and dialog hidden.
    page->deactivate();
    QVERIFY(!dialog->isVisible());
    view->setMode(SpriteView);
    page->activate();
    QVERIFY(!view->showExtraCross);
    QVERIFY(!dialog->isVisible());
}

void TstAnimSpriteWorkspace::extraCrossClosedUnchecks()
{
    start();
    QAnimSpriteWorkspace* page = workspace();
    QSprRender* view = page->renderer();
    ExAxisDlg* dialog = page->extraCrossDialog();
    // With animation mode already set, the trigger opens the dialog at once and no activate() call
    // is needed.
    view->setMode(AnimationView);
    action("view_extra_cross")->trigger();
    QVERIFY(dialog->isVisible());
    dialog->move(40, 50);
    // The position is read back after the move instead of assuming (40, 50), so the final check
    // compares like with like even if the window system adjusts it.
    const QPoint where = dialog->geometry().topLeft();
    QVERIFY(dialog->close());
    QVERIFY(!action("view_extra_cross")->isChecked());
    QVERIFY(!view->showExtraCross);
    // Closing the dialog unchecked the action, so this trigger checks it again and reopens the
    // dialog. Had the check mark stayed on, the same trigger would have switched the cross off.
    action("view_extra_cross")->trigger();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->geometry().topLeft(), where);
}

void TstAnimSpriteWorkspace::statusClick_data()
{
    // The version column is the one expected after the click. The sprites start at 0x02000100, so
    // the cancel and animation rows expect that value unchanged. In animation mode the click must
    // not open a dialog at all, hence its count of 0.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("pick");  // empty: cancel
    QTest::addColumn<quint32>("version");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("1.0") << 0 << "mugen10" << 0x02000000u << 1;
    QTest::newRow("beta") << 0 << "mugenBT" << 0x01000100u << 1;
    QTest::newRow("cancel") << 0 << QString() << 0x02000100u << 1;
    QTest::newRow("animation mode") << 1 << "mugen10" << 0x02000100u << 0;
}

void TstAnimSpriteWorkspace::statusClick()
{
    QFETCH(int, mode);
    QFETCH(QString, pick);
    QFETCH(quint32, version);
    QFETCH(int, dialogs);
    start();
    controller()->setCurrentEditor(MainEditor::Sprites);
    QSprites& sprites = controller()->project()->sprites;
    QCOMPARE(sprites.version(), 0x02000100u);
    workspace()->renderer()->setMode(QRenderMode(mode));
    ScriptedPrompt prompt;
    QStringList preselected;
    // The answer is queued before the click because the dialog is answered while the click is
    // being handled. The preselected list collects the choice the dialog opened with, which must
    // match the starting version whatever is picked afterwards.
    prompt.dialogs << answerSaveSpr(pick, &preselected);
    // The interface routes the third status label to the current workspace.
    emit controller()->statusLabel(2)->clicked();
    QCOMPARE(prompt.calls.size(), dialogs);
    if (dialogs)
        QCOMPARE(preselected, QStringList{"mugen11"});
    QCOMPARE(sprites.version(), version);
    // Picking another version changes the sprites directly: it neither marks them as modified nor
    // leaves a step on the undo stack.
    QVERIFY(!sprites.isModified());
    QCOMPARE(sprites.undoStack()->count(), 0);
    // The label is compared only where a version was really picked; the cancelled and animation
    // rows change nothing it could reflect.
    if (dialogs && !pick.isEmpty())
        QCOMPARE(controller()->statusLabel(2)->text(), QAnimSpriteWorkspace::versionText(version));
}

// The moc include below is needed because a class with Q_OBJECT is defined in this source file
// instead of a header.
QTEST_MAIN(TstAnimSpriteWorkspace)
#include "tst_qanimspriteworkspace.moc"
