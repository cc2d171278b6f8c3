// The "Add animation" dialog: its form, the values it hands over, and which
// button accepts.

#include "editors/animations/dialogs/addanim.h"
#include "tests/support/dialogbuttons.h"
#include "tests/support/namedchild.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

// Each slot builds its own dialog without a parent, so no value typed in one test reaches the
// next. Only the button test runs the dialog; the others read and set its child widgets without
// showing it.
class TstAnimationDialogs : public QObject
{
    Q_OBJECT

private slots:
    void addAnimForm();
    void addAnimValues();
    void addAnimButtons_data();
    void addAnimButtons();
};

void TstAnimationDialogs::addAnimForm()
{
    AddAnim dialog(nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("AddAnim"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add animation"));
    QCOMPARE(dialog.windowModality(), Qt::WindowModal);
    QCOMPARE(dialog.minimumSize(), QSize(271, 133));
    // Both boxes accept negative numbers, and values() hands them on as they are.
    for (const char* name : {"number", "time"}) {
        auto* spin = namedChild<QSpinBox>(&dialog, name);
        QCOMPARE(spin->minimum(), -300000);
        QCOMPARE(spin->maximum(), 300000);
        QCOMPARE(spin->value(), 0);
    }
    QCOMPARE(namedChild<QSpinBox>(&dialog, "number")->minimumWidth(), 125);
    // Each caption stands above its own field.
    auto* form = namedChild<QFormLayout>(&dialog, "formLayout");
    // Row 2 of the form holds the two captions and row 3 the two fields. The label and field roles
    // serve as left and right columns here, so label_2 stands over number and label_3 over time.
    QCOMPARE(form->itemAt(2, QFormLayout::LabelRole)->widget()->objectName(), QStringLiteral("label_2"));
    QCOMPARE(form->itemAt(2, QFormLayout::FieldRole)->widget()->objectName(), QStringLiteral("label_3"));
    QCOMPARE(form->itemAt(3, QFormLayout::LabelRole)->widget()->objectName(), QStringLiteral("number"));
    QCOMPARE(form->itemAt(3, QFormLayout::FieldRole)->widget()->objectName(), QStringLiteral("time"));
    QCOMPARE(namedChild<QDialogButtonBox>(&dialog, "buttonBox")->standardButtons(),
             QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

void TstAnimationDialogs::addAnimValues()
{
    AddAnim dialog(nullptr);
    namedChild<QLineEdit>(&dialog, "name")->setText(QStringLiteral("Stand"));
    namedChild<QSpinBox>(&dialog, "number")->setValue(-250);
    namedChild<QSpinBox>(&dialog, "time")->setValue(7);
    // values() returns a snapshot, so the later change to the number box needs a second call to be
    // seen.
    const AddAnimValues values = dialog.values();
    QCOMPARE(values.name, QStringLiteral("Stand"));
    QCOMPARE(values.number, -250);
    QCOMPARE(values.time, 7);
    // Out of range input stops at the limits.
    namedChild<QSpinBox>(&dialog, "number")->setValue(400000);
    // QSpinBox limits setValue to its range, so 400000 arrives as 300000.
    QCOMPARE(dialog.values().number, 300000);
}

void TstAnimationDialogs::addAnimButtons_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    // The enum values are cast to int to fit the columns, and the test casts the button back.
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
}

void TstAnimationDialogs::addAnimButtons()
{
    QFETCH(int, button);
    QFETCH(int, result);
    AddAnim dialog(nullptr);
    // The dialog is run and the named button clicked while it is open, so the result compared is
    // the one a caller of exec() gets.
    QCOMPARE(dialogbuttons::execClicking(dialog, QDialogButtonBox::StandardButton(button)), result);
}

QTEST_MAIN(TstAnimationDialogs)
#include "tst_animationdialogs.moc"
