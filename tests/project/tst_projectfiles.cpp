// Whole projects on the engine's own files: opening each kind, cancelling,
// copying into a folder and backing up.

#include "projecttestsupport.h"

#include "sprites/codecs/cachefilters.h"
#include "tests/support/scriptedprompt.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace projecttest;

// Opens, cancels, copies and backs up whole QProject objects on the engine's sample files, and
// compares what a reader then finds in them. The tests open a definition with open(), watch its
// progress signal where the steps matter, and then look at the parts, the messages and the files
// on disk. Tests that make a backup first copy the sample into a temporary folder. Snapshot
// gathers the visible contents for comparing two projects, or one project before and after another
// open(). The vocabulary and the prompt are made once before the first test and live until the
// last. The metatype declared here lets QProjectType stand in a test table's column.
Q_DECLARE_METATYPE(QProjectType)

namespace {

// The character's files copied into a folder of its own, so that a backup
// beside the definition file never touches the shared test data.
bool copyCharacter(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const char* name : {"kfm.def", "kfm.sff", "kfm.air", "kfm.snd", "kfm.cmd", "kfm.cns"}) {
        // QFile::copy does not overwrite, so a file already standing at the target ends the copy
        // with false, just as an absent source does.
        if (!QFile::copy(from + "/" + name, to + "/" + name))
            return false;
    }
    return true;
}

// Everything a reader sees of a project, for comparing two of them.
struct Snapshot
{
    // Gathers everything in the constructor, so that loadingBackupReplaces() can hold one from
    // before the project is opened again. Definition text and palettes are not part of it; the
    // tests compare those on their own where they matter.
    explicit Snapshot(QProject& p)
    {
        for (int i = 0; i < p.sprites.count(); ++i)
            sprites << p.sprites.image(uint(i));
        for (int i = 0; i < p.animations.count(); ++i)
            animations << p.animations.actionText(i);
        for (int i = 0; i < p.sounds.count(); ++i)
            sounds << p.sounds.sample(i);
        // The commands come first and the states follow in their own order, so equal lists also
        // mean equal order of the state files.
        texts << p.commands()->text();
        for (int i = 0; i < p.statesCount(); ++i)
            texts << p.states(i)->text();
    }
    QList<QImage> sprites;
    QStringList animations;
    QList<QByteArray> sounds;
    QStringList texts;
};

} // namespace

class TestProjectFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void characterOpens();
    void kindsOpen_data();
    void kindsOpen();
    void missingDefinition();
    void cancelStopsAtStep_data();
    void cancelStopsAtStep();
    void copyOpensTheSame();
    void backupHoldsTheParts_data();
    void backupHoldsTheParts();
    void backupOnLoad();
    void loadingBackupReplaces();

private:
    Vocabulary* vocabulary = nullptr;
    ScriptedPrompt* prompt = nullptr;
};

void TestProjectFiles::initTestCase()
{
    qRegisterMetaType<QProject*>();
    initCacheFilters();
    vocabulary = new Vocabulary;
    prompt = new ScriptedPrompt;
}

void TestProjectFiles::cleanupTestCase()
{
    // Deleted in the reverse order of their making.
    delete prompt;
    delete vocabulary;
}

void TestProjectFiles::characterOpens()
{
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    const QString folder = QFileInfo(def).absolutePath();
    QProject project(0, false);
    QList<QPair<uint, uint>> steps;
    // Connected before open(), or the first steps would be lost. The third argument could cancel
    // the opening and is left alone here.
    connect(&project, &QProject::progress, this, [&](uint current, uint total, bool&) { steps.append({current, total}); });
    QVERIFY(project.open(def, 0, false, false));

    QCOMPARE(project.type(), QProjectType::Character);
    // The version is packed with one byte for each number, the major one highest, so 1.0 reads
    // 0x01000000.
    QCOMPARE(project.version(), 0x01000000u);
    QCOMPARE(project.localCoord(), QPoint(320, 240));
    QVERIFY(project.sprites.count() > 0);
    QVERIFY(project.animations.count() > 0);
    QVERIFY(project.sounds.count() > 0);
    QVERIFY(!project.commands()->text().isEmpty());
    // "common1.cns" lives in the engine's data folder, not beside the character.
    QCOMPARE(project.statesCount(), 1);
    QCOMPARE(project.states(0)->document->objectName(), QStringLiteral("kfm.cns"));
    QCOMPARE(project.sprites.path(), folder + "/kfm.sff");
    QCOMPARE(project.animations.path, folder + "/kfm.air");
    QCOMPARE(project.sounds.fileName, folder + "/kfm.snd");
    QCOMPARE(project.commands()->fileName(), folder + "/kfm.cmd");
    // The sample's AIR file opens boxes announced as Clsn1 with Clsn2 lines,
    // read as the header says: nothing has a problem.
    const QStringList texts = textsOf(project.messages);
    QCOMPARE(texts.value(0), "Open project - " + def);
    QVERIFY2(texts.size() == 1, qPrintable(texts.join('\n')));
    QCOMPARE(project.messages.problems, 0);

    // Two state names, one file present: steps 0 to 5 of a total of 6.
    QCOMPARE(steps.size(), 6);
    // Counting starts at 0, so six signals end at 5. The total has one step for each of the two
    // state names, "common1.cns" included, though that file is not there.
    QCOMPARE(steps.last(), qMakePair(5u, 6u));
}

void TestProjectFiles::kindsOpen_data()
{
    // The last column says whether open() is expected to fill project.animations, which of these
    // kinds just the storyboard does.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QProjectType>("type");
    QTest::addColumn<bool>("animations");

    QTest::newRow("stage") << "mugen/stages/kfm.def" << QProjectType::Stage << false;
    QTest::newRow("stage0") << "mugen/stages/stage0.def" << QProjectType::Stage << false;
    QTest::newRow("storyboard") << "mugen/chars/kfm/intro.def" << QProjectType::Storyboard << true;
    QTest::newRow("font") << "mugen/font/f-4x6.def" << QProjectType::Font << false;
}

void TestProjectFiles::kindsOpen()
{
    QFETCH(QString, relative);
    const QString def = testDataPath(relative);
    // An absent engine file skips the row instead of failing it.
    if (def.isNull())
        QSKIP(qPrintable("real engine file absent: " + relative));
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    // QTEST compares with the table's column directly, so the type and the animations need no
    // QFETCH.
    QTEST(project.type(), "type");
    QVERIFY(project.sprites.count() > 0);
    QTEST(project.animations.count() > 0, "animations");
    // Their actions live in the definition file, which stays the definition's own.
    QVERIFY(project.animations.path.isEmpty());
    QCOMPARE(project.sounds.count(), 0);
    QVERIFY(project.commands()->text().isEmpty());
    QVERIFY2(project.messages.problems == 0, qPrintable(textsOf(project.messages).join('\n')));
}

void TestProjectFiles::missingDefinition()
{
    QTemporaryDir dir;
    QProject project(0, false);
    int steps = 0;
    connect(&project, &QProject::progress, this, [&](uint, uint, bool&) { ++steps; });
    // The third argument asks for a backup on load. Opening has to fail before the first progress
    // step and before the backup, so no "backup" folder may appear below.
    QVERIFY(!project.open(dir.filePath("none.def"), 0, true, false));
    QCOMPARE(steps, 0);
    QCOMPARE(project.messages.rowCount(), 1);
    QVERIFY(!QFileInfo::exists(dir.filePath("backup")));
}

void TestProjectFiles::cancelStopsAtStep_data()
{
    QTest::addColumn<uint>("stop");
    QTest::addColumn<QString>("loaded"); // parts read, in reading order

    // Each row adds one letter to the row before it. The part of the step where the flag is
    // cleared is still read: stopping at step 1 leaves the sprites loaded and nothing after them.
    QTest::newRow("at the sprites") << 1u << "s";
    QTest::newRow("at the animations") << 2u << "sa";
    QTest::newRow("at the sounds") << 3u << "sao";
    QTest::newRow("at the commands") << 4u << "saoc";
    QTest::newRow("at the first state") << 5u << "saoct";
}

void TestProjectFiles::cancelStopsAtStep()
{
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    QFETCH(uint, stop);
    QFETCH(QString, loaded);
    QProject project(0, false);
    uint last = 0;
    // The answer travels back through the bool reference, which works because the slot runs
    // directly inside the emit. The last step is kept too, so a signal sent after the stop would
    // show.
    connect(&project, &QProject::progress, this, [&](uint current, uint, bool& cont) {
        last = current;
        if (current == stop)
            cont = false;
    });
    // A cancelled opening still counts as a success and keeps what was read so far.
    QVERIFY(project.open(def, 0, false, false));
    QCOMPARE(last, stop);
    // Comparing two truth values checks both directions: a part named by its letter is there, and
    // one not named stayed empty.
    QCOMPARE(project.sprites.count() > 0, loaded.contains('s'));
    QCOMPARE(project.animations.count() > 0, loaded.contains('a'));
    QCOMPARE(project.sounds.count() > 0, loaded.contains('o'));
    QCOMPARE(!project.commands()->text().isEmpty(), loaded.contains('c'));
    QCOMPARE(project.statesCount() > 0, loaded.contains('t'));
}

void TestProjectFiles::copyOpensTheSame()
{
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    QTemporaryDir dir;
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    // saveAs() writes a copy and must leave the open project on its own files, so the state of its
    // parts is taken before and compared after.
    const QStringList parts = partState(project);
    QVERIFY(project.saveAs(dir.path() + "/", "kfm"));
    QCOMPARE(partState(project), parts);
    // The storyboards and the archives they name come along; the missing
    // "ai" file does not.
    QCOMPARE(filesBelow(dir.path()), (QStringList{"ending.def", "ending.sff", "intro.def", "intro.sff", "kfm.air",
                                                  "kfm.cmd", "kfm.cns", "kfm.def", "kfm.sff", "kfm.snd"}));
    // Compared byte for byte, as these files are carried over and not written from the project's
    // parts.
    for (const char* name : {"ending.def", "ending.sff", "intro.def", "intro.sff"})
        QCOMPARE(readFile(dir.filePath(QLatin1String(name))),
                 readFile(QFileInfo(def).absolutePath() + QLatin1Char('/') + QLatin1String(name)));

    QProject copy(0, false);
    QVERIFY(copy.open(dir.filePath("kfm.def"), 0, false, false));
    // No name of this character leads outside its folder, so the copy's definition needs no
    // renamed entry and its text stays equal.
    QCOMPARE(copy.definitions()->text(), project.definitions()->text());
    const Snapshot a(project), b(copy);
    // The sizes are compared first so that at(i) stays in range, then image by image so that a
    // failure names the sprite.
    QCOMPARE(b.sprites.size(), a.sprites.size());
    for (int i = 0; i < a.sprites.size(); ++i)
        QVERIFY2(a.sprites.at(i) == b.sprites.at(i), qPrintable(QString("sprite %1").arg(i)));
    QCOMPARE(b.animations, a.animations);
    QCOMPARE(b.sounds, a.sounds);
    QCOMPARE(b.texts, a.texts);
}

void TestProjectFiles::backupHoldsTheParts_data()
{
    // The list serves twice: these files are put into the work folder, and the backup has to hold
    // exactly them.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QStringList>("files");

    QTest::newRow("character") << "mugen/chars/kfm/kfm.def"
                               << QStringList{"kfm.air", "kfm.cmd", "kfm.cns", "kfm.def", "kfm.sff", "kfm.snd"};
    QTest::newRow("stage") << "mugen/stages/stage0.def" << QStringList{"stage0.def", "stage0.sff"};
    QTest::newRow("storyboard") << "mugen/chars/kfm/intro.def" << QStringList{"intro.def", "intro.sff"};
    QTest::newRow("font") << "mugen/font/f-4x6.def" << QStringList{"f-4x6.def", "f-4x6.sff"};
}

void TestProjectFiles::backupHoldsTheParts()
{
    QFETCH(QString, relative);
    QFETCH(QStringList, files);
    const QString source = testDataPath(relative);
    if (source.isNull())
        QSKIP(qPrintable("real engine file absent: " + relative));
    QTemporaryDir dir;
    const QString folder = dir.filePath("work");
    QDir().mkpath(folder);
    for (const QString& name : files)
        QVERIFY(QFile::copy(QFileInfo(source).absolutePath() + "/" + name, folder + "/" + name));
    const QString def = folder + "/" + QFileInfo(source).fileName();

    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    const QStringList before = filesBelow(folder);
    // The flags are raised before partState() is taken, so a backup that cleared them would show
    // in the comparison after it.
    project.sprites.setModified(true);
    project.animations.modified = true;
    const QStringList parts = partState(project);
    QVERIFY2(project.backup(), qPrintable(textsOf(project.messages).join('\n')));
    QCOMPARE(partState(project), parts);

    const QString stamp = onlyStamp(folder);
    QVERIFY(!stamp.isNull());
    // The folder name is made of a date and a twelve-hour time whose numbers may have one digit.
    // The closing anchor also refuses a number in brackets after it, since the first backup has to
    // get the plain name.
    static const QRegularExpression pattern("^\\d\\d-\\d\\d-\\d{4} \\d{1,2}-\\d{1,2}-\\d{1,2} (am|pm)$");
    QVERIFY2(pattern.match(QFileInfo(stamp).fileName()).hasMatch(), qPrintable(stamp));
    QCOMPARE(filesBelow(stamp), files);

    QStringList after = filesBelow(folder);
    // With the entries below "backup/" taken out, the listing has to equal the one from before:
    // nothing else was added beside the originals or removed.
    after.erase(std::remove_if(after.begin(), after.end(), [](const QString& f) { return f.startsWith("backup/"); }),
                after.end());
    QCOMPARE(after, before);
}

void TestProjectFiles::backupOnLoad()
{
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    QTemporaryDir dir;
    QVERIFY(copyCharacter(QFileInfo(def).absolutePath(), dir.filePath("kfm")));
    QProject project(0, false);
    QVERIFY(project.open(dir.filePath("kfm/kfm.def"), 0, true, false));
    const QString stamp = onlyStamp(dir.filePath("kfm"));
    QVERIFY(!stamp.isNull());
    QCOMPARE(filesBelow(stamp), (QStringList{"kfm.air", "kfm.cmd", "kfm.cns", "kfm.def", "kfm.sff", "kfm.snd"}));
    // Equal bytes show that the archive in the backup is whole, beyond its name being in the list.
    QCOMPARE(readFile(stamp + "/kfm.sff"), readFile(dir.filePath("kfm/kfm.sff")));
    // The parts are the originals', not the backup's.
    QCOMPARE(project.sprites.path(), dir.filePath("kfm/kfm.sff"));
}

void TestProjectFiles::loadingBackupReplaces()
{
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    QTemporaryDir dir;
    QVERIFY(copyCharacter(QFileInfo(def).absolutePath(), dir.filePath("kfm")));
    QProject project(0, false);
    QVERIFY(project.open(dir.filePath("kfm/kfm.def"), 0, false, false));
    QVERIFY(project.backup());
    const QString stamp = onlyStamp(dir.filePath("kfm"));
    QVERIFY(!stamp.isNull());

    const Snapshot before(project);
    // Snapshot holds no palettes, so their number is kept apart for the comparison after the
    // second open().
    const int palettes = project.sprites.paletteCount();
    const QString ownCommands = project.commands()->fileName();
    // The fourth argument keeps the project's paths while the contents come from the backup
    // folder.
    QVERIFY(project.open(stamp + "/kfm.def", 0, false, true));
    // Still one state: the second open() replaces the list. Had it appended, there would be two.
    QCOMPARE(project.statesCount(), 1);
    QCOMPARE(project.sprites.paletteCount(), palettes);
    const Snapshot after(project);
    QCOMPARE(after.sprites.size(), before.sprites.size());
    QCOMPARE(after.animations, before.animations);
    QCOMPARE(after.texts, before.texts);
    // Read with the paths kept: no part takes a backup file as its own.
    QCOMPARE(project.commands()->fileName(), ownCommands);
    QVERIFY(!project.sprites.path().contains("/backup/"));
}

QTEST_MAIN(TestProjectFiles)
#include "tst_projectfiles.moc"
