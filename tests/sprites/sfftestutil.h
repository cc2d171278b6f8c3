#pragma once
// Helpers of the SFF tests: an independent walk over the records of a file,
// and comparisons of two archives sprite by sprite.

#include "core/base/qmessages.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/codecs/qpcxcachefilter.h"
#include "sprites/qsprites.h"

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QtTest>

namespace sfftest {

// An 8-bit image of pixels below maxValue, with a colour table of its own.
inline QImage indexedImage(int w, int h, int maxValue, int seed = 1)
{
    QImage image(w, h, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, (i * 7 + seed) & 0xFF, 255 - i);
    image.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = uchar((x + y * 3 + seed) % maxValue);
    return image;
}

// A 32-colour palette: entries 32 to 255 all alike.
inline QRGBPal narrowPalette()
{
    QRGBPal p;
    for (int i = 0; i < 32; ++i)
        p[i] = QRGBA(uchar(i * 8), 1, 2, 255);
    p[0].alpha = 0;
    return p;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

template <typename T>
T field(const QByteArray& file, qint64 at)
{
    if (at < 0 || at + qint64(sizeof(T)) > file.size())
        return T(0);
    // Byte by byte: GCC's bounds warning cannot see the check above through
    // an unaligned read of an empty array.
    quint64 value = 0;
    for (qint64 i = 0; i < qint64(sizeof(T)); ++i)
        value |= quint64(quint8(file.at(at + i))) << (8 * i);
    return T(value);
}

// One sprite as the file's own records give it, read without the reader.
struct FileSprite
{
    qint16 group = 0, number = 0, x = 0, y = 0;
    int width = -1, height = -1; // -1: not in the record (1.01 links)
    bool own = false;
    int format = -1; // 2.x: the node's format code
    QByteArray block; // 2.x: the data block after its raw size; 1.01: the PCX
};

inline QList<FileSprite> fileSprites(const QByteArray& f)
{
    QList<FileSprite> out;
    const quint32 version = field<quint32>(f, 12);
    if (version == 0x01000100) {
        qint64 pos = 512;
        const int n = field<qint32>(f, 20);
        for (int i = 0; i < n; ++i) {
            FileSprite s;
            const qint32 next = field<qint32>(f, pos);
            const qint32 length = field<qint32>(f, pos + 4);
            s.x = field<qint16>(f, pos + 8);
            s.y = field<qint16>(f, pos + 10);
            s.group = field<qint16>(f, pos + 12);
            s.number = field<qint16>(f, pos + 14);
            s.own = length != 0;
            if (s.own) {
                const qint64 size = next ? next - (pos + 32) : length;
                s.block = f.mid(pos + 32, size);
                s.width = field<quint16>(s.block, 8) - field<quint16>(s.block, 4) + 1;
                s.height = field<quint16>(s.block, 10) - field<quint16>(s.block, 6) + 1;
                pos += 32 + size;
            } else {
                pos += 32;
            }
            out.append(s);
        }
        return out;
    }
    const qint64 spriteOffset = field<qint32>(f, 36);
    const int n = field<qint32>(f, 40);
    const qint64 ldata = field<qint32>(f, 52), tdata = field<qint32>(f, 60);
    for (int i = 0; i < n; ++i) {
        const qint64 at = spriteOffset + 28 * i;
        FileSprite s;
        s.group = field<qint16>(f, at);
        s.number = field<qint16>(f, at + 2);
        s.width = field<quint16>(f, at + 4);
        s.height = field<quint16>(f, at + 6);
        s.x = field<qint16>(f, at + 8);
        s.y = field<qint16>(f, at + 10);
        const quint32 offset = field<quint32>(f, at + 16), length = field<quint32>(f, at + 20);
        const quint16 flags = field<quint16>(f, at + 26);
        s.format = field<quint8>(f, at + 14);
        s.own = length != 0;
        if (s.own)
            s.block = f.mid(((flags & 1) ? tdata : ldata) + offset + 4, length - 4);
        out.append(s);
    }
    return out;
}

// A 1.01 file as the engine maker's decoder shows it, read without the reader:
// each own sprite with its PCX's indexes and the PCX's own colour table or,
// with the same-palette flag, the colours of the last sprite before it that
// holds an image; a linked sprite shows its owner, colours included.
inline QList<QImage> makerDecodedV1(const QByteArray& f)
{
    QList<QImage> out;
    if (field<quint32>(f, 12) != 0x01000100)
        return out;
    const int n = field<qint32>(f, 20);
    QList<int> links;
    QVector<QRgb> previous;
    qint64 pos = 512;
    for (int i = 0; i < n && pos + 32 <= f.size(); ++i) {
        const qint32 next = field<qint32>(f, pos);
        const qint32 length = field<qint32>(f, pos + 4);
        const quint16 link = field<quint16>(f, pos + 16);
        const bool same = field<quint8>(f, pos + 18) == 1;
        if (length == 0) {
            links.append(link);
            out.append(QImage());
            pos += 32;
            continue;
        }
        const qint64 size = next ? next - (pos + 32) : length;
        QImage image = decodePcx(f.mid(pos + 32, size));
        if (same && i > 0)
            image.setColorTable(previous);
        previous = image.colorTable();
        links.append(-1);
        out.append(image);
        pos += 32 + size;
    }
    for (int i = 0; i < out.size(); ++i) {
        int j = i;
        for (int steps = 0; links[j] >= 0 && steps < out.size(); ++steps)
            j = links[j] < out.size() ? links[j] : j;
        out[i] = out[j];
    }
    return out;
}

// The pixels a sprite shows: indexes (and the colours of the indexes used)
// for 8-bit sprites, the colours for the others. Row padding is left out.
inline QByteArray shown(const QImage& image, bool withColours = true)
{
    QByteArray out;
    if (image.isNull())
        return out;
    const QVector<QRgb> table = image.colorTable();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        if (image.format() == QImage::Format_Indexed8) {
            out.append(reinterpret_cast<const char*>(row), image.width());
            if (withColours) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = row[x] < table.size() ? table[row[x]] : 0;
                    // Index 0 is transparent whatever its colour; any other
                    // entry shows its colour, or nothing when it is transparent.
                    const QRgb rgba = row[x] == 0 ? 0 : (c & 0xFFFFFF) | (qAlpha(c) >= 128 ? 0xFF000000u : 0u);
                    out.append(reinterpret_cast<const char*>(&rgba), 4);
                }
            }
        } else {
            out.append(reinterpret_cast<const char*>(row), image.width() * 4);
        }
    }
    return out;
}

// Same sprites (identity, axis, size, format, pixels) in the same order.
inline void compareSprites(const QSprites& a, const QSprites& b, bool withColours = true)
{
    QCOMPARE(b.count(), a.count());
    for (int i = 0; i < a.count(); ++i) {
        const SpriteInfo ia = a.info(uint(i)), ib = b.info(uint(i));
        QVERIFY2(ia.group == ib.group && ia.number == ib.number && ia.x == ib.x && ia.y == ib.y,
                 qPrintable(QStringLiteral("sprite %1").arg(i)));
        QCOMPARE(b.size(uint(i)).width, a.size(uint(i)).width);
        QCOMPARE(b.size(uint(i)).height, a.size(uint(i)).height);
        QVERIFY2(shown(a.image(uint(i)), withColours) == shown(b.image(uint(i)), withColours),
                 qPrintable(QStringLiteral("pixels of sprite %1 (%2,%3)").arg(i).arg(ia.group).arg(ia.number)));
    }
}

// Same records and palettes: what an unchanged save must give back.
inline void compareRecords(const QSprites& a, const QSprites& b)
{
    QCOMPARE(b.count(), a.count());
    for (int i = 0; i < a.count(); ++i) {
        SpriteInfo ia = a.info(uint(i));
        const SpriteInfo ib = b.info(uint(i));
        if (ia.own && !ib.own) {
            // Saving links a sprite to an earlier one of identical stored bytes.
            QVERIFY2(ib.link < uint(i) && shown(a.image(uint(i)), false) == shown(a.image(ib.link), false),
                     qPrintable(QStringLiteral("sprite %1 linked to a different image").arg(i)));
            ia.own = false;
            ia.link = ib.link;
        }
        QVERIFY2(ia == ib, qPrintable(QStringLiteral("record of sprite %1").arg(i)));
        QCOMPARE(b.size(uint(i)).format, a.size(uint(i)).format);
    }
    QCOMPARE(b.paletteCount(), a.paletteCount());
    for (int k = 0; k < a.paletteCount(); ++k) {
        QVERIFY2(a.paletteInfo(uint(k)) == b.paletteInfo(uint(k)), qPrintable(QStringLiteral("palette %1").arg(k)));
        QVERIFY2(std::memcmp(a.paletteData(uint(k)), b.paletteData(uint(k)), QRGBPal::Bytes) == 0,
                 qPrintable(QStringLiteral("colours of palette %1").arg(k)));
    }
    compareSprites(a, b);
}

} // namespace sfftest
