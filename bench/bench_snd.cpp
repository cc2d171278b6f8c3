// Loading a generated sound archive of 3.3 MB of 16-bit PCM samples, with
// the data cache compressing and without. Rates are in megabytes per second.

#include "media/sounds/qsounds.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Times QSounds loading one archive from disk, once for each value of the compress argument. The
// first benchmark call builds the archive in a temporary folder through a static fixture, and
// later calls reuse it, so generation stays outside the timed loop and both cases read the same
// file. Each call reloads into a single QSounds object.
constexpr int SampleCount = 60;
constexpr int FramesPerSample = 27500; // 16-bit mono: 55 KB a sample

// A mono 22,050 Hz WAV of a few tones under noise, like a recorded voice.
QByteArray wave(QRandomGenerator& rng, int frames)
{
    QByteArray pcm;
    QDataStream s(&pcm, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    const double f1 = 110 + rng.bounded(400), f2 = 600 + rng.bounded(1200);
    for (int i = 0; i < frames; ++i) {
        const double t = i / 22050.0;
        const double envelope = std::exp(-3.0 * t);
        const double v = envelope * (9000 * std::sin(2 * M_PI * f1 * t) + 4000 * std::sin(2 * M_PI * f2 * t))
                         + rng.bounded(1200) - 600;
        // The peak is below 9000 + 4000 + 600 = 13600, so the cast to qint16 cannot overflow.
        s << qint16(v);
    }
    QByteArray out;
    QDataStream w(&out, QIODevice::WriteOnly);
    w.setByteOrder(QDataStream::LittleEndian);
    w.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 44 header bytes less 8 is 36, giving 55036 for
    // 55000 bytes of samples.
    w << quint32(36 + pcm.size());
    w.writeRawData("WAVEfmt ", 8);
    w << quint32(16) << quint16(1) << quint16(1) << quint32(22050) << quint32(44100) << quint16(2) << quint16(16);
    w.writeRawData("data", 4);
    w << quint32(pcm.size());
    w.writeRawData(pcm.constData(), int(pcm.size()));
    return out;
}

struct Fixture
{
    QTemporaryDir dir;
    // Initialized from dir, so it must stay declared after it.
    QString file = dir.filePath(QStringLiteral("bench.snd"));
    qint64 bytes = 0;

    Fixture()
    {
        QSounds sounds(0, false, -1);
        sounds.recordUndo = false;
        // A fixed seed gives the same samples on every run, keeping rates comparable.
        QRandomGenerator rng(2029);
        for (int i = 0; i < SampleCount; ++i) {
            sounds.append();
            sounds.setSampleData(i, wave(rng, FramesPerSample));
            // Gives each sample its own number pair: sample 37 becomes 3, 7.
            sounds.changeInfo(i, SoundInfo{quint16(i / 10), quint16(i % 10)});
        }
        sounds.save(file, true);
        bytes = QFileInfo(file).size();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_LoadSnd(benchmark::State& state)
{
    Fixture& f = fixture();
    QSounds sounds(0, state.range(0) != 0, -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(sounds.load(f.file, false));
    state.SetBytesProcessed(int64_t(state.iterations()) * f.bytes);
}

} // namespace

BENCHMARK(BM_LoadSnd)->ArgName("compress")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
