/*
 * Reads and writes image files and fits images to a sprite palette. The file name's suffix decides
 * the path: PCX goes through the codec's own functions, the rest through Qt's reader and writer.
 * Saving hands writeImageFile() to the save-file helper as a callback, so the same encoding serves
 * files and other devices. Failures come back as a null image or false.
 */
#include "sprites/codecs/imagefiles.h"

#include "core/base/helpers.h"
#include "core/base/savefile.h"
#include "sprites/codecs/qpcxcachefilter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

namespace {

bool isPcx(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("pcx"), Qt::CaseInsensitive) == 0;
}

} // namespace

QImage loadImageFile(const QString& fileName, bool* cutShort, QString* refusal)
{
    // Reset before the first return, so the caller never sees a value left from an earlier file.
    if (cutShort)
        *cutShort = false;
    if (!QFileInfo(fileName).isFile())
        return QImage();
    if (isPcx(fileName)) {
        const FileRead read = readRegularFile(fileName, FileKind::Media);
        if (!read) {
            if (refusal)
                *refusal = read.refusal;
            return QImage();
        }
        const QByteArray& bytes = read.bytes;
        bool complete = true;
        QString problem;
        QImage image = decodePcx(bytes, &complete, &problem);
        if (!problem.isEmpty() && refusal)
            *refusal = QCoreApplication::translate("ImageFiles", "%1 was not read: %2.")
                           .arg(QDir::toNativeSeparators(fileName), problem);
        // Without cutShort the caller has no way to learn of the damage by flag, and gets the
        // image as decoded.
        if (cutShort && !image.isNull() && !complete) {
            *cutShort = true;
            return QImage();
        }
        return image;
    }
    QImageReader reader(fileName);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

QString cutShortPcxMessage(const QStringList& files)
{
    return QCoreApplication::translate("ImageFiles",
                                       "These PCX files end before their last row or inside their colour table "
                                       "and were not taken:\n%1")
        .arg(nativeFileList(files));
}

bool saveImageFile(const QString& fileName, const QImage& image)
{
    // Refused before the save begins, so an existing file is left alone.
    if (image.isNull())
        return false;
    return writeSaveFile(fileName, [&](QIODevice& file) { return writeImageFile(file, image, fileName); });
}

bool writeImageFile(QIODevice& device, const QImage& image, const QString& fileName)
{
    if (isPcx(fileName))
        return encodePcx(image, &device);
    const QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    QImageWriter writer(&device, format);
    // Qt's PNG writer takes its zlib level as a quality: level (100 - quality) * 9 / 91.
    if (format == "png")
        writer.setQuality(100 - (91 * PngFileLevel + 8) / 9);
    return writer.write(image);
}

QImage remapImageToPalette(const QImage& image, const QRGBPal& palette)
{
    bool alphaCounts = image.format() == QImage::Format_ARGB32;
    if (image.format() == QImage::Format_Indexed8) {
        for (QRgb c : image.colorTable())
            if (qAlpha(c) < 255)
                alphaCounts = true;
    }
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i) {
        const QRGBA& e = palette[i];
        // When alpha does not count, the entries are made opaque, so a translucent palette entry
        // can still match an opaque pixel by its colour.
        table[i] = qRgba(e.red, e.green, e.blue, alphaCounts ? e.alpha : 255);
    }
    // An image that is already 8-bit must pass through 32 bits: Qt returns an image unchanged when
    // it has the target format, which would keep its old indexes and colour table.
    const QImage argb = image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    return argb.convertToFormat(QImage::Format_Indexed8, table);
}
