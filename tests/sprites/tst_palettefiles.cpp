// Palette files: each format from a small hand-built file, read through
// QRGBPalette::load so that the choice of reader is covered too.

#include "sprites/palettes/qrgbpalette.h"

#include <QtEndian>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds file contents field by field. The calls return the object itself, so a record can be
// written as one chain; b holds the result. Integers are cut to the width of the field, which lets
// a test write a negative count or length: be32(-6) stores FF FF FF FA.
struct Bytes
{
    QByteArray b;
    Bytes& raw(const QByteArray& s) { b += s; return *this; }
    Bytes& u8(int v) { b += char(v); return *this; }
    Bytes& be16(int v) { b += char((v >> 8) & 0xFF); b += char(v & 0xFF); return *this; }
    Bytes& be32(qint64 v) { be16(int((v >> 16) & 0xFFFF)); return be16(int(v & 0xFFFF)); }
    Bytes& le16(int v) { b += char(v & 0xFF); b += char((v >> 8) & 0xFF); return *this; }
    Bytes& le32(qint64 v) { le16(int(v & 0xFFFF)); return le16(int((v >> 16) & 0xFFFF)); }
    Bytes& bef(float f)
    {
        // The bit pattern of the float is copied, not its value converted: 1.0f becomes 3F 80 00
        // 00.
        quint32 u;
        std::memcpy(&u, &f, 4);
        return be32(u);
    }
};

// A picture of one plane of 8 bits, its rows in data (each byte below 0xC0 a
// pixel of its own), with the 256-colour trailer: entry i is (i, 255 - i, 7).
QByteArray pcxFile(int width, int height, const QByteArray& data)
{
    Bytes pcx;
    pcx.u8(10).u8(5).u8(1).u8(8).le16(0).le16(0).le16(width - 1).le16(height - 1).le16(72).le16(72);
    pcx.raw(QByteArray(48, '\0')).u8(0).u8(1).le16(width).le16(1);
    // 70 header bytes are written so far; the zeros bring the header to the 128 bytes after which
    // the PCX pixel data begins.
    pcx.raw(QByteArray(128 - pcx.b.size(), '\0'));
    pcx.raw(data);
    // This marker byte and the 768 colour bytes after it must be the last 769 bytes of the file,
    // where a PCX reader looks for the 256-colour table.
    pcx.u8(0x0C);
    for (int i = 0; i < 256; ++i)
        pcx.u8(i).u8(255 - i).u8(7);
    return pcx.b;
}

// A palette with a recognisable colour in every entry, to see what a failed
// load leaves behind.
QRGBPal marked()
{
    // Alpha 200 is a value that no load in these tests is expected to produce, so an entry that
    // was left alone can be told from one set to transparent or opaque.
    QRGBPal p;
    for (int i = 0; i < 256; ++i)
        p[i] = QRGBA(uchar(i), uchar(7), uchar(255 - i), uchar(200));
    return p;
}

QRGBPal zeros()
{
    QRGBPal p;
    std::memset(p.bytes(), 0, QRGBPal::Bytes);
    return p;
}

using Entries = QList<QPair<int, QRGBA>>;

}

// Lets QRGBA be the type of a test data column, and through Qt's support for containers and pairs
// the Entries list as well.
Q_DECLARE_METATYPE(QRGBA)

class TestPaletteFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void readers_data();
    void readers();
    void failures_data();
    void failures();
    void readerChoice_data();
    void readerChoice();
    void actRoundTrip();
    void actSaveReplacesOnlyOnSuccess();
    void imageColourTable_data();
    void imageColourTable();
    void trueColourImageRefused();
    void ceilings();
    void pcxColourTable_data();
    void pcxColourTable();

private:
    QString write(const QString& name, const QByteArray& bytes);
    // Shared by all the tests and removed together with this object. Two tests that use the same
    // file name would overwrite each other's fixture, and the names of the "absent" and "missing"
    // cases must not be created anywhere.
    QTemporaryDir m_dir;
};

// Puts a fixture into the temporary folder and returns its path. An existing file of that name is
// replaced. The local QFile is closed on return, so the bytes are on disk before the caller loads
// the path.
QString TestPaletteFiles::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write fixture");
    f.write(bytes);
    return path;
}

void TestPaletteFiles::initTestCase()
{
    // QtTest calls this before the other tests and runs none of them if it fails, so no fixture is
    // written without a folder.
    QVERIFY(m_dir.isValid());
}

// Makes the first size bytes of an ACT file: 256 triples (k, 255 - k, k ^ 0x55) and then four
// extra bytes. Size 768 leaves the extra bytes out, 772 keeps them, and 767 cuts the last triple
// short.
static QByteArray actBytes(int size)
{
    QByteArray b;
    for (int k = 0; k < 256; ++k) {
        b += char(k);
        b += char(255 - k);
        b += char(k ^ 0x55);
    }
    b += QByteArray(4, '\x11');
    return b.left(size);
}

// The data chunk's size is written as the caller gives it, so that it can disagree with the
// entries. A matching size is 4 bytes for version and count plus 4 for each entry: 1028 for 256
// entries, 12 for two. The form type argument also holds the name of the chunk, 8 characters in
// all.
static QByteArray riffBytes(quint32 dataSize, const QByteArray& entries, const QByteArray& formType = "PAL data")
{
    Bytes b;
    b.raw("RIFF").le32(4 + 8 + entries.size()).raw(formType).le32(dataSize).le16(0x300).le16(entries.size() / 4);
    return b.b + entries;
}

static QByteArray riffEntries(int n)
{
    QByteArray e;
    // The sums wrap at 256: entry 254 is (254, 255, 0) and entry 255 is (255, 0, 1).
    for (int k = 0; k < n; ++k) {
        e += char(k);
        e += char(k + 1);
        e += char(k + 2);
        e += char(0x04); // flags byte: must not survive as alpha
    }
    return e;
}

// Makes one ASE colour block: type, payload length, then the name in big-endian UTF-16, the
// four-letter model, its floats and a closing 16-bit field. The name's length counts the
// terminating zero. With the default name an RGB block has 2 + 2 + 2 + 4 + 12 + 2 = 24 payload
// bytes, 30 with its header.
static QByteArray aseColour(const QByteArray& model, const QList<float>& values, const QString& name = QStringLiteral("c"))
{
    Bytes payload;
    payload.be16(name.size() + 1);
    for (QChar ch : name)
        payload.be16(ch.unicode());
    payload.be16(0);
    payload.raw(model);
    for (float v : values)
        payload.bef(v);
    payload.be16(2);
    Bytes block;
    block.be16(0x0001).be32(payload.b.size());
    return block.b + payload.b;
}

static QByteArray aseGroupStart(const QString& name)
{
    Bytes payload;
    payload.be16(name.size() + 1);
    for (QChar ch : name)
        payload.be16(ch.unicode());
    payload.be16(0);
    Bytes block;
    block.be16(0xC001).be32(payload.b.size());
    return block.b + payload.b;
}

// A block given another length, its payload cut or padded with zeros to it.
static QByteArray aseResized(const QByteArray& block, int length)
{
    // The header is 6 bytes, two of type and four of length; only the type is taken over.
    Bytes header;
    header.raw(block.left(2)).be32(length);
    return header.b + block.mid(6).leftJustified(length, '\0', true);
}

// The block count is written as given and not compared with the body, so that tests can announce
// more or fewer blocks than are present.
static QByteArray aseFile(int blocks, const QByteArray& body, int major = 1, int minor = 0)
{
    Bytes b;
    b.raw("ASEF").be16(major).be16(minor).be32(blocks);
    return b.b + body;
}

void TestPaletteFiles::readers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Entries>("expected");

    // Triple k belongs to entry 255 - k. The last triple, (255, 0, 0xAA), therefore becomes entry
    // 0, the one entry that is made transparent; the others get alpha 255.
    QTest::newRow("act: last triple is entry 0")
        << "a.act" << actBytes(768)
        << Entries{{255, QRGBA(0, 255, 0x55, 255)}, {0, QRGBA(255, 0, 0xAA, 0)}, {1, QRGBA(254, 1, 0xAB, 255)}};
    QTest::newRow("act: 772 bytes read like 768")
        << "b.act" << actBytes(772)
        << Entries{{255, QRGBA(0, 255, 0x55, 255)}, {128, QRGBA(127, 128, 127 ^ 0x55, 255)}};

    // RIFF entries are reversed in the same way, and the flags byte 4 is dropped: alpha is 0 for
    // entry 0 and 255 elsewhere.
    QTest::newRow("riff: 256 entries, first lands in 255")
        << "full.pal" << riffBytes(1028, riffEntries(256))
        << Entries{{255, QRGBA(0, 1, 2, 255)}, {1, QRGBA(254, 255, 0, 255)}, {0, QRGBA(255, 0, 1, 0)}};
    QTest::newRow("riff: two entries fill the top, the rest opaque black")
        << "two.pal" << riffBytes(12, riffEntries(2))
        << Entries{{255, QRGBA(0, 1, 2, 255)}, {254, QRGBA(1, 2, 3, 255)}, {253, QRGBA(0, 0, 0, 255)},
                   {0, QRGBA(0, 0, 0, 0)}};

    {
        Bytes aco;
        aco.be16(1).be16(7);
        // Levels are scaled by 255 / 65535 and cut, not rounded: 256 gives 0.996 and so 0, 32768
        // gives 127.5 and so 127. Taking the high byte would give 1 and 128.
        aco.be16(0).be16(65535).be16(256).be16(32768).be16(0);   // RGB
        aco.be16(1).be16(21906).be16(65535).be16(65535).be16(0); // HSB: hue 120, full: green
        aco.be16(2).be16(0).be16(65535).be16(65535).be16(65535); // CMYK: full cyan only
        aco.be16(8).be16(0).be16(0).be16(0).be16(0);             // grey 0: white
        // The skipped record leaves no gap: the grey after it becomes entry 4, and seven records
        // fill six entries.
        aco.be16(7).be16(1).be16(2).be16(3).be16(4);             // unknown space: no entry
        aco.be16(8).be16(10000).be16(0).be16(0).be16(0);         // grey 10000: black
        aco.be16(8).be16(5000).be16(0).be16(0).be16(0);          // grey 5000: level 127 in single precision
        QTest::newRow("aco: rgb, hsb, cmyk, grey")
            << "s.aco" << aco.b
            << Entries{{0, QRGBA(255, 0, 127, 0)},  {1, QRGBA(0, 255, 0, 255)},  {2, QRGBA(0, 255, 255, 255)},
                       {3, QRGBA(255, 255, 255, 255)}, {4, QRGBA(0, 0, 0, 255)}, {5, QRGBA(128, 128, 128, 255)},
                       {6, QRGBA(0, 0, 0, 0)}};
    }
    {
        Bytes aco;
        // Hue 359 at full strength is red with 255 / 60 = 4.25 of blue, cut to 4. In the next
        // record 514 / 257 gives exactly 2.
        aco.be16(1).be16(2).be16(1).be16(65535).be16(65535).be16(65535).be16(0); // hue 359
        aco.be16(0).be16(514).be16(0).be16(0).be16(0);
        aco.be16(2).be16(3).be16(4); // a version 2 section after the records is not read
        QTest::newRow("aco: hue 65535")
            << "t.aco" << aco.b
            << Entries{{0, QRGBA(255, 0, 4, 0)}, {1, QRGBA(2, 0, 0, 255)}, {2, QRGBA(0, 0, 0, 0)}};
    }
    {
        QByteArray body = aseGroupStart(QStringLiteral("warm"));
        body += aseColour("RGB ", {1.0f, 0.5f, 0.0f});
        // Values outside 0 to 1 are clamped, here to 255 and 0. ASE levels are rounded, unlike
        // those of ACO: 0.25 * 255 = 63.75 gives 64, and 0.5 gives 128.
        body += aseColour("RGB ", {1.2f, -0.1f, 0.25f});
        Bytes end;
        end.be16(0xC002).be32(0); // group end without payload
        body += end.b;
        body += aseColour("CMYK", {0.0f, 1.0f, 1.0f, 0.0f});
        // LAB is not converted and takes no entry, so the grey that follows becomes entry 3.
        body += aseColour("LAB ", {50.0f, 0.0f, 0.0f});
        body += aseColour("Gray", {0.5f});
        Bytes foreign;
        foreign.be16(0x0000).be32(3).u8(9).u8(9).u8(9);
        body += foreign.b;
        body += aseColour("RGB ", {0.0f, 0.0f, 1.0f});
        // The count of 9 covers all blocks: five RGB, CMYK or grey colours, the LAB colour, the
        // group's start and end, and the foreign block.
        QTest::newRow("ase: groups, models and a foreign block")
            << "c.ase" << aseFile(9, body)
            << Entries{{0, QRGBA(255, 128, 0, 0)}, {1, QRGBA(255, 0, 64, 255)}, {2, QRGBA(255, 0, 0, 255)},
                       {3, QRGBA(128, 128, 128, 255)}, {4, QRGBA(0, 0, 255, 255)}, {5, QRGBA(0, 0, 0, 0)}};
    }
    {
        QByteArray body = aseColour("RGB ", {0.0f, 1.0f, 0.0f}) + aseColour("RGB ", {1.0f, 1.0f, 1.0f});
        QTest::newRow("ase: block count stops reading")
            << "d.ase" << aseFile(1, body) << Entries{{0, QRGBA(0, 255, 0, 0)}, {1, QRGBA(0, 0, 0, 0)}};
        QByteArray many;
        for (int i = 0; i < 257; ++i)
            many += aseColour("Gray", {1.0f});
        // The file holds far fewer blocks than it announces, yet this is no error, because the
        // palette is full before the blocks run out. The same count with one block present is a
        // failure in failures_data.
        QTest::newRow("ase: reading stops at 256 colours, whatever the count")
            << "f.ase" << aseFile(0x7FFFFFFF, many) << Entries{{255, QRGBA(255, 255, 255, 255)}};
        const QByteArray red = aseColour("RGB ", {1.0f, 0.0f, 0.0f});
        // The length grows from 24 to 28, which puts four zero bytes after the red. A reader that
        // went on right behind the colour's own fields would take them for the next block's
        // header.
        QTest::newRow("ase: the next block starts where a colour's length ends")
            << "l.ase" << aseFile(2, aseResized(red, int(red.size()) - 6 + 4) + aseColour("RGB ", {0.0f, 0.0f, 1.0f}))
            << Entries{{0, QRGBA(255, 0, 0, 0)}, {1, QRGBA(0, 0, 255, 255)}, {2, QRGBA(0, 0, 0, 0)}};
    }

    const QByteArray jasc = "JASC-PAL\n0100\n5\n1 2 3\n300 0 0\n10 20 30 40\n4  5 6\n7 8 9\n";
    // A line's place decides its entry. "4  5 6" has two spaces and does not parse, so entry 3
    // stays zero while "7 8 9" still lands in entry 4. 300 is clamped to 255, and a fourth number
    // is taken as alpha.
    const Entries jascEntries{{0, QRGBA(1, 2, 3, 0)},        {1, QRGBA(255, 0, 0, 255)}, {2, QRGBA(10, 20, 30, 40)},
                              {3, QRGBA(0, 0, 0, 0)},        {4, QRGBA(7, 8, 9, 255)},   {5, QRGBA(0, 0, 0, 0)}};
    QTest::newRow("jasc: lf") << "lf.pal" << jasc << jascEntries;
    QByteArray crlf = jasc;
    crlf.replace("\n", "\r\n");
    QTest::newRow("jasc: crlf") << "crlf.pal" << crlf << jascEntries;
    {
        QByteArray many = "JASC-PAL\r\n0100\r\n256\r\n";
        for (int i = 0; i < 260; ++i)
            many += QByteArray::number(i % 256) + " 0 0\r\n";
        QTest::newRow("jasc: lines after 256 entries ignored")
            << "many.pal" << many << Entries{{255, QRGBA(255, 0, 0, 255)}, {1, QRGBA(1, 0, 0, 255)}};
    }

    // Only lines that match take an entry, so the headings and "not a colour" leave no gap. Spaces
    // are optional, an A: field sets the alpha, 999 is clamped to 255 and text after the blue
    // value is ignored.
    QTest::newRow("text swatches")
        << "sw.txt"
        << QByteArray("ROWS 2\nCOLS 2\nR: 12, G: 34, B: 56\nR:12,G:34,B:56 A:0\r\nnot a colour\nR: 999, G: 1, B: 2 trailing\n")
        << Entries{{0, QRGBA(12, 34, 56, 0)}, {1, QRGBA(12, 34, 56, 0)}, {2, QRGBA(255, 1, 2, 255)}, {3, QRGBA(0, 0, 0, 0)}};
}

void TestPaletteFiles::readers()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(Entries, expected);

    // Starting from a marked palette shows whether a load also clears the entries that the file
    // does not fill; zeros are expected there.
    QRGBPal pal = marked();
    QRGBPalette palette(&pal);
    QSignalSpy changing(&palette, &QRGBPalette::changing);
    QSignalSpy changed(&palette, &QRGBPalette::changed);
    QVERIFY(palette.load(write(name, bytes)));
    // One load is announced as one change, however many entries it sets.
    QCOMPARE(changing.count(), 1);
    QCOMPARE(changed.count(), 1);
    for (const auto& e : expected) {
        const QRGBA got = pal[e.first];
        QVERIFY2(got == e.second, qPrintable(QStringLiteral("entry %1 is %2,%3,%4,%5")
                                                 .arg(e.first).arg(got.red).arg(got.green).arg(got.blue).arg(got.alpha)));
    }
}

// Each row gives a file that must be refused and a piece of the message expected for it, so a
// refusal for some other reason fails the test.
void TestPaletteFiles::failures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QTest::newRow("act: 767 bytes") << "short.act" << actBytes(767)
                                    << "an ACT palette holds 768 bytes, the file only 767";
    QTest::newRow("act: empty file") << "empty.act" << QByteArray() << "the file only 0";
    // 258 * 4 + 4 = 1036, while 256 colours allow no more than 1028.
    QTest::newRow("riff: data chunk too big") << "big.pal" << riffBytes(1036, riffEntries(258))
                                              << "the data chunk's size 1036 does not fit 256 colours";
    // 3 is less than the 4 bytes of version and count, so an unsigned subtraction of those would
    // wrap to a huge size.
    QTest::newRow("riff: data chunk size wraps") << "wrap.pal" << riffBytes(3, riffEntries(1))
                                                 << "the data chunk's size 3 does not fit";
    QTest::newRow("riff: entries cut off") << "cut.pal" << riffBytes(1028, riffEntries(100))
                                           << "the file ends inside its colours (400 of 1024 bytes)";
    QTest::newRow("riff: wrong form type") << "form.pal" << riffBytes(1028, riffEntries(256), "PAL dat ")
                                           << "not a RIFF palette";
    QTest::newRow("aco: version 2") << "v2.aco" << Bytes().be16(2).be16(0).b << "(version 2)";
    QTest::newRow("ase: version 2.0") << "v.ase" << aseFile(1, aseColour("RGB ", {1, 1, 1}), 2, 0)
                                      << "(version 2.0)";
    QTest::newRow("ase: version 1.1") << "w.ase" << aseFile(1, aseColour("RGB ", {1, 1, 1}), 1, 1)
                                      << "(version 1.1)";
    QTest::newRow("jasc: wrong version") << "v.pal" << QByteArray("JASC-PAL\r\n0200\r\n1\r\n1 2 3\r\n")
                                         << "not a JASC-PAL palette of version 0100";
    QTest::newRow("jasc: one line only") << "one.pal" << QByteArray("JASC-PAL") << "not a JASC-PAL";

    // Counts the bytes present cannot hold.
    QTest::newRow("aco: a count of 65535 and no records")
        << "none.aco" << Bytes().be16(1).be16(65535).b
        << "the file holds 0 bytes of colour records, its count of 65535 needs 655350";
    // A record takes 10 bytes: the first is whole, and 4 bytes of the second are left.
    QTest::newRow("aco: the last record cut off")
        << "cut.aco" << Bytes().be16(1).be16(2).be16(0).be16(257).be16(257).be16(257).be16(0).be16(0).be16(514).b
        << "the file holds 14 bytes of colour records, its count of 2 needs 20";
    QTest::newRow("aco: no count") << "head.aco" << Bytes().be16(1).b << "the file ends inside its header";
    QTest::newRow("ase: 0x7FFFFFFF blocks, one present")
        << "many.ase" << aseFile(0x7FFFFFFF, aseColour("RGB ", {1, 1, 1}))
        << "the file ends inside block 2 of the 2147483647 it announces";
    QTest::newRow("ase: 0x7FFFFFFF blocks, none present") << "none.ase" << aseFile(0x7FFFFFFF, {})
                                                          << "the file ends inside block 1 of";
    // 20 of the block's 30 bytes remain: its header is complete, but only 14 of the 24 payload
    // bytes it promises are there.
    QTest::newRow("ase: a colour cut off by the end")
        << "e.ase" << aseFile(2, aseColour("RGB ", {0.0f, 1.0f, 0.0f}) + aseColour("RGB ", {1, 1, 1}).left(20))
        << "the file ends inside block 2 of the 2 it announces";
    QTest::newRow("ase: a group longer than the file")
        << "g.ase" << aseFile(1, Bytes().be16(0xC001).be32(4000).be16(1).be16(0).b) << "inside block 1 of the 1";
    // 10 bytes are just enough for the name (6) and the model (4), with no room for the three
    // floats.
    QTest::newRow("ase: a colour block shorter than its colour")
        << "s.ase" << aseFile(1, aseResized(aseColour("RGB ", {1, 1, 1}), 10))
        << "block 1 holds 10 bytes, too few for the colour it names";
    // Added to the 6-byte header, -6 would give a step of zero, and a reader that trusted it would
    // stay on the same block.
    QTest::newRow("ase: a negative block length")
        << "n.ase" << aseFile(1, Bytes().be16(0xC002).be32(-6).b) << "block 1 has a negative length (-6)";
    QTest::newRow("ase: a negative block count") << "c.ase" << aseFile(-1, {}) << "a negative block count (-1)";
    QTest::newRow("ase: no block count") << "h.ase" << Bytes().raw("ASEF").be16(1).be16(0).be16(0).b
                                         << "the file ends inside its header";
    QByteArray nulLines = "JASC-PAL\r\n0100\r\n256\r\n";
    for (int i = 0; i < 256; ++i)
        nulLines += QByteArray(3, '\0') + "\r\n";
    QTest::newRow("jasc: NUL lines") << "nul.pal" << nulLines << "line 4 holds a NUL byte";
    // The empty line is not counted as a colour, which leaves one of the 256.
    QTest::newRow("jasc: a count of 256 and no colours")
        << "few.pal" << QByteArray("JASC-PAL\r\n0100\r\n256\r\n1 2 3\r\n\r\n")
        << "the count says 256 colours, the file holds 1";
    QTest::newRow("jasc: no count") << "nocount.pal" << QByteArray("JASC-PAL\r\n0100\r\n") << "line 3 holds no colour count";
    QTest::newRow("jasc: a count that is no number")
        << "word.pal" << QByteArray("JASC-PAL\n0100\nmany\n1 2 3\n") << "line 3 holds no colour count";
}

void TestPaletteFiles::failures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QRGBPal pal = marked();
    QRGBPalette palette(&pal);
    QSignalSpy changed(&palette, &QRGBPalette::changed);
    QString error;
    QVERIFY(!palette.load(write(name, bytes), &error));
    QVERIFY2(error.contains(why), qPrintable(error));
    // A refused file must leave the palette as it was, down to the last entry, and must not send
    // changed. The signal changing is not tested here, since a failed load sends it too, as
    // trueColourImageRefused shows.
    QVERIFY(pal == marked());
    QCOMPARE(changed.count(), 0);
}

void TestPaletteFiles::readerChoice_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QRGBA>("entry0");
    // An ACO record for (1, 2, 3) as the first colour.
    const QByteArray aco = Bytes().be16(1).be16(1).be16(0).be16(257).be16(514).be16(771).be16(0).b;
    QTest::newRow("aco suffix in capitals") << "X.ACO" << aco << true << QRGBA(1, 2, 3, 0);
    // Content decides for every other suffix; an ACO without its suffix reads as a (short) ACT.
    QTest::newRow("aco content under another suffix") << "x.pal" << aco << false << QRGBA();
    QTest::newRow("jasc content under pal") << "j.pal" << QByteArray("JASC-PAL\n0100\n1\n1 2 3\n") << true
                                            << QRGBA(1, 2, 3, 0);
    // The single colour lands in entry 255, so entry 0 is zero. Read as ACT by its suffix, the
    // file would be refused as too short.
    QTest::newRow("riff content under act") << "r.act" << riffBytes(8, riffEntries(1)) << true << QRGBA(0, 0, 0, 0);
    QTest::newRow("text swatches under any suffix") << "s.dat" << QByteArray("ROWS\nR: 1, G: 2, B: 3\n") << true
                                                    << QRGBA(1, 2, 3, 0);
    QTest::newRow("ase under any suffix") << "a.bin" << aseFile(1, aseColour("Gray", {0.0f})) << true
                                          << QRGBA(0, 0, 0, 0);
}

void TestPaletteFiles::readerChoice()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QRGBA, entry0);
    QRGBPal pal = marked();
    QRGBPalette palette(&pal);
    QCOMPARE(palette.load(write(name, bytes)), ok);
    // For a refused file the entry0 column is not used; the palette must be unchanged instead.
    if (ok)
        QCOMPARE(pal[0], entry0);
    else
        QVERIFY(pal == marked());
}

void TestPaletteFiles::actRoundTrip()
{
    QRGBPal pal;
    for (int i = 0; i < 256; ++i)
        pal[i] = QRGBA(uchar(i * 3), uchar(i * 7), uchar(255 - i), uchar(i)); // alpha is not kept by ACT
    QRGBPalette palette(&pal);
    QSignalSpy changing(&palette, &QRGBPalette::changing);
    const QString path = m_dir.filePath(QStringLiteral("round.act"));
    QVERIFY(palette.save(path));
    // Saving only reads the palette and so announces no change.
    QCOMPARE(changing.count(), 0);

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes.size(), 768);
    // Entry 255 is (765, 1785, 0) cut to bytes: 765 - 512 = 0xFD, 1785 - 1536 = 0xF9, 0x00.
    QCOMPARE(bytes.left(3), QByteArray::fromHex("fdf900")); // entry 255 first
    f.close();

    QRGBPal back = zeros();
    QRGBPalette reader(&back);
    QVERIFY(reader.load(path));
    for (int i = 0; i < 256; ++i) {
        // Only red, green and blue come back. The alpha is made by the reader: 0 for entry 0, 255
        // for the rest.
        QCOMPARE(back[i].rgb(), pal[i].rgb());
        QCOMPARE(int(back[i].alpha), i == 0 ? 0 : 255);
    }
}

void TestPaletteFiles::actSaveReplacesOnlyOnSuccess()
{
    QRGBPal pal;
    QRGBPalette palette(&pal);
    // A folder in the way cannot be replaced: the save reports failure.
    const QString blocked = m_dir.filePath(QStringLiteral("blocked.act"));
    QVERIFY(QDir().mkpath(blocked));
    QVERIFY(!palette.save(blocked));
    // Saving does not create missing folders; it reports failure.
    QVERIFY(!palette.save(m_dir.filePath(QStringLiteral("missing/folder/x.act"))));
    // Saving over an existing file replaces it whole.
    const QString path = write(QStringLiteral("over.act"), QByteArray(2000, 'x'));
    QVERIFY(palette.save(path));
    // 768, not 2000: nothing of the longer old file may remain behind the new colours.
    QCOMPARE(QFileInfo(path).size(), 768);
}

void TestPaletteFiles::imageColourTable_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("png") << "png";
    QTest::newRow("bmp") << "bmp";
    QTest::newRow("png upper case") << "PNG";
}

void TestPaletteFiles::imageColourTable()
{
    QFETCH(QString, suffix);
    QImage image(4, 2, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < 16; ++i)
        table << qRgb(i * 16, 255 - i, i);
    image.setColorTable(table);
    image.fill(3);
    const QString path = m_dir.filePath(QStringLiteral("table.") + suffix);
    // The format is passed explicitly, so the file's contents do not depend on how its suffix is
    // spelled; only the loader has to deal with "PNG" in capitals.
    QVERIFY(image.save(path, suffix.toUpper() == QLatin1String("PNG") ? "PNG" : "BMP"));

    QRGBPal pal = marked();
    QRGBPalette palette(&pal);
    QVERIFY(palette.load(path));
    QCOMPARE(pal[0], QRGBA(0, 255, 0, 0));
    QCOMPARE(pal[15], QRGBA(240, 240, 15, 255));
    // An image replaces only as many entries as its table has, here 16. The other entries keep
    // their old colours, whereas a short palette file clears or blackens them.
    for (int i = 16; i < 256; ++i)
        QCOMPARE(pal[i], marked()[i]);
}

void TestPaletteFiles::trueColourImageRefused()
{
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    const QString path = m_dir.filePath(QStringLiteral("true.png"));
    QVERIFY(image.save(path, "PNG"));
    QRGBPal pal = marked();
    QRGBPalette palette(&pal);
    QSignalSpy changing(&palette, &QRGBPalette::changing);
    QSignalSpy changed(&palette, &QRGBPalette::changed);
    QString error;
    QVERIFY(!palette.load(path, &error));
    QVERIFY2(error.contains("not an 8-bit image"), qPrintable(error));
    QVERIFY(!palette.load(m_dir.filePath(QStringLiteral("absent.png")), &error));
    QCOMPARE(error, QStringLiteral("the file does not exist"));
    QVERIFY(!palette.load(m_dir.filePath(QStringLiteral("absent.act")), &error));
    QCOMPARE(error, QStringLiteral("the file does not exist"));
    QVERIFY(pal == marked());
    // changing is sent for each of the three failed loads, even when the file does not exist,
    // while changed never follows. Code that reacts to changing cannot count on a changed after
    // it.
    QCOMPARE(changing.count(), 3);
    QCOMPARE(changed.count(), 0);
}

// A palette file holds a few kilobytes at most: a file of more than 1 MiB is
// no palette and is not read. An image picked as the source of a palette is
// read as any image is.
void TestPaletteFiles::ceilings()
{
    QByteArray swatches("ROWS\nR: 1, G: 2, B: 3\n");
    // Blank lines add no colours, so the padding brings the file to exactly 1 MiB, the largest
    // size still read, without altering the palette.
    swatches.append(QByteArray((1 << 20) - swatches.size(), '\n'));
    QRGBPal pal = marked();
    QRGBPalette palette(&pal);
    QString error;
    QVERIFY2(palette.load(write(QStringLiteral("full.dat"), swatches), &error), qPrintable(error));
    QCOMPARE(pal[0], QRGBA(1, 2, 3, 0));

    // The load above changed the palette, so it is marked again before the failure is tested.
    pal = marked();
    const QString over = write(QStringLiteral("over.dat"), swatches + '\n');
    QVERIFY(!palette.load(over, &error));
    QCOMPARE(error, QStringLiteral("%1 holds 1048577 bytes, more than the 1.00 MiB the editor reads of such a file.")
                        .arg(QDir::toNativeSeparators(over)));
    QVERIFY(pal == marked());

    // 1100 x 1000 pixels, each a byte of its own: 1.1 MB.
    const QString image = write(QStringLiteral("large.pcx"), pcxFile(1100, 1000, QByteArray(1100 * 1000, '\x05')));
    QVERIFY2(palette.load(image, &error), qPrintable(error));
    QCOMPARE(pal[5], QRGBA(5, 250, 7, 255));
}

void TestPaletteFiles::pcxColourTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("pcx") << "t.pcx";
    QTest::newRow("PCX in capitals") << "T.PCX";
}

void TestPaletteFiles::pcxColourTable()
{
    QFETCH(QString, name);
    QRGBPal pal = marked();
    QRGBPalette palette(&pal);
    // The picture has only two pixels, yet all 256 entries of the trailer are taken over, whether
    // a pixel uses them or not. Entry 0 becomes transparent here as well.
    QVERIFY(palette.load(write(name, pcxFile(2, 1, QByteArray("\x01\x02")))));
    QCOMPARE(pal[0], QRGBA(0, 255, 7, 0));
    QCOMPARE(pal[1], QRGBA(1, 254, 7, 255));
    QCOMPARE(pal[255], QRGBA(255, 0, 7, 255));
}

QTEST_GUILESS_MAIN(TestPaletteFiles)
#include "tst_palettefiles.moc"
