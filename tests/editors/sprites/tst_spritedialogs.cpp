// The archive-version dialog, the extra-cross window and the add-sprites dialog.

#include "editors/sprites/dialogs/addspr.h"
#include "editors/sprites/dialogs/exaxisdlg.h"
#include "editors/sprites/dialogs/savespr.h"
#include "tests/editors/sprites/savesprscript.h"
#include "tests/support/scriptedprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

class TstSpriteDialogs : public QObject
{
    Q_OBJECT
private slots:
    void saveSprPreselects_data();
    void saveSprPreselects();
    void saveSprForm();
    void saveSprAsk_data();
    void saveSprAsk();
    void exAxisSetAxisIsSilent();
    void exAxisUserEditEmitsBoth();
    void exAxisCloseTellsOnce();
    void addSprStart();
    void addSprAnchors_data();
    void addSprAnchors();
    void addSprPaletteFields();
    void addSprValues();
    void addSprButtons_data();
    void addSprButtons();
};

void TstSpriteDialogs::saveSprPreselects_data()
{
    QTest::addColumn<quint32>("given");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<quint32>("answer");
    QTest::newRow("1.01") << 0x01000100u << "mugenBT" << 0x01000100u;
    QTest::newRow("2.00") << 0x02000000u << "mugen10" << 0x02000000u;
    QTest::newRow("2.01") << 0x02000100u << "mugen11" << 0x02000100u;
    QTest::newRow("0 is 2.01") << 0u << "mugen11" << 0x02000100u;
    QTest::newRow("unknown is 2.01") << 0x01000000u << "mugen11" << 0x02000100u;
}

void TstSpriteDialogs::saveSprPreselects()
{
    QFETCH(quint32, given);
    QFETCH(QString, checked);
    QFETCH(quint32, answer);
    SaveSpr dialog(nullptr, given);
    const QList<QRadioButton*> buttons = dialog.findChildren<QRadioButton*>();
    QCOMPARE(buttons.size(), 3);
    for (QRadioButton* button : buttons)
        QCOMPARE(button->isChecked(), button->objectName() == checked);
    QCOMPARE(dialog.version(), answer);
}

void TstSpriteDialogs::saveSprForm()
{
    SaveSpr dialog(nullptr, 0x02000000);
    QCOMPARE(dialog.objectName(), QStringLiteral("SaveSpr"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Format"));
    QCOMPARE(dialog.minimumSize(), QSize(400, 200));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QStringList order;
    QWidget* w = dialog.findChild<QWidget*>("mugenBT");
    for (int i = 0; w && i < 40 && order.size() < 3; ++i, w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            order << w->objectName();
    }
    QCOMPARE(order.mid(0, 3), (QStringList{"mugenBT", "mugen10", "mugen11"}));
    QCOMPARE(dialog.findChild<QLabel*>("label_4")->text(),
             QStringLiteral("5 / 8 / 24 / 32 bits, other formats will be converted to 24 bits"));
    auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The form wires the box: OK accepts, Cancel rejects.
    dialog.show();
    box->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    dialog.show();
    box->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TstSpriteDialogs::saveSprAsk_data()
{
    QTest::addColumn<QString>("pick");  // empty: cancel
    QTest::addColumn<quint32>("answer");
    QTest::newRow("cancel") << QString() << 0u;
    QTest::newRow("beta") << "mugenBT" << 0x01000100u;
    QTest::newRow("1.0") << "mugen10" << 0x02000000u;
    QTest::newRow("1.1") << "mugen11" << 0x02000100u;
}

void TstSpriteDialogs::saveSprAsk()
{
    QFETCH(QString, pick);
    QFETCH(quint32, answer);
    ScriptedPrompt prompt;
    QStringList preselected;
    prompt.dialogs << answerSaveSpr(pick, &preselected);
    QCOMPARE(SaveSpr::ask(nullptr, 0x01000100), answer);
    QCOMPARE(prompt.kinds(), QStringList{"exec"});
    QCOMPARE(preselected, QStringList{"mugenBT"});
}

void TstSpriteDialogs::exAxisSetAxisIsSilent()
{
    ExAxisDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Extra cross"));
    QCOMPARE(dialog.minimumSize(), QSize(200, 42));
    QSignalSpy moved(&dialog, &ExAxisDlg::axisChanged);
    dialog.setAxis(120, -40);
    QCOMPARE(moved.count(), 0);
    auto* x = dialog.findChild<QSpinBox*>("xVal");
    auto* y = dialog.findChild<QSpinBox*>("yVal");
    QCOMPARE(x->value(), 120);
    QCOMPARE(y->value(), -40);
    // Out of the fields' range: clamped at the bounds.
    dialog.setAxis(40000, -40000);
    QCOMPARE(x->value(), 30000);
    QCOMPARE(y->value(), -30000);
    QCOMPARE(moved.count(), 0);
    dialog.showAxis(5, 6);
    QVERIFY(dialog.isVisible());
    QCOMPARE(moved.count(), 0);
}

void TstSpriteDialogs::exAxisUserEditEmitsBoth()
{
    ExAxisDlg dialog(nullptr);
    dialog.setAxis(10, 20);
    QSignalSpy moved(&dialog, &ExAxisDlg::axisChanged);
    dialog.findChild<QSpinBox*>("yVal")->setValue(-7);
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toPoint(), QPoint(10, -7));
}

void TstSpriteDialogs::exAxisCloseTellsOnce()
{
    ExAxisDlg dialog(nullptr);
    dialog.show();
    QSignalSpy closed(&dialog, &ExAxisDlg::axisClose);
    QVERIFY(dialog.close());
    QCOMPARE(closed.count(), 1);
    QVERIFY(!dialog.isVisible());
}


namespace {
QToolButton* anchor(AddSpr& dialog, const char* name)
{
    return dialog.findChild<QToolButton*>(QLatin1String(name));
}
QSpinBox* spin(AddSpr& dialog, const char* name)
{
    return dialog.findChild<QSpinBox*>(QLatin1String(name));
}
const char* const AnchorNames[] = {"AxisNO", "AxisN", "AxisNL", "AxisO", "AxisC", "AxisL", "AxisSO", "AxisS", "AxisSL"};
}  // namespace

void TstSpriteDialogs::addSprStart()
{
    AddSpr dialog(nullptr, 3, 7, -12, 40);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add sprites..."));
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    for (const char* name : AnchorNames) {
        QToolButton* button = anchor(dialog, name);
        QVERIFY2(button && button->isCheckable() && !button->isChecked() && !button->icon().isNull(), name);
    }
    QVERIFY(spin(dialog, "AxisX")->isEnabled());
    QVERIFY(!spin(dialog, "pGrp")->isEnabled());
    QVERIFY(!spin(dialog, "pIdx")->isEnabled());
    const AddSprValues v = dialog.values();
    QCOMPARE(v.axisPosition, quint8(0));
    QCOMPARE(v.axisX, -12);
    QCOMPARE(v.axisY, 40);
    QCOMPARE(v.palGroup, quint16(3));
    QCOMPARE(v.palIndex, quint16(7));
    QVERIFY(v.stepOne);
    QCOMPARE(v.paletteMode, quint8(0));
    QCOMPARE(v.cropMode, quint8(0));
}

void TstSpriteDialogs::addSprAnchors_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("axisFields");
    QTest::newRow("one") << QStringList{"AxisC"} << 5 << false;
    QTest::newRow("second replaces first") << QStringList{"AxisC", "AxisSL"} << 9 << false;
    QTest::newRow("unchecked again") << QStringList{"AxisN", "AxisN"} << 0 << true;
    QTest::newRow("top left") << QStringList{"AxisSO", "AxisNO"} << 1 << false;
}

void TstSpriteDialogs::addSprAnchors()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, position);
    QFETCH(bool, axisFields);
    AddSpr dialog(nullptr, 0, 0, 0, 0);
    for (const QString& name : clicks)
        anchor(dialog, name.toLatin1().constData())->click();
    int checked = 0;
    for (const char* name : AnchorNames)
        checked += anchor(dialog, name)->isChecked() ? 1 : 0;
    QCOMPARE(checked, position ? 1 : 0);
    QCOMPARE(int(dialog.values().axisPosition), position);
    QCOMPARE(spin(dialog, "AxisX")->isEnabled(), axisFields);
    QCOMPARE(spin(dialog, "AxisY")->isEnabled(), axisFields);
}

void TstSpriteDialogs::addSprPaletteFields()
{
    AddSpr dialog(nullptr, 4, 5, 0, 0);
    auto* mode = dialog.findChild<QComboBox*>("pal");
    for (int index : {1, 2}) {
        mode->setCurrentIndex(index);
        QVERIFY(spin(dialog, "pGrp")->isEnabled() && spin(dialog, "pIdx")->isEnabled());
    }
    mode->setCurrentIndex(0);
    QVERIFY(!spin(dialog, "pGrp")->isEnabled() && !spin(dialog, "pIdx")->isEnabled());
    // Disabled fields still answer.
    QCOMPARE(dialog.values().palGroup, quint16(4));
    QCOMPARE(dialog.values().palIndex, quint16(5));
}

void TstSpriteDialogs::addSprValues()
{
    AddSpr dialog(nullptr, 0, 0, 0, 0);
    spin(dialog, "Grp")->setValue(65535);
    spin(dialog, "Img")->setValue(5);
    dialog.findChild<QRadioButton*>("TenInc")->setChecked(true);
    dialog.findChild<QComboBox*>("pal")->setCurrentIndex(2);
    dialog.findChild<QComboBox*>("cropImg")->setCurrentIndex(1);
    dialog.findChild<QCheckBox*>("reversed")->setChecked(true);
    anchor(dialog, "AxisS")->click();
    const AddSprValues v = dialog.values();
    QCOMPARE(v.group, quint16(65535));
    QCOMPARE(v.firstIndex, quint16(5));
    QVERIFY(!v.stepOne);
    QCOMPARE(v.paletteMode, quint8(2));
    QCOMPARE(v.cropMode, quint8(1));
    QVERIFY(v.reversed);
    QCOMPARE(v.axisPosition, quint8(8));
}

void TstSpriteDialogs::addSprButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    QTest::newRow("Ignore") << int(QDialogButtonBox::Ignore) << int(QDialog::Rejected);
}

void TstSpriteDialogs::addSprButtons()
{
    QFETCH(int, button);
    QFETCH(int, result);
    AddSpr dialog(nullptr, 0, 0, 0, 0);
    auto* box = dialog.findChild<QDialogButtonBox*>("buttonBox");
    QPushButton* pressed = box->button(QDialogButtonBox::StandardButton(button));
    QVERIFY(pressed);
    QTimer::singleShot(0, pressed, &QPushButton::click);
    QCOMPARE(dialog.exec(), result);
}

QTEST_MAIN(TstSpriteDialogs)
#include "tst_spritedialogs.moc"
