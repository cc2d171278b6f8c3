// Project > Save as in the whole main window, on copies of the sample
// character and small fixtures: the copy holds every file its definition
// names, two files planned for one place are refused before anything is
// written, a name leading out of the new folder is asked about, and a Save
// as that fails midway leaves the archive's pixels and palettes as they were.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/definitionfiles.h"
#include "project/projectpaths.h"
#include "project/qproject.h"
#include "tests/editors/sprites/savesprscript.h"
#include "tests/interface/oldcharacter.h"
#include "tests/project/projecttestsupport.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QDir>
#include <QListView>
#include <QtTest>

namespace {
QInterface* controller()
{
    return QInterface::instance();
}

using projecttest::filesBelow;

// The names a definition file gives, with those of the definitions it names
// (storyboards), each as the path it leads to.
QStringList namedFiles(const QString& definition, int depth = 0)
{
    ProjectInfo info;
    QString name;
    DefinitionFiles::read(QString::fromLatin1(readFile(definition)), info, name);
    const QString folder = QFileInfo(definition).absolutePath();
    QStringList names = info.palettes.values() + info.states + info.others + info.definitions;
    names << info.sprite << info.animation << info.sound << info.commands;
    QStringList paths;
    for (const QString& named : std::as_const(names)) {
        if (!named.isEmpty())
            paths << QDir::cleanPath(folder + QLatin1Char('/') + ProjectPaths::normalized(named));
    }
    for (const QString& other : std::as_const(info.definitions)) {
        if (depth < 2)
            paths += namedFiles(ProjectPaths::readPath(folder, other), depth + 1);
    }
    return paths;
}

// What the archive shows: every sprite's pixels in colour, its format and
// palette, and every palette's colours.
QStringList content(const QSprites& sprites)
{
    QStringList shown;
    for (int i = 0; i < sprites.count(); ++i) {
        const QImage image = sprites.image(uint(i)).convertToFormat(QImage::Format_ARGB32);
        shown << QStringLiteral("%1 %2 %3 %4")
                     .arg(i)
                     .arg(int(sprites.size(uint(i)).imageFormat()))
                     .arg(sprites.info(uint(i)).palette)
                     .arg(QString::fromLatin1(spritetest::pixels(image).toHex()));
    }
    for (int p = 0; p < sprites.paletteCount(); ++p)
        shown << QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(sprites.paletteData(uint(p))),
                                                QRGBPal::Bytes)
                                         .toHex());
    return shown;
}
}  // namespace

class TstMainWindowCopies : public QObject, WindowFixture
{
    Q_OBJECT
    QString definition;
    QProject* project() { return controller()->project(); }

    // The sample character's copy, changed by change before it is opened.
    void openCopy(const QString& kfm, const std::function<void(const QString& folder)>& change = {})
    {
        QVERIFY(prepare());
        definition = copyProject(kfm, QStringLiteral("kfm"));
        QVERIFY(!definition.isEmpty());
        start();
        showWindow();
        QMugenModel::instance()->value(QStringLiteral("backup_onload")) = false;
        QMugenModel::instance()->value(QStringLiteral("ask_save_palettes")) = true;
        if (change)
            change(QFileInfo(definition).absolutePath());
        controller()->openProject(definition);
        QCOMPARE(project()->definitions()->fileName(), definition);
    }
    // Adds lines to the definition's "[Files]" section.
    void addFiles(const QByteArray& lines)
    {
        QByteArray text = readFile(definition);
        text.replace("[Files]\r\n", "[Files]\r\n" + lines);
        writeFile(definition, text);
    }
    // Answers Project > Save as to folder: the definition, not UTF-8, the
    // archive's version, then the parts' names (empty: their own file names).
    void answerSaveAs(const QString& folder, const QString& version, const QStringList& parts)
    {
        prompt->fileNames << folder + QStringLiteral("/kfm.def");
        prompt->buttons << QMessageBox::No;
        prompt->dialogs << answerSaveSpr(version, nullptr);
        for (const QString& part : parts)
            prompt->fileNames << folder + QLatin1Char('/') + part;
    }

private slots:
    void cleanup() { reset(); }

    void saveAsHoldsEveryNamedFile();
    void twoFilesForOnePlaceRefused();
    void nameLeadingOutsideAsked_data();
    void nameLeadingOutsideAsked();
    void failedConversionKeepsTheContent();
    void backupOfFilesOutsideLoadsBack();
};

// An SFF 2.00 character whose twelve palette files lie in a folder of their
// own, with an "ai" file and two storyboards: the copy holds each file its
// definition names, and the palette files as they are.
void TstMainWindowCopies::saveAsHoldsEveryNamedFile()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QStringList keys;
    openCopy(kfm, [&](const QString& own) {
        QByteArray lines;
        for (int n = 1; n <= 12; ++n) {
            QByteArray act(768, '\0');
            for (int i = 0; i < act.size(); ++i)
                act[i] = char(i * n);
            writeFile(own + QStringLiteral("/Colors/kfm%1.act").arg(n), act);
            lines += QStringLiteral("pal%1 = Colors\\kfm%1.act\r\n").arg(n).toLatin1();
        }
        writeFile(own + QStringLiteral("/kfm.ai"), "hints");
        addFiles(lines);
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(project()->sprites.version(), QSprites::Version200);
    const QString own = QFileInfo(definition).absolutePath();
    const QString copy = folder->file(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(copy));
    answerSaveAs(copy, QStringLiteral("mugen10"), {"kfm.sff", "kfm.air", "kfm.cmd", "kfm.cns", "kfm.snd"});
    trigger("file_saveas");
    QCOMPARE(project()->definitions()->fileName(), copy + QStringLiteral("/kfm.def"));
    QVERIFY2(!prompt->kinds().contains(QStringLiteral("warning")), qPrintable(prompt->kinds().join(", ")));

    // File by file: whatever the copy's definition names that the original
    // has (not the engine's common states, nor the storyboards' music), the
    // copy holds.
    const QStringList named = namedFiles(copy + QStringLiteral("/kfm.def"));
    QCOMPARE(named.size(), 25);
    int held = 0;
    for (const QString& file : named) {
        QVERIFY2(file.startsWith(copy + QLatin1Char('/')), qPrintable(file));
        const QString original = own + file.mid(copy.size());
        QCOMPARE(QFileInfo(file).isFile(), QFileInfo(original).isFile());
        held += QFileInfo(file).isFile() ? 1 : 0;
    }
    QCOMPARE(held, 22);
    for (int n = 1; n <= 12; ++n)
        QCOMPARE(readFile(copy + QStringLiteral("/Colors/kfm%1.act").arg(n)),
                 readFile(own + QStringLiteral("/Colors/kfm%1.act").arg(n)));
    for (const char* name : {"kfm.ai", "intro.def", "intro.sff", "ending.def", "ending.sff"})
        QCOMPARE(readFile(copy + QLatin1Char('/') + QLatin1String(name)),
                 readFile(own + QLatin1Char('/') + QLatin1String(name)));
}

// Two state files of one name in two folders, both asked into the new
// folder under that name: refused, naming both, before any write.
void TstMainWindowCopies::twoFilesForOnePlaceRefused()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCopy(kfm, [&](const QString& own) {
        writeFile(own + QStringLiteral("/sub1/extra.cns"), "[Statedef 5000]\r\ntype = S\r\n");
        writeFile(own + QStringLiteral("/sub2/extra.cns"), "[Statedef 6000]\r\ntype = S\r\n");
        addFiles("st2 = sub1/extra.cns\r\nst3 = sub2/extra.cns\r\n");
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(project()->statesCount(), 3);
    const QString before = project()->definitions()->text();
    const QString copy = folder->file(QStringLiteral("copy"));
    QVERIFY(QDir().mkpath(copy));
    prompt->calls.clear();
    answerSaveAs(copy, QStringLiteral("mugen10"),
                 {"kfm.sff", "kfm.air", "kfm.cmd", "extra.cns", "extra.cns", "kfm.cns", "kfm.snd"});
    trigger("file_saveas");

    const PromptCall told = prompt->calls.last();
    QCOMPARE(told.kind, QStringLiteral("warning"));
    QVERIFY2(told.text.contains(QStringLiteral("sub1/extra.cns and sub2/extra.cns would both be written to %1")
                                    .arg(QDir::toNativeSeparators(copy + QStringLiteral("/extra.cns")))),
             qPrintable(told.text));
    QVERIFY(filesBelow(copy).isEmpty());
    QCOMPARE(project()->definitions()->fileName(), definition);
    QCOMPARE(project()->definitions()->text(), before);
}

void TstMainWindowCopies::nameLeadingOutsideAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("entry"); // what the new definition then says, empty when none was written
    QTest::newRow("Yes: copied into the new folder") << int(QMessageBox::Yes) << "pal1 = shared-pal/kfm1.act";
    QTest::newRow("No: named where it lies") << int(QMessageBox::No) << "pal1 = ../../shared-pal/kfm1.act";
    QTest::newRow("Cancel: nothing written") << int(QMessageBox::Cancel) << "";
}

// "pal1 = ../shared-pal/kfm1.act": the folder beside the new one holds a
// file of that name, which Save as never replaces.
void TstMainWindowCopies::nameLeadingOutsideAsked()
{
    QFETCH(int, answer);
    QFETCH(QString, entry);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCopy(kfm, [&](const QString&) {
        writeFile(folder->file(QStringLiteral("shared-pal/kfm1.act")), QByteArray(768, '\x21'));
        writeFile(folder->file(QStringLiteral("out/shared-pal/kfm1.act")), "someone else's");
        addFiles("pal1 = ../shared-pal/kfm1.act\r\n");
    });
    if (QTest::currentTestFailed())
        return;
    const QString copy = folder->file(QStringLiteral("out/new"));
    QVERIFY(QDir().mkpath(copy));
    prompt->calls.clear();
    answerSaveAs(copy, QStringLiteral("mugen10"), {"kfm.sff", "kfm.air", "kfm.cmd", "kfm.cns", "kfm.snd"});
    prompt->buttons << QMessageBox::StandardButton(answer);
    trigger("file_saveas");

    const QStringList questions = prompt->kinds().filter(QStringLiteral("question"));
    QCOMPARE(questions.size(), 2); // UTF-8, then the file outside
    const PromptCall asked = *std::find_if(prompt->calls.crbegin(), prompt->calls.crend(),
                                           [](const PromptCall& call) { return call.kind == "question"; });
    QVERIFY2(asked.text.contains(QStringLiteral("../shared-pal/kfm1.act")), qPrintable(asked.text));
    QCOMPARE(readFile(folder->file(QStringLiteral("out/shared-pal/kfm1.act"))), QByteArray("someone else's"));
    QCOMPARE(readFile(folder->file(QStringLiteral("shared-pal/kfm1.act"))), QByteArray(768, '\x21'));
    if (entry.isEmpty()) {
        QVERIFY(filesBelow(copy).isEmpty());
        QCOMPARE(project()->definitions()->fileName(), definition);
        return;
    }
    QVERIFY2(readFile(copy + QStringLiteral("/kfm.def")).contains(entry.toLatin1() + "\r\n"),
             qPrintable(readFile(copy + QStringLiteral("/kfm.def"))));
    QCOMPARE(QFileInfo::exists(copy + QStringLiteral("/shared-pal/kfm1.act")), answer == QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        QCOMPARE(readFile(copy + QStringLiteral("/shared-pal/kfm1.act")), QByteArray(768, '\x21'));
    // Reopened, the copy reads the palette file its definition names.
    QProject reread(0, false);
    QVERIFY(reread.open(copy + QStringLiteral("/kfm.def"), 0, false, false));
    QCOMPARE(reread.messages.problems, 1); // common1.cns lies in the engine's data folder
}

// An SFF 2.01 character (a true-colour sprite, a portrait on colours of its
// own) saved as 1.01, the command file failing: the archive keeps its
// version, its pixels and palettes, and its undo steps.
void TstMainWindowCopies::failedConversionKeepsTheContent()
{
    PARVANE_REQUIRE_FULL_DISK();
    QVERIFY(prepare());
    start();
    showWindow();
    definition = folder->file(QStringLiteral("new/new.def"));
    writeFile(definition, "[Info]\r\nname = \"New\"\r\n\r\n[Files]\r\nsprite = new.sff\r\ncmd = new.cmd\r\n");
    writeFile(folder->file(QStringLiteral("new/new.cmd")), "[Command]\r\nname = \"x\"\r\ncommand = a\r\n");
    {
        QSprites sprites(nullptr, 0, false);
        const int character = sprites.addPalette(spritetest::palette(1).bytes(), false, 1, 1);
        const int own = sprites.addPalette(spritetest::palette(6).bytes(), false, 9000, 0);
        spritetest::addSprite(sprites, 0, 0, spritetest::patternImage(8, 6, 1), quint16(character));
        spritetest::addSprite(sprites, 9000, 0, spritetest::patternImage(10, 7, 2), quint16(own));
        QImage colour(6, 5, QImage::Format_RGB32);
        for (int y = 0; y < colour.height(); ++y) {
            for (int x = 0; x < colour.width(); ++x)
                colour.setPixel(x, y, qRgb(x * 40, y * 50, 200 - x * y));
        }
        spritetest::addSprite(sprites, 5, 0, colour, 0);
        QVERIFY(sprites.saveSff(folder->file(QStringLiteral("new/new.sff")), true, QSprites::Version201, true, false));
    }
    QMugenModel::instance()->value(QStringLiteral("backup_onload")) = false;
    controller()->openProject(definition);
    QSprites& sprites = project()->sprites;
    QCOMPARE(sprites.count(), 3);
    QCOMPARE(sprites.version(), QSprites::Version201);
    const QStringList before = content(sprites);
    const int steps = sprites.undoStack()->count();
    const QString copy = folder->file(QStringLiteral("old"));
    QVERIFY(QDir().mkpath(copy));

    prompt->fileNames << copy + QStringLiteral("/new.def");
    prompt->buttons << QMessageBox::No;
    prompt->dialogs << answerSaveSpr(QStringLiteral("mugenBT"), nullptr);
    prompt->fileNames << copy + QStringLiteral("/new.sff") << copy + QStringLiteral("/new.cmd");
    {
        FailingFiles full({QStringLiteral("new.cmd")});
        trigger("file_saveas");
    }
    QCOMPARE(prompt->calls.last().kind, QStringLiteral("warning"));
    // No file took its place: the archive written before the failure neither.
    QVERIFY(filesBelow(copy).isEmpty());
    QCOMPARE(project()->definitions()->fileName(), definition);
    QCOMPARE(sprites.version(), QSprites::Version201);
    QCOMPARE(sprites.path(), folder->file(QStringLiteral("new/new.sff")));
    QVERIFY(!sprites.isModified());
    QCOMPARE(content(sprites), before);
    QCOMPARE(sprites.undoStack()->count(), steps);
    // Nothing says the portrait was fitted: it was not.
    QVERIFY(projecttest::textsOf(project()->messages).filter(QStringLiteral("Sprite 9000,0")).isEmpty());

    // Saved again with the disk back, the conversion happens once.
    prompt->calls.clear();
    prompt->fileNames << copy + QStringLiteral("/new.def");
    prompt->buttons << QMessageBox::No;
    prompt->dialogs << answerSaveSpr(QStringLiteral("mugenBT"), nullptr);
    prompt->fileNames << copy + QStringLiteral("/new.sff") << copy + QStringLiteral("/new.cmd");
    trigger("file_saveas");
    QCOMPARE(project()->definitions()->fileName(), copy + QStringLiteral("/new.def"));
    QCOMPARE(sprites.version(), QSprites::Version101);
    QCOMPARE(sprites.undoStack()->count(), steps + 1);
    QVERIFY(content(sprites) != before);
    sprites.undo();
    QCOMPARE(content(sprites).mid(0, 3), before.mid(0, 3));
}

// File > Backup holds a palette file named outside the project's folder,
// its entry renamed in the backup alone; Load backup reads it there and
// names it where it lies again, so Save writes it back to its own file.
void TstMainWindowCopies::backupOfFilesOutsideLoadsBack()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QByteArray act(768, '\0');
    for (int i = 0; i < act.size(); ++i)
        act[i] = char(i * 3);
    openCopy(kfm, [&](const QString& own) {
        makeOldCharacter(definition, {}, "pal1 = ../shared-pal/kfm1.act\r\n");
        writeFile(folder->file(QStringLiteral("shared-pal/kfm1.act")), act);
        Q_UNUSED(own)
    });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(project()->sprites.version(), QSprites::Version101);
    const QString text = project()->definitions()->text();
    trigger("file_backup");
    const QString own = QFileInfo(definition).absolutePath();
    const QString backup = QDir(own + QStringLiteral("/backup"))
                               .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)
                               .value(0)
                               .absoluteFilePath();
    QVERIFY(!backup.isEmpty());
    QCOMPARE(readFile(backup + QStringLiteral("/shared-pal/kfm1.act")), act);
    QVERIFY(readFile(backup + QStringLiteral("/kfm.def")).contains("pal1 = shared-pal/kfm1.act\r\n"));
    QCOMPARE(project()->definitions()->text(), text);

    // The palette changed on disk since; the backup brings back its colours.
    writeFile(folder->file(QStringLiteral("shared-pal/kfm1.act")), QByteArray(768, '\x55'));
    prompt->dialogs << [](QDialog* chooser) {
        auto* list = chooser->findChild<QListView*>(QStringLiteral("listView"));
        list->setCurrentIndex(list->model()->index(0, 0));
        return int(QDialog::Accepted);
    };
    trigger("file_load_backup");
    QCOMPARE(project()->definitions()->fileName(), definition);
    QCOMPARE(project()->definitions()->text(), text);
    prompt->buttons << QMessageBox::Yes; // the palettes into their files
    trigger("file_save");
    QCOMPARE(readFile(folder->file(QStringLiteral("shared-pal/kfm1.act"))).mid(3), act.mid(3));
    QVERIFY(!QFileInfo::exists(own + QStringLiteral("/shared-pal/kfm1.act")));
}

QTEST_MAIN(TstMainWindowCopies)
#include "tst_mainwindowcopies.moc"
