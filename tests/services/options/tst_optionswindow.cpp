// Tools > Options... in the whole main window with the shipped data and the
// sample character: the dialog edits the settings, the colours and a
// shortcut, "Apply" reaches the text page at once, and the configuration
// file holds what was applied, and each installation added, as soon as it
// changed. Run with the argument
// "screenshot" under Xvfb to write "options_tab_<n>.png" into the working folder.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "editors/text/qtextworkspace.h"
#include "services/options/options.h"
#include "syntax/qtextformats.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "syntax/colorsets/qcolorsetmanager.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qtexteditor.h"

#include "ui_options.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {
// Returns the first row whose action carries the key, or -1 when no action does. The row is the
// position in action(i), and the shortcut step below uses it as a model row too.
int actionRow(QActionManager* actions, const char* key)
{
    for (int i = 0; i < actions->count(); ++i) {
        if (actions->action(i)->key() == QLatin1String(key))
            return i;
    }
    return -1;
}
}  // namespace

// WindowFixture is a private base: the tests reach its window, folder and prompt, while Qt Test
// sees just the slots declared below. start() is no slot, so each test that needs a window calls
// it itself and can first skip for lack of test data.
class TstOptionsWindow : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QTextWorkspace* page() { return qobject_cast<QTextWorkspace*>(controller()->workspace(Workspace::Text)); }
    // Hides the fixture's start() so that the folder is prepared before the window is built. When
    // prepare() fails, QVERIFY returns from here and no window is made.
    void start()
    {
        QVERIFY(prepare());
        WindowFixture::start();
    }
    // Opens the sample character with its states in the text page's editor.
    QTextEditor* showSampleStates(const QString& kfm)
    {
        controller()->openProject(kfm);
        QProject* project = controller()->project();
        // The project is checked in the loop condition, so a failed open changes nothing here and
        // shows up in the caller's check of the document.
        for (int i = 0; project && i < project->statesCount(); ++i) {
            if (project->states(i)->fileName().endsWith("kfm.cns", Qt::CaseInsensitive))
                page()->editor->setDocument(project->states(i)->document);
        }
        return page()->editor;
    }
    // The document put into the editor comes from one of the project's state files. The editor
    // lets go of it first, so that it does not hold a document that goes down with the window.
    void closeWindow()
    {
        page()->editor->setDocument(nullptr);
        WindowFixture::closeWindow();
    }

private slots:
    // Qt Test calls this after each test, also after a failed or skipped one. A skipped test never
    // called start(), hence the check for a window.
    void cleanup()
    {
        if (window)
            closeWindow();
        reset();
    }

    void applyReachesEditorsAndConfigFile();
    void settingsWrittenAsTheyChange();
    void unwrittenSettingsAreTold();
    void installationNeedsAnExecutable();
    void screenshot();
};

void TstOptionsWindow::applyReachesEditorsAndConfigFile()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    QTextEditor* code = showSampleStates(kfm);
    // More than 100 lines show that the real states file is in the editor. An empty document would
    // make the margin comparison below worthless.
    QVERIFY(code->document() && code->document()->blockCount() > 100);
    QVERIFY(code->showLineNumbers);
    // The width with line numbers on is the baseline: after "Apply" the margin has to be narrower
    // than this.
    const int numberedMargin = code->extraAreaWidth();

    QAction2* command = controller()->actions()->find("tools_options");
    QVERIFY(command && command->isEnabled());

    // QPointer turns null when the dialog is destroyed, which is how the test sees after the
    // command that no dialog was left behind.
    QPointer<QDialog> shown;
    // QVERIFY and QCOMPARE return without a value and so do not fit into a script that returns
    // int. The script stores what it saw in these variables, and the checks follow once the
    // command is over.
    bool marginDropped = false;
    bool numberRecoloured = false;
    QString shortcut;
    // The script has to be queued before the command is triggered, because it runs in place of the
    // user while the dialog is up. It holds the locals by reference, which works since trigger()
    // returns before they go out of scope.
    prompt->dialogs << [&](QDialog* dialog) {
        shown = dialog;
        auto* options = qobject_cast<Options*>(dialog);
        if (!options)
            return int(QDialog::Rejected);
        Ui_Options* ui = options->form();
        // The views show the store, the colour set and the controller's actions.
        if (ui->atalhos->model() != controller()->actions() || ui->colors->model() != QColorsetManager::instance())
            return int(QDialog::Rejected);

        ui->lineNum->setChecked(false);
        ui->fontSize->setValue(13);
        ui->tabWidget->setCurrentIndex(2);
        // Row 2 is the colour that the later checks read back as "number".
        const QModelIndex number = ui->colors->model()->index(2, 0);
        ui->colors->setCurrentIndex(number);
        // setCurrentIndex() does not emit clicked(), so the signal is sent by hand to make the
        // dialog take the row as picked.
        emit ui->colors->clicked(number);
        // The answer must be waiting before the button is clicked, as the click itself opens the
        // colour prompt.
        prompt->colors << QColor(200, 10, 90);
        ui->setColor->click();

        // A shortcut typed into the table is assigned at once.
        QActionManager* actions = controller()->actions();
        // Column 1 of the action table holds the shortcut. Writing through the view's model takes
        // the same way as typing into the cell.
        const QModelIndex keys = actions->index(actionRow(actions, "tools_options"), 1);
        ui->atalhos->model()->setData(keys, QStringLiteral("Ctrl+Shift+F9"));
        shortcut = actions->data(keys).toString();

        ui->pushButton_2->click();  // "Apply"
        // Both effects are read between "Apply" and "Close", so they can only come from applying
        // and not from the dialog's end.
        marginDropped = !code->showLineNumbers && code->extraAreaWidth() < numberedMargin;
        numberRecoloured = textFormats->formats[QTextFormats::Number].foreground().color() == QColor(200, 10, 90);
        ui->pushButton->click();  // "Close"
        return dialog->result();
    };
    command->trigger();

    // Exactly one dialog and one colour prompt, in this order. A warning or a second question
    // would lengthen the list.
    QCOMPARE(prompt->kinds(), QStringList({"exec", "color"}));
    QCOMPARE(prompt->calls.first().title, QStringLiteral("Options"));
    QVERIFY(marginDropped);
    QVERIFY(numberRecoloured);
    // The table gives the shortcut as text, so it is compared with the text QKeySequence makes of
    // the same keys.
    QCOMPARE(shortcut, QKeySequence(QStringLiteral("Ctrl+Shift+F9")).toString());
    // The dialog went with the command.
    QVERIFY(shown.isNull());
    QCOMPARE(code->font().pointSize(), 13);
    // Changing a single colour moved the setting to the set "Custom", the one looked for on disk
    // further down.
    QCOMPARE(QMugenModel::instance()->value("colorset").toString(), QStringLiteral("Custom"));

    closeWindow();
    // A model of its own reads the file, so the values come from the disk and not from the
    // settings still held in memory.
    QMugenModel written;
    QVERIFY(written.load(folder->file("config.xml")));
    QCOMPARE(written.value("code_line_numbers").toString(), QStringLiteral("false"));
    QCOMPARE(written.value("font_size").toString(), QStringLiteral("13"));
    QCOMPARE(written.value("colorset").toString(), QStringLiteral("Custom"));
    QColorsetManager custom(folder->file("colorsets"));
    QVERIFY(custom.load("Custom"));
    QCOMPARE(custom.item("number").color, QColor(200, 10, 90));

    // The next start takes all of it back.
    window = std::make_unique<MainWindow>();
    // page() looks the workspace up anew, so this is the editor of the window just built. That
    // window is left for cleanup() to close.
    QVERIFY(!page()->editor->showLineNumbers);
    QCOMPARE(QColorsetManager::instance()->item("number").color, QColor(200, 10, 90));
    // The key sequence sits on the QAction behind the command, reached through link().
    QAction* keys = controller()->actions()->find("tools_options")->link();
    QVERIFY(keys);
    QCOMPARE(keys->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F9")));
}

// A run that ends without a close (killed, crashed) keeps what the author
// set: the file is written when a setting or an installation changes.
void TstOptionsWindow::settingsWrittenAsTheyChange()
{
    start();
    const QString config = folder->file(QStringLiteral("config.xml"));
    // Reads the file anew at each call. A file that is missing or does not load gives an empty
    // string, so a wait can simply ask again.
    const auto written = [&](const char* key) {
        QMugenModel read;
        return read.load(config) ? read.value(QLatin1String(key)).toString() : QString();
    };
    // -1 stands for a file that could not be loaded, which keeps it apart from a file with no
    // installation.
    const auto installations = [&]() {
        QMugenModel read;
        return read.load(config) ? int(read.installations.size()) : -1;
    };
    // The starting point: without it, a value already in the file would pass for one written by
    // "Apply".
    QVERIFY(written("enable_file_watcher") != QLatin1String("true"));
    QVERIFY(installations() <= 0);

    bool appliedSeen = false;
    bool addedSeen = false;
    prompt->dialogs << [&](QDialog* dialog) {
        auto* options = qobject_cast<Options*>(dialog);
        if (!options)
            return int(QDialog::Rejected);
        options->form()->fileW->setChecked(true);
        options->form()->backupLoad->setChecked(true);
        options->form()->pushButton_2->click();  // "Apply"
        // The wait keeps the event loop running, so a write that comes a little after the click is
        // still seen. The second setting is read once, as both were applied together.
        appliedSeen = QTest::qWaitFor([&] { return written("enable_file_watcher") == QLatin1String("true"); })
                      && written("backup_onload") == QLatin1String("true");
        // Queued from inside the running script, because the click on "mugenAdd" opens a second
        // dialog while the first is still up.
        prompt->dialogs << [](QDialog* mugen) {
            mugen->findChild<QLineEdit*>(QStringLiteral("mugenName"))->setText(QStringLiteral("Fake engine"));
            mugen->findChild<QLineEdit*>(QStringLiteral("mugenExe"))->setText(QStringLiteral("/opt/games/fighter.exe"));
            return int(QDialog::Accepted);
        };
        options->form()->mugenAdd->click();
        // The installation is written while the dialog is still open.
        addedSeen = QTest::qWaitFor([&] { return installations() == 1; })
                    && written("mugen_0_name") == QLatin1String("Fake engine");
        options->form()->pushButton->click();  // "Close"
        return dialog->result();
    };
    controller()->actions()->find("tools_options")->trigger();
    QCOMPARE(prompt->kinds(), (QStringList{"exec", "exec"}));
    QVERIFY(appliedSeen);
    QVERIFY(addedSeen);
    // A setting an editor keeps reaches the file the same way.
    QMugenModel::setSetting("show_organizer", !QMugenModel::setting("show_organizer").toBool());
    // Read after the switch, so it is the new value, spelled the way the file stores it.
    const QString organizer = QMugenModel::setting("show_organizer").toBool() ? "true" : "false";
    QTRY_COMPARE(written("show_organizer"), organizer);
}

// A settings file that cannot be written is told once, not at every
// change, and again after a write succeeded in between.
void TstOptionsWindow::unwrittenSettingsAreTold()
{
    PARVANE_REQUIRE_FULL_DISK();
    start();
    const QString config = folder->file(QStringLiteral("config.xml"));
    const QString told = QStringLiteral("Could not write %1. The settings changed are kept in this run and written "
                                        "again at the next change and at exit.")
                             .arg(QDir::toNativeSeparators(config));
    // Raised before each use, so the four calls set 65, 66, 67 and 68, and each one is a real
    // change.
    int size = 64;
    const auto change = [&size] { QMugenModel::setSetting("thumb_size", ++size); };
    {
        // The disk counts as full for as long as this object lives. The block's end lets writing
        // succeed again.
        FullDisk full;
        change();
        QTRY_COMPARE(prompt->kinds(), QStringList{"warning"});
        QCOMPARE(prompt->calls.last().title, QStringLiteral("Settings"));
        QCOMPARE(prompt->calls.last().text, told);
        change();
        // A second target shows that another write was tried. Only then does the unchanged list of
        // prompts mean that the failure was kept quiet, and not that nothing happened.
        QTRY_VERIFY(full.targets.size() >= 2);
        QCOMPARE(prompt->kinds(), QStringList{"warning"});
    }
    change();
    // The wait must come before the disk is filled again, or the write that should succeed could
    // fail as well.
    QTRY_VERIFY(QFileInfo::exists(config));
    FullDisk full;
    change();
    QTRY_COMPARE(prompt->kinds(), (QStringList{"warning", "warning"}));
}

void TstOptionsWindow::installationNeedsAnExecutable()
{
    start();
    // Nothing creates the folder "gone", so this path leads nowhere.
    const QString missing = folder->file(QStringLiteral("gone/fake.exe"));
    const QString present = folder->file(QStringLiteral("engine/fake.exe"));
    writeFile(present, "MZ");
    // Neither Rejected (0) nor Accepted (1), so a script that never got this far cannot pass the
    // check.
    int firstTry = -1;
    prompt->dialogs << [&](QDialog* dialog) {
        auto* options = qobject_cast<Options*>(dialog);
        if (!options)
            return int(QDialog::Rejected);
        // The installation dialog: a path that leads nowhere is refused, and the dialog stays.
        prompt->dialogs << [&](QDialog* installation) {
            auto* exe = installation->findChild<QLineEdit*>(QStringLiteral("mugenExe"));
            auto* buttons = installation->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (!exe || !buttons)
                return int(QDialog::Rejected);
            exe->setText(missing);
            buttons->button(QDialogButtonBox::Ok)->click();
            // A dialog that has not been accepted reports Rejected, so this value shows that the
            // first OK did not go through. The same dialog then gets the good path.
            firstTry = installation->result();
            exe->setText(present);
            buttons->button(QDialogButtonBox::Ok)->click();
            return installation->result();
        };
        options->form()->mugenAdd->click();
        options->form()->pushButton->click();  // "Close"
        return dialog->result();
    };
    controller()->actions()->find("tools_options")->trigger();
    // The warning comes last in the list although the dialogs were still open when it appeared,
    // because each dialog was recorded as it opened. That is why the text is read from call 2.
    QCOMPARE(prompt->kinds(), (QStringList{"exec", "exec", "warning"}));
    QCOMPARE(firstTry, int(QDialog::Rejected));
    // Why, and what to do (the dialog names the engine's own file name between the two).
    const QString told = prompt->calls.at(2).text;
    QVERIFY2(told.startsWith(QStringLiteral("The M.U.G.E.N. executable %1 could not be started: it was not found. "
                                            "Choose the engine's executable ")
                                 .arg(QDir::toNativeSeparators(missing))),
             qPrintable(told));
    QVERIFY2(told.endsWith(QStringLiteral(" with \"...\": an installation without one cannot run.")), qPrintable(told));
    // OK was clicked twice, yet one entry was added: the refused try left nothing behind.
    QCOMPARE(QMugenModel::instance()->installations.size(), 1);
    QCOMPARE(QMugenModel::instance()->installations.first()->exe, present);
}

void TstOptionsWindow::screenshot()
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("screenshot")))
        QSKIP("writes options_tab_<n>.png only when asked: run with the argument \"screenshot\"");
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    start();
    showSampleStates(kfm);
    window->resize(1280, 860);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QStringList written;
    prompt->dialogs << [&](QDialog* dialog) {
        auto* options = qobject_cast<Options*>(dialog);
        if (!options)
            return int(QDialog::Rejected);
        Ui_Options* ui = options->form();
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog))
            return int(QDialog::Rejected);
        const QModelIndex number = ui->colors->model()->index(2, 0);
        ui->colors->setCurrentIndex(number);
        emit ui->colors->clicked(number);
        for (int tab = 0; tab < ui->tabWidget->count(); ++tab) {
            ui->tabWidget->setCurrentIndex(tab);
            // Gives the newly chosen tab time to lay out and paint before it is grabbed.
            QTest::qWait(150);
            const QString shot = QDir::current().absoluteFilePath(QStringLiteral("options_tab_%1.png").arg(tab));
            if (dialog->grab().save(shot))
                written << shot;
        }
        dialog->hide();
        return int(QDialog::Rejected);
    };
    controller()->actions()->find("tools_options")->trigger();
    // Just the pictures really saved are counted, so a tab added to the dialog or a failed save
    // shows up here.
    QCOMPARE(written.size(), 5);
    for (const QString& shot : std::as_const(written))
        qInfo("screenshot written to %s", qPrintable(shot));
}

QTEST_MAIN(TstOptionsWindow)
#include "tst_optionswindow.moc"
