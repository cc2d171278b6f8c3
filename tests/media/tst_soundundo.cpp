// The sound archive's undo commands, alone and in macros.

#include "media/sounds/qsounds.h"
#include "media/sounds/undo/soundundocommand.h"
#include "soundfixtures.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The content of an archive as values, to compare it before and after an undo. The modified flag
// and the undo stack are not part of it and are checked separately.
struct Snapshot
{
    QList<SoundInfo> infos;
    QList<QByteArray> samples;
    QList<SoundWaveInfo> waves;
    bool operator==(const Snapshot& o) const
    {
        return infos == o.infos && samples == o.samples && waves == o.waves;
    }
};

Snapshot snapshot(QSounds& s)
{
    Snapshot out;
    for (int i = 0; i < s.count(); ++i) {
        out.infos << s.group(i);
        out.samples << s.sample(i);
        out.waves << s.waveInfo(i);
    }
    return out;
}

// Expects an empty archive, because i serves as the index of the sound just appended. Every sound
// differs in numbers, rate, length and bytes, so a mix-up of two sounds shows. The third, for
// example, is 3,20 at 8002 Hz with 18 samples.
void fill(QSounds& s, int n)
{
    for (int i = 0; i < n; ++i) {
        s.append();
        s.changeInfo(i, {quint16(i + 1), quint16(10 * i)});
        s.setSampleData(i, fixtures::pcm8(8000 + i, 16 + i, char('a' + i)));
    }
}

} // namespace

class TestSoundUndo : public QObject
{
    Q_OBJECT
private slots:
    void editsUndoAndRedo_data();
    void editsUndoAndRedo();
    void addMacro();
    void changeInfoTwice();
    void modifiedFollowsEdits();
    void commandsReleaseTheirSamples();
    void recordingOffPushesNothing();
};

// Each edit, undone, gives the archive as before; redone, as after.
void TestSoundUndo::editsUndoAndRedo_data()
{
    QTest::addColumn<int>("edit");
    QTest::newRow("change info") << 0;
    QTest::newRow("set sample") << 1;
    QTest::newRow("append") << 2;
    QTest::newRow("insert") << 3;
    QTest::newRow("duplicate") << 4;
    QTest::newRow("remove") << 5;
    QTest::newRow("move down") << 6;
    QTest::newRow("move up") << 7;
    QTest::newRow("remove first") << 8;
}

void TestSoundUndo::editsUndoAndRedo()
{
    QFETCH(int, edit);
    QSounds s(1, true, -1);
    fill(s, 4);
    // Drops the steps made by filling, so that the edit under test is the only one on the stack.
    s.undoStack()->clear();
    const Snapshot before = snapshot(s);

    switch (edit) {
    case 0: s.changeInfo(2, {700, 7}); break;
    case 1: s.setSampleData(1, fixtures::pcm8(44100, 99)); break;
    case 2: s.append(); break;
    case 3: s.insert(1); break;
    case 4: s.duplicate(2); break;
    case 5: s.remove(2); break;
    case 6: s.move(0, 3); break;
    case 7: s.move(3, 1); break;
    case 8: s.remove(0); break;
    }
    const Snapshot after = snapshot(s);
    // Guards the test itself: an edit without effect would pass the undo and redo checks below.
    QVERIFY(!(after == before));
    QCOMPARE(s.undoStack()->count(), 1);

    s.undo();
    QVERIFY(snapshot(s) == before);
    s.redo();
    QVERIFY(snapshot(s) == after);
    // A second undo catches a command whose redo spoiled the state it had kept for undoing.
    s.undo();
    QVERIFY(snapshot(s) == before);
    QVERIFY(s.recordUndo);
    QCOMPARE(s.undoStack()->count(), 1); // undoing pushed nothing
}

void TestSoundUndo::addMacro()
{
    QTemporaryDir dir;
    const QString wavPath = dir.filePath("new.wav");
    const QByteArray wav = fixtures::pcm8(11025, 22050);
    {
        // The file is a local of this block, so it is closed and its data flushed before the
        // archive reads it.
        QFile f(wavPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(wav);
    }
    QSounds s(0, true, -1);
    fill(s, 2);
    const Snapshot before = snapshot(s);
    const int steps = s.undoStack()->count();

    // Append, sample and numbers are three commands of their own; the macro joins them into one
    // step. The new sound has index 2, after the two filled in.
    s.beginMacro(QStringLiteral("add"));
    s.append();
    QVERIFY(s.replaceSample(2, wavPath));
    s.changeInfo(2, {3, 1});
    s.endMacro();
    QCOMPARE(s.undoStack()->count(), steps + 1);

    s.undo();
    QVERIFY(snapshot(s) == before);
    s.redo();
    QCOMPARE(s.count(), 3);
    QCOMPARE(s.group(2), (SoundInfo{3, 1}));
    QCOMPARE(s.sample(2), wav);
    // 22050 samples at 11025 per second last 2 seconds.
    QCOMPARE(s.waveInfo(2).duration, 2.0f);
    QCOMPARE(s.waveInfo(2).sampleRate, 11025u);

    // A path that does not exist changes nothing and records nothing.
    QVERIFY(!s.replaceSample(2, dir.filePath("missing.wav")));
    QVERIFY(!s.replaceSample(2, dir.path())); // a folder is no sample
    QCOMPARE(s.undoStack()->count(), steps + 1);
    QCOMPARE(s.sample(2), wav);
}

void TestSoundUndo::changeInfoTwice()
{
    QSounds s(0, true, -1);
    fill(s, 1);
    s.changeInfo(0, {5, 5});
    // The second round fails if undo or redo overwrites the values kept in the command, such as
    // the old 1,0 set by fill.
    for (int k = 0; k < 2; ++k) {
        s.undo();
        QCOMPARE(s.group(0), (SoundInfo{1, 0}));
        s.redo();
        QCOMPARE(s.group(0), (SoundInfo{5, 5}));
    }
}

void TestSoundUndo::modifiedFollowsEdits()
{
    QTemporaryDir dir;
    QSounds s(0, true, -1);
    fill(s, 2);
    QVERIFY(s.save(dir.filePath("s.snd"), false));
    // The content is back to what was saved, but the flag stays set: undoing is not treated as a
    // return to the saved state.
    s.remove(0);
    s.undo();
    QVERIFY(s.modified);
}

void TestSoundUndo::commandsReleaseTheirSamples()
{
    // The store is shared by all archives, so counts are compared with the value at the start and
    // not with zero.
    QDataCache& store = SoundUndoCommand::sampleStore();
    const int before = store.count();
    {
        // The block ends the archive's life before the last check, as its destruction must release
        // the samples too.
        QSounds s(0, true, -1);
        fill(s, 3); // appends and sample changes keep samples
        s.remove(1);
        QVERIFY(store.count() > before);
        s.clear();
        QCOMPARE(store.count(), before);
        fill(s, 2);
        QVERIFY(store.count() > before);
    }
    QCOMPARE(store.count(), before); // and when the archive goes
}

void TestSoundUndo::recordingOffPushesNothing()
{
    QSounds s(0, true, -1);
    // Switched off before filling, since fill itself would push commands.
    s.recordUndo = false;
    fill(s, 3);
    s.removeGroup(1, true, 0, 0);
    s.renameGroup(2, 9, true, 0, 0);
    s.autoOrganize();
    QCOMPARE(s.undoStack()->count(), 0);
    // Groups 1, 2 and 3 were filled in. Removing group 1 leaves two sounds, and renaming 2 to 9
    // changes no count.
    QCOMPARE(s.count(), 2);
}

QTEST_GUILESS_MAIN(TestSoundUndo)
#include "tst_soundundo.moc"
