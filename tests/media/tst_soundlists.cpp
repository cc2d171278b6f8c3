// Exporting sounds as loose WAV files with an export description or a
// SndMaker list, and importing an export description back.

#include "core/base/qmessages.h"
#include "media/sounds/qsounds.h"
#include "soundfixtures.h"
#include "tests/support/testdata.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using fixtures::fill;
using fixtures::Pairs;
using fixtures::pairsOf;
using fixtures::readFile;
using fixtures::writeFile;


// The export tests look at the list's text and the loose files beside it. The import tests look at
// the resulting order, the samples, the modified flag and the undo stack. Apart from the engine's
// own data, the files come from a temporary folder per test.
class TestSoundLists : public QObject
{
    Q_OBJECT
private slots:
    void exportFormats_data();
    void exportFormats();
    void exportCancelled();
    void exportToUnwritableList();
    void roundTrip();
    void import_data();
    void import();
    void importTellsDroppedSounds_data();
    void importTellsDroppedSounds();
    void importMissingList();
    void engineSamples();
};

void TestSoundLists::exportFormats_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<Pairs>("sounds");
    QTest::addColumn<int>("group"); // -1: export all
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("files");

    // Sound 2,5 stands before 2,1 on purpose: the description must keep the archive's order, while
    // the file names expected below are sorted by name.
    const Pairs four{{1, 0}, {2, 5}, {2, 1}, {3, 0}};
    QTest::newRow("group 2 as description")
        << "list.pve" << four << 2
        << QByteArray("\n[SoundDef]\ngroup = 2\nsample = 5\nfile = 2-5.wav\n"
                      "\n[SoundDef]\ngroup = 2\nsample = 1\nfile = 2-1.wav\n")
        << QStringList{"2-1.wav", "2-5.wav"};
    // A SndMaker list opens with the list's base name, followed by three lines per sound: file,
    // group and number.
    QTest::newRow("SndMaker list") << "sounds.def" << Pairs{{7, 0}} << -1
                                   << QByteArray("sounds\n7-0.wav\n7\n0\n") << QStringList{"7-0.wav"};
    // Only a lower-case .def suffix selects the SndMaker form; the comparison is case-sensitive.
    QTest::newRow("upper-case DEF is a description")
        << "sounds.DEF" << Pairs{{7, 0}} << -1 << QByteArray("\n[SoundDef]\ngroup = 7\nsample = 0\nfile = 7-0.wav\n")
        << QStringList{"7-0.wav"};
    QTest::newRow("empty description") << "none.pve" << Pairs{} << -1 << QByteArray() << QStringList();
    // Only the last suffix is cut off, so the title keeps the inner dot. It is written even when
    // no sound follows.
    QTest::newRow("empty SndMaker list") << "my.list.def" << Pairs{} << -1 << QByteArray("my.list\n") << QStringList();
    // The largest value a 16-bit group can have. It must pass through the cast to quint16 and not
    // be taken for the -1 that means all.
    QTest::newRow("group 65535") << "x.pve" << Pairs{{65535, 65535}} << 65535
                                 << QByteArray("\n[SoundDef]\ngroup = 65535\nsample = 65535\nfile = 65535-65535.wav\n")
                                 << QStringList{"65535-65535.wav"};
}

void TestSoundLists::exportFormats()
{
    QFETCH(QString, listName);
    QFETCH(Pairs, sounds);
    QFETCH(int, group);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, files);

    QTemporaryDir dir;
    QSounds s(0, true, -1);
    fill(s, sounds);
    // Filling the archive has set the flag and pushed undo steps. Resetting the one and counting
    // the other lets the end of the test show that exporting changes neither.
    s.modified = false;
    const int steps = s.undoStack()->count();
    QList<uint> reports;
    // Each report adds two numbers, current then total, so the first report sits at indexes 0 and
    // 1. The flag that could cancel the export is left as it came.
    connect(&s, &QSounds::progress, &s, [&](uint current, uint total, bool&) { reports << current << total; });

    const QString list = dir.filePath(listName);
    QVERIFY(group < 0 ? s.exportAll(list) : s.exportGroup(quint16(group), list));
    QCOMPARE(readFile(list), expected);
    QStringList written = QDir(dir.path()).entryList({"*.wav"}, QDir::Files, QDir::Name);
    QCOMPARE(written, files);
    // Goes over the whole archive but compares only the sounds expected on disk; with group 2,
    // sounds 1,0 and 3,0 have no file.
    for (int i = 0; i < s.count(); ++i) {
        const QString loose = dir.filePath(QStringLiteral("%1-%2.wav").arg(s.group(i).group).arg(s.group(i).number));
        if (files.contains(QFileInfo(loose).fileName()))
            QCOMPARE(readFile(loose), s.sample(i));
    }
    QVERIFY(!s.modified);
    QCOMPARE(s.undoStack()->count(), steps);
    QVERIFY(!reports.isEmpty());
    QCOMPARE(reports.at(0), 0u);
    // The total counts the sounds to be exported, not those in the archive: 2 of 4 for group 2. An
    // empty export still reports once, with a total of 0.
    QCOMPARE(reports.at(1), uint(files.size()));
}

// Cancelling part way keeps what has been written, and the list names just the files that exist.
// The export still returns true, so a caller cannot tell a cancelled export by its result.
void TestSoundLists::exportCancelled()
{
    QTemporaryDir dir;
    QSounds s(0, true, -1);
    fill(s, {{1, 1}, {1, 2}, {1, 3}});
    // Reports 0 and 1 let the export go on and report 2 stops it, so two of the three sounds come
    // out.
    connect(&s, &QSounds::progress, &s, [](uint current, uint, bool& cont) { cont = current < 2; });
    QVERIFY(s.exportAll(dir.filePath("l.def")));
    QCOMPARE(readFile(dir.filePath("l.def")), QByteArray("l\n1-1.wav\n1\n1\n1-2.wav\n1\n2\n"));
    QCOMPARE(QDir(dir.path()).entryList({"*.wav"}, QDir::Files, QDir::Name), (QStringList{"1-1.wav", "1-2.wav"}));
}

void TestSoundLists::exportToUnwritableList()
{
    QTemporaryDir dir;
    QSounds s(0, true, -1);
    fill(s, {{1, 1}});
    // The list's folder does not exist. The export must fail without leaving loose WAV files
    // behind.
    QVERIFY(!s.exportAll(dir.filePath("no/such/folder/l.pve")));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// Exports an unsorted archive and imports it into an empty one, so order, samples and wave data
// all have to survive the detour over files.
void TestSoundLists::roundTrip()
{
    QTemporaryDir dir;
    QSounds s(0, true, -1);
    fill(s, {{9, 1}, {0, 0}, {9, 0}, {65535, 2}});
    const QString list = dir.filePath("all.pve");
    QVERIFY(s.exportAll(list));

    QSounds back(1, true, -1);
    back.importDef(list, -1);
    QCOMPARE(pairsOf(back), pairsOf(s));
    for (int i = 0; i < s.count(); ++i) {
        QCOMPARE(back.sample(i), s.sample(i));
        QCOMPARE(back.waveInfo(i), s.waveInfo(i));
    }
    QVERIFY(back.modified);
    // However many sounds come in, the import is a single undo step.
    QCOMPARE(back.undoStack()->count(), 1);
    QCOMPARE(back.undoStack()->command(0)->text(), QStringLiteral("import"));

    // The redo has to bring back the samples as well as the numbers, without reading the files
    // again through importDef.
    back.undo();
    QCOMPARE(back.count(), 0);
    back.redo();
    QCOMPARE(pairsOf(back), pairsOf(s));
    for (int i = 0; i < s.count(); ++i)
        QCOMPARE(back.sample(i), s.sample(i));
}

// Each case: a description imported at a position into the archive
// (1,0) (1,1) (1,2) (1,3) (1,4); the files a.wav and b.wav exist beside it.
void TestSoundLists::import_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<Pairs>("result");
    QTest::addColumn<bool>("refused");  // the list holds no sound section: nothing changes

    // All the existing sounds are in group 1, a group none of the descriptions below uses.
    const Pairs five{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}};
    const QString ab = "[SoundDef]\ngroup = 8\nsample = 0\nfile = a.wav\n"
                       "[SoundDef]\ngroup = 8\nsample = 1\nfile = b.wav\n";
    QTest::newRow("at 3 of 5") << ab << 3 << Pairs{{1, 0}, {1, 1}, {1, 2}, {8, 0}, {8, 1}, {1, 3}, {1, 4}} << false;
    QTest::newRow("at the front") << ab << 0 << Pairs{{8, 0}, {8, 1}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}} << false;
    QTest::newRow("negative appends") << ab << -1 << five + Pairs{{8, 0}, {8, 1}} << false;
    QTest::newRow("beyond the count appends") << ab << 99 << five + Pairs{{8, 0}, {8, 1}} << false;
    // Both keys set the same field, and here the later line stands: 5, not 3.
    QTest::newRow("number then sample")
        << "[SoundDef]\ngroup = 2\nnumber = 3\nsample = 5\nfile = a.wav\n" << -1 << five + Pairs{{2, 5}} << false;
    // 70000 becomes 4464 and -1 becomes 65535.
    QTest::newRow("keys in any case, low 16 bits")
        << "[SoundDef]\nGROUP = 70000\nNumber = -1\nFile = a.wav\n" << -1 << five + Pairs{{4464, 65535}} << false;
    // Four sections, two of which have a readable file. These two come in next to each other, with
    // number 0 where none is given.
    QTest::newRow("missing file and no file import nothing")
        << "[SoundDef]\ngroup = 3\nfile = a.wav\n[SoundDef]\ngroup = 4\nfile = gone.wav\n"
           "[SoundDef]\ngroup = 5\n[SoundDef]\ngroup = 6\nfile = b.wav\n"
        << -1 << five + Pairs{{3, 0}, {6, 0}} << false;
    // The keys under the lower-case header are skipped up to the next proper header, so group 3
    // does not come in.
    QTest::newRow("lower-case header is no sound section")
        << "[sounddef]\ngroup = 3\nfile = a.wav\n[SoundDef]\ngroup = 4\nfile = b.wav\n" << 0
        << Pairs{{4, 0}} + five << false;
    QTest::newRow("SndMaker list imports nothing") << "l\na.wav\n7\n0\n" << -1 << five << true;
    // Neither x nor 1.5 is a whole number. The group is set by the later valid line, and the
    // number stays at its starting value 0.
    QTest::newRow("bad values keep the fields")
        << "[SoundDef]\ngroup = x\nsample = 1.5\ngroup = 3\nfile = a.wav\n" << -1 << five + Pairs{{3, 0}} << false;
    // The missing gone.wav does not undo the b.wav read before it, and the sound comes in as 0,0.
    QTest::newRow("a later file wins, a missing one keeps the earlier")
        << "[SoundDef]\nfile = b.wav\nfile = gone.wav\n" << -1 << five + Pairs{{0, 0}} << false;
}

void TestSoundLists::import()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(Pairs, result);
    QFETCH(bool, refused);

    QTemporaryDir dir;
    const QByteArray a = fixtures::pcm8(11025, 30, 'a');
    const QByteArray b = fixtures::pcm8(22050, 40, 'b');
    QVERIFY(writeFile(dir.filePath("a.wav"), a));
    QVERIFY(writeFile(dir.filePath("b.wav"), b));
    QVERIFY(writeFile(dir.filePath("list.pve"), text.toUtf8()));

    QSounds s(0, true, -1);
    fill(s, {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}});
    QList<QByteArray> before;
    for (int i = 0; i < s.count(); ++i)
        before << s.sample(i);
    // Filling has left its own steps; with the stack empty and the flag down, everything counted
    // later belongs to the import.
    s.undoStack()->clear();
    s.modified = false;

    const QString refusal = s.importDef(dir.filePath("list.pve"), position);
    QCOMPARE(pairsOf(s), result);
    QCOMPARE(!refusal.isEmpty(), refused);
    QCOMPARE(s.modified, !refused);
    QCOMPARE(s.undoStack()->count(), refused ? 0 : 1);
    // Recording must be on after the import, or later edits would leave no undo step.
    QVERIFY(s.recordUndo);
    for (int i = 0; i < s.count(); ++i) {
        const QByteArray sample = s.sample(i);
        // The group tells old from new: group 1 must still hold one of the earlier samples, any
        // other group one of the two files.
        if (s.group(i).group == 1)
            QVERIFY(before.contains(sample));
        else
            QVERIFY(sample == a || sample == b);
        // The wave data kept beside each sample must be what its bytes say, also for sounds that
        // moved to another index.
        QCOMPARE(s.waveInfo(i), QSounds::readWaveInfo(sample));
    }

    // In the refused case the stack is empty, and undo must leave the archive as it is.
    s.undo();
    QCOMPARE(pairsOf(s), (Pairs{{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    for (int i = 0; i < s.count(); ++i)
        QCOMPARE(s.sample(i), before.at(i));
}

// Every sound the import drops is told in the message list, naming the
// description; a name outside its folder is told as well.
void TestSoundLists::importTellsDroppedSounds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("told");

    QTest::newRow("missing file")
        << "[SoundDef]\ngroup = 4\nsample = 2\nfile = gone.wav\n[SoundDef]\ngroup = 6\nfile = a.wav\n"
        << QStringList{"list.pve: sound 4,2 has no sample that could be read and is not imported"};
    QTest::newRow("no file")
        << "[SoundDef]\ngroup = 5\nsample = 1\n"
        << QStringList{"list.pve: sound 5,1 has no sample that could be read and is not imported"};
    // Two messages in this order: first the refused name, then the sound that ends up without a
    // sample. The number was not given, so it is told as 0.
    QTest::newRow("parent folder")
        << "[SoundDef]\ngroup = 7\nfile = ../a.wav\n"
        << QStringList{"list.pve: the file \"../a.wav\" lies outside the folder of the export and is not read",
                       "list.pve: sound 7,0 has no sample that could be read and is not imported"};
    // Only parts of the lines are given here, as the check looks for a piece of each message.
    QTest::newRow("absolute name")
        << "[SoundDef]\ngroup = 8\nfile = /tmp/a.wav\n"
        << QStringList{"\"/tmp/a.wav\" lies outside the folder", "sound 8,0 has no sample"};
    // A drive letter counts as an absolute name on every platform. The earlier a.wav keeps the
    // sound, so there is one message and not two.
    QTest::newRow("a refused name after a good one keeps the sound")
        << "[SoundDef]\ngroup = 9\nfile = a.wav\nfile = C:\\a.wav\n"
        << QStringList{"\"C:\\a.wav\" lies outside the folder"};
    QTest::newRow("nothing dropped") << "[SoundDef]\ngroup = 3\nfile = a.wav\n" << QStringList();
}

void TestSoundLists::importTellsDroppedSounds()
{
    QFETCH(QString, text);
    QFETCH(QStringList, told);

    QTemporaryDir dir;
    // The description lies one folder down and a.wav exists in both places, so ../a.wav names a
    // real file. Its refusal is therefore due to the path and not to a missing file.
    QVERIFY(QDir(dir.path()).mkpath("inner"));
    const QByteArray a = fixtures::pcm8(11025, 30, 'a');
    QVERIFY(writeFile(dir.filePath("a.wav"), a));
    QVERIFY(writeFile(dir.filePath("inner/a.wav"), a));
    QVERIFY(writeFile(dir.filePath("inner/list.pve"), text.toUtf8()));

    // Declared before the archive that holds a pointer to it, so it is destroyed after it.
    QMessages messages;
    QSounds s(0, true, -1, &messages);
    s.importDef(dir.filePath("inner/list.pve"), -1);
    // The count is compared first; an unexpected extra message fails here, and the loop can rely
    // on a row for each index.
    QCOMPARE(messages.rowCount(), told.size());
    for (int i = 0; i < told.size(); ++i) {
        const QString line = messages.data(messages.index(i)).toString();
        QVERIFY2(line.contains(told.at(i)), qPrintable(line));
        QVERIFY2(line.startsWith(QDir::toNativeSeparators(dir.filePath("inner/list.pve"))), qPrintable(line));
    }
}

// A description that cannot be opened leaves the archive empty and unmodified, with no empty undo
// step.
void TestSoundLists::importMissingList()
{
    QSounds s(0, true, -1);
    s.importDef(QDir::temp().filePath("no-such-list.pve"), -1);
    QCOMPARE(s.count(), 0);
    QVERIFY(!s.modified);
    QCOMPARE(s.undoStack()->count(), 0);
}

// The engine's own inputs: the loose samples named by its SndMaker list
// build the engine's common archive; exported again, every file comes out
// byte for byte and a description of them imports back to the same archive.
void TestSoundLists::engineSamples()
{
    PARVANE_REQUIRE_TESTDATA(listPath, "mugen/work/common/sound/sound.txt");
    PARVANE_REQUIRE_TESTDATA(common, "mugen/data/common.snd");
    PARVANE_REQUIRE_TESTDATA(root, "mugen");

    QStringList lines = QString::fromLatin1(readFile(listPath)).split('\n');
    // Trimming removes a carriage return left over from Windows line ends; blank lines then go, so
    // that the triples can be counted.
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    // One title line plus three lines per sound, with at least one sound.
    QVERIFY(lines.size() >= 4 && (lines.size() - 1) % 3 == 0);

    QSounds built(0, true, -1);
    QStringList sources;
    // Starts past the title. Each triple is the file relative to the engine's folder, the group
    // and the number.
    for (int k = 1; k + 2 < lines.size(); k += 3) {
        // An appended sound comes last, so its index is the count less one. Sample and numbers are
        // then set on that index.
        built.append();
        const int i = built.count() - 1;
        const QString source = root + '/' + lines.at(k);
        sources << source;
        QVERIFY2(built.replaceSample(i, source), qPrintable(source));
        built.changeInfo(i, {quint16(lines.at(k + 1).toUInt()), quint16(lines.at(k + 2).toUInt())});
    }

    QSounds engine(0, true, -1);
    QVERIFY(engine.load(common, false));
    QCOMPARE(pairsOf(built), pairsOf(engine));
    for (int i = 0; i < engine.count(); ++i)
        QCOMPARE(built.sample(i), engine.sample(i));

    QTemporaryDir dir;
    QVERIFY(engine.exportAll(dir.filePath("common.def")));
    const QStringList written = QString::fromLatin1(readFile(dir.filePath("common.def"))).split('\n');
    QCOMPARE(written.first(), QStringLiteral("common"));
    QCOMPARE(written.size(), lines.size() + 1); // the last line feed leaves an empty tail
    for (int i = 0; i < engine.count(); ++i) {
        QCOMPARE(written.at(1 + 3 * i + 1), lines.at(1 + 3 * i + 1));
        QCOMPARE(written.at(1 + 3 * i + 2), lines.at(1 + 3 * i + 2));
        QCOMPARE(readFile(dir.filePath(written.at(1 + 3 * i))), readFile(sources.at(i)));
    }

    QVERIFY(engine.exportAll(dir.filePath("common.pve")));
    QSounds back(0, true, -1);
    back.importDef(dir.filePath("common.pve"), 0);
    QCOMPARE(pairsOf(back), pairsOf(engine));
    for (int i = 0; i < engine.count(); ++i)
        QCOMPARE(back.sample(i), engine.sample(i));
}

QTEST_GUILESS_MAIN(TestSoundLists)
#include "tst_soundlists.moc"
