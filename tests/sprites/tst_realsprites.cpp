// The codecs against the engine's own sprite archives: every stored sprite
// decodes to an image of its recorded size, and what our encoders make of it
// decodes back to the same pixels.
#include "codectestutil.h"
#include "sfftestutil.h"
#include "sprites/codecs/qlz5cachefilter.h"
#include "sprites/codecs/qpcxcachefilter.h"
#include "sprites/codecs/qpngcachefilter.h"
#include "sprites/codecs/qrle5cachefilter.h"
#include "sprites/codecs/qrle8cachefilter.h"
#include "tests/support/testdata.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>
#include <QtTest>

namespace {

// Reads a little-endian T at byte offset at. An offset that is negative or too near the end gives
// 0, so a quint32 at 12 needs a file of 16 bytes, and a cut-off header yields zero counts instead
// of a read out of bounds.
template <typename T>
T field(const QByteArray& file, qint64 at)
{
    if (at < 0 || at + qint64(sizeof(T)) > file.size())
        return T(0);
    return qFromLittleEndian<T>(file.constData() + at);
}

// The bytes of a real engine file, or a null array when it is absent.
QByteArray realFile(const QString& relative)
{
    const QString path = testDataPath(relative);
    QFile f(path);
    if (path.isNull() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// Encodes into memory through a QBuffer, so version1() can hand the bytes straight back to
// decodePcx() without a temporary file.
QByteArray pcxBytes(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    encodePcx(image, &buffer);
    return out;
}

} // namespace

class TestRealSprites : public QObject
{
    Q_OBJECT
private slots:
    void version2_data();
    void version2();
    void version1_data();
    void version1();
    void lz5EncoderBytes();
};

void TestRealSprites::version2_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("kfm") << "mugen/chars/kfm/kfm.sff";
    QTest::newRow("stage kfm") << "mugen/stages/kfm.sff";
    QTest::newRow("stage0") << "mugen/stages/stage0.sff";
    QTest::newRow("font") << "mugen/font/f-4x6.sff";
}

void TestRealSprites::version2()
{
    QFETCH(QString, relative);
    const QByteArray file = realFile(relative);
    if (file.isNull())
        QSKIP(qPrintable("real engine file absent: " + relative));
    // The explicit length of 12 takes in the NUL after the 11 letters; without it the array would
    // end before the NUL and that byte would go unchecked.
    QVERIFY(file.startsWith(QByteArray("ElecbyteSpr\0", 12)));
    QVERIFY(field<quint32>(file, 12) >= 0x02000000u);
    // File offsets are widened to 64 bits here, so the sums below cannot overflow an int.
    const qint64 nodes = field<qint32>(file, 36);
    const int count = field<qint32>(file, 40);
    const qint64 ldata = field<qint32>(file, 52);
    const qint64 tdata = field<qint32>(file, 60);
    int decoded = 0;
    for (int i = 0; i < count; ++i) {
        // Nodes are 28 bytes each and lie back to back: sprite 3 begins at nodes + 84.
        const qint64 node = nodes + 28 * qint64(i);
        const quint16 w = field<quint16>(file, node + 4);
        const quint16 h = field<quint16>(file, node + 6);
        const uchar format = uchar(field<quint8>(file, node + 14));
        const uchar depth = uchar(field<quint8>(file, node + 15));
        const qint64 offset = field<quint32>(file, node + 16);
        const qint64 length = field<quint32>(file, node + 20);
        const quint16 flags = field<quint16>(file, node + 26);
        // Must come before the subtraction of 4 below, which would otherwise give mid() a negative
        // length.
        if (length < 4)
            continue;
        // Flags of exactly 1 pick the block at tdata, any other value the one at ldata. The 4
        // skips the raw size in front of the coded bytes: offset 100 and length 50 leave 46 bytes
        // from 104 on.
        const qint64 start = (flags == 1 ? tdata : ldata) + offset + 4;
        // mid() would silently return fewer bytes for a block running past the end, so the bound
        // is asserted first.
        QVERIFY(start + length - 4 <= file.size());
        const QByteArray stored = file.mid(start, length - 4);
        const QString what = QString("sprite %1 (%2x%3, format %4)").arg(i).arg(w).arg(h).arg(format);
        QImage image;
        switch (format) {
        case 0: {
            // Raw pixel rows; the engine's files store them without the
            // leading raw size that the coded formats carry.
            const QByteArray raw = file.mid(start - 4, length);
            // One byte a pixel: a 10x4 sprite must have exactly 40 bytes, counted from the start
            // of the block.
            QCOMPARE(raw.size(), qsizetype(w) * h);
            image = indexedImage(w, h, raw);
            break;
        }
        case 2:
            image = decodeRle8(w, h, depth == 5 || depth == 8 ? QImage::Format_Indexed8 : QImage::Format_ARGB32, stored);
            // The second decode needs the same format as the first, because it decides how many
            // bytes make up a pixel.
            QVERIFY2(samePixels(decodeRle8(w, h, image.format(), encodeRle8(image)), image), qPrintable(what));
            break;
        case 3:
            image = decodeRle5(w, h, stored);
            break;
        case 4: {
            image = decodeLz5(w, h, stored);
            bool ok = false;
            // ok tells whether the encoder accepted the pixels, and is asserted before its bytes
            // are decoded again.
            const QByteArray again = encodeLz5(image, true, &ok);
            QVERIFY2(ok, qPrintable(what + ": pixels of 32 or more"));
            QVERIFY2(samePixels(decodeLz5(w, h, again), image), qPrintable(what));
            break;
        }
        default:
            // Formats from 10 up go to the PNG decoder. Format 1 and 5 to 9 move on to the next
            // sprite and are not counted as decoded.
            if (format >= 10)
                image = decodePng(stored);
            else
                continue;
        }
        QVERIFY2(!image.isNull(), qPrintable(what));
        QCOMPARE(image.size(), QSize(w, h));
        ++decoded;
    }
    // Keeps the test from passing on a file in which the loop decoded nothing.
    QVERIFY(decoded > 0);
}

void TestRealSprites::version1_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("intro") << "mugen/chars/kfm/intro.sff";
    QTest::newRow("fight") << "mugen/data/fight.sff";
    QTest::newRow("fightfx") << "mugen/data/fightfx.sff";
}

void TestRealSprites::version1()
{
    QFETCH(QString, relative);
    const QByteArray file = realFile(relative);
    if (file.isNull())
        QSKIP(qPrintable("real engine file absent: " + relative));
    QCOMPARE(field<quint32>(file, 12), 0x01000100u);
    const int count = field<qint32>(file, 20);
    // The first subfile header is at 512. Each header takes 32 bytes, and the loop ends once a
    // whole one no longer fits.
    qint64 at = 512;
    int decoded = 0;
    for (int i = 0; i < count && at + 32 <= file.size(); ++i) {
        const qint64 next = field<qint32>(file, at);
        const qint64 length = field<qint32>(file, at + 4);
        // The image runs up to the next header when there is one: a header at 512 with next 2000
        // gives 2000 - 544 = 1456 bytes. A next of 0 falls back on the length field.
        const qint64 size = next ? next - (at + 32) : length;
        if (length != 0) {
            const QImage image = decodePcx(file.mid(at + 32, size));
            const QString what = QString("subfile %1").arg(i);
            QVERIFY2(!image.isNull(), qPrintable(what));
            QCOMPARE(image.format(), QImage::Format_Indexed8);
            const QImage back = decodePcx(pcxBytes(image));
            QVERIFY2(samePixels(back, image), qPrintable(what));
            ++decoded;
        }
        // A subfile of length 0 has nothing but its header, so the walk goes on 32 bytes later.
        // Otherwise it lands on next: 512 + 32 + 1456 = 2000.
        at += 32 + (length ? size : 0);
    }
    QVERIFY(decoded > 0);
}

// The LZ5 encoder's output is the engine maker's, byte for byte: pinned on
// the sample character's sprites (pixels taken to 5 bits, with and without
// back references), so that work on its speed cannot change a byte.
void TestRealSprites::lz5EncoderBytes()
{
    const QByteArray file = realFile(QStringLiteral("mugen/chars/kfm/kfm.sff"));
    if (file.isNull())
        QSKIP("real engine file absent: mugen/chars/kfm/kfm.sff");
    QCryptographicHash digest(QCryptographicHash::Sha256);
    int encoded = 0;
    for (const sfftest::FileSprite& sprite : sfftest::fileSprites(file)) {
        if (!sprite.own)
            continue;
        const quint16 w = quint16(sprite.width), h = quint16(sprite.height);
        const QByteArray& stored = sprite.block;
        const int format = sprite.format;
        QImage image;
        // Formats other than 2 and 4 leave the image null and are passed over below, so they add
        // nothing to the digest or the count.
        if (format == 2)
            image = decodeRle8(w, h, QImage::Format_Indexed8, stored);
        else if (format == 4)
            image = decodeLz5(w, h, stored);
        if (image.isNull())
            continue;
        // RLE8 sprites can hold indices of 32 and more, which do not fit LZ5's 5 bits. The mask
        // folds them down: 0x25 becomes 0x05.
        for (int y = 0; y < image.height(); ++y) {
            uchar* row = image.scanLine(y);
            for (int x = 0; x < image.width(); ++x)
                row[x] &= 0x1F;
        }
        const QByteArray withMatches = encodeLz5(image, true);
        QVERIFY(!withMatches.isEmpty());
        // The digest depends on order: for each sprite the bytes with back references go in first,
        // then those without. Swapping the calls or visiting the sprites in another order changes
        // the result.
        digest.addData(withMatches);
        digest.addData(encodeLz5(image, false));
        ++encoded;
    }
    // Checked before the digest, so that a different set of sprites shows up as a wrong count and
    // not as changed encoder bytes.
    QCOMPARE(encoded, 240);
    QCOMPARE(digest.result().toHex(), QByteArray("e76e8445ef8d86403e9e2d6581c1d707de30f1654bcf2b6742a32be83919a1e2"));
}

QTEST_GUILESS_MAIN(TestRealSprites)
#include "tst_realsprites.moc"
