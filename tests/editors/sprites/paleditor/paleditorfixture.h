#pragma once
// Reaching into a PalEditor the way a user does: its tool buttons' actions,
// its two palette grids and image views, and its sliders, by object name.

#include "editors/sprites/paleditor/paleditor.h"
#include "media/widgets/qimagewidget.h"
#include "media/widgets/qpalettewidget.h"
#include "sprites/palettes/qrgbpalette.h"

#include <QAction>
#include <QSlider>
#include <QToolButton>
#include <QtTest>

#include <cstring>

namespace paleditortest {

inline QPaletteWidget* left(PalEditor& e) { return e.findChild<QPaletteWidget*>(QStringLiteral("pal1")); }
inline QPaletteWidget* right(PalEditor& e) { return e.findChild<QPaletteWidget*>(QStringLiteral("pal2")); }
inline QImageWidget* leftView(PalEditor& e) { return e.findChild<QImageWidget*>(QStringLiteral("view1")); }
inline QImageWidget* rightView(PalEditor& e) { return e.findChild<QImageWidget*>(QStringLiteral("view2")); }

template <typename T>
T* widget(PalEditor& e, const char* name)
{
    T* w = e.findChild<T*>(QLatin1String(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// Presses the tool button's command, as a click on the button does.
inline void press(PalEditor& e, const char* button)
{
    QAction* action = widget<QToolButton>(e, button)->defaultAction();
    if (!action)
        qFatal("button %s has no action", button);
    action->trigger();
}

inline QRGBPal entries(const QPaletteWidget* pal)
{
    QRGBPal p;
    std::memcpy(p.entries, pal->colors(), QRGBPal::Bytes);
    return p;
}

// Selects exactly the given entries, as the grid's own clicks leave it.
inline void select(QPaletteWidget* pal, std::initializer_list<int> indexes)
{
    pal->clearSelection();
    for (int i : indexes)
        pal->setSelected(uchar(i), true);
}

// A palette whose entries all differ: entry i is (i, 255 - i, i / 2).
inline QRGBPal ramp()
{
    QRGBPal p;
    for (int i = 0; i < 256; ++i)
        p[i] = QRGBA(uchar(i), uchar(255 - i), uchar(i / 2), 255);
    return p;
}

// An 8-bit image of the given size whose pixels run through indexes 0 to 255.
inline QImage indexedImage(int w, int h, const QRGBPal& pal)
{
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable(QRGBPalette::colorTable(pal));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = uchar((y * w + x) % 256);
    return image;
}

} // namespace paleditortest
