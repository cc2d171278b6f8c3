// The summary read from a WAV sample, on hand-made headers and on the
// engine's loose samples.

#include "media/sounds/qsounds.h"
#include "media/sounds/wavesummary.h"
#include "soundfixtures.h"
#include "tests/support/testdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// Checks how a WAV header is turned into channels, sample rate, bit width and duration, and how
// its fields are judged for consistency. The two table-driven tests pair a _data slot, which
// builds damaged or unusual headers from the fixtures, with a slot of the same name that runs once
// per row. The other two feed shipped samples through the same functions, so that rules tuned on
// hand-made bytes also hold for real files. SoundWaveInfo is declared a metatype because QTest
// stores each table column in that form and QFETCH takes it back by type.
Q_DECLARE_METATYPE(SoundWaveInfo)

class TestWaveSummary : public QObject
{
    Q_OBJECT
private slots:
    void summary_data();
    void summary();
    void sizesAgainstTheFormat_data();
    void sizesAgainstTheFormat();
    void realSamples();
    void realSamplesAreWaveSamples_data();
    void realSamplesAreWaveSamples();
};

void TestWaveSummary::summary_data()
{
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<SoundWaveInfo>("expected");

    using fixtures::wav;
    // The expectation for samples whose format is not summarised, such as tags 3 and 0xFFFE, even
    // when the header is complete.
    const SoundWaveInfo zero;
    // Duration is data bytes over byte rate: 22050 / 11025 gives 2 seconds here, and 88200 /
    // 176400 gives 0.5 in the stereo row.
    QTest::newRow("canonical 8-bit mono") << fixtures::pcm8(11025, 22050) << SoundWaveInfo{1, 11025, 8, 2.0f};
    QTest::newRow("16-bit stereo") << wav(1, 2, 44100, 176400, 16, 88200) << SoundWaveInfo{2, 44100, 16, 0.5f};
    QTest::newRow("floating point") << wav(3, 1, 44100, 176400, 32, 1000) << zero;
    QTest::newRow("extensible") << wav(0xFFFE, 2, 44100, 176400, 16, 1000) << zero;
    QTest::newRow("empty") << QByteArray() << zero;
    // The format tag occupies bytes 20 and 21, so 21 bytes cut it in half. With 22 the tag is
    // whole and the fields after it read as 0.
    QTest::newRow("21 bytes") << fixtures::pcm8(11025, 0).left(21) << zero;
    QTest::newRow("tag only") << fixtures::pcm8(11025, 0).left(22) << SoundWaveInfo{0, 0, 0, 0.0f};
    QTest::newRow("data size 0") << fixtures::pcm8(22050, 0) << SoundWaveInfo{1, 22050, 8, 0.0f};
    // The byte rate is the divisor of the duration, so a zero must give 0 seconds and still leave
    // the other fields filled.
    QTest::newRow("byte rate 0") << wav(1, 1, 22050, 0, 8, 500) << SoundWaveInfo{1, 22050, 8, 0.0f};
    QTest::newRow("channels and bits keep low 8 bits")
        << wav(1, 0x0102, 8000, 8000, 0x0108, 8000) << SoundWaveInfo{2, 8000, 8, 1.0f};

    // "data" met first inside an earlier chunk is taken as the data chunk,
    // for as many of the 1000 bytes it claims as follow it (22).
    QByteArray listChunk = fixtures::pcm8(1000, 10);
    // The explicit length 8 keeps the zero bytes of the chunk size, at which a plain C string
    // would end. The inner "data" lands at offset 44 and its contents start at 52. The sample is
    // then 74 bytes long, which leaves 22, and 22 / 1000 gives 0.022 seconds.
    listChunk.insert(36, QByteArray("LIST\x0c\x00\x00\x00", 8) + "data" + QByteArray("\xe8\x03\x00\x00", 4)
                             + QByteArray(4, '\0'));
    QTest::newRow("data inside an earlier chunk") << listChunk << SoundWaveInfo{1, 1000, 8, 0.022f};

    // Without any "data" the size is read at the canonical offset 40.
    QByteArray noData = fixtures::pcm8(1000, 500);
    // The replacement has the same length, so the size field stays at offset 40 and still says
    // 500: 500 / 1000 is half a second.
    noData.replace(36, 4, "dat_");
    QTest::newRow("no data chunk id") << noData << SoundWaveInfo{1, 1000, 8, 0.5f};

    // A data chunk counts the bytes it holds, not the size it claims.
    QByteArray claimsMore = fixtures::pcm8(8000, 2000);
    // All four size bytes become 0xff, while 2000 bytes really follow: 2000 / 8000 gives 0.25
    // seconds.
    claimsMore.replace(40, 4, QByteArray(4, '\xff'));
    QTest::newRow("data chunk claims 4 GB") << claimsMore << SoundWaveInfo{1, 8000, 8, 0.25f};
    // The first 40 bytes end right after the "data" id. Three of the four size bytes follow, which
    // make no size, so the duration is 0.
    QTest::newRow("cut inside the data size")
        << fixtures::pcm8(100, 0).left(40) + QByteArray("\x02\x03\x04") << SoundWaveInfo{1, 100, 8, 0.0f};
}

void TestWaveSummary::summary()
{
    QFETCH(QByteArray, sample);
    QFETCH(SoundWaveInfo, expected);
    const SoundWaveInfo got = readWaveSummary(sample);
    // The narrow integers are widened so that a failure prints numbers instead of characters. The
    // durations are floats, which QCOMPARE compares with a small tolerance.
    QCOMPARE(int(got.channels), int(expected.channels));
    QCOMPARE(got.sampleRate, expected.sampleRate);
    QCOMPARE(int(got.bitsPerSample), int(expected.bitsPerSample));
    QCOMPARE(got.duration, expected.duration);
}

void TestWaveSummary::sizesAgainstTheFormat_data()
{
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<QString>("formatProblem");
    QTest::addColumn<QString>("shortfall");
    using fixtures::wav;
    // Takes the array by value and patches that copy. Offset 32 is the low byte of the
    // little-endian block align, so one byte is enough to set the small values used here.
    const auto withByte = [](QByteArray bytes, int at, char value) {
        bytes[at] = value;
        return bytes;
    };
    QTest::newRow("canonical 8-bit mono") << fixtures::pcm8(11025, 100) << QString() << QString();
    QTest::newRow("16-bit stereo") << wav(1, 2, 44100, 176400, 16, 100) << QString() << QString();
    QTest::newRow("24-bit mono") << wav(1, 1, 48000, 144000, 24, 99) << QString() << QString();
    // Bits are rounded up to whole bytes: 12 bits take 2, so block align 2 and byte rate 8000 * 2
    // = 16000 agree.
    QTest::newRow("12-bit samples in 2 bytes")
        << withByte(wav(1, 1, 8000, 16000, 12, 100), 32, 2) << QString() << QString();
    // With block align 3 the byte rate 176400 is off as well (44100 * 3 is 132300), yet the block
    // align is the problem named, so it is judged before the byte rate.
    QTest::newRow("block align too wide") << withByte(wav(1, 2, 44100, 176400, 16, 100), 32, 3)
                                          << "its block align is 3, but its channels (2) times the bytes of a sample (2) make 4" << QString();
    QTest::newRow("block align 0") << withByte(fixtures::pcm8(11025, 100), 32, 0)
                                   << "its block align is 0, but its channels (1) times the bytes of a sample (1) make 1" << QString();
    QTest::newRow("byte rate of another rate")
        << wav(1, 2, 44100, 88200, 16, 100) << "its byte rate is 88200, but its sample rate (44100) times its block align (4) makes 176400"
        << QString();
    QTest::newRow("no channels") << wav(1, 0, 11025, 0, 8, 100) << "its format chunk gives it no channels" << QString();
    QTest::newRow("no bits") << wav(1, 1, 11025, 0, 0, 100) << "its format chunk gives its samples no bits"
                             << QString();
    QTest::newRow("floating point") << wav(3, 2, 44100, 352800, 32, 100) << QString() << QString();
    // The byte rate fits 16-bit mono (44100 * 2), which leaves the sample width as the reason for
    // refusal.
    QTest::newRow("floating point of 16 bits")
        << wav(3, 1, 44100, 88200, 16, 100) << "its floating-point samples have 16 bits, not 32 or 64" << QString();
    // Extensible headers get no summary, yet their sizes are still judged by the same block align
    // rule as PCM.
    QTest::newRow("extensible, block align too narrow")
        << withByte(wav(0xFFFE, 2, 44100, 176400, 16, 100), 32, 2)
        << "its block align is 2, but its channels (2) times the bytes of a sample (2) make 4" << QString();
    // A byte rate of 11100 is less than one byte per sample at 22050 Hz, so the PCM arithmetic
    // would wrongly refuse this compressed format.
    QTest::newRow("ADPCM, not judged") << wav(2, 1, 22050, 11100, 4, 100) << QString() << QString();

    QByteArray claimsMore = fixtures::pcm8(8000, 2000);
    claimsMore.replace(40, 4, QByteArray(4, '\xff'));
    QTest::newRow("data chunk claims 4 GB")
        << claimsMore << QString()
        << "its data chunk claims 4294967295 bytes, but only 2000 follow it; the sound is read as far as its bytes go";
    QTest::newRow("cut by one byte") << fixtures::pcm8(8000, 100).chopped(1) << QString()
                                     << "its data chunk claims 100 bytes, but only 99 follow it; the sound is read as "
                                        "far as its bytes go";
    // Two of the four size bytes survive the cut. They hold 100 in little-endian order and the
    // missing upper two count as zero, hence the claim of 100 with nothing after it.
    QTest::newRow("cut inside the data chunk's header")
        << fixtures::pcm8(8000, 100).left(42) << QString()
        << "its data chunk claims 100 bytes, but only 0 follow it; the sound is read as far as its bytes go";
    // Bytes beyond the claimed 100 belong to another chunk and are no shortfall.
    QTest::newRow("chunks after the data") << fixtures::pcm8(8000, 100) + "LIST" + QByteArray(4, '\0') << QString()
                                           << QString();
}

// The fields of the format chunk are judged against each other, the data
// chunk's size against the bytes after it.
void TestWaveSummary::sizesAgainstTheFormat()
{
    QFETCH(QByteArray, sample);
    QFETCH(QString, formatProblem);
    QFETCH(QString, shortfall);
    // Both functions run on each row, so a row with a bad format also shows that its data size is
    // not blamed, and the other way round.
    QCOMPARE(waveFormatProblem(sample), formatProblem);
    QCOMPARE(waveDataShortfall(sample), shortfall);
}

void TestWaveSummary::realSamples()
{
    PARVANE_REQUIRE_TESTDATA(folder, "mugen/work/common/sound");
    const QStringList names = QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name);
    // With no names the loop below would compare nothing and the test would still pass.
    QVERIFY(!names.isEmpty());
    for (const QString& name : names) {
        QFile file(QDir(folder).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const SoundWaveInfo info = readWaveSummary(bytes);
        // The engine's samples are plain 8-bit mono PCM of one data chunk
        // that runs to the end of the file.
        QCOMPARE(int(info.channels), 1);
        QCOMPARE(int(info.bitsPerSample), 8);
        QVERIFY(info.sampleRate == 11025 || info.sampleRate == 16000 || info.sampleRate == 22050);
        // 44 is the length of the canonical header. At 8-bit mono a second takes as many bytes as
        // the sample rate, so 11069 bytes at 11025 Hz would last 1 second.
        QCOMPARE(info.duration, float(double(bytes.size() - 44) / info.sampleRate));
    }
}

void TestWaveSummary::realSamplesAreWaveSamples_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("kfm.snd") << "mugen/chars/kfm/kfm.snd";
    QTest::newRow("common.snd") << "mugen/data/common.snd";
    QTest::newRow("loose samples") << "mugen/work/common/sound";
}

// Every sample the engine's makers shipped passes the rules that refuse
// damaged WAV files, and holds the data it claims.
void TestWaveSummary::realSamplesAreWaveSamples()
{
    QFETCH(QString, relative);
    const QString path = testDataPath(relative);
    // QSKIP ends the current row alone; the rows whose data is present still run.
    if (path.isNull())
        QSKIP(qPrintable(QStringLiteral("real engine file absent: %1").arg(relative)));
    // Both branches fill this list with a label and the raw bytes, so loose files and the sounds
    // of an archive meet the same checks below.
    QList<QPair<QString, QByteArray>> samples;
    if (QFileInfo(path).isDir()) {
        for (const QString& name : QDir(path).entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name)) {
            QFile file(QDir(path).filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            samples.append({name, file.readAll()});
        }
    } else {
        QSounds sounds(0, false, -1);
        QVERIFY(sounds.load(path, false));
        for (int i = 0; i < sounds.count(); ++i)
            samples.append({QStringLiteral("sound %1,%2").arg(sounds.group(i).group).arg(sounds.group(i).number),
                            sounds.sample(i)});
    }
    QVERIFY(!samples.isEmpty());
    for (const auto& sample : std::as_const(samples)) {
        // The label is the failure message, as the row name tells the archive or folder but not
        // which sample in it failed.
        QVERIFY2(isWaveSample(sample.second), qPrintable(sample.first));
        QVERIFY2(waveFormatProblem(sample.second).isEmpty(), qPrintable(sample.first));
        QVERIFY2(waveDataShortfall(sample.second).isEmpty(), qPrintable(sample.first));
    }
}

QTEST_GUILESS_MAIN(TestWaveSummary)
#include "tst_wavesummary.moc"
