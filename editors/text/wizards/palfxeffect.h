#pragma once
// The engine's timed palette effect (PalFX) as the PalFX editor previews it:
// its values, one preview step over a palette, and the preset files
// (OBRPalFXML, root "palfx") that set some of the values.

#include <QString>

#include "sprites/palettes/qrgbpal.h"

class QDomElement;

struct PalFXValues
{
    int add[3] = {0, 0, 0};       // red, green, blue
    int mul[3] = {256, 256, 256}; // 256 leaves a channel as it is
    int sinAdd[3] = {0, 0, 0};    // amplitude of the sine added
    int period = 1;               // of the sine, in preview ticks
    int color = 256;              // 0 grey, 256 full colour
    bool invert = false;
};

// The palette the effect makes of base at tick; alpha is kept.
QRGBPal palFXStep(const QRGBPal& base, const PalFXValues& values, int tick);

// Sets the values that the root's child elements carry, in document order,
// a later element overriding an earlier one; an absent attribute of a present
// element reads as the element's default. Values are not clamped here.
void applyPalFXPreset(const QDomElement& root, PalFXValues& values);

// Reads a preset file over values; false, changing nothing, when the file is
// missing, unreadable, not XML (shown in a box titled "XML") or not rooted at
// "palfx".
bool loadPalFXPreset(const QString& path, PalFXValues& values);
