// Decodes arbitrary bytes as an RLE5 sprite; bytes 0 and 2 give the width
// and height, the stored data starts at byte 4.
#include "sprites/codecs/qrle5cachefilter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const quint16 w = data[0];
    const quint16 h = data[2];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 4), int(size - 4));
    decodeRle5(w, h, bytes);
    return 0;
}
