// Animation and sound archives at the ceiling of their kind, in the whole
// window on a copy of the sample character: one at the ceiling opens, shows
// in its editor and is saved within the address space a 4 GB machine gives,
// one a byte above it is refused naming the ceiling. Both the ceiling and the
// address space left beside the window are scaled down by the same factor, so
// the test needs no gigabytes; the full-size figures are bench_ceilings's.

#include "core/base/helpers.h"
#include "core/base/qmessages.h"
#include "media/animations/qanimations.h"
#include "media/sounds/qsounds.h"
#include "media/sounds/sndreader.h"
#include "project/qproject.h"
#include "tests/media/animtestsupport.h"
#include "tests/media/soundfixtures.h"
#include "tests/support/memorylimit.h"
#include "tests/support/windowfixture.h"

#include <QAbstractSlider>
#include <QFile>
#include <QScopeGuard>
#include <QtTest>

#include <algorithm>

namespace {

// The address space of the machine the ceilings are set for: ulimit -v 4000000.
const rlim_t MachineBytes = rlim_t(4000000) * 1024;
// What the window itself takes of it, at least: bench_ceilings measures 0.7 to
// 1.1 GB. The test's own window, on one heap, takes less.
const rlim_t WindowBytes = rlim_t(1) << 30;

const OneHeapFromTheStart oneHeap;

} // namespace

class TestMainWindowCeilings : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }

private slots:
    void cleanup() { reset(); }
    void archiveAtItsCeiling_data();
    void archiveAtItsCeiling();
};

void TestMainWindowCeilings::archiveAtItsCeiling_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("scale"); // the ceiling and the address space divided by it
    QTest::addColumn<bool>("over");
    QTest::newRow("AIR at the ceiling") << int(FileKind::Animations) << 16 << false;
    QTest::newRow("AIR a byte above") << int(FileKind::Animations) << 16 << true;
    QTest::newRow("SND at the ceiling") << int(FileKind::Sounds) << 64 << false;
    QTest::newRow("SND a byte above") << int(FileKind::Sounds) << 64 << true;
}

void TestMainWindowCeilings::archiveAtItsCeiling()
{
    QFETCH(int, kind);
    QFETCH(int, scale);
    QFETCH(bool, over);
    const FileKind fileKind = FileKind(kind);
    const bool air = fileKind == FileKind::Animations;
    const QString kfm = testDataPath("mugen/chars/kfm/kfm.def");
    if (kfm.isNull())
        QSKIP("the sample character is not in the test data");
    const qint64 ceiling = fileCeiling(fileKind) / scale;
    const qint64 previous = setFileCeiling(fileKind, ceiling);
    const auto restore = qScopeGuard([=] { setFileCeiling(fileKind, previous); });
    QVERIFY(prepare());
    start();
    showWindow();
    const QString copy = copyProject(kfm, "kfm");
    QVERIFY(!copy.isEmpty());
    const QString file = QFileInfo(copy).absolutePath() + (air ? "/kfm.air" : "/kfm.snd");
    const qint64 size = ceiling + (over ? 1 : 0);
    int frames = 0;
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(air ? animtest::airOfSize(size, &frames) : fixtures::sndOfSize(size)), size);
    }

    const rlim_t used = AddressSpaceLimit::inUse();
    QVERIFY(used > 0 && used < MachineBytes);
    {
        AddressSpaceLimit limit((MachineBytes - std::max(used, WindowBytes)) / rlim_t(scale));
        if (!limit.ok())
            QSKIP("the address space cannot be limited here");
        controller()->openProject(copy);
        QVERIFY(controller()->project());
        controller()->setCurrentEditor(air ? MainEditor::Animations : MainEditor::Sounds);
        QApplication::processEvents();
        // Saved as an edit would have it saved: a write that fails keeps the flag.
        if (!over) {
            if (air)
                controller()->project()->animations.modified = true;
            else
                controller()->project()->sounds.modified = true;
            prompt->buttons << QMessageBox::Yes;
            trigger(air ? "air_save" : "snd_save");
        }
    }

    QProject* project = controller()->project();
    if (over) {
        QStringList texts;
        for (int i = 0; i < project->messages.rowCount(); ++i)
            texts << project->messages.data(project->messages.index(i)).toString();
        const QString refusal = QStringLiteral("%1 holds %2 bytes, more than the %3 the editor reads of such a file.")
                                    .arg(QDir::toNativeSeparators(file))
                                    .arg(size)
                                    .arg(QLocale::c().formattedDataSize(ceiling));
        QVERIFY2(texts.contains(refusal), qPrintable(texts.join('\n')));
        QCOMPARE(air ? project->animations.count() : project->sounds.count(), 0);
        return;
    }
    QCOMPARE(controller()->currentEditorId(), int(air ? MainEditor::Animations : MainEditor::Sounds));
    if (air) {
        QCOMPARE(project->animations.count(), 1);
        QCOMPARE(project->animations.frameCount(0), frames);
        auto* slider = qobject_cast<QAbstractSlider*>(controller()->controlWidget("air_frame_sel", 0));
        QVERIFY(slider);
        QCOMPARE(slider->maximum(), frames - 1);
        QVERIFY(!project->animations.modified);
    } else {
        QCOMPARE(project->sounds.count(), 1);
        QCOMPARE(project->sounds.sample(0).size(), size - SndReader::HeaderSize - SndReader::SubheaderSize);
        QVERIFY(!project->sounds.modified);
    }
    QVERIFY2(!prompt->kinds().contains("critical") && !prompt->kinds().contains("warning"),
             qPrintable(prompt->kinds().join(' ')));
}

QTEST_MAIN(TestMainWindowCeilings)
#include "tst_mainwindowceilings.moc"
