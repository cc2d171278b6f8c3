#pragma once
// How the image editor reaches the palette of the picture: 256 RGBA entries
// and the selected foreground and background indexes.

#include "sprites/palettes/qrgba.h"

#include <QColor>
#include <QObject>
#include <QRgb>

class QImagePalette : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual uchar backgroundIndex() const = 0;
    virtual uchar foregroundIndex() const = 0;
    virtual QRgb color(uchar index) const = 0;
    virtual uchar nearestIndex(const QColor& color) const = 0;
    virtual void setForegroundIndex(uchar index) = 0;
    virtual void setBackgroundIndex(uchar index) = 0;
    // The live array of the 256 entries; null when the palette has none.
    virtual const QRGBA* colors() const = 0;
    virtual void copyPalette(QRGBA out[256]) const = 0;

signals:
    // After every change of the entries' colours.
    void paletteChanged();
};

// The fixed black-and-white palette with which the free-hand selection paints
// its mask: index 1 selects, index 0 deselects.
class QMonoPalette : public QImagePalette
{
    Q_OBJECT
public:
    using QImagePalette::QImagePalette;

    uchar backgroundIndex() const override { return 0; }
    uchar foregroundIndex() const override { return 1; }
    QRgb color(uchar index) const override { return index == 0 ? 0xFF000000u : 0xFFFFFFFFu; }
    uchar nearestIndex(const QColor& c) const override { return c == QColor(Qt::black) ? 0 : 1; }
    void setForegroundIndex(uchar) override {}
    void setBackgroundIndex(uchar) override {}
    const QRGBA* colors() const override { return nullptr; }
    void copyPalette(QRGBA[256]) const override {}
};
