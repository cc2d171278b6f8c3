#pragma once
// Image files as the editor reads and writes them: PCX through the own codec,
// every other format through Qt.

#include "sprites/palettes/qrgbpal.h"

#include <QImage>
#include <QString>

// Null image when the file cannot be read. With cutShort given, a PCX whose
// coded lines end before its last row, or whose 0x0C marker has fewer than
// 768 bytes after it, is refused too (a null image, cutShort set): taken in
// place of a sprite, its missing rows and colours would pass for the image.
QImage loadImageFile(const QString& fileName, bool* cutShort = nullptr);
// Names PCX files refused for being cut short, and why.
QString cutShortPcxMessage(const QStringList& files);
// Replaces the file only once the whole image is written; false on failure or
// for a null image.
bool saveImageFile(const QString& fileName, const QImage& image);
// The image as 8-bit indexes into the palette, each pixel taking the nearest
// entry. The palette's alpha counts for 32-bit ARGB images and for 8-bit
// images whose own colour table has a translucent entry.
QImage remapImageToPalette(const QImage& image, const QRGBPal& palette);
