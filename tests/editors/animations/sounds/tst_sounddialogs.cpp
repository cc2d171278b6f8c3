// The sound dialogs: "Add" (numbering of added items, which button accepts)
// and "Import from another project" (its form and the record it hands over).

#include "editors/sprites/dialogs/archive/tabimport.h"
#include "editors/sprites/dialogs/addsom.h"
#include "tests/support/dialogbuttons.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

// Builds the two sound dialogs without a parent window, drives them through their widgets and
// checks what they hand back: the result code of exec(), the record from values() and the record
// from options(). Widgets are reached by object name, so those names are part of what is tested. A
// slot ending in _data supplies the rows for the test of the same name, which Qt Test runs once
// per row. Every row builds its own dialog, so no state passes between them.
class TstSoundDialogs : public QObject
{
    Q_OBJECT
    template <typename T>
    static T* child(QDialog& dialog, const char* name)
    {
        // The search is recursive and needs both the type and the object name to match, so a
        // widget renamed or given another class is reported as missing.
        T* widget = dialog.findChild<T*>(QLatin1String(name));
        if (!widget)
            qWarning("missing %s", name);
        return widget;
    }

private slots:
    void addSomForm();
    void addSomButtons_data();
    void addSomButtons();
    void addSomEscape();
    void addSomNumbering_data();
    void addSomNumbering();
    void addSomWithoutStepChoice();
    void tabImportForm();
    void tabImportKeepsTheChoicesConsistent();
    void tabImportRenumbering_data();
    void tabImportRenumbering();
};

void TstSoundDialogs::addSomForm()
{
    AddSom dialog(nullptr, true);
    QCOMPARE(dialog.objectName(), QStringLiteral("AddSom"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add"));
    QCOMPARE(dialog.minimumSize(), QSize(261, 123));
    QVERIFY(child<QRadioButton>(dialog, "OneInc")->isChecked());
    QCOMPARE(child<QRadioButton>(dialog, "OneInc")->text(), QStringLiteral("1,2,3,5,..."));
    QCOMPARE(child<QRadioButton>(dialog, "TenInc")->text(), QStringLiteral("10,20,30,..."));
    // The range is that of an unsigned 16-bit number, the same one at which the numbering test
    // below wraps.
    for (const char* name : {"Grp", "Num"}) {
        QSpinBox* spin = child<QSpinBox>(dialog, name);
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 65535);
    }
    auto* box = child<QDialogButtonBox>(dialog, "buttonBox");
    QCOMPARE(box->orientation(), Qt::Vertical);
    QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Ignore);
}

void TstSoundDialogs::addSomButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    // Ignore has the accept role in the button box, yet ends the dialog rejected.
    QTest::newRow("Ignore") << int(QDialogButtonBox::Ignore) << int(QDialog::Rejected);
}

void TstSoundDialogs::addSomButtons()
{
    QFETCH(int, button);
    QFETCH(int, result);
    AddSom dialog(nullptr, true);
    QCOMPARE(dialogbuttons::execClicking(dialog, QDialogButtonBox::StandardButton(button)), result);
}

void TstSoundDialogs::addSomEscape()
{
    AddSom dialog(nullptr, true);
    // exec() blocks, so the key press is queued first and arrives once the dialog's own event loop
    // runs.
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    AddSom closed(nullptr, true);
    QTimer::singleShot(0, &closed, [&closed] { closed.close(); });
    QCOMPARE(closed.exec(), int(QDialog::Rejected));
}

// Each case: first index, step ten, item k, its number.
void TstSoundDialogs::addSomNumbering_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("ten");
    // k counts from zero, so the rows named third have k = 2: 5 + 2 * 1 = 7 and 5 + 2 * 10 = 25.
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("number");
    QTest::newRow("5, step one, third") << 5 << false << 2 << 7;
    QTest::newRow("5, step ten, third") << 5 << true << 2 << 25;
    // Numbers are kept to 16 bits: 65536 becomes 0, and in the next row 65540 - 65536 = 4.
    QTest::newRow("65535 + 1 wraps to 0") << 65535 << false << 1 << 0;
    QTest::newRow("65530 + 10 wraps to 4") << 65530 << true << 1 << 4;
}

void TstSoundDialogs::addSomNumbering()
{
    QFETCH(int, first);
    QFETCH(bool, ten);
    QFETCH(int, k);
    QFETCH(int, number);
    AddSom dialog(nullptr, true);
    child<QSpinBox>(dialog, "Grp")->setValue(5);
    child<QSpinBox>(dialog, "Num")->setValue(first);
    child<QRadioButton>(dialog, ten ? "TenInc" : "OneInc")->setChecked(true);
    const AddSomValues values = dialog.values();
    QCOMPARE(int(values.group), 5);
    QCOMPARE(values.stepOne, !ten);
    QCOMPARE(int(values.number(k)), number);
}

void TstSoundDialogs::addSomWithoutStepChoice()
{
    AddSom dialog(nullptr, false);
    QVERIFY(!child<QRadioButton>(dialog, "OneInc")->isEnabled());
    QVERIFY(!child<QRadioButton>(dialog, "TenInc")->isEnabled());
    // With both buttons disabled the record still has to name a step, and it is one.
    QVERIFY(dialog.values().stepOne);
}

void TstSoundDialogs::tabImportForm()
{
    // The third argument becomes the caption of the grp button; the next test passes another word
    // to show it.
    TabImport dialog(nullptr, nullptr, QStringLiteral("Group"));
    QCOMPARE(dialog.objectName(), QStringLiteral("TabImport"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import from another project"));
    QCOMPARE(dialog.minimumSize(), QSize(368, 211));
    QCOMPARE(child<QRadioButton>(dialog, "grp")->text(), QStringLiteral("Group"));
    QVERIFY(child<QRadioButton>(dialog, "all")->isChecked());
    QVERIFY(child<QRadioButton>(dialog, "keepNum")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "onlyIdx")->isChecked());
    QVERIFY(!child<QCheckBox>(dialog, "add")->isChecked());
    for (const char* name : {"grpFrom", "grpTo", "idxFrom", "idxTo", "addVal"}) {
        QSpinBox* spin = child<QSpinBox>(dialog, name);
        QCOMPARE(spin->value(), 0);
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 65535);
    }
    const TabImportOptions options = dialog.options();
    QVERIFY(!options.byGroup && !options.onlyIdx && !options.reNum && !options.add);
}

void TstSoundDialogs::tabImportKeepsTheChoicesConsistent()
{
    TabImport dialog(nullptr, nullptr, QStringLiteral("Animation"));
    QCOMPARE(child<QRadioButton>(dialog, "grp")->text(), QStringLiteral("Animation"));
    // Setting this one field has three effects: grp is checked, all loses its check, and grpTo
    // rises from 0 to 10 so that the range is not reversed.
    child<QSpinBox>(dialog, "grpFrom")->setValue(10);
    QVERIFY(child<QRadioButton>(dialog, "grp")->isChecked());
    QVERIFY(!child<QRadioButton>(dialog, "all")->isChecked());
    QCOMPARE(child<QSpinBox>(dialog, "grpTo")->value(), 10);
    // Both ranges are now entered backwards, 10 to 4 and 9 to 3; options() must give them in
    // ascending order.
    child<QSpinBox>(dialog, "grpTo")->setValue(4);
    child<QSpinBox>(dialog, "idxFrom")->setValue(9);
    child<QSpinBox>(dialog, "idxTo")->setValue(3);
    // A value entered here ticks add on its own but leaves keepNum chosen.
    child<QSpinBox>(dialog, "addVal")->setValue(7);
    QVERIFY(child<QCheckBox>(dialog, "add")->isChecked());
    QVERIFY(child<QRadioButton>(dialog, "keepNum")->isChecked());
    const TabImportOptions options = dialog.options();
    QCOMPARE(options.grpFrom, 4);
    QCOMPARE(options.grpTo, 10);
    QCOMPARE(options.idxFrom, 3);
    // Adding 7 would give 65542, which wraps to 6, so an unchanged 65535 proves the value was not
    // applied.
    QCOMPARE(options.idxTo, 9);
    // "Keep numbering" wins over Add.
    QCOMPARE(int(options.renumbered(65535)), 65535);
}

// Each case: renumber, add, value, the old number, the new one.
void TstSoundDialogs::tabImportRenumbering_data()
{
    QTest::addColumn<bool>("reNum");
    QTest::addColumn<bool>("add");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("old");
    QTest::addColumn<int>("renumbered");
    // The 200 stays although add and a value are set, because reNum is off.
    QTest::newRow("keep") << false << true << 3 << 200 << 200;
    QTest::newRow("renumber sets") << true << false << 3 << 200 << 3;
    QTest::newRow("renumber adds") << true << true << 1000 << 5 << 1005;
    QTest::newRow("65535 + 3 is 2") << true << true << 3 << 65535 << 2;
}

void TstSoundDialogs::tabImportRenumbering()
{
    QFETCH(bool, reNum);
    QFETCH(bool, add);
    QFETCH(int, value);
    QFETCH(int, old);
    QFETCH(int, renumbered);
    TabImport dialog(nullptr, nullptr, QStringLiteral("Group"));
    child<QRadioButton>(dialog, reNum ? "reNum" : "keepNum")->setChecked(true);
    // The value goes in before the add box is set, because changing the value ticks add. In the
    // other order the row that turns 200 into 3 would run with add on and give 203.
    child<QSpinBox>(dialog, "addVal")->setValue(value);
    child<QCheckBox>(dialog, "add")->setChecked(add);
    QCOMPARE(int(dialog.options().renumbered(quint16(old))), renumbered);
}

QTEST_MAIN(TstSoundDialogs)
#include "tst_sounddialogs.moc"
