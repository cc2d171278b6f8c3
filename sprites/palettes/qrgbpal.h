#pragma once
// A palette of 256 colours, entry 0 first, exactly 1,024 bytes: the form in
// which the sprite archive keeps palettes and signals pass them.
// Entry 0 is the transparent colour of indexed sprites.

#include "sprites/palettes/qrgba.h"

#include <cstring>

struct QRGBPal
{
    static constexpr int Count = 256;
    static constexpr int Bytes = Count * int(sizeof(QRGBA));

    QRGBA entries[Count]; // default: opaque black

    QRGBA& operator[](int i) { return entries[i]; }
    const QRGBA& operator[](int i) const { return entries[i]; }

    uchar* bytes() { return reinterpret_cast<uchar*>(entries); }
    const uchar* bytes() const { return reinterpret_cast<const uchar*>(entries); }

    bool operator==(const QRGBPal& o) const { return std::memcmp(entries, o.entries, Bytes) == 0; }
    bool operator!=(const QRGBPal& o) const { return !(*this == o); }
};

static_assert(sizeof(QRGBPal) == 1024, "QRGBPal must pack to 1,024 bytes");
