#pragma once
// PCX images: the whole subfile format of SFF 1.01 sprites and an image file
// format Qt itself does not read or write.

#include "core/shared/qpvcachefilter.h"

class QIODevice;

class QPCXCacheFilter : public QPVCacheFilter
{
public:
    // The PCX header gives the size and format; the size record is not used.
    QByteArray filter(const QByteArray& stored, const SpriteSize* size) override;
};

struct PcxHeader
{
    static constexpr int Size = 128;
    uchar manufacturer = 10;
    uchar version = 5;
    uchar encoding = 1;
    uchar bitsPerPixel = 8;
    quint16 xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    quint16 hres = 0, vres = 0;
    uchar colorMap[48] = {};
    uchar reserved = 0;
    uchar planes = 1;
    quint16 bytesPerLine = 0;
    quint16 paletteInfo = 1;

    static PcxHeader read(const uchar* data, qsizetype size);
    QByteArray bytes() const;
};

// Null image when the header is not accepted. 8-bit images get a colour table
// only when the file carries one; 24- and 32-bit images are read from 3 or 4
// planes (red, green, blue, alpha). complete, when given, says whether the
// coded lines reach the last row and a 0x0C marker has its 768 bytes after
// it; a cut file still decodes (1.01 sprites that share a palette end at
// the marker). A header whose sizes contradict each other or the bytes (a
// cut header, planes that do not go with the bits per pixel, fewer bytes per
// line than the width needs, lines that end before a colour table at the
// file's end) gives a null image too, and refusal, when given, says why.
QImage decodePcx(const QByteArray& bytes, bool* complete = nullptr, QString* refusal = nullptr);
// 8-bit images are written with one plane and their colour table; 32-bit
// images with planes red, green, blue (and alpha for ARGB). True when every
// write succeeded.
bool encodePcx(const QImage& image, QIODevice* device);

// The colour-table trailer encodePcx writes: 0x0C and 256 × (red, green,
// blue), entries the table lacks as zero.
QByteArray pcxColourTrailer(const QVector<QRgb>& table);
// Where the coded lines of an 8-bit, one-plane PCX of width × height end,
// when every line is there and no run crosses a line's end (how PCX writers
// code them); -1 for any other PCX.
qsizetype pcxIndexedLinesEnd(const QByteArray& bytes, int width, int height);
