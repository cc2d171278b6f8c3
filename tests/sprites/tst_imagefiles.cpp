/*
 * Saves small images into a temporary folder, loads them back, and checks how remapImageToPalette
 * picks indices and alpha. QtTest runs each private slot on its own; a slot ending in _data fills
 * the table from which the slot of the same name fetches one row per run. The file tests make
 * their own QTemporaryDir, so no run sees the files of another.
 */
#include "codectestutil.h"
#include "sprites/codecs/imagefiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestImageFiles : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void failures();
    void pngAtTheChosenLevel_data();
    void pngAtTheChosenLevel();
    void remap_data();
    void remap();
};

void TestImageFiles::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ownPcx");
    QTest::newRow("pcx") << "a.pcx" << true;
    QTest::newRow("PCX in capitals") << "B.PCX" << true;
    QTest::newRow("Pcx mixed") << "c.Pcx" << true;
    QTest::newRow("png") << "d.png" << false;
    QTest::newRow("bmp") << "e.bmp" << false;
}

void TestImageFiles::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(bool, ownPcx);
    QTemporaryDir dir;
    QImage image = indexedImage(7, 3, spriteLikePixels(7, 3, 40, 2));
    QVector<QRgb> table;
    // With 256 entries, whatever index a pixel holds has a colour. qRgb keeps the low eight bits
    // of a channel, so green wraps: entry 100 gets 300 & 255 = 44.
    for (int i = 0; i < 256; ++i)
        table.append(qRgb(i, 3 * i, 255 - i));
    image.setColorTable(table);
    const QString path = dir.filePath(name);
    QVERIFY(saveImageFile(path, image));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(2);
    QCOMPARE(head == QByteArray("\x0A\x05", 2), ownPcx);
    const QImage back = loadImageFile(path);
    QVERIFY(!back.isNull());
    QCOMPARE(back.size(), image.size());
    // Comparing as 32-bit colours lets the loaded image have another format or number its colours
    // differently and still pass.
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
}

void TestImageFiles::pngAtTheChosenLevel_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("png") << "a.png";
    QTest::newRow("PNG in capitals") << "B.PNG";
}

// The zlib stream of a PNG file names its level's class in its second byte:
// 2 for level 6.
void TestImageFiles::pngAtTheChosenLevel()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QImage image = indexedImage(64, 48, spriteLikePixels(64, 48, 40, 2));
    const QString path = dir.filePath(name);
    QVERIFY(saveImageFile(path, image));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const qsizetype idat = bytes.indexOf("IDAT");
    QVERIFY(idat > 0 && idat + 6 <= bytes.size());
    // The chunk's data starts after its four type letters, at idat + 4, so the second zlib byte is
    // at idat + 5. Its top two bits are the class: 0x9C >> 6 is 2.
    const int levelClass = (uchar(bytes.at(idat + 5)) >> 6) & 3;
    QCOMPARE(PngFileLevel, 6);
    QCOMPARE(levelClass, 2);
}

void TestImageFiles::failures()
{
    QTemporaryDir dir;
    const QString existing = dir.filePath("keep.pcx");
    {
        // The block closes the file, so its content is on disk before the refused save below,
        // which has to leave it as it is.
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("user data");
    }
    QVERIFY(!saveImageFile(existing, QImage()));
    QVERIFY(!saveImageFile(dir.filePath("missing/folder/x.png"), indexedImage(1, 1, hex("01"))));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("user data"));
    QVERIFY(loadImageFile(existing).isNull());
    QVERIFY(loadImageFile(dir.filePath("absent.png")).isNull());
    QVERIFY(loadImageFile(dir.filePath("absent.pcx")).isNull());
}

void TestImageFiles::remap_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("expectedAlpha");
    QImage rgb(2, 1, QImage::Format_RGB32);
    rgb.fill(qRgb(10, 20, 30));
    QTest::newRow("rgb takes entries as opaque") << rgb << 255;
    QImage argb(2, 1, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 255));
    QTest::newRow("argb keeps the palette's alpha") << argb << 77;
    QImage opaque = indexedImage(2, 1, hex("0000"));
    opaque.setColorTable({qRgb(10, 20, 30)});
    QTest::newRow("opaque 8-bit") << opaque << 255;
    // Both pixels use entry 0. Entry 1 is used by no pixel, yet its presence in the table is
    // enough for the result to keep the palette's alpha of 77.
    QImage translucent = indexedImage(2, 1, hex("0000"));
    translucent.setColorTable({qRgb(10, 20, 30), qRgba(0, 0, 0, 0)});
    QTest::newRow("8-bit with a translucent entry") << translucent << 77;
}

void TestImageFiles::remap()
{
    QFETCH(QImage, image);
    QFETCH(int, expectedAlpha);
    QRGBPal pal;
    for (int i = 0; i < 256; ++i)
        pal[i] = QRGBA(255, 255, 255, 255);
    // Entry 5 is one step per channel away from the input (10, 20, 30), while white is more than
    // 200 away, so each row must choose 5.
    pal[5] = QRGBA(11, 21, 31, 77);
    const QImage out = remapImageToPalette(image, pal);
    QCOMPARE(out.format(), QImage::Format_Indexed8);
    QCOMPARE(out.colorCount(), 256);
    QCOMPARE(int(out.constScanLine(0)[0]), 5);
    QCOMPARE(qAlpha(out.color(5)), expectedAlpha);
    QCOMPARE(qAlpha(out.color(0)), 255);
}

QTEST_GUILESS_MAIN(TestImageFiles)
#include "tst_imagefiles.moc"
