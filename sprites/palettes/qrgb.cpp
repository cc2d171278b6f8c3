/*
 * Converts three-byte colours to and from QColor, dropping alpha one way and setting it opaque the
 * other, and shifts their brightness.
 */
#include "sprites/palettes/qrgb.h"

QRGB::QRGB(const QColor& c)
    : red(uchar(c.red())), green(uchar(c.green())), blue(uchar(c.blue()))
{
}

QRGB& QRGB::operator=(const QColor& c)
{
    return *this = QRGB(c);
}

QColor QRGB::toQColor() const
{
    return QColor(red, green, blue, 255);
}

QRGB& QRGB::brighten(uchar n)
{
    // The sum is an int, so 250 + 32 is clamped to 255 and does not wrap to 26.
    red = clampByte(red + n);
    green = clampByte(green + n);
    blue = clampByte(blue + n);
    return *this;
}

QRGB& QRGB::darken(uchar n)
{
    red = clampByte(red - n);
    green = clampByte(green - n);
    blue = clampByte(blue - n);
    return *this;
}
