// The SFF reader and writer against the engine's own archives: every sprite
// reads as the file's records say, an unchanged save reads back the same
// (2.x data blocks byte for byte), and each archive survives the other two
// versions.
#include "sfftestutil.h"
#include "core/base/helpers.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/codecs/qpcxcachefilter.h"
#include "tests/support/testdata.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

using namespace sfftest;

// Loads archives from the test data through QSprites, saves them again, and checks the results
// against raw file records, a second untouched load or source pictures. The read, save and version
// tests share one table of files, so a row added there runs through all three; a missing file
// skips its row. Conversions run as chains: an archive is loaded, saved under another version,
// loaded again and compared with the first load, so loss at any step shows at the end. The
// character test first passes through 1.01 and carries that result on into both 2.x versions.
class TestSffRealFiles : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test and cleanupTestCase once after the last, so
    // the filters span every load and save.
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }

    void read_data();
    void read();
    // Qt Test finds a test's table by the _data suffix, so forwarding to read_data gives this test
    // the same rows.
    void unchangedSave_data() { read_data(); }
    void unchangedSave();
    void otherVersions_data() { read_data(); }
    void otherVersions();
    void characterThroughBeta_data();
    void characterThroughBeta();
    void fontGlyphsAreTheirSources();
};

void TestSffRealFiles::read_data()
{
    // QFETCH looks columns up by name and needs the exact type, so these names and types must
    // match the fetches in the tests. The version is the packed number that QSprites::version()
    // returns, such as 0x01000100 for 1.01.
    QTest::addColumn<QString>("file");
    QTest::addColumn<uint>("version");
    QTest::addColumn<bool>("character");
    QTest::newRow("kfm 2.00") << "mugen/chars/kfm/kfm.sff" << 0x02000000u << true;
    QTest::newRow("intro 1.01") << "mugen/chars/kfm/intro.sff" << 0x01000100u << false;
    QTest::newRow("ending 1.01") << "mugen/chars/kfm/ending.sff" << 0x01000100u << false;
    QTest::newRow("fight 1.01") << "mugen/data/fight.sff" << 0x01000100u << false;
    QTest::newRow("fightfx 1.01") << "mugen/data/fightfx.sff" << 0x01000100u << false;
    QTest::newRow("stage kfm 2.00") << "mugen/stages/kfm.sff" << 0x02000000u << false;
    QTest::newRow("stage0 2.00") << "mugen/stages/stage0.sff" << 0x02000000u << false;
    QTest::newRow("font 2.00") << "mugen/font/f-4x6.sff" << 0x02000000u << false;
}

void TestSffRealFiles::read()
{
    QFETCH(QString, file);
    QFETCH(uint, version);
    QFETCH(bool, character);
    const QString path = testDataPath(file);
    if (path.isNull())
        QSKIP("real engine file absent (set PARVANE_TESTDATA_DIR)");
    QMessages messages;
    QSprites s(&messages, 0, false);
    QVERIFY(s.loadSff(path, character, false));
    QCOMPARE(s.version(), quint32(version));
    QCOMPARE(s.path(), path);
    QVERIFY(!s.isModified());
    QCOMPARE(messages.rowCount(), 0);

    const QList<FileSprite> records = fileSprites(fileBytes(path));
    QCOMPARE(s.count(), int(records.size()));
    // Without this, an archive that loaded as empty, with no records found either, would pass the
    // loop without one check.
    QVERIFY(s.count() > 0);
    for (int i = 0; i < s.count(); ++i) {
        const FileSprite& r = records[i];
        const SpriteInfo info = s.info(uint(i));
        // Group and number are compared as signed 16-bit values, so 65535 held in info matches a
        // record's -1.
        QCOMPARE(qint16(info.group), r.group);
        QCOMPARE(qint16(info.number), r.number);
        QCOMPARE(info.x, r.x);
        QCOMPARE(info.y, r.y);
        QCOMPARE(info.own, r.own);
        const SpriteSize size = s.size(uint(i));
        // A negative width means the record offers no size to compare. The decoded image is still
        // held to the archive's own size below.
        if (r.width >= 0) {
            QCOMPARE(int(size.width), r.width);
            QCOMPARE(int(size.height), r.height);
        }
        const QImage image = s.image(uint(i));
        QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("sprite %1 decodes").arg(i)));
        QCOMPARE(image.width(), int(size.width));
        QCOMPARE(image.height(), int(size.height));
        // An indexed image must carry a full table of 256 colours, even if its pixels use fewer.
        // Images in other formats have no colour table and are exempt.
        QVERIFY(image.colorCount() == 256 || image.format() != QImage::Format_Indexed8);
        if (!info.own) {
            // A link shows its owner's pixels.
            QCOMPARE(shown(image, false), shown(s.image(info.link), false));
        }
    }
}

void TestSffRealFiles::unchangedSave()
{
    QFETCH(QString, file);
    QFETCH(uint, version);
    QFETCH(bool, character);
    const QString path = testDataPath(file);
    if (path.isNull())
        QSKIP("real engine file absent (set PARVANE_TESTDATA_DIR)");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("saved.sff"));
    QMessages messages;
    // Loaded separately and never saved, so it stays a reference for both the written file and the
    // state of s after its save.
    QSprites original(&messages, 0, false);
    QVERIFY(original.loadSff(path, character, false));
    QSprites s(&messages, 0, false);
    QVERIFY(s.loadSff(path, character, false));
    // Version 0 keeps the archive's own version, as the check on back shows. With the last
    // argument false this is no copy: s moves to the new path and counts as unmodified.
    QVERIFY(s.saveSff(out, character, 0, true, false));
    QCOMPARE(s.path(), out);
    QVERIFY(!s.isModified());

    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(out, character, false));
    QCOMPARE(back.version(), quint32(version));
    compareRecords(original, back);
    compareRecords(original, s);

    if (version == 0x01000100) {
        const QList<FileSprite> before = fileSprites(fileBytes(path));
        const QList<FileSprite> after = fileSprites(fileBytes(out));
        QCOMPARE(after.size(), before.size());
        // The coded lines of every PCX are the file's own; only the colour
        // trailer is written from the archive's palettes.
        int kept = 0;
        for (int i = 0; i < before.size(); ++i) {
            // Only sprites that hold their own data in both files have two blocks to compare;
            // links are passed over.
            if (!before[i].own || !after[i].own)
                continue;
            // The result is a length from the start of the block, so an end of 900 compares bytes
            // 0 to 899 and leaves the rest free to differ. A negative result means there are no
            // such lines to compare, and the sprite is skipped.
            const qsizetype end = pcxIndexedLinesEnd(before[i].block, before[i].width, before[i].height);
            if (end < 0)
                continue;
            QVERIFY2(after[i].block.left(end) == before[i].block.left(end),
                     qPrintable(QStringLiteral("lines of sprite %1").arg(i)));
            ++kept;
        }
        // Guards against a pass in which every sprite was skipped and no bytes were compared.
        QVERIFY(kept > 0);
    } else {
        const QList<FileSprite> before = fileSprites(fileBytes(path));
        const QList<FileSprite> after = fileSprites(fileBytes(out));
        QCOMPARE(after.size(), before.size());
        // Sprites stored as raw pixels (format 0, the font) are written in a
        // coded format; every other data block is the file's own, byte for byte.
        for (int i = 0; i < before.size(); ++i) {
            if (!after[i].own || before[i].format == 0)
                continue;
            QVERIFY2(before[i].block == after[i].block, qPrintable(QStringLiteral("data block of sprite %1").arg(i)));
        }
    }
}

void TestSffRealFiles::otherVersions()
{
    QFETCH(QString, file);
    QFETCH(uint, version);
    const QString path = testDataPath(file);
    if (path.isNull())
        QSKIP("real engine file absent (set PARVANE_TESTDATA_DIR)");
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    QVERIFY(s.loadSff(path, false, false));
    // The file's own version is skipped, so each row makes two round trips: a 1.01 file goes
    // through 2.00 and 2.01.
    for (const quint32 other : {0x01000100u, 0x02000000u, 0x02000100u}) {
        if (other == version)
            continue;
        // The version in hexadecimal keeps the file names of the passes apart: 0x02000100 gives
        // as-2000100.sff.
        const QString out = dir.filePath(QStringLiteral("as-%1.sff").arg(other, 0, 16));
        // As a copy, so the archive read stays as it came for the next version.
        QVERIFY(s.saveSff(out, false, other, true, true));
        QCOMPARE(s.version(), quint32(version));
        QSprites back(&messages, 0, false);
        QVERIFY(back.loadSff(out, false, false));
        QCOMPARE(back.version(), other);
        compareSprites(s, back);

        // And back into the file's own version.
        const QString again = dir.filePath(QStringLiteral("again-%1.sff").arg(other, 0, 16));
        // The target version is given outright, because back now has the other version and would
        // not return to the first by itself.
        QVERIFY(back.saveSff(again, false, version, true, false));
        QSprites twice(&messages, 0, false);
        QVERIFY(twice.loadSff(again, false, false));
        // Compared with the first archive and not with back, so the whole trip there and back is
        // covered.
        compareSprites(s, twice);
    }
    QCOMPARE(messages.rowCount(), 0);
}

// Sprite 9000,0 on a 256-colour palette of its own, as some characters have it.
static void givePortraitItsOwnPalette(QSprites& s)
{
    QRGBPal colours;
    // The channels run differently to give the palette colours of its own. Blue wraps at 256:
    // entry 100 becomes red 100, green 155 and blue 44, from 300 - 256.
    for (int e = 0; e < QRGBPal::Count; ++e)
        colours[e] = QRGBA(uchar(e), uchar(255 - e), uchar(e * 3), 255);
    // Entry 0 is the transparent one; the other 255 stay opaque.
    colours[0].alpha = 0;
    const int palette = s.addPalette(colours.bytes(), false, 9000, 0);
    for (int i = 0; i < s.count(); ++i) {
        // The change is made on a local SpriteInfo and takes effect through changeInfo. The loop
        // does not stop at the first match, so any further 9000,0 sprite gets the palette too.
        SpriteInfo info = s.info(uint(i));
        if (info.group == 9000 && info.number == 0) {
            info.palette = quint16(palette);
            s.changeInfo(uint(i), info);
        }
    }
}

void TestSffRealFiles::characterThroughBeta_data()
{
    QTest::addColumn<bool>("portraitPalette");
    QTest::newRow("as it is") << false;
    QTest::newRow("9000,0 on a palette of its own") << true;
}

void TestSffRealFiles::characterThroughBeta()
{
    QFETCH(bool, portraitPalette);
    PARVANE_REQUIRE_TESTDATA(path, "mugen/chars/kfm/kfm.sff");
    QTemporaryDir dir;
    QMessages messages;
    QSprites original(&messages, 0, false);
    QVERIFY(original.loadSff(path, true, false));
    QSprites s(&messages, 0, false);
    QVERIFY(s.loadSff(path, true, false));
    // Both archives get the same change, so original still shows how the sprites stood before the
    // save.
    if (portraitPalette) {
        givePortraitItsOwnPalette(original);
        givePortraitItsOwnPalette(s);
    }

    const QString beta = dir.filePath(QStringLiteral("beta.sff"));
    QVERIFY(s.saveSff(beta, true, 0x01000100u, true, false));
    // The engine draws a 1.01 character's portrait with the character
    // palette: one on colours of its own was moved onto palette 1,1, with a
    // warning, and is what the file must show from then on.
    QCOMPARE(messages.rowCount(), portraitPalette ? 1 : 0);
    if (portraitPalette) {
        QVERIFY(messages.data(messages.index(0)).toString().startsWith(QStringLiteral("Sprite 9000,0 ")));
        const int portrait = s.find(0, 9000, 0);
        QCOMPARE(s.info(uint(portrait)).palette, quint16(s.findPalette(0, 1, 1)));
    }
    // After a portrait was moved onto palette 1,1, original still has its old colours and can't
    // match the file, so s as the save left it is the measure. Otherwise the stricter reference is
    // used: the archive that was never saved.
    const QSprites& expected = portraitPalette ? s : original;
    // The file itself, as the maker's decoder reads its flags and links.
    const QList<QImage> decoded = makerDecodedV1(fileBytes(beta));
    // There must be one picture per sprite, links included, since the loop pairs them by index.
    QCOMPARE(decoded.size(), original.count());
    for (int i = 0; i < original.count(); ++i)
        QVERIFY2(shown(decoded[i]) == shown(expected.image(uint(i))),
                 qPrintable(QStringLiteral("sprite %1 in the 1.01 file").arg(i)));

    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(beta, true, false));
    compareSprites(expected, back);
    for (const quint32 version : {0x02000000u, 0x02000100u}) {
        const QString out = dir.filePath(QStringLiteral("v%1.sff").arg(version, 0, 16));
        // This is not a copy, so the second pass saves back as the first one left it: the 2.01
        // file follows from the 2.00 save and not straight from 1.01.
        QVERIFY(back.saveSff(out, true, version, true, false));
        QSprites again(&messages, 0, false);
        QVERIFY(again.loadSff(out, true, false));
        QCOMPARE(again.version(), version);
        compareSprites(expected, again);
    }
    // The count is the same as after the first save, so later loads and conversions must add no
    // message of their own.
    QCOMPARE(messages.rowCount(), portraitPalette ? 1 : 0);
}

// The font stores its glyphs as raw pixels; each must be the picture the
// sprite maker compiled it from.
void TestSffRealFiles::fontGlyphsAreTheirSources()
{
    PARVANE_REQUIRE_TESTDATA(archive, "mugen/font/f-4x6.sff");
    PARVANE_REQUIRE_TESTDATA(sources, "mugen/work/font/f-4x6/f-4x6-sff.def");
    QMessages messages;
    QSprites s(&messages, 0, false);
    QVERIFY(s.loadSff(archive, false, false));

    QFile file(sources);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    const QString folder = QFileInfo(sources).absolutePath();
    int compared = 0;
    bool inSprites = false;
    for (QString line : lines) {
        // Drops everything from the first semicolon on, then the blanks and any carriage return
        // left by splitting at line feeds.
        line = line.section(';', 0, 0).trimmed();
        // Any header ends the section before it, so only lines under [Sprite] are read as sprites.
        if (line.startsWith('[')) {
            inSprites = line.compare("[Sprite]", Qt::CaseInsensitive) == 0;
            continue;
        }
        const QStringList fields = line.split(',');
        // A sprite line needs at least group, number and file name: "0,65,a.pcx" names the picture
        // for sprite 0,65. Blank lines have one field and fall out here.
        if (!inSprites || fields.size() < 3)
            continue;
        const int index = s.find(0, quint16(fields[0].trimmed().toUInt()), quint16(fields[1].trimmed().toUInt()));
        QVERIFY2(index >= 0, qPrintable(line));
        // The maker's definition was written on Windows: "a.pcx" is A.pcx.
        const QString picture = resolveFilePath(folder + '/' + fields[2].trimmed());
        const QImage source = loadImageFile(picture);
        // The row comparison below counts one byte per pixel, which holds for this format. A
        // picture that failed to load has no valid format and stops here too.
        QVERIFY2(source.format() == QImage::Format_Indexed8, qPrintable(picture));
        const QImage glyph = s.image(uint(index));
        QCOMPARE(glyph.size(), source.size());
        // Rows are compared one at a time and only up to the width, because QImage pads each scan
        // line to a multiple of four bytes: a row 6 pixels wide takes 8, and the last 2 are not
        // pixels.
        for (int y = 0; y < source.height(); ++y)
            QVERIFY2(std::memcmp(glyph.constScanLine(y), source.constScanLine(y), size_t(source.width())) == 0,
                     qPrintable(QStringLiteral("%1, row %2").arg(line).arg(y)));
        ++compared;
    }
    // Ties the two lists together: a sprite without a line in the definition, or a definition from
    // which no line was read, fails here.
    QCOMPARE(compared, s.count());
}

// Runs on QCoreApplication without a display, which is enough for QImage but not for QPixmap or
// widgets.
QTEST_GUILESS_MAIN(TestSffRealFiles)
#include "tst_sffrealfiles.moc"
