#pragma once
// Width, height and pixel format of a sprite image: what a codec needs beside
// the stored bytes to rebuild the rows.

#include <QImage>
#include <QtGlobal>

struct SpriteSize
{
    quint16 width = 0;
    quint16 height = 0;
    // Qt's image format value: 8-bit indexed, 32-bit RGB or 32-bit ARGB.
    quint32 format = 0;

    QImage::Format imageFormat() const { return QImage::Format(format); }
};
