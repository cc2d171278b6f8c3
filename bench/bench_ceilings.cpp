// The animation and sound archives at the ceilings of their kinds, as an
// author meets them: the main window, offscreen, on a copy of the sample
// character whose AIR or SND file is a generated one of the ceiling's size
// (an AIR of the densest frames, an SND of one sample); it is written in a
// temporary folder and copied into place. The case opens it,
// makes its editor current and saves it; what it reports is the peak of the
// process's address space, against the 4 GB (ulimit -v 4000000) the
// ceilings are set for, and that peak's growth over the window's own for
// each byte of the file. Each case runs in a child process of its own, so
// the peak is the case's.

#include "core/base/helpers.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "tests/media/animtestsupport.h"
#include "tests/media/soundfixtures.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const double MachineMiB = 4000000.0 / 1024;

// The peak and the present size of the address space, in MiB.
double addressSpace(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

struct Peak
{
    double window = 0; // the window's address space before the file was opened
    double peak = 0;
    bool ok = false;
};

// In the child: the window, the file made beforehand put in place of the
// copy's own, opened, shown and saved.
Peak openShowAndSave(FileKind kind, const QString& made)
{
    int argc = 3;
    char name[] = "bench_ceilings";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* argv[] = {name, platform, offscreen, nullptr};
    QApplication app(argc, argv);
    Peak result;
    const bool air = kind == FileKind::Animations;
    WindowFixture fixture;
    const QString kfm = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
    if (kfm.isEmpty() || !fixture.prepare())
        return result;
    fixture.start();
    fixture.window->resize(1280, 860);
    fixture.window->show();
    QApplication::processEvents();
    const QString copy = fixture.copyProject(kfm, QStringLiteral("kfm"));
    const QString file = QFileInfo(copy).absolutePath() + (air ? QStringLiteral("/kfm.air") : QStringLiteral("/kfm.snd"));
    if (copy.isEmpty() || !QFile::remove(file) || !QFile::copy(made, file))
        return result;
    result.window = addressSpace("VmSize:");
    QInterface* controller = QInterface::instance();
    controller->openProject(copy);
    QProject* project = controller->project();
    controller->setCurrentEditor(air ? MainEditor::Animations : MainEditor::Sounds);
    QApplication::processEvents();
    if (air)
        project->animations.modified = true;
    else
        project->sounds.modified = true;
    fixture.prompt->buttons << QMessageBox::Yes;
    fixture.trigger(air ? "air_save" : "snd_save");
    result.ok = air ? project->animations.count() == 1 && !project->animations.modified
                    : project->sounds.count() == 1 && !project->sounds.modified;
    result.peak = addressSpace("VmPeak:");
    fixture.reset();
    return result;
}

// The file is made here, before the fork, so its making is no part of the
// child's peak.
Peak inChild(FileKind kind)
{
    QTemporaryDir folder;
    const QString made = folder.filePath(QStringLiteral("made"));
    {
        QFile file(made);
        int frames = 0;
        const qint64 size = fileCeiling(kind);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(kind == FileKind::Animations ? animtest::airOfSize(size, &frames)
                                                       : fixtures::sndOfSize(size))
                   != size)
            return {};
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const Peak peak = openShowAndSave(kind, made);
        const bool written = write(pipeEnds[1], &peak, sizeof peak) == ssize_t(sizeof peak);
        _exit(written ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    close(pipeEnds[1]);
    Peak peak;
    if (child < 0 || read(pipeEnds[0], &peak, sizeof peak) != ssize_t(sizeof peak))
        peak = Peak();
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return peak;
}

void atTheCeiling(benchmark::State& state, FileKind kind)
{
    Peak peak;
    for (auto _ : state)
        peak = inChild(kind);
    if (!peak.ok) {
        state.SkipWithError("the sample character is not in the test data, or the file did not open and save");
        return;
    }
    const double ceiling = double(fileCeiling(kind)) / (1 << 20);
    state.counters["ceiling_MiB"] = ceiling;
    state.counters["peak_MiB"] = peak.peak;
    state.counters["per_byte"] = (peak.peak - peak.window) / ceiling;
    std::printf("%s at its ceiling of %.0f MiB: address space %.0f MiB of %.0f (%s), %.1f bytes a byte over the "
                "window's %.0f MiB\n",
                kind == FileKind::Animations ? "AIR" : "SND", ceiling, peak.peak, MachineMiB,
                peak.peak <= MachineMiB ? "holds" : "MISSED", (peak.peak - peak.window) / ceiling, peak.window);
}

void BM_AirAtTheCeiling(benchmark::State& state)
{
    atTheCeiling(state, FileKind::Animations);
}

void BM_SndAtTheCeiling(benchmark::State& state)
{
    atTheCeiling(state, FileKind::Sounds);
}

} // namespace

BENCHMARK(BM_AirAtTheCeiling)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SndAtTheCeiling)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
