// Decodes arbitrary bytes as an RLE5 sprite; the first four bytes give the size.
#include "sprites/codecs/qrle5cachefilter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const quint16 w = quint16(data[0] | (data[1] & 0x01) << 8);
    const quint16 h = quint16(data[2] | (data[3] & 0x01) << 8);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 4), int(size - 4));
    decodeRle5(w, h, bytes);
    return 0;
}
