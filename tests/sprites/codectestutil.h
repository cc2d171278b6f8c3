#pragma once
// Small helpers shared by the codec tests: hex literals and 8-bit images.

#include <QByteArray>
#include <QImage>
#include <QRandomGenerator>

inline QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// An 8-bit image of the given pixels, rows packed (no padding in `pixels`).
inline QImage indexedImage(int width, int height, const QByteArray& pixels)
{
    QImage image(width, height, QImage::Format_Indexed8);
    image.setColorCount(256);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(pixels.at(y * width + x));
    return image;
}

inline QByteArray packed(const QImage& image)
{
    QByteArray out;
    const int bytes = image.width() * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y)
        out.append(reinterpret_cast<const char*>(image.constScanLine(y)), bytes);
    return out;
}

// Pixels like a sprite's: a transparent surround, a body of few colours with
// runs and repeats, values below `colours`.
// Images compared by format, size and pixel bytes: Qt's own
// comparison cannot take 8-bit images without a colour table.
inline bool samePixels(const QImage& a, const QImage& b)
{
    return a.format() == b.format() && a.size() == b.size() && packed(a) == packed(b);
}

inline QByteArray spriteLikePixels(int width, int height, int colours, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray px(width * height, '\0');
    const int cx = width / 2, cy = height / 2;
    for (int y = 0; y < height; ++y) {
        uchar v = uchar(1 + rng.bounded(colours - 1));
        for (int x = 0; x < width; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx * 4 + dy * dy * 4 > width * height / 2)
                continue;
            if (rng.bounded(6) == 0)
                v = uchar(1 + rng.bounded(colours - 1));
            // Rows often repeat the row above, as outlines and shading do.
            if (y > 0 && rng.bounded(3) == 0)
                px[y * width + x] = px[(y - 1) * width + x];
            else
                px[y * width + x] = char(v);
        }
    }
    return px;
}

inline QByteArray randomPixels(int count, int colours, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray px(count, '\0');
    for (int i = 0; i < count; ++i)
        px[i] = char(rng.bounded(colours));
    return px;
}
