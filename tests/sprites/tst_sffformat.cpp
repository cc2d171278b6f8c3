// SFF files made by the writer, byte by byte, and the reader against small
// hand-made and damaged files.
#include "sfftestutil.h"
#include "sprites/codecs/qpcxcachefilter.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/sff/sffformat.h"
#include "spritetestutil.h"
#include "tests/support/scriptedprompt.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace sfftest;
using spritetest::addLinked;
using spritetest::addSprite;

namespace {

// Writes the whole array in one call and compares the count, so a short write fails like a failed
// open. An empty array gives 0 == 0 and passes, which the "empty file" row of damagedFiles relies
// on. The QFile closes when the function returns, so the bytes are on disk before a test loads the
// path.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Gives the four bytes low byte first whatever the host's byte order, so the result can be spliced
// straight into a file: le32(512) is 00 02 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// One subfile of a hand-made 1.01 file: an image, or a link (image null).
struct V1Subfile
{
    // The field order matters, because the test rows fill this struct by position: {0, 1, b, 0,
    // true} is group 0, number 1, image b, link 0, palette shared with an earlier subfile.
    qint16 group = 0;
    qint16 number = 0;
    QImage image;
    quint16 link = 0;
    bool samePalette = false; // also drops the PCX's colour table
};

// Builds the file from front to back, with each subfile header computed from the size reached so
// far. It does not go through QSprites at all, so the reader can be tested on flag and link
// combinations that the writer would not necessarily produce.
QByteArray v1File(const QList<V1Subfile>& subfiles)
{
    // The literal has 11 letters, so a length of 12 takes in its terminating zero, which belongs
    // to the signature; the reader refuses a file whose twelfth byte is something else.
    QByteArray f("ElecbyteSpr", 12);
    f += QByteArray::fromHex("00010001");
    // Signature, version and these four words come to 32 bytes: a zero, the subfile count, the
    // offset of the first subfile (512) and the subfile header size (32). The append that follows
    // fills the rest of the header up to byte 512 with zeros.
    f += le32(0) + le32(quint32(subfiles.size())) + le32(512) + le32(32);
    f.append(512 - f.size(), '\0');
    for (const V1Subfile& sub : subfiles) {
        QByteArray pcx;
        if (!sub.image.isNull()) {
            QBuffer buffer(&pcx);
            buffer.open(QIODevice::WriteOnly);
            encodePcx(sub.image, &buffer);
            if (sub.samePalette)
                pcx.chop(768);
        }
        // The first word is an absolute file offset, not a distance. f still ends where this
        // header will begin, so adding 32 and the PCX size gives the start of the next subfile.
        // For the first subfile with a 1000-byte PCX that is 512 + 32 + 1000 = 1544. A link has an
        // empty PCX and so a length of 0.
        QByteArray header = le32(quint32(f.size() + 32 + pcx.size())) + le32(quint32(pcx.size()));
        header.append(4, '\0'); // axis
        header.append(char(sub.group & 0xFF)).append(char(sub.group >> 8));
        header.append(char(sub.number & 0xFF)).append(char(sub.number >> 8));
        header.append(char(sub.link & 0xFF)).append(char(sub.link >> 8));
        header.append(char(sub.samePalette ? 1 : 0));
        // Pads the header to its fixed 32 bytes: 4 + 4 + 4 for next, length and axis, 2 + 2 + 2
        // for group, number and link, 1 for the flag and these 13. Any other sum would shift the
        // PCX away from where the reader looks for it.
        header.append(13, '\0');
        f += header + pcx;
    }
    return f;
}

// An image drawn in the colours of one palette.
QImage inPalette(const QImage& image, int seed)
{
    // Changing the colour table leaves the indexes alone, so two results made from the same image
    // with different seeds differ in their colours but not in their pixel bytes. The table needs
    // all 256 entries, since the pixels here go up to 199.
    QImage copy = image;
    QVector<QRgb> table;
    const QRGBPal p = spritetest::palette(seed);
    for (int i = 0; i < 256; ++i)
        table << qRgb(p[i].red, p[i].green, p[i].blue);
    copy.setColorTable(table);
    return copy;
}

} // namespace

// Lets QList<V1Subfile> travel through QTest::addColumn and QFETCH. It has to stand after the
// unnamed namespace closes, because the macro specialises a template of Qt's own, which is not
// allowed from inside another namespace.
Q_DECLARE_METATYPE(V1Subfile)

class TestSffFormat : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test and its data function, and cleanupTestCase once
    // after the last. That matters here because damagedFiles_data already saves archives while it
    // builds its rows.
    void initTestCase() { initCacheFilters(); }
    void cleanupTestCase() { deleteCacheFilters(); }

    void layoutV2();
    void layoutV2Empty();
    void layoutV1();
    void pcxLinesKeptV1();
    void alphaByVersion_data();
    void alphaByVersion();
    void damagedFiles_data();
    void damagedFiles();
    void unknownFormatKeptAsStored();
    void pngDataOverDepthByte_data();
    void pngDataOverDepthByte();
    void undecodableSpritesAreCounted_data();
    void undecodableSpritesAreCounted();
    void badLinkV1();
    void v1SpriteOfShortLines();
    void characterPalette();
    void shortPaletteHighIndexes_data();
    void shortPaletteHighIndexes();
    void linkOnOtherPaletteV1();
    void v1ReadAsTheMakerDecodes_data();
    void v1ReadAsTheMakerDecodes();
    void v1WrittenAsInMemory_data();
    void v1WrittenAsInMemory();
    void lz5OnlyForNarrowPixels_data();
    void lz5OnlyForNarrowPixels();
    void formsKeptAfterSave();
    void identicalSpritesLinked();
    void copyChangesNothing();
    void reductionForIndexedVersions();
    void reductionKeepsTransparency_data();
    void reductionKeepsTransparency();
    void specialSpritesTakeTheCharacterPalette_data();
    void specialSpritesTakeTheCharacterPalette();
    void refusedVersions();
    void cancelKeepsOldFile();
    void orderCheck();
};

// Saves one sprite of each kind in a 2.01 file and checks the bytes at fixed offsets, then loads
// the file into a second archive and compares the two. The byte checks are needed besides the
// round trip, since a writer and a reader that share a mistake would still agree with each other.
void TestSffFormat::layoutV2()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.sff");
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QRGBPal narrow = narrowPalette();
    QCOMPARE(s.addPalette(narrow.bytes(), false, 1, 1), 0);
    const QRGBPal full = spritetest::palette(3);
    QCOMPARE(s.addPalette(full.bytes(), false, 2, 5), 1);
    QCOMPARE(s.paletteInfo(0).colors, quint16(32));
    addSprite(s, 0, 0, indexedImage(7, 3, 32), 0, -2, 3);      // LZ5
    // The third argument of indexedImage is an upper bound the pixels stay below. 32 keeps every
    // index within five bits and within the narrow palette, which is what lets this sprite be
    // stored as LZ5; the next one goes up to 250 and cannot be.
    addSprite(s, 1, 0, indexedImage(5, 4, 250, 2), 1, 4, 5);   // PNG 8
    addLinked(s, 0, 2, 0, 0);                                   // format 1
    QImage rgb(10, 10, QImage::Format_RGB32);
    rgb.fill(qRgb(1, 2, 3));
    addSprite(s, 3, 0, rgb, 0);                                 // PNG 24
    QImage argb(2, 2, QImage::Format_ARGB32);
    argb.fill(qRgba(1, 2, 3, 4));
    const uint a = addSprite(s, 4, 0, argb, 0);                 // PNG 32, tdata
    SpriteInfo info = s.info(a);
    // Bit 0 puts the sprite's data in the second data block, tdata, and the loop below picks its
    // base by that bit. The full value 3 must also come back unchanged in the node.
    info.flags = 3;
    s.changeInfo(a, info);
    QVERIFY(s.saveSff(path, false, Sff::Version201, true, false));

    const QByteArray f = fileBytes(path);
    QCOMPARE(f.left(12), QByteArray("ElecbyteSpr\0", 12));
    QCOMPARE(field<quint32>(f, 12), Sff::Version201);
    QCOMPARE(field<quint32>(f, 24), Sff::Version201);
    const int P = 2, S = 5;
    // The tables follow the 512-byte header without gaps: 2 palette nodes of 16 bytes, then 5
    // sprite nodes of 28. The sprite table therefore starts at 512 + 32 = 544 and the data at L =
    // 544 + 140 = 684.
    QCOMPARE(field<qint32>(f, 36), 512 + 16 * P);
    QCOMPARE(field<qint32>(f, 40), S);
    QCOMPARE(field<qint32>(f, 44), 512);
    QCOMPARE(field<qint32>(f, 48), P);
    const qint32 L = 512 + 16 * P + 28 * S;
    QCOMPARE(field<qint32>(f, 52), L);
    const qint32 ldataLength = field<qint32>(f, 56);
    QCOMPARE(field<qint32>(f, 60), L + ldataLength);
    // The end of tdata has to be the end of the file. With the offset check before it, this shows
    // that the two data blocks touch and that nothing is left over behind them.
    QCOMPARE(qint64(L) + ldataLength + field<qint32>(f, 64), qint64(f.size()));
    QVERIFY(f.mid(76).startsWith(Sff::stamp() + '\0'));
    for (int k : {16, 20, 28, 32, 68, 72})
        QCOMPARE(field<qint32>(f, k), 0);

    // Palette nodes and their colours at the start of ldata.
    QCOMPARE(field<qint16>(f, 512), qint16(1));
    QCOMPARE(field<qint16>(f, 514), qint16(1));
    QCOMPARE(field<quint16>(f, 516), quint16(32));
    QCOMPARE(field<quint32>(f, 520), 0u);
    // The first palette is stored with its 32 counted colours alone, 32 * 4 = 128 bytes, so the
    // second one begins at offset 128 and takes the full 256 * 4 = 1024. These offsets count from
    // the start of ldata, not from the start of the file.
    QCOMPARE(field<quint32>(f, 524), 128u);
    QCOMPARE(field<qint16>(f, 528), qint16(2));
    QCOMPARE(field<qint16>(f, 530), qint16(5));
    QCOMPARE(field<quint16>(f, 532), quint16(256));
    QCOMPARE(field<quint32>(f, 536), 128u);
    QCOMPARE(field<quint32>(f, 540), 1024u);
    QCOMPARE(f.mid(L, 128), QByteArray(reinterpret_cast<const char*>(narrow.bytes()), 128));
    QCOMPARE(f.mid(L + 128, 1024), QByteArray(reinterpret_cast<const char*>(full.bytes()), 1024));

    // One row for each sprite node, in file order. own is false for the link, whose node must
    // carry a data length of 0; its size is still given, 7 by 3, taken from the sprite it points
    // to.
    struct Node { int group, width, height, x, y, link, format, depth, palette, flags; bool own; };
    const Node expected[] = {
        {0, 7, 3, -2, 3, 0, 4, 5, 0, 0, true},
        {1, 5, 4, 4, 5, 0, 10, 8, 1, 0, true},
        {2, 7, 3, 0, 0, 0, 1, 0, 0, 0, false},
        {3, 10, 10, 0, 0, 0, 11, 24, 0, 0, true},
        {4, 2, 2, 0, 0, 0, 12, 32, 0, 3, true},
    };
    const qint64 ldata = L, tdata = L + ldataLength;
    for (int i = 0; i < S; ++i) {
        const qint64 at = 512 + 16 * P + 28 * i;
        const Node& e = expected[i];
        QCOMPARE(int(field<qint16>(f, at)), e.group);
        QCOMPARE(int(field<quint16>(f, at + 4)), e.width);
        QCOMPARE(int(field<quint16>(f, at + 6)), e.height);
        QCOMPARE(int(field<qint16>(f, at + 8)), e.x);
        QCOMPARE(int(field<qint16>(f, at + 10)), e.y);
        QCOMPARE(int(field<quint16>(f, at + 12)), e.link);
        QCOMPARE(int(field<quint8>(f, at + 14)), e.format);
        QCOMPARE(int(field<quint8>(f, at + 15)), e.depth);
        QCOMPARE(int(field<quint16>(f, at + 24)), e.palette);
        QCOMPARE(int(field<quint16>(f, at + 26)), e.flags);
        const quint32 offset = field<quint32>(f, at + 16), length = field<quint32>(f, at + 20);
        QCOMPARE(length != 0, e.own);
        if (e.own) {
            // A node's data offset is relative to one of two blocks, and bit 0 of its flags says
            // which. Reading sprite 4 against ldata would land in the data of another sprite.
            const qint64 base = (e.flags & 1) ? tdata : ldata;
            const quint32 bpp = e.format == 11 ? 3 : e.format == 12 ? 4 : 1;
            // Each stored block opens with its decoded size in four bytes, in front of the coded
            // data. The expected sizes are 7 * 3 * 1 = 21 for the LZ5 sprite, 10 * 10 * 3 = 300
            // for the 24-bit one and 2 * 2 * 4 = 16 for the 32-bit one.
            QCOMPARE(field<quint32>(f, base + offset), quint32(e.width * e.height) * bpp);
        }
    }
    // The link's offset is the size its block had when it came.
    QCOMPARE(field<quint32>(f, 512 + 16 * P + 28 * 2 + 16),
             field<quint32>(f, 512 + 16 * P + 28 * 1 + 16) + field<quint32>(f, 512 + 16 * P + 28 * 1 + 20));
    QCOMPARE(field<quint32>(f, 512 + 16 * P + 28 * 4 + 16), 0u); // first in tdata

    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(path, false, false));
    compareSprites(s, back);
    QCOMPARE(messages.rowCount(), 0);
}

// With no palettes and no sprites both tables have zero length, so the sprite table, ldata and
// tdata all start at 512, which is also the file's size. The reader has to accept offsets that
// point exactly at the end of the file as long as the lengths are 0.
void TestSffFormat::layoutV2Empty()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("e.sff");
    QMessages messages;
    QSprites s(&messages, 0, false);
    QVERIFY(s.saveSff(path, false, Sff::Version200, true, false));
    const QByteArray f = fileBytes(path);
    QCOMPARE(f.size(), 512);
    QCOMPARE(field<qint32>(f, 36), 512);
    QCOMPARE(field<qint32>(f, 52), 512);
    QCOMPARE(field<qint32>(f, 56), 0);
    QCOMPARE(field<qint32>(f, 60), 512);
    QCOMPARE(field<qint32>(f, 64), 0);
    QVERIFY(s.loadSff(path, false, false));
    QCOMPARE(s.count(), 0);
    QCOMPARE(s.version(), Sff::Version200);
}

// A 1.01 archive saved again keeps the coded lines of its PCX sprites and
// writes their colours from the palettes as they are now; a PCX whose runs
// cross a line's end is coded afresh.
void TestSffFormat::pcxLinesKeptV1()
{
    QTemporaryDir dir;
    const QString first = dir.filePath("first.sff");
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QRGBPal p0 = spritetest::palette(1), p1 = spritetest::palette(2);
    s.addPalette(p0.bytes(), false, 0, 0);
    s.addPalette(p1.bytes(), false, 0, 1);
    addSprite(s, 5, 1, indexedImage(6, 2, 200), 0);
    addSprite(s, 6, 0, indexedImage(9, 3, 200, 9), 1);
    QVERIFY(s.saveSff(first, false, Sff::Version101, true, true));

    // Sprite 0's lines are rewritten as single bytes, padding too, where the
    // encoder writes a run: still a sound PCX. Sprite 1's lines become runs
    // of 7, the first one 16 long: it passes the line's 12 bytes, and readers
    // differ on what the rest means.
    const QByteArray f = fileBytes(first);
    const QList<FileSprite> written = fileSprites(f);
    QCOMPARE(written.size(), 2);
    // The PCX header takes 128 bytes, so a valid end of the pixel lines lies beyond that. The
    // helper returns -1 for lines it cannot follow to a clean end, which makes this a check of the
    // writer's output before the blocks are cut apart.
    const qsizetype end0 = pcxIndexedLinesEnd(written[0].block, 6, 2);
    const qsizetype end1 = pcxIndexedLinesEnd(written[1].block, 9, 3);
    QVERIFY(end0 > 128 && end1 > 128);
    const QImage pixels = indexedImage(6, 2, 200);
    // The lines are 8 bytes long, the width of 6 padded with two zeros, which gives 16 literal
    // bytes in all. PCX reads a byte of 0xC0 or more as a run count, so this coding holds just for
    // pixels below 192.
    QByteArray literal;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            literal.append(char(x < 6 ? pixels.constScanLine(y)[x] : 0));
    QByteArray crossing;
    for (int run : {16, 12, 12})
        crossing.append(char(0xC0 + run)).append(char(7));
    // Makes sure the crafted block really counts as crossing a line's end. Without this the test
    // could pass while exercising the ordinary path.
    QCOMPARE(pcxIndexedLinesEnd(written[1].block.left(128) + crossing + written[1].block.mid(end1), 9, 3),
             qsizetype(-1));
    const QByteArray blocks[2] = {written[0].block.left(128) + literal + written[0].block.mid(end0),
                                  written[1].block.left(128) + crossing + written[1].block.mid(end1)};
    QByteArray crafted = f.left(512);
    for (int i = 0; i < 2; ++i) {
        // Takes each subfile's original 32-byte header from f. The second one lies behind the
        // original first block, hence written[0].block.size() and not the size of the replacement.
        // Group, number, axis and flag survive this way, and only the next offset and the length
        // are then rewritten for the new block sizes.
        QByteArray header = f.mid(crafted.size() == 512 ? 512 : 512 + 32 + written[0].block.size(), 32);
        qToLittleEndian<qint32>(qint32(crafted.size() + 32 + blocks[i].size()), header.data());
        qToLittleEndian<qint32>(qint32(blocks[i].size()), header.data() + 4);
        crafted += header + blocks[i];
    }
    {
        // The inner scope closes the file before the load below opens it; otherwise the last bytes
        // could still sit in QFile's buffer.
        QFile out(first);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(crafted);
    }

    QSprites loaded(&messages, 0, false);
    QVERIFY(loaded.loadSff(first, false, false));
    QCOMPARE(loaded.count(), 2);
    // Changing the palette after the load separates the two halves of a saved PCX: the lines must
    // still be the literal bytes from the file, while the colour table at the end must show the
    // new palette. Version 0 in the save means the version the archive already has.
    QRGBPal changed = spritetest::palette(7);
    loaded.setPaletteData(loaded.info(0).palette, changed.bytes());
    const QString again = dir.filePath("again.sff");
    QVERIFY(loaded.saveSff(again, false, 0, true, false));

    const QList<FileSprite> saved = fileSprites(fileBytes(again));
    QCOMPARE(saved.size(), 2);
    // The expected block is the 128-byte header and the 16 literal bytes as they were, then a
    // fresh colour trailer. Had the sprite been coded again, the two padding zeros at the end of
    // each line would have become a run and the comparison would fail.
    QCOMPARE(saved[0].block, blocks[0].left(128 + literal.size()) + pcxColourTrailer(QRGBPalette::colorTable(changed)));
    // Coded afresh: lines that end at the line's end, the same pixels.
    const qsizetype fresh = pcxIndexedLinesEnd(saved[1].block, 9, 3);
    QVERIFY(fresh > 128);
    QVERIFY(saved[1].block.mid(128, fresh - 128) != crossing);
    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(again, false, false));
    // The reference is what the loaded archive shows for the crossing runs, not the picture saved
    // at first, because those lines were replaced by sevens.
    QCOMPARE(shown(back.image(1), false), shown(loaded.image(1), false));
}

// Follows the chain of subfiles the way a reader does, from one next offset to the following one,
// and checks every header. The sprites are chosen so that the same-palette flag goes 0, 1, 0, 1
// and the last subfile is a link.
void TestSffFormat::layoutV1()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("v1.sff");
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QRGBPal p0 = spritetest::palette(1), p1 = spritetest::palette(2);
    s.addPalette(p0.bytes(), false, 0, 0);
    s.addPalette(p1.bytes(), false, 0, 1);
    addSprite(s, 5, 1, indexedImage(6, 2, 200), 0, 3, -4);
    addSprite(s, 5, 2, indexedImage(4, 3, 200, 4), 0);   // same palette: PCX 768 bytes short
    addSprite(s, 6, 0, indexedImage(3, 3, 200, 9), 1);
    addLinked(s, 2, 7, 0, 1);                          // last subfile: a link
    QVERIFY(s.saveSff(path, false, Sff::Version101, true, false));

    const QByteArray f = fileBytes(path);
    QCOMPARE(field<quint32>(f, 12), Sff::Version101);
    QCOMPARE(field<qint32>(f, 16), 0);
    QCOMPARE(field<qint32>(f, 20), 4);
    QCOMPARE(field<qint32>(f, 24), 512);
    QCOMPARE(field<qint32>(f, 28), 32);
    QCOMPARE(field<quint8>(f, 32), quint8(0));
    QCOMPARE(f.mid(33, 3), QByteArray(3, '\0'));
    QVERIFY(f.mid(36).startsWith(Sff::stamp() + '\0'));

    qint64 pos = 512;
    // The flag compares a sprite with the one just before it: sprite 1 shares palette 0 with
    // sprite 0, sprite 2 changes to palette 1, and the link stays on palette 1 with its owner.
    const int samePalette[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        const qint32 next = field<qint32>(f, pos), length = field<qint32>(f, pos + 4);
        // The next offset is counted from the start of the file, and for the last subfile it
        // equals the file's size. Here that last one is the link, which is a bare 32-byte header
        // with length 0.
        QCOMPARE(next, qint32(pos + 32 + length));
        QCOMPARE(int(field<quint8>(f, pos + 18)), samePalette[i]);
        QCOMPARE(f.mid(pos + 19, 13), QByteArray(13, '\0'));
        if (i == 3) {
            QCOMPARE(length, 0);
            QCOMPARE(int(field<quint16>(f, pos + 16)), 2);
            QCOMPARE(next, qint32(f.size()));
        } else {
            QCOMPARE(int(field<quint8>(f, pos + 32)), 10); // PCX
            // The table follows a 0x0C byte; a same-palette PCX stops at that byte.
            const QByteArray pcx = f.mid(pos + 32, length);
            // A full PCX ends in 0x0C and 256 * 3 = 768 colour bytes, so the marker is the 769th
            // byte from the end. With the flag set the 768 bytes are missing, and the marker
            // becomes the last byte.
            if (samePalette[i])
                QCOMPARE(pcx.back(), char(0x0C));
            else
                QCOMPARE(pcx.at(pcx.size() - 769), char(0x0C));
        }
        pos = next;
    }
    QCOMPARE(int(field<qint16>(f, 512 + 8)), 3);
    QCOMPARE(int(field<qint16>(f, 512 + 10)), -4);

    // Palettes come back from the PCX tables, shared through the flag.
    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(path, false, false));
    compareSprites(s, back);
    // A 1.01 file has no palette table, so sharing has to be rebuilt from the flags. Equal colours
    // alone would not be enough: sprites that shared a palette must point to the same palette
    // index again.
    QCOMPARE(back.info(1).palette, back.info(0).palette);
    QVERIFY(back.info(2).palette != back.info(0).palette);
    QCOMPARE(back.info(3).palette, back.info(2).palette);
}

void TestSffFormat::alphaByVersion_data()
{
    QTest::addColumn<uint>("version");
    QTest::addColumn<bool>("kept");
    QTest::newRow("2.00 sets alpha") << uint(Sff::Version200) << false;
    QTest::newRow("2.01 keeps alpha") << uint(Sff::Version201) << true;
}

// Entry 0 and entry 7 get odd alpha values, because 2.00 treats them differently: entry 0 is read
// back as 0 and the others as 255. 2.01 gives back 200 and 9. The red byte is checked too, to show
// that the colours are not touched along with the alpha.
void TestSffFormat::alphaByVersion()
{
    QFETCH(uint, version);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath("p.sff");
    QMessages messages;
    QSprites s(&messages, 0, false);
    QRGBPal p = spritetest::palette(5);
    p[0].alpha = 200;
    p[7].alpha = 9;
    s.addPalette(p.bytes(), false, 1, 1);
    addSprite(s, 0, 0, indexedImage(3, 3, 200), 0);
    QVERIFY(s.saveSff(path, false, version, true, false));
    QVERIFY(s.loadSff(path, false, false));
    const uchar* c = s.paletteData(0);
    QCOMPARE(int(c[3]), kept ? 200 : 0);
    // Palette bytes run red, green, blue, alpha for each entry, so the alpha of entry 7 is byte 7
    // * 4 + 3 = 31.
    QCOMPARE(int(c[7 * 4 + 3]), kept ? 9 : 255);
    QCOMPARE(int(c[7 * 4]), int(p[7].red));
}

// Saves one sound archive of two sprites in each version, then derives every row by cutting it or
// by overwriting one word, so each row has a single defect. The message column holds a fragment
// that must appear in the reported text, which pins down the check that refused the file.
void TestSffFormat::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QSprites s(nullptr, 0, false);
    QTemporaryDir dir;
    const QRGBPal pal = spritetest::palette(2);
    s.addPalette(pal.bytes(), false, 1, 1);
    addSprite(s, 1, 0, indexedImage(9, 9, 200), 0);
    addSprite(s, 2, 0, indexedImage(8, 8, 200, 3), 0);
    QVERIFY(s.saveSff(dir.filePath("v2.sff"), false, Sff::Version200, true, false));
    QVERIFY(s.saveSff(dir.filePath("v1.sff"), false, Sff::Version101, true, false));
    const QByteArray v2 = fileBytes(dir.filePath("v2.sff"));
    const QByteArray v1 = fileBytes(dir.filePath("v1.sff"));
    // Takes the file by value and replaces four bytes by four, so the sound original stays intact
    // for the next row and no later offset moves.
    const auto patched = [](QByteArray f, int at, quint32 v) { return f.replace(at, 4, le32(v)); };
    // Start of the second sprite's node: the header, one palette node of 16 bytes and one sprite
    // node of 28, so 556. Its data offset is at 572 and its data length at 576.
    const qint64 node1 = 512 + 16 + 28;

    QTest::newRow("empty file") << QByteArray() << "not an SFF";
    QTest::newRow("other signature") << QByteArray("ElecbyteSnd\0", 12) + v2.mid(12) << "not an SFF";
    QTest::newRow("signature without its zero") << QByteArray("ElecbyteSprX", 12) + v2.mid(12) << "not an SFF";
    QTest::newRow("v2 header cut") << v2.left(300) << "header";
    // At 28 bytes a node this count asks for far more than 32 bits can hold, so a table size
    // worked out in 32 bits could wrap to something that seems to fit. The next row has all bits
    // set, which is -1 when read as a signed number.
    QTest::newRow("v2 sprite count huge") << patched(v2, 40, 0x7FFFFFFF) << "sprite table";
    QTest::newRow("v2 sprite count negative") << patched(v2, 40, 0xFFFFFFFF) << "sprite table";
    QTest::newRow("v2 palette count huge") << patched(v2, 48, 100000) << "palette table";
    QTest::newRow("v2 palette offset outside") << patched(v2, 44, 0x7FFFFFF0) << "palette table";
    QTest::newRow("v2 colours outside") << patched(v2, 512 + 8, 0x7FFFFFF0) << "palette 0";
    // The end of the file belongs to the last sprite's data, so cutting 3 bytes damages that
    // sprite alone. The texts use two ways of counting: "sprite 2 of 2" is a position from one,
    // while "sprite 1" in the rows below is an index from zero.
    QTest::newRow("v2 data cut") << v2.left(v2.size() - 3)
                                 << "the file ends inside the data of sprite 2,0 (sprite 2 of 2)";
    QTest::newRow("v2 data offset outside") << patched(v2, int(node1 + 16), 0xFFFFFFF0) << "sprite 1";
    QTest::newRow("v2 data length huge") << patched(v2, int(node1 + 20), 0xFFFFFFFF) << "sprite 2,0 (sprite 2 of 2)";
    // Two bytes cannot even hold the four-byte decoded size that opens a data block, although the
    // range itself lies inside the file.
    QTest::newRow("v2 data length 2") << patched(v2, int(node1 + 20), 2) << "sprite 1";
    QTest::newRow("v2 ldata offset negative") << patched(v2, 52, 0x80000000) << "data block";
    QTest::newRow("v1 header cut") << v1.left(200) << "header";
    QTest::newRow("v1 count huge") << patched(v1, 20, 1000000) << "more than the file holds";
    QTest::newRow("v1 count negative") << patched(v1, 20, 0xFFFFFFFE) << "more than the file holds";
    QTest::newRow("v1 subfile cut") << v1.left(v1.size() - 5)
                                    << "the file ends inside the data of sprite 2,0 (sprite 2 of 2)";
    // Offset 100 points back into the file header. A reader that followed it would go backwards
    // through the file instead of advancing from subfile to subfile.
    QTest::newRow("v1 next before its header") << patched(v1, 512, 100) << "sprite 0";
    QTest::newRow("v1 next outside") << patched(v1, 512, 0x7FFFFFFF) << "sprite 1,0 (sprite 1 of 2)";
}

// The archive holds a sprite before the load, so the test sees what a failed load leaves behind:
// no sprites, the palettes and the version it had, an empty path, and exactly one message, counted
// as a problem.
void TestSffFormat::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.sff");
    QVERIFY(writeFile(path, bytes));
    QMessages messages;
    QSprites s(&messages, 0, false);
    s.setVersion(Sff::Version101);
    addSprite(s, 1, 1, indexedImage(2, 2, 9), 0);
    // Counted after the sprite was added and not assumed to be 0, since no palette was added
    // explicitly here. The failed load must leave this number as it is.
    const int palettes = s.paletteCount();
    QVERIFY(!s.loadSff(path, false, false));
    QCOMPARE(s.count(), 0);
    // None of the file's palettes stays, and none of those the archive had goes.
    QCOMPARE(s.paletteCount(), palettes);
    QCOMPARE(s.version(), Sff::Version101); // the version it had
    QVERIFY(s.path().isEmpty());
    QCOMPARE(messages.rowCount(), 1);
    const QString text = messages.data(messages.index(0)).toString();
    // An archive has no lines: the issue list must not offer to open it at one.
    QVERIFY2(text.startsWith(QStringLiteral("broken.sff: ")), qPrintable(text));
    QVERIFY2(text.contains(message), qPrintable(text));
    QCOMPARE(messages.problems, 1);
}

void TestSffFormat::unknownFormatKeptAsStored()
{
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QRGBPal pal = spritetest::palette(2);
    s.addPalette(pal.bytes(), false, 1, 1);
    addSprite(s, 1, 0, indexedImage(9, 9, 200), 0);
    addSprite(s, 2, 0, indexedImage(8, 8, 200, 3), 0);
    QVERIFY(s.saveSff(dir.filePath("a.sff"), false, Sff::Version201, true, false));
    QByteArray f = fileBytes(dir.filePath("a.sff"));
    // The format byte is byte 14 of a sprite node, here of the second sprite: 512 + 16 + 28 + 14 =
    // 570. The same offset serves for the file written again, because the number of palettes and
    // sprites does not change.
    const int formatAt = 512 + 16 + 28 + 14;
    f[formatAt] = char(7);
    QVERIFY(writeFile(dir.filePath("b.sff"), f));

    // An unknown format is no reason to refuse the file: the load succeeds with one message, and
    // just the sprite concerned has no image.
    QVERIFY(s.loadSff(dir.filePath("b.sff"), false, false));
    QCOMPARE(messages.rowCount(), 1);
    QVERIFY(messages.data(messages.index(0)).toString().contains(QStringLiteral("unknown format 7")));
    QVERIFY(s.image(1).isNull());
    QVERIFY(!s.image(0).isNull());
    // Written back, the sprite keeps its code and bytes.
    QVERIFY(s.saveSff(dir.filePath("c.sff"), false, 0, true, false));
    const QByteArray g = fileBytes(dir.filePath("c.sff"));
    QCOMPARE(int(uchar(g[formatAt])), 7);
    // Comparing the whole stored block shows that the bytes are passed through, although nothing
    // in the archive could decode them.
    QCOMPARE(fileSprites(g)[1].block, fileSprites(f)[1].block);
}

void TestSffFormat::pngDataOverDepthByte_data()
{
    QTest::addColumn<int>("kind"); // QImage::Format of the sprite written
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("depth"); // the byte written over the node's own

    QTest::newRow("RGB data, depth 5") << int(QImage::Format_RGB32) << 11 << 5;
    QTest::newRow("RGB data, depth 8") << int(QImage::Format_RGB32) << 11 << 8;
    QTest::newRow("ARGB data, depth 24") << int(QImage::Format_ARGB32) << 12 << 24;
    QTest::newRow("indexed data, depth 32") << int(QImage::Format_Indexed8) << 10 << 32;
}

// The node's depth byte is set to contradict the PNG data, and the picture must come out by what
// the data says. Neither the pixels nor the image format may follow the wrong byte, and no problem
// is reported.
void TestSffFormat::pngDataOverDepthByte()
{
    QFETCH(int, kind);
    QFETCH(int, format);
    QFETCH(int, depth);
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    s.addPalette(spritetest::palette(2).bytes(), false, 1, 1);
    QImage image = indexedImage(6, 5, 200);
    if (kind != QImage::Format_Indexed8) {
        image = QImage(6, 5, QImage::Format(kind));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x)
                image.setPixel(x, y, qRgba(40 * x, 50 * y, 7, 255 - 30 * x));
        }
    }
    addSprite(s, 1, 0, image, 0);
    QVERIFY(s.saveSff(dir.filePath("a.sff"), false, Sff::Version201, true, false));
    QByteArray f = fileBytes(dir.filePath("a.sff"));
    const int nodeAt = 512 + 16;
    QCOMPARE(int(uchar(f[nodeAt + 14])), format);
    f[nodeAt + 15] = char(depth);
    QVERIFY(writeFile(dir.filePath("b.sff"), f));

    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(dir.filePath("b.sff"), false, false));
    QCOMPARE(messages.problems, 0);
    QCOMPARE(back.size(0).imageFormat(), QImage::Format(kind));
    QCOMPARE(shown(back.image(0), false), shown(s.image(0), false));
    // Saved unchanged, the data block stays as stored; the depth follows the format.
    QVERIFY(back.saveSff(dir.filePath("c.sff"), false, 0, true, false));
    const QByteArray g = fileBytes(dir.filePath("c.sff"));
    QCOMPARE(int(uchar(g[nodeAt + 14])), format);
    // The wrong depth is not carried on: the writer derives the byte from the format code, while
    // the data block stays identical byte for byte.
    QCOMPARE(int(uchar(g[nodeAt + 15])), int(Sff::depthForFormat(quint8(format))));
    QCOMPARE(fileSprites(g)[0].block, fileSprites(f)[0].block);
}

void TestSffFormat::undecodableSpritesAreCounted_data()
{
    // Patches of the sprite nodes: node index, offset in the node, size, value.
    QTest::addColumn<QList<int>>("patches");
    QTest::addColumn<int>("count");

    QTest::newRow("a side of 65535") << QList<int>{0, 4, 2, 65535} << 1;
    QTest::newRow("height 0") << QList<int>{1, 6, 2, 0} << 1;
    QTest::newRow("depth 0") << QList<int>{1, 15, 1, 0} << 1;
    QTest::newRow("unknown depth") << QList<int>{0, 15, 1, 7} << 1;
    QTest::newRow("two sprites, one warning") << QList<int>{0, 15, 1, 0, 1, 4, 2, 65535} << 2;
    QTest::newRow("all decodable") << QList<int>{} << 0;
}

void TestSffFormat::undecodableSpritesAreCounted()
{
    QFETCH(QList<int>, patches);
    QFETCH(int, count);
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    s.addPalette(spritetest::palette(2).bytes(), false, 1, 1);
    addSprite(s, 1, 0, indexedImage(9, 9, 200), 0);
    addSprite(s, 2, 0, indexedImage(8, 8, 200, 3), 0);
    addSprite(s, 3, 0, indexedImage(4, 4, 200, 5), 0);
    QVERIFY(s.saveSff(dir.filePath("a.sff"), false, Sff::Version201, true, false));
    QByteArray f = fileBytes(dir.filePath("a.sff"));
    // Walks the list four numbers at a time; the bound skips an incomplete group, and the empty
    // list runs no round at all. For {1, 6, 2, 0} the target is 512 + 16 + 28 + 6 = 562, and the
    // value is written low byte first.
    for (int k = 0; k + 3 < patches.size(); k += 4) {
        const int at = 512 + 16 + 28 * patches[k] + patches[k + 1];
        for (int b = 0; b < patches[k + 2]; ++b)
            f[at + b] = char((patches[k + 3] >> (8 * b)) & 0xFF);
    }
    QVERIFY(writeFile(dir.filePath("b.sff"), f));

    QVERIFY(s.loadSff(dir.filePath("b.sff"), false, false));
    QCOMPARE(s.count(), 3);
    // However many sprites are affected, there is one message that carries the number, not one for
    // each sprite. The load itself succeeds and keeps all three sprites in the list.
    QCOMPARE(messages.rowCount(), count > 0 ? 1 : 0);
    QCOMPARE(messages.problems, count > 0 ? 1 : 0);
    if (count > 0) {
        const QString text = messages.data(messages.index(0)).toString();
        QVERIFY2(text.startsWith(QStringLiteral("b.sff: %1 of 3 sprites cannot be decoded").arg(count)),
                 qPrintable(text));
    }
    // No row patches node 2, so this sprite must still decode next to the damaged ones.
    QVERIFY(!s.image(2).isNull());
}

// A 1.01 sprite whose PCX header gives fewer bytes per line than its width
// needs is not read as a picture a pixel wide: the archive names it and why.
void TestSffFormat::v1SpriteOfShortLines()
{
    QTemporaryDir dir;
    QSprites s(nullptr, 0, false);
    s.addPalette(spritetest::palette(2).bytes(), false, 1, 1);
    addSprite(s, 1, 0, indexedImage(9, 9, 200), 0);
    addSprite(s, 2, 0, indexedImage(8, 8, 200, 3), 0);
    QVERIFY(s.saveSff(dir.filePath("a.sff"), false, Sff::Version101, true, false));
    QByteArray f = fileBytes(dir.filePath("a.sff"));
    // The first subfile's PCX follows the file header and its own 32 bytes.
    const int lineBytes = 512 + 32 + 66;
    QCOMPARE(int(uchar(f[lineBytes])), 12);
    f[lineBytes] = 1;
    QVERIFY(writeFile(dir.filePath("b.sff"), f));

    QMessages messages;
    QSprites read(&messages, 0, false);
    QVERIFY(read.loadSff(dir.filePath("b.sff"), false, false));
    QCOMPARE(read.count(), 2);
    QVERIFY(read.image(0).isNull());
    QVERIFY(!read.image(1).isNull());
    QStringList texts;
    for (int i = 0; i < messages.rowCount(); ++i)
        texts << messages.data(messages.index(i)).toString();
    // Looks for the text anywhere in the list, since the reading may add other messages. The text
    // must name both numbers, the 1 byte found and the 9 needed.
    QVERIFY2(texts.contains(QStringLiteral("b.sff: sprite 1,0 is no PCX image this reader can decode: its bytes per "
                                           "line (1) are fewer than its width of 9 pixels needs (9)")),
             qPrintable(texts.join('\n')));

    // Nothing can be written of it: the save is refused, and the refusal handed on.
    ScriptedPrompt prompt;
    // The spy and the scripted prompt together fix how the failure travels: one saveRefused signal
    // with the text, no question put to the user, and no target file left on disk.
    QSignalSpy refused(&read, &QSprites::saveRefused);
    QVERIFY(!read.saveSff(dir.filePath("c.sff"), false, Sff::Version101, true, false));
    QVERIFY(!QFile::exists(dir.filePath("c.sff")));
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toString(),
             QStringLiteral("An error occurred when saving the sprite 0.\nFailed to retrieve the image data from cache."));
}

void TestSffFormat::badLinkV1()
{
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    addSprite(s, 1, 0, indexedImage(4, 4, 200), 0);
    QVERIFY(s.saveSff(dir.filePath("a.sff"), false, Sff::Version101, true, false));
    QByteArray f = fileBytes(dir.filePath("a.sff"));
    // The first subfile turned into a link: it can name no earlier sprite.
    f.replace(512 + 4, 4, le32(0));
    f.replace(512 + 16, 2, QByteArray("\x03\x00", 2));
    QVERIFY(writeFile(dir.filePath("b.sff"), f));
    // The archive opens no box: it hands the refusal to the window.
    ScriptedPrompt prompt;
    QSignalSpy refused(&s, &QSprites::loadRefused);
    QVERIFY(!s.loadSff(dir.filePath("b.sff"), false, false));
    QCOMPARE(s.count(), 0);
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toString(), QStringLiteral("b.sff: Sprite 0 incorrectly linked to the index 3"));
}

// Loads one 1.01 character file in four situations: without any palette, with a different palette
// 1,1, with a 1,1 of the same colours, and with a portrait that has no colour table. The spy stays
// connected through all of them, so its final count of 1 also shows that the earlier loads did not
// ask.
void TestSffFormat::characterPalette()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.sff");
    QMessages messages;
    {
        QSprites s(&messages, 0, false);
        const QRGBPal pal = spritetest::palette(4);
        s.addPalette(pal.bytes(), false, 0, 0);
        addSprite(s, 9000, 0, indexedImage(4, 4, 200), 0);
        addSprite(s, 0, 0, indexedImage(4, 4, 200, 2), 0);
        QVERIFY(s.saveSff(path, false, Sff::Version101, true, false));
    }
    // Without a character palette the first portrait's PCX makes it.
    QSprites s(&messages, 0, false);
    QSignalSpy asked(&s, &QSprites::charPalette);
    QVERIFY(s.loadSff(path, true, false));
    QCOMPARE(asked.count(), 0);
    QCOMPARE(s.paletteCount(), 1);
    QCOMPARE(s.paletteInfo(0).group, qint16(1));
    QCOMPARE(s.paletteInfo(0).number, qint16(1));
    QCOMPARE(s.info(0).palette, quint16(0));
    QCOMPARE(s.info(1).palette, quint16(0));
    // Entry 0 of the palette made from the PCX table is transparent. PCX stores no alpha, so this
    // value comes from the reader.
    QCOMPARE(int(s.paletteData(0)[3]), 0);

    // A character palette loaded before is used, and no PCX table becomes
    // one; the portrait keeps the table its PCX carries, and the sprite
    // flagged as sharing the portrait's palette shows the character palette.
    s.clear();
    s.clearPalettes();
    const QRGBPal own = spritetest::palette(9);
    s.addPalette(own.bytes(), false, 1, 1);
    QVERIFY(s.loadSff(path, true, false));
    QCOMPARE(s.paletteCount(), 2);
    QCOMPARE(std::memcmp(s.paletteData(0), own.bytes(), QRGBPal::Bytes), 0);
    QCOMPARE(s.paletteInfo(s.info(0).palette).group, qint16(9000));
    // Starts at byte 4 to leave out entry 0, and compares the other 255 entries in full, alpha
    // included.
    QCOMPARE(std::memcmp(s.paletteData(s.info(0).palette) + 4, spritetest::palette(4).bytes() + 4, QRGBPal::Bytes - 4), 0);
    QCOMPARE(s.info(1).palette, quint16(0));
    // A portrait whose table shows the character palette's colours is on it.
    s.clear();
    s.clearPalettes();
    s.addPalette(spritetest::palette(4).bytes(), false, 1, 1);
    QVERIFY(s.loadSff(path, true, false));
    QCOMPARE(s.paletteCount(), 1);
    QCOMPARE(s.info(0).palette, quint16(0));
    s.clear();
    s.clearPalettes();
    s.addPalette(own.bytes(), false, 1, 1);

    // A portrait whose PCX has no table asks for the palette.
    QByteArray f = fileBytes(path);
    // Read before anything is removed, because every offset below is worked out from the old
    // length. Removing the 768 bytes shortens the first subfile, so its next offset and its length
    // shrink together and its same-palette flag is set.
    const qint32 length = field<qint32>(f, 512 + 4);
    f.remove(512 + 32 + length - 768, 768);
    f.replace(512, 4, le32(quint32(512 + 32 + length - 768)));
    f.replace(512 + 4, 4, le32(quint32(length - 768)));
    f[512 + 18] = 1;
    // The second subfile has moved forward by 768 bytes. Its own next offset is absolute and was
    // computed for the longer file, so it needs the same correction or it would point beyond the
    // end.
    const qint64 second = 512 + 32 + length - 768;
    f.replace(int(second), 4, le32(field<quint32>(f, second) - 768));
    QVERIFY(writeFile(dir.filePath("d.sff"), f));
    s.clear();
    s.clearPalettes();
    // The archive asks by passing a pointer and reads the answer when the signal returns, so the
    // handler must run directly inside the emission. It fills entry 1 alone, which lets the checks
    // below tell an answered entry (9) from one that was left at its default (0).
    connect(&s, &QSprites::charPalette, this, [](QRGBPal* p) { (*p)[1] = QRGBA(9, 8, 7, 255); });
    QVERIFY(s.loadSff(dir.filePath("d.sff"), true, false));
    QCOMPARE(asked.count(), 1);
    QCOMPARE(s.paletteCount(), 1);
    QCOMPARE(int(s.paletteData(0)[4]), 9);
    QCOMPARE(int(s.paletteData(0)[8]), 0); // entry 2 left black
}

void TestSffFormat::shortPaletteHighIndexes_data()
{
    QTest::addColumn<uint>("version");
    QTest::newRow("1.01") << uint(Sff::Version101);
    QTest::newRow("2.00") << uint(Sff::Version200);
    QTest::newRow("2.01") << uint(Sff::Version201);
}

void TestSffFormat::shortPaletteHighIndexes()
{
    // A palette of 32 colours (entries 32 to 255 opaque black, as a 2.00
    // file gives them) whose sprite uses indexes 40 and 255: every version
    // reads back the same indexes with the same colours.
    QFETCH(uint, version);
    QRGBPal table;
    // The 32 colours are distinct in red, from 0 to 248 in steps of 8, and all the entries after
    // them are opaque black. The archive counts 32 colours here, so trailing black entries do not
    // count even though the sprite refers to some of them.
    for (int i = 0; i < 256; ++i)
        table[i] = i < 32 ? QRGBA(uchar(i * 8), 10, 20, 255) : QRGBA(0, 0, 0, 255);
    table[0].alpha = 0;
    QTemporaryDir dir;
    const QString path = dir.filePath("n.sff");
    QMessages messages;
    QSprites s(&messages, 0, false);
    s.addPalette(table.bytes(), false, 1, 1);
    QCOMPARE(s.paletteInfo(0).colors, quint16(32));
    QImage image = indexedImage(6, 2, 32);
    image.scanLine(0)[0] = 255;
    image.scanLine(0)[1] = 40;
    image.scanLine(1)[2] = 32;
    addSprite(s, 3, 0, image, 0);
    addSprite(s, 3, 1, indexedImage(6, 2, 32, 5), 0);
    QVERIFY(s.saveSff(path, false, version, true, true));
    if (version != Sff::Version101) {
        // The palette is stored with every colour the sprite uses.
        QCOMPARE(int(field<quint16>(fileBytes(path), 512 + 4)), 256);
    }

    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(path, false, false));
    compareSprites(s, back);
    QCOMPARE(back.image(0).pixelIndex(0, 0), 255);
    QCOMPARE(back.image(0).pixelIndex(1, 0), 40);
    QCOMPARE(messages.rowCount(), 0);
}

void TestSffFormat::linkOnOtherPaletteV1()
{
    // A 1.01 link takes its owner's palette (or the one before it): a link on
    // a third palette, or two identical sprites on two palettes, must be
    // written whole to keep their colours.
    QTemporaryDir dir;
    const QString path = dir.filePath("l.sff");
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QRGBPal a = spritetest::palette(1), b = spritetest::palette(2), c = spritetest::palette(3);
    s.addPalette(a.bytes(), false, 0, 0);
    s.addPalette(b.bytes(), false, 0, 1);
    s.addPalette(c.bytes(), false, 0, 2);
    addSprite(s, 1, 0, indexedImage(5, 5, 200), 0);
    addSprite(s, 1, 1, indexedImage(4, 4, 200, 3), 1);
    // The link points to sprite 0, which is on palette 0, and follows sprite 1, which is on
    // palette 1, while it is itself on palette 2. Neither palette a 1.01 link could take is the
    // right one, so the writer has to give it data of its own.
    addLinked(s, 0, 1, 2, 2);
    addSprite(s, 1, 3, indexedImage(5, 5, 200), 1); // same pixels as sprite 0
    QVERIFY(s.saveSff(path, false, Sff::Version101, true, false));
    const QList<FileSprite> records = fileSprites(fileBytes(path));
    QVERIFY(records[2].own);
    QVERIFY(records[3].own);
    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(path, false, false));
    compareSprites(s, back);
}

// Each row is a sequence of subfiles in which it is not obvious whose palette a flagged sprite
// takes. Flagged images lose their colour table in v1File, so c reaches the file as bare indexes,
// and its colours can come just from what the reader decides.
void TestSffFormat::v1ReadAsTheMakerDecodes_data()
{
    QTest::addColumn<QList<V1Subfile>>("subfiles");
    QTest::addColumn<bool>("character");
    const QImage a = inPalette(indexedImage(5, 4, 200, 1), 1);
    const QImage b = inPalette(indexedImage(6, 3, 200, 2), 2);
    const QImage c = indexedImage(4, 4, 200, 3);
    QTest::newRow("character chain starting after an own palette")
        << QList<V1Subfile>{{9000, 0, a}, {9000, 1, b}, {0, 0, c, 0, true}, {0, 1, a, 0, true}, {5, 0, c, 0, true}}
        << true;
    QTest::newRow("flag on the first sprite")
        << QList<V1Subfile>{{0, 0, a, 0, false}, {0, 1, b, 0, true}} << true;
    QTest::newRow("portraits on two palettes")
        << QList<V1Subfile>{{9000, 0, a}, {0, 0, b}, {0, 1, c, 0, true}} << true;
    // The link points to sprite 0, drawn in the colours of a, but comes straight after b. The
    // flagged sprite behind it then shows whose palette the link passes on.
    QTest::newRow("flagged link whose owner has another palette")
        << QList<V1Subfile>{{1, 0, a}, {1, 1, b}, {1, 2, QImage(), 0, true}, {1, 3, c, 0, true}} << false;
}

// The expected pictures come from makerDecodedV1, which works on the file's bytes and not through
// QSprites, so the reader is measured against a second decoder and not against the writer.
void TestSffFormat::v1ReadAsTheMakerDecodes()
{
    QFETCH(QList<V1Subfile>, subfiles);
    QFETCH(bool, character);
    QTemporaryDir dir;
    const QString path = dir.filePath("m.sff");
    const QByteArray f = v1File(subfiles);
    QVERIFY(writeFile(path, f));
    const QList<QImage> decoded = makerDecodedV1(f);
    QMessages messages;
    QSprites s(&messages, 0, false);
    QVERIFY(s.loadSff(path, character, false));
    QCOMPARE(s.count(), int(decoded.size()));
    for (int i = 0; i < s.count(); ++i)
        QVERIFY2(shown(s.image(uint(i))) == shown(decoded[i]), qPrintable(QStringLiteral("sprite %1").arg(i)));
}

// Each layout mixes links and shared palettes so that a 1.01 flag set by comparing the wrong pair
// of sprites would change the colours shown. In layout 1 the link sits on palette 0 right after a
// sprite on palette 1, and the next sprite is on palette 0 again.
void TestSffFormat::v1WrittenAsInMemory_data()
{
    QTest::addColumn<int>("layout");
    QTest::newRow("link on the palette of the sprite before it") << 0;
    QTest::newRow("sprite after a link on another palette") << 1;
    QTest::newRow("chain starting after an own palette") << 2;
}

void TestSffFormat::v1WrittenAsInMemory()
{
    // Palettes 0 to 2; sprites own (o) or linked (l), each on a palette.
    QFETCH(int, layout);
    QTemporaryDir dir;
    const QString path = dir.filePath("w.sff");
    QMessages messages;
    QSprites s(&messages, 0, false);
    for (int k = 0; k < 3; ++k) {
        const QRGBPal p = spritetest::palette(k + 1);
        s.addPalette(p.bytes(), false, 0, qint16(k));
    }
    switch (layout) {
    case 0:
        addSprite(s, 1, 0, indexedImage(5, 5, 200), 0);
        addSprite(s, 1, 1, indexedImage(4, 4, 200, 3), 1);
        addLinked(s, 0, 1, 2, 1);
        break;
    case 1:
        addSprite(s, 1, 0, indexedImage(5, 5, 200), 0);
        addSprite(s, 1, 1, indexedImage(4, 4, 200, 3), 1);
        addLinked(s, 0, 1, 2, 0);
        addSprite(s, 1, 3, indexedImage(3, 3, 200, 4), 0);
        break;
    default:
        addSprite(s, 9000, 0, indexedImage(5, 5, 200), 0);
        addSprite(s, 9000, 1, indexedImage(4, 4, 200, 3), 1);
        addSprite(s, 0, 0, indexedImage(3, 3, 200, 4), 1);
        addSprite(s, 0, 1, indexedImage(3, 2, 200, 5), 1);
        addLinked(s, 2, 0, 2, 1);
        break;
    }
    QVERIFY(s.saveSff(path, false, Sff::Version101, true, true));
    // The written file is checked twice: decoded by the helper, it must show what the archive
    // shows in memory, and read back by QSprites it must give the same sprites. Layout 2 holds
    // group 9000, so it is loaded as a character.
    const QList<QImage> decoded = makerDecodedV1(fileBytes(path));
    QCOMPARE(int(decoded.size()), s.count());
    for (int i = 0; i < s.count(); ++i)
        QVERIFY2(shown(decoded[i]) == shown(s.image(uint(i))), qPrintable(QStringLiteral("sprite %1").arg(i)));
    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(path, layout == 2, false));
    compareSprites(s, back);
}

void TestSffFormat::lz5OnlyForNarrowPixels_data()
{
    QTest::addColumn<uint>("version");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("format");
    QTest::newRow("2.00 pixels below 32") << uint(Sff::Version200) << 32 << 4;
    QTest::newRow("2.01 pixels below 32") << uint(Sff::Version201) << 32 << 4;
    // The palette has 32 colours in every row, so the pixels decide. A bound of 41 lets index 40
    // occur, which does not fit in five bits; the writer then falls back to RLE8 (2) in a 2.00
    // file and to 8-bit PNG (10) in a 2.01 file.
    QTest::newRow("2.00 a pixel of 40") << uint(Sff::Version200) << 41 << 2;
    QTest::newRow("2.01 a pixel of 40") << uint(Sff::Version201) << 41 << 10;
}

void TestSffFormat::lz5OnlyForNarrowPixels()
{
    QFETCH(uint, version);
    QFETCH(int, maxValue);
    QFETCH(int, format);
    QTemporaryDir dir;
    const QString path = dir.filePath("n.sff");
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QRGBPal narrow = narrowPalette();
    s.addPalette(narrow.bytes(), false, 1, 1);
    addSprite(s, 0, 0, indexedImage(20, 5, maxValue), 0);
    // Taken before the save, because a save that is no copy may change the stored form of the
    // archive's own sprites, as formsKeptAfterSave shows.
    const QImage before = s.image(0);
    QVERIFY(s.saveSff(path, false, version, true, false));
    const QByteArray f = fileBytes(path);
    QCOMPARE(int(field<quint8>(f, 512 + 16 + 14)), format);
    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(path, false, false));
    QCOMPARE(shown(back.image(0), false), shown(before, false));
}

// A save that is no copy leaves the archive in the form it wrote: the codec in memory goes from
// RLE8 to PNG with 2.01 and back to RLE8 with 2.00, and the version follows. After this round trip
// the tables and data are the same bytes as in the first file.
void TestSffFormat::formsKeptAfterSave()
{
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QRGBPal pal = spritetest::palette(4);
    s.addPalette(pal.bytes(), false, 1, 1);
    addSprite(s, 0, 0, indexedImage(9, 4, 200), 0);
    QVERIFY(s.saveSff(dir.filePath("a.sff"), false, Sff::Version200, true, false));
    QVERIFY(s.loadSff(dir.filePath("a.sff"), false, false));
    QCOMPARE(s.spriteItems()[0]->codec, quint16(CodecRle8));
    QVERIFY(s.saveSff(dir.filePath("b.sff"), false, Sff::Version201, true, false));
    QCOMPARE(s.spriteItems()[0]->codec, quint16(CodecPng));
    QCOMPARE(s.version(), Sff::Version201);
    QCOMPARE(int(field<quint8>(fileBytes(dir.filePath("b.sff")), 512 + 16 + 14)), 10);
    QVERIFY(s.saveSff(dir.filePath("c.sff"), false, Sff::Version200, true, false));
    QCOMPARE(s.spriteItems()[0]->codec, quint16(CodecRle8));
    QCOMPARE(fileBytes(dir.filePath("c.sff")).mid(512), fileBytes(dir.filePath("a.sff")).mid(512));
}

void TestSffFormat::identicalSpritesLinked()
{
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QRGBPal pal = spritetest::palette(4);
    s.addPalette(pal.bytes(), false, 1, 1);
    for (int i = 0; i < 3; ++i)
        addSprite(s, 1, quint16(i), indexedImage(6, 6, 200), 0);
    // As a copy, all three identical sprites are written with data of their own. The ordinary save
    // below turns the second and third into links.
    QVERIFY(s.saveSff(dir.filePath("copy.sff"), false, Sff::Version201, true, true));
    for (const FileSprite& r : fileSprites(fileBytes(dir.filePath("copy.sff"))))
        QVERIFY(r.own);
    QVERIFY(s.saveSff(dir.filePath("a.sff"), false, Sff::Version201, true, false));
    const QByteArray f = fileBytes(dir.filePath("a.sff"));
    for (int i = 1; i < 3; ++i) {
        const qint64 at = 512 + 16 + 28 * i;
        QCOMPARE(field<quint32>(f, at + 20), 0u);
        QCOMPARE(int(field<quint8>(f, at + 14)), 1);
        // Both duplicates must name sprite 0, the first of its kind. Sprite 2 linking to sprite 1
        // would make a chain of links.
        QCOMPARE(int(field<quint16>(f, at + 12)), 0);
    }
}

// Saves copies in all three versions and checks after each that the archive has not moved. The
// content is chosen to tempt the writer: two identical sprites it could link, and a true-colour
// sprite that 1.01 and 2.00 cannot hold, so the copy needs a reduced picture while the archive
// keeps the original.
void TestSffFormat::copyChangesNothing()
{
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QRGBPal pal = spritetest::palette(4);
    s.addPalette(pal.bytes(), false, 1, 1);
    addSprite(s, 0, 0, indexedImage(6, 6, 200), 0);
    addSprite(s, 0, 1, indexedImage(6, 6, 200), 0);
    QImage rgb(5, 4, QImage::Format_RGB32);
    rgb.fill(qRgb(200, 10, 10));
    rgb.setPixel(1, 1, qRgb(0, 0, 250));
    addSprite(s, 3, 0, rgb, 0);
    s.setPath(QStringLiteral("/somewhere/own.sff"));
    s.setModified(true);
    // Holds the items by value. The pointers from spriteItems() lead to the live items, so keeping
    // those would compare each item with itself.
    QList<SpriteItem> before;
    for (const SpriteItem* item : s.spriteItems())
        before.append(*item);
    const int undo = s.undoStack()->count();

    for (const quint32 version : {Sff::Version101, Sff::Version200, Sff::Version201}) {
        const QString path = dir.filePath(QStringLiteral("copy-%1.sff").arg(version, 0, 16));
        QVERIFY(s.saveSff(path, false, version, false, true));
        QCOMPARE(s.version(), Sff::Version201);
        QCOMPARE(s.path(), QStringLiteral("/somewhere/own.sff"));
        QVERIFY(s.isModified());
        QCOMPARE(s.paletteCount(), 1);
        QCOMPARE(s.undoStack()->count(), undo);
        for (int i = 0; i < s.count(); ++i) {
            const SpriteItem* item = s.spriteItems()[i];
            QVERIFY(item->info == before[i].info);
            QCOMPARE(item->codec, before[i].codec);
            QCOMPARE(item->cacheId, before[i].cacheId);
            QCOMPARE(item->size.format, before[i].size.format);
        }
        // The copy holds the true-colour sprite as the version can.
        QSprites back(&messages, 0, false);
        QVERIFY(back.loadSff(path, false, false));
        QCOMPARE(back.count(), 3);
        const QImage shownBack = back.image(2).convertToFormat(QImage::Format_RGB32);
        // The picture has just two colours, so reducing it to 256 loses nothing and both pixels
        // must match exactly, the odd one at 1,1 and one of the background.
        QCOMPARE(shownBack.pixel(1, 1), rgb.pixel(1, 1));
        QCOMPARE(shownBack.pixel(3, 2), rgb.pixel(3, 2));
        QCOMPARE(back.size(2).imageFormat(),
                 version == Sff::Version201 ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    }
}

void TestSffFormat::reductionForIndexedVersions()
{
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    // Colours enough for a full palette, so that the sprite is written as RLE8.
    QImage argb(16, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 16; ++x)
            argb.setPixel(x, y, qRgba(x * 16, y * 60, 10, 255));
    addSprite(s, 3, 0, argb, 0);
    QVERIFY(s.saveSff(dir.filePath("a.sff"), false, Sff::Version200, true, false));
    QCOMPARE(s.size(0).imageFormat(), QImage::Format_Indexed8);
    QCOMPARE(s.paletteCount(), 1);
    QCOMPARE(s.paletteInfo(0).group, qint16(0));
    // Reducing the sprite changes the archive itself here, its image format as well as its
    // palettes, so the change must be on the undo stack.
    QVERIFY(s.undoStack()->count() > 0);
    QCOMPARE(int(field<quint8>(fileBytes(dir.filePath("a.sff")), 512 + 16 + 15)), 8);
}

void TestSffFormat::reductionKeepsTransparency_data()
{
    QTest::addColumn<uint>("version");
    QTest::addColumn<bool>("copy");
    QTest::newRow("1.01") << uint(Sff::Version101) << false;
    QTest::newRow("2.00") << uint(Sff::Version200) << false;
    QTest::newRow("1.01 copy") << uint(Sff::Version101) << true;
    QTest::newRow("2.00 copy") << uint(Sff::Version200) << true;
}

void TestSffFormat::reductionKeepsTransparency()
{
    // A portrait with a transparent white background and white in it.
    QFETCH(uint, version);
    QFETCH(bool, copy);
    QImage argb(12, 8, QImage::Format_ARGB32);
    argb.fill(qRgba(255, 255, 255, 0));
    for (int y = 2; y < 6; ++y)
        for (int x = 3; x < 9; ++x)
            argb.setPixel(x, y, x == 3 ? qRgb(255, 255, 255) : qRgb(x * 20, y * 30, 0));
    // The first pixel is opaque black, so handing out indexes in the order colours turn up would
    // give it index 0 and make it transparent.
    argb.setPixel(0, 0, qRgba(0, 0, 0, 255));
    QTemporaryDir dir;
    const QString path = dir.filePath("t.sff");
    QMessages messages;
    QSprites s(&messages, 0, false);
    addSprite(s, 9000, 1, argb, 0);
    QVERIFY(s.saveSff(path, false, version, true, copy));
    QCOMPARE(s.size(0).imageFormat(), copy ? QImage::Format_ARGB32 : QImage::Format_Indexed8);

    QSprites back(&messages, 0, false);
    QVERIFY(back.loadSff(path, false, false));
    const QImage read = back.image(0);
    QCOMPARE(read.format(), QImage::Format_Indexed8);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb source = argb.pixel(x, y);
            const int index = read.pixelIndex(x, y);
            // The rule in both directions: a transparent pixel has index 0, and an opaque one has
            // any other index with its exact colour. The mask drops the alpha from the colour
            // comparison.
            if (qAlpha(source) == 0) {
                QVERIFY2(index == 0, qPrintable(QStringLiteral("pixel %1,%2 stays transparent").arg(x).arg(y)));
            } else {
                QVERIFY2(index != 0, qPrintable(QStringLiteral("pixel %1,%2 stays opaque").arg(x).arg(y)));
                QCOMPARE(read.color(index) & 0xFFFFFFu, source & 0xFFFFFFu);
            }
        }
    }
}

namespace {
// Palette 1,1 of the portrait tests: entry i is (i, 7i, 13i), no two alike.
QRGBPal characterColours()
{
    QRGBPal p;
    for (int i = 0; i < QRGBPal::Count; ++i)
        p[i] = QRGBA(uchar(i), uchar(i * 7), uchar(i * 13), 255);
    p[0].alpha = 0;
    return p;
}
} // namespace

void TestSffFormat::specialSpritesTakeTheCharacterPalette_data()
{
    QTest::addColumn<quint16>("group");
    QTest::addColumn<bool>("character");
    QTest::addColumn<bool>("characterPalette"); // the archive has palette 1,1
    QTest::addColumn<bool>("ownColours");       // the portrait's palette shows other colours than 1,1
    QTest::addColumn<bool>("remapped");
    QTest::addColumn<bool>("told");
    // remapped means the save moves the portrait to palette 1,1; told means it also leaves a
    // notice. The two part in the row without a palette 1,1, where there is nothing to move to but
    // the user still hears of it.
    QTest::newRow("portrait on colours of its own") << quint16(9000) << true << true << true << true << true;
    QTest::newRow("sprite 0,0 on colours of its own") << quint16(0) << true << true << true << true << true;
    QTest::newRow("portrait on the same colours") << quint16(9000) << true << true << false << false << false;
    QTest::newRow("no palette 1,1") << quint16(9000) << true << false << true << false << true;
    QTest::newRow("not a character") << quint16(9000) << false << true << true << false << false;
}

void TestSffFormat::specialSpritesTakeTheCharacterPalette()
{
    QFETCH(quint16, group);
    QFETCH(bool, character);
    QFETCH(bool, characterPalette);
    QFETCH(bool, ownColours);
    QFETCH(bool, remapped);
    QFETCH(bool, told);
    // A 2.00 character: a standing sprite on palette 1,1, then the portrait on
    // a palette whose entry k shows entry 256 - k of 1,1, one red step off.
    const QRGBPal colours = characterColours();
    QRGBPal portraitColours = colours;
    if (ownColours) {
        for (int k = 1; k < QRGBPal::Count; ++k) {
            // Reverses the order of the entries: entry 1 shows entry 255 and entry 255 shows entry
            // 1. Keeping the old indexes on palette 1,1 would thus give plainly wrong colours. Red
            // goes up by one, or from 255 down to 254, so no byte wraps and the entry remains very
            // close to its counterpart.
            const QRGBA c = colours[QRGBPal::Count - k];
            portraitColours[k] = QRGBA(uchar(c.red < 255 ? c.red + 1 : c.red - 1), c.green, c.blue, 255);
        }
    }
    QMessages messages;
    QSprites s(&messages, 0, false);
    const int stand = s.addPalette(colours.bytes(), false, characterPalette ? 1 : 2, 1);
    const int own = s.addPalette(portraitColours.bytes(), false, 9000, 0);
    addSprite(s, 0, 1, spritetest::patternImage(6, 5, 1), quint16(stand));
    const uint portrait = addSprite(s, group, 0, spritetest::patternImage(9, 7, 2), quint16(own));
    const QImage before = s.image(portrait).convertToFormat(QImage::Format_RGB32);
    // Counted after the palettes and sprites are in place, so the later comparison sees just what
    // the save adds.
    const int steps = s.undoStack()->count();
    QSignalSpy noticed(&s, &QSprites::noticeAdded);

    QTemporaryDir dir;
    const QString path = dir.filePath("c.sff");
    QVERIFY(s.saveSff(path, character, Sff::Version101, true, false));
    QCOMPARE(noticed.count(), told ? 1 : 0);
    QStringList texts;
    for (int i = 0; i < messages.rowCount(); ++i)
        texts << messages.data(messages.index(i)).toString();
    QCOMPARE(texts.size(), told ? 1 : 0);
    if (told)
        QVERIFY2(texts.first().contains(QStringLiteral("Sprite %1,0").arg(group)), qPrintable(texts.first()));
    QCOMPARE(int(s.paletteInfo(s.info(portrait).palette).group), remapped ? 1 : 9000);
    QCOMPARE(s.undoStack()->count(), steps + (remapped ? 1 : 0));

    // Read back with its palette file as a 1.01 character is opened: a
    // portrait left on colours of its own keeps them; the engine draws it
    // with the palette file of palette 1,1 all the same.
    QSprites back(&messages, 0, false);
    back.addPalette(colours.bytes(), false, 1, 1);
    QVERIFY(back.loadSff(path, true, false));
    const int file = back.findPalette(0, 1, 1);
    // True for the two rows in which group 9000 has its own colours and the save left them alone.
    // The check after it is an equality of two conditions, so it also demands that the portrait is
    // on palette 1,1 in all other rows.
    const bool keptOwn = group == 9000 && ownColours && !remapped;
    QCOMPARE(int(back.info(portrait).palette) == file, !keptOwn);
    if (keptOwn)
        QCOMPARE(std::memcmp(back.paletteData(back.info(portrait).palette) + 4, portraitColours.bytes() + 4,
                             QRGBPal::Bytes - 4),
                 0);
    // Draws the portrait with palette 1,1 whatever palette it is assigned to. The colours then
    // match the original exactly when the pixels were remapped, or when the two palettes agreed
    // from the start.
    const QImage shown = back.image(portrait, file).convertToFormat(QImage::Format_RGB32);
    bool alike = true;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            const QRgb a = before.pixel(x, y), b = shown.pixel(x, y);
            // Entry 0 is transparent; elsewhere the remap is one red step off at most.
            if (s.image(portrait).pixelIndex(x, y) != 0)
                alike = alike && qAbs(qRed(a) - qRed(b)) <= 1 && qGreen(a) == qGreen(b) && qBlue(a) == qBlue(b);
        }
    }
    QCOMPARE(alike, remapped || !ownColours);

    if (remapped) {
        // One undo step gives the portrait its pixels and palette back.
        s.undo();
        QCOMPARE(int(s.info(portrait).palette), own);
        QCOMPARE(s.image(portrait).convertToFormat(QImage::Format_RGB32), before);
    }
}

void TestSffFormat::refusedVersions()
{
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    addSprite(s, 0, 0, indexedImage(3, 3, 9), 0);
    const QString path = dir.filePath("v.sff");
    // 0 is missing here but present in the loop for setVersion below: saveSff takes it as the
    // archive's own version, whereas setVersion must ignore it.
    for (const quint32 bad : {0x03000000u, 0x01000000u, 0x02000200u}) {
        QVERIFY(!s.saveSff(path, false, bad, true, false));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(s.version(), Sff::Version201);
    }
    for (const quint32 bad : {0u, 0x03000000u, 0x02000200u}) {
        s.setVersion(bad);
        QCOMPARE(s.version(), Sff::Version201);
    }
    s.setVersion(Sff::Version101);
    QCOMPARE(s.version(), Sff::Version101);
    // An unsupported version word in a file: an error item, the version kept.
    QVERIFY(s.saveSff(path, false, Sff::Version200, true, false));
    QByteArray f = fileBytes(path);
    // The version word is at offset 12, behind the signature. The message prints its bytes from
    // the highest down, so 0x02000200 appears as 2.0.2.0. The archive's version is 2.00 by now,
    // through the save just before, and that is the one to be kept.
    f.replace(12, 4, le32(0x02000200));
    QVERIFY(writeFile(path, f));
    QVERIFY(!s.loadSff(path, false, false));
    QCOMPARE(s.version(), Sff::Version200);
    QCOMPARE(messages.rowCount(), 1);
    QCOMPARE(messages.data(messages.index(0)).toString(), QStringLiteral("v.sff: SFF version '2.0.2.0' not supported yet"));
    QCOMPARE(messages.problems, 1);
}

// A save stopped halfway must leave the target as it was. The archive also stays modified and does
// not take over the path, so the user can try again.
void TestSffFormat::cancelKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("keep.sff");
    QVERIFY(writeFile(path, "old content"));
    for (const quint32 version : {Sff::Version101, Sff::Version201}) {
        QMessages messages;
        QSprites s(&messages, 0, false);
        addSprite(s, 0, 0, indexedImage(3, 3, 9), 0);
        addSprite(s, 0, 1, indexedImage(3, 3, 9, 4), 0);
        s.setModified(true);
        int calls = 0;
        // The slot answers through the bool reference, so it must run within the emission. ++calls
        // < 4 says go on for the first three reports and stop from the fourth, when the save is
        // already under way.
        connect(&s, &QSprites::progress, this, [&calls](uint, uint, bool& cont) { cont = ++calls < 4; });
        ScriptedPrompt prompt;
        QVERIFY(!s.saveSff(path, false, version, true, false));
        QCOMPARE(fileBytes(path), QByteArray("old content"));
        QVERIFY(s.isModified());
        QVERIFY(s.path().isEmpty());
        QCOMPARE(prompt.calls.size(), 0);
    }
    // One look at the directory after both versions covers everything they might have left: the
    // old file must be the single entry, with no partly written or temporary file beside it.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(left, QStringList{QStringLiteral("keep.sff")});
}

void TestSffFormat::orderCheck()
{
    QTemporaryDir dir;
    QMessages messages;
    QSprites s(&messages, 0, false);
    const QRGBPal a = spritetest::palette(1), b = spritetest::palette(2), c = spritetest::palette(3);
    s.addPalette(a.bytes(), false, 1, 1);
    s.addPalette(b.bytes(), false, 5, 0);
    s.addPalette(c.bytes(), false, 1, 2);
    addSprite(s, 9000, 0, indexedImage(3, 3, 9), 0);
    addSprite(s, 10, 0, indexedImage(3, 3, 9, 2), 1);
    addSprite(s, 11, 0, indexedImage(3, 3, 9, 3), 2);
    QSignalSpy order(&s, &QSprites::orderMustBeChanged);
    // The second argument says that the project is a character and the last one that the save is a
    // copy. The three saves in this test vary just these two, and the signal may come only for a
    // character saved in place.
    QVERIFY(s.saveSff(dir.filePath("o.sff"), true, Sff::Version101, true, false));
    QCOMPARE(order.count(), 1);
    QCOMPARE(order[0][0].value<QList<uint>>(), QList<uint>{2});
    // Not asked for a copy, nor for a project that is no character.
    QVERIFY(s.saveSff(dir.filePath("p.sff"), true, Sff::Version101, true, true));
    QVERIFY(s.saveSff(dir.filePath("q.sff"), false, Sff::Version101, true, false));
    // The count still stands at 1, so neither the copy nor the save for something other than a
    // character added a signal.
    QCOMPARE(order.count(), 1);
}

// Supplies main() and runs the private slots in the order they are declared. The class with
// Q_OBJECT is defined in this source file and not in a header, so the moc file has to be included
// below for the test to link.
QTEST_MAIN(TestSffFormat)
#include "tst_sffformat.moc"
