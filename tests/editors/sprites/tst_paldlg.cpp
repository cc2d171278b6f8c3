// The palette choice dialog: its form at opening, which modes name a
// palette, which button accepts, and the answer it hands the sprite editor.

#include "interface/qinterface.h"
#include "editors/sprites/dialogs/paldlg.h"
#include "tests/support/namedchild.h"
#include "tests/support/scriptedprompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {
// Finds a button by its standard role, not its caption. QDialogButtonBox gives null for a role it
// does not hold, so the bare presence checks in opensInModeZero() are real tests.
QAbstractButton* button(QDialog& dialog, QDialogButtonBox::StandardButton which)
{
    return namedChild<QDialogButtonBox>(&dialog, "buttonBox")->button(which);
}
}  // namespace

// The first three tests build the dialog themselves and read its widgets by object name; the two
// ask tests go through the static ask(), with ScriptedPrompt playing the user.
class TstPalDlg : public QObject
{
    Q_OBJECT
private slots:
    void opensInModeZero();
    void modesNamingAPaletteEnableTheSpinBoxes_data();
    void modesNamingAPaletteEnableTheSpinBoxes();
    void buttonsDecide_data();
    void buttonsDecide();
    void askFillsTheChoiceOnOk();
    void askLeavesTheChoiceOnIgnore();
};

void TstPalDlg::opensInModeZero()
{
    // 40000 is chosen because a signed 16-bit number would turn it into 40000 - 65536 = -25536 on
    // the way through the spin box.
    PalDlg dialog(nullptr, 40000, 7);
    QCOMPARE(dialog.objectName(), QStringLiteral("PalDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Palette"));
    QVERIFY(dialog.isModal());
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    auto* mode = namedChild<QComboBox>(&dialog, "pal");
    QCOMPARE(mode->count(), 3);
    QCOMPARE(mode->itemText(0), QStringLiteral("Image's palette, if not already added"));
    QCOMPARE(mode->itemText(1), QStringLiteral("Force the specified palette (adapt the image)"));
    QCOMPARE(mode->itemText(2), QStringLiteral("Exchange with the specified palette"));
    QCOMPARE(mode->currentIndex(), 0);
    QVERIFY(!namedChild<QCheckBox>(&dialog, "reversed")->isChecked());
    QVERIFY(!namedChild<QSpinBox>(&dialog, "pGrp")->isEnabled());
    QVERIFY(!namedChild<QSpinBox>(&dialog, "pIdx")->isEnabled());
    // A group above the signed 16-bit range is shown and given back as it is.
    QCOMPARE(namedChild<QSpinBox>(&dialog, "pGrp")->value(), 40000);
    const PalDlgOptions options = dialog.options();
    QCOMPARE(options.group, quint16(40000));
    QCOMPARE(options.index, quint16(7));
    QCOMPARE(options.mode, quint8(0));
    QCOMPARE(options.reversed, false);
    QVERIFY(button(dialog, QDialogButtonBox::Ok));
    QVERIFY(button(dialog, QDialogButtonBox::Ignore));
}

void TstPalDlg::modesNamingAPaletteEnableTheSpinBoxes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("enabled");
    // Only mode 0 leaves group and index unused, since the palette then comes from the image
    // itself.
    QTest::newRow("own palette") << 0 << false;
    QTest::newRow("forced") << 1 << true;
    QTest::newRow("exchanged") << 2 << true;
}

void TstPalDlg::modesNamingAPaletteEnableTheSpinBoxes()
{
    QFETCH(int, mode);
    QFETCH(bool, enabled);
    PalDlg dialog(nullptr, 3, 4);
    auto* modes = namedChild<QComboBox>(&dialog, "pal");
    // From the other end first, so every row sees a change.
    modes->setCurrentIndex(mode == 0 ? 2 : 0);
    // The dialog opens at 0, so the row for mode 0 goes 0, 2, 0; setting 0 straight away would
    // emit no change signal and test nothing.
    modes->setCurrentIndex(mode);
    QCOMPARE(namedChild<QSpinBox>(&dialog, "pGrp")->isEnabled(), enabled);
    QCOMPARE(namedChild<QSpinBox>(&dialog, "pIdx")->isEnabled(), enabled);
    // Disabling the boxes must not reset them: the numbers given to the constructor stay in every
    // mode.
    QCOMPARE(namedChild<QSpinBox>(&dialog, "pGrp")->value(), 3);
    QCOMPARE(namedChild<QSpinBox>(&dialog, "pIdx")->value(), 4);
    QCOMPARE(dialog.options().mode, quint8(mode));
}

void TstPalDlg::buttonsDecide_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok") << "ok" << int(QDialog::Accepted);
    // Qt gives the Ignore button the accept role, so this row fails if the dialog simply ties the
    // box's accepted() signal to accept().
    QTest::newRow("Ignore") << "ignore" << int(QDialog::Rejected);
    QTest::newRow("Esc") << "esc" << int(QDialog::Rejected);
    QTest::newRow("close button") << "close" << int(QDialog::Rejected);
}

void TstPalDlg::buttonsDecide()
{
    QFETCH(QString, how);
    QFETCH(int, result);
    PalDlg dialog(nullptr, 1, 2);
    // A result that only a decision overwrites.
    dialog.setResult(-1);
    // Shown rather than run with exec(), which would first set the result to 0, the value of
    // Rejected, and so hide a button that decides nothing. QDialog also turns a close into a
    // rejection only while it is visible.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (how == "ok")
        button(dialog, QDialogButtonBox::Ok)->click();
    else if (how == "ignore")
        button(dialog, QDialogButtonBox::Ignore)->click();
    else if (how == "esc")
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        dialog.close();
    QCOMPARE(dialog.result(), result);
    QVERIFY(!dialog.isVisible());
}

void TstPalDlg::askFillsTheChoiceOnOk()
{
    ScriptedPrompt prompt;
    // The answer has to be queued before ask() is called. It leaves the group box alone, so the
    // 40000 expected afterwards must have travelled from the choice into the dialog and back.
    prompt.dialogs << [](QDialog* d) {
        namedChild<QComboBox>(d, "pal")->setCurrentIndex(1);
        namedChild<QCheckBox>(d, "reversed")->setChecked(true);
        namedChild<QSpinBox>(d, "pIdx")->setValue(65535);
        return int(QDialog::Accepted);
    };
    SpritePaletteChoice choice;
    choice.group = 40000;
    choice.number = 2;
    QVERIFY(PalDlg::ask(nullptr, &choice));
    QCOMPARE(prompt.calls.size(), 1);
    QCOMPARE(prompt.calls.first().title, QStringLiteral("PalDlg"));
    QCOMPARE(choice.mode, quint8(1));
    QCOMPARE(choice.reversed, true);
    QCOMPARE(choice.group, quint16(40000));
    // 65535 is the top of the unsigned 16-bit range; a spin box with a lower maximum would have
    // clamped it.
    QCOMPARE(choice.number, quint16(65535));
}

void TstPalDlg::askLeavesTheChoiceOnIgnore()
{
    ScriptedPrompt prompt;
    prompt.dialogs << [](QDialog* d) {
        namedChild<QComboBox>(d, "pal")->setCurrentIndex(0);
        return int(QDialog::Rejected);
    };
    SpritePaletteChoice choice;
    choice.group = 9;
    choice.number = 3;
    QVERIFY(!PalDlg::ask(nullptr, &choice));
    // The test never sets the mode and the dialog stood at 0 when it was rejected, so a 2 here
    // shows that nothing was copied out of the widgets.
    QCOMPARE(choice.mode, quint8(2));
    QCOMPARE(choice.group, quint16(9));
    QCOMPARE(choice.number, quint16(3));
}

QTEST_MAIN(TstPalDlg)
#include "tst_paldlg.moc"
