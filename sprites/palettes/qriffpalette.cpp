/*
 * Reads a RIFF palette into 256 four-byte entries, finding its parts at fixed offsets and taking
 * the length of the colours from the chunk size. The output buffer is written after the last check
 * has passed, so a refused file leaves it untouched.
 */
#include "sprites/palettes/qriffpalette.h"

#include <QIODevice>
#include <QtEndian>

bool QRIFFPalette::load(QIODevice* device, uchar* data)
{
    if (!device->seek(8) || device->read(8) != "PAL data")
        return fail(QStringLiteral("not a RIFF palette (no \"PAL data\" chunk)"));
    if (!device->seek(16))
        return fail(QStringLiteral("the file ends inside the RIFF header"));
    const QByteArray sizeBytes = device->read(4);
    if (sizeBytes.size() < 4)
        return fail(QStringLiteral("the file ends inside the RIFF header"));
    // The data chunk holds a version and a count word before the entries; a
    // size below 4 wraps around and is refused with the oversized ones.
    const quint32 n = qFromLittleEndian<quint32>(sizeBytes.constData()) - 4u;
    // A full palette has size 1028 and gives n = 1024; a size of 2 wraps to 4294967294 and is
    // refused here.
    if (n > 1024u)
        return fail(QStringLiteral("the data chunk's size %1 does not fit 256 colours")
                        .arg(qFromLittleEndian<quint32>(sizeBytes.constData())));
    if (!device->seek(24))
        return fail(QStringLiteral("the file ends before its colours"));
    const QByteArray entries = device->read(qint64(n));
    if (quint32(entries.size()) < n)
        return fail(QStringLiteral("the file ends inside its colours (%1 of %2 bytes)").arg(entries.size()).arg(n));
    std::copy(entries.constBegin(), entries.constEnd(), reinterpret_cast<char*>(data));
    // The fourth byte came from the file as flags, not opacity, so it is overwritten.
    for (int i = 0; i < 256; ++i)
        data[i * 4 + 3] = 255;
    reversePalette(data);
    return true;
}
