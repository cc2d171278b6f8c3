/*
 * Expands 768 bytes of colour triples into opaque four-byte entries, then turns their order round.
 */
#include "sprites/palettes/qactpalette.h"

#include <QIODevice>

bool QACTPalette::load(QIODevice* device, uchar* data)
{
    const QByteArray bytes = device->read(768); // bytes after the table are not ours
    if (bytes.size() < 768)
        return fail(QStringLiteral("an ACT palette holds 768 bytes, the file only %1").arg(bytes.size()));
    for (int k = 0; k < 256; ++k) {
        data[k * 4] = uchar(bytes[k * 3]);
        data[k * 4 + 1] = uchar(bytes[k * 3 + 1]);
        data[k * 4 + 2] = uchar(bytes[k * 3 + 2]);
        data[k * 4 + 3] = 255;
    }
    // Triple 255 becomes entry 0 and triple 0 entry 255; alpha is the same everywhere, so swapping
    // it changes nothing.
    reversePalette(data);
    return true;
}
