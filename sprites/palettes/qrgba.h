#pragma once
// Four-byte colour value: one entry of a sprite palette (red, green, blue,
// alpha; alpha 255 is opaque).

#include "sprites/palettes/qrgb.h"

#include <QColor>
#include <QRgb>

class QRGBA
{
public:
    uchar red = 0;
    uchar green = 0;
    uchar blue = 0;
    uchar alpha = 255;

    constexpr QRGBA() = default;
    constexpr QRGBA(uchar r, uchar g, uchar b, uchar a) : red(r), green(g), blue(b), alpha(a) {}
    // Explicit so that a stray integer never turns into a colour.
    explicit constexpr QRGBA(const QRgb& v)
        : red(uchar(v >> 16)), green(uchar(v >> 8)), blue(uchar(v)), alpha(uchar(v >> 24))
    {
    }
    constexpr QRGBA(const QRGB& c) : red(c.red), green(c.green), blue(c.blue), alpha(255) {}
    QRGBA(const QColor& c);
    QRGBA& operator=(const QRGB& c) { return *this = QRGBA(c); }
    QRGBA& operator=(const QColor& c);

    constexpr QRGB rgb() const { return QRGB(red, green, blue); }
    constexpr QRgb toQRgb() const
    {
        return (QRgb(alpha) << 24) | (QRgb(red) << 16) | (QRgb(green) << 8) | QRgb(blue);
    }
    QColor toQColor() const;

    // Saturating on red, green and blue; alpha is kept.
    QRGBA& brighten(uchar n);
    QRGBA& darken(uchar n);

    constexpr bool operator==(const QRGBA& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    constexpr bool operator!=(const QRGBA& o) const { return !(*this == o); }
    // Against a three-byte colour only the colour channels count.
    constexpr bool operator==(const QRGB& o) const
    {
        return red == o.red && green == o.green && blue == o.blue;
    }
    constexpr bool operator!=(const QRGB& o) const { return !(*this == o); }
    constexpr bool operator!=(const QRgb& o) const { return toQRgb() != o; }
};

// A palette of 256 entries is stored and copied as 1,024 bytes.
static_assert(sizeof(QRGBA) == 4 && alignof(QRGBA) == 1, "QRGBA must pack to four bytes");
Q_DECLARE_TYPEINFO(QRGBA, Q_PRIMITIVE_TYPE);
