#pragma once
// Small archives built by hand for the sprite model tests.

#include "core/base/qmessages.h"
#include "sprites/codecs/cachefilters.h"
#include "sprites/qsprites.h"

#include <QImage>

namespace spritetest {

// An 8-bit image whose pixels are a pattern of `seed`, with a few transparent
// (index 0) pixels so that it can be cropped.
inline QImage patternImage(int width, int height, int seed, int border = 0)
{
    QImage image(width, height, QImage::Format_Indexed8);
    QVector<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb((i * 5 + seed) & 0xFF, (i * 11) & 0xFF, (255 - i + seed * 3) & 0xFF);
    image.setColorTable(table);
    image.fill(0);
    for (int y = border; y < height - border; ++y) {
        uchar* row = image.scanLine(y);
        for (int x = border; x < width - border; ++x)
            row[x] = uchar(1 + (x * 7 + y * 3 + seed * 13) % 250);
    }
    return image;
}

// The pixel bytes without row padding, so images of equal content compare equal.
inline QByteArray pixels(const QImage& image)
{
    QByteArray out;
    if (image.isNull())
        return out;
    const int bpp = image.depth() / 8;
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * bpp);
    return out;
}

// A palette of recognisable colours, different for each seed.
inline QRGBPal palette(int seed)
{
    QRGBPal p;
    for (int i = 0; i < 256; ++i)
        p[i] = QRGBA(uchar(i), uchar(seed * 40 + 1), uchar(255 - i), 255);
    p[0].alpha = 0;
    return p;
}

// Appends an own sprite with that image, identity and palette index.
inline uint addSprite(QSprites& s, quint16 group, quint16 number, const QImage& image, quint16 pal = 0,
                      qint16 x = 0, qint16 y = 0)
{
    const bool recording = s.recordUndo();
    s.setRecordUndo(false);
    s.insert();
    const uint i = uint(s.count() - 1);
    QImage copy = image;
    s.changeImage(i, copy, 255, false, 1, 1);
    SpriteInfo info = s.info(i);
    info.group = group;
    info.number = number;
    info.palette = pal;
    info.x = x;
    info.y = y;
    s.changeInfo(i, info);
    s.setRecordUndo(recording);
    return i;
}

// Appends a sprite linked to `owner`, as the SFF reader makes them.
inline uint addLinked(QSprites& s, uint owner, quint16 group, quint16 number, quint16 pal = 0)
{
    auto* item = new SpriteItem;
    item->info.own = false;
    item->info.link = quint16(owner);
    item->info.group = group;
    item->info.number = number;
    item->info.palette = pal;
    item->size = s.size(owner);
    s.spriteItems().append(item);
    return uint(s.count() - 1);
}

// Makes palette i use the colours of palette `to`, as files link them.
inline void linkPalette(QSprites& s, uint i, uint to)
{
    PaletteInfo info = s.paletteInfo(i);
    info.own = 0;
    info.link = quint16(to);
    s.setPaletteInfo(i, info);
}

inline void addPalettes(QSprites& s, int n)
{
    for (int k = 0; k < n; ++k) {
        const QRGBPal p = palette(k);
        s.addPalette(p.bytes(), false, 1, qint16(k));
    }
}

// The colour table the sprite's palette gives, as QSprites::image attaches it.
inline QVector<QRgb> tableOf(const QSprites& s, uint paletteIndex)
{
    const uchar* data = s.paletteData(paletteIndex);
    if (!data)
        return {};
    QVector<QRgb> t(256);
    for (int i = 0; i < 256; ++i)
        t[i] = QRGBA(data[i * 4], data[i * 4 + 1], data[i * 4 + 2], data[i * 4 + 3]).toQRgb();
    return t;
}

struct Archive
{
    explicit Archive(quint32 cacheType = QDataCache::Memory, bool compress = true)
        : sprites(&messages, cacheType, compress, -1)
    {
    }
    QMessages messages;
    QSprites sprites;
};

}
