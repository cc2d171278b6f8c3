#include "sprites/palettes/qriffpalette.h"

#include <QIODevice>
#include <QtEndian>

bool QRIFFPalette::load(QIODevice* device, uchar* data)
{
    if (!device->seek(8) || device->read(8) != "PAL data")
        return false;
    if (!device->seek(16))
        return false;
    const QByteArray sizeBytes = device->read(4);
    if (sizeBytes.size() < 4)
        return false;
    // The data chunk holds a version and a count word before the entries; a
    // size below 4 wraps around and is refused with the oversized ones.
    const quint32 n = qFromLittleEndian<quint32>(sizeBytes.constData()) - 4u;
    if (n > 1024u)
        return false;
    if (!device->seek(24))
        return false;
    const QByteArray entries = device->read(qint64(n));
    if (quint32(entries.size()) < n)
        return false;
    std::copy(entries.constBegin(), entries.constEnd(), reinterpret_cast<char*>(data));
    for (int i = 0; i < 256; ++i)
        data[i * 4 + 3] = 255;
    reversePalette(data);
    return true;
}
