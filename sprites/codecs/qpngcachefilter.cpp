#include "sprites/codecs/qpngcachefilter.h"

#include "sprites/codecs/pngrows.h"

#include <QBuffer>
#include <QImageWriter>

QByteArray QPNGCacheFilter::filter(const QByteArray& stored, const SpriteSize*)
{
    PngRows png;
    decodePngRows(stored, png);
    return std::move(png.rows);
}

QImage decodePng(const QByteArray& bytes)
{
    PngRows png;
    if (!decodePngRows(bytes, png))
        return QImage();
    QImage image = imageOverRows(std::move(png.rows), png.width, png.height, png.format);
    if (png.format == QImage::Format_Indexed8)
        image.setColorTable(png.colorTable);
    return image;
}

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    QImage written = image;
    if (written.format() == QImage::Format_Indexed8)
        written.setColorTable(QVector<QRgb>(256, 0xFF000000u));
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(PngWriteQuality);
    if (!writer.write(written))
        return QByteArray();
    return bytes;
}
