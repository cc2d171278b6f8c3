// The sound archive: list operations, playback through a silent player, and
// SND loading and saving on hand-made and real archives.

#include "core/base/qmessages.h"
#include "media/sounds/qsounds.h"
#include "media/sounds/soundeffectplayer.h"
#include "media/sounds/soundplayer.h"
#include "soundfixtures.h"
#include "core/base/helpers.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using fixtures::fill;
using fixtures::Pairs;
using fixtures::pairsOf;
using fixtures::readFile;
using fixtures::writeFile;

namespace {

// Records what it was asked to play; makes no sound.
struct SilentPlayer : SoundPlayer
{
    // Lives in the test, not in the player, because QSounds takes ownership of the player. Each
    // test declares its log before the archive, so the log is destroyed last and the player's
    // pointer stays valid.
    struct Log
    {
        QStringList played;
        int stops = 0;
        bool loop = false;
        QByteArray bytesAtPlay;
        bool output = true; // false: a machine without an audio output
    };
    explicit SilentPlayer(Log* log) : log(log) {}
    bool play(const QString& path, bool loop) override
    {
        log->played << path;
        log->loop = loop;
        QFile f(path);
        // The bytes are read during the call because the archive deletes the file once playback
        // stops.
        if (f.open(QIODevice::ReadOnly))
            log->bytesAtPlay = f.readAll();
        // Returning false plays the part of a machine without an audio output; the request is
        // logged all the same.
        return log->output;
    }
    void stop() override { ++log->stops; }
    Log* log;
};

} // namespace

class TestQSounds : public QObject
{
    Q_OBJECT
private slots:
    void outOfRangeChangesNothing_data();
    void outOfRangeChangesNothing();
    void replaceSampleKeepsToTheCeiling();
    void insertPositions_data();
    void insertPositions();
    void duplicateOwnsItsSample();
    void removeGroup();
    void renameGroup();
    void autoOrganize();
    void groupNavigation_data();
    void groupNavigation();
    void findAndData();
    void clearEmpty();

    void stopIntervals_data();
    void stopIntervals();
    void playAndStop();
    void playWithoutOutput();
    void effectPlayerWithoutDevice();
    void playOutOfRangeStops();
    void stopTimerEndsPlayback();

    void saveAndReload();
    void saveCopyKeepsState();
    void saveFailureKeepsFile();
    void loadProblems_data();
    void loadProblems();
    void loadMissingLeavesArchive();
    void loadCancelled();
    void realArchives_data();
    void realArchives();
};

void TestQSounds::outOfRangeChangesNothing_data()
{
    QTest::addColumn<int>("index");
    // Two sounds occupy rows 0 and 1, so 2 is the first row past the end.
    QTest::newRow("count") << 2;
    QTest::newRow("negative") << -1;
    QTest::newRow("far") << 1000;
}

void TestQSounds::outOfRangeChangesNothing()
{
    QFETCH(int, index);
    QSounds s(0, true, -1);
    fill(s, {{1, 1}, {2, 2}});
    // Filling the archive leaves undo steps of its own, so the test compares with this count
    // instead of zero.
    const int steps = s.undoStack()->count();
    QSignalSpy changed(&s, &QSounds::changed);

    s.changeInfo(index, {9, 9});
    s.setSampleData(index, "x");
    s.remove(index);
    s.duplicate(index);
    // The path names an existing file, so a missing file cannot be the cause of the refusal.
    QVERIFY(!s.replaceSample(index, QFINDTESTDATA("tst_qsounds.cpp")));
    QVERIFY(!s.saveSample(index, QDir::temp().filePath("never.wav")));

    QCOMPARE(pairsOf(s), (Pairs{{1, 1}, {2, 2}}));
    QCOMPARE(s.undoStack()->count(), steps);
    QCOMPARE(changed.count(), 0);
    // Reading a row that is not there gives default values: an empty pair, an empty sample and a
    // zero sample rate.
    QCOMPARE(s.group(index), SoundInfo());
    QVERIFY(s.sample(index).isEmpty());
    QCOMPARE(s.waveInfo(index).sampleRate, 0u);
}

// A file picked as a sample that is larger than any sample (a video) is
// refused, named with its size, before it is read.
void TestQSounds::replaceSampleKeepsToTheCeiling()
{
    // The ceiling is shared by the whole process. The guard puts the old value back even when a
    // failing check returns early, so later tests are not held to 1000 bytes.
    const qint64 ceiling = setFileCeiling(FileKind::Media, 1000);
    const auto restore = qScopeGuard([ceiling] { setFileCeiling(FileKind::Media, ceiling); });
    QTemporaryDir dir;
    const QString fits = dir.filePath("fits.wav");
    const QString over = dir.filePath("over.wav");
    // The wave header takes 44 bytes, so 956 samples of one byte make a file of exactly 1000
    // bytes, which is still allowed. The next file has one sample more, 1001 bytes, and is
    // refused.
    QVERIFY(writeFile(fits, fixtures::pcm8(11025, 1000 - 44)));
    QVERIFY(writeFile(over, fixtures::pcm8(11025, 1000 - 43)));
    QSounds s(0, true, -1);
    fill(s, {{1, 1}});
    const QByteArray before = s.sample(0);
    // The model opens no box: it hands the refusal to the command that asked.
    ScriptedPrompt prompt;
    QSounds::SampleCheck check;
    QVERIFY(!s.replaceSample(0, over, &check));
    QCOMPARE(s.sample(0), before);
    // No prompt may have been raised; the reason travels in the SampleCheck alone.
    QVERIFY(prompt.calls.isEmpty());
    QVERIFY2(check.refusal.startsWith(QDir::toNativeSeparators(over) + " holds 1001 bytes"),
             qPrintable(check.refusal));
    // Cleared so that the earlier refusal cannot be taken for one from the second call.
    check = {};
    QVERIFY(s.replaceSample(0, fits, &check));
    QCOMPARE(s.sample(0).size(), 1000);
    QVERIFY(check.refusal.isEmpty());
    QVERIFY(prompt.calls.isEmpty());
}

void TestQSounds::insertPositions_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("row");
    QTest::newRow("front") << 0 << 0;
    QTest::newRow("middle") << 1 << 1;
    QTest::newRow("count") << 2 << 2;
    // A position past the end or below zero appends: both 7 and -3 give row 2 in a list of two.
    QTest::newRow("beyond") << 7 << 2;
    QTest::newRow("negative") << -3 << 2;
}

void TestQSounds::insertPositions()
{
    QFETCH(int, at);
    QFETCH(int, row);
    QSounds s(0, true, -1);
    fill(s, {{1, 1}, {2, 2}});
    QSignalSpy inserted(&s, &QAbstractItemModel::rowsInserted);
    s.insert(at);
    QCOMPARE(s.count(), 3);
    QCOMPARE(inserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row, so this checks the row announced to views,
    // not just the one filled.
    QCOMPARE(inserted.at(0).at(1).toInt(), row);
    QCOMPARE(s.group(row), SoundInfo());
    QVERIFY(s.sample(row).isEmpty());
    s.undo();
    QCOMPARE(pairsOf(s), (Pairs{{1, 1}, {2, 2}}));
}

void TestQSounds::duplicateOwnsItsSample()
{
    QSounds s(1, true, -1); // file cache: the copy must be a block of its own
    fill(s, {{1, 1}, {3, 4}});
    const QByteArray original = s.sample(1);
    s.duplicate(1);
    QCOMPARE(pairsOf(s), (Pairs{{1, 1}, {3, 4}, {3, 4}}));
    QCOMPARE(s.sample(2), original);
    QCOMPARE(s.waveInfo(2), s.waveInfo(1));

    // Overwriting the copy's sample must leave row 1 alone; a shared block would change both.
    s.setSampleData(2, fixtures::pcm8(11025, 3));
    QCOMPARE(s.sample(1), original);
    s.undo();
    QCOMPARE(s.sample(2), original);
    s.undo(); // the duplicate
    QCOMPARE(s.count(), 2);
    // Redoing the duplicate has to bring back its sample as well as its pair, even though the row
    // was gone in between.
    s.redo();
    QCOMPARE(s.sample(2), original);
    QCOMPARE(s.group(2), (SoundInfo{3, 4}));
}

void TestQSounds::removeGroup()
{
    QSounds s(0, true, -1);
    // The {8, 3} lies among group 7 and its number falls in the range 2 to 4, so it shows that the
    // group is tested too. 65535 is the largest 16-bit number.
    const Pairs before{{7, 1}, {7, 2}, {8, 3}, {7, 3}, {7, 4}, {7, 5}, {7, 65535}};
    fill(s, before);
    QList<QByteArray> samples;
    for (int i = 0; i < s.count(); ++i)
        samples << s.sample(i);
    const int steps = s.undoStack()->count();

    // Both bounds are included: numbers 2, 3 and 4 of group 7 go, while 1, 5 and 65535 stay.
    s.removeGroup(7, false, 2, 4);
    QCOMPARE(pairsOf(s), (Pairs{{7, 1}, {8, 3}, {7, 5}, {7, 65535}}));
    // Three sounds are removed in one undo step. Commands are counted from zero, so the new one
    // has the old count as its index.
    QCOMPARE(s.undoStack()->count(), steps + 1);
    QCOMPARE(s.undoStack()->text(steps), QStringLiteral("removeGroup"));

    s.undo();
    QCOMPARE(pairsOf(s), before);
    // The samples must return to their own rows, not just the pairs.
    for (int i = 0; i < s.count(); ++i)
        QCOMPARE(s.sample(i), samples.at(i));

    // With true the number range is ignored: 0 to 0 would match none of these sounds, yet the
    // whole group goes.
    s.removeGroup(7, true, 0, 0);
    QCOMPARE(pairsOf(s), (Pairs{{8, 3}}));
}

void TestQSounds::renameGroup()
{
    QSounds s(0, true, -1);
    fill(s, {{2, 0}, {2, 9}, {3, 1}, {2, 5}});
    // Numbers 0 to 5 of group 2 move to group 40. {2, 9} lies outside the range and {3, 1} in
    // another group, so both stay.
    s.renameGroup(2, 40, false, 0, 5);
    QCOMPARE(pairsOf(s), (Pairs{{40, 0}, {2, 9}, {3, 1}, {40, 5}}));
    s.undo();
    QCOMPARE(pairsOf(s), (Pairs{{2, 0}, {2, 9}, {3, 1}, {2, 5}}));
    s.redo();
    QCOMPARE(pairsOf(s), (Pairs{{40, 0}, {2, 9}, {3, 1}, {40, 5}}));
}

// Sorting is by group, then by number, and equal pairs keep their order. The two {5, 0} sounds
// start in rows 2 and 4 and end in rows 2 and 3, where their samples tell which came first.
void TestQSounds::autoOrganize()
{
    QSounds s(0, true, -1);
    // 65535 must sort after 2, so numbers compare as unsigned; as a signed 16-bit value it would
    // be -1 and come first.
    const Pairs before{{5, 1}, {0, 65535}, {5, 0}, {0, 2}, {5, 0}};
    fill(s, before);
    const QByteArray firstFive0 = s.sample(2);
    const QByteArray secondFive0 = s.sample(4);
    const int steps = s.undoStack()->count();

    s.autoOrganize();
    QCOMPARE(pairsOf(s), (Pairs{{0, 2}, {0, 65535}, {5, 0}, {5, 0}, {5, 1}}));
    QCOMPARE(s.sample(2), firstFive0);
    QCOMPARE(s.sample(3), secondFive0);
    QCOMPARE(s.undoStack()->count(), steps + 1);

    s.undo();
    QCOMPARE(pairsOf(s), before);

    // Already in order: nothing moves and the modified flag is left alone.
    QSounds sorted(0, true, -1);
    fill(sorted, {{0, 1}, {0, 2}, {1, 0}});
    // Filling counts as a change, so the flag is cleared by hand to see whether sorting sets it
    // again.
    sorted.modified = false;
    sorted.autoOrganize();
    QVERIFY(!sorted.modified);
    QCOMPARE(pairsOf(sorted), (Pairs{{0, 1}, {0, 2}, {1, 0}}));
}

void TestQSounds::groupNavigation_data()
{
    QTest::addColumn<int>("i");
    QTest::addColumn<int>("previous");
    QTest::addColumn<int>("next");
    // Groups 1 1 2 2 3.
    QTest::newRow("0") << 0 << 0 << 2;
    QTest::newRow("1") << 1 << 0 << 2;
    QTest::newRow("2") << 2 << 0 << 4;
    // From inside group 2 the previous group is the start of group 1, row 0, not the start of
    // group 2 itself.
    QTest::newRow("3") << 3 << 0 << 4;
    // After the last group, next wraps round to row 0. Previous does not wrap: in the first group
    // it gives row 0.
    QTest::newRow("4") << 4 << 2 << 0;
    // Rows outside the list give 0 both ways, not -1.
    QTest::newRow("out of range") << 5 << 0 << 0;
    QTest::newRow("negative") << -1 << 0 << 0;
}

void TestQSounds::groupNavigation()
{
    QFETCH(int, i);
    QFETCH(int, previous);
    QFETCH(int, next);
    QSounds s(0, true, -1);
    fill(s, {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 0}});
    QCOMPARE(s.previousGroup(i), previous);
    QCOMPARE(s.nextGroup(i), next);
}

void TestQSounds::findAndData()
{
    QSounds s(0, true, -1);
    fill(s, {{65535, 3}, {1, 2}, {65535, 3}});
    QCOMPARE(s.find(0, 65535, 3), 0);
    // The search includes its starting row. Row 0 also holds the pair, but from row 1 the first
    // match is row 2; a start past the end finds nothing.
    QCOMPARE(s.find(1, 65535, 3), 2);
    QCOMPARE(s.find(3, 65535, 3), -1);
    // Group 1 and number 3 both occur, but not in the same sound, so there is no match.
    QCOMPARE(s.find(0, 1, 3), -1);
    QCOMPARE(s.data(s.index(0), Qt::DisplayRole).toString(), QStringLiteral("65535, 3"));
    QVERIFY(!s.data(s.index(0), Qt::EditRole).isValid());
    QVERIFY(!s.data(QModelIndex(), Qt::DisplayRole).isValid());
    QCOMPARE(s.rowCount(), 3);
}

// The list is already empty here, but two undo steps, a file name and the modified flag are left
// over. Clearing must reset them and still emit changed once.
void TestQSounds::clearEmpty()
{
    QSounds s(0, true, -1);
    s.fileName = QStringLiteral("x.snd");
    s.append();
    s.remove(0);
    QSignalSpy changed(&s, &QSounds::changed);
    s.clear();
    QVERIFY(s.fileName.isEmpty());
    QCOMPARE(s.undoStack()->count(), 0);
    QVERIFY(!s.modified);
    QCOMPARE(changed.count(), 1);
}

void TestQSounds::stopIntervals_data()
{
    QTest::addColumn<float>("duration");
    QTest::addColumn<int>("interval");
    QTest::newRow("no summary") << 0.0f << 1000;
    // The interval is the duration in milliseconds, rounded, plus one second of grace: 1500 + 1000
    // = 2500.
    QTest::newRow("1.5 s") << 1.5f << 2500;
    // 0.5 ms rounds up to 1, giving 1001; the next row has 0.49 ms, which rounds down to 0.
    QTest::newRow("half a millisecond rounds up") << 0.0005f << 1001;
    QTest::newRow("just under half") << 0.00049f << 1000;
    QTest::newRow("longest 32-bit sample") << float(4294967295.0) << INT_MAX;
    // The timer takes an int, so larger results stop at INT_MAX. A duration of (INT_MAX - 999) /
    // 1000 seconds is already one millisecond too long; the added second keeps the value past the
    // limit after rounding to float.
    QTest::newRow("just past the timer's range") << float((INT_MAX - 999) / 1000.0 + 1.0) << INT_MAX;
}

void TestQSounds::stopIntervals()
{
    QFETCH(float, duration);
    QFETCH(int, interval);
    QCOMPARE(QSounds::stopInterval(duration), interval);
}

void TestQSounds::playAndStop()
{
    SilentPlayer::Log log;
    QSounds s(0, true, -1);
    s.setPlayer(std::make_unique<SilentPlayer>(&log));
    s.append();
    // 1500 samples at 1000 per second last 1.5 s, which makes the stop timer's interval 2500 ms
    // below.
    s.setSampleData(0, fixtures::pcm8(1000, 1500)); // 1.5 s

    s.play(0, false);
    QCOMPARE(log.played.size(), 1);
    const QString file = s.playFile();
    QCOMPARE(log.played.at(0), file);
    QCOMPARE(log.bytesAtPlay, s.sample(0));
    QVERIFY(!log.loop);
    // The X's in the name are a template, and the file in use must have had them replaced.
    QVERIFY(QFileInfo(file).fileName() != QLatin1String("parvane-XXXXXX.wav"));
    // Only the user may read the file.
    QCOMPARE(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(s.stopTimer().isActive());
    QCOMPARE(s.stopTimer().interval(), 2500);

    // Playing again starts from idle: the first file is gone, a new one plays.
    s.play(0, true);
    QVERIFY(!QFile::exists(file));
    QVERIFY(log.loop);
    // A looping sound has no natural end, so no timer is set and it plays until stopped.
    QVERIFY(!s.stopTimer().isActive());
    const QString second = s.playFile();
    QVERIFY(QFile::exists(second));

    s.stop();
    QVERIFY(!QFile::exists(second));
    QVERIFY(s.playFile().isEmpty());
    // One stop came from the second play, which ended the first playback, and one from stop()
    // itself.
    QCOMPARE(log.stops, 2);

    // Two archives playing at once never share a file.
    SilentPlayer::Log otherLog;
    QSounds other(0, true, -1);
    other.setPlayer(std::make_unique<SilentPlayer>(&otherLog));
    other.append();
    s.play(0, true);
    other.play(0, true);
    QVERIFY(s.playFile() != other.playFile());
    QVERIFY(QFile::exists(s.playFile()));
}

// The player is asked and says no. play() must then undo its own preparations, so that the archive
// is as idle as before the call.
void TestQSounds::playWithoutOutput()
{
    SilentPlayer::Log log;
    log.output = false;
    QSounds s(0, true, -1);
    s.setPlayer(std::make_unique<SilentPlayer>(&log));
    s.append();
    s.setSampleData(0, fixtures::pcm8(1000, 1500));
    QSignalSpy stopped(&s, &QSounds::stopped);
    QString why;
    QVERIFY(!s.play(0, false, &why));
    QCOMPARE(why, QStringLiteral("there is no audio output"));
    QCOMPARE(log.played.size(), 1);
    // Nothing plays, so nothing is left to stop or to remove.
    QVERIFY(!QFile::exists(log.played.at(0)));
    QVERIFY(s.playFile().isEmpty());
    QVERIFY(!s.stopTimer().isActive());
    // Stopping while idle reaches neither the player nor the listeners of stopped.
    s.stop();
    QCOMPARE(log.stops, 0);
    QCOMPARE(stopped.count(), 0);
    // The reason is optional: leaving the pointer out must work too. The next line asks for a row
    // that does not exist.
    QVERIFY(!s.play(0, true));
    QVERIFY(!s.play(5, false));
}

void TestQSounds::effectPlayerWithoutDevice()
{
    // The failing path can be reached only where the system offers no audio output.
    if (!QMediaDevices::audioOutputs().isEmpty())
        QSKIP("this machine has an audio output");
    QTemporaryDir dir;
    const QString wav = dir.filePath("a.wav");
    QFile f(wav);
    // A complete wave file is written and closed first, so that a missing or half-written file is
    // not what makes play() fail.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(fixtures::pcm8(1000, 100));
    f.close();
    SoundEffectPlayer player;
    QVERIFY(!player.play(wav, false));
    // Stopping a player that never started must do no harm; there is no result to compare.
    player.stop();
}

void TestQSounds::playOutOfRangeStops()
{
    SilentPlayer::Log log;
    QSounds s(0, true, -1);
    s.setPlayer(std::make_unique<SilentPlayer>(&log));
    s.append();
    s.play(0, true);
    const QString file = s.playFile();
    // Row 1 does not exist. Asking for it still ends the current playback, so one stop is logged
    // but no second play.
    s.play(1, false);
    QCOMPARE(log.played.size(), 1);
    QCOMPARE(log.stops, 1);
    QVERIFY(!QFile::exists(file));
    QVERIFY(s.playFile().isEmpty());
    QVERIFY(!s.stopTimer().isActive());
}

void TestQSounds::stopTimerEndsPlayback()
{
    SilentPlayer::Log log;
    QSounds s(0, true, -1);
    s.setPlayer(std::make_unique<SilentPlayer>(&log));
    s.append();
    // These bytes have no wave header and so no duration, which leaves only the one second of
    // grace on the timer.
    s.setSampleData(0, QByteArray("not a wave"));
    QSignalSpy stopped(&s, &QSounds::stopped);
    s.play(0, false);
    const QString file = s.playFile();
    QCOMPARE(s.stopTimer().interval(), 1000);
    // wait() runs the event loop so that the real timer can fire; it fails if stopped has not come
    // within three seconds, well above the one second set.
    QVERIFY(stopped.wait(3000));
    QVERIFY(!QFile::exists(file));
    QVERIFY(s.playFile().isEmpty());
    QCOMPARE(log.stops, 1);
}

void TestQSounds::saveAndReload()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sounds.snd");
    QSounds s(0, true, -1);
    fill(s, {{3, 1}, {70, 0}, {1, 65535}});
    s.insert(1); // a sound without a sample
    s.changeInfo(1, {9, 9});
    QSignalSpy changed(&s, &QSounds::changed);
    // The second argument is false for a save of the archive's own file, which takes over the name
    // and clears the modified flag. With true it is a copy and leaves both alone.
    QVERIFY(s.save(path, false));
    QVERIFY(!s.modified);
    QCOMPARE(s.fileName, path);
    QCOMPARE(changed.count(), 1);

    QSounds back(1, false, -1);
    QSignalSpy inserted(&back, &QAbstractItemModel::rowsInserted);
    QVERIFY(back.load(path, false));
    // Views hear of all four sounds in one insertion rather than one for each sound read.
    QCOMPARE(inserted.count(), 1); // one announcement at the end
    QCOMPARE(pairsOf(back), pairsOf(s));
    for (int i = 0; i < s.count(); ++i) {
        QCOMPARE(back.sample(i), s.sample(i));
        QCOMPARE(back.waveInfo(i), s.waveInfo(i));
    }
    // The sound without a sample must come back as an empty one and keep its place between the
    // others.
    QVERIFY(back.sample(1).isEmpty());
    QVERIFY(!back.modified);
    QCOMPARE(back.fileName, path);
    // Loading is not an undoable action: the history is empty, yet recording is on for the edits
    // that follow.
    QCOMPARE(back.undoStack()->count(), 0);
    QVERIFY(back.recordUndo);

    // Saving again unchanged gives the same bytes.
    const QString again = dir.filePath("again.snd");
    QVERIFY(back.save(again, false));
    QCOMPARE(readFile(again), readFile(path));
}

void TestQSounds::saveCopyKeepsState()
{
    QTemporaryDir dir;
    QSounds s(0, true, -1);
    fill(s, {{1, 1}});
    QVERIFY(s.save(dir.filePath("own.snd"), false));
    s.changeInfo(0, {2, 2});
    QVERIFY(s.modified);

    QVERIFY(s.save(dir.filePath("backup.snd"), true));
    QVERIFY(s.modified);
    QCOMPARE(s.fileName, dir.filePath("own.snd"));

    QSounds copy(0, true, -1);
    // Loading a copy likewise does not adopt its name, so a later save in place cannot write over
    // the backup.
    QVERIFY(copy.load(dir.filePath("backup.snd"), true));
    QVERIFY(copy.fileName.isEmpty());
    QCOMPARE(pairsOf(copy), (Pairs{{2, 2}}));

    // Writes to the name taken by the first save, own.snd, even though the backup was written more
    // recently.
    s.saveInPlace();
    QVERIFY(!s.modified);
    QSounds own(0, true, -1);
    QVERIFY(own.load(dir.filePath("own.snd"), false));
    QCOMPARE(pairsOf(own), (Pairs{{2, 2}}));

    // Nothing is saved in place when the file has gone.
    QFile::remove(dir.filePath("own.snd"));
    s.changeInfo(0, {3, 3});
    // With own.snd deleted this must not create it again, and the change has to stay marked as
    // unsaved.
    s.saveInPlace();
    QVERIFY(!QFile::exists(dir.filePath("own.snd")));
    QVERIFY(s.modified);
}

void TestQSounds::saveFailureKeepsFile()
{
    QTemporaryDir dir;
    QSounds s(0, true, -1);
    fill(s, {{1, 1}});
    s.fileName = QStringLiteral("earlier.snd");

    // A file that cannot be made reports failure and keeps the archive's state.
    QVERIFY(!s.save(dir.filePath("no/such/folder/sounds.snd"), false));
    QVERIFY(!s.save(dir.path(), false)); // a folder, not a file
    QVERIFY(s.modified);
    QCOMPARE(s.fileName, QStringLiteral("earlier.snd"));
    QVERIFY(!s.saveSample(0, dir.filePath("no/such/folder/1-1.wav")));

    // The user's file is replaced only once the new one is complete.
    const QString path = dir.filePath("locked/sounds.snd");
    QVERIFY(QDir(dir.path()).mkdir("locked"));
    QVERIFY(writeFile(path, "the user's archive"));
    // Without write permission on the folder no new file can be made in it. The archive itself
    // stays writable, so a save that overwrote it directly would succeed and destroy the old
    // content.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    // Some accounts and systems ignore folder permissions. Both the reported right and an actual
    // attempt to create a file are tried, as either can show it.
    const bool ignored = QFileInfo(dir.filePath("locked")).isWritable()
        || QFile(dir.filePath("locked/probe")).open(QIODevice::WriteOnly);
    if (!ignored) {
        QVERIFY(!s.save(path, false));
        QCOMPARE(readFile(path), QByteArray("the user's archive"));
        QVERIFY(s.modified);
    }
    // Write permission must come back before the test ends, or the temporary folder could not be
    // removed with its contents.
    QFile::setPermissions(dir.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The skip stands last because it leaves the function at once; the checks above it and the
    // restored permissions must come first.
    if (ignored)
        QSKIP("running with rights that ignore folder permissions; the rest was checked");
}

// Each case: the file, whether load succeeds, the sounds there after it (a
// failed load keeps the two the archive held), and a piece of the one
// message it leaves (empty: none).
void TestQSounds::loadProblems_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("sounds");
    QTest::addColumn<QString>("message");

    // 44 bytes of header and 20 samples make 64 bytes. The fields of each entry are the offset of
    // the next entry, the length, the group, the number and the sample.
    const QByteArray w = fixtures::pcm8(8000, 20);
    const quint32 size = quint32(w.size());
    QTest::newRow("good") << fixtures::snd(1, {{0, size, 1, 1, w}}) << true << 1 << "";
    QTest::newRow("not an archive") << w << false << 2 << "not an SND";
    QTest::newRow("count 0") << fixtures::snd(0, {}) << true << 0 << "";
    // The count takes four bytes from offset 16, so 18 bytes end halfway through it.
    QTest::newRow("header cut before the count")
        << fixtures::snd(0, {}).left(18) << false << 2 << "ends inside its header, after 18 of 512 bytes";
    // Here the count of 2 can be read, but the 512-byte header is incomplete, and the load must
    // still fail.
    QTest::newRow("header cut after the count")
        << fixtures::snd(2, {{0, size, 1, 1, w}}).left(300) << false << 2 << "ends inside its header";
    QTest::newRow("truncated chain") << fixtures::snd(4, {{0, size, 1, 1, w}}) << true << 1 << "ends after 1 of 4";
    // The first entry starts at 512 and takes 16 + 64 bytes, so the second lies at 528 + 64 = 592.
    // That one points back to 512, where a reader following offsets blindly would go round again.
    // One sound is expected.
    QTest::newRow("looping chain")
        << fixtures::snd(3, {{528 + size, size, 1, 1, w}, {512, size, 2, 2, w}}) << true << 1 << "points back";
    // The entry claims 164 bytes where 64 follow. The sound is kept, with a message.
    QTest::newRow("sample cut short") << fixtures::snd(1, {{0, size + 100, 1, 1, w}}) << true << 1 << "cut short";
    QByteArray claimsMore = w;
    // Bytes 40 to 43 of the wave header hold the length of its data chunk. Four bytes of 0xFF make
    // it 4294967295, while the entry's own length stays right, so the sound loads and only a
    // message tells of the mismatch.
    claimsMore.replace(40, 4, QByteArray(4, '\xff'));
    QTest::newRow("sample's data chunk claims more")
        << fixtures::snd(1, {{0, size, 1, 1, claimsMore}}) << true << 1
        << "sound 1,1: its data chunk claims 4294967295 bytes, but only 20 follow it";
}

void TestQSounds::loadProblems()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, result);
    QFETCH(int, sounds);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString path = dir.filePath("damaged.snd");
    QVERIFY(writeFile(path, file));
    QMessages messages;
    QSounds s(0, true, -1, &messages);
    // Two sounds are there before the load, which is why every failing row expects a count of 2.
    fill(s, {{5, 5}, {6, 6}});
    QCOMPARE(s.load(path, false), result);
    QCOMPARE(s.count(), sounds);

    QCOMPARE(messages.rowCount(), message.isEmpty() ? 0 : 1);
    QCOMPARE(messages.problems, message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        // The message must open with the file's path, so that a user loading several files knows
        // which one is meant.
        const QString text = messages.data(messages.index(0)).toString();
        QVERIFY2(text.startsWith(path) && text.contains(message), qPrintable(text));
    }

    // Recording is on again whatever happened; a failed load keeps the history too.
    const int steps = s.undoStack()->count();
    // Filling in two sounds took six steps, which a failed load keeps; a successful load empties
    // the history.
    QCOMPARE(steps, result ? 0 : 6);
    s.append();
    QCOMPARE(s.undoStack()->count(), steps + 1);
}

// A file that cannot be found must cost nothing: the sounds, the file name and the modified flag
// are as they were.
void TestQSounds::loadMissingLeavesArchive()
{
    QSounds s(0, true, -1);
    fill(s, {{1, 2}});
    s.fileName = QStringLiteral("kept.snd");
    QVERIFY(!s.load(QDir::temp().filePath("no-such-archive.snd"), false));
    QCOMPARE(pairsOf(s), (Pairs{{1, 2}}));
    QCOMPARE(s.fileName, QStringLiteral("kept.snd"));
    QVERIFY(s.modified);
}

void TestQSounds::loadCancelled()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.snd");
    const QByteArray w = fixtures::pcm8(8000, 20);
    const quint32 size = quint32(w.size());
    QVERIFY(writeFile(path, fixtures::snd(2, {{528 + size, size, 1, 1, w}, {0, size, 2, 2, w}})));

    // Cancels at the first report and at the second, when the load is already under way. What was
    // read by then must be dropped too.
    for (uint stopAt : {0u, 1u}) {
        QSounds s(0, true, -1);
        fill(s, {{7, 8}});
        s.fileName = QStringLiteral("kept.snd");
        const int steps = s.undoStack()->count();
        // The slot answers through the bool reference, which works because sender and receiver
        // share a thread and the slot runs inside the emit.
        connect(&s, &QSounds::progress, &s, [stopAt](uint current, uint, bool& cont) {
            if (current == stopAt)
                cont = false;
        });
        // A cancel leaves the archive as it was, sample and undo history included.
        QVERIFY(!s.load(path, false));
        QCOMPARE(pairsOf(s), (Pairs{{7, 8}}));
        QCOMPARE(s.fileName, QStringLiteral("kept.snd"));
        QCOMPARE(s.undoStack()->count(), steps);
        QVERIFY(s.recordUndo);
    }
}

void TestQSounds::realArchives_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("kfm") << "mugen/chars/kfm/kfm.snd";
    QTest::newRow("common") << "mugen/data/common.snd";
}

void TestQSounds::realArchives()
{
    QFETCH(QString, relative);
    const QString path = testDataPath(relative);
    // These archives may be absent on a machine, so the row is skipped instead of failed.
    if (path.isNull())
        QSKIP(qPrintable(QStringLiteral("real engine file absent: %1").arg(relative)));
    const QByteArray original = readFile(path);

    QMessages messages;
    QSounds s(1, true, -1, &messages);
    QVERIFY(s.load(path, false));
    QCOMPARE(messages.rowCount(), 0);
    // The count is the little-endian 32-bit number at offset 16 of the header.
    QCOMPARE(quint32(s.count()), qFromLittleEndian<quint32>(original.constData() + 16));

    // Every entry's group, number and sample bytes, against the file itself.
    qsizetype at = 512;
    // The loop steps from entry to entry by length and does not follow the stored offsets, so it
    // holds for archives whose sounds lie back to back in order.
    for (int i = 0; i < s.count(); ++i) {
        const quint32 length = qFromLittleEndian<quint32>(original.constData() + at + 4);
        // The file stores group and number in 32 bits each, and the archive keeps the lower 16, so
        // the upper half is masked off before comparing.
        QCOMPARE(quint32(s.group(i).group), qFromLittleEndian<quint32>(original.constData() + at + 8) & 0xFFFF);
        QCOMPARE(quint32(s.group(i).number), qFromLittleEndian<quint32>(original.constData() + at + 12) & 0xFFFF);
        QCOMPARE(s.sample(i), original.mid(at + 16, length));
        QVERIFY(s.waveInfo(i).sampleRate > 0);
        // 16 bytes of entry header and the sample lead to the next entry.
        at += 16 + length;
    }

    QTemporaryDir dir;
    const QString copy = dir.filePath("copy.snd");
    QVERIFY(s.save(copy, true));
    QCOMPARE(s.fileName, path);
    // The copy is read into an archive with a different first argument, so the samples must agree
    // across both kinds of storage.
    QSounds back(0, false, -1);
    QVERIFY(back.load(copy, false));
    QCOMPARE(pairsOf(back), pairsOf(s));
    for (int i = 0; i < s.count(); ++i)
        QCOMPARE(back.sample(i), s.sample(i));
}

// No window is needed, so a QCoreApplication is enough; it still gives the stop timer an event
// loop.
QTEST_GUILESS_MAIN(TestQSounds)
#include "tst_qsounds.moc"
