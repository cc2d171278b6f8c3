// The state wizards on the sample character in the whole main window: the
// offset viewer, the throw creator and the PalFX editor, each built on the
// window's open projects as the states editor builds them, and each run from
// its action into kfm.cns; then the reference documentation page with the
// tool windows stepping aside. Run with the argument "screenshot" under Xvfb
// to write "offsetviewer_preview.png", "palfx_preview.png",
// "statewizards.png" and "refdocs.png" into the working folder.

#include "core/base/qappfolder.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/controls/qpanelwidget.h"
#include "editors/text/browser/qwebbrowserworkspace.h"
#include "editors/text/qstateseditor.h"
#include "editors/text/qtextworkspace.h"
#include "editors/text/wizards/offsetdlg.h"
#include "editors/text/wizards/palfxdlg.h"
#include "editors/text/wizards/qpalfxmodel.h"
#include "editors/text/wizards/thrwdlg.h"
#include "media/widgets/qimagewidget.h"
#include "services/calculator.h"
#include "services/errordlg.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qtexteditor.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QMenuBar>
#include <QStackedLayout>
#include <QTabBar>
#include <QTextBrowser>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>
#include <memory>

namespace {
// Handed to prepare() by openSample(), so each test that opens the sample starts from the same set
// of shipped items. The tests themselves read two of them back under appFolder(): "palFX" for the
// presets and "docs" for the reference pages.
constexpr std::initializer_list<const char*> ShippedData = {"syntax_mugen.xml", "syntax_lua.xml", "completer.xml", "shortcuts.xml", "presets",
                                   "iconsets", "styles", "colorsets", "snippets", "sctrls", "palFX", "scripts", "docs"};
}

// Each test opens the sample through openSample(), skips when that gives null, and then works on
// the window the fixture holds. Answers for modal dialogs are queued in prompt before the action
// that opens them, and prompt also records the calls made. WindowFixture is a private base, so its
// members serve the tests only. QObject has to stay the first base for moc.
class TstMainWindowWizards : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }

    // Gives null before the window is started if either the sample character or the prepared data
    // is not there; callers turn that into a skip. The returned project stays with the controller,
    // and no test deletes it.
    QProject* openSample()
    {
        const QString kfm = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
        if (kfm.isNull())
            return nullptr;
        if (!prepare(ShippedData))
            return nullptr;
        start();
        controller()->openProject(kfm);
        return controller()->project();
    }

    // Shows the project's state file named so in the states editor, cursor at its end.
    QSyntaxTextEditor* showStates(QProject* project, const QString& name)
    {
        // The states editor is made current first, then its tab is chosen. The loop index serves
        // both as state file number and as tab number, so this relies on the tabs standing in the
        // project's own order.
        controller()->setCurrentEditor(MainEditor::States);
        auto* workspace = qobject_cast<QTextWorkspace*>(controller()->workspace(Workspace::Text));
        for (int i = 0; i < project->statesCount(); ++i) {
            if (project->states(i)->document->objectName().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            workspace->tabBar->setCurrentIndex(i);
            // Built only after the tab switch, because the cursor must belong to the document the
            // editor now shows. The end position matters to the insertion test, which expects new
            // text to follow the old text unchanged.
            QTextCursor end(workspace->editor->document());
            end.movePosition(QTextCursor::End);
            workspace->editor->setTextCursor(end);
            return project->states(i);
        }
        // No state file has that name; callers check for null before using the result.
        return nullptr;
    }

private slots:
    // Qt Test runs this after each test function, also after a failed or skipped one. The dialogs
    // the tests build on the stack have the window as parent, and they are gone by now, so the
    // window cannot delete them a second time. After toolWindowsStepAside() it runs with window
    // already empty.
    void cleanup()
    {
        reset();
    }

    void offsetViewerOnTheSample();
    void throwCreatorOnTheSample();
    void palFXOnTheSample();
    void wizardsInsertIntoTheSample();
    void referenceDocumentation();
    void toolWindowsStepAside();
    void screenshot();
};

void TstMainWindowWizards::offsetViewerOnTheSample()
{
    QProject* kfm = openSample();
    if (!kfm)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    OffsetDlg dialog(window.get(), kfm, controller()->projects());
    QSprOffRender* r = dialog.renderer();
    QCOMPARE(r->resolution(), QSize(640, 480));
    // kfm is a 1.0 character in a 320 x 240 space: the wide screen gives 1.5.
    QCOMPARE(r->screenScale(), 1.5f);
    // One entry per action, which is what lets screenshot() use an index from animations.find() as
    // the row of such a box.
    QCOMPARE(dialog.findChild<QComboBox*>("anim1")->count(), kfm->animations.count());
    QCOMPARE(dialog.findChild<QComboBox*>("projs")->currentText(), kfm->name());
    // With a single project open, the second side starts on the same project as the first.
    QCOMPARE(dialog.secondProject(), kfm);
    // Action 0 frame 0 of kfm on both layers, the second mirrored.
    QVERIFY(!r->layerData(0).image.isNull());
    // mirrored(true, false) flips left to right only, and QImage compares by content, so this
    // checks the pixels and not just the size.
    QCOMPARE(r->layerData(1).image, r->layerData(0).image.mirrored(true, false));
    QVERIFY(prompt->calls.isEmpty());
}

void TstMainWindowWizards::throwCreatorOnTheSample()
{
    QProject* kfm = openSample();
    if (!kfm)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    ThrwDlg dialog(window.get(), kfm);
    dialog.show();
    const ThrowValues values = dialog.values();
    QCOMPARE(values.P1AnimStart, 800);
    QCOMPARE(values.P1Anim, 810);
    QCOMPARE(values.P2Anim, 820);
    // find() turns the action number 820 into its position in the list, and frameCount() takes
    // that position, not the number.
    const int frames = kfm->animations.frameCount(kfm->animations.find(0, QStringLiteral("820")));
    // With one frame or none, the two comparisons below would prove little.
    QVERIFY(frames > 1);
    // One bind is kept for each frame of the second player's action. The slider counts frames from
    // zero, so ten frames would give ten binds and a maximum of 9.
    QCOMPARE(values.binds.size(), frames);
    QCOMPARE(dialog.findChild<QSlider*>("horizontalSlider")->maximum(), frames - 1);
    QVERIFY(!dialog.renderer()->layerData(0).image.isNull());
    QVERIFY(!dialog.renderer()->layerData(1).image.isNull());
    QVERIFY(prompt->calls.isEmpty());
}

void TstMainWindowWizards::palFXOnTheSample()
{
    QProject* kfm = openSample();
    if (!kfm)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    PalFXDlg dialog(window.get(), &kfm->sprites, appFolder() + QStringLiteral("/palFX"));
    // The scroll bar holds a zero-based sprite index, hence one less than the count.
    QCOMPARE(dialog.findChild<QScrollBar*>("sel")->maximum(), kfm->sprites.count() - 1);
    QVERIFY(dialog.preview()->width() > 0);
    auto* presets = dialog.findChild<QListView*>("templates");
    // The number of presets listed from the shipped palFX folder; it has to follow when that set
    // changes.
    QCOMPARE(presets->model()->rowCount(), 12);
    // The position in names is also used as the row in the list view. indexOf() gives -1 for a
    // missing name, so it is checked before an index is made from it.
    const int fire = int(dialog.presets()->names.indexOf(QStringLiteral("Fire")));
    QVERIFY(fire >= 0);
    // Called directly in place of a mouse click; choosing the preset must fill the dialog's own
    // fields, two of which are compared next.
    dialog.templClick(presets->model()->index(fire, 0));
    QCOMPARE(dialog.addRed, 100);
    QCOMPARE(dialog.sinPeriod, 30);
    QVERIFY(prompt->calls.isEmpty());
}

void TstMainWindowWizards::wizardsInsertIntoTheSample()
{
    QProject* kfm = openSample();
    if (!kfm)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    QSyntaxTextEditor* cns = showStates(kfm, QStringLiteral("kfm.cns"));
    QVERIFY(cns);
    const QString before = cns->document->toPlainText();
    // The sample may already have marks of its own, so later checks compare against this count and
    // not against zero.
    const int errors = cns->processor->errorCount();
    // Makes an answer that accepts only the dialog with the given object name and rejects others,
    // so an action that opens the wrong dialog inserts nothing and the text checks fail. The inner
    // lambda keeps just the pointer, which stays valid until the dialog runs because the names are
    // string literals.
    auto accept = [](const char* name) {
        return [name](QDialog* dialog) {
            return dialog->objectName() == QLatin1String(name) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    };

    // Queued before the trigger, because the dialog runs modally inside it and would otherwise
    // find no answer.
    prompt->dialogs << accept("VarDlg");
    trigger("st_var_log");
    QString text = cns->document->toPlainText();
    QVERIFY(text.startsWith(before));
    QVERIFY(text.mid(before.size()).startsWith(
        QStringLiteral(";---------------------- Integer variable list ----------------------")));
    // kfm.cmd sets var(1) in its statedef -1.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\n; var\\(1\\):= -1"))));

    // The inserted list is written as comment lines starting with a semicolon, so it must not add
    // an error.
    QCOMPARE(cns->processor->errorCount(), errors);

    // Its trigger and time are left for the user: the checker marks them until then.
    prompt->dialogs << accept("PalFXDlg");
    trigger("st_palfx");
    QVERIFY(cns->document->toPlainText().endsWith(QStringLiteral("invertall = 0\ncolor = 256\n")));

    // New starting points for text and errors: both now include the PalFX insertion, whose open
    // fields are marked.
    const QString beforeOffsets = cns->document->toPlainText();
    const int withPalFX = cns->processor->errorCount();
    prompt->dialogs << accept("OffsetDlg");
    trigger("st_offset");
    // Accepting the offset viewer leaves the text as it was, unlike the other three wizards.
    QCOMPARE(cns->document->toPlainText(), beforeOffsets);

    prompt->dialogs << accept("ThrwDlg");
    trigger("st_throw");
    text = cns->document->toPlainText();
    QVERIFY(text.startsWith(beforeOffsets));
    const QString thrown = text.mid(beforeOffsets.size());
    // The first four free throw states of kfm, which has 800 to 821.
    QVERIFY2(thrown.contains(QStringLiteral("[Statedef 830]")) && thrown.contains(QStringLiteral("p2stateno = 850")),
             qPrintable(thrown));
    // The shipped script's states check clean.
    QCOMPARE(cns->processor->errorCount(), withPalFX);
    // One modal run per action and no further question. The extra parentheses keep the macro from
    // splitting the list at its commas.
    QCOMPARE(prompt->kinds(), (QStringList{"exec", "exec", "exec", "exec"}));

    // Each insertion is one undo step.
    for (int i = 0; i < 3; ++i)
        cns->document->undo();
    // Three undos answer four actions: the variable list, PalFX and the throw inserted text, while
    // the offset viewer added no step.
    QCOMPARE(cns->document->toPlainText(), before);
    // cleanup() then does not start from a document marked as changed.
    cns->document->setModified(false);
}

void TstMainWindowWizards::referenceDocumentation()
{
    QProject* kfm = openSample();
    if (!kfm)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    const QList<QAction*> menus = window->menuBar()->actions();
    QCOMPARE(menus.last()->text(), QStringLiteral("Help"));
    const QList<QAction*> help = menus.last()->menu()->actions();
    // Guards the index size() - 2 below.
    QVERIFY(help.size() >= 2);
    QVERIFY(help.at(help.size() - 2)->isSeparator());
    QCOMPARE(help.last()->text(), QStringLiteral("Reference Documentation"));
    // Compares pointers: the menu must hold the very action the controller finds by name, not a
    // second one with the same text.
    QCOMPARE(help.last(), controller()->actions()->find(QStringLiteral("ref_docs")));

    help.last()->trigger();
    QCOMPARE(controller()->currentEditorId(), int(MainEditor::ReferenceDocs));
    auto* browser = qobject_cast<QWebBrowserWorkspace*>(controller()->workspace(Workspace::Browser));
    QVERIFY(browser);
    QCOMPARE(controller()->centralPages()->currentWidget(), browser->view());
    // isHidden() reads the widget's own state, so the check means something even while the main
    // window is not on screen; a negated isVisible() would pass there regardless.
    QVERIFY(controller()->leftPanel()->isHidden());
    // No "language" in a fresh configuration: the English index.
    QCOMPARE(browser->view()->source(), QUrl::fromLocalFile(appFolder() + QStringLiteral("/docs/en-us/index.html")));
    QVERIFY(browser->view()->toPlainText().contains(QStringLiteral("Parvane reference documentation")));

    // A link is followed, and the page stays across a switch away and back.
    emit browser->view()->anchorClicked(QUrl(QStringLiteral("controllers.html#hitdef")));
    // fileName() leaves out folder and fragment, so "controllers.html#hitdef" compares as
    // "controllers.html".
    QCOMPARE(browser->view()->source().fileName(), QStringLiteral("controllers.html"));
    QVERIFY(browser->view()->toPlainText().contains(QStringLiteral("HitDef")));
    emit browser->view()->anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    // The web address must not replace the local page in the view.
    QCOMPARE(browser->view()->source().fileName(), QStringLiteral("controllers.html"));
    controller()->setCurrentEditor(MainEditor::States);
    help.last()->trigger();
    QCOMPARE(browser->view()->source().fileName(), QStringLiteral("controllers.html"));
    // The documentation edits nothing and never keeps a project open.
    QVERIFY(!controller()->editor(MainEditor::ReferenceDocs)->isModified());
    QVERIFY(controller()->editor(MainEditor::ReferenceDocs)->confirmDiscard(kfm));
}

void TstMainWindowWizards::toolWindowsStepAside()
{
    QProject* kfm = openSample();
    if (!kfm)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    // isVisible() is true only when the parents are visible too, so the later checks need the main
    // window shown.
    window->show();
    trigger("view_issues");
    trigger("view_calculator");
    // Found by type alone among the window's children; the result is null if the action did not
    // create the window, which is checked before use.
    auto* issues = window->findChild<ErrorDlg*>();
    auto* calculator = window->findChild<Calculator*>();
    QVERIFY(issues && calculator);
    issues->move(40, 60);
    calculator->move(500, 300);
    // Read back instead of assuming the numbers above: move() places the frame, while geometry()
    // leaves the frame out.
    const QPoint issuesAt = issues->geometry().topLeft();
    const QPoint calculatorAt = calculator->geometry().topLeft();
    QAction* docs = controller()->actions()->find(QStringLiteral("ref_docs"));
    // The second round shows that hiding and restoring also works from a state that was itself
    // restored.
    for (int round = 0; round < 2; ++round) {
        docs->trigger();
        QVERIFY(issues->isHidden() && calculator->isHidden());
        // Chosen again while shown: nothing is recorded over the first record.
        docs->trigger();
        controller()->setCurrentEditor(MainEditor::States);
        // The round number is the failure message, telling a first restore that fails from a
        // repeated one.
        QVERIFY2(issues->isVisible() && calculator->isVisible(), qPrintable(QString::number(round)));
        QCOMPARE(issues->geometry().topLeft(), issuesAt);
        QCOMPARE(calculator->geometry().topLeft(), calculatorAt);
    }
    // Closing on the page keeps the windows in the configuration.
    docs->trigger();
    // Has to be queued before close(), which may run the prompt at once.
    prompt->buttons << QMessageBox::Yes;
    window->close();
    // Destroys the window and its child windows, so issues and calculator must not be used from
    // here on; calculatorAt is a copied value and stays usable.
    window.reset();
    QVERIFY(QMugenModel::setting("show_issues").toBool() || !QMugenModel::instance());
    // A fresh model loaded from disk, so the checks below see what was really saved and not values
    // still in memory.
    QMugenModel config;
    QVERIFY(config.load(appFolder() + QStringLiteral("/config.xml")));
    QVERIFY(config.value(QStringLiteral("show_issues")).toBool());
    QVERIFY(config.value(QStringLiteral("show_calculator")).toBool());
    // The clipboard was not opened in this test, so it shows that windows are not all simply
    // recorded as open.
    QVERIFY(!config.value(QStringLiteral("show_clipboard")).toBool());
    // The calculator was hidden by the page when the window closed, yet the position it had while
    // visible must be the one saved.
    QCOMPARE(config.value(QStringLiteral("calculator_x")).toInt(), calculatorAt.x());
    Q_UNUSED(kfm);
}

void TstMainWindowWizards::screenshot()
{
    // Qt Test also reads a plain argument as the name of a test function, so "screenshot" both
    // selects this slot alone and passes this check.
    if (!QCoreApplication::arguments().contains(QStringLiteral("screenshot")))
        QSKIP("writes the previews only when asked: run with the argument \"screenshot\"");
    QProject* kfm = openSample();
    if (!kfm)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    window->resize(1280, 860);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    OffsetDlg offsets(window.get(), kfm, controller()->projects());
    offsets.findChild<QComboBox*>("anim2")->setCurrentIndex(kfm->animations.find(0, QStringLiteral("200")));
    // Counted from zero: the third frame of action 200 chosen above.
    offsets.findChild<QComboBox*>("frame2")->setCurrentIndex(2);
    offsets.show();
    QVERIFY(QTest::qWaitForWindowExposed(&offsets));
    // Keeps the event loop running, so pending painting and timers can finish before the grab.
    QTest::qWait(300);
    const QString first = QDir::current().absoluteFilePath("offsetviewer_preview.png");
    QVERIFY(offsets.grab().save(first));
    qInfo("screenshot written to %s", qPrintable(first));

    PalFXDlg palfx(window.get(), &kfm->sprites, appFolder() + QStringLiteral("/palFX"));
    palfx.findChild<QSlider*>("horizontalSlider")->setValue(3);
    const int fire = int(palfx.presets()->names.indexOf(QStringLiteral("Fire")));
    palfx.templClick(palfx.findChild<QListView*>("templates")->model()->index(fire, 0));
    palfx.show();
    QVERIFY(QTest::qWaitForWindowExposed(&palfx));
    QTest::qWait(300);
    const QString second = QDir::current().absoluteFilePath("palfx_preview.png");
    QVERIFY(palfx.grab().save(second));
    qInfo("screenshot written to %s", qPrintable(second));

    // Puts the cursor at the end of kfm.cns, where the two wizards below insert their text.
    QVERIFY(showStates(kfm, QStringLiteral("kfm.cns")));
    // 1 and 0 are the values of QDialog::Accepted and QDialog::Rejected.
    prompt->dialogs << [](QDialog* dialog) { return dialog->objectName() == "VarDlg" ? 1 : 0; };
    controller()->actions()->find(QStringLiteral("st_var_log"))->trigger();
    prompt->dialogs << [](QDialog* dialog) { return dialog->objectName() == "ThrwDlg" ? 1 : 0; };
    controller()->actions()->find(QStringLiteral("st_throw"))->trigger();
    QTest::qWait(300);
    const QString third = QDir::current().absoluteFilePath("statewizards.png");
    QVERIFY(window->grab().save(third));
    qInfo("screenshot written to %s", qPrintable(third));

    // Opened before the page is shown, so the picture is taken with a tool window that had to step
    // aside.
    controller()->actions()->find(QStringLiteral("view_issues"))->trigger();
    controller()->actions()->find(QStringLiteral("ref_docs"))->trigger();
    QTest::qWait(300);
    const QString fourth = QDir::current().absoluteFilePath("refdocs.png");
    QVERIFY(window->grab().save(fourth));
    qInfo("screenshot written to %s", qPrintable(fourth));
    auto* browser = qobject_cast<QWebBrowserWorkspace*>(controller()->workspace(Workspace::Browser));
    emit browser->view()->anchorClicked(QUrl(QStringLiteral("controllers.html#hitdef")));
    QTest::qWait(300);
    // A further picture of the documentation, after following the link to the HitDef section.
    const QString fifth = QDir::current().absoluteFilePath("refdocs_controllers.png");
    QVERIFY(window->grab().save(fifth));
    qInfo("screenshot written to %s", qPrintable(fifth));
    controller()->setCurrentEditor(MainEditor::States);
    // The wizards changed kfm.cns and nothing is saved, so the marks are cleared on each state
    // file before cleanup() runs.
    for (int i = 0; i < kfm->statesCount(); ++i)
        kfm->states(i)->document->setModified(false);
}

// Supplies main() with an application object and runs the private slots. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstMainWindowWizards)
#include "tst_mainwindowwizards.moc"
