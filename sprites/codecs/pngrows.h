#pragma once
// PNG decoding with libpng straight into the row memory the data cache keeps
// (rows as decodedBytesPerLine pads them, padding zero), in the PNG's own
// colour type: palette and grey images give 8-bit indexed rows, colour
// images 32-bit RGB, anything with transparency but a palette 32-bit ARGB.
// Sixteen-bit samples are cut to eight and interlacing is undone.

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

// False, and out empty, when the bytes are no PNG libpng reads in full, or
// announce a size decodableSize refuses.
bool decodePngRows(const QByteArray& bytes, PngRows& out);
