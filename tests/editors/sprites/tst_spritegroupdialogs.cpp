// The range, group and duplicate dialogs: what each form starts with and
// the record each reader gives back.

#include "editors/sprites/dialogs/groups/clonespr.h"
#include "editors/sprites/dialogs/groups/delgrp.h"
#include "editors/sprites/dialogs/groups/expdlg.h"
#include "editors/sprites/dialogs/groups/rengrp.h"
#include "editors/sprites/dialogs/groups/saveitem.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {
// Finds a descendant by object name and type at any depth. A missing name or a widget of another
// type ends the whole run through qFatal, so the callers use the result without a null check.
template <typename T>
T* child(QWidget* dialog, const char* name)
{
    T* found = dialog->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no widget %s", name);
    return found;
}

// The names of the widgets that take the tab focus, from `first` on.
QStringList tabChain(QWidget* dialog, const char* first, int count)
{
    QStringList order;
    QWidget* w = child<QWidget>(dialog, first);
    // The focus chain is a ring, so the walk needs its own end. It stops at `count` names or after
    // 60 widgets; a form with too few names then returns a short list and fails the comparison
    // instead of looping for ever.
    for (int i = 0; w && i < 60 && order.size() < count; ++i, w = w->nextInFocusChain()) {
        // Qt's own parts (a spin box's line edit) are named "qt_...".
        const QString name = w->objectName();
        // Strong and wheel focus include the tab bit, so spin boxes pass this test too. The
        // contains() check keeps a name from being listed twice once the ring has come round to
        // the start.
        if ((w->focusPolicy() & Qt::TabFocus) && !name.isEmpty() && !name.startsWith("qt_") && !order.contains(name))
            order << name;
    }
    return order;
}
}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table, and the slot of the same name without the suffix then runs once for each row.
class TstSpriteGroupDialogs : public QObject
{
    Q_OBJECT
private slots:
    void groupForms_data();
    void groupForms();
    void delGrpValues_data();
    void delGrpValues();
    void renGrpValues();
    void expDlgValues();
    void saveItemValues_data();
    void saveItemValues();
    void cloneSpr();
    void buttonBoxesEndTheDialog();
};

void TstSpriteGroupDialogs::groupForms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<bool>("modal");
    // This column does two jobs: its first name is where the walk along the focus chain starts,
    // and its length is how many names the walk collects. Widgets that follow the last listed name
    // are therefore not checked.
    QTest::addColumn<QStringList>("tabs");
    QTest::newRow("DelGrp") << "DelGrp" << "Delete group" << QSize(241, 162) << true
                            << QStringList{"Grp", "AllGroup", "Intervall", "Start", "End"};
    QTest::newRow("RenGrp") << "RenGrp" << "Rename group" << QSize(252, 152) << true
                            << QStringList{"Grp", "Grp_2", "AllGroup", "Intervall", "Start", "End"};
    QTest::newRow("ExpDlg") << "ExpDlg" << "Export" << QSize(222, 91) << false << QStringList{"all", "allgrp", "grp"};
    QTest::newRow("SaveItem") << "SaveItem" << "Range" << QSize(202, 224) << false
                              << QStringList{"cur", "all", "grp", "grpNum", "interval", "start", "end"};
    QTest::newRow("CloneSpr") << "CloneSpr" << "Duplicate sprite" << QSize(292, 89) << true
                              << QStringList{"DuplLink", "DuplImg"};
}

void TstSpriteGroupDialogs::groupForms()
{
    QFETCH(QString, form);
    QFETCH(QString, title);
    QFETCH(QSize, minimum);
    QFETCH(bool, modal);
    QFETCH(QStringList, tabs);
    std::unique_ptr<QDialog> dialog;
    // The last branch takes whatever name is left. A row for a new form needs its own branch here,
    // or it builds a CloneSpr and fails on the object name.
    if (form == "DelGrp")
        dialog = std::make_unique<DelGrp>(nullptr, 0);
    else if (form == "RenGrp")
        dialog = std::make_unique<RenGrp>(nullptr, 0);
    else if (form == "ExpDlg")
        dialog = std::make_unique<ExpDlg>(nullptr);
    else if (form == "SaveItem")
        dialog = std::make_unique<SaveItem>(nullptr, 0);
    else
        dialog = std::make_unique<CloneSpr>(nullptr);
    QCOMPARE(dialog->objectName(), form);
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->minimumSize(), minimum);
    QCOMPARE(dialog->isModal(), modal);
    QCOMPARE(tabChain(dialog.get(), tabs.first().toLatin1().constData(), int(tabs.size())), tabs);
    // Every group and number field holds 0 to 65535 and nothing beyond.
    for (QSpinBox* spin : dialog->findChildren<QSpinBox*>()) {
        QCOMPARE(spin->minimum(), 0);
        QCOMPARE(spin->maximum(), 65535);
        // A spin box clamps what it is given, so 70000 has to come back as 65535, the largest
        // value the quint16 fields of the records can hold.
        spin->setValue(70000);
        QCOMPARE(spin->value(), 65535);
    }
}

void TstSpriteGroupDialogs::delGrpValues_data()
{
    QTest::addColumn<bool>("interval");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::newRow("entire group") << false << 3 << 9;
    QTest::newRow("interval") << true << 3 << 9;
    // Start 20 and end 10 must come back as 20 and 10: values() neither sorts nor swaps the
    // bounds, so whoever uses the record has to cope with either order.
    QTest::newRow("reversed bounds stay reversed") << true << 20 << 10;
}

void TstSpriteGroupDialogs::delGrpValues()
{
    QFETCH(bool, interval);
    QFETCH(int, start);
    QFETCH(int, end);
    // The group handed to the constructor is the top of the range, which shows that it reaches
    // values().group without being cut or turned negative.
    DelGrp dialog(nullptr, 65535);
    QVERIFY(child<QRadioButton>(&dialog, "AllGroup")->isChecked());
    // The rows without an interval click nothing, so their entireGroup result also pins the state
    // the form starts in.
    if (interval)
        child<QRadioButton>(&dialog, "Intervall")->setChecked(true);
    // The bounds stay editable whichever button is checked.
    QVERIFY(child<QSpinBox>(&dialog, "Start")->isEnabled());
    child<QSpinBox>(&dialog, "Start")->setValue(start);
    child<QSpinBox>(&dialog, "End")->setValue(end);
    const DelGrpValues values = dialog.values();
    QCOMPARE(values.group, quint16(65535));
    QCOMPARE(values.entireGroup, !interval);
    QCOMPARE(values.start, quint16(start));
    QCOMPARE(values.end, quint16(end));
}

void TstSpriteGroupDialogs::renGrpValues()
{
    // The constructor's number fills only the group to rename. The new group starts at 0 until the
    // user enters one.
    RenGrp dialog(nullptr, 12);
    QCOMPARE(child<QSpinBox>(&dialog, "Grp_2")->value(), 0);
    child<QSpinBox>(&dialog, "Grp_2")->setValue(40);
    child<QRadioButton>(&dialog, "Intervall")->setChecked(true);
    // Reversed bounds again: 5 and 2 are expected back in that order, as with the delete dialog.
    child<QSpinBox>(&dialog, "Start")->setValue(5);
    child<QSpinBox>(&dialog, "End")->setValue(2);
    const RenGrpValues values = dialog.values();
    QCOMPARE(values.group, quint16(12));
    QCOMPARE(values.newGroup, quint16(40));
    QVERIFY(!values.entireGroup);
    QCOMPARE(values.start, quint16(5));
    QCOMPARE(values.end, quint16(2));
}

void TstSpriteGroupDialogs::expDlgValues()
{
    ExpDlg dialog(nullptr);
    QVERIFY(dialog.values().all);
    QCOMPARE(dialog.values().group, quint16(0));
    // values() is asked again after the change and has to follow the widgets. The group number is
    // reported as it stands in its box, also at the start, when "all" is chosen and the number has
    // no part in the choice.
    child<QRadioButton>(&dialog, "allgrp")->setChecked(true);
    child<QSpinBox>(&dialog, "grp")->setValue(9000);
    QVERIFY(!dialog.values().all);
    QCOMPARE(dialog.values().group, quint16(9000));
    QCOMPARE(child<QDialogButtonBox>(&dialog, "buttonBox")->orientation(), Qt::Vertical);
}

void TstSpriteGroupDialogs::saveItemValues_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("interval");
    // The expected number of the range value: 0 for the current sprite, 1 for all, 2 for a group.
    // Reordering that enumeration breaks these rows.
    QTest::addColumn<int>("range");
    QTest::newRow("current") << "cur" << false << 0;
    // The interval flag is reported as ticked even with "all" selected, so it does not depend on
    // which range button is checked.
    QTest::newRow("all") << "all" << true << 1;
    QTest::newRow("group") << "grp" << false << 2;
    QTest::newRow("group with interval") << "grp" << true << 2;
}

void TstSpriteGroupDialogs::saveItemValues()
{
    QFETCH(QString, button);
    QFETCH(bool, interval);
    QFETCH(int, range);
    SaveItem dialog(nullptr, 200);
    QVERIFY(child<QRadioButton>(&dialog, "cur")->isChecked());
    QVERIFY(!child<QCheckBox>(&dialog, "interval")->isChecked());
    // In the "current" row this checks a button that is already checked, which changes nothing.
    child<QRadioButton>(&dialog, button.toLatin1().constData())->setChecked(true);
    child<QCheckBox>(&dialog, "interval")->setChecked(interval);
    child<QSpinBox>(&dialog, "start")->setValue(4);
    child<QSpinBox>(&dialog, "end")->setValue(8);
    const SaveItemValues values = dialog.values();
    QCOMPARE(int(values.range), range);
    QCOMPARE(values.interval, interval);
    QCOMPARE(values.group, 200);
    QCOMPARE(values.start, 4);
    QCOMPARE(values.end, 8);
}

void TstSpriteGroupDialogs::cloneSpr()
{
    CloneSpr dialog(nullptr);
    QVERIFY(child<QRadioButton>(&dialog, "DuplLink")->isChecked());
    QVERIFY(!dialog.copyImage());
    child<QRadioButton>(&dialog, "DuplImg")->setChecked(true);
    // The two buttons exclude each other; checking one has to clear the other without any help
    // from the caller.
    QVERIFY(!child<QRadioButton>(&dialog, "DuplLink")->isChecked());
    QVERIFY(dialog.copyImage());
}

void TstSpriteGroupDialogs::buttonBoxesEndTheDialog()
{
    DelGrp del(nullptr, 0);
    RenGrp ren(nullptr, 0);
    ExpDlg exp(nullptr);
    SaveItem save(nullptr, 0);
    CloneSpr clone(nullptr);
    // The list type is spelled out because the five pointers have different types, and a bare
    // brace list could not deduce QDialog* from them.
    for (QDialog* dialog : std::initializer_list<QDialog*>{&del, &ren, &exp, &save, &clone}) {
        auto* box = child<QDialogButtonBox>(dialog, "buttonBox");
        QCOMPARE(box->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        dialog->show();
        // Ok comes before Cancel on purpose. A new dialog's result already equals Rejected, so
        // Cancel proves something only after Ok has left Accepted behind. Each click hides the
        // dialog, hence the second show().
        box->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        dialog->show();
        box->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
}

// The test class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TstSpriteGroupDialogs)
#include "tst_spritegroupdialogs.moc"
