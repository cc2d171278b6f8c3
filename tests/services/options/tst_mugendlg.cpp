// The two engine-installation dialogs: MugenDlg edits one installation and
// picks its executable, MugRunDlg offers the store's installations for a
// test run.

#include "core/base/qmugenmodel.h"
#include "services/options/mugendlg.h"
#include "services/options/mugrundlg.h"
#include "tests/support/scriptedprompt.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A field that is not found reads as "<missing>", so a renamed control fails the comparison with a
// visible text and is not mistaken for an empty field.
QString text(QWidget* dialog, const char* name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<missing>");
}
}  // namespace

// QtTest runs the private slots in the order declared here. The one ending in _data is not a test:
// it fills the table that the slot of the same name reads, once for each row.
class TstMugenDlg : public QObject
{
    Q_OBJECT
private slots:
    void formWithoutRecord();
    void entryWithoutExecutableRefused_data();
    void entryWithoutExecutableRefused();
    void recordShownAndReturned();
    void executableChooser();
    void runDialogListsTheStore();
    void chooseTakesTheCurrentRow();
};

void TstMugenDlg::formWithoutRecord()
{
    // Without a record the form shows its own defaults; values() at the end must give the same
    // ones back even though the dialog was cancelled.
    MugenDlg dialog(nullptr);
    QCOMPARE(dialog.objectName(), QStringLiteral("MugenDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("M.U.G.E.N."));
    QCOMPARE(dialog.minimumSize(), QSize(320, 182));
    QCOMPARE(text(&dialog, "mugenName"), QString());
    QCOMPARE(text(&dialog, "mugenExe"), QString());
    QCOMPARE(text(&dialog, "mugenParams"), QStringLiteral("%0 %0"));
    auto* browse = dialog.findChild<QPushButton*>("pushButton");
    QVERIFY(browse);
    QCOMPARE(browse->text(), QStringLiteral("..."));
    QVERIFY(browse->maximumWidth() <= 50);
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(buttons);
    QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Cancel ends the dialog, as it is.
    buttons->button(QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    const MugenInstallEntry values = dialog.values();
    QCOMPARE(values.name, QString());
    QCOMPARE(values.exe, QString());
    QCOMPARE(values.params, QStringLiteral("%0 %0"));
}

void TstMugenDlg::entryWithoutExecutableRefused_data()
{
    QTest::addColumn<QString>("exe");  // in the test's folder, which holds fake.exe
    QTest::addColumn<bool>("accepted");
    // Empty and blank texts go into the field as they stand, the others are joined to the folder
    // first. So "gone/fake.exe" ends in the right name but lies in no existing folder, and "."
    // does exist but is not a file.
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("an executable") << "fake.exe" << true;
    QTest::newRow("a path that leads nowhere") << "gone/fake.exe" << false;
    QTest::newRow("a folder") << "." << false;
}

void TstMugenDlg::entryWithoutExecutableRefused()
{
    QFETCH(QString, exe);
    QFETCH(bool, accepted);
    ScriptedPrompt prompt;
    QTemporaryDir folder;
    QFile program(folder.filePath("fake.exe"));
    QVERIFY(program.open(QIODevice::WriteOnly) && program.write("MZ") == 2);
    program.close();
    MugenDlg dialog(nullptr);
    // Shown for real, as isVisible() is what tells a dialog that stayed from one that closed; a
    // dialog never shown would be invisible in both cases.
    dialog.show();
    // filePath("") would give the folder itself, so blank input goes in without a prefix, or those
    // rows would test a path instead.
    dialog.findChild<QLineEdit*>("mugenExe")->setText(exe.trimmed().isEmpty() ? exe : folder.filePath(exe));
    dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    if (accepted) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(prompt.kinds(), QStringList());
        return;
    }
    // An installation that could never run is not made: the dialog stays, saying why.
    QVERIFY(dialog.isVisible());
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QVERIFY2(prompt.calls.first().text.contains("executable"), qPrintable(prompt.calls.first().text));
    // The warning has to belong to this dialog, so that it opens over it and not over another
    // window.
    QCOMPARE(prompt.calls.first().parent.data(), static_cast<QWidget*>(&dialog));
}

void TstMugenDlg::recordShownAndReturned()
{
    const MugenInstallEntry record{"Engine", "C:/games/fighter.exe", ""};
    MugenDlg dialog(nullptr, &record);
    QCOMPARE(text(&dialog, "mugenName"), QStringLiteral("Engine"));
    QCOMPARE(text(&dialog, "mugenExe"), QStringLiteral("C:/games/fighter.exe"));
    // Empty parameters stay empty, not the form's "%0 %0".
    QCOMPARE(text(&dialog, "mugenParams"), QString());
    dialog.findChild<QLineEdit*>("mugenParams")->setText("  %1 ");
    QCOMPARE(dialog.values().params, QStringLiteral("  %1 "));
    QCOMPARE(dialog.values().name, QStringLiteral("Engine"));
}

void TstMugenDlg::executableChooser()
{
    ScriptedPrompt prompt;
    const MugenInstallEntry record{"Engine", "/old/fake.exe", "%0"};
    MugenDlg dialog(nullptr, &record);
    auto* browse = dialog.findChild<QPushButton*>("pushButton");
    // Each click takes the next queued answer. The empty one stands for a cancelled chooser, which
    // must leave the old path alone; the second replaces it.
    prompt.fileNames << QString() << QStringLiteral("/games/engine/start.sh");
    browse->click();
    QCOMPARE(text(&dialog, "mugenExe"), QStringLiteral("/old/fake.exe"));
    browse->click();
    QCOMPARE(text(&dialog, "mugenExe"), QStringLiteral("/games/engine/start.sh"));
    QCOMPARE(prompt.kinds(), (QStringList{"open", "open"}));
    QCOMPARE(prompt.calls.first().title, QStringLiteral("M.U.G.E.N. executable"));
    // The engine's own executables first, any other program too.
    const QStringList filters = prompt.calls.first().text.split(";;");
    // value() gives an empty string where a filter is absent, so a shorter list fails the
    // comparison and does not stop on a bad index.
    QCOMPARE(filters.value(0), QStringLiteral("M.U.G.E.N. executable (*.exe)"));
    QCOMPARE(filters.value(1), QStringLiteral("All files (*)"));
}

void TstMugenDlg::runDialogListsTheStore()
{
    QMugenModel store;
    store.installations << new MugenInstallEntry{"One", "/one/fake.exe", "%0 %0"}
                        << new MugenInstallEntry{"Two", "/two/mugen", "-r kfm %1"};
    MugRunDlg dialog(nullptr, &store);
    QCOMPARE(dialog.objectName(), QStringLiteral("MugRunDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Run in M.U.G.E.N."));
    QCOMPARE(dialog.minimumSize(), QSize(299, 123));
    auto* label = dialog.findChild<QLabel*>("label_2");
    QVERIFY(label && label->wordWrap());
    auto* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
    QVERIFY(buttons);
    QCOMPARE(buttons->minimumSize(), QSize(280, 32));
    QCOMPARE(buttons->maximumSize(), QSize(280, 32));

    // The name "mugenExe" belongs to a line edit in MugenDlg and to a combo box here; the type
    // given to findChild() decides what is found.
    auto* targets = dialog.findChild<QComboBox*>("mugenExe");
    QVERIFY(targets);
    QCOMPARE(targets->count(), 2);
    QCOMPARE(targets->itemText(0), QStringLiteral("One"));
    QCOMPARE(targets->itemText(1), QStringLiteral("Two"));
    QCOMPARE(targets->currentIndex(), 0);
    QCOMPARE(dialog.exe(), QStringLiteral("/one/fake.exe"));
    QCOMPARE(dialog.params(), QStringLiteral("%0 %0"));
    targets->setCurrentIndex(1);
    QCOMPARE(dialog.exe(), QStringLiteral("/two/mugen"));
    QCOMPARE(dialog.params(), QStringLiteral("-r kfm %1"));
}

void TstMugenDlg::chooseTakesTheCurrentRow()
{
    ScriptedPrompt prompt;
    QMugenModel store;
    store.installations << new MugenInstallEntry{"One", "/one/fake.exe", "%0"}
                        << new MugenInstallEntry{"Two", "/two/fake.exe", "%1"};
    MugenInstallEntry chosen;
    // With nothing queued in prompt.dialogs the run counts as cancelled: choose() returns false
    // and leaves the caller's record as it was, here empty.
    QVERIFY(!MugRunDlg::choose(nullptr, &store, &chosen));
    QCOMPARE(chosen.exe, QString());

    // The queued function is run in place of the user: it drives the real dialog, and its return
    // value serves as the dialog's result.
    prompt.dialogs << [](QDialog* dialog) {
        dialog->findChild<QComboBox*>("mugenExe")->setCurrentIndex(1);
        return int(QDialog::Accepted);
    };
    QVERIFY(MugRunDlg::choose(nullptr, &store, &chosen));
    QCOMPARE(chosen.exe, QStringLiteral("/two/fake.exe"));
    QCOMPARE(chosen.params, QStringLiteral("%1"));
    // A recorded dialog carries its object name as title; the window title would be "Run in
    // M.U.G.E.N.".
    QCOMPARE(prompt.calls.last().title, QStringLiteral("MugRunDlg"));
}

// The moc file is included below because the Q_OBJECT class lives in this source file and not in a
// header.
QTEST_MAIN(TstMugenDlg)
#include "tst_mugendlg.moc"
