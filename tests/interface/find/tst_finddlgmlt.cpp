// The multi-line find window: the option map of each button, the texts
// sent whole, and the search text selected after every request.

#include "interface/find/finddlgmlt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using Options = QMap<QQuickFindOption, bool>;
// The spies keep signal arguments as QVariant, and value<Options>() needs the map declared as a
// metatype. The alias is needed because the comma in the map's type would split the macro's
// argument.
Q_DECLARE_METATYPE(Options)

namespace {
// The form's widgets by their object names.
template <class Widget>
Widget* part(FindDlgMlt& dialog, const char* name)
{
    // Gives null when no child has both this name and this type. The callers use the result
    // unchecked, so renaming a widget in the form crashes the test instead of failing a
    // comparison.
    return dialog.findChild<Widget*>(QLatin1String(name));
}
}  // namespace

class TstFindDlgMlt : public QObject
{
    Q_OBJECT
private slots:
    void form();
    void buttons_data();
    void buttons();
};

void TstFindDlgMlt::form()
{
    QWidget window;
    FindDlgMlt dialog(&window);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Find/Replace (multi-line)"));
    QCOMPARE(dialog.minimumSize(), QSize(400, 362));
    QCOMPARE(part<QGroupBox>(dialog, "groupBox")->title(), QStringLiteral("Find:"));
    QCOMPARE(part<QGroupBox>(dialog, "groupBox_2")->title(), QStringLiteral("Replace:"));
    QVERIFY(part<QPushButton>(dialog, "pushButton_4")->isDefault());
    QVERIFY(!part<QCheckBox>(dialog, "checkBox_2")->isChecked());
    QCOMPARE(part<QPushButton>(dialog, "pushButton")->text(), QStringLiteral("All"));
    QVERIFY(!dialog.isModal());
    // Closing only hides it.
    dialog.show();
    dialog.close();
    QVERIFY(dialog.isHidden());
}

void TstFindDlgMlt::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<bool>("backward");
    QTest::addColumn<bool>("all");

    // The last column is set only in a replacing row, since find() has no such argument; buttons()
    // checks it only for replace().
    QTest::newRow("find next") << "pushButton_4" << false << false << false << false;
    QTest::newRow("find previous") << "pushButton_3" << true << false << true << false;
    QTest::newRow("replace next") << "pushButton_5" << true << true << false << false;
    QTest::newRow("replace previous") << "pushButton_6" << false << true << true << false;
    QTest::newRow("replace all") << "pushButton" << false << true << false << true;
}

void TstFindDlgMlt::buttons()
{
    QFETCH(QString, button);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, replacing);
    QFETCH(bool, backward);
    QFETCH(bool, all);
    QWidget window;
    FindDlgMlt dialog(&window);
    dialog.show();
    // The focus check at the end needs a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    part<QCheckBox>(dialog, "checkBox_2")->setChecked(caseSensitive);
    part<QPlainTextEdit>(dialog, "findTxt")->setPlainText(QStringLiteral("first\nsecond"));
    part<QPlainTextEdit>(dialog, "replaceTxt")->setPlainText(QStringLiteral("one\ntwo\n"));
    // The spies start after the fields are filled, so they count only what the click sends.
    QSignalSpy finds(&dialog, &FindDlgMlt::find);
    QSignalSpy replaces(&dialog, &FindDlgMlt::replace);

    dialog.findChild<QPushButton*>(button)->click();
    QCOMPARE(finds.size(), replacing ? 0 : 1);
    QCOMPARE(replaces.size(), replacing ? 1 : 0);
    const QList<QVariant> args = replacing ? replaces.first() : finds.first();
    QCOMPARE(args.at(0).toString(), QStringLiteral("first\nsecond"));
    // find() sends text and options, replace() sends text, replacement, options and the all flag,
    // so the map is argument 1 or 2.
    const Options sent = args.at(replacing ? 2 : 1).value<Options>();
    // Never an expression, never circular; backward only for "Previous".
    Options expected{{QQuickFindCaseSensitive, caseSensitive}};
    if (backward)
        expected.insert(QQuickFindBackward, true);
    // The maps must match key by key: "find next" sends just case sensitivity as false, "find
    // previous" sends case sensitivity and backward as true. An extra key fails even if its value
    // is false.
    QCOMPARE(sent, expected);
    if (replacing) {
        QCOMPARE(args.at(1).toString(), QStringLiteral("one\ntwo\n"));
        QCOMPARE(args.at(3).toBool(), all);
    }
    // QTextCursor::selectedText() gives U+2029 for a line break between blocks, not "\n".
    QCOMPARE(part<QPlainTextEdit>(dialog, "findTxt")->textCursor().selectedText(), QStringLiteral("first\u2029second"));
    QVERIFY(part<QPlainTextEdit>(dialog, "findTxt")->hasFocus());
}

QTEST_MAIN(TstFindDlgMlt)
#include "tst_finddlgmlt.moc"
