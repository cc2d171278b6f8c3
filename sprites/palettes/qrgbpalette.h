#pragma once
// Works on a 256-entry palette owned by somebody else and announces every
// change with changing() before and changed() after it. A receiver of
// changing() may re-point the object (attach) at other storage, so an
// operation fetches the storage only after that signal.

#include <QObject>
#include <QVector>

#include "sprites/palettes/qrgbpal.h"

class QRGBPalette : public QObject
{
    Q_OBJECT
public:
    explicit QRGBPalette(QRGBPal* data);

    void attach(QRGBPal* data);
    void data(uchar* out) const;
    void setData(const uchar* in);
    QRGBA color(uchar i) const;
    void setColor(uchar i, const QRGBA& c);

    // The mask is 256 bytes, nonzero = selected; null selects every entry.
    void fill(const uchar* mask, const QRGBA& c);
    void addRgb(const uchar* mask, short dr, short dg, short db);
    void adjustHsl(const uchar* mask, short dh, short ds);
    void swapChannels(int mode, const uchar* mask);
    void colorize(const uchar* mask, const QRGB& a, const QRGB& b);
    void gradient(uchar from, const QRGB& a, uchar to, const QRGB& b);
    void reverse(const uchar* mask);
    void sortBySimilarity();
    void merge(const QRGBPal& other);
    void replaceDuplicates(const QRGB& c);

    // Reads a palette file or an indexed image's colour table. A failed load
    // leaves the palette as it was and, given error, says why.
    bool load(const QString& path, QString* error = nullptr);
    // Writes the palette as a 768-byte ACT file.
    bool save(const QString& path) const;

    uchar nearestColor(const QRGBA& c) const;

    static QVector<QRgb> colorTable(const QRGBPal& pal);
    static void fromColorTable(const QVector<QRgb>& table, QRGBPal& pal);

signals:
    void changing();
    void changed();

private:
    QRGBPal* m_data;
};

// The highest index from 254 down to 1 whose entry differs from entry 255; 0
// when entries 1 to 254 all equal it. Tells 32-colour palettes from full ones.
uchar lastUsedColorIndex(const QRGBPal& pal);
