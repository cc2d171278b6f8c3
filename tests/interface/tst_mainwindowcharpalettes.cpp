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
#include "tests/sprites/spritetestutil.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QDir>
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

private slots:
    void cleanup() { reset(); }

    void palettesNumberedByTheirKeys();
    void portraitFittedToTheCharacterPalette();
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
    QStringList texts;
    for (int i = 0; i < project()->messages.rowCount(); ++i)
        texts << project()->messages.data(project()->messages.index(i)).toString();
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

QTEST_MAIN(TstMainWindowCharPalettes)
#include "tst_mainwindowcharpalettes.moc"
