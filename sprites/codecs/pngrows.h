#pragma once
// PNG decoding straight into the row memory the data cache keeps (rows as
// decodedBytesPerLine pads them, padding zero), in the PNG's own colour
// type: palette and grey images give 8-bit indexed rows, colour images
// 32-bit RGB, anything with transparency but a palette 32-bit ARGB. The
// common PNG (8-bit samples, not interlaced) is read over zlib directly,
// the others through libpng, which cuts 16-bit samples to eight and undoes
// interlacing.

#include <QByteArray>
#include <QImage>
#include <QVector>

struct PngRows
{
    QByteArray rows;
    int width = 0;
    int height = 0;
    QImage::Format format = QImage::Format_Invalid;
    // 8-bit images only: the PLTE colours with the tRNS alphas, or a grey ramp.
    QVector<QRgb> colorTable;
};

// False, and out empty, when the bytes are no PNG that decodes in full
// (checksums included), or announce a size decodableSize refuses.
bool decodePngRows(const QByteArray& bytes, PngRows& out);
// The format decodePngRows gives these bytes, read from the chunks before the
// image data alone, with the decoder's rule for tRNS; invalid when they are no
// PNG of a known colour type.
QImage::Format pngRowsFormat(const QByteArray& bytes);
