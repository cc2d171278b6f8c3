// The character palettes of SFF 1.01 in the whole main window: palette files
// numbered by their keys, however many of them are missing, in loading,
// Save's palette question, its writes and the backup; and a portrait on
// colours of its own fitted to palette 1,1 when the sprites are saved as 1.01.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "project/qproject.h"
#include "services/errordlg.h"
#include "sprites/palettes/qrgbpalette.h"
#include "tests/editors/sprites/savesprscript.h"
#include "tests/interface/oldcharacter.h"
#include "tests/project/projecttestsupport.h"
#include "tests/sprites/spritetestutil.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
QInterface* controller()
{
    return QInterface::instance();
}

// The colours of a palette file, or of an archive's palette.
QByteArray coloursOf(const QString& file)
{
    QRGBPal colours;
    return QRGBPalette(&colours).load(file) ? QByteArray(reinterpret_cast<const char*>(colours.bytes()), QRGBPal::Bytes)
                                            : QByteArray();
}

QByteArray coloursOf(const QSprites& sprites, int number)
{
    const int palette = sprites.findPalette(0, 1, qint16(number));
    const uchar* colours = palette >= 0 ? sprites.paletteData(uint(palette)) : nullptr;
    return colours ? QByteArray(reinterpret_cast<const char*>(colours), QRGBPal::Bytes) : QByteArray();
}

// Entries 1 to 255 (an ACT file keeps no alpha, so entry 0 reads back opaque).
QByteArray opaquePart(const QByteArray& colours)
{
    return colours.mid(4);
}

// What the engine draws a sprite of an SFF 1.01 character with, when its
// definition names palette files: "the selected palette file" or "its own
// colours", as the engine's verdicts in data/portrait-verdicts.md say.
QString engineDraws(const QString& sprite)
{
    QFile table(QFINDTESTDATA("data/portrait-verdicts.md"));
    if (!table.open(QIODevice::ReadOnly))
        return QString();
    QString verdict;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QStringList cells = QString::fromUtf8(line).split(QLatin1Char('|'));
        // | archive | palette files | sprite | in the file | pal.defaults | drawn on | draws it with |
        if (cells.size() < 8 || cells.at(1).trimmed() != QLatin1String("SFF 1.01")
            || cells.at(2).trimmed() != QLatin1String("pal1 to pal6") || cells.at(3).trimmed() != sprite)
            continue;
        // Every row of the sprite must agree: the rule holds whatever its table and flag.
        const QString drawn = cells.at(7).trimmed();
        if (!verdict.isEmpty() && verdict != drawn)
            return QStringLiteral("rows disagree");
        verdict = drawn;
    }
    return verdict;
}

// The sprite's opaque pixels drawn with palette index palette (-1: its own).
QList<QRgb> drawn(const QSprites& sprites, int sprite, int palette)
{
    const QImage indexes = sprites.image(uint(sprite));
    const QImage shown = sprites.image(uint(sprite), palette).convertToFormat(QImage::Format_RGB32);
    QList<QRgb> pixels;
    for (int y = 0; y < indexes.height(); ++y) {
        for (int x = 0; x < indexes.width(); ++x) {
            if (indexes.pixelIndex(x, y) != 0)
                pixels << (shown.pixel(x, y) & 0xFFFFFFu);
        }
    }
    return pixels;
}
}  // namespace

class TstMainWindowCharPalettes : public QObject, WindowFixture
{
    Q_OBJECT
    QString definition;
    QProject* project() { return controller()->project(); }

    // The sample character's copy made an SFF 1.01 character whose first
    // palette file is missing: "pal1 = missing.act", then kfm2.act and
    // kfm3.act holding the archive's palettes 1,2 and 1,3.
    void openCharacterMissingItsFirstPalette(const QString& kfm)
    {
        QVERIFY(prepare());
        definition = copyProject(kfm, QStringLiteral("kfm"));
        QVERIFY(!definition.isEmpty());
        start();
        showWindow();
        makeOldCharacter(definition, {2, 3}, "pal1 = missing.act\r\npal2 = kfm2.act\r\npal3 = kfm3.act\r\n");
        if (QTest::currentTestFailed())
            return;
        const QString own = QFileInfo(definition).absolutePath();
        QVERIFY(coloursOf(own + QStringLiteral("/kfm2.act")) != coloursOf(own + QStringLiteral("/kfm3.act")));
        QMugenModel::instance()->value(QStringLiteral("backup_onload")) = false;
        QMugenModel::instance()->value(QStringLiteral("ask_save_palettes")) = true;
        controller()->openProject(definition);
        QCOMPARE(project()->definitions()->fileName(), definition);
        QCOMPARE(project()->sprites.version(), QSprites::Version101);
        QVERIFY(!project()->sprites.isModified());
    }

    // A small SFF 2.00 character: sprite 0,0 on palette 1,1, and its portrait
    // 9000,0 on a palette of its own whose entry k shows entry 256 - k of 1,1.
    void openCharacterWithOwnPortraitColours()
    {
        QVERIFY(prepare());
        start();
        showWindow();
        definition = folder->file(QStringLiteral("small/small.def"));
        writeFile(definition, "[Info]\r\nname = \"Small\"\r\n\r\n[Files]\r\nsprite = small.sff\r\n");
        QRGBPal colours;
        for (int i = 1; i < QRGBPal::Count; ++i)
            colours[i] = QRGBA(uchar(i), uchar(i * 7), uchar(i * 13), 255);
        colours[0].alpha = 0;
        QRGBPal portrait = colours;
        for (int k = 1; k < QRGBPal::Count; ++k)
            portrait[k] = colours[QRGBPal::Count - k];
        QSprites sprites(nullptr, 0, false);
        const int character = sprites.addPalette(colours.bytes(), false, 1, 1);
        const int own = sprites.addPalette(portrait.bytes(), false, 9000, 0);
        spritetest::addSprite(sprites, 0, 0, spritetest::patternImage(8, 6, 1), quint16(character));
        spritetest::addSprite(sprites, 9000, 0, spritetest::patternImage(10, 7, 2), quint16(own));
        QVERIFY(sprites.saveSff(QFileInfo(definition).absolutePath() + QStringLiteral("/small.sff"), true,
                                QSprites::Version200, true, false));
        controller()->openProject(definition);
        QCOMPARE(project()->definitions()->fileName(), definition);
        QCOMPARE(project()->sprites.count(), 2);
    }

    // A small SFF 2.00 character of three palettes 1,1 to 1,3 that differ in
    // entries 100 to 199 alone, named "pal1" to "pal3"; its portrait 9000,0 on
    // a palette of its own whose colours the palettes show elsewhere, with
    // ownOnly a colour palette 1,1 alone shows.
    void openCharacterOfThreePalettes(bool ownOnly)
    {
        QVERIFY(prepare());
        start();
        showWindow();
        definition = folder->file(QStringLiteral("three/three.def"));
        writeFile(definition, "[Info]\r\nname = \"Three\"\r\n\r\n[Files]\r\nsprite = three.sff\r\n"
                              "pal1 = three1.act\r\npal2 = three2.act\r\npal3 = three3.act\r\n");
        QSprites sprites(nullptr, 0, false);
        QRGBPal base;
        for (int i = 1; i < QRGBPal::Count; ++i)
            base[i] = QRGBA(uchar(i), uchar(i * 7), uchar(i * 13), 255);
        base[0].alpha = 0;
        for (int n = 1; n <= 3; ++n) {
            QRGBPal palette = base;
            for (int i = 100; i < 200 && n > 1; ++i)
                palette[i] = QRGBA(uchar(255 - i), uchar(n * 40), uchar(i), 255);
            sprites.addPalette(palette.bytes(), false, 1, qint16(n));
        }
        const QImage face = spritetest::patternImage(10, 7, 2);
        QRGBPal portrait = base;
        for (int k = 1; k < QRGBPal::Count; ++k)
            portrait[k] = base[(k * 37) % 99 + 1];
        if (ownOnly)
            portrait[face.pixelIndex(0, 0)] = base[150];
        const int own = sprites.addPalette(portrait.bytes(), false, 9000, 0);
        spritetest::addSprite(sprites, 0, 0, spritetest::patternImage(8, 6, 1), 0);
        spritetest::addSprite(sprites, 9000, 0, face, quint16(own));
        QVERIFY(sprites.saveSff(QFileInfo(definition).absolutePath() + QStringLiteral("/three.sff"), true,
                                QSprites::Version200, true, false));
        QMugenModel::instance()->value(QStringLiteral("backup_onload")) = false;
        QMugenModel::instance()->value(QStringLiteral("ask_save_palettes")) = true;
        controller()->openProject(definition);
        QCOMPARE(project()->definitions()->fileName(), definition);
        QCOMPARE(project()->sprites.paletteCount(), 4);
    }

private slots:
    void cleanup() { reset(); }

    void palettesNumberedByTheirKeys();
    void portraitFittedToTheCharacterPalette();
    void portraitShowsItsColoursInEveryPalette_data();
    void portraitShowsItsColoursInEveryPalette();
    void portraitKeepsTheColoursItsFileHad_data();
    void portraitKeepsTheColoursItsFileHad();
    void palettesOfOneFile_data();
    void palettesOfOneFile();
};

void TstMainWindowCharPalettes::palettesNumberedByTheirKeys()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    openCharacterMissingItsFirstPalette(kfm);
    if (QTest::currentTestFailed())
        return;
    const QString own = QFileInfo(definition).absolutePath();
    const QString act2 = own + QStringLiteral("/kfm2.act");
    const QString act3 = own + QStringLiteral("/kfm3.act");
    const QByteArray file2 = readFile(act2);
    QSprites& sprites = project()->sprites;
    // Each file gives the palette of its key; the missing one moves none.
    QCOMPARE(opaquePart(coloursOf(sprites, 2)), opaquePart(coloursOf(act2)));
    QCOMPARE(opaquePart(coloursOf(sprites, 3)), opaquePart(coloursOf(act3)));

    // Nothing edited: Save asks no palette question.
    project()->sounds.modified = true;
    prompt->calls.clear();
    trigger("file_save");
    QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
    QVERIFY(!sprites.isModified());

    // Palette 1,3 changed in the palettes panel: Yes writes it into kfm3.act.
    changeCharacterPalette(3, 7, QRGBA(12, 34, 56, 255));
    if (QTest::currentTestFailed())
        return;
    prompt->buttons << QMessageBox::Yes;
    trigger("file_save");
    QCOMPARE(prompt->kinds(), QStringList{"question"});
    QCOMPARE(readFile(act2), file2);
    QCOMPARE(opaquePart(coloursOf(act3)), opaquePart(coloursOf(sprites, 3)));
    QCOMPARE(reinterpret_cast<const QRGBPal*>(coloursOf(act3).constData())->entries[7].rgb(), QRGB(12, 34, 56));
    prompt->calls.clear();
    trigger("file_save");
    QVERIFY(prompt->calls.isEmpty());

    // The backup holds each palette in its own key's file too.
    QString made;
    QVERIFY(project()->backup(&made));
    QCOMPARE(opaquePart(coloursOf(made + QStringLiteral("kfm2.act"))), opaquePart(coloursOf(act2)));
    QCOMPARE(opaquePart(coloursOf(made + QStringLiteral("kfm3.act"))), opaquePart(coloursOf(act3)));

    // Reopened, the palettes are where they were.
    QProject reread(0, false);
    QVERIFY(reread.open(definition, 0, false, false));
    QCOMPARE(opaquePart(coloursOf(reread.sprites, 2)), opaquePart(coloursOf(act2)));
    QCOMPARE(opaquePart(coloursOf(reread.sprites, 3)), opaquePart(coloursOf(act3)));
}

void TstMainWindowCharPalettes::portraitFittedToTheCharacterPalette()
{
    openCharacterWithOwnPortraitColours();
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = project()->sprites;
    const int portrait = sprites.find(0, 9000, 0);
    QVERIFY(portrait >= 0);
    const QImage before = sprites.image(uint(portrait)).convertToFormat(QImage::Format_RGB32);
    auto* issues = window->findChild<ErrorDlg*>();
    QVERIFY(issues && !issues->isVisible());

    // Sprites > Save as, SFF 1.01, the same file.
    controller()->setCurrentEditor(MainEditor::Sprites);
    const QString sff = QFileInfo(definition).absolutePath() + QStringLiteral("/small.sff");
    prompt->dialogs << answerSaveSpr(QStringLiteral("mugenBT"), nullptr);
    prompt->fileNames << sff;
    trigger("spr_saveas");
    QCOMPARE(sprites.version(), QSprites::Version101);
    QVERIFY(!sprites.isModified());
    // Said in the issue list, which opens, and undone in one step.
    QTRY_VERIFY(issues->isVisible());
    const QStringList texts = projecttest::textsOf(project()->messages);
    QVERIFY2(texts.filter(QStringLiteral("Sprite 9000,0")).size() == 1, qPrintable(texts.join('\n')));
    QCOMPARE(sprites.paletteInfo(sprites.info(uint(portrait)).palette).group, qint16(1));
    QVERIFY(sprites.undoStack()->canUndo());

    // Reopened, the portrait drawn with palette 1,1 shows its colours.
    controller()->fileClose();
    QTRY_VERIFY(controller()->project() && controller()->project()->definitions()->fileName() != definition);
    controller()->openProject(definition);
    QCOMPARE(project()->definitions()->fileName(), definition);
    QSprites& reread = project()->sprites;
    QCOMPARE(reread.version(), QSprites::Version101);
    const int character = reread.findPalette(0, 1, 1);
    QVERIFY(character >= 0);
    const QImage shown = reread.image(uint(portrait), character).convertToFormat(QImage::Format_RGB32);
    const QImage indexes = reread.image(uint(portrait));
    QCOMPARE(shown.size(), before.size());
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (indexes.pixelIndex(x, y) != 0)
                QCOMPARE(shown.pixel(x, y), before.pixel(x, y));
        }
    }
}

void TstMainWindowCharPalettes::portraitShowsItsColoursInEveryPalette_data()
{
    QTest::addColumn<bool>("ownOnly");
    QTest::newRow("its colours in every palette") << false;
    QTest::newRow("a colour palette 1,1 alone shows") << true;
}

// Project > Save as from SFF 2.00 to 1.01: the portrait then shows the
// author's face with whichever palette file the engine selects, or the
// warning names the palettes that cannot show it.
void TstMainWindowCharPalettes::portraitShowsItsColoursInEveryPalette()
{
    QFETCH(bool, ownOnly);
    QCOMPARE(engineDraws(QStringLiteral("9000,0")), QStringLiteral("the selected palette file"));
    openCharacterOfThreePalettes(ownOnly);
    if (QTest::currentTestFailed())
        return;
    QSprites& sprites = project()->sprites;
    const int portrait = sprites.find(0, 9000, 0);
    const QList<QRgb> face = drawn(sprites, portrait, -1);
    const QString copy = folder->file(QStringLiteral("old"));
    QVERIFY(QDir().mkpath(copy));
    prompt->fileNames << copy + QStringLiteral("/three.def");
    prompt->buttons << QMessageBox::No; // not as UTF-8
    prompt->dialogs << answerSaveSpr(QStringLiteral("mugenBT"), nullptr);
    prompt->fileNames << copy + QStringLiteral("/three.sff");
    trigger("file_saveas");
    QCOMPARE(project()->definitions()->fileName(), copy + QStringLiteral("/three.def"));
    QCOMPARE(sprites.version(), QSprites::Version101);
    const QStringList told = projecttest::textsOf(project()->messages).filter(QStringLiteral("Sprite 9000,0"));
    QCOMPARE(told.size(), 1);

    // Reopened as the engine reads it: with each of its palette files.
    controller()->openProject(copy + QStringLiteral("/three.def"));
    QSprites& reread = project()->sprites;
    QCOMPARE(reread.version(), QSprites::Version101);
    QStringList other;
    for (int n = 1; n <= 3; ++n) {
        const int palette = reread.findPalette(0, 1, qint16(n));
        QVERIFY(palette >= 0);
        if (drawn(reread, portrait, palette) != face)
            other << QStringLiteral("1,%1").arg(n);
    }
    if (!ownOnly) {
        QVERIFY(other.isEmpty());
        QVERIFY2(told.first().contains(QStringLiteral("in every palette")), qPrintable(told.first()));
    } else {
        // The warning says plainly with which palettes the face is not the author's.
        QVERIFY(!other.isEmpty());
        QVERIFY2(told.first().contains(QStringLiteral("no entries show all of its colours in palette")
                                       + (other.size() > 1 ? QStringLiteral("s ") : QStringLiteral(" "))
                                       + other.join(QStringLiteral(", "))),
                 qPrintable(told.first() + " / " + other.join(", ")));
    }
}

void TstMainWindowCharPalettes::portraitKeepsTheColoursItsFileHad_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("SFF 1.01") << "mugenBT";
    QTest::newRow("SFF 2.00") << "mugen10";
    QTest::newRow("SFF 2.01") << "mugen11";
}

// A 1.01 character whose portrait's PCX carries colours of its own, opened
// with its palette file: Sprites > Save as in every version keeps them.
void TstMainWindowCharPalettes::portraitKeepsTheColoursItsFileHad()
{
    QFETCH(QString, button);
    QVERIFY(prepare());
    start();
    showWindow();
    definition = folder->file(QStringLiteral("old/old.def"));
    writeFile(definition, "[Info]\r\nname = \"Old\"\r\n\r\n[Files]\r\nsprite = old.sff\r\npal1 = old1.act\r\n");
    const QString own = QFileInfo(definition).absolutePath();
    const QRGBPal character = spritetest::palette(2), portraitColours = spritetest::palette(5);
    {
        QSprites sprites(nullptr, 0, false);
        const int shared = sprites.addPalette(character.bytes(), false, 1, 1);
        const int mine = sprites.addPalette(portraitColours.bytes(), false, 9000, 0);
        spritetest::addSprite(sprites, 9000, 0, spritetest::patternImage(10, 7, 2), quint16(mine));
        spritetest::addSprite(sprites, 0, 0, spritetest::patternImage(8, 6, 1), quint16(shared));
        QVERIFY(sprites.saveSff(own + QStringLiteral("/old.sff"), false, QSprites::Version101, true, false));
        QVERIFY(sprites.savePalette(uint(shared), own + QStringLiteral("/old1.act")));
    }
    QMugenModel::instance()->value(QStringLiteral("backup_onload")) = false;
    controller()->openProject(definition);
    QSprites& sprites = project()->sprites;
    QCOMPARE(sprites.count(), 2);

    controller()->setCurrentEditor(MainEditor::Sprites);
    const QString saved = own + QStringLiteral("/saved.sff");
    prompt->dialogs << answerSaveSpr(button, nullptr);
    prompt->fileNames << saved;
    trigger("spr_saveas");
    QCOMPARE(sprites.path(), saved);

    // Read as the file is, without the palette file: the portrait's colours are its own.
    QSprites plain(nullptr, 0, false);
    QVERIFY(plain.loadSff(saved, false, false));
    const int portrait = plain.find(0, 9000, 0);
    QVERIFY(portrait >= 0);
    const uchar* kept = plain.paletteData(plain.info(uint(portrait)).palette);
    QVERIFY(kept);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(kept) + 4, QRGBPal::Bytes - 4),
             QByteArray(reinterpret_cast<const char*>(portraitColours.bytes()) + 4, QRGBPal::Bytes - 4));
}

void TstMainWindowCharPalettes::palettesOfOneFile_data()
{
    QTest::addColumn<QString>("command");  // file_save, file_saveas or file_backup
    QTest::addColumn<bool>("first");       // palette 1,1 edited
    QTest::addColumn<bool>("ninth");       // palette 1,9 edited, another way
    QTest::addColumn<int>("written");      // the palette the file holds then
    QTest::newRow("Save, palette 1,1 edited") << "file_save" << true << false << 1;
    QTest::newRow("Save, palette 1,9 edited") << "file_save" << false << true << 9;
    QTest::newRow("Save, both edited: 1,9 chosen") << "file_save" << true << true << 9;
    QTest::newRow("Save as, palette 1,1 edited") << "file_saveas" << true << false << 1;
    QTest::newRow("backup, palette 1,1 edited") << "file_backup" << true << false << 1;
    QTest::newRow("backup, both edited: 1,1 chosen") << "file_backup" << true << true << 1;
}

// "Pal1" and "Pal9" name one file: every write of it holds the palette
// that was edited, and asks which when both were, differently.
void TstMainWindowCharPalettes::palettesOfOneFile()
{
    QFETCH(QString, command);
    QFETCH(bool, first);
    QFETCH(bool, ninth);
    QFETCH(int, written);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    QVERIFY(prepare());
    definition = copyProject(kfm, QStringLiteral("kfm"));
    QVERIFY(!definition.isEmpty());
    start();
    showWindow();
    makeOldCharacter(definition, {1}, "Pal1 = ACT\\A.act\r\nPal9 = ACT\\A.act\r\n");
    if (QTest::currentTestFailed())
        return;
    const QString own = QFileInfo(definition).absolutePath();
    QVERIFY(QDir().mkpath(own + QStringLiteral("/ACT")));
    QVERIFY(QFile::rename(own + QStringLiteral("/kfm1.act"), own + QStringLiteral("/ACT/A.act")));
    QMugenModel::instance()->value(QStringLiteral("backup_onload")) = false;
    QMugenModel::instance()->value(QStringLiteral("ask_save_palettes")) = true;
    controller()->openProject(definition);
    QSprites& sprites = project()->sprites;
    QCOMPARE(opaquePart(coloursOf(sprites, 9)), opaquePart(coloursOf(sprites, 1)));

    if (first)
        changeCharacterPalette(1, 7, QRGBA(12, 34, 56, 255));
    if (ninth)
        changeCharacterPalette(9, 7, QRGBA(65, 43, 21, 255));
    if (QTest::currentTestFailed())
        return;
    const QByteArray expected = opaquePart(coloursOf(sprites, written));
    prompt->calls.clear();
    QString file = own + QStringLiteral("/ACT/A.act");
    if (command == QLatin1String("file_save")) {
        prompt->buttons << QMessageBox::Yes; // the palettes into their files
    } else if (command == QLatin1String("file_saveas")) {
        const QString copy = folder->file(QStringLiteral("copy"));
        QVERIFY(QDir().mkpath(copy));
        prompt->fileNames << copy + QStringLiteral("/kfm.def");
        prompt->buttons << QMessageBox::No; // not as UTF-8
        prompt->dialogs << answerSaveSpr(QStringLiteral("mugenBT"), nullptr);
        for (const char* name : {"kfm.sff", "kfm.air", "kfm.cmd", "kfm.cns", "kfm.snd"})
            prompt->fileNames << copy + QLatin1Char('/') + QLatin1String(name);
        file = copy + QStringLiteral("/ACT/A.act");
    }
    if (first && ninth)
        prompt->texts << QStringLiteral("Palette 1,%1").arg(written);
    trigger(command.toLatin1().constData());
    // The question comes only for palettes edited differently.
    QCOMPARE(prompt->kinds().contains(QStringLiteral("item")), first && ninth);
    if (command == QLatin1String("file_backup")) {
        const QString backup = QDir(own + QStringLiteral("/backup"))
                                   .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)
                                   .value(0)
                                   .absoluteFilePath();
        QVERIFY(!backup.isEmpty());
        file = backup + QStringLiteral("/ACT/A.act");
    }
    QCOMPARE(opaquePart(coloursOf(file)), expected);
    if (command == QLatin1String("file_backup"))
        return;

    // Reopened, both palettes show what the file holds; nothing is left to save.
    QVERIFY(!sprites.isModified());
    QCOMPARE(opaquePart(coloursOf(sprites, 1)), expected);
    QCOMPARE(opaquePart(coloursOf(sprites, 9)), expected);
    QProject reread(0, false);
    QVERIFY(reread.open(project()->definitions()->fileName(), 0, false, false));
    QCOMPARE(opaquePart(coloursOf(reread.sprites, 1)), expected);
    QCOMPARE(opaquePart(coloursOf(reread.sprites, 9)), expected);
}

QTEST_MAIN(TstMainWindowCharPalettes)
#include "tst_mainwindowcharpalettes.moc"
