// The offset viewer on small characters: what it opens on, the screen scale
// of each resolution, the characters' [Size] scales, the offset typed and
// dragged, the second frame's flips and project, and its form.
#include "editors/text/wizards/offsetdlg.h"
#include "tests/editors/text/wizardfixture.h"
#include "tests/media/rendertestsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>

using namespace wizardtest;

namespace {
// Number, name and frame count of each action. The empty name of action 20 checks how a nameless
// action is listed.
const QList<Action> twoActions = {{0, "Stand", 2}, {20, QString(), 3}};
}

class TestOffsetDlg : public QObject
{
    Q_OBJECT
    std::unique_ptr<Services> services;

private slots:
    // One set of services is built before the first test and shared by the tests of this class
    // until cleanupTestCase releases it.
    void initTestCase() { services = std::make_unique<Services>(); }
    void cleanupTestCase() { services.reset(); }
    void opensOnTheDefaults();
    void screenScale_data();
    void screenScale();
    void sizeScales_data();
    void sizeScales();
    void typedAndDraggedOffsets();
    void flipsOfTheSecondFrame();
    void secondProject();
    void form_data();
    void form();
    void tabOrder();
};

void TestOffsetDlg::opensOnTheDefaults()
{
    Character c("One", "mugenversion = 1.0\r\n", twoActions);
    OffsetDlg dialog(nullptr, c.project.get(), {c.project.get()});
    QSprOffRender* r = dialog.renderer();
    // Index 1 is 640x480 in the list of resolutions that form_data spells out.
    QCOMPARE(dialog.findChild<QComboBox*>("res")->currentIndex(), 1);
    QCOMPARE(r->resolution(), QSize(640, 480));
    QCOMPARE(r->origin(), QPoint(256, 400));
    QCOMPARE(r->offset(), QPointF(100, 0));
    QCOMPARE(dialog.findChild<QDoubleSpinBox*>("xoff")->text(), QStringLiteral("100.000"));
    QCOMPARE(dialog.findChild<QDoubleSpinBox*>("yoff")->text(), QStringLiteral("0.000"));
    auto* anim1 = dialog.findChild<QComboBox*>("anim1");
    QCOMPARE(anim1->count(), 2);
    QCOMPARE(anim1->itemText(0), QStringLiteral("0 - Stand"));
    // A nameless action keeps the separator and its trailing space after the number.
    QCOMPARE(anim1->itemText(1), QStringLiteral("20 - "));
    QCOMPARE(dialog.findChild<QComboBox*>("frame1")->count(), 2);
    QCOMPARE(dialog.findChild<QComboBox*>("frame2")->currentIndex(), 0);
    QCOMPARE(dialog.secondProject(), c.project.get());
    QCOMPARE(dialog.findChild<QComboBox*>("projs")->itemText(0), QStringLiteral("One"));
    // Both layers show action 0 frame 0; the second mirrored horizontally.
    QVERIFY(!r->layerData(0).image.isNull());
    // The flip value is a pair of bits: 2 mirrors horizontally, 1 vertically, 0 leaves the frame
    // as it is. The second layer opens on 2, which matches the checked fliph box below.
    QCOMPARE(r->layerInfo(0).frame.flip, qint8(0));
    QCOMPARE(r->layerInfo(1).frame.flip, qint8(2));
    QCOMPARE(r->layerData(1).image, r->layerData(0).image.mirrored(true, false));
    QVERIFY(dialog.findChild<QCheckBox*>("fliph")->isChecked());
    QVERIFY(!dialog.findChild<QCheckBox*>("flipv")->isChecked());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Offset viewer"));
    QCOMPARE(dialog.preview()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
}

// The beta rows scale by width / 320, so 1024 gives 3.2. The 1.x rows take three quarters of that:
// 1280 / 320 is 4, times 0.75 is 3.0. The origin doesn't depend on the version. It lies five
// sixths down the height, 720 giving 600, and two fifths across the width in whole steps: 1024 / 5
// is cut to 204, and twice that is 408, not 409.
void TestOffsetDlg::screenScale_data()
{
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<int>("res");
    QTest::addColumn<float>("scale");
    QTest::addColumn<QPoint>("origin");
    QTest::newRow("1.x 320x240") << QByteArray("mugenversion = 1.0\r\n") << 0 << 0.75f << QPoint(128, 200);
    QTest::newRow("1.x 640x480") << QByteArray("mugenversion = 1.1\r\n") << 1 << 1.5f << QPoint(256, 400);
    QTest::newRow("1.x 1280x720") << QByteArray("mugenversion = 1.0\r\n") << 4 << 3.0f << QPoint(512, 600);
    QTest::newRow("1.x 1920x1080") << QByteArray("mugenversion = 1.0\r\n") << 5 << 4.5f << QPoint(768, 900);
    QTest::newRow("beta 640x480") << QByteArray() << 1 << 2.0f << QPoint(256, 400);
    QTest::newRow("beta 1024x768") << QByteArray() << 3 << 3.2f << QPoint(408, 640);
    QTest::newRow("beta 800x600") << QByteArray() << 2 << 2.5f << QPoint(320, 500);
}

void TestOffsetDlg::screenScale()
{
    QFETCH(QByteArray, version);
    QFETCH(int, res);
    QFETCH(float, scale);
    QFETCH(QPoint, origin);
    Character c("One", version, twoActions);
    OffsetDlg dialog(nullptr, c.project.get(), {c.project.get()});
    // Index 1 is the one the dialog opens on, so setting it sends no change signal and those rows
    // check the opening state. The other rows check that a change reaches the renderer.
    dialog.findChild<QComboBox*>("res")->setCurrentIndex(res);
    QCOMPARE(dialog.renderer()->screenScale(), scale);
    QCOMPARE(dialog.renderer()->origin(), origin);
    // These characters have no [Size] section, so their own scale is 1 and the layers show the
    // screen scale alone. One layer is checked in x and the other in y.
    QCOMPARE(dialog.renderer()->layerData(0).xscale, scale);
    QCOMPARE(dialog.renderer()->layerData(1).yscale, scale);
}

// Each byte array is the text of one states file. A key that is missing leaves the scale at 1, but
// one that is present and unreadable gives 0. Files combine key by key: in the last row the second
// file replaces yscale 3 with 0.75, while xscale keeps the 2 from the first.
void TestOffsetDlg::sizeScales_data()
{
    QTest::addColumn<QList<QByteArray>>("states");
    QTest::addColumn<float>("xscale");
    QTest::addColumn<float>("yscale");
    QTest::newRow("none") << QList<QByteArray>{"[Statedef 0]\r\ntype = S\r\n"} << 1.0f << 1.0f;
    QTest::newRow("leading point") << QList<QByteArray>{"[Size]\r\nxscale = .5\r\n"} << 0.5f << 1.0f;
    QTest::newRow("not a number") << QList<QByteArray>{"[Size]\r\nxscale = abc\r\nyscale = 2\r\n"} << 0.0f << 2.0f;
    QTest::newRow("the later file wins")
        << QList<QByteArray>{"[Size]\r\nxscale = 2\r\nyscale = 3\r\n", "[Size]\r\nyscale = 0.75\r\n"} << 2.0f << 0.75f;
}

void TestOffsetDlg::sizeScales()
{
    QFETCH(QList<QByteArray>, states);
    QFETCH(float, xscale);
    QFETCH(float, yscale);
    Character c("One", "mugenversion = 1.0\r\n", twoActions, states);
    OffsetDlg dialog(nullptr, c.project.get(), {c.project.get()});
    QSprOffRender* r = dialog.renderer();
    // A 1.x character at the opening 640x480 has a screen scale of 1.5, which multiplies the
    // character's own: .5 gives 0.75.
    QCOMPARE(r->layerData(0).xscale, xscale * 1.5f);
    QCOMPARE(r->layerData(0).yscale, yscale * 1.5f);
    // The layer's width on screen follows: an xscale of .5 halves it.
    const int width = r->layerInfo(0).size.width;
    // The product is cut to whole pixels, and the unreadable xscale, being 0, leaves a width of 0.
    QCOMPARE(r->layerData(0).spriteRect.width(), int(width * 1.5f * xscale));
}

void TestOffsetDlg::typedAndDraggedOffsets()
{
    Character c("One", QByteArray(), twoActions);  // beta: screen scale 2 at 640x480
    OffsetDlg dialog(nullptr, c.project.get(), {c.project.get()});
    QSprOffRender* r = dialog.renderer();
    auto* xoff = dialog.findChild<QDoubleSpinBox*>("xoff");
    auto* yoff = dialog.findChild<QDoubleSpinBox*>("yoff");
    // The box rounds to its three decimals before the renderer hears of it, so 12.3456 arrives as
    // 12.346. The renderer's offset then has float precision, hence the cast through float in the
    // expected value.
    xoff->setValue(12.3456);
    QCOMPARE(r->offset().x(), double(float(12.346)));
    yoff->setValue(-7);
    QCOMPARE(r->offset(), QPointF(double(float(12.346)), -7));

    // A drag of the second layer by 20 view pixels at zoom 1 adds 10 units.
    const QPoint at = r->layerData(1).crossRect.center();
    // Makes sure the press lands on a cross; otherwise the drag below would not move the offset
    // and the later checks would fail for an unclear reason.
    QVERIFY(r->hitTest(at) >= QSprOffRender::HitCross1);
    rendertest::press(*r, at);
    rendertest::move(*r, at + QPoint(20, 0));
    rendertest::release(*r, at + QPoint(20, 0));
    // The view now holds float(12.346) + 10, about 22.3459997, which the box rounds to 22.346.
    QCOMPARE(xoff->value(), 22.346);
    QCOMPARE(yoff->value(), -7.0);
    // The spin boxes took the dragged offset without writing it back.
    QCOMPARE(r->offset().x(), double(float(12.346)) + 10);

    // Beyond the fields' range: the view keeps the offset, the box shows the bound.
    rendertest::press(*r, at + QPoint(20, 0));
    // At scale 2 the 140000 pixels add 70000 units to the 22.346 already there, well past the
    // bound of 65535. The checks run before any release, so the box has to follow the move itself.
    rendertest::move(*r, at + QPoint(20 + 140000, 0));
    QCOMPARE(xoff->value(), 65535.0);
    QVERIFY(r->offset().x() > 70000);
}

void TestOffsetDlg::flipsOfTheSecondFrame()
{
    Character c("One", "mugenversion = 1.0\r\n", twoActions);
    OffsetDlg dialog(nullptr, c.project.get(), {c.project.get()});
    QSprOffRender* r = dialog.renderer();
    // Both layers show action 0 frame 0 and the first is not flipped, so its image is the
    // reference for the second.
    const QImage plain = r->layerData(0).image;
    dialog.findChild<QCheckBox*>("fliph")->setChecked(false);
    QCOMPARE(r->layerInfo(1).frame.flip, qint8(0));
    QCOMPARE(r->layerData(1).image, plain);
    dialog.findChild<QCheckBox*>("flipv")->setChecked(true);
    // With the horizontal flip already off, only the vertical bit is left, so the value is 1 and
    // not 3.
    QCOMPARE(r->layerInfo(1).frame.flip, qint8(1));
    QCOMPARE(r->layerData(1).image, plain.mirrored(false, true));
    // Another frame keeps the flips chosen.
    dialog.findChild<QComboBox*>("frame2")->setCurrentIndex(1);
    QCOMPARE(r->layerData(1).frame, 1u);
    QCOMPARE(r->layerInfo(1).frame.flip, qint8(1));
}

void TestOffsetDlg::secondProject()
{
    // The two characters differ in version, action, frame count and [Size], so a value taken from
    // the wrong one shows up in the checks below.
    Character one("One", "mugenversion = 1.0\r\n", twoActions);
    Character two("Two", QByteArray(), {{5, "Walk", 4}}, {"[Size]\r\nxscale = 2\r\n"});
    OffsetDlg dialog(nullptr, one.project.get(), {two.project.get(), one.project.get()});
    auto* projs = dialog.findChild<QComboBox*>("projs");
    QCOMPARE(projs->count(), 2);
    QCOMPARE(projs->itemText(0), QStringLiteral("Two"));
    // Opens on its own project, wherever its tab is.
    QCOMPARE(projs->currentIndex(), 1);
    QCOMPARE(dialog.secondProject(), one.project.get());
    // Choosing another project has to refill the action and frame lists and change the second
    // layer: one action, four frames, and a frame of group 5.
    projs->setCurrentIndex(0);
    QCOMPARE(dialog.secondProject(), two.project.get());
    auto* anim2 = dialog.findChild<QComboBox*>("anim2");
    QCOMPARE(anim2->count(), 1);
    QCOMPARE(anim2->itemText(0), QStringLiteral("5 - Walk"));
    QCOMPARE(dialog.findChild<QComboBox*>("frame2")->count(), 4);
    QCOMPARE(dialog.renderer()->layerInfo(1).frame.group, qint16(5));
    // Its own [Size]; the wide screen is the first project's choice.
    QCOMPARE(dialog.renderer()->layerData(1).xscale, 2 * 1.5f);
    QCOMPARE(dialog.renderer()->layerData(0).xscale, 1.5f);
}

// Each row names one object of the form, its class and the properties to compare; an empty map
// lists none. The combo rows also fix the order of the resolutions, on which the indexes in
// screenScale_data depend.
void TestOffsetDlg::form_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QVariantMap>("properties");
    const QStringList resolutions{"320x240", "640x480", "800x600", "1024x768", "1280x720", "1920x1080"};
    FORM_ROW("OffsetDlg", "OffsetDlg", {{"windowTitle", "Offset viewer"}, {"maximumWidth", 65535}});
    FORM_ROW("verticalLayout_2", "QVBoxLayout", {});
    FORM_ROW("horizontalLayout_2", "QHBoxLayout", {});
    FORM_ROW("verticalLayout", "QVBoxLayout", {{"spacing", 6}});
    FORM_ROW("res", "QComboBox", {{"items", resolutions}, {"minimumWidth", 100}});
    FORM_ROW("fliph", "QCheckBox", {{"text", "Flip horizontally"}});
    FORM_ROW("flipv", "QCheckBox", {{"text", "Flip vertically"}, {"checked", false}});
    FORM_ROW("groupBox_3", "QGroupBox", {{"title", "Animation 1:"}});
    FORM_ROW("horizontalLayout", "QHBoxLayout", {});
    FORM_ROW("anim1", "QComboBox", {{"minimumWidth", 100}});
    FORM_ROW("frame1", "QComboBox", {{"minimumWidth", 50}});
    FORM_ROW("gridLayout", "QGridLayout", {});
    FORM_ROW("label_3", "QLabel", {{"text", "X:"}});
    FORM_ROW("xoff", "QDoubleSpinBox", {{"decimals", 3}, {"minimum", -65535.0}, {"maximum", 65535.0}});
    FORM_ROW("label_4", "QLabel", {{"text", "Y:"}});
    FORM_ROW("yoff", "QDoubleSpinBox", {{"decimals", 3}, {"minimum", -65535.0}, {"maximum", 65535.0}});
    FORM_ROW("groupBox_4", "QGroupBox", {{"title", "Animation 2:"}});
    FORM_ROW("gridLayout_2", "QGridLayout", {});
    FORM_ROW("projs", "QComboBox", {});
    FORM_ROW("anim2", "QComboBox", {{"minimumWidth", 100}});
    FORM_ROW("frame2", "QComboBox", {{"minimumWidth", 50}});
}

void TestOffsetDlg::form()
{
    QFETCH(QString, name);
    QFETCH(QString, cls);
    QFETCH(QVariantMap, properties);
    Character c("One", "mugenversion = 1.0\r\n", twoActions);
    OffsetDlg dialog(nullptr, c.project.get(), {c.project.get()});
    // The dialog is the root of the form and not one of its own children, so its row is compared
    // here by class name, and its title and width further down.
    if (name == dialog.objectName())
        QCOMPARE(QString::fromLatin1(dialog.metaObject()->className()), cls);
    else
        checkFormWidget(&dialog, name, cls, properties);
    if (name == QLatin1String("OffsetDlg")) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Offset viewer"));
        QCOMPARE(dialog.maximumWidth(), 65535);
    }
}

// The expected chain starts with res itself. It goes to flipv before the first animation's boxes
// and reaches fliph only after frame1, so the two flip boxes are not neighbours.
void TestOffsetDlg::tabOrder()
{
    Character c("One", "mugenversion = 1.0\r\n", twoActions);
    OffsetDlg dialog(nullptr, c.project.get(), {c.project.get()});
    QCOMPARE(tabChain(dialog.findChild<QWidget*>("res"), 10),
             (QStringList{"res", "flipv", "anim1", "frame1", "fliph", "xoff", "yoff", "projs", "anim2", "frame2"}));
}

QTEST_MAIN(TestOffsetDlg)
#include "tst_offsetdlg.moc"
