/*
 * Converts four-byte colours to and from QColor with their alpha, and shifts brightness on the
 * colour channels alone, so a transparent entry stays transparent.
 */
#include "sprites/palettes/qrgba.h"

QRGBA::QRGBA(const QColor& c)
    : red(uchar(c.red())), green(uchar(c.green())), blue(uchar(c.blue())), alpha(uchar(c.alpha()))
{
}

QRGBA& QRGBA::operator=(const QColor& c)
{
    return *this = QRGBA(c);
}

QColor QRGBA::toQColor() const
{
    return QColor(red, green, blue, alpha);
}

QRGBA& QRGBA::brighten(uchar n)
{
    red = clampByte(red + n);
    green = clampByte(green + n);
    blue = clampByte(blue + n);
    return *this;
}

QRGBA& QRGBA::darken(uchar n)
{
    // The int difference may go negative: 20 - 32 is clamped to 0.
    red = clampByte(red - n);
    green = clampByte(green - n);
    blue = clampByte(blue - n);
    return *this;
}
