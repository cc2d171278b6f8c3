#pragma once
// Sprite-like test pictures for the benchmarks: an indexed oval of a few
// colours in runs on a transparent (index 0) background.

#include <QImage>
#include <QRandomGenerator>

inline QImage spriteImage(QRandomGenerator& rng, int width, int height, int colours)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorCount(256);
    const int cx = width / 2, cy = height / 2;
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        const uchar* above = y ? image.constScanLine(y - 1) : nullptr;
        uchar v = uchar(1 + rng.bounded(colours - 1));
        for (int x = 0; x < width; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx * 4 + dy * dy * 4 > width * height / 2) {
                row[x] = 0;
                continue;
            }
            if (rng.bounded(6) == 0)
                v = uchar(1 + rng.bounded(colours - 1));
            row[x] = above && rng.bounded(3) == 0 ? above[x] : v;
        }
    }
    return image;
}

// The same picture for the same size, run after run.
inline QImage spriteImage(int width, int height, int colours)
{
    QRandomGenerator rng(quint32(width * 7919 + height));
    return spriteImage(rng, width, height, colours);
}
