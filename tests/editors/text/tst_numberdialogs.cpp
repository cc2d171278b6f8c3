// The number dialog and the variable-log options: start values held to the
// range, the options record read from the form.

#include "editors/text/dialogs/gtotodlg.h"
#include "editors/text/dialogs/vardlg.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

class TestNumberDialogs : public QObject
{
    Q_OBJECT
private slots:
    void startValue_data();
    void startValue();
    void varDefaults();
    void varOptions_data();
    void varOptions();
};

// The "above" row shows the upper bound: 100000000 comes back as 99999999. The lower bound is the
// minimum passed in, so a start of 0 becomes 1 in a range from 1 but stays 0 in a range from 0.
void TestNumberDialogs::startValue_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("shown");
    QTest::newRow("line") << 1 << 12 << 12;
    QTest::newRow("line 0") << 1 << 0 << 1;
    QTest::newRow("above") << 1 << 100000000 << 99999999;
    QTest::newRow("action 0") << 0 << 0 << 0;
    QTest::newRow("action below") << 0 << -5 << 0;
}

void TestNumberDialogs::startValue()
{
    QFETCH(int, minimum);
    QFETCH(int, start);
    QFETCH(int, shown);
    GtoToDlg dialog(nullptr, start, minimum);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Number"));
    QCOMPARE(dialog.value(), shown);
    auto* spin = dialog.findChild<QSpinBox*>("spinBox");
    // -1 lies below both minimums used, 0 and 1, so this passes only if the spin box itself took
    // the minimum, not just the start value.
    spin->setValue(-1);
    QCOMPARE(dialog.value(), minimum);
}

void TestNumberDialogs::varDefaults()
{
    VarDlg dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Options"));
    const VarLogOptions options = dialog.values();
    QCOMPARE(int(options.format), 0);
    QVERIFY(options.onlyUsed && options.singleLine && options.integers && options.floats);
}

// The four fields start true, as varDefaults checks, so toggling one box clears one digit:
// checkBox_4 is singleLine, the second, and gives "1011". An empty name toggles nothing.
void TestNumberDialogs::varOptions_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("toggled");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("fields");  // onlyUsed, singleLine, integers, floats as 0/1
    QTest::newRow("name") << "radioButton_2" << "" << 1 << "1111";
    QTest::newRow("both") << "radioButton_3" << "" << 2 << "1111";
    QTest::newRow("one per line") << "radioButton" << "checkBox_4" << 0 << "1011";
    QTest::newRow("all variables") << "radioButton" << "checkBox_3" << 0 << "0111";
    QTest::newRow("no integers") << "radioButton" << "checkBox" << 0 << "1101";
    QTest::newRow("no floats") << "radioButton_2" << "checkBox_2" << 1 << "1110";
}

void TestNumberDialogs::varOptions()
{
    QFETCH(QString, radio);
    QFETCH(QString, toggled);
    QFETCH(int, format);
    QFETCH(QString, fields);
    VarDlg dialog(nullptr);
    // radioButton, radioButton_2 and radioButton_3 stand for formats 0, 1 and 2.
    dialog.findChild<QRadioButton*>(radio)->setChecked(true);
    if (!toggled.isEmpty())
        dialog.findChild<QCheckBox*>(toggled)->toggle();
    const VarLogOptions options = dialog.values();
    QCOMPARE(int(options.format), format);
    // QString::number makes each flag a 0 or 1, so a failed comparison shows all four fields at
    // once.
    const QString got = QString::number(options.onlyUsed) + QString::number(options.singleLine)
                        + QString::number(options.integers) + QString::number(options.floats);
    QCOMPARE(got, fields);
}

QTEST_MAIN(TestNumberDialogs)
#include "tst_numberdialogs.moc"
