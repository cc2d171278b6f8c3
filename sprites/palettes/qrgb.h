#pragma once
// Three-byte colour value: the entry layout of ACT files and of the colour
// runs exchanged by the PCX, GIF and quantizer code.

#include <QColor>
#include <QtGlobal>

// Brings an integer into the byte range.
inline uchar clampByte(int v)
{
    return v < 0 ? uchar(0) : v > 255 ? uchar(255) : uchar(v);
}

class QRGB
{
public:
    uchar red = 0;
    uchar green = 0;
    uchar blue = 0;

    constexpr QRGB() = default;
    constexpr QRGB(uchar r, uchar g, uchar b) : red(r), green(g), blue(b) {}
    QRGB(const QColor& c);
    QRGB& operator=(const QColor& c);

    QColor toQColor() const;

    // Saturating per channel; both return the value itself.
    QRGB& brighten(uchar n);
    QRGB& darken(uchar n);

    constexpr bool operator==(const QRGB& o) const
    {
        return red == o.red && green == o.green && blue == o.blue;
    }
    constexpr bool operator!=(const QRGB& o) const { return !(*this == o); }
};

// Runs of QRGB are copied byte for byte to and from files.
static_assert(sizeof(QRGB) == 3 && alignof(QRGB) == 1, "QRGB must pack to three bytes");
Q_DECLARE_TYPEINFO(QRGB, Q_PRIMITIVE_TYPE);
