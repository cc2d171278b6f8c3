/*
 * Edits, loads, saves and searches a 256-colour palette that lives elsewhere and is reached
 * through one pointer. Edits work in place, announced by changing() before the first write and
 * changed() after the last. Many take a mask that limits them to selected entries. Loading builds
 * a separate palette first and copies it over only on success, choosing between image colour
 * tables and the palette-file readers.
 */
#include "sprites/palettes/qrgbpalette.h"

#include <QFile>
#include <QFileInfo>

#include "core/base/helpers.h"
#include "core/base/savefile.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/palettes/qacopalette.h"
#include "sprites/palettes/qactpalette.h"
#include "sprites/palettes/qasepalette.h"
#include "sprites/palettes/qjascpalette.h"
#include "sprites/palettes/qpainterpalette.h"
#include "sprites/palettes/qriffpalette.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// A null mask selects every entry; otherwise the mask must hold 256 bytes, and a non-zero byte
// selects its entry.
inline bool selected(const uchar* mask, int i)
{
    return !mask || mask[i];
}

// Squared distance over red, green and blue; alpha does not count. No root is taken because
// callers only compare results, and the maximum, 3 * 255 * 255 = 195075, fits easily.
inline uint distance(const QRGBA& a, const QRGBA& b)
{
    const int dr = int(a.red) - int(b.red);
    const int dg = int(a.green) - int(b.green);
    const int db = int(a.blue) - int(b.blue);
    return uint(dr * dr + dg * dg + db * db);
}

// One channel of an even ramp from a to b; the first step uses d as divisor.
inline uchar ramp(uchar a, uchar b, int k, int d)
{
    // Computed in int because b may be below a. From 0 to 100 with divisor 3, the steps k = 0 to 3
    // give 0, 33, 66 and 100.
    return uchar(int(a) + (int(b) - int(a)) * k / d);
}

// Why the file could not be read: its absence, its kind, or the reason given.
QString unreadable(const QString& path, const QString& otherwise)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("the file does not exist");
    if (!info.isFile())
        return QStringLiteral("not a regular file");
    return otherwise;
}

// Picks the reader by suffix for ACO and otherwise by the first four bytes. Content without a
// known signature is taken as ACT, which has none.
std::unique_ptr<QAbstractPalette> readerFor(const QString& suffix, QIODevice* device)
{
    if (suffix == QLatin1String("aco"))
        return std::make_unique<QACOPalette>();
    // Peeking leaves the device at the first byte, where the readers expect to start.
    const QByteArray magic = device->peek(4);
    if (magic == "RIFF")
        return std::make_unique<QRIFFPalette>();
    if (magic == "JASC")
        return std::make_unique<QJascPalette>();
    if (magic == "ASEF")
        return std::make_unique<QASEPalette>();
    if (magic == "ROWS")
        return std::make_unique<QPainterPalette>();
    return std::make_unique<QACTPalette>();
}

}

QRGBPalette::QRGBPalette(QRGBPal* data) : m_data(data) {}

// Only the pointer is kept: the palette must outlive its use here, and the pointer must be set
// before colours are read or edited.
void QRGBPalette::attach(QRGBPal* data)
{
    m_data = data;
}

void QRGBPalette::data(uchar* out) const
{
    std::memcpy(out, m_data->bytes(), QRGBPal::Bytes);
}

void QRGBPalette::setData(const uchar* in)
{
    emit changing();
    std::memcpy(m_data->bytes(), in, QRGBPal::Bytes);
    emit changed();
}

QRGBA QRGBPalette::color(uchar i) const
{
    return (*m_data)[i];
}

void QRGBPalette::setColor(uchar i, const QRGBA& c)
{
    emit changing();
    (*m_data)[i] = c;
    emit changed();
}

void QRGBPalette::fill(const uchar* mask, const QRGBA& c)
{
    emit changing();
    QRGBPal& p = *m_data;
    for (int i = 0; i < 256; ++i) {
        if (selected(mask, i))
            p[i] = c;
    }
    emit changed();
}

void QRGBPalette::addRgb(const uchar* mask, short dr, short dg, short db)
{
    emit changing();
    QRGBPal& p = *m_data;
    for (int i = 0; i < 256; ++i) {
        if (!selected(mask, i))
            continue;
        // Channels stop at 0 and 255, and alpha is left alone.
        p[i].red = clampByte(p[i].red + dr);
        p[i].green = clampByte(p[i].green + dg);
        p[i].blue = clampByte(p[i].blue + db);
    }
    emit changed();
}

void QRGBPalette::adjustHsl(const uchar* mask, short dh, short ds)
{
    emit changing();
    QRGBPal& p = *m_data;
    for (int i = 0; i < 256; ++i) {
        if (!selected(mask, i))
            continue;
        const QColor hsl = p[i].toQColor().toHsl();
        // The hue stops at the ends instead of going round: 350 + 20 gives 359. A grey reports hue
        // -1, which the lower bound lifts to 0 when dh is 0.
        const int hue = qBound(0, hsl.hslHue() + dh, 359);
        const int saturation = qBound(0, hsl.hslSaturation() + ds, 255);
        const QColor shifted = QColor::fromHsl(hue, saturation, hsl.lightness()).toRgb();
        // The transparent colour must stay transparent, so alpha is kept.
        p[i] = QRGBA(uchar(shifted.red()), uchar(shifted.green()), uchar(shifted.blue()), p[i].alpha);
    }
    emit changed();
}

void QRGBPalette::swapChannels(int mode, const uchar* mask)
{
    emit changing();
    QRGBPal& p = *m_data;
    for (int i = 0; i < 256; ++i) {
        if (!selected(mask, i))
            continue;
        QRGBA& e = p[i];
        // The old channels are copied first because the swaps below overwrite them.
        const uchar r = e.red, g = e.green, b = e.blue;
        const int avg = (r + g + b) / 3;
        switch (mode) {
        case 1:
        case 6:
            e.red = b;
            e.blue = r;
            break;
        case 2:
        case 4:
            e.green = b;
            e.blue = g;
            break;
        case 3:
        case 5:
            e.red = g;
            e.green = r;
            break;
        case 7:
            e.brighten(32);
            break;
        case 8:
            e.darken(32);
            break;
        case 9:
            e.red = e.green = e.blue = uchar(avg);
            break;
        case 10:
            // An average of 200 gives red 255 (capped from 300), green 100 and blue 0.
            e.red = uchar(qMin(avg + 100, 255));
            e.green = uchar(avg / 2);
            e.blue = 0;
            break;
        case 11:
            // Needs no cap: the highest average, 255, gives red 123 and blue 187.
            e.red = uchar(avg / 4 + 60);
            e.green = 0;
            e.blue = uchar(avg / 2 + 60);
            break;
        case 12:
            // Moves the grey towards the other half: 128 becomes 78 and 127 becomes 177, so
            // neither branch can leave the byte range.
            e.red = e.green = e.blue = uchar(avg >= 128 ? avg - 50 : avg + 50);
            break;
        case 13:
            e.brighten(128);
            break;
        case 14:
            e.darken(128);
            break;
        default:
            break;
        }
    }
    emit changed();
}

// Spreads a ramp from a to b over the selected entries in index order, skipping the gaps between
// them. The selection is counted first because the divisor depends on it. The results are opaque.
void QRGBPalette::colorize(const uchar* mask, const QRGB& a, const QRGB& b)
{
    emit changing();
    QRGBPal& p = *m_data;
    int n = 0;
    for (int i = 0; i < 256; ++i)
        n += selected(mask, i) ? 1 : 0;
    int k = 0;
    for (int i = 0; i < 256; ++i) {
        if (!selected(mask, i))
            continue;
        // With n entries the last has k = n - 1 and so reaches b exactly. The first step
        // multiplies by 0, so its divisor changes no value; using n there avoids dividing by zero
        // when one entry is selected.
        const int d = k == 0 ? n : n - 1;
        p[i] = QRGBA(ramp(a.red, b.red, k, d), ramp(a.green, b.green, k, d), ramp(a.blue, b.blue, k, d), 255);
        ++k;
    }
    emit changed();
}

// Fills from up to to - 1; entry to itself is not written. From 10 to 14, with red going from 0 to
// 90, entries 10 to 13 get 0, 30, 60 and 90. When to is not above from, no colour changes.
void QRGBPalette::gradient(uchar from, const QRGB& a, uchar to, const QRGB& b)
{
    emit changing();
    QRGBPal& p = *m_data;
    if (to > from) {
        const int d = to - from;
        for (int i = 0; i < d; ++i) {
            const int div = i == 0 ? d : d - 1;
            p[from + i] = QRGBA(ramp(a.red, b.red, i, div), ramp(a.green, b.green, i, div),
                                ramp(a.blue, b.blue, i, div), 255);
        }
    }
    emit changed();
}

// Two indexes close in from both ends, and selected entries trade places while the others stay
// put. With 2, 5 and 9 selected, 2 and 9 swap and 5 remains, being the middle one.
void QRGBPalette::reverse(const uchar* mask)
{
    emit changing();
    QRGBPal& p = *m_data;
    int i = 0;
    int j = 255;
    while (i < 255 && j > i) {
        if (!selected(mask, i)) {
            ++i;
            continue;
        }
        while (j > i && !selected(mask, j))
            --j;
        if (j <= i)
            break;
        std::swap(p[i], p[j]);
        --j;
        ++i;
    }
    emit changed();
}

// Builds a chain: each position takes, from the entries not yet placed, the one closest to its
// predecessor. Entry 0 never moves but starts the chain. On equal distances the lower index wins,
// since only a smaller distance replaces the best.
void QRGBPalette::sortBySimilarity()
{
    emit changing();
    QRGBPal& p = *m_data;
    for (int pos = 1; pos < 255; ++pos) {
        int best = pos;
        uint bestDistance = distance(p[pos], p[pos - 1]);
        for (int k = pos + 1; k < 256; ++k) {
            const uint d = distance(p[k], p[pos - 1]);
            if (d < bestDistance) {
                bestDistance = d;
                best = k;
            }
        }
        std::swap(p[pos], p[best]);
    }
    emit changed();
}

// Adds the colours that are missing here, writing from entry 255 downwards over whatever stood
// there: three new colours land in 255, 254 and 253. The search covers entries just written, so a
// colour repeated in the source is not added twice in a row. Alpha counts in the comparison.
void QRGBPalette::merge(const QRGBPal& other)
{
    const QRGBPal source = other; // the other palette may be this very storage
    emit changing();
    QRGBPal& p = *m_data;
    int w = 255;
    for (int i = 0; i < 256 && w >= 0; ++i) {
        if (std::find(p.entries, p.entries + 256, source[i]) == p.entries + 256)
            p[w--] = source[i];
    }
    emit changed();
}

// Keeps the last copy of a colour and overwrites the earlier ones with c, made opaque. If 3, 7 and
// 9 are equal, j = 7 replaces 3 and j = 9 replaces 7. Entry 0 is neither compared nor changed.
void QRGBPalette::replaceDuplicates(const QRGB& c)
{
    emit changing();
    QRGBPal& p = *m_data;
    for (int j = 2; j < 256; ++j) {
        for (int i = j - 1; i >= 1; --i) {
            if (p[i] == p[j]) {
                p[i] = QRGBA(c);
                break;
            }
        }
    }
    emit changed();
}

bool QRGBPalette::load(const QString& path, QString* error)
{
    emit changing();
    const auto failed = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString suffix = QFileInfo(path).suffix().toLower();
    QRGBPal loaded;
    if (suffix == QLatin1String("png") || suffix == QLatin1String("pcx") || suffix == QLatin1String("bmp")) {
        const QImage image = loadImageFile(path);
        if (image.isNull())
            return failed(unreadable(path, QStringLiteral("the image cannot be read")));
        if (image.format() != QImage::Format_Indexed8)
            return failed(QStringLiteral("the image has no colour table (it is not an 8-bit image)"));
        loaded = *m_data; // entries beyond the image's table keep their colours
        fromColorTable(image.colorTable(), loaded);
    } else {
        QFile file(path);
        if (!openRegularFile(file))
            return failed(unreadable(path, file.errorString()));
        // An empty text means the size is accepted; this comes before the readers, some of which
        // take in the whole file at once.
        const QString tooLarge = fileCeilingProblem(file, FileKind::Palette);
        if (!tooLarge.isEmpty())
            return failed(tooLarge);
        // The readers expect zeroed storage, while a new QRGBPal is opaque black; entries a file
        // leaves out therefore end up transparent black.
        std::memset(loaded.bytes(), 0, QRGBPal::Bytes);
        // The palette is replaced only by a complete read, so a damaged file
        // never leaves it half cleared.
        const std::unique_ptr<QAbstractPalette> reader = readerFor(suffix, &file);
        if (!reader->load(&file, loaded.bytes()))
            return failed(reader->errorString());
    }
    // Entry 0 is made transparent whatever alpha the file gave it.
    loaded[0].alpha = 0;
    *m_data = loaded;
    emit changed();
    return true;
}

// Writes the 768-byte ACT layout, without alpha. The order is reversed on a copy so the palette in
// use stays as it is; QACTPalette reverses it again on loading.
bool QRGBPalette::save(const QString& path) const
{
    QRGBPal copy = *m_data;
    reversePalette(copy.bytes());
    QByteArray bytes;
    bytes.reserve(768);
    for (const QRGBA& e : copy.entries) {
        bytes.append(char(e.red));
        bytes.append(char(e.green));
        bytes.append(char(e.blue));
    }
    return writeSaveFile(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

uchar QRGBPalette::nearestColor(const QRGBA& c) const
{
    const QRGBPal& p = *m_data;
    // The largest uint lets entry 0 be accepted first, whatever its distance.
    uint best = 0xFFFFFFFFu;
    uchar s = 255;
    uchar result = 0;
    for (int i = 0; i < 256; ++i) {
        const uint d = distance(p[i], c);
        const int da = int(p[i].alpha) - int(c.alpha);
        // On equal distances the alpha difference decides, so an opaque match
        // wins over the transparent entry 0.
        if (d < best || (d == best && da < int(s))) {
            result = uchar(i);
            // For opaque black against a transparent black entry 0, da is -255 and is stored as 1.
            // A later opaque black has da 0, below 1, and takes over; further copies do not, as 0
            // is not below 0.
            s = uchar(da);
            best = d;
        }
    }
    return result;
}

QVector<QRgb> QRGBPalette::colorTable(const QRGBPal& pal)
{
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = pal[i].toQRgb();
    return table;
}

// A shorter table leaves the remaining entries as they were, and colours past the 256th are
// ignored.
void QRGBPalette::fromColorTable(const QVector<QRgb>& table, QRGBPal& pal)
{
    const int n = qMin(int(table.size()), 256);
    for (int i = 0; i < n; ++i)
        pal[i] = QRGBA(table[i]);
}

// Treats the colour of entry 255 as filler and looks downwards for the first entry that differs
// from it, alpha included. If 11 to 255 are equal and 10 is not, the result is 10; it is 0 when
// entries 1 to 255 are all equal.
uchar lastUsedColorIndex(const QRGBPal& pal)
{
    for (int i = 254; i >= 1; --i) {
        if (pal[i] != pal[255])
            return uchar(i);
    }
    return 0;
}
