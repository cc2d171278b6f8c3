/*
 * Checks the GIF byte stream that QGifWriter produces, first against hand-computed bytes and
 * offsets and last against Pillow as a second decoder. Tests describe frames as FrameSpec values;
 * writeGif turns these into GifFrame objects, runs the writer into a memory buffer and returns the
 * bytes. The offsets used throughout follow from the fixed block sizes of GIF, so a change in the
 * order of the blocks breaks several tests at once.
 */
#include "codectestutil.h"
#include "sprites/imaging/qgifwriter.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One frame as a test asks for it. When local is set, delay also serves as the shift of the
// frame's palette, so frames with different delays get different colour tables.
struct FrameSpec
{
    QImage image;
    qint16 left, top, delay;
    bool loop;
    bool local;
};

// Red wraps around at 256: with shift 11, entry 250 has red 261 - 256 = 5. Another shift thus
// gives another table, while green and blue stay the same.
QRGBPal rampPalette(int shift)
{
    QRGBPal pal;
    for (int i = 0; i < 256; ++i)
        pal[i] = QRGBA(uchar(i + shift), uchar(255 - i), uchar(i / 2), 255);
    return pal;
}

QByteArray writeGif(quint16 w, quint16 h, const QList<FrameSpec>& frames, const QVector<QRGB>* global)
{
    QGifWriter writer(w, h);
    // With a null global the writer's table is left as constructed, and packedBytes expects the
    // file then to have no global table.
    if (global)
        writer.globalColorTable().colors = *global;
    for (const FrameSpec& f : frames) {
        auto* frame = new GifFrame;
        frame->image = f.image;
        frame->left = f.left;
        frame->top = f.top;
        frame->delay = f.delay;
        frame->loop = f.loop;
        if (f.local)
            frame->localColorTable.setPalette(rampPalette(f.delay));
        writer.append(frame);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    // QDataStream is big-endian by default, but GIF stores its 16-bit numbers low byte first.
    stream.setByteOrder(QDataStream::LittleEndian);
    writer.write(stream);
    return bytes;
}

QByteArray tableBytes(const QRGBPal& pal)
{
    QByteArray b;
    // The comma operators make this a single statement, so all three channels are appended inside
    // the loop although it has no braces.
    for (int i = 0; i < 256; ++i)
        b += char(pal[i].red), b += char(pal[i].green), b += char(pal[i].blue);
    return b;
}

// Sizes of the sub-blocks of the image data starting at `pos` (after the
// minimum code size byte); pos ends after the terminator.
QList<int> subBlocks(const QByteArray& gif, int& pos)
{
    QList<int> sizes;
    while (pos < gif.size()) {
        const int n = uchar(gif[pos++]);
        if (n == 0)
            break;
        sizes.append(n);
        // Jumps over the block's data to the next length byte. On truncated data pos can land past
        // the end, which also ends the loop.
        pos += n;
    }
    return sizes;
}

// Finds an interpreter by actually importing the Pillow module with it, since an installed python3
// may lack the package. An empty result tells the caller to skip its test.
QString pythonWithPillow()
{
    for (const QString& candidate : {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (candidate.isEmpty() || !QFile::exists(candidate))
            continue;
        QProcess p;
        p.start(candidate, {"-c", "import PIL.GifImagePlugin"});
        if (p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return candidate;
    }
    return QString();
}

} // namespace

class TestGifWriter : public QObject
{
    Q_OBJECT
private slots:
    void onePixelFrame();
    void packedBytes_data();
    void packedBytes();
    void tablesHaveExactly256Entries_data();
    void tablesHaveExactly256Entries();
    void loopBlocks();
    void longFrameFillsCodeSpace();
    void independentDecoder();
};

void TestGifWriter::onePixelFrame()
{
    const QByteArray gif = writeGif(1, 1, {{indexedImage(1, 1, hex("00")), 0, 0, 11, false, true}}, nullptr);
    // The screen is 1 × 1 without a global table, and 0B00 is the delay 11. The pixel data packs
    // codes from the lowest bit up: 256 sets bit 8, 0 sets nothing, and 257 sets bits 18 and 26.
    // These 27 bits fill four bytes, 00 01 04 04.
    QByteArray expected = QByteArray("GIF89a") + hex("0100 0100 77 00 00") + hex("21F904 09 0B00 00 00")
                          + hex("2C 0000 0000 0100 0100 87") + tableBytes(rampPalette(11))
                          // clear 256, pixel 0, end 257 at 9 bits each
                          + hex("08 04 00010404 00") + hex("3B");
    QCOMPARE(gif.toHex(' '), expected.toHex(' '));
}

void TestGifWriter::packedBytes_data()
{
    QTest::addColumn<bool>("global");
    QTest::addColumn<bool>("local");
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("descriptor");
    // The top bit of each packed byte says whether a table follows: it is clear in 0x77 and set in
    // 0x87. The low three bits hold 7, meaning 2^(7+1) = 256 entries.
    QTest::newRow("local tables only") << false << true << 0x77 << 0x87;
    QTest::newRow("global table only") << true << false << 0xF7 << 0x00;
}

void TestGifWriter::packedBytes()
{
    QFETCH(bool, global);
    QFETCH(bool, local);
    QFETCH(int, screen);
    QFETCH(int, descriptor);
    QVector<QRGB> table;
    for (int i = 0; i < 256; ++i)
        table.append(QRGB(uchar(i), 0, 0));
    const QByteArray gif = writeGif(3, 2, {{indexedImage(3, 2, hex("010203 040506")), 0, 0, 5, false, local}},
                                    global ? &table : nullptr);
    QCOMPARE(int(uchar(gif[10])), screen);
    // Signature and screen descriptor take 6 + 7 = 13 bytes, a global table 256 × 3 = 768, and the
    // graphic control extension 8. The image descriptor therefore starts at 21 or 789; a loop
    // block would move it, so the frame does not ask for one.
    const int descriptorAt = 13 + (global ? 768 : 0) + 8;
    QCOMPARE(int(uchar(gif[descriptorAt])), 0x2C);
    QCOMPARE(int(uchar(gif[descriptorAt + 9])), descriptor);
}

void TestGifWriter::tablesHaveExactly256Entries_data()
{
    QTest::addColumn<int>("entries");
    QTest::newRow("short table is filled") << 3;
    QTest::newRow("long table is cut") << 300;
}

void TestGifWriter::tablesHaveExactly256Entries()
{
    QFETCH(int, entries);
    QVector<QRGB> table;
    for (int i = 0; i < entries; ++i)
        table.append(QRGB(uchar(i + 1), uchar(i + 2), uchar(i + 3)));
    const QByteArray gif = writeGif(1, 1, {{indexedImage(1, 1, hex("00")), 0, 0, 1, false, false}}, &table);
    QByteArray expected;
    for (int i = 0; i < 256; ++i) {
        const bool present = i < entries;
        // Entries beyond a short table must be black. The casts wrap as the table's own do: entry
        // 255 of the long table is 0, 1, 2.
        expected += char(present ? i + 1 : 0), expected += char(present ? i + 2 : 0), expected += char(present ? i + 3 : 0);
    }
    QCOMPARE(gif.mid(13, 768), expected);
    // This catches a table that was not cut: 300 entries would take 900 bytes and push the frame
    // from offset 781 to 913.
    QCOMPARE(int(uchar(gif[13 + 768])), 0x21); // the frame follows directly
    QCOMPARE(int(uchar(gif[13 + 768 + 1])), 0xF9);
}

void TestGifWriter::loopBlocks()
{
    const QImage px = indexedImage(1, 1, hex("01"));
    const QByteArray gif = writeGif(1, 1, {{px, 0, 0, 1, true, true}, {px, 0, 0, 2, false, true}, {px, 0, 0, 3, true, true}},
                                    nullptr);
    // The block is 3 + 11 + 5 = 19 bytes long, and its loop count of 0 means repeating without
    // end.
    const QByteArray block = hex("21FF0B") + "NETSCAPE2.0" + hex("0301 0000 00");
    QCOMPARE(block.size(), 19);
    // The first and third frames ask for looping and the second does not, so the block is written
    // per frame and not once per file.
    QCOMPARE(gif.count(block), 2);
    const int first = int(gif.indexOf(block));
    QCOMPARE(first, 13);
    // The loop block has to stand directly before the control extension of its frame.
    QCOMPARE(gif.mid(first + 19, 3), hex("21F904"));
}

void TestGifWriter::longFrameFillsCodeSpace()
{
    // Random pixels assign a new code for nearly every pixel: the table fills
    // and the coder clears (at 12 bits) and starts again.
    const int w = 200, h = 100;
    const QByteArray gif = writeGif(w, h, {{indexedImage(w, h, randomPixels(w * h, 256, 7)), 0, 0, 4, false, true}}, nullptr);
    // Skips the header, the control extension, the image descriptor and the local table, which
    // leads to the minimum code size byte at offset 799.
    int pos = 13 + 8 + 10 + 768;
    QCOMPARE(int(uchar(gif[pos++])), 8);
    const QList<int> sizes = subBlocks(gif, pos);
    QVERIFY(sizes.size() > 2);
    // Sub-blocks are filled to the limit of 255 bytes; the last one alone may be shorter.
    for (int i = 0; i + 1 < sizes.size(); ++i)
        QCOMPARE(sizes[i], 255);
    QVERIFY(sizes.last() >= 1 && sizes.last() <= 255);
    // After the block terminator nothing but the trailer byte may remain.
    QCOMPARE(pos, gif.size() - 1);
    QCOMPARE(int(uchar(gif[pos])), 0x3B);
}

void TestGifWriter::independentDecoder()
{
    const QString python = pythonWithPillow();
    if (python.isEmpty())
        QSKIP("python3 with Pillow is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Indexes 1..255 only: index 0 is the transparent colour, which a decoder
    // may replace by what lies below.
    QList<FrameSpec> frames;
    // The second size equals the canvas passed to writeGif below, and the others fit inside it.
    const QList<QSize> sizes = {{64, 48}, {300, 200}, {1, 1}, {17, 5}};
    const QList<qint16> delays = {11, 3, 100, 7};
    QList<QByteArray> pixels;
    for (int i = 0; i < sizes.size(); ++i) {
        const int w = sizes[i].width(), h = sizes[i].height();
        QByteArray px = i == 1 ? randomPixels(w * h, 255, 3) : spriteLikePixels(w, h, 200, quint32(i));
        // Moves the values into 1..255: 0 becomes 1, 254 becomes 255, and 255 wraps to 1.
        for (char& c : px)
            c = char(uchar(c) % 255 + 1);
        pixels.append(px);
        frames.append({indexedImage(w, h, px), 0, 0, delays[i], i == 0, false});
    }
    QVector<QRGB> global;
    GifColorTable t;
    t.setPalette(rampPalette(0));
    global = t.colors;
    QFile f(dir.filePath("anim.gif"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(writeGif(300, 200, frames, &global));
    f.close();

    // The loading strategy keeps frames in palette mode, so the script can write colour indexes
    // instead of RGB. The tile box is read before load, which consumes it, and gives the frame's
    // own size within the canvas. A frame in another mode is written with length 0 and fails the
    // size comparison below.
    const char* script =
        "import sys\n"
        "from PIL import Image, GifImagePlugin\n"
        "GifImagePlugin.LOADING_STRATEGY = GifImagePlugin.LoadingStrategy.RGB_AFTER_DIFFERENT_PALETTE_ONLY\n"
        "im = Image.open(sys.argv[1])\n"
        "out = open(sys.argv[2], 'wb')\n"
        "i = 0\n"
        "while True:\n"
        "    im.seek(i)\n"
        "    x0, y0, x1, y1 = im.tile[0][1] if im.tile else (0, 0, im.size[0], im.size[1])\n"
        "    im.load()\n"
        "    box = im.crop((0, 0, x1 - x0, y1 - y0)) if im.mode == 'P' else None\n"
        "    data = bytes(box.getdata()) if box else b''\n"
        "    out.write(('%d %d %d %d\\n' % (im.info.get('duration', -1), x1 - x0, y1 - y0, len(data))).encode())\n"
        "    out.write(data)\n"
        "    i += 1\n"
        "    try:\n"
        "        im.seek(i)\n"
        "    except EOFError:\n"
        "        break\n";
    QProcess p;
    p.start(python, {"-c", script, dir.filePath("anim.gif"), dir.filePath("frames.bin")});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QFile in(dir.filePath("frames.bin"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    for (int i = 0; i < sizes.size(); ++i) {
        // Each frame is one text line of duration, width, height and byte count, followed by raw
        // bytes. Those may contain newlines, so they are read by count and not by line.
        const QList<QByteArray> head = in.readLine().trimmed().split(' ');
        QCOMPARE(head.size(), 4);
        QCOMPARE(head[0].toInt(), delays[i] * 10); // Pillow reports milliseconds
        QCOMPARE(head[1].toInt(), sizes[i].width());
        QCOMPARE(head[2].toInt(), sizes[i].height());
        const QByteArray data = in.read(head[3].toInt());
        QCOMPARE(data.size(), pixels[i].size());
        QVERIFY2(data == pixels[i], qPrintable(QString("frame %1 differs").arg(i)));
    }
}

QTEST_GUILESS_MAIN(TestGifWriter)
#include "tst_gifwriter.moc"
