#pragma once
// Image files as the editor reads and writes them: PCX through the own codec,
// every other format through Qt.

#include "sprites/palettes/qrgbpal.h"

#include <QImage>
#include <QString>

#include <QIODevice>

// The zlib level of PNG image files. On the sample character's sprites
// level 6 comes within 2 % of level 9's size at a third of its time; the
// levels below it save at most a third of the time for files 3 to 25 %
// larger.
constexpr int PngFileLevel = 6;

// Null image when the file cannot be read. With cutShort given, a PCX whose
// coded lines end before its last row, or whose 0x0C marker has fewer than
// 768 bytes after it, is refused too (a null image, cutShort set): taken in
// place of a sprite, its missing rows and colours would pass for the image.
// refusal, when given, receives why a file was refused: before it was read
// (its size), or for a PCX header whose sizes contradict its bytes.
QImage loadImageFile(const QString& fileName, bool* cutShort = nullptr, QString* refusal = nullptr);
// Names PCX files refused for being cut short, and why.
QString cutShortPcxMessage(const QStringList& files);
// Replaces the file only once the whole image is written; false on failure or
// for a null image.
bool saveImageFile(const QString& fileName, const QImage& image);
// Writes the image to the device in the format the file name's suffix names
// (in any case); false on failure.
bool writeImageFile(QIODevice& device, const QImage& image, const QString& fileName);
// The image as 8-bit indexes into the palette, each pixel taking the nearest
// entry. The palette's alpha counts for 32-bit ARGB images and for 8-bit
// images whose own colour table has a translucent entry.
QImage remapImageToPalette(const QImage& image, const QRGBPal& palette);
