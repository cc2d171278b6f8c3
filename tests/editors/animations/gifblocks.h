/*
 * Walks the bytes of a GIF once, from the header through the blocks, and collects the values that
 * tests compare. An extension comes before the image it applies to, so its delay and loop flag
 * wait in a pending GifImage until the image data has been passed. Pixels are not decoded. ok
 * becomes true just when the trailer is the last byte; a walk that stops earlier keeps the images
 * found so far.
 */
#pragma once
// What a GIF file holds, read block by block: the screen, and per image
// its place, size, flags, delay and whether a loop block stands before it.

#include <QByteArray>
#include <QList>

struct GifImage
{
    int x = 0, y = 0, width = 0, height = 0;
    int packed = 0;
    int delay = -1;
    bool loopBefore = false;
};
struct GifFile
{
    bool ok = false;
    int width = 0, height = 0, packed = 0;
    QList<GifImage> images;
};

inline GifFile parseGif(const QByteArray& bytes)
{
    GifFile gif;
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    const int n = int(bytes.size());
    int pos = 0;
    // Little-endian, so bytes 2C 01 give 300; past the end it gives -1.
    const auto u16 = [&](int at) { return at + 1 < n ? b[at] | b[at + 1] << 8 : -1; };
    const auto skipBlocks = [&] {
        while (pos < n && b[pos] != 0)
            pos += 1 + b[pos];
        ++pos;
    };
    if (!bytes.startsWith("GIF89a") || n < 13)
        return gif;
    gif.width = u16(6);
    gif.height = u16(8);
    gif.packed = b[10];
    pos = 13;
    // The low three bits give the size of the colour table: 7 means 3 << 8, or 768 bytes.
    if (gif.packed & 0x80)
        pos += 3 << ((gif.packed & 7) + 1);
    GifImage next;
    while (pos < n) {
        const uchar c = b[pos++];
        if (c == 0x3B) {
            gif.ok = pos == n;
            break;
        }
        if (c == 0x21 && pos < n) {
            const uchar label = b[pos++];
            // pos is at the block's size byte, so the 11-byte identifier starts one further on.
            if (label == 0xFF)
                next.loopBefore = bytes.mid(pos + 1, 11) == "NETSCAPE2.0";
            else if (label == 0xF9)
                next.delay = u16(pos + 2);
            skipBlocks();
        } else if (c == 0x2C) {
            next.x = u16(pos);
            next.y = u16(pos + 2);
            next.width = u16(pos + 4);
            next.height = u16(pos + 6);
            next.packed = pos + 8 < n ? b[pos + 8] : -1;
            pos += 9;
            if (next.packed & 0x80)
                pos += 3 << ((next.packed & 7) + 1);
            // Steps over the code size byte that stands before the image data blocks.
            ++pos;
            skipBlocks();
            gif.images.append(next);
            next = GifImage();
        } else {
            break;
        }
    }
    return gif;
}
