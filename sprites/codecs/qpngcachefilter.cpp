/*
 * Decodes and encodes PNG sprites with Qt's image reader and writer over an in-memory buffer. The
 * reader is told the format, so other image kinds are not tried, and the announced size is checked
 * before pixels are decoded.
 */
#include "sprites/codecs/qpngcachefilter.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

QByteArray QPNGCacheFilter::filter(const QByteArray& stored, const SpriteSize*)
{
    return imageRows(decodePng(stored));
}

QImage::Format pngImageFormat(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage::Format_Invalid;
    const QImage::Format format = QImageReader(&buffer, "PNG").imageFormat();
    switch (format) {
    case QImage::Format_Indexed8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        return format;
    default:
        return QImage::Format_Invalid;
    }
}

QImage decodePng(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, "PNG");
    const QSize size = reader.size();
    // Asked before read, so a refused size costs no pixel memory.
    if (!size.isValid() || !decodableSize(size.width(), size.height()))
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

QByteArray encodePng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    QImage written = image;
    // The shared copy detaches here, so the caller's image keeps its own colours. The indices are
    // written unchanged.
    if (written.format() == QImage::Format_Indexed8)
        written.setColorTable(QVector<QRgb>(256, 0xFF000000u));
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(PngWriteQuality);
    if (!writer.write(written))
        return QByteArray();
    return bytes;
}
