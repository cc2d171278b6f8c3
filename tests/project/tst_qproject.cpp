// The project model: the facts read from the definition text, the files it
// names, the path rules for reading and copying, and writes that fail.

#include "projecttestsupport.h"

#include "core/base/qmugenmodel.h"
#include "project/projectpaths.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"
#include "syntax/qsyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"
#include "tests/support/scriptedprompt.h"

#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtTest>

#include <cstring>
#include <sys/stat.h>

namespace {

// A state file M.U.G.E.N. loads: a statedef takes one controller at least.
const QByteArray loadingStates = "[Statedef 0]\n\n[State 0, 0]\ntype = Null\ntrigger1 = 1\n";

} // namespace

using namespace projecttest;

// Checks QProject against definition texts set in memory and against small projects written into
// temporary folders. The tests follow the same path: write the files, open() the definition or set
// its text, change parts in memory, then save, copy or back up and look at the files, the messages
// and the modified flags. Questions that saving asks come as signals with a return value, so the
// tests connect lambdas to canSave, saveFileName and spritesVersionToSave before they save, and
// often record the order of the calls. Trouble is made with FIFOs, links, folders standing where a
// file should go and a full disk. The vocabulary and the prompt are shared for the whole run.
Q_DECLARE_METATYPE(QProjectType)

class TestQProject : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void facts_data();
    void facts();
    void factSignalsOnlyOnChange();
    void versionReachesEveryDocument();

    void defFiles_data();
    void defFiles();
    void defFilesFolder();

    void readPathResolvesWindowsNames();
    void copyTarget_data();
    void copyTarget();

    void palettesNumberedByTheirKeys();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void definitionMustBeARegularFile();
    void namesNotReadAreTold_data();
    void namesNotReadAreTold();
    void missingPartsAsTheEngineTellsThem_data();
    void missingPartsAsTheEngineTellsThem();
    void checkerErrorsToldAtOpen_data();
    void checkerErrorsToldAtOpen();
    void commonStatesFromAnInstallation_data();
    void commonStatesFromAnInstallation();
    void stageSpritesFromTheEngineFolder_data();
    void stageSpritesFromTheEngineFolder();
    void saveAsNamesTheStageSprites_data();
    void saveAsNamesTheStageSprites();
    void typeFromSectionsWhateverTheFirstLine();
    void saveWithoutDefinitionFileWritesNothing();
    void saveWritesChangedParts();
    void saveAllAsStageAsksOnlyForSprites();
    void saveFileAsksInOrder();
    void failedWritesAreReported();
    void saveAllAsNamesTheRefusedParts();
    void spritesRenamedInEveryKindOfDefinition_data();
    void spritesRenamedInEveryKindOfDefinition();
    void partRenamedFollowsOnlyNamedFiles_data();
    void partRenamedFollowsOnlyNamedFiles();
    void fullDiskKeepsEveryFile_data();
    void fullDiskKeepsEveryFile();
    void fullDiskProjectSaveKeepsTheDefinition();
    void copyKeepsPathsAndFlags();
    void namesLeadingOutsideAreCopiedInside();
    void backupsInOneSecondGetFoldersOfTheirOwn_data();
    void backupsInOneSecondGetFoldersOfTheirOwn();
    void backupFolderThatIsALinkIsRefused_data();
    void backupFolderThatIsALinkIsRefused();
    void copiesHoldOnlyThePartsThereAre();
    void copiesHoldEveryNamedFile_data();
    void copiesHoldEveryNamedFile();
    void backupAfterSaveAsHoldsEveryState();

private:
    Vocabulary* vocabulary = nullptr;
    ScriptedPrompt prompt;
};

void TestQProject::initTestCase()
{
    qRegisterMetaType<QProject*>();
    vocabulary = new Vocabulary;
}

// One table for the three rules: engine version, local coordinates and type.
void TestQProject::facts_data()
{
    QTest::addColumn<QProjectType>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QProjectType>("type");
    QTest::addColumn<quint32>("version");
    QTest::addColumn<QPoint>("coord");

    // The short name and info() keep the rows readable. info() puts the given lines under [Info]
    // and adds a [Files] section, so the type stays Character and just the line under test differs
    // between rows.
    const QProjectType C = QProjectType::Character;
    const QString files = QStringLiteral("\n[Files]\nsprite = x.sff\n");
    const auto info = [&](const char* lines) { return QStringLiteral("[Info]\n") + QLatin1String(lines) + files; };

    QTest::newRow("version 1.0") << C << info("mugenversion = 1.0\n") << C << 0x01000000u << QPoint(320, 240);
    QTest::newRow("version 1.1") << C << info("mugenversion = 1.1\n") << C << 0x01010000u << QPoint(320, 240);
    QTest::newRow("version 1.1.0.1") << C << info("mugenversion = 1.1.0.1\n") << C << 0x01010001u << QPoint(320, 240);
    QTest::newRow("version 1.01") << C << info("mugenversion = 1.01\n") << C << 0x01000100u << QPoint(320, 240);
    QTest::newRow("version with comment") << C << info("mugenversion = 1.0   ;works on\n") << C << 0x01000000u
                                          << QPoint(320, 240);
    QTest::newRow("version CRLF") << C << info("mugenversion = 1.1\r\n") << C << 0x01010000u << QPoint(320, 240);
    // A date, a two-digit major number and an absent entry give 0, which stands for the beta. An
    // empty text is another case and gives 0x01010000.
    QTest::newRow("version date is beta") << C << info("mugenversion = 04,14,2001\n") << C << 0u << QPoint(320, 240);
    QTest::newRow("version 10.0 is beta") << C << info("mugenversion = 10.0\n") << C << 0u << QPoint(320, 240);
    QTest::newRow("version missing is beta") << C << info("name = \"x\"\n") << C << 0u << QPoint(320, 240);
    QTest::newRow("empty text") << C << QString() << C << 0x01010000u << QPoint(320, 240);

    // A comma, an "x" or blanks may part the two numbers, and a comment may follow. If one of them
    // is absent or zero, the pair as a whole falls back to 320 by 240; the width of 640 is not
    // kept on its own.
    QTest::newRow("coord 640,480") << C << info("localcoord = 640,480\n") << C << 0u << QPoint(640, 480);
    QTest::newRow("coord 640x480") << C << info("localcoord = 640x480\n") << C << 0u << QPoint(640, 480);
    QTest::newRow("coord blank after comma") << C << info("localcoord = 640, 480\n") << C << 0u << QPoint(640, 480);
    QTest::newRow("coord blanks around") << C << info("localcoord = 1280 ,  720 ;hd\n") << C << 0u
                                         << QPoint(1280, 720);
    QTest::newRow("coord blank only") << C << info("localcoord = 640 480\n") << C << 0u << QPoint(640, 480);
    QTest::newRow("coord CRLF") << C << info("localcoord = 640,480\r\n") << C << 0u << QPoint(640, 480);
    QTest::newRow("coord single number") << C << info("localcoord = 640\n") << C << 0u << QPoint(320, 240);
    QTest::newRow("coord zero height") << C << info("localcoord = 640,0\n") << C << 0u << QPoint(320, 240);
    QTest::newRow("coord missing height") << C << info("localcoord = 640,\n") << C << 0u << QPoint(320, 240);
    QTest::newRow("coord empty") << C << info("localcoord =\n") << C << 0u << QPoint(320, 240);

    const QString v = QStringLiteral("[Info]\nmugenversion = 1.0\n");
    // The kind follows a rank of sections and not their order in the text: [Files] wins over a
    // [BGdef] above it, and [SceneDef] over a [Def] above it. The row starts from Font to show
    // that the type does change.
    QTest::newRow("files is character") << QProjectType::Font << v + files << C << 0x01000000u << QPoint(320, 240);
    QTest::newRow("bgdef is stage") << C << v + QStringLiteral("[BGdef]\nspr = x.sff\n") << QProjectType::Stage
                                    << 0x01000000u << QPoint(320, 240);
    QTest::newRow("scenedef is storyboard") << C << v + QStringLiteral("[SceneDef]\nspr = x.sff\n")
                                            << QProjectType::Storyboard << 0x01000000u << QPoint(320, 240);
    QTest::newRow("def is font") << C << v + QStringLiteral("[Def]\nfile = x.sff\n") << QProjectType::Font
                                 << 0x01000000u << QPoint(320, 240);
    QTest::newRow("files before bgdef") << C << v + QStringLiteral("[BGdef]\n[Files]\n") << C << 0x01000000u
                                        << QPoint(320, 240);
    QTest::newRow("scenedef before def") << C << v + QStringLiteral("[Def]\n[SceneDef]\n")
                                         << QProjectType::Storyboard << 0x01000000u << QPoint(320, 240);
    // Without one of the known sections the type from before stays, which is why the table has a
    // column for it.
    QTest::newRow("no section keeps stage") << QProjectType::Stage << v + QStringLiteral("[Camera]\n")
                                            << QProjectType::Stage << 0x01000000u << QPoint(320, 240);
}

void TestQProject::facts()
{
    QFETCH(QProjectType, before);
    QFETCH(QString, text);
    QFETCH(QProjectType, type);
    QFETCH(quint32, version);
    QFETCH(QPoint, coord);

    QProject project(0, false);
    // The type is set before the text, because setText() judges the text at once and would
    // otherwise be overruled.
    project.setType(before);
    project.definitions()->setText(text);
    QCOMPARE(project.type(), type);
    QCOMPARE(project.version(), version);
    QCOMPARE(project.localCoord(), coord);
}

void TestQProject::factSignalsOnlyOnChange()
{
    QProject project(0, false);
    QSignalSpy types(&project, &QProject::typeChanged);
    QSignalSpy versions(&project, &QProject::versionChanged);
    QSignalSpy names(&project, &QProject::nameChanged);
    QStringList order;
    // The spies count their own signal but cannot tell which of two came first, so this list
    // records the order across both.
    connect(&project, &QProject::typeChanged, this, [&] { order << "type"; });
    connect(&project, &QProject::versionChanged, this, [&] { order << "version"; });

    const QString stage = QStringLiteral("[Info]\nname = \"Temple\"\nmugenversion = 1.0\n[BGdef]\nspr = t.sff\n");
    project.definitions()->setText(stage);
    QCOMPARE(order, (QStringList{"type", "version"}));
    QVERIFY(!names.isEmpty());
    // The name is the signal's second argument, and it comes without the quotes of the text.
    QCOMPARE(names.last().at(1).toString(), QStringLiteral("Temple"));

    // The second text adds a comment and changes no fact. Type and version therefore stay at one
    // signal each, while the name signal has to come again.
    const int nameCount = names.size();
    project.definitions()->setText(stage + QStringLiteral("; a comment\n"));
    QCOMPARE(types.size(), 1);
    QCOMPARE(versions.size(), 1);
    QVERIFY(names.size() > nameCount); // every rebuild names the project again
}

void TestQProject::versionReachesEveryDocument()
{
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    writeFile(def, "[Info]\nmugenversion = 1.0\n[Files]\nst = a.cns\nst2 = b.cns\ncmd = c.cmd\n");
    writeFile(dir.filePath("a.cns"), "[Statedef 0]\n");
    writeFile(dir.filePath("b.cns"), "[Statedef 1]\n");
    // Not recognised as engine text: reading gives the document a new processor.
    writeFile(dir.filePath("c.cmd"), "command list\n");
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    QCOMPARE(project.statesCount(), 2);
    QCOMPARE(project.commands()->processor->version, 0x01000000u);

    // Setting the text is enough, with no save or open between. The new version has to reach the
    // processors of the definition, of the commands and of the state files already loaded.
    project.definitions()->setText("[Info]\nmugenversion = 1.1\n[Files]\n");
    QCOMPARE(project.version(), 0x01010000u);
    QCOMPARE(project.definitions()->processor->version, 0x01010000u);
    QCOMPARE(project.commands()->processor->version, 0x01010000u);
    for (int i = 0; i < project.statesCount(); ++i)
        QCOMPARE(project.states(i)->processor->version, 0x01010000u);
}

void TestQProject::defFiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PaletteFiles>("palettes");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QString>("sprite");
    QTest::addColumn<QString>("animation");
    QTest::addColumn<QString>("sound");
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QStringList>("others");

    // "k.cns" is named by two keys and listed once, followed by the common states. A key that
    // stands for no part of the project, here "ai", puts its file among the others.
    QTest::newRow("character") << QStringLiteral("; header\n\n[Info]\nname = \"K\"\n[Files]\n"
                                                 "cmd = k.cmd ;commands\ncns = k.cns\nst = k.cns\n"
                                                 "stcommon = common1.cns\nsprite = k.sff\nanim = k.air\n"
                                                 "sound = k.snd\nai = k.ai\n")
                               << PaletteFiles() << QStringList{"k.cns", "common1.cns"} << "k.sff" << "k.air"
                               << "k.snd" << "k.cmd" << QStringList{"k.ai"};
    // The states keep the order in which the text names them. "a.st" comes again under "cns" at
    // the end and keeps its first place.
    QTest::newRow("states in order") << QStringLiteral("[Files]\nst = a.st\nst1 = b.st\nstcommon = c.st\ncns = a.st\n")
                                     << PaletteFiles() << QStringList{"a.st", "b.st", "c.st"} << "" << "" << ""
                                     << "" << QStringList();
    QString pals = QStringLiteral("[Files]\n");
    PaletteFiles palNames;
    // The keys are written from 12 down to 1 so that a reader going by position instead of by key
    // would give each palette a wrong number.
    for (int i = 12; i >= 1; --i) {
        pals += QStringLiteral("pal%1 = p%1.act\n").arg(i);
        palNames.insert(i, QStringLiteral("p%1.act").arg(i));
    }
    QTest::newRow("twelve palettes, last first") << pals << palNames << QStringList() << "" << "" << "" << ""
                                                 << QStringList();
    QTest::newRow("palettes by their key") << QStringLiteral("[Files]\npal9 = A.act\npal12 = X.act\n")
                                           << PaletteFiles{{9, "A.act"}, {12, "X.act"}} << QStringList() << ""
                                           << "" << "" << "" << QStringList();
    // The first of two keys of one number counts; any other "pal" key
    // comes after the highest number, in the order written.
    QTest::newRow("other palette keys after the highest")
        << QStringLiteral("[Files]\npal2 = b.act\nPAL2 = c.act\npalx = d.act\npal1 = a.act\npal13 = e.act\n"
                          "pal01 = f.act\n")
        << PaletteFiles{{1, "a.act"}, {2, "b.act"}, {3, "d.act"}, {4, "e.act"}, {5, "f.act"}} << QStringList()
        << "" << "" << "" << "" << QStringList{"c.act"};
    // With no numbered key the highest number is 0, so the palette gets 1.
    QTest::newRow("other palette key alone") << QStringLiteral("[Files]\npalette = p.act\n")
                                             << PaletteFiles{{1, "p.act"}} << QStringList() << "" << "" << ""
                                             << "" << QStringList();
    const PaletteFiles none;
    const QStringList no;
    // Sections and keys match in any letter case, while the values keep their spelling and their
    // backslashes; turning them into paths comes later.
    QTest::newRow("keys any case") << QStringLiteral("[FILES]\nSPRITE = K.SFF\nAnim = Chars\\K.air\n") << none << no
                                   << "K.SFF" << "Chars\\K.air" << "" << "" << no;
    // A leading "stages" folder is dropped with either slash and in either letter case, since such
    // names count from the engine's folder. Another folder, as in "mine/x.sff", stays.
    QTest::newRow("stage prefix") << QStringLiteral("[BGdef]\nspr = stages/x.sff\n") << none << no << "x.sff" << ""
                                  << "" << "" << no;
    QTest::newRow("stage prefix backslash") << QStringLiteral("[BGdef]\nspr = Stages\\x.sff\n") << none << no
                                            << "x.sff" << "" << "" << "" << no;
    QTest::newRow("stage other folder") << QStringLiteral("[BGdef]\nspr = mine/x.sff\n") << none << no
                                        << "mine/x.sff" << "" << "" << "" << no;
    // Once [Files] has named the sprites, the "spr" of a later [SceneDef] does not replace them.
    QTest::newRow("scenedef after files") << QStringLiteral("[Files]\nsprite = a.sff\n[SceneDef]\nspr = b.sff\n")
                                          << none << no << "a.sff" << "" << "" << "" << no;
    QTest::newRow("storyboard") << QStringLiteral("[SceneDef]\nspr = intro.sff\nstartscene = 0\n[Scene 0]\n") << none
                                << no << "intro.sff" << "" << "" << "" << no;
    QTest::newRow("font") << QStringLiteral("[FNT v2]\nfntversion = 2,00\n[Def]\nType = bitmap\nFile = f.sff\n")
                          << none << no << "f.sff" << "" << "" << "" << no;
    QTest::newRow("value with comment and blanks")
        << QStringLiteral("[Files]\nsprite =   my kfm.sff   ; the sprites\n") << none << no << "my kfm.sff" << ""
        << "" << "" << no;
    QTest::newRow("line not starting with a key ends the keys")
        << QStringLiteral("[Files]\nsprite = a.sff\n1 = x\nanim = a.air\n") << none << no << "a.sff" << "" << ""
        << "" << no;
    // Keys count inside a known section alone, so this text names nothing.
    QTest::newRow("no section") << QStringLiteral("sprite = a.sff\n") << none << no << "" << "" << "" << "" << no;
}

void TestQProject::defFiles()
{
    QFETCH(QString, text);
    QProject project(0, false);
    project.definitions()->setText(text);
    // The path need not exist: its folder is taken from the string, while the names come from the
    // text set above.
    const ProjectInfo info = project.defFiles(QStringLiteral("/some/folder/x.def"));
    QTEST(info.palettes, "palettes");
    QTEST(info.states, "states");
    QTEST(info.sprite, "sprite");
    QTEST(info.animation, "animation");
    QTEST(info.sound, "sound");
    QTEST(info.commands, "commands");
    QTEST(info.others, "others");
    QCOMPARE(info.folder, QStringLiteral("/some/folder"));
}

void TestQProject::defFilesFolder()
{
    QTemporaryDir dir;
    const QString def = dir.filePath("k.def");
    writeFile(def, "[Info]\nname = \"Kung Fu Man\"\n[Files]\nsprite = k.sff\n");
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    // Given no path, defFiles() falls back on the file the definition was opened from.
    const ProjectInfo info = project.defFiles(QString());
    QCOMPARE(info.folder, QFileInfo(def).absolutePath());
    QCOMPARE(project.definitions()->processor->hierarchy()->name, QStringLiteral("Kung Fu Man"));
}

void TestQProject::readPathResolvesWindowsNames()
{
    QTemporaryDir dir;
    // The names asked for below differ from these in letter case and slashes, so on a disk that
    // tells case apart the match has to be looked up folder by folder.
    writeFile(dir.filePath("Sub/Kfm.Sff"), "x");
    writeFile(dir.filePath("plain.air"), "x");
    const QString folder = dir.path();
    QCOMPARE(ProjectPaths::readPath(folder, "sub\\KFM.SFF"), folder + "/Sub/Kfm.Sff");
    QCOMPARE(ProjectPaths::readPath(folder, "SUB/kfm.sff"), folder + "/Sub/Kfm.Sff");
    QCOMPARE(ProjectPaths::readPath(folder, "plain.air"), folder + "/plain.air");
    // A file that is not there has no spelling on disk to take, so the name stays as written and
    // just the slashes change.
    QCOMPARE(ProjectPaths::readPath(folder, "missing\\x.snd"), folder + "/missing/x.snd");
}

void TestQProject::copyTarget_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("target"); // relative to the folder; null = refused

    QTest::newRow("plain") << "kfm.sff" << "kfm.sff";
    QTest::newRow("spelling kept") << "KFM.SFF" << "KFM.SFF";
    QTest::newRow("sub-folder backslash") << "sub\\x.air" << "sub/x.air";
    // Dots are worked out before the check, so "a/../b.snd" becomes "b.snd" and is accepted, while
    // "a\\..\\..\\x.sff" becomes "../x.sff" and is refused.
    QTest::newRow("inner dots stay inside") << "a/../b.snd" << "b.snd";
    QTest::newRow("leaves the folder") << "../x.sff" << QString();
    QTest::newRow("leaves after cleaning") << "a\\..\\..\\x.sff" << QString();
    QTest::newRow("absolute") << "/etc/passwd" << QString();
    QTest::newRow("absolute backslash") << "\\windows\\x.sff" << QString();
    // A drive letter is refused on other systems too, where such a name would otherwise pass for a
    // relative one.
    QTest::newRow("drive letter") << "C:\\mugen\\x.sff" << QString();
    QTest::newRow("drive relative") << "c:x.sff" << QString();
    QTest::newRow("parent only") << ".." << QString();
    QTest::newRow("empty") << "" << QString();
}

void TestQProject::copyTarget()
{
    QFETCH(QString, name);
    QFETCH(QString, target);
    // The folder ends in a slash because the target is put directly behind it. It need not exist.
    const QString folder = QStringLiteral("/tmp/stamp/");
    const QString result = ProjectPaths::copyTarget(folder, name);
    // Refusal is told by a null string and has to be tested as such: QCOMPARE takes a null and an
    // empty string for equal, and adding a null target to the folder would give the folder itself.
    if (target.isNull())
        QVERIFY2(result.isNull(), qPrintable(result));
    else
        QCOMPARE(result, folder + target);
}

void TestQProject::palettesNumberedByTheirKeys()
{
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    // The keys stand out of order, the file of pal1 is not there and that of pal3 is no palette.
    // What is left has to keep the numbers 2 and 4.
    writeFile(def, "[Files]\npal4 = d.act\npal1 = a.act\npal2 = b.act\npal3 = c.act\n");
    // An ACT palette is 256 colours of three bytes, which makes 768. Byte 3 is therefore the red
    // of entry 1.
    QByteArray act(768, '\0');
    act[3] = char(200); // entry 1 red
    writeFile(dir.filePath("b.act"), act);
    writeFile(dir.filePath("c.act"), "xyz"); // present but no palette
    // Another red than in "b.act", so that mixing up the two files would show in the bytes
    // compared later.
    act[3] = char(10);
    writeFile(dir.filePath("d.act"), act);

    QProject project(0, false);
    QList<uint> steps;
    // The total of 8 agrees with four steps for the fixed parts and one for each of the four
    // palette keys, just as 4 and two state names make 6 for the sample character. The absent
    // "a.act" has a share in the total but takes no step of its own, so the last step is 7.
    connect(&project, &QProject::progress, this, [&](uint current, uint total, bool&) {
        QCOMPARE(total, 8u);
        steps << current;
    });
    QVERIFY(project.open(def, 0, false, false));
    QCOMPARE(steps, (QList<uint>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Two of the four named files could be read; the other two leave no empty palette behind.
    QCOMPARE(project.sprites.paletteCount(), 2);
    // The file that is no palette is named with the reason.
    QStringList rows;
    for (int i = 0; i < project.messages.rowCount(); ++i)
        rows << project.messages.data(project.messages.index(i)).toString();
    QVERIFY2(rows.contains(dir.filePath("c.act")
                           + ": the palette was not read: an ACT palette holds 768 bytes, the file only 3"),
             qPrintable(rows.join('\n')));
    // A file missing or unread leaves its number out and moves no other.
    QCOMPARE(project.sprites.findPalette(0, 1, 1), -1);
    QCOMPARE(project.sprites.findPalette(0, 1, 3), -1);
    // The last argument is the number from the key, and the result is the palette's index in the
    // archive. The two differ: four palettes are named and two are held.
    const int second = project.sprites.findPalette(0, 1, 2);
    const int fourth = project.sprites.findPalette(0, 1, 4);
    // Checked before the casts to uint below, as -1 would turn into a huge index.
    QVERIFY(second >= 0 && fourth >= 0);
    for (const auto& [index, file] : {qMakePair(second, QString("b.act")), qMakePair(fourth, QString("d.act"))}) {
        QRGBPal expected;
        // The same file is read once more on its own, so the palette held by the project is
        // compared in full with what its key names.
        QVERIFY(project.sprites.loadPalette(dir.filePath(file), expected.bytes()));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(project.sprites.paletteData(uint(index))), QRGBPal::Bytes),
                 QByteArray(reinterpret_cast<const char*>(expected.bytes()), QRGBPal::Bytes));
    }

    // Nothing edited, nothing to write; an edit is written into its own key's file alone.
    QCOMPARE(project.changedPalettes(), QList<int>());
    QRGBPal edited;
    // The palette is copied whole and one entry changed, because setPaletteData() takes a complete
    // set of colours.
    std::memcpy(edited.bytes(), project.sprites.paletteData(uint(fourth)), QRGBPal::Bytes);
    edited[5] = QRGBA(1, 2, 3, 255);
    project.sprites.setPaletteData(uint(fourth), edited.bytes());
    // The list holds key numbers, here 4, and not indices into the archive.
    QCOMPARE(project.changedPalettes(), QList<int>{4});
    // Kept before the save, to show that writing palette 4 leaves the file of palette 2 alone.
    const QByteArray b = readFile(dir.filePath("b.act"));
    QVERIFY(project.savePalettes());
    QCOMPARE(readFile(dir.filePath("b.act")), b);
    QRGBPal written;
    QVERIFY(project.sprites.loadPalette(dir.filePath("d.act"), written.bytes()));
    // Compared without alpha, as an ACT file has three bytes for a colour and no place for a
    // fourth.
    QCOMPARE(written[5].rgb(), QRGB(1, 2, 3));
    // Saving must neither create the file that was absent nor overwrite the one that could not be
    // read, which still holds its three bytes.
    QVERIFY(!QFileInfo::exists(dir.filePath("a.act")));
    QCOMPARE(readFile(dir.filePath("c.act")), QByteArray("xyz"));
    // After the save the written colours are the new reference, so nothing counts as changed.
    QCOMPARE(project.changedPalettes(), QList<int>());
}

void TestQProject::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("fifo"); // false: the name leads to /dev/zero
    // One row for each kind of part, since they are read by different readers and each has to turn
    // the FIFO away.
    for (const char* key : {"sprite", "anim", "sound", "cmd", "st", "pal1"})
        QTest::newRow(qPrintable(QString("%1 as FIFO").arg(key))) << QString(key) << true;
    QTest::newRow("anim as /dev/zero") << "anim" << false;
    QTest::newRow("sprite as /dev/zero") << "sprite" << false;
    QTest::newRow("st as /dev/zero") << "st" << false;
}

// A FIFO would block the open forever, a device would be read without end.
void TestQProject::onlyRegularFilesAreRead()
{
    QFETCH(QString, key);
    QFETCH(bool, fifo);
    QTemporaryDir dir;
    QString name = "part.bin";
    if (fifo) {
        // mkfifo answers 0 when it worked. Where it cannot make one, the row is skipped, as there
        // is nothing to test.
        if (mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600) != 0)
            QSKIP("no FIFO can be made here");
    } else {
        if (!QFileInfo("/dev/zero").exists())
            QSKIP("this system has no /dev/zero");
        // The device is named by a relative path. An absolute name would already be turned away
        // for being absolute and would never reach the check of the file's kind.
        name = QDir(dir.path()).relativeFilePath("/dev/zero");
    }
    const QString def = dir.filePath("c.def");
    // The part after it, the commands, must still be read.
    const QString commands = key == "cmd" ? QString() : QString("cmd = c.cmd\n");
    writeFile(def, QString("[Files]\n%1 = %2\n%3").arg(key, name, commands).toUtf8());
    writeFile(dir.filePath("c.cmd"), "[Command]\n");
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    // Holds all messages joined and not just the final one, so the check does not depend on how
    // many there are.
    const QString last = textsOf(project.messages).join('\n');
    QVERIFY2(last.contains(name) && last.contains("not a regular file"), qPrintable(last));
    // Whichever part the row spoils has to stay empty; the others were never named.
    QCOMPARE(project.sprites.count(), 0);
    QCOMPARE(project.animations.count(), 0);
    QCOMPARE(project.statesCount(), 0);
    QCOMPARE(project.sprites.paletteCount(), 0);
    if (key != "cmd")
        QCOMPARE(project.commands()->text(), QString("[Command]\n"));
}

void TestQProject::definitionMustBeARegularFile()
{
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    // The FIFO takes the definition's own name, so opening it like a plain file would wait for a
    // writer.
    if (mkfifo(QFile::encodeName(def).constData(), 0600) != 0)
        QSKIP("no FIFO can be made here");
    QProject project(0, false);
    // A backup on load is asked for, yet the refusal comes before it, so no "backup" folder may be
    // there afterwards.
    QVERIFY(!project.open(def, 0, true, false));
    QVERIFY(textsOf(project.messages).last().contains(def));
    QCOMPARE(project.messages.problems, 1);
    QVERIFY(!QFileInfo::exists(dir.filePath("backup")));
    // The reader alone refuses it too.
    QSyntaxTextEditor text(QSyntaxProcessor::DefaultVersion, false);
    QVERIFY(!text.load(def, 0, false));
}

void TestQProject::namesNotReadAreTold_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("told");
    QTest::newRow("missing") << "gone.air" << "gone.air was not found";
    QTest::newRow("missing in a folder") << "sub\\Gone.air" << "sub\\Gone.air was not found";
    QTest::newRow("absolute") << "/etc/c.air" << "/etc/c.air was not read";
    QTest::newRow("drive letter") << "C:\\mugen\\c.air" << "C:\\mugen\\c.air was not read";
    // 300 letters and ".air" make 304 characters. The message gives the length instead of the
    // name, which would fill the line.
    QTest::newRow("too long") << QString(300, 'a') + ".air" << "a file name of 304 characters was not read";
}

void TestQProject::namesNotReadAreTold()
{
    QFETCH(QString, name);
    QFETCH(QString, told);
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    writeFile(def, QString("[Files]\nanim = %1\n").arg(name).toUtf8());
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    const QStringList texts = textsOf(project.messages);
    // The first row tells of the opening, the second of the name that was not read.
    QCOMPARE(texts.size(), 2);
    // The row begins with the definition's file name, so that the reader knows where the name
    // stands.
    QVERIFY2(texts.last().startsWith("c.def: ") && texts.last().contains(told), qPrintable(texts.last()));
    QCOMPARE(project.messages.problems, 1);
}

// M.U.G.E.N. 1.0 refuses a character whose sprites, animations, commands or
// states are missing, and loads one without its sounds or a palette file.
void TestQProject::missingPartsAsTheEngineTellsThem_data()
{
    QTest::addColumn<QString>("line");   // of the [Files] section
    QTest::addColumn<bool>("inEngine");  // the character stands in an engine's chars folder, beside its data
    QTest::addColumn<bool>("refused");   // an error; else a warning
    QTest::newRow("sprites") << "sprite = gone.sff" << false << true;
    QTest::newRow("animations") << "anim = gone.air" << false << true;
    QTest::newRow("commands") << "cmd = gone.cmd" << false << true;
    QTest::newRow("constants") << "cns = gone.cns" << false << true;
    QTest::newRow("a numbered state file") << "st2 = gone.cns" << false << true;
    QTest::newRow("sounds") << "sound = gone.snd" << false << false;
    QTest::newRow("a palette file") << "pal1 = gone.act" << false << false;
    // The engine looks for its common states in its data folder as well.
    QTest::newRow("common states, no engine known") << "stcommon = gone.cns" << false << false;
    // The same entry as in the row before, but now the engine's data folder is known and does not
    // hold the file, which turns the warning into an error.
    QTest::newRow("common states, not in the engine's data") << "stcommon = gone.cns" << true << true;
}

void TestQProject::missingPartsAsTheEngineTellsThem()
{
    QFETCH(QString, line);
    QFETCH(bool, inEngine);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    // This file marks the folder as an engine's. It is not the one the definition names, so
    // "gone.cns" stays absent from the data folder too.
    if (inEngine)
        QVERIFY(writeFile(dir.filePath("mugen/data/common1.cns"), "[Statedef 5900]\n"));
    const QString def = dir.filePath(inEngine ? "mugen/chars/k/k.def" : "k/k.def");
    QVERIFY(QDir().mkpath(QFileInfo(def).absolutePath()));
    QVERIFY(writeFile(def, QStringLiteral("[Files]\n%1\n").arg(line).toUtf8()));
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    // takeNews() gives the errors and warnings told by this open(). One of the two counts has to
    // be 1 and the other 0, so a part told twice would fail as well.
    const MessageNews news = project.messages.takeNews();
    const QStringList texts = textsOf(project.messages);
    QCOMPARE(news.errors, refused ? 1 : 0);
    QCOMPARE(news.warnings, refused ? 0 : 1);
    QVERIFY2(texts.last().startsWith(QStringLiteral("k.def: gone.")), qPrintable(texts.last()));
    // The sentence on the engine's refusal must stand in the error and must not stand in the
    // warning.
    QCOMPARE(texts.last().contains(QLatin1String("M.U.G.E.N. does not load k.def without it")), refused);
}

void TestQProject::checkerErrorsToldAtOpen_data()
{
    QTest::addColumn<int>("wrong");  // controllers of an unknown type
    QTest::newRow("none") << 0;
    QTest::newRow("two") << 2;
    // Past the hundred told one by one, the rest are counted.
    QTest::newRow("a hundred and fifty") << 150;
}

void TestQProject::checkerErrorsToldAtOpen()
{
    QFETCH(int, wrong);
    QTemporaryDir dir;
    const QString def = dir.filePath("k/k.def");
    QVERIFY(writeFile(def, "[Info]\nname = \"K\"\n\n[Files]\nst = states/k.cns\n"));
    QByteArray states = "[Statedef 0]\ntype = S\n";
    for (int i = 0; i < wrong; ++i)
        states += "\n[State 0, " + QByteArray::number(i) + "]\ntype = Foobar\ntrigger1 = 1\n";
    // A statedef needs one controller the engine takes.
    states += "\n[State 0, last]\ntype = Null\ntrigger1 = 1\n";
    QVERIFY(writeFile(dir.filePath("k/states/k.cns"), states));
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    const QStringList texts = textsOf(project.messages);
    // The opening bracket picks the rows that give a line number and leaves out the one that sums
    // up the rest.
    const QStringList told = texts.filter(QStringLiteral("states/k.cns("));
    QCOMPARE(told.size(), qMin(wrong, 100));
    // Each names the file as the definition does, and the line of the fault.
    for (int i = 0; i < told.size(); ++i)
        QVERIFY2(told.at(i).startsWith(QStringLiteral("states/k.cns(%1): ").arg(5 + 4 * i)), qPrintable(told.at(i)));
    QCOMPARE(texts.contains(QStringLiteral("states/k.cns: 50 more errors, which its editor marks")), wrong == 150);
    // With 150 wrong controllers, 100 are told singly and the row for the other 50 counts as one
    // error more, which makes 101. Below the hundred there is no such row.
    QCOMPARE(project.messages.takeNews().errors, wrong == 150 ? 101 : wrong);
}

void TestQProject::commonStatesFromAnInstallation_data()
{
    QTest::addColumn<QString>("exe");        // of the one installation, "" for none
    QTest::addColumn<QString>("commonFile"); // below the installation folder, "" for none
    QTest::addColumn<bool>("warned");
    QTest::newRow("no installation") << "" << "" << true;
    QTest::newRow("installation holds it") << "engine/fake.exe" << "engine/data/common1.cns" << false;
    // The engine's files may be spelled in another case than the entry, so the lookup must not
    // depend on it.
    QTest::newRow("other letter case") << "engine/fake.exe" << "engine/Data/Common1.CNS" << false;
    QTest::newRow("installation without it") << "engine/fake.exe" << "engine/data/other.cns" << true;
    // The file "x" makes "common1.cns" a folder. A folder of the right name is no state file, so
    // the warning has to stay.
    QTest::newRow("a folder of that name") << "engine/fake.exe" << "engine/data/common1.cns/x" << true;
}

void TestQProject::commonStatesFromAnInstallation()
{
    QFETCH(QString, exe);
    QFETCH(QString, commonFile);
    QFETCH(bool, warned);
    QTemporaryDir dir;
    if (!commonFile.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(commonFile)).absolutePath()));
        QVERIFY(writeFile(dir.filePath(commonFile), "[Statedef 5900]\n"));
    }
    // The character lies outside any engine tree.
    const QString def = dir.filePath("chars/k/k.def");
    QVERIFY(QDir().mkpath(QFileInfo(def).absolutePath()));
    QVERIFY(writeFile(def, "[Files]\nstcommon = common1.cns\n"));
    // The model is local to the test. It stands in as the shared instance while the project opens,
    // and the former one is put back afterwards, because this one ends with the test.
    QMugenModel store;
    if (!exe.isEmpty())
        store.installations.append(new MugenInstallEntry{"M", dir.filePath(exe), "%0 %0"});
    QMugenModel* before = QMugenModel::instance();
    QMugenModel::setInstance(&store);
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    QMugenModel::setInstance(before);
    const QStringList texts = textsOf(project.messages);
    // One row tells of the opening; the second is there just when the file was not found.
    QCOMPARE(texts.size(), warned ? 2 : 1);
    if (warned)
        QCOMPARE(texts.last(), QStringLiteral("k.def: common1.cns was not found"));
    // Even when an installation holds the common states, they do not become a state file of this
    // project. Finding them merely spares the warning.
    QCOMPARE(project.statesCount(), 0);
}

void TestQProject::stageSpritesFromTheEngineFolder_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("spr");
    QTest::addColumn<QString>("archive"); // where the sprites lie, below the engine folder
    // Such a name counts from the folder above "stages" and not from the definition's own: taken
    // from "stages/school/", it would lead to "stages/school/stages/school/".
    QTest::newRow("stage in a sub-folder") << "stages/school/sickbay.def" << "stages/school/sickbay.sff"
                                          << "stages/school/sickbay.sff";
    QTest::newRow("other letter case") << "Stages/school/sickbay.def" << "stages\\school\\sickbay.sff"
                                      << "Stages/school/sickbay.sff";
    QTest::newRow("stage beside its stages folder") << "stages/kfm.def" << "stages/kfm.sff" << "stages/kfm.sff";
    // Outside a "stages" folder nothing is found by way of the engine's folder, so the archive
    // beside the definition is taken, with the prefix dropped.
    QTest::newRow("copied out of the engine") << "mine/sickbay.def" << "stages/sickbay.sff" << "mine/sickbay.sff";
}

void TestQProject::stageSpritesFromTheEngineFolder()
{
    QFETCH(QString, definition);
    QFETCH(QString, spr);
    QFETCH(QString, archive);
    QTemporaryDir engine;
    {
        // The archive is made by an object of its own, which is gone at the closing brace, before
        // the project opens the file.
        QSprites sprites(nullptr, 0, false);
        spritetest::addSprite(sprites, 0, 0, spritetest::patternImage(4, 4, 1));
        QDir().mkpath(QFileInfo(engine.filePath(archive)).absolutePath());
        QVERIFY(sprites.saveSff(engine.filePath(archive), false, 0, true, false));
    }
    const QString def = engine.filePath(definition);
    writeFile(def, QString("[Info]\nname = \"S\"\n[BGdef]\nspr = %1\n").arg(spr).toUtf8());
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    QCOMPARE(project.type(), QProjectType::Stage);
    QCOMPARE(project.sprites.count(), 1);
    // The project's path may be spelled another way than the test's, so both are reduced to the
    // canonical path before they are compared.
    QCOMPARE(QFileInfo(project.sprites.path()).canonicalFilePath(), QFileInfo(engine.filePath(archive)).canonicalFilePath());
    QVERIFY2(project.messages.problems == 0, qPrintable(textsOf(project.messages).join('\n')));
}

void TestQProject::saveAsNamesTheStageSprites_data()
{
    QTest::addColumn<QString>("definition"); // where Save as puts the stage, below the engine folder
    QTest::addColumn<QString>("archive");    // where its sprites are saved
    QTest::addColumn<QString>("spr");        // what the new definition names them
    // Below the "stages" folder the archive is named from the engine's folder, as the engine's
    // stages do. In the other rows the name counts from the definition: beside it "copy.sff",
    // elsewhere "../other/copy.sff".
    QTest::newRow("in the stages folder") << "stages/copy.def" << "stages/copy.sff" << "stages/copy.sff";
    QTest::newRow("in a folder of it") << "stages/copy.def" << "stages/mine/copy.sff" << "stages/mine/copy.sff";
    QTest::newRow("offered name, in the stages folder") << "stages/copy.def" << "stages/s.sff" << "stages/s.sff";
    QTest::newRow("beside, out of the engine") << "mine/copy.def" << "mine/copy.sff" << "copy.sff";
    QTest::newRow("elsewhere") << "stages/copy.def" << "other/copy.sff" << "../other/copy.sff";
}

void TestQProject::saveAsNamesTheStageSprites()
{
    QFETCH(QString, definition);
    QFETCH(QString, archive);
    QFETCH(QString, spr);
    QTemporaryDir engine;
    // The folders are made beforehand, since the rows save into them.
    QVERIFY(QDir().mkpath(engine.filePath("stages/mine")) && QDir().mkpath(engine.filePath("mine"))
            && QDir().mkpath(engine.filePath("other")));
    {
        QSprites sprites(nullptr, 0, false);
        spritetest::addSprite(sprites, 0, 0, spritetest::patternImage(4, 4, 1));
        QVERIFY(sprites.saveSff(engine.filePath("stages/s.sff"), false, 0, true, false));
    }
    writeFile(engine.filePath("stages/s.def"), "[Info]\nname = \"S\" ; the stage\n[BGdef]\nspr = stages/s.sff ; sprites\n");
    QProject project(0, false);
    QVERIFY(project.open(engine.filePath("stages/s.def"), 0, false, false));
    QCOMPARE(project.type(), QProjectType::Stage);
    // The version offered is handed back unchanged; a real answer is needed, as none would cancel
    // the Save as.
    connect(&project, &QProject::spritesVersionToSave, this, [](quint32 version) { return version; });
    connect(&project, &QProject::canSave, this, [](QProject*, QProjectFile, quint32) { return true; });
    QStringList starts;
    connect(&project, &QProject::saveFileName, this, [&](QProjectFile, QString start) {
        starts << start;
        return engine.filePath(archive);
    });
    const QString def = engine.filePath(definition);
    QVERIFY(project.saveAllAs(def, false));
    // One question was asked, and it offered the archive's present name in the folder of the new
    // definition.
    QCOMPARE(starts, QStringList{QFileInfo(def).absolutePath() + "/s.sff"});
    const QString text = QString::fromUtf8(readFile(def));
    // The value alone is replaced, and the comment behind it stays. The text was written with bare
    // line feeds and is saved with CRLF.
    QVERIFY2(text.contains(QStringLiteral("spr = %1 ; sprites\r\n").arg(spr)), qPrintable(text));
    QVERIFY(text.contains("name = \"S\" ; the stage\r\n"));
    // Opening the saved stage shows that its new entry really leads to the archive, beyond its
    // text being the expected one.
    QProject copy(0, false);
    QVERIFY(copy.open(def, 0, false, false));
    QCOMPARE(QFileInfo(copy.sprites.path()).canonicalFilePath(), QFileInfo(engine.filePath(archive)).canonicalFilePath());
}

void TestQProject::typeFromSectionsWhateverTheFirstLine()
{
    QTemporaryDir dir;
    const QString def = dir.filePath("intro.def");
    // The first line is neither a section nor a comment. The type still has to come from
    // [SceneDef] further down.
    writeFile(def, "Intro of the character\n[SceneDef]\nspr = intro.sff\n[Scene 0]\nend.time = 10\n");
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    QCOMPARE(project.type(), QProjectType::Storyboard);
}

void TestQProject::saveWithoutDefinitionFileWritesNothing()
{
    QProject project(0, false);
    // The text is set without a file, so the project has no place of its own to save to.
    project.definitions()->setText("[Files]\ncmd = c.cmd\n");
    project.commands()->setText("[Command]\n");
    int asked = 0;
    connect(&project, &QProject::saveFileName, this, [&](QProjectFile, QString) {
        ++asked;
        return QString();
    });
    // save() must give up before it asks for a name, as the parts have no folder to go to. The
    // same lack makes backup() fail below.
    QVERIFY(!project.save());
    QCOMPARE(asked, 0);
    QVERIFY(!project.backup());
}

void TestQProject::saveWritesChangedParts()
{
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    writeFile(def, "[Files]\ncmd = c.cmd\nst = c.cns\nsound = c.snd\n");
    writeFile(dir.filePath("c.cmd"), "[Command]\n");
    writeFile(dir.filePath("c.cns"), "[Statedef 0]\n");
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    QStringList asked;
    // The kind is recorded as its number, so one list shows which parts were asked about, which
    // question came and in what order.
    connect(&project, &QProject::canSave, this, [&](QProject*, QProjectFile kind, quint32) {
        asked << QStringLiteral("can %1").arg(int(kind));
        return true;
    });
    connect(&project, &QProject::saveFileName, this, [&](QProjectFile kind, QString) {
        asked << QStringLiteral("name %1").arg(int(kind));
        return dir.filePath("asked.snd");
    });

    // Nothing changed and no sounds: only the definition text is written.
    QVERIFY(project.save());
    QVERIFY(asked.isEmpty());

    project.states(0)->setText("[Statedef 1]\n");
    // Set by hand so that the states count as changed whatever setText() does to the flag.
    project.states(0)->document->setModified(true);
    project.sounds.append();
    QVERIFY(project.save());
    // The states have their file and are asked for permission alone. "c.snd" was named but not
    // there, so the new sounds have no path yet and need a name as well.
    QCOMPARE(asked, (QStringList{"can 4", "can 5", "name 5"}));
    QVERIFY(readFile(dir.filePath("c.cns")).contains("Statedef 1"));
    // The commands were not changed, so they were neither asked about nor written: the file keeps
    // its bare line feed.
    QCOMPARE(readFile(dir.filePath("c.cmd")), QByteArray("[Command]\n"));
    // The archive took the name it was given: the next save asks no name.
    QCOMPARE(project.sounds.fileName, dir.filePath("asked.snd"));
    project.sounds.append();
    asked.clear();
    QVERIFY(project.save());
    QCOMPARE(asked, QStringList{"can 5"});
}

void TestQProject::saveAllAsStageAsksOnlyForSprites()
{
    QTemporaryDir dir;
    QProject project(0, false);
    // A stage keeps its actions in the definition text, so the part for animations has no file of
    // its own here.
    project.definitions()->setText("[Info]\nname = \"S\"\n[BGdef]\nspr = s.sff\n[Begin Action 0]\n0,0, 0,0, 5\n");
    QCOMPARE(project.type(), QProjectType::Stage);
    // Animations, sounds and commands are all filled, so that a save which ignored the project's
    // type would ask for them.
    project.animations.appendAction();
    project.sounds.append();
    project.commands()->setText("[Command]\n");
    QStringList asked;
    connect(&project, &QProject::canSave, this, [&](QProject*, QProjectFile kind, quint32) {
        asked << QString::number(int(kind));
        return true;
    });
    connect(&project, &QProject::saveFileName, this, [&](QProjectFile kind, QString) {
        asked << QString::number(int(kind));
        return dir.filePath(QStringLiteral("part%1").arg(int(kind)));
    });
    QVERIFY(project.saveAllAs(dir.filePath("s.def"), false));
    QVERIFY(asked.isEmpty()); // the archive is empty, and a stage has no other parts to ask for
    QCOMPARE(filesBelow(dir.path()), QStringList{"s.def"});
    // After Save as the project goes on working on the new definition.
    QCOMPARE(project.definitions()->fileName(), dir.filePath("s.def"));
}

void TestQProject::saveFileAsksInOrder()
{
    QTemporaryDir dir;
    QProject project(0, false);
    project.animations.appendAction();
    QStringList asked;
    // Captured by reference, so switching it later changes the answer without a second connection.
    bool allow = false;
    connect(&project, &QProject::canSave, this, [&](QProject* p, QProjectFile kind, quint32 version) {
        asked << QStringLiteral("can %1 %2").arg(int(kind)).arg(version);
        // The sender is checked too: another project would be refused, and the saves below would
        // write nothing.
        return p == &project && allow;
    });
    connect(&project, &QProject::saveFileName, this, [&](QProjectFile kind, QString) {
        asked << QStringLiteral("name %1").arg(int(kind));
        return dir.filePath("new.air");
    });

    // A refusal is an answer and no failure, so the result is true although nothing was written
    // and no name was asked.
    QVERIFY(project.saveFile(QProjectFile::Animations, true, false, 0));
    QCOMPARE(asked, QStringList{"can 2 0"});
    QVERIFY(!QFile::exists(dir.filePath("new.air")));

    allow = true;
    asked.clear();
    QVERIFY(project.saveFile(QProjectFile::Animations, true, false, 0));
    // Permission comes first and the name second. The 0 is the version passed along for
    // animations.
    QCOMPARE(asked, (QStringList{"can 2 0", "name 2"}));
    QVERIFY(QFile::exists(dir.filePath("new.air")));
    QCOMPARE(project.animations.path, dir.filePath("new.air"));

    // A state index outside the list asks nothing.
    asked.clear();
    // No state file is loaded, so index 3 is out of range. That too ends with true and without a
    // question.
    QVERIFY(project.saveFile(QProjectFile::States, true, false, 3));
    QVERIFY(asked.isEmpty());
}

namespace {
// A character whose definition names commands and animations that are not
// on disk, both filled in memory.
bool openUnsavedParts(QProject& project, const QString& def)
{
    // Neither of the two files is written, so open() finds nothing to read and the parts get their
    // contents below. They count as parts of the project that were never saved.
    writeFile(def, "[Files]\ncmd = c.cmd\nanim = c.air\n");
    if (!project.open(def, 0, false, false))
        return false;
    project.animations.appendAction();
    project.commands()->setText("[Command]\nname = \"x\"\n");
    return true;
}
} // namespace

void TestQProject::failedWritesAreReported()
{
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    QProject project(0, false);
    QVERIFY(openUnsavedParts(project, def));

    // A folder where a file should go cannot be replaced by a file.
    QDir().mkpath(dir.filePath("blocked/c.air"));
    // Both names are taken by folders, so two writes fail in one copy.
    QDir().mkpath(dir.filePath("blocked/c.cmd"));
    const int before = project.messages.problems;
    QVERIFY(!project.saveAs(dir.filePath("blocked/"), "c"));
    // The two failures are gathered into a single message that names both files, hence one problem
    // more and not two.
    QCOMPARE(project.messages.problems, before + 1);
    const QString report = textsOf(project.messages).last();
    QVERIFY2(report.contains("c.air") && report.contains("c.cmd"), qPrintable(report));
    // The definition is written even though two parts were not.
    QVERIFY(QFile::exists(dir.filePath("blocked/c.def")));

    // Save as: the name answered for the animations is a folder.
    connect(&project, &QProject::canSave, this, [](QProject*, QProjectFile, quint32) { return true; });
    // The animations get a name that cannot be written, the commands one that could be. If
    // "ok.cmd" appeared, the save would have gone on after the failure.
    connect(&project, &QProject::saveFileName, this, [&](QProjectFile kind, QString) {
        return kind == QProjectFile::Animations ? dir.filePath("blocked/c.air") : dir.filePath("ok.cmd");
    });
    QVERIFY(!project.saveAllAs(dir.filePath("renamed.def"), false));
    QVERIFY(textsOf(project.messages).last().contains("c.air"));
    // What was not written still counts as changed, so it is not lost from the next save.
    QVERIFY(project.animations.modified);
    // Save as stops at the failure and leaves every path as it was.
    QCOMPARE(project.commands()->fileName(), QString());
    QCOMPARE(project.definitions()->fileName(), def);
    QVERIFY(!QFileInfo::exists(dir.filePath("ok.cmd")));
    QVERIFY(!QFileInfo::exists(dir.filePath("renamed.def")));
}

void TestQProject::saveAllAsNamesTheRefusedParts()
{
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    QProject project(0, false);
    QVERIFY(openUnsavedParts(project, def));
    QStringList asked;
    // The animations are refused here, while saveFileName would have answered for them, so a
    // question for their name would show in the list.
    connect(&project, &QProject::canSave, this, [&](QProject*, QProjectFile kind, quint32) {
        asked << QStringLiteral("can %1").arg(int(kind));
        return kind != QProjectFile::Animations;
    });
    connect(&project, &QProject::saveFileName, this, [&](QProjectFile kind, QString) {
        asked << QStringLiteral("name %1").arg(int(kind));
        return dir.filePath(kind == QProjectFile::Commands ? "new/c.cmd" : "new/other");
    });
    QVERIFY(QDir().mkpath(dir.filePath("new")));

    // The refused part is asked no name and stays unwritten; the rest is saved.
    QVERIFY(project.saveAllAs(dir.filePath("new/c.def"), false));
    // The refused animations show up with the permission question alone, the commands with the
    // name question alone.
    QCOMPARE(asked, (QStringList{"can 2", "name 3"}));
    // A refused part is not the same as a cancelled Save as: the save goes through and
    // refusedParts() tells what was left out, by the name in the definition.
    QVERIFY(!project.saveAsCancelled());
    QCOMPARE(project.refusedParts(), QStringList{"c.air"});
    QCOMPARE(filesBelow(dir.filePath("new")), (QStringList{"c.cmd", "c.def"}));
    QCOMPARE(project.definitions()->fileName(), dir.filePath("new/c.def"));
    QCOMPARE(project.commands()->fileName(), dir.filePath("new/c.cmd"));
    // The flag stays up, so the animations can still be saved later.
    QVERIFY(project.animations.modified);
}

void TestQProject::spritesRenamedInEveryKindOfDefinition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("renamed");
    // A different section and key names the sprites in each kind of definition. In all of them the
    // value alone changes, and a comment behind it stays.
    QTest::newRow("character") << "[Files]\nsprite = s.sff ; the sprites\n" << "[Files]\nsprite = new/t.sff ; the sprites\n";
    QTest::newRow("stage") << "[Info]\nname = \"S\"\n[BGdef]\nspr = S.SFF\n" << "[Info]\nname = \"S\"\n[BGdef]\nspr = new/t.sff\n";
    QTest::newRow("storyboard") << "[SceneDef]\nspr = s.sff\n[Scene 0]\n" << "[SceneDef]\nspr = new/t.sff\n[Scene 0]\n";
    QTest::newRow("font") << "[Def]\nfile = s.sff\n" << "[Def]\nfile = new/t.sff\n";
}

void TestQProject::spritesRenamedInEveryKindOfDefinition()
{
    QFETCH(QString, text);
    QFETCH(QString, renamed);
    QTemporaryDir dir;
    writeFile(dir.filePath("p.def"), text.toUtf8());
    // On disk in lower case, as the stage's entry names it in upper case.
    writeFile(dir.filePath("s.sff"), "not an archive");
    QProject project(0, false);
    QVERIFY(project.open(dir.filePath("p.def"), 0, false, false));
    // The path is set without a save, as partRenamed() works on names: the new one comes from the
    // part, the old one from its last argument.
    project.sprites.setPath(dir.filePath("new/t.sff"));
    // The entry is found by the file it leads to and not by its spelling, so "S.SFF" matches
    // "s.sff" as well. It then gets the new path as seen from the definition's folder.
    QVERIFY(project.partRenamed(QProjectFile::Sprites, 0, dir.filePath("s.sff")));
    QCOMPARE(project.definitions()->text(), renamed);
}

void TestQProject::partRenamedFollowsOnlyNamedFiles_data()
{
    QTest::addColumn<QString>("oldFile"); // the states' file before their Save as
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QString>("text");
    // The text as it stands when nothing is renamed, for the rows that expect false.
    const QString named = "[Files]\nCNS = sub\\c.cns ; constants\nst = sub\\c.cns\nst1 = other.st\n";
    QTest::newRow("named with \\ in another case") << "Sub/C.cns" << true
        << "[Files]\nCNS = new/c.cns ; constants\nst = new/c.cns\nst1 = other.st\n";
    QTest::newRow("a loose file") << "loose.cns" << false << named;
    // Old and new path are the same here, so there is nothing to follow.
    QTest::newRow("the same file") << "new/c.cns" << false << named;
}

void TestQProject::partRenamedFollowsOnlyNamedFiles()
{
    QFETCH(QString, oldFile);
    QFETCH(bool, renamed);
    QFETCH(QString, text);
    QTemporaryDir dir;
    QVERIFY(QDir().mkpath(dir.filePath("Sub")) && QDir().mkpath(dir.filePath("new")));
    writeFile(dir.filePath("c.def"), "[Files]\nCNS = sub\\c.cns ; constants\nst = sub\\c.cns\nst1 = other.st\n");
    writeFile(dir.filePath("Sub/C.cns"), "[Statedef 0]\n");
    writeFile(dir.filePath("loose.cns"), "[Statedef 1]\n");
    QProject project(0, false);
    QVERIFY(project.open(dir.filePath("c.def"), 0, false, false));
    // Two keys name "sub\\c.cns" and one names a file that is not there, which leaves a single
    // state.
    QCOMPARE(project.statesCount(), 1);
    QSyntaxTextEditor* states = project.states(0);
    // Saved first, so that the states already lie under their new name when the definition is
    // asked to follow them.
    QVERIFY(states->saveToFile(dir.filePath("new/c.cns"), false, false));
        QCOMPARE(project.partRenamed(QProjectFile::States, 0, dir.filePath(oldFile)), renamed);
    QCOMPARE(project.definitions()->text(), text);
    // A followed name changes the definition's text, so it has to be marked as unsaved; an
    // untouched one must not be.
    QCOMPARE(project.definitions()->document->isModified(), renamed);
}

namespace {

// A character whose every part is on disk and changed in memory.
struct ChangedCharacter
{
    // Builds in a fixed order: files on disk, then open(), then changes in memory, and at last the
    // bytes of the files for changedFiles(). A constructor cannot return a result, so the outcome
    // is left in two flags, which the tests check before they go on.
    explicit ChangedCharacter(const QString& folder) : folder(folder)
    {
        def = folder + "/c.def";
        writeFile(def, "[Files]\ncmd = c.cmd\nst = c.cns\nanim = c.air\nsound = c.snd\nsprite = c.sff\n"
                       "pal1 = c.act\n");
        writeFile(folder + "/c.cmd", "[Command]\n");
        writeFile(folder + "/c.cns", "[Statedef 0]\n");
        writeFile(folder + "/c.air", "[Begin Action 0]\n0,0, 0,0, 5\n");
        writeFile(folder + "/c.act", QByteArray(768, '\x11'));
        {
            QSprites sprites(nullptr, 0, false);
            const QRGBPal colours = spritetest::palette(1);
            sprites.addPalette(colours.bytes(), false, 1, 1);
            spritetest::addSprite(sprites, 0, 0, spritetest::patternImage(8, 8, 1));
            QSounds sounds(0, false, -1, nullptr);
            sounds.append();
            // The earlier result is joined last, so the sounds are saved in any case and one
            // failure of the two is enough to clear the flag.
            fixture = sprites.saveSff(folder + "/c.sff", true, 0, true, false);
            fixture = sounds.save(folder + "/c.snd", false) && fixture;
        }
        ok = project.open(def, 0, false, false);
        project.definitions()->setText("[Files]\ncmd = c.cmd\n; changed\n");
        project.commands()->setText("[Command]\nname = \"x\"\n");
        project.states(0)->setText("[Statedef 1]\n");
        // Raised by hand after setText(), so that these three texts count as changed.
        for (QSyntaxTextEditor* text : {project.definitions(), project.commands(), project.states(0)})
            text->document->setModified(true);
        project.animations.appendAction();
        project.sounds.append();
        spritetest::addSprite(project.sprites, 1, 0, spritetest::patternImage(8, 8, 2));
        // Read after the changes in memory and before a save, so these are the bytes that a failed
        // save has to leave in place.
        for (const char* name : {"c.def", "c.cmd", "c.cns", "c.air", "c.snd", "c.sff", "c.act"})
            before[name] = readFile(folder + "/" + name);
    }

    // The names of the files whose bytes are no longer those written above.
    QStringList changedFiles() const
    {
        QStringList changed;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (readFile(folder + "/" + it.key()) != it.value())
                changed << it.key();
        return changed;
    }

    QString folder, def;
    QProject project{0, false};
    QMap<QString, QByteArray> before;
    bool fixture = false;
    bool ok = false;
};

} // namespace

void TestQProject::fullDiskKeepsEveryFile_data()
{
    QTest::addColumn<QString>("part");
    // One row for each saver, because each writes its file on its own.
    for (const char* part : {"definitions", "commands", "states", "animations", "sounds", "sprites", "palette"})
        QTest::newRow(part) << QString(part);
}

// On a disk that takes the bytes into the buffer and refuses them at the end,
// every saver reports the failure, keeps its modified flag and leaves its file.
void TestQProject::fullDiskKeepsEveryFile()
{
    PARVANE_REQUIRE_FULL_DISK();
    QFETCH(QString, part);
    QTemporaryDir dir;
    ChangedCharacter c(dir.path());
    QVERIFY(c.fixture);
    QVERIFY(c.ok);
    QProject& p = c.project;
    const QString folder = dir.path() + "/";
    // Both start at the value that fails the checks below, so a row whose branch did not run
    // cannot pass.
    bool written = true;
    bool modified = false;
    {
        FullDisk disk;
        if (part == "definitions") {
            written = p.definitions()->save();
            modified = p.definitions()->document->isModified();
        } else if (part == "commands") {
            written = p.commands()->saveToFile(folder + "c.cmd", false, false);
            modified = p.commands()->document->isModified();
        } else if (part == "states") {
            written = p.states(0)->saveToFile(folder + "c.cns", true, false);
            modified = p.states(0)->document->isModified();
        } else if (part == "animations") {
            written = p.animations.save(folder + "c.air", false, false);
            modified = p.animations.modified;
        } else if (part == "sounds") {
            written = p.sounds.save(folder + "c.snd", false);
            modified = p.sounds.modified;
        } else if (part == "sprites") {
            written = p.sprites.saveSff(folder + "c.sff", true, 0, true, false);
            modified = p.sprites.isModified();
        } else {
            written = p.sprites.savePalette(0, folder + "c.act");
            // A palette file has no modified flag of its own, so the common check is met by hand.
            modified = true;
        }
        // Shows that the write did go to the full disk, and went there once; otherwise a saver
        // that did nothing could pass.
        QCOMPARE(disk.targets.size(), 1);
    }
    QVERIFY(!written);
    QVERIFY(modified);
    QCOMPARE(c.changedFiles(), QStringList());
    // The listing also shows that no half-written temporary file was left behind.
    QCOMPARE(filesBelow(dir.path()), (QStringList{"c.act", "c.air", "c.cmd", "c.cns", "c.def", "c.sff", "c.snd"}));
}

// The real QSaveFile on a disk that refuses the last bytes: the save fails at
// the definition, which keeps its text, and nothing else is touched.
void TestQProject::fullDiskProjectSaveKeepsTheDefinition()
{
    QTemporaryDir dir;
    ChangedCharacter c(dir.path());
    QVERIFY(c.fixture);
    QVERIFY(c.ok);
    connect(&c.project, &QProject::canSave, this, [](QProject*, QProjectFile, quint32) { return true; });
    bool saved = true;
    {
        // The limit is meant for the save alone. The braces end it before the files are read and
        // compared.
        FileSizeLimit limit(8);
        if (!limit.ok())
            QSKIP("the file size limit cannot be set here");
        saved = c.project.save();
    }
    QVERIFY(!saved);
    // No part was written after the definition had failed, although every one of them is changed.
    QCOMPARE(c.changedFiles(), QStringList());
    QVERIFY(c.project.definitions()->document->isModified());
    QVERIFY(textsOf(c.project.messages).last().contains("c.def"));

    // Through /dev/full every part is tried after the definition is given up.
    if (!FullDisk::available())
        return;
    FullDisk disk;
    QVERIFY(!c.project.save());
    // One target is recorded, the definition, so the other parts were not written to the disk at
    // all.
    QCOMPARE(disk.targets, QStringList{c.def});
    QCOMPARE(c.changedFiles(), QStringList());
}

void TestQProject::copyKeepsPathsAndFlags()
{
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    // "c.snd" is named but not written. Its sounds are added in memory, so the copy can hold them
    // just if it takes the part and not the file.
    writeFile(def, "[Files]\ncmd = c.cmd\nanim = c.air\nsound = c.snd\nst = c.cns\n");
    writeFile(dir.filePath("c.cmd"), "[Command]\n");
    writeFile(dir.filePath("c.cns"), "[Statedef 0]\n");
    writeFile(dir.filePath("c.air"), "[Begin Action 0]\n0,0, 0,0, 5\n");
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    project.sounds.append();
    project.animations.appendAction();
    // Flags are raised on several parts so that a copy which cleared them, as a real save does,
    // would show in partState().
    project.commands()->document->setModified(true);
    QCOMPARE(project.statesCount(), 1);

    const QStringList before = partState(project);
    // The folder does not exist yet and is made by the copy. The base name comes without its
    // ending and gives "c.def".
    QVERIFY(project.saveAs(dir.filePath("copy/"), "c"));
    QCOMPARE(partState(project), before);
    // The backup goes through the same check as the copy: it too must not move the project to
    // other paths or clear a flag.
    QVERIFY(project.backup());
    QCOMPARE(partState(project), before);
    QCOMPARE(filesBelow(dir.filePath("copy")),
             (QStringList{"c.air", "c.cmd", "c.cns", "c.def", "c.snd"}));
}

// Names leading out of the folder, relative or absolute: the copy and the
// backup hold those files inside, their entries renamed in the copy's
// definition alone, and nothing is written outside.
void TestQProject::namesLeadingOutsideAreCopiedInside()
{
    QTemporaryDir outer;
    const QString folder = outer.filePath("char");
    const QString def = folder + "/c.def";
    // These files lie one level above the character, where the names in the definition lead.
    writeFile(outer.filePath("secret.cmd"), "[Command]\n");
    writeFile(outer.filePath("secret.cns"), "[Statedef 0]\n");
    writeFile(outer.filePath("pals/c1.act"), QByteArray(768, '\x11'));
    // Five ways out of the folder: a step with a backslash, steps hidden behind a sub-folder, an
    // absolute path, a drive letter and a palette in a neighbouring folder. "ok.cns" is the one
    // that stays inside.
    writeFile(def, QByteArray("[Files]\ncmd = ..\\secret.cmd\nst = sub/../../secret.cns\nanim = ") +
                       outer.filePath("abs.air").toUtf8() + "\nsound = C:\\mugen\\x.snd\nst2 = ok.cns\n"
                       "pal1 = ../pals/c1.act\n");
    writeFile(folder + "/ok.cns", "[Statedef 1]\n");
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    QCOMPARE(project.statesCount(), 2); // reading outside the folder is allowed
    // The absolute names are not read, so animations and sounds get contents here. Otherwise the
    // copies would have nothing to write for them.
    project.animations.appendAction();
    project.sounds.append();
    const QString text = project.definitions()->text();

    // Listed before the first write, so that what the backup and the copy add can be told from
    // what was there.
    const QStringList outside = filesBelow(outer.path());
    const int before = project.messages.problems;
    QVERIFY(project.backup());
    QVERIFY(project.saveAs(outer.filePath("char/copy/"), "c"));

    QStringList added = filesBelow(outer.path());
    // What remains in the list was written by the backup or the copy, and has to lie below one of
    // their two folders.
    for (const QString& f : outside)
        added.removeOne(f);
    for (const QString& f : std::as_const(added))
        QVERIFY2(f.startsWith("char/backup/") || f.startsWith("char/copy/"), qPrintable(f));
    QCOMPARE(readFile(outer.filePath("secret.cmd")), QByteArray("[Command]\n"));
    QVERIFY(!QFile::exists(outer.filePath("abs.air")));
    QCOMPARE(project.messages.problems, before);
    // Steps out are dropped, so "../pals/c1.act" becomes "pals/c1.act", and an absolute name keeps
    // its file name alone. Backup and copy have to hold the same seven files.
    const QStringList held{"abs.air", "c.def", "ok.cns", "pals/c1.act", "secret.cmd", "secret.cns", "x.snd"};
    QCOMPARE(filesBelow(onlyStamp(folder)), held);
    QCOMPARE(filesBelow(folder + "/copy"), held);
    QVERIFY(readFile(folder + "/copy/secret.cns").contains("[Statedef 0]"));
    QCOMPARE(readFile(folder + "/copy/pals/c1.act"), QByteArray(768, '\x11'));
    // The copy's definition names them where they lie; the project's stays.
    ProjectInfo copied;
    QString name;
    // The copy's text is read by the same reader that serves the project, so the names are
    // compared as an open would find them.
    DefinitionFiles::read(QString::fromUtf8(readFile(folder + "/copy/c.def")), copied, name);
    QCOMPARE(copied.commands, QStringLiteral("secret.cmd"));
    QCOMPARE(copied.states, (QStringList{"secret.cns", "ok.cns"}));
    QCOMPARE(copied.animation, QStringLiteral("abs.air"));
    QCOMPARE(copied.sound, QStringLiteral("x.snd"));
    QCOMPARE(copied.palettes.value(1), QStringLiteral("pals/c1.act"));
    // The new names belong to the copies. The open project keeps its text and is not marked as
    // changed.
    QCOMPARE(project.definitions()->text(), text);
    QVERIFY(!project.definitions()->document->isModified());
}

void TestQProject::backupsInOneSecondGetFoldersOfTheirOwn_data()
{
    QTest::addColumn<bool>("onLoad");
    QTest::newRow("backup") << false;
    QTest::newRow("backup on load") << true;
}

void TestQProject::backupsInOneSecondGetFoldersOfTheirOwn()
{
    QFETCH(bool, onLoad);
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    writeFile(def, "[Files]\nst = c.cns\n");
    writeFile(dir.filePath("c.cns"), loadingStates);
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    // Three in a row: at most one change of second among them.
    for (int i = 0; i < 3; ++i)
        QVERIFY(onLoad ? project.open(def, 0, true, true) : project.backup());
    // Links and files would not be backups, so folders alone are listed, sorted by name.
    const QStringList stamps = QDir(dir.filePath("backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QCOMPARE(stamps.size(), 3);
    for (const QString& stamp : stamps) {
        // Every folder has to be complete: a later backup must not have written into an earlier
        // one.
        QCOMPARE(filesBelow(dir.filePath("backup/" + stamp)), (QStringList{"c.cns", "c.def"}));
        // Takes off a number such as " (2)". What is left must be a folder of its own, since a
        // number is given just when the plain name is taken.
        const QString base = QString(stamp).remove(QRegularExpression(" \\(\\d\\)$"));
        QVERIFY2(stamp == base || stamps.contains(base), qPrintable(stamp));
    }
    // Three backups with one change of second put at least two into the same second, so one folder
    // ends in " (2)". Without a change the third would end in " (3)".
    QVERIFY2(stamps.filter(QRegularExpression(" \\(2\\)$")).size() >= 1, qPrintable(stamps.join(", ")));
    QCOMPARE(project.messages.problems, 0);
}

void TestQProject::backupFolderThatIsALinkIsRefused_data()
{
    QTest::addColumn<bool>("onLoad");
    QTest::addColumn<QString>("target");  // where "backup" points, below the test's folder
    QTest::newRow("backup, link outside") << false << "elsewhere";
    QTest::newRow("backup on load, link outside") << true << "elsewhere";
    // The link's target does not exist, so a plain question whether "backup" exists would say no.
    // The link itself has to be noticed.
    QTest::newRow("backup, dangling link") << false << "missing";
    // A link is refused even when it leads back into the project's own folder.
    QTest::newRow("backup, link inside") << false << "char/kept";
}

// A "backup" that is a link would take every part wherever it points: the
// backup is refused with a message, and a backup on load still opens.
void TestQProject::backupFolderThatIsALinkIsRefused()
{
    QFETCH(bool, onLoad);
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString folder = dir.filePath("char");
    const QString def = folder + "/c.def";
    writeFile(def, "[Files]\nst = c.cns\n");
    writeFile(folder + "/c.cns", loadingStates);
    QVERIFY(QDir().mkpath(dir.filePath("elsewhere")));
    QVERIFY(QDir().mkpath(folder + "/kept"));
    // The link is made before the project is opened, in the place where the backup folder would
    // go. Its target is given as a full path.
    QVERIFY(QFile::link(dir.filePath(target), folder + "/backup"));
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    const int before = project.messages.problems;
    // The two ways differ in their result: backup() has nothing else to do and fails, while open()
    // still loads the project and just leaves out the backup.
    if (onLoad)
        QVERIFY(project.open(def, 0, true, true));
    else
        QVERIFY(!project.backup());
    // One problem more in both cases, so the refusal is told once and not for every part.
    QCOMPARE(project.messages.problems, before + 1);
    QStringList told;
    for (int row = 0; row < project.messages.rowCount(); ++row)
        told << project.messages.index(row).data().toString();
    QCOMPARE(told.filter("is a link or leads outside the project folder: no backup was made").size(), 1);
    QCOMPARE(filesBelow(dir.filePath("elsewhere")), QStringList());
    QCOMPARE(filesBelow(folder + "/kept"), QStringList());
    // Nothing was made through the dangling link either.
    QVERIFY(!QFileInfo::exists(dir.filePath("missing")));
}

void TestQProject::copiesHoldOnlyThePartsThereAre()
{
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    // A character whose sounds, animations, commands and sprites are named but absent.
    writeFile(def, "[Files]\ncmd = c.cmd\nst = c.cns\nanim = c.air\nsound = c.snd\nsprite = c.sff\n");
    writeFile(dir.filePath("c.cns"), "[Statedef 0]\n");
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    // Four named parts have neither a file nor contents. Writing them out would put empty files
    // into the backup.
    QVERIFY(project.backup());
    QCOMPARE(filesBelow(onlyStamp(dir.path())), (QStringList{"c.cns", "c.def"}));
    QVERIFY(project.saveAs(dir.filePath("copy/"), "c"));
    QCOMPARE(filesBelow(dir.filePath("copy")), (QStringList{"c.cns", "c.def"}));
    // A part added since is one the project has.
    project.sounds.append();
    // The file "c.snd" is still absent beside the definition; the sounds in memory are now reason
    // enough to write it.
    QVERIFY(project.saveAs(dir.filePath("later/"), "c"));
    QCOMPARE(filesBelow(dir.filePath("later")), (QStringList{"c.cns", "c.def", "c.snd"}));
}

void TestQProject::copiesHoldEveryNamedFile_data()
{
    QTest::addColumn<quint32>("version");
    QTest::addColumn<bool>("editedPaletteCopied"); // the archive holds the palette files' colours
    // In a 1.01 archive the colours edited here belong to the palette file, so the copy writes
    // them. In a 2.00 archive the file goes over as it is.
    QTest::newRow("SFF 1.01") << QSprites::Version101 << true;
    QTest::newRow("SFF 2.00") << QSprites::Version200 << false;
}

void TestQProject::copiesHoldEveryNamedFile()
{
    QFETCH(quint32, version);
    QFETCH(bool, editedPaletteCopied);
    QTemporaryDir dir;
    const QString def = dir.filePath("c.def");
    // "movelist" names the command file again: the copy keeps its unsaved edit.
    writeFile(def, "[Files]\ncmd = c.cmd\npal1 = a.act\npal3 = Sub\\B.act\nai = c.ai\nmovelist = c.cmd\n"
                   "pal2 = missing.act\n[Arcade]\nintro.storyboard = story/intro.def\n");
    writeFile(dir.filePath("c.cmd"), "[Command]\n");
    QByteArray act(768, '\0');
    act[3] = char(200);
    writeFile(dir.filePath("a.act"), act);
    // On disk in lower case, while the definition says "Sub\\B.act". The copy takes the spelling
    // of the definition, so its list below shows "Sub/B.act".
    writeFile(dir.filePath("sub/b.act"), "not a palette");
    writeFile(dir.filePath("c.ai"), "ai bytes");
    // The storyboard and what it names: its archive beside it, a sound up
    // in the character's folder, a font of the engine's that is not there.
    writeFile(dir.filePath("story/intro.def"),
              "[SceneDef]\nspr = intro.sff\nsnd = ../c.snd\nfont0 = f-6x9.fnt\n[Scene 0]\nbgm = theme.mp3\n");
    writeFile(dir.filePath("story/intro.sff"), "sprites");
    writeFile(dir.filePath("story/theme.mp3"), "music");
    writeFile(dir.filePath("c.snd"), "sounds");
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    // Set after opening, as the version decides how the palettes are copied and there is no
    // archive here to take it from.
    project.sprites.setVersion(version);
    const int first = project.sprites.findPalette(0, 1, 1);
    // Looked at before the cast to uint, since -1 would become an index out of range.
    QVERIFY(first >= 0);
    QRGBPal edited;
    std::memcpy(edited.bytes(), project.sprites.paletteData(uint(first)), QRGBPal::Bytes);
    edited[1] = QRGBA(1, 2, 3, 255);
    project.sprites.setPaletteData(uint(first), edited.bytes());
    // An edit through the cursor marks the document as changed, the way typing does. It is not
    // saved, so the copy has to take it from memory.
    QTextCursor(project.commands()->document).insertText("; edited\n");

    QVERIFY(project.saveAs(dir.filePath("copy/"), "c"));
    const QString copy = dir.filePath("copy/");
    // Every named file there is beside the original, as the storyboard names them.
    QCOMPARE(filesBelow(copy), (QStringList{"Sub/B.act", "a.act", "c.ai", "c.cmd", "c.def", "c.snd",
                                            "story/intro.def", "story/intro.sff", "story/theme.mp3"}));
    for (const char* name : {"story/intro.def", "story/intro.sff", "story/theme.mp3", "c.snd"})
        QCOMPARE(readFile(copy + QLatin1String(name)), readFile(dir.filePath(QLatin1String(name))));
    QCOMPARE(readFile(copy + "Sub/B.act"), QByteArray("not a palette"));
    QCOMPARE(readFile(copy + "c.ai"), QByteArray("ai bytes"));
    // The command file is named twice. If the second name copied the file from disk, it would
    // overwrite the edited text written for the first.
    QVERIFY(readFile(copy + "c.cmd").contains("; edited"));
    QRGBPal copied;
    QVERIFY(project.sprites.loadPalette(copy + "a.act", copied.bytes()));
    QCOMPARE(copied[1].rgb() == QRGB(1, 2, 3), editedPaletteCopied);
    // The two checks belong together: either the edited colour is in the file and its bytes differ
    // from the original, or the file is the original byte for byte.
    QCOMPARE(readFile(copy + "a.act") == act, !editedPaletteCopied);
}

void TestQProject::backupAfterSaveAsHoldsEveryState()
{
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    QTemporaryDir dir;
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, false));
    const int states = project.statesCount();
    // With no states the loops below would check nothing and pass, so one at least is required.
    QVERIFY(states >= 1);
    connect(&project, &QProject::canSave, this, [](QProject*, QProjectFile, quint32) { return true; });
    // A version dialog that answers nothing would cancel the whole Save as.
    connect(&project, &QProject::spritesVersionToSave, this, [](quint32 version) { return version; });
    // Every part in the new folder, the states under new names, which the
    // new text gives them.
    QStringList stateNames;
    // The names are taken before the Save as, which gives the states new ones.
    for (int i = 0; i < states; ++i)
        stateNames << QFileInfo(project.states(i)->fileName()).fileName();
    int nextState = 0;
    connect(&project, &QProject::saveFileName, this, [&](QProjectFile kind, QString) {
        switch (kind) {
        case QProjectFile::Sprites: return dir.filePath("kfm.sff");
        case QProjectFile::Animations: return dir.filePath("kfm.air");
        case QProjectFile::Commands: return dir.filePath("kfm.cmd");
        case QProjectFile::Sounds: return dir.filePath("kfm.snd");
        // Each question for a state takes the next name, so the answers follow the order in which
        // the states are saved.
        case QProjectFile::States: return dir.filePath("saved-" + stateNames.value(nextState++));
        default: return QString();
        }
    });
    QVERIFY(project.saveAllAs(dir.filePath("kfm.def"), false));
    QVERIFY(project.backup());
    const QStringList files = filesBelow(onlyStamp(dir.path()));
    // The backup goes by the names in the new definition. A state whose entry had kept its old
    // name would be absent here.
    for (const QString& name : stateNames)
        QVERIFY2(files.contains("saved-" + name), qPrintable(files.join(", ")));
    QVERIFY2(files.contains("saved-kfm.cns"), qPrintable(files.join(", ")));
}

QTEST_MAIN(TestQProject)
#include "tst_qproject.moc"
