#pragma once
// Image files as the editor reads and writes them: PCX through the own codec,
// every other format through Qt.

#include "sprites/palettes/qrgbpal.h"

#include <QImage>
#include <QString>

// Null image when the file cannot be read.
QImage loadImageFile(const QString& fileName);
// Replaces the file only once the whole image is written; false on failure or
// for a null image.
bool saveImageFile(const QString& fileName, const QImage& image);
// The image as 8-bit indexes into the palette, each pixel taking the nearest
// entry. The palette's alpha counts for 32-bit ARGB images and for 8-bit
// images whose own colour table has a translucent entry.
QImage remapImageToPalette(const QImage& image, const QRGBPal& palette);
