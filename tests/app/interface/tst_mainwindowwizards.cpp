// The state wizards on the sample character in the whole main window: the
// offset viewer, the throw creator and the PalFX editor, each built on the
// window's open projects as the states editor builds them. Run with the
// argument "screenshot" under Xvfb to write "offsetviewer_preview.png" and
// "palfx_preview.png" into the working folder.

#include "app/core/qappfolder.h"
#include "app/interface/qinterface.h"
#include "app/main/mainwindow.h"
#include "app/project/qproject.h"
#include "editors/text/wizards/offsetdlg.h"
#include "editors/text/wizards/palfxdlg.h"
#include "editors/text/wizards/qpalfxmodel.h"
#include "editors/text/wizards/thrwdlg.h"
#include "media/widgets/qimagewidget.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QScrollBar>
#include <QSlider>
#include <QtTest>
#include <memory>

namespace {
// The entries openSample copies into the temporary application folder, single files and whole
// folders alike.
const char* const ShippedData[] = {"syntax_mugen.xml", "syntax_lua.xml", "completer.xml", "shortcuts.xml", "presets",
                                   "iconsets", "styles", "colorsets", "snippets", "sctrls", "palFX"};
}

// Each slot opens the sample anew through openSample and leaves the teardown to cleanup, which
// QtTest runs after each test function, a skipped or failed one included. The dialogs are locals
// of their slot, so they are gone before the window that is their parent.
class TstMainWindowWizards : public QObject
{
    Q_OBJECT
    std::unique_ptr<TempAppFolder> folder;
    std::unique_ptr<ScriptedPrompt> prompt;
    // Declared last, so that the window is also the first of the three to go if the members are
    // destroyed without cleanup.
    std::unique_ptr<MainWindow> window;
    QInterface* controller() { return QInterface::instance(); }

    // Null when the sample character is absent or an entry of ShippedData cannot be copied; the
    // callers skip on null. The folder is filled and the prompt stands before the window is built,
    // so both are there for whatever the window reads or asks at its start.
    QProject* openSample()
    {
        const QString kfm = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
        if (kfm.isNull())
            return nullptr;
        folder = std::make_unique<TempAppFolder>();
        for (const char* data : ShippedData) {
            if (!folder->copyData(QLatin1String(data)))
                return nullptr;
        }
        prompt = std::make_unique<ScriptedPrompt>();
        window = std::make_unique<MainWindow>();
        controller()->openProject(kfm);
        return controller()->project();
    }

private slots:
    void cleanup()
    {
        // A test that skipped early has no window, and then no answer is queued either.
        if (window) {
            prompt->buttons << QMessageBox::Yes;  // "Do you really want to close?"
            window->close();
        }
        // The window goes first, while the prompt can still answer it and its folder still exists.
        window.reset();
        prompt.reset();
        folder.reset();
    }

    void offsetViewerOnTheSample();
    void throwCreatorOnTheSample();
    void palFXOnTheSample();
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
    QCOMPARE(dialog.findChild<QComboBox*>("anim1")->count(), kfm->animations.count());
    QCOMPARE(dialog.findChild<QComboBox*>("projs")->currentText(), kfm->name());
    // Only kfm has been opened, so the second side is expected to start on the same project.
    QCOMPARE(dialog.secondProject(), kfm);
    // Action 0 frame 0 of kfm on both layers, the second mirrored.
    QVERIFY(!r->layerData(0).image.isNull());
    // Flipped left to right only; the second argument leaves the vertical direction as it is.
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
    // The animation is looked up by its number as text, and the row found gives the frame count.
    const int frames = kfm->animations.frameCount(kfm->animations.find(0, QStringLiteral("820")));
    QVERIFY(frames > 1);
    // One bind per frame of animation 820. The slider counts frames from 0, so its last position
    // is one less than their number.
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
    // The scroll bar picks a sprite by its index from 0, so its maximum is the count less one.
    QCOMPARE(dialog.findChild<QScrollBar*>("sel")->maximum(), kfm->sprites.count() - 1);
    QVERIFY(dialog.preview()->width() > 0);
    auto* presets = dialog.findChild<QListView*>("templates");
    QCOMPARE(presets->model()->rowCount(), 12);
    // indexOf gives -1 for a missing name, hence the check before the result serves as a row. The
    // names and the list have to share one order for that.
    const int fire = int(dialog.presets()->names.indexOf(QStringLiteral("Fire")));
    QVERIFY(fire >= 0);
    // Called directly, in place of a mouse click on the row.
    dialog.templClick(presets->model()->index(fire, 0));
    QCOMPARE(dialog.addRed, 100);
    QCOMPARE(dialog.sinPeriod, 30);
    QVERIFY(prompt->calls.isEmpty());
}

void TstMainWindowWizards::screenshot()
{
    // QtTest reads a plain argument as the name of a test function, so running with "screenshot"
    // also limits the run to this slot. Without the argument the slot is reached in a full run and
    // skips here.
    if (!QCoreApplication::arguments().contains(QStringLiteral("screenshot")))
        QSKIP("writes the previews only when asked: run with the argument \"screenshot\"");
    QProject* kfm = openSample();
    if (!kfm)
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.def (set PARVANE_TESTDATA_DIR)");
    window->resize(1280, 860);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    OffsetDlg offsets(window.get(), kfm, controller()->projects());
    // The row find gives in the animation list is used as the index in the box, so the two must
    // have the same order.
    offsets.findChild<QComboBox*>("anim2")->setCurrentIndex(kfm->animations.find(0, QStringLiteral("200")));
    offsets.findChild<QComboBox*>("frame2")->setCurrentIndex(2);
    offsets.show();
    QVERIFY(QTest::qWaitForWindowExposed(&offsets));
    // Lets the event loop run on, so that pending layout and painting are done before the dialog
    // is grabbed.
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
}

// The test class is declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TstMainWindowWizards)
#include "tst_mainwindowwizards.moc"
