// The bug-report dialog: a fresh report is empty, each box sets its own flag
// in the order of the project's files, and the description comes back as
// plain text exactly as typed.

#include "services/bugdlg.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
// Lists the six flags in the numbering used by the flag column of eachBoxItsFlag_data, so
// definitions is 0 and sounds is 5. Reordering this list means renumbering those rows.
QList<bool> flags(const BugReportInfo& r)
{
    return {r.definitions, r.sprites, r.animations, r.commands, r.states, r.sounds};
}
} // namespace

// Drives a fresh BugDlg in each test through its child widgets, found by object name, and reads
// the outcome from report(). The checkbox tests turn the report into a list with flags() and
// compare it as a whole; the description tests type or paste into the edit field and compare the
// text.
class TstBugDlg : public QObject
{
    Q_OBJECT
private slots:
    void startsEmpty();
    void eachBoxItsFlag_data();
    void eachBoxItsFlag();
    void descriptionAsTyped();
    void formattingIsDropped();
};

void TstBugDlg::startsEmpty()
{
    BugDlg dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("BugDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Report a bug"));
    const BugReportInfo report = dialog.report();
    QCOMPARE(flags(report), QList<bool>(6, false));
    QVERIFY(report.description.isEmpty());
}

void TstBugDlg::eachBoxItsFlag_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("flag");
    QTest::newRow("definitions") << "def" << "Definitions" << 0;
    QTest::newRow("sprites") << "spr" << "Sprites" << 1;
    QTest::newRow("animations") << "anim" << "Animations" << 2;
    QTest::newRow("commands") << "cmd" << "Commands" << 3;
    QTest::newRow("states") << "st" << "States" << 4;
    QTest::newRow("sounds") << "snd" << "Sounds" << 5;
}

void TstBugDlg::eachBoxItsFlag()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, flag);
    BugDlg dialog;
    auto* check = dialog.findChild<QCheckBox*>(box);
    QVERIFY(check);
    QCOMPARE(check->text(), text);
    check->setChecked(true);
    // All six flags are compared, so a box that sets the wrong flag, or a second one besides its
    // own, fails. For "cmd" the list is false, false, false, true, false, false.
    QList<bool> expected(6, false);
    expected[flag] = true;
    QCOMPARE(flags(dialog.report()), expected);
}

void TstBugDlg::descriptionAsTyped()
{
    BugDlg dialog;
    auto* description = dialog.findChild<QPlainTextEdit*>(QStringLiteral("descr"));
    description->setFocus();
    // The outer blanks must survive, so trimming the description anywhere would fail here; Return
    // must come back as a single newline.
    QTest::keyClicks(description, QStringLiteral("  crash"));
    QTest::keyClick(description, Qt::Key_Return);
    QTest::keyClicks(description, QStringLiteral("on save  "));
    QCOMPARE(dialog.report().description, QStringLiteral("  crash\non save  "));
}

void TstBugDlg::formattingIsDropped()
{
    BugDlg dialog;
    auto* description = dialog.findChild<QPlainTextEdit*>(QStringLiteral("descr"));
    // Offers the same words as HTML and as plain text, so markup leaking into the report would
    // show. The clipboard takes ownership in setMimeData, hence no delete.
    auto* rich = new QMimeData;
    rich->setHtml(QStringLiteral("<b>bold</b> <i>words</i>"));
    rich->setText(QStringLiteral("bold words"));
    QGuiApplication::clipboard()->setMimeData(rich, QClipboard::Clipboard);
    description->paste();
    QCOMPARE(dialog.report().description, QStringLiteral("bold words"));
}

QTEST_MAIN(TstBugDlg)
#include "tst_bugdlg.moc"
