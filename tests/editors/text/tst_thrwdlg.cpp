// The throw creator on small characters: the preselected actions, the binds
// of the thrown action, the frame the slider selects, the binds edited by
// the spin boxes and by drags, the preview resolution, the values handed to
// the throw script, and its form.
#include "editors/text/wizards/thrwdlg.h"
#include "tests/editors/text/wizardfixture.h"
#include "tests/media/rendertestsupport.h"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>

using namespace wizardtest;

namespace {
// The throw's actions after two others; 820 has five frames, 810 three.
const QList<Action> throwActions = {{0, "Stand", 1}, {830, QString(), 5}, {800, "Throw start", 2},
                                    {810, QString(), 3}, {820, "Thrown", 5}};

// These helpers find the dialog's widgets by object name, so renaming one in the form breaks the
// tests that use it. The names themselves are checked by form().
QSlider* slider(ThrwDlg& d) { return d.findChild<QSlider*>("horizontalSlider"); }
QComboBox* box(ThrwDlg& d, const char* name) { return d.findChild<QComboBox*>(name); }
QDoubleSpinBox* real(ThrwDlg& d, const char* name) { return d.findChild<QDoubleSpinBox*>(name); }
QSpinBox* whole(ThrwDlg& d, const char* name) { return d.findChild<QSpinBox*>(name); }
} // namespace

// The services are set up once and outlive every dialog in the tests. Each test makes its own
// character and then its dialog, in that order, so the dialog is destroyed before the project it
// points to.
class TestThrwDlg : public QObject
{
    Q_OBJECT
    std::unique_ptr<Services> services;

private slots:
    void initTestCase() { services = std::make_unique<Services>(); }
    void cleanupTestCase() { services.reset(); }
    void preselectsTheThrowActions();
    void startsOnFreeThrowStates_data();
    void startsOnFreeThrowStates();
    void withoutTheThrowActions();
    void fiveFramesFiveBinds();
    void sliderSelectsTheFrame();
    void bindsFollowTheSpinBoxesAndDrags();
    void anotherThrownActionDiscardsBinds();
    void opensAt640x480();
    void valuesAndRanges();
    void withoutAnimations();
    void form_data();
    void form();
    void creationOrder();
};

void TestThrwDlg::preselectsTheThrowActions()
{
    Character c("One", "mugenversion = 1.0\r\n", throwActions);
    ThrwDlg dialog(nullptr, c.project.get());
    // The list shows number and name, or the bare number when the action has no name. Entries keep
    // the order of the fixture: 830 is index 1, 800 is 2, 810 is 3 and 820 is 4.
    QCOMPARE(box(dialog, "p1AnimStart")->currentText(), QStringLiteral("800 - Throw start"));
    QCOMPARE(box(dialog, "p1Anim")->currentText(), QStringLiteral("810"));
    QCOMPARE(box(dialog, "p2Anim")->currentText(), QStringLiteral("820 - Thrown"));
    QCOMPARE(box(dialog, "p2Anim")->count(), 5);
    const ThrowValues values = dialog.values();
    QCOMPARE(values.P1AnimStart, 800);
    QCOMPARE(values.P1Anim, 810);
    QCOMPARE(values.P2Anim, 820);
    // The elements of the throwing action, which its binds must stay within.
    QCOMPARE(values.P1AnimElemCount, 3);
    // Index 1 is action 830 with five frames, so the element count follows the selection from 3 to
    // 5. Index 3 returns to 810 for the preview checks.
    box(dialog, "p1Anim")->setCurrentIndex(1);
    QCOMPARE(dialog.values().P1AnimElemCount, 5);
    box(dialog, "p1Anim")->setCurrentIndex(3);
    // The preview: thrower on layer 0, thrown on layer 1 mirrored.
    QCOMPARE(dialog.renderer()->layerInfo(0).frame.group, qint16(810));
    QCOMPARE(dialog.renderer()->layerInfo(1).frame.group, qint16(820));
    QCOMPARE(dialog.renderer()->layerInfo(1).frame.flip, qint8(2));
    // The preview offset is that of the first bind, still at its default of 75 to the right.
    QCOMPARE(dialog.renderer()->offset(), QPointF(75, 0));
}

// Each list entry is the text of one state file. The expected number is the first, going up from
// 800 in tens, for which n, n + 10, n + 20 and n + 30 are all free.
void TestThrwDlg::startsOnFreeThrowStates_data()
{
    QTest::addColumn<QList<QByteArray>>("states");
    QTest::addColumn<int>("expected");
    QTest::newRow("no states") << QList<QByteArray>{} << 800;
    QTest::newRow("the sample's throw")
        << QList<QByteArray>{"[Statedef 800]\r\n[Statedef 810]\r\n[Statedef 820]\r\n[Statedef 821]\r\n"} << 830;
    // A start at 800 would end in 830, 810 and 820 would also run into it, and 830 is taken
    // itself. The first start past it is 840.
    QTest::newRow("n + 30 taken") << QList<QByteArray>{"[Statedef 830]\r\n"} << 840;
    // Case and a name after the number make no difference. 810 blocks a start at 800 as its second
    // state, so 820 is next.
    QTest::newRow("named, small letters") << QList<QByteArray>{"[statedef 810, Throw]\r\n"} << 820;
    QTest::newRow("commented out") << QList<QByteArray>{"; [Statedef 800]\r\n;[Statedef 810]\r\n"} << 800;
    // Both files count, as do blanks inside the brackets. Starts from 810 to 840 all need state
    // 840, which leaves 850.
    QTest::newRow("over two files") << QList<QByteArray>{"[Statedef 800]\r\n", "  [ StateDef 840 ]\r\n"} << 850;
    // Low numbers do not pull the start down: the search begins at 800.
    QTest::newRow("common states only") << QList<QByteArray>{"[Statedef 0]\r\n[Statedef 20]\r\n"} << 800;
}

// The throw writes n to n + 30: the dialog starts on states the project
// leaves free, never on 0 and 20, the stand and walk of the common states.
void TestThrwDlg::startsOnFreeThrowStates()
{
    QFETCH(QList<QByteArray>, states);
    QFETCH(int, expected);
    Character c("One", "mugenversion = 1.0\r\n", throwActions, states);
    // Makes sure the fixture really loaded every state file before the number is judged.
    QCOMPARE(c.project->statesCount(), int(states.size()));
    ThrwDlg dialog(nullptr, c.project.get());
    QCOMPARE(whole(dialog, "p1SDef")->value(), expected);
    QCOMPARE(dialog.values().StateDef, expected);
}

void TestThrwDlg::withoutTheThrowActions()
{
    // An action named 820 counts as 820 when it comes first.
    Character c("One", "mugenversion = 1.0\r\n", {{5, QString(), 2}, {7, "820", 1}, {820, QString(), 4}});
    ThrwDlg dialog(nullptr, c.project.get());
    // Neither 800 nor 810 is there, so both lists fall back to their first entry.
    QCOMPARE(box(dialog, "p1AnimStart")->currentIndex(), 0);
    QCOMPARE(box(dialog, "p1Anim")->currentIndex(), 0);
    // Index 1 is action 7, whose name is 820. It has one frame where the real 820 has four, so the
    // single bind below confirms which was taken.
    QCOMPARE(box(dialog, "p2Anim")->currentIndex(), 1);
    QCOMPARE(dialog.values().binds.size(), 1);
}

void TestThrwDlg::fiveFramesFiveBinds()
{
    Character c("One", "mugenversion = 1.0\r\n", throwActions);
    ThrwDlg dialog(nullptr, c.project.get());
    QCOMPARE(slider(dialog)->minimum(), 0);
    // The slider counts frames from zero: five frames give 0 to 4, one position per bind.
    QCOMPARE(slider(dialog)->maximum(), 4);
    QCOMPARE(slider(dialog)->value(), 0);
    const ThrowValues values = dialog.values();
    QCOMPARE(values.binds.size(), 5);
    // Every frame starts with the same bind, 75 to the right at priority 0, so an edit can be told
    // from an untouched one.
    for (const ThrowBind& bind : values.binds) {
        QCOMPARE(bind.X, 75.0);
        QCOMPARE(bind.Y, 0.0);
        QCOMPARE(bind.SprPriority, 0);
    }
    QCOMPARE(real(dialog, "bindX")->value(), 75.0);
}

void TestThrwDlg::sliderSelectsTheFrame()
{
    Character c("One", "mugenversion = 1.0\r\n", throwActions);
    ThrwDlg dialog(nullptr, c.project.get());
    QSprOffRender* r = dialog.renderer();
    // Keys and page steps move the value, not a drag: the frame follows.
    slider(dialog)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(r->layerData(1).frame, 1u);
    QCOMPARE(r->layerData(0).frame, 1u);
    // The slider counts frames of the thrown action. At 3 the thrower, whose frames run from 0 to
    // 2, has none to match and stays on 2.
    slider(dialog)->setValue(3);
    QCOMPARE(r->layerData(1).frame, 3u);
    // The thrower (three frames) holds its last frame.
    QCOMPARE(r->layerData(0).frame, 2u);
    QCOMPARE(r->layerInfo(0).frame.number, qint16(2));
    slider(dialog)->setValue(4);
    QCOMPARE(r->layerData(0).frame, 2u);
    QCOMPARE(r->layerInfo(1).frame.number, qint16(4));
    // The mirroring has to survive a change of frame, not just the first display.
    QCOMPARE(r->layerInfo(1).frame.flip, qint8(2));
}

void TestThrwDlg::bindsFollowTheSpinBoxesAndDrags()
{
    Character c("One", "mugenversion = 1.0\r\n", throwActions);
    ThrwDlg dialog(nullptr, c.project.get());
    // Showing the dialog selects the preview resolution, and with it the scale in which the drag
    // below is measured.
    dialog.show();
    QSprOffRender* r = dialog.renderer();
    // The three edits that follow belong to the bind of frame 2, the one the slider selects.
    slider(dialog)->setValue(2);
    real(dialog, "bindX")->setValue(40.5);
    real(dialog, "bindY")->setValue(-12);
    whole(dialog, "bindPriority")->setValue(3);
    QCOMPARE(r->offset(), QPointF(40.5, -12));
    // Frame 1 still has its defaults. Going there and back shows that the boxes are loaded from
    // the selected bind and that loading does not write into another.
    slider(dialog)->setValue(1);
    QCOMPARE(real(dialog, "bindX")->value(), 75.0);
    QCOMPARE(r->offset(), QPointF(75, 0));
    slider(dialog)->setValue(2);
    QCOMPARE(real(dialog, "bindY")->value(), -12.0);
    QCOMPARE(whole(dialog, "bindPriority")->value(), 3);

    // A drag of the thrown character far to the right: the bind keeps the
    // offset, the spin box shows its bound.
    const QPoint at = r->layerData(1).crossRect.center();
    // The press must land on the cross of the thrown character, or the drag would move something
    // else or nothing.
    QCOMPARE(r->hitTest(at), int(QSprOffRender::HitCross1));
    const double screen = r->screenScale();
    // Turns the way from 40.5 to 1500 into screen pixels. At a scale of 1.5 that is 1459.5 * 1.5 =
    // 2189.25, rounded to 2189, which leads back to about 1499.83. This rounding is why the check
    // below allows half a unit.
    const int pixels = qRound((1500 - 40.5) * screen);
    rendertest::press(*r, at);
    rendertest::move(*r, at + QPoint(pixels, 0));
    rendertest::release(*r, at + QPoint(pixels, 0));
    const ThrowValues values = dialog.values();
    QCOMPARE(values.binds.at(2).X, r->offset().x());
    QVERIFY(qAbs(values.binds.at(2).X - 1500) < 0.5);
    QCOMPARE(values.binds.at(2).Y, -12.0);
    QCOMPARE(values.binds.at(2).SprPriority, 3);
    // The box stops at its maximum of 1000, but showing the clamped number must not write it back
    // into the bind, which keeps about 1500.
    QCOMPARE(real(dialog, "bindX")->text(), QStringLiteral("1000.000"));
    QCOMPARE(values.binds.at(1).X, 75.0);
}

void TestThrwDlg::anotherThrownActionDiscardsBinds()
{
    Character c("One", "mugenversion = 1.0\r\n", throwActions);
    ThrwDlg dialog(nullptr, c.project.get());
    slider(dialog)->setValue(4);
    real(dialog, "bindX")->setValue(10);
    // 830 has five frames too: the edited bind is gone all the same.
    box(dialog, "p2Anim")->setCurrentIndex(1);
    ThrowValues values = dialog.values();
    QCOMPARE(values.P2Anim, 830);
    QCOMPARE(values.binds.size(), 5);
    QCOMPARE(values.binds.at(4).X, 75.0);
    // Action 830 also has a frame 4, so the slider may stay where it was.
    QCOMPARE(slider(dialog)->value(), 4);
    QCOMPARE(real(dialog, "bindX")->value(), 75.0);
    // A shorter thrown action: the slider shrinks and shows a frame of it.
    box(dialog, "p2Anim")->setCurrentIndex(2);
    // Index 2 is action 800 with two frames. The slider is cut from 4 to its new maximum of 1, and
    // the preview has to follow.
    QCOMPARE(slider(dialog)->maximum(), 1);
    QCOMPARE(dialog.values().binds.size(), 2);
    QCOMPARE(dialog.renderer()->layerData(1).frame, 1u);
    // Another throwing action keeps the binds.
    real(dialog, "bindX")->setValue(33);
    box(dialog, "p1Anim")->setCurrentIndex(0);
    QCOMPARE(dialog.values().binds.at(1).X, 33.0);
}

void TestThrwDlg::opensAt640x480()
{
    Character c("One", "mugenversion = 1.0\r\n", throwActions);
    ThrwDlg dialog(nullptr, c.project.get());
    // Before the first show the list stands on its first entry and the renderer has no resolution;
    // showing the dialog sets both.
    QCOMPARE(box(dialog, "res")->currentIndex(), 0);
    QCOMPARE(dialog.renderer()->resolution(), QSize(0, 0));
    dialog.show();
    QCOMPARE(box(dialog, "res")->currentIndex(), 1);
    QSprOffRender* r = dialog.renderer();
    QCOMPARE(r->resolution(), QSize(640, 480));
    const QSize desktop = dialog.screen()->virtualSize();
    // The form's own minimum size holds: its three groups need more than 640 pixels.
    const QSize wanted(qMin(640, desktop.width() - 50), qMin(580, desktop.height() - 150));
    QCOMPARE(dialog.size(), wanted.expandedTo(dialog.minimumSize()));
    const QWidget* host = dialog.preview();
    // The height is divided before it is multiplied, in whole numbers: 500 gives 83 * 5 = 415, not
    // 416. The expected value must keep that order.
    QCOMPARE(r->origin(), QPoint(host->width() / 3, (host->height() / 6) * 5));
    QCOMPARE(r->screenScale(), 1.5f);
    // Half the resolution gives half the scale, 0.75 for 1.5.
    box(dialog, "res")->setCurrentIndex(0);
    QCOMPARE(r->resolution(), QSize(320, 240));
    QCOMPARE(r->screenScale(), 0.75f);
    // Every show returns to 640x480, so a resolution picked earlier does not last beyond hiding
    // the dialog.
    dialog.hide();
    dialog.show();
    QCOMPARE(box(dialog, "res")->currentIndex(), 1);
    QCOMPARE(r->resolution(), QSize(640, 480));
}

void TestThrwDlg::valuesAndRanges()
{
    // The size section is passed in as the text of a state file, and gives a horizontal scale
    // only.
    Character c("One", "mugenversion = 1.0\r\n", throwActions, {"[Size]\r\nxscale = .5\r\n"});
    ThrwDlg dialog(nullptr, c.project.get());
    dialog.show();
    // The character's scale is multiplied by that of the preview: 0.5 * 1.5 = 0.75 across. The
    // vertical scale is not given and counts as 1, which leaves 1.5.
    QCOMPARE(dialog.renderer()->layerData(0).xscale, 0.75f);
    QCOMPARE(dialog.renderer()->layerData(1).yscale, 1.5f);
    // Real throws use states from 800 and negative velocities.
    whole(dialog, "p1SDef")->setValue(810);
    whole(dialog, "xVel")->setValue(-12);
    // One beyond the limit on purpose: the box holds -999, and that is what the script gets. The
    // state number and the priority below are bounded the same way, to -1 and 99.
    whole(dialog, "yVel")->setValue(-1000);
    const ThrowValues values = dialog.values();
    QCOMPARE(values.StateDef, 810);
    QCOMPARE(values.XVelocity, -12);
    QCOMPARE(values.YVelocity, -999);
    whole(dialog, "p1SDef")->setValue(-5);
    QCOMPARE(dialog.values().StateDef, -1);
    whole(dialog, "bindPriority")->setValue(150);
    QCOMPARE(dialog.values().binds.at(0).SprPriority, 99);
}

// A character without actions still opens the dialog. Lists and binds are empty, the slider has
// the single position 0, and each missing action is reported as -1.
void TestThrwDlg::withoutAnimations()
{
    Character c("One", "mugenversion = 1.0\r\n", {});
    ThrwDlg dialog(nullptr, c.project.get());
    dialog.show();
    QCOMPARE(box(dialog, "p2Anim")->count(), 0);
    QCOMPARE(slider(dialog)->maximum(), 0);
    // There is no bind for this edit to go to. It must not create one.
    real(dialog, "bindX")->setValue(5);
    slider(dialog)->setValue(0);
    const ThrowValues values = dialog.values();
    QVERIFY(values.binds.isEmpty());
    QCOMPARE(values.P1AnimStart, -1);
    QCOMPARE(values.P1Anim, -1);
    QCOMPARE(values.P2Anim, -1);
    QVERIFY(dialog.renderer()->layerData(0).image.isNull());
    QVERIFY(dialog.renderer()->layerData(1).image.isNull());
}

// Each row gives an object name, its class and the properties to compare. Several of these values
// are relied on by the other tests, such as the ranges that clamp and the page step of the slider.
void TestThrwDlg::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QVariantMap>("properties");
    // The order matters: opensAt640x480 picks entries by index, with 0 for 320x240 and 1 for
    // 640x480.
    const QStringList resolutions{"320x240", "640x480", "800x600", "1024x768", "1280x720", "1920x1080"};
    FORM_ROW("verticalLayout", "QVBoxLayout", {});
    FORM_ROW("horizontalLayout", "QHBoxLayout", {});
    FORM_ROW("groupBox", "QGroupBox", {{"title", "P1:"}});
    FORM_ROW("gridLayout", "QGridLayout", {});
    FORM_ROW("label", "QLabel", {{"text", "Start"}, {"alignment", int(Qt::AlignCenter)}});
    FORM_ROW("label_2", "QLabel", {{"text", "StateDef:"}});
    // The dialog starts on the first free throw states: the character defines none.
    FORM_ROW("p1SDef", "QSpinBox", {{"minimum", -1}, {"maximum", 99999999}, {"value", 800}});
    FORM_ROW("label_3", "QLabel", {{"text", "Animation:"}});
    FORM_ROW("p1AnimStart", "QComboBox", {{"minimumWidth", 100}});
    FORM_ROW("label_5", "QLabel", {{"text", "Throwing"}});
    FORM_ROW("label_4", "QLabel", {{"text", "Animation:"}});
    FORM_ROW("p1Anim", "QComboBox", {{"minimumWidth", 100}});
    FORM_ROW("gridLayout_4", "QGridLayout", {});
    FORM_ROW("close", "QPushButton", {{"text", "Close"}});
    FORM_ROW("ins", "QPushButton", {{"text", "Insert"}});
    FORM_ROW("groupBox_3", "QGroupBox", {{"title", "Bind:"}});
    FORM_ROW("gridLayout_3", "QGridLayout", {});
    FORM_ROW("horizontalSlider", "QSlider",
             {{"minimum", 0}, {"pageStep", 1}, {"tracking", true}, {"orientation", int(Qt::Horizontal)},
              {"tickPosition", int(QSlider::TicksBelow)}, {"minimumWidth", 200}});
    FORM_ROW("label_13", "QLabel", {{"text", "X:"}});
    FORM_ROW("label_12", "QLabel", {{"text", "Y:"}});
    FORM_ROW("label_11", "QLabel", {{"text", "Spr priority:"}});
    FORM_ROW("bindPriority", "QSpinBox", {{"minimum", 0}, {"maximum", 99}});
    // Three decimals and a bound of 1000 explain the text "1000.000" that the drag test expects.
    FORM_ROW("bindX", "QDoubleSpinBox", {{"decimals", 3}, {"minimum", -1000.0}, {"maximum", 1000.0}, {"singleStep", 1.0}});
    FORM_ROW("bindY", "QDoubleSpinBox", {{"decimals", 3}, {"minimum", -1000.0}, {"maximum", 1000.0}});
    FORM_ROW("res", "QComboBox", {{"items", resolutions}});
    FORM_ROW("groupBox_2", "QGroupBox", {{"title", "P2:"}});
    FORM_ROW("gridLayout_2", "QGridLayout", {});
    FORM_ROW("label_7", "QLabel", {{"text", "End"}});
    FORM_ROW("label_8", "QLabel", {{"text", "X velocity:"}});
    FORM_ROW("xVel", "QSpinBox", {{"minimum", -999}, {"maximum", 999}, {"value", 0}});
    FORM_ROW("label_9", "QLabel", {{"text", "Y velocity:"}});
    FORM_ROW("yVel", "QSpinBox", {{"minimum", -999}, {"maximum", 999}});
    FORM_ROW("label_6", "QLabel", {{"text", "Thrown"}});
    FORM_ROW("label_10", "QLabel", {{"text", "Animation:"}});
    FORM_ROW("p2Anim", "QComboBox", {{"minimumWidth", 100}});
}

void TestThrwDlg::form()
{
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QVariantMap, properties);
    Character c("One", "mugenversion = 1.0\r\n", throwActions);
    ThrwDlg dialog(nullptr, c.project.get());
    QCOMPARE(dialog.objectName(), QStringLiteral("ThrwDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Throw Creator"));
    checkFormWidget(&dialog, name, cls, properties);
    // Picks out the headings Start, Throwing and Thrown, which must be bold and centred. Captions
    // that end in a colon are left out, and so is text of three letters or fewer.
    if (name.startsWith(QLatin1String("label")) && properties.value("text").toString().size() > 3
        && !properties.value("text").toString().endsWith(QLatin1Char(':'))) {
        auto* label = dialog.findChild<QLabel*>(name);
        QVERIFY(label->font().bold());
        QCOMPARE(label->alignment(), Qt::AlignCenter);
    }
}

// Follows the focus chain over 13 widgets, beginning with p1SDef. Without an explicit tab order Qt
// chains widgets as they are created, so moving a line in the form's setup changes how the Tab key
// travels, even if the layout looks the same.
void TestThrwDlg::creationOrder()
{
    Character c("One", "mugenversion = 1.0\r\n", throwActions);
    ThrwDlg dialog(nullptr, c.project.get());
    QCOMPARE(tabChain(dialog.findChild<QWidget*>("p1SDef"), 13),
             (QStringList{"p1SDef", "p1AnimStart", "p1Anim", "close", "ins", "horizontalSlider", "bindPriority",
                          "bindX", "bindY", "res", "xVel", "yVel", "p2Anim"}));
}

QTEST_MAIN(TestThrwDlg)
#include "tst_thrwdlg.moc"
