// The character palettes of SFF 1.01 in the whole main window: palette files
// numbered by their keys, however many of them are missing, in loading,
// Save's palette question, its writes and the backup.

#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "media/widgets/qpalettewidget.h"
#include "project/qproject.h"
#include "sprites/palettes/qrgbpalette.h"
#include "tests/interface/oldcharacter.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"

#include <QAbstractSlider>
#include <QDir>
#include <QtTest>

namespace {
QInterface* controller()
{
    return QInterface::instance();
}

QAction2* action(const char* key)
{
    return controller()->actions()->find(QLatin1String(key));
}

QWidget* control(const char* name)
{
    return controller()->controlWidget(QLatin1String(name), 0);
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

private slots:
    void cleanup() { reset(); }

    void palettesNumberedByTheirKeys();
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
    action("file_save")->trigger();
    QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
    QVERIFY(!sprites.isModified());

    // Palette 1,3 changed in the palettes panel: Yes writes it into kfm3.act.
    controller()->setCurrentEditor(1);
    const int third = sprites.findPalette(0, 1, 3);
    qobject_cast<QAbstractSlider*>(control("pal_sel"))->setValue(third);
    QCOMPARE(int(sprites.currentPalette()), third);
    qobject_cast<QPaletteWidget*>(control("pal_view"))->palette()->setColor(7, QRGBA(12, 34, 56, 255));
    QVERIFY(sprites.isModified());
    prompt->buttons << QMessageBox::Yes;
    action("file_save")->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"question"});
    QCOMPARE(readFile(act2), file2);
    QCOMPARE(opaquePart(coloursOf(act3)), opaquePart(coloursOf(sprites, 3)));
    QCOMPARE(reinterpret_cast<const QRGBPal*>(coloursOf(act3).constData())->entries[7].rgb(), QRGB(12, 34, 56));
    prompt->calls.clear();
    action("file_save")->trigger();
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

QTEST_MAIN(TstMainWindowCharPalettes)
#include "tst_mainwindowcharpalettes.moc"
