// Sprite export (aligned images, export descriptions, SprMaker 2 definition
// files) and the import of export descriptions.
#include "sfftestutil.h"
#include "spritetestutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace sfftest;
using spritetest::addLinked;
using spritetest::addSprite;

namespace {

QString readText(const QString& path)
{
    return QString::fromUtf8(fileBytes(path));
}

// The file is closed when f goes out of scope, so the text is on disk by the time a caller starts
// an import.
bool writeText(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

// Palettes 0 (1,1; 32 colours) and 1 (-1,3; 256 colours); sprites: an own
// 8-bit sprite, one linked to it, one of group -1, an RGB sprite with flag 1.
void fill(QSprites& s)
{
    const QRGBPal a = narrowPalette(), b = spritetest::palette(6);
    s.addPalette(a.bytes(), false, 1, 1);
    s.addPalette(b.bytes(), false, -1, 3);
    addSprite(s, 0, 0, indexedImage(6, 4, 31, 1), 0, 2, -3);
    // The arguments after s are the index of the sprite linked to, then group, number and palette
    // index.
    addLinked(s, 0, 0, 1, 0);
    // A sprite holds group -1 as the unsigned 65535, and the exports write it that way; a
    // palette's group is written as -1.
    addSprite(s, 65535, 0, indexedImage(3, 5, 31, 2), 1, -1, 4);
    QImage rgb(4, 2, QImage::Format_RGB32);
    rgb.fill(qRgb(9, 99, 199));
    const uint r = addSprite(s, 7, 2, rgb, 0, 1, 1);
    // info is a copy, so the flag takes effect only through changeInfo().
    SpriteInfo info = s.info(r);
    info.flags = 1;
    s.changeInfo(r, info);
}

} // namespace

class TestSffExport : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls these two by name, once before the first test and once after the last, so the
    // cache filters are set up for the whole run.
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }

    void descriptionText();
    void sprMakerText_data();
    void sprMakerText();
    void emptyArchive_data();
    void emptyArchive();
    void roundTrip();
    void groupExport();
    void sameGroupAndNumber();
    void cancelKeepsDescription();
    void exportImage();
    void readingRules_data();
    void readingRules();
    void namesStayInTheFolder_data();
    void namesStayInTheFolder();
};

void TestSffExport::descriptionText()
{
    QTemporaryDir dir;
    QSprites s(nullptr, 0, false);
    fill(s);
    // Capitals DEF are no SprMaker file.
    const QString path = dir.filePath("out.DEF");
    s.exportSprites(path);
    // The linked sprite 0,1 repeats the file name of the sprite it shows; that repetition is what
    // an import turns back into a link. The RGB sprite has no palette line.
    const QString expected = QStringLiteral(
        ";0 link sprites, 1 no link sprites\nnolink = 0\n"
        ";0 always import the palette, 1 import only if all colors doesn't match to any existing palette\n"
        "noDuplicatePal = 0\n"
        "\n[PaletteDef]\ngroup = 1\nnumber = 1\nfile = 1-1.act\n"
        "\n[PaletteDef]\ngroup = -1\nnumber = 3\nfile = -1-3.act\n"
        "\n[SpriteDef]\ngroup = 0\nimage = 0\nxaxis = 2\nyaxis = -3\nflags = 0\npalette = 1,1\nfile = 0-0.png\n"
        "\n[SpriteDef]\ngroup = 0\nimage = 1\nxaxis = 0\nyaxis = 0\nflags = 0\npalette = 1,1\nfile = 0-0.png\n"
        "\n[SpriteDef]\ngroup = 65535\nimage = 0\nxaxis = -1\nyaxis = 4\nflags = 0\npalette = -1,3\nfile = 65535-0.png\n"
        "\n[SpriteDef]\ngroup = 7\nimage = 2\nxaxis = 1\nyaxis = 1\nflags = 1\nfile = 7-2.png\n");
    QCOMPARE(readText(path), expected);
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    files.sort();
    // Four sprites give three images, since the linked one writes none of its own. The names are
    // sorted by character code, which puts the minus sign before the digits.
    QCOMPARE(files, (QStringList{"-1-3.act", "0-0.png", "1-1.act", "65535-0.png", "7-2.png", "out.DEF"}));
}

void TestSffExport::sprMakerText_data()
{
    QTest::addColumn<uint>("version");
    QTest::addColumn<QString>("compression");
    // The choices the maker of each version lists; others it refuses.
    QTest::newRow("2.01") << 0x02000100u
                          << "sprite.compress.8 = png8\nsprite.compress.24 = png24\nsprite.compress.32 = png32\n";
    QTest::newRow("2.00") << 0x02000000u << "sprite.compress.8 = rle8\nsprite.compress.24 = none\n";
    QTest::newRow("1.01") << 0x01000100u << "sprite.compress.8 = rle8\nsprite.compress.24 = none\n";
}

void TestSffExport::sprMakerText()
{
    QFETCH(uint, version);
    QFETCH(QString, compression);
    QTemporaryDir dir;
    QSprites s(nullptr, 0, false);
    fill(s);
    // Must precede the export, because the version decides which compression lines are written.
    s.setVersion(version);
    const QString path = dir.filePath("chars.def");
    s.exportSprites(path);
    // The 32-colour palette gets the range 0,31, and each sprite using it is preceded by an option
    // block removing colours 32 to 255. The sprite with 256 colours follows without one. Flag 1 on
    // the RGB sprite turns into decompressonload = 1.
    const QString expected = QStringLiteral("[Output]\nfilename = chars.sff\n\n[Option]\nsprite.compress.5 = lz5\n") +
                             compression +
                             QStringLiteral(
                                 "sprite.decompressonload = 0\npal.reversepng = 0\n"
                                 "\n[Pal]\n1,1, 1-1.act, 0,31\n-1,3, -1-3.act, 0,255\n"
                                 "\n[Option]\nsprite.removecolors = 32,255\n\n[Sprite]\n0,0, 0-0.png, 2,-3 ? usepal = 1,1\n"
                                 "\n[Option]\nsprite.removecolors = 32,255\n\n[Sprite]\n0,1, 0-0.png, 0,0 ? usepal = 1,1\n"
                                 "65535,0, 65535-0.png, -1,4 ? usepal = -1,3\n"
                                 "\n[Option]\nsprite.decompressonload = 1\n\n[Sprite]\n7,2, 7-2.png, 1,1\n");
    QCOMPARE(readText(path), expected);
    QVERIFY(QFile::exists(dir.filePath("65535-0.png")));
}

void TestSffExport::emptyArchive_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pve") << "e.pve"
                         << ";0 link sprites, 1 no link sprites\nnolink = 0\n"
                            ";0 always import the palette, 1 import only if all colors doesn't match to any existing palette\n"
                            "noDuplicatePal = 0\n";
    // No version is set here, and the text has the compression lines of the 2.01 row in
    // sprMakerText_data().
    QTest::newRow("def") << "e.def"
                         << "[Output]\nfilename = e.sff\n\n[Option]\nsprite.compress.5 = lz5\nsprite.compress.8 = png8\n"
                            "sprite.compress.24 = png24\nsprite.compress.32 = png32\nsprite.decompressonload = 0\n"
                            "pal.reversepng = 0\n";
}

void TestSffExport::emptyArchive()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QSprites s(nullptr, 0, false);
    QList<QPair<uint, uint>> steps;
    // The third argument is a reference through which a listener can stop the export, as
    // cancelKeepsDescription() does; this one only records the steps.
    connect(&s, &QSprites::progress, this, [&steps](uint c, uint t, bool&) { steps.append({c, t}); });
    s.exportSprites(dir.filePath(name));
    QCOMPARE(readText(dir.filePath(name)), expected);
    // An export with nothing to write still reports once, with 0 of 0.
    QCOMPARE(steps, (QList<QPair<uint, uint>>{{0u, 0u}}));
}

void TestSffExport::roundTrip()
{
    QTemporaryDir dir;
    QSprites s(nullptr, 0, false);
    fill(s);
    const QString path = dir.filePath("all.pve");
    s.exportSprites(path);

    QSprites back(nullptr, 0, false);
    back.importSprites(path, -1);
    QVERIFY(back.isModified());
    QCOMPARE(back.paletteCount(), 2);
    for (int k = 0; k < 2; ++k) {
        QCOMPARE(back.paletteInfo(uint(k)).group, s.paletteInfo(uint(k)).group);
        QCOMPARE(back.paletteInfo(uint(k)).number, s.paletteInfo(uint(k)).number);
        // ACT files hold colours only; entry 0 comes back transparent.
        for (int e = 0; e < 256; ++e)
            QCOMPARE(QRGBA(back.paletteData(uint(k))[e * 4], back.paletteData(uint(k))[e * 4 + 1],
                           back.paletteData(uint(k))[e * 4 + 2], 255).rgb(),
                     QRGBA(s.paletteData(uint(k))[e * 4], s.paletteData(uint(k))[e * 4 + 1],
                           s.paletteData(uint(k))[e * 4 + 2], 255).rgb());
    }
    compareSprites(s, back);
    for (int i = 0; i < s.count(); ++i) {
        QCOMPARE(back.info(uint(i)).flags, s.info(uint(i)).flags);
        // Only indexed sprites name a palette in the description, so an RGB sprite's palette index
        // cannot be expected back.
        if (s.size(uint(i)).imageFormat() == QImage::Format_Indexed8)
            QCOMPARE(back.info(uint(i)).palette, s.info(uint(i)).palette);
        QCOMPARE(back.size(uint(i)).imageFormat(), s.size(uint(i)).imageFormat());
    }
    // The link was rebuilt from the repeated file name: sprite 1 owns no image and points at
    // sprite 0.
    QVERIFY(!back.info(1).own);
    QCOMPARE(back.info(1).link, quint16(0));

    // One undo step takes the sprites out and leaves the palettes.
    QCOMPARE(back.undoStack()->count(), 1);
    back.undo();
    QCOMPARE(back.count(), 0);
    QCOMPARE(back.paletteCount(), 2);
    back.redo();
    QCOMPARE(back.count(), s.count());
    compareSprites(s, back);

    // Imported in the middle of an archive, the run starts at the index given.
    QSprites mid(nullptr, 0, false);
    fill(mid);
    // The four imported sprites take places 1 to 4 and push the old sprite 1 to 5.
    mid.importSprites(path, 1);
    QCOMPARE(mid.count(), 2 * s.count());
    QCOMPARE(mid.info(1).group, quint16(0));
    // Index 3 is the third imported sprite, 1 + 2.
    QCOMPARE(mid.info(3).group, quint16(65535));
    // The old linked sprite, now at 5, must still show the image of sprite 0 after the shift.
    QCOMPARE(shown(mid.image(5)), shown(s.image(1)));
}

void TestSffExport::groupExport()
{
    QTemporaryDir dir;
    QSprites s(nullptr, 0, false);
    fill(s);
    // The sprite linked to lies outside the exported group, so group 0 now has three sprites but
    // only one image of its own.
    addLinked(s, 2, 0, 5, 1); // group 0, showing the group -1 sprite
    s.exportGroup(0, dir.filePath("g.pve"));
    const QString text = readText(dir.filePath("g.pve"));
    QCOMPARE(text.count(QStringLiteral("[SpriteDef]")), 3);
    QCOMPARE(text.count(QStringLiteral("[PaletteDef]")), 2);
    QVERIFY(text.contains(QStringLiteral("file = 65535-0.png")));
    // Has to be checked before the .def export below, which writes this very file into the same
    // folder. The description form only names it.
    QVERIFY(!QFile::exists(dir.filePath("65535-0.png")));

    s.exportGroup(0, dir.filePath("g.def"));
    const QString def = readText(dir.filePath("g.def"));
    // Unlike the text for a whole archive in sprMakerText(), a group's text has a bare [Sprite]
    // heading before the first sprite's option block.
    QVERIFY(def.contains(QStringLiteral("\n\n[Sprite]\n\n[Option]\nsprite.removecolors = 32,255\n\n[Sprite]\n0,0, 0-0.png")));
    QVERIFY(QFile::exists(dir.filePath("65535-0.png")));
}

// Sprites 0, 1 and 3 share 5,0, sprite 2 shows sprite 1; palettes 0 and 1 share 1,1.
void TestSffExport::sameGroupAndNumber()
{
    QTemporaryDir dir;
    QSprites s(nullptr, 0, false);
    s.addPalette(spritetest::palette(1).bytes(), false, 1, 1);
    s.addPalette(spritetest::palette(2).bytes(), false, 1, 1);
    addSprite(s, 5, 0, indexedImage(3, 2, 31, 1), 0);
    addSprite(s, 5, 0, indexedImage(4, 3, 31, 2), 1);
    addLinked(s, 1, 5, 0, 1);
    addSprite(s, 5, 0, indexedImage(2, 5, 31, 3), 0);
    // The first sprite of a group and number keeps the plain stem, and later ones get _2, _3 and
    // so on in index order. The linked sprite 2 uses up 5-0_3, though no file gets that name.
    QCOMPARE(s.imageStems(), (QStringList{"5-0", "5-0_2", "5-0_3", "5-0_4"}));
    QCOMPARE(s.paletteStems(), (QStringList{"1-1", "1-1_2"}));

    const QString path = dir.filePath("same.pve");
    QVERIFY(s.exportSprites(path));
    const QString text = readText(path);
    QCOMPARE(text.count(QStringLiteral("file = 5-0.png\n")), 1);
    // Counted twice: once for sprite 1, which owns the image, and once for sprite 2, which shows
    // it.
    QCOMPARE(text.count(QStringLiteral("file = 5-0_2.png\n")), 2);
    QCOMPARE(text.count(QStringLiteral("file = 5-0_4.png\n")), 1);
    QVERIFY(text.contains(QStringLiteral("file = 1-1.act\n")) && text.contains(QStringLiteral("file = 1-1_2.act\n")));
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    files.sort();
    QCOMPARE(files, (QStringList{"1-1.act", "1-1_2.act", "5-0.png", "5-0_2.png", "5-0_4.png", "same.pve"}));

    // Every sprite comes back with its own image, the linked one linked again.
    QSprites back(nullptr, 0, false);
    back.importSprites(path, -1);
    compareSprites(s, back, false);
    QVERIFY(!back.info(2).own);
    // The link must lead to sprite 1, not to sprite 0, which has the same group and number. Only
    // distinct file names make that possible.
    QCOMPARE(back.info(2).link, quint16(1));

    // The sprite maker's definition names the same files.
    const QString def = dir.filePath("same.def");
    QVERIFY(s.exportSprites(def));
    const QString maker = readText(def);
    QVERIFY(maker.contains(QStringLiteral("[Pal]\n1,1, 1-1.act, 0,255\n1,1, 1-1_2.act, 0,255\n")));
    for (const char* line : {"5,0, 5-0.png, 0,0", "5,0, 5-0_2.png, 0,0", "5,0, 5-0_4.png, 0,0"})
        QVERIFY2(maker.contains(QLatin1String(line)), line);
    // As in the description, the linked sprite names its owner's file instead of one of its own.
    QCOMPARE(maker.count(QStringLiteral("5-0_2.png")), 2);
}

void TestSffExport::cancelKeepsDescription()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.pve");
    QVERIFY(writeText(path, "before"));
    QSprites s(nullptr, 0, false);
    fill(s);
    // Clearing cont asks the export to stop, here as soon as the reported count reaches 3.
    connect(&s, &QSprites::progress, this, [](uint c, uint, bool& cont) { cont = c < 3; });
    s.exportSprites(path);
    // The description must not be replaced by a stopped export, or it could name images that were
    // never written. Palette files already written stay behind.
    QCOMPARE(readText(path), QStringLiteral("before"));
    QVERIFY(QFile::exists(dir.filePath("1-1.act")));
}

void TestSffExport::exportImage()
{
    QTemporaryDir dir;
    QSprites s(nullptr, 0, false);
    fill(s);
    const QString png = dir.filePath("a.png");
    // The four numbers are the room left of, above, right of and below the axis, so the image is 5
    // + 7 = 12 wide and 6 + 8 = 14 high.
    QVERIFY(s.exportImage(0, png, 5, 6, 7, 8, -1));
    const QImage a(png);
    QCOMPARE(a.size(), QSize(12, 14));
    QCOMPARE(a.format(), QImage::Format_Indexed8);
    QCOMPARE(a.pixelIndex(0, 0), 0);
    // The axis (2,-3) at (5,6): the sprite's top-left pixel at (3,9).
    QCOMPARE(a.pixelIndex(3, 9), s.image(0).pixelIndex(0, 0));
    // The opposite corner of the 6x4 sprite: 3 + 5 = 8 and 9 + 3 = 12.
    QCOMPARE(a.pixelIndex(8, 12), s.image(0).pixelIndex(5, 3));
    // One pixel left of the sprite, where the fill is index 0.
    QCOMPARE(a.pixelIndex(2, 9), 0);

    const QString rgb = dir.filePath("b.png");
    // Here the image is 2 + 4 = 6 by 2 + 2 = 4, and the axis (1,1) puts the sprite's top-left
    // pixel at (1,1).
    QVERIFY(s.exportImage(3, rgb, 2, 2, 4, 2, -1));
    const QImage b = QImage(rgb).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(b.pixel(0, 0) & 0xFFFFFFu, 0u); // zero bytes: black, opaque in an RGB file
    QCOMPARE(b.pixel(1, 1), qRgb(9, 99, 199));

    const QString pcx = dir.filePath("c.pcx");
    QVERIFY(s.exportImage(0, pcx, 5, 6, 7, 8, 1));
    // A PCX file starts with the byte 10, which shows that the name's ending chose the format.
    QCOMPARE(fileBytes(pcx).at(0), char(10));
    // A Windows name in capitals is the same format.
    const QString upper = dir.filePath("E.PCX");
    QVERIFY(s.exportImage(0, upper, 5, 6, 7, 8, 1));
    QCOMPARE(fileBytes(upper).at(0), char(10));
    // Index 99 is past the last sprite: the call returns false and creates no file.
    QVERIFY(!s.exportImage(99, dir.filePath("d.png"), 1, 1, 1, 1, -1));
    QVERIFY(!QFile::exists(dir.filePath("d.png")));
}

// The columns x, linked and hasImage describe the last sprite imported. Each description is read
// beside a single image, 0-0.png.
void TestSffExport::readingRules_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<int>("sprites");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("hasImage");

    const QString file = QStringLiteral("file = 0-0.png\n");
    QTest::newRow("negative axis") << "[SpriteDef]\nxaxis = -12\n" + file << 1 << -12 << false << true;
    // Only whole numbers count, and a value that is refused leaves the earlier 4 in place.
    QTest::newRow("axis 1.5 ignored") << "[SpriteDef]\nxaxis = 4\nxaxis = 1.5\n" + file << 1 << 4 << false << true;
    QTest::newRow("axis word ignored") << "[SpriteDef]\nxaxis = left\n" + file << 1 << 0 << false << true;
    QTest::newRow("name before a comment") << "[SpriteDef]\nfile =   0-0.png   ; the image\n" << 1 << 0 << false << true;
    // Section names must match in case, whereas keys need not, as the next row shows.
    QTest::newRow("lower-case section") << "[spritedef]\n" + file << 0 << 0 << false << false;
    QTest::newRow("keys in capitals") << "[SpriteDef]\nXAXIS = 3\nFILE = 0-0.png\n" << 1 << 3 << false << true;
    QTest::newRow("pcxfile key") << "[SpriteDef]\npcxfile = 0-0.png\n" << 1 << 0 << false << true;
    // A sprite without an image would be written as a link to sprite 0: it is not imported.
    QTest::newRow("no file") << "[SpriteDef]\ngroup = 4\n" << 0 << 0 << false << false;
    QTest::newRow("missing file") << "[SpriteDef]\nfile = none.png\n" << 0 << 0 << false << false;
    // The middle section is dropped, so the third becomes sprite 1. It repeats the first file name
    // and is linked, yet keeps its own axis of 5.
    QTest::newRow("missing file between two") << "[SpriteDef]\n" + file + "[SpriteDef]\nfile = none.png\n[SpriteDef]\nxaxis = 5\n" + file
                                              << 2 << 5 << true << true;
    QTest::newRow("repeated name links") << "[SpriteDef]\n" + file + "[SpriteDef]\n" + file << 2 << 0 << true << true;
    QTest::newRow("NOLINK in capitals") << "NOLINK = 1\n[SpriteDef]\n" + file + "[SpriteDef]\n" + file << 2 << 0 << false << true;
    QTest::newRow("nolink 0") << "nolink = 0\n[SpriteDef]\n" + file + "[SpriteDef]\n" + file << 2 << 0 << true << true;
    QTest::newRow("sprmaker file") << "[Sprite]\n0,0, 0-0.png, 0,0\n" << 0 << 0 << false << false;
}

void TestSffExport::readingRules()
{
    QFETCH(QString, description);
    QFETCH(int, sprites);
    QFETCH(int, x);
    QFETCH(bool, linked);
    QFETCH(bool, hasImage);
    QTemporaryDir dir;
    QImage image = indexedImage(3, 2, 31, 4);
    QVERIFY(image.save(dir.filePath("0-0.png")));
    const QString path = dir.filePath("d.pve");
    QVERIFY(writeText(path, description));
    QSprites s(nullptr, 0, false);
    s.importSprites(path, 0);
    QCOMPARE(s.count(), sprites);
    QVERIFY(s.isModified());
    // Without sprites there is no last one to look at: the index below would be -1. The remaining
    // columns of such rows are not compared.
    if (sprites == 0)
        return;
    const int last = sprites - 1;
    QCOMPARE(int(s.info(uint(last)).x), x);
    // A sprite counts as linked only if it owns no image and still shows one, which tells a
    // working link from an empty sprite.
    QCOMPARE(!s.info(uint(last)).own && !s.image(uint(last)).isNull(), linked);
    QCOMPARE(!s.image(uint(last)).isNull(), hasImage);
}

// A description may name images in its own folder and below it, nowhere else. %1 is replaced by
// the temporary folder's path when the test runs.
void TestSffExport::namesStayInTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("read");
    QTest::newRow("beside") << "0-0.png" << true;
    QTest::newRow("sub-folder, Windows separator") << "sub\\0-0.png" << true;
    // The folder on disk is sub and the file 0-0.png, so this name has to be found without regard
    // to case, even on a file system that tells the cases apart.
    QTest::newRow("sub-folder, other case") << "SUB/0-0.PNG" << true;
    QTest::newRow("absolute") << "%1/0-0.png" << false;
    QTest::newRow("parent") << "../0-0.png" << false;
    QTest::newRow("parent, Windows separator") << "..\\0-0.png" << false;
    // Refused although it ends up in the description's own folder, because the path leaves it on
    // the way.
    QTest::newRow("out and back in") << "sub/../../inner/0-0.png" << false;
    QTest::newRow("drive") << "C:\\pics\\0-0.png" << false;
}

void TestSffExport::namesStayInTheFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, read);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("inner/sub"));
    const QString inner = dir.filePath("inner");
    const QImage image = indexedImage(3, 2, 31, 4);
    // An image is stored at every place the parent and absolute names lead to. Those rows
    // therefore fail to import because of the name, not because the file is missing.
    for (const QString& place : {dir.filePath("0-0.png"), inner + "/0-0.png", inner + "/sub/0-0.png"})
        QVERIFY(image.save(place));
    const QString path = inner + "/d.pve";
    QVERIFY(writeText(path, "[SpriteDef]\ngroup = 3\nfile = " + name.arg(dir.path()) + "\n"));
    QMessages messages;
    // messages is declared before s, so it is destroyed after it and the pointer s was given stays
    // valid throughout.
    QSprites s(&messages, 0, false);
    s.importSprites(path, 0);
    QCOMPARE(s.count(), read ? 1 : 0);
    // A refused name is told twice over: the name, and the sprite left without an image.
    QCOMPARE(messages.rowCount(), read ? 0 : 2);
    // The first message has to name the description, so that the user can tell which file holds
    // the refused name.
    if (!read)
        QVERIFY(messages.data(messages.index(0)).toString().contains("d.pve"));
}

// Creates a GUI or widgets application where the build has those modules, unlike the codec tests,
// which run with a core application. The moc output is included below because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TestSffExport)
#include "tst_sffexport.moc"
