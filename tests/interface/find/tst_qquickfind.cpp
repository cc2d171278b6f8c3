// The quick find bar: the option map of every request, Return in its two
// texts, where the focus goes, and the toggles kept in the settings.

#include "core/base/qmugenmodel.h"
#include "interface/find/qquickfind.h"

#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>
#include <memory>

using Options = QMap<QQuickFindOption, bool>;
// Without this, requests() could not take the option map out of the QVariants that the spies
// record.
Q_DECLARE_METATYPE(Options)

class TstQuickFind : public QObject
{
    Q_OBJECT
    std::unique_ptr<QMugenModel> settings;
    // Valid only between init() and cleanup(); outside them the pointer is null.
    QMugenModel& config() { return *settings; }
private slots:
    // QtTest calls this before each test function and each data row, so a toggle saved by one row
    // cannot reach the next. The instance is set here because the bars created later keep their
    // toggles in it.
    void init()
    {
        settings = std::make_unique<QMugenModel>();
        settings->setDefaults();
        QMugenModel::setInstance(settings.get());
    }
    void cleanup()
    {
        // The global pointer is cleared before the model is destroyed, so it never points to a
        // deleted object.
        QMugenModel::setInstance(nullptr);
        settings.reset();
    }
    void layoutAndTexts();
    void requests_data();
    void requests();
    void togglesKeptInSettings();
    void showingSelectsFindText();
};

void TstQuickFind::layoutAndTexts()
{
    // The window is declared before the bar so that the bar is destroyed first and leaves its
    // parent. The other way round, the window would delete an object on the stack.
    QWidget window;
    QQuickFind bar(&window);
    const char* const tips[] = {"Regular expression", "Case sensitive", "Backward", "Circular"};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(bar.toggles[i]->isCheckable());
        QVERIFY(!bar.toggles[i]->isChecked());
        QCOMPARE(bar.toggles[i]->toolTip(), QLatin1String(tips[i]));
        QVERIFY(bar.toggles[i]->text().isEmpty());
    }
    QCOMPARE(bar.findButton->text(), QStringLiteral("Find"));
    QCOMPARE(bar.replaceButton->text(), QStringLiteral("Replace"));
    QCOMPARE(bar.replaceAllButton->text(), QStringLiteral("Replace All"));
    // Left to right: toggles, find text, Find, replacement, Replace, Replace All.
    QLayout* row = bar.layout();
    // Four toggles take the items 0 to 3 and the two texts and three buttons the items 4 to 8,
    // which makes 9. A spacer or label added to the row would shift these positions.
    QCOMPARE(row->count(), 9);
    QCOMPARE(row->itemAt(4)->widget(), bar.findText);
    QCOMPARE(row->itemAt(5)->widget(), bar.findButton);
    QCOMPARE(row->itemAt(6)->widget(), bar.replaceText);
    QCOMPARE(row->itemAt(8)->widget(), bar.replaceAllButton);
}

void TstQuickFind::requests_data()
{
    QTest::addColumn<QString>("how");     // "find", "replace", "all", "return find", "return replace"
    QTest::addColumn<int>("checked");     // bit mask of the toggles
    QTest::addColumn<bool>("replacing");
    QTest::addColumn<bool>("all");

    QTest::newRow("find, nothing checked") << "find" << 0 << false << false;
    // Bit i stands for toggles[i]: 0b1001 checks 0 and 3, expression and circular, while 0b0110
    // checks 1 and 2, case and backward.
    QTest::newRow("find, expression and circular") << "find" << 0b1001 << false << false;
    QTest::newRow("replace, case and backward") << "replace" << 0b0110 << true << false;
    QTest::newRow("replace all, everything") << "all" << 0b1111 << true << true;
    QTest::newRow("Return in the find text") << "return find" << 0b0010 << false << false;
    QTest::newRow("Return in the replacement") << "return replace" << 0 << true << false;
}

void TstQuickFind::requests()
{
    QFETCH(QString, how);
    QFETCH(int, checked);
    QFETCH(bool, replacing);
    QFETCH(bool, all);
    QWidget window;
    QQuickFind bar(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (int i = 0; i < 4; ++i)
        bar.toggles[i]->setChecked(checked & (1 << i));
    // The spaces around the letter would be lost if the bar trimmed its text.
    bar.findText->setText(QStringLiteral(" a "));
    bar.replaceText->setText(QString());
    // Created after the toggles and texts are set, so that only the action below is counted.
    QSignalSpy finds(&bar, &QQuickFind::doFind);
    QSignalSpy replaces(&bar, &QQuickFind::doReplace);

    // This holds for both ways of finding. Return in a text field must move the focus on to the
    // button it stands for, so "return find" also ends on the Find button.
    QWidget* focused = bar.findButton;
    if (how == "find") {
        bar.findButton->click();
    } else if (how == "replace") {
        bar.replaceButton->click();
        focused = bar.replaceButton;
    } else if (how == "all") {
        bar.replaceAllButton->click();
        focused = bar.replaceAllButton;
    } else if (how == "return find") {
        QTest::keyClick(bar.findText, Qt::Key_Return);
    } else {
        QTest::keyClick(bar.replaceText, Qt::Key_Return);
        focused = bar.replaceButton;
    }

    QCOMPARE(finds.size(), replacing ? 0 : 1);
    QCOMPARE(replaces.size(), replacing ? 1 : 0);
    const QList<QVariant> args = replacing ? replaces.first() : finds.first();
    // Sent as typed, also an empty replacement.
    QCOMPARE(args.at(0).toString(), QStringLiteral(" a "));
    const Options sent = args.at(replacing ? 2 : 1).value<Options>();
    // Unlike the multi-line window, the bar sends all four options every time, the unchecked ones
    // as false. QMap returns its keys sorted, so the list is in the order of the enum.
    QCOMPARE(sent.keys(), (QList<QQuickFindOption>{QQuickFindRegExp, QQuickFindCaseSensitive, QQuickFindBackward,
                                                   QQuickFindCircular}));
    // Relies on the enum values 0 to 3 matching the toggle positions. With 0b0110, i = 1 gives 6 &
    // 2 = 2, so true, and i = 0 gives false.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(sent.value(QQuickFindOption(i)), bool(checked & (1 << i)));
    if (replacing) {
        QCOMPARE(args.at(1).toString(), QString());
        QCOMPARE(args.at(3).toBool(), all);
    }
    QCOMPARE(QApplication::focusWidget(), focused);
}

void TstQuickFind::togglesKeptInSettings()
{
    {
        QWidget window;
        // The window owns this bar and deletes it at the end of the block. The settings are read
        // only after that, so the test passes whether the bar saves on each toggle or when it is
        // destroyed.
        auto* bar = new QQuickFind(&window);
        bar->toggles[1]->setChecked(true);
        bar->toggles[3]->setChecked(true);
    }
    QCOMPARE(config().value("quicksearch_regexp").toBool(), false);
    QCOMPARE(config().value("quicksearch_case").toBool(), true);
    QCOMPARE(config().value("quicksearch_back").toBool(), false);
    QCOMPARE(config().value("quicksearch_circular").toBool(), true);
    QWidget window;
    // A second bar on the same settings must come up with toggles 1 and 3 checked, as the first
    // one left them.
    QQuickFind again(&window);
    QVERIFY(!again.toggles[0]->isChecked() && again.toggles[1]->isChecked());
    QVERIFY(!again.toggles[2]->isChecked() && again.toggles[3]->isChecked());
}

void TstQuickFind::showingSelectsFindText()
{
    QWidget window;
    QQuickFind* bar = new QQuickFind(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bar->findText->setText(QStringLiteral("last"));
    // The selection is removed before hiding, so the one found afterwards can only come from
    // showing the bar again.
    bar->findText->deselect();
    bar->hide();
    bar->show();
    QCOMPARE(bar->findText->selectedText(), QStringLiteral("last"));
    QCOMPARE(QApplication::focusWidget(), bar->findText);
}

QTEST_MAIN(TstQuickFind)
#include "tst_qquickfind.moc"
