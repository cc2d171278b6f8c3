/*
 * Converts swatch records into opaque palette entries. After the header and size checks, each
 * record is read whole, converted according to its colour space and packed behind the last
 * accepted one. Entries that receive no colour keep what the caller put there.
 */
#include "sprites/palettes/qacopalette.h"

#include <QColor>
#include <QDataStream>
#include <QIODevice>

#include "sprites/palettes/qrgba.h"

#include <cmath>
#include <cstring>

bool QACOPalette::load(QIODevice* device, uchar* data)
{
    QDataStream in(device);
    in.setByteOrder(QDataStream::BigEndian);
    quint16 version = 0, count = 0;
    in >> version >> count;
    if (version != 1)
        return fail(QStringLiteral("not a colour swatch file of version 1 (version %1)").arg(version));
    if (in.status() != QDataStream::Ok)
        return fail(QStringLiteral("the file ends inside its header"));
    // Each record is five words; a count the file cannot hold means the file is damaged.
    const qint64 needed = qint64(count) * 10;
    // Checked before any entry is written: a count of 300 needs 3,000 bytes, even though at most
    // 256 colours are kept.
    if (device->bytesAvailable() < needed)
        return fail(QStringLiteral("the file holds %1 bytes of colour records, its count of %2 needs %3")
                        .arg(device->bytesAvailable()).arg(count).arg(needed));

    int written = 0;
    // Records read and entries written are counted apart, so an unsupported record leaves no gap
    // and a later one can still fill the palette.
    for (int read = 0; read < count && written < 256; ++read) {
        quint16 space = 0, w = 0, x = 0, y = 0, z = 0;
        in >> space >> w >> x >> y >> z;
        QRGBA entry;
        switch (space) {
        case 0: // RGB
            // Dividing by 257 maps 0 to 65535 exactly onto 0 to 255.
            entry = QRGBA(uchar(w / 257), uchar(x / 257), uchar(y / 257), 255);
            break;
        case 1: { // HSB
            // The largest word, 65535, gives 359, so the hue stays within what QColor accepts.
            const int hue = int(std::lround(float(w) / 182.5487f));
            entry = QRGBA(QColor::fromHsv(hue, x / 257, y / 257, 255).toRgb());
            break;
        }
        case 2: // CMYK, stored as the amount of paper left blank
            // A word of 65535 means no ink (0), a word of 0 full ink (255).
            entry = QRGBA(QColor::fromCmyk(255 - w / 257, 255 - x / 257, 255 - y / 257, 255 - z / 257, 255).toRgb());
            break;
        case 8: { // grayscale, 0 white to 10000 black
            // 10000 gives level 255 and so grey 0.
            const int level = int(std::lround(float(w) / 39.2157f));
            const uchar grey = uchar(255 - (level % 256));
            entry = QRGBA(grey, grey, grey, 255);
            break;
        }
        default:
            continue;
        }
        std::memcpy(data + written * 4, &entry, 4);
        ++written;
    }
    return true;
}
