// Decodes arbitrary bytes as a PNG sprite, once as they come and once with the
// CRC of every chunk made right, so that a mutation inside a chunk reaches the
// decoder behind the CRC check. A decoded image must have the format the SFF
// reader gives the sprite from the same bytes.
#include "sprites/codecs/pngrows.h"

#include <QtEndian>

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void decode(const QByteArray& bytes)
{
    PngRows png;
    if (decodePngRows(bytes, png) && png.format != pngRowsFormat(bytes))
        std::abort();
}

QByteArray withRightCrcs(QByteArray bytes)
{
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    for (qsizetype pos = 8; size - pos >= 12;) {
        const quint32 length = qFromBigEndian<quint32>(data + pos);
        if (length > quint64(size - pos - 12))
            break;
        qToBigEndian(quint32(crc32(0, data + pos + 4, length + 4)), data + pos + 8 + length);
        pos += 12 + qsizetype(length);
    }
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    decode(bytes);
    const QByteArray mended = withRightCrcs(bytes);
    if (mended != bytes)
        decode(mended);
    return 0;
}
