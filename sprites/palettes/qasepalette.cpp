#include "sprites/palettes/qasepalette.h"

#include <QColor>
#include <QDataStream>
#include <QIODevice>

#include "sprites/palettes/qrgba.h"

#include <cmath>
#include <cstring>

namespace {

// Rounds halves upward and keeps NaN and huge values out of the integer range.
uchar channel(float v)
{
    const double scaled = std::floor(double(v) * 255.0 + 0.5);
    if (!(scaled > 0.0))
        return 0;
    return scaled >= 255.0 ? uchar(255) : uchar(scaled);
}

}

bool QASEPalette::load(QIODevice* device, uchar* data)
{
    QDataStream in(device);
    in.setByteOrder(QDataStream::BigEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    in.skipRawData(4); // "ASEF"
    quint16 major = 0, minor = 0;
    qint32 blocks = 0;
    in >> major >> minor;
    if (major != 1 || minor != 0)
        return fail(QStringLiteral("not a swatch exchange file of version 1.0 (version %1.%2)").arg(major).arg(minor));
    in >> blocks;
    if (in.status() != QDataStream::Ok)
        return fail(QStringLiteral("the file ends inside its header"));
    if (blocks < 0)
        return fail(QStringLiteral("a negative block count (%1)").arg(blocks));

    // The file must hold every block its count announces, up to the 256th colour.
    const auto cutOff = [&](qint32 b) {
        return fail(QStringLiteral("the file ends inside block %1 of the %2 it announces").arg(b + 1).arg(blocks));
    };
    int written = 0;
    for (qint32 b = 0; b < blocks && written < 256; ++b) {
        quint16 type = 0;
        qint32 length = 0;
        in >> type >> length;
        if (in.status() != QDataStream::Ok)
            return cutOff(b);
        if (length < 0)
            return fail(QStringLiteral("block %1 has a negative length (%2)").arg(b + 1).arg(length));
        if (type != 0x0001) {
            // Group start and end, and every foreign block, are passed over by
            // their payload length: a group end commonly has an empty payload.
            if (in.skipRawData(length) != length)
                return cutOff(b);
            continue;
        }
        // A colour is read within its block's length, and the next block starts
        // where that length ends, whatever the colour took.
        if (length > device->bytesAvailable())
            return cutOff(b);
        QByteArray payload(length, Qt::Uninitialized);
        if (in.readRawData(payload.data(), length) != length)
            return cutOff(b);
        QDataStream colour(payload);
        colour.setByteOrder(QDataStream::BigEndian);
        colour.setFloatingPointPrecision(QDataStream::SinglePrecision);
        quint16 nameLength = 0;
        colour >> nameLength;
        colour.skipRawData(2 * nameLength);
        char model[4] = {};
        colour.readRawData(model, 4);
        QRGBA entry;
        bool take = true;
        if (std::memcmp(model, "RGB ", 4) == 0) {
            float r = 0, g = 0, bl = 0;
            colour >> r >> g >> bl;
            entry = QRGBA(channel(r), channel(g), channel(bl), 255);
        } else if (std::memcmp(model, "CMYK", 4) == 0) {
            float c = 0, m = 0, y = 0, k = 0;
            colour >> c >> m >> y >> k;
            entry = QRGBA(QColor::fromCmyk(channel(c), channel(m), channel(y), channel(k), 255).toRgb());
        } else if (std::memcmp(model, "Gray", 4) == 0) {
            float v = 0;
            colour >> v;
            entry = QRGBA(channel(v), channel(v), channel(v), 255);
        } else {
            colour.skipRawData(12);
            take = false;
        }
        quint16 colourType = 0;
        colour >> colourType;
        if (colour.status() != QDataStream::Ok)
            return fail(QStringLiteral("block %1 holds %2 bytes, too few for the colour it names").arg(b + 1).arg(length));
        if (take) {
            std::memcpy(data + written * 4, &entry, 4);
            ++written;
        }
    }
    return true;
}
