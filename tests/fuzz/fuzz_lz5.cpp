// Decodes arbitrary bytes as an LZ5 sprite; bytes 0 and 2 give the width
// and height, the stored data starts at byte 4.
// Every decoded image is encoded again and must decode to itself.
#include "sprites/codecs/qlz5cachefilter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const quint16 w = data[0];
    const quint16 h = data[2];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 4), int(size - 4));
    const QImage image = decodeLz5(w, h, bytes);
    if (image.isNull())
        return 0;
    bool ok = false;
    const QByteArray again = encodeLz5(image, (data[1] & 0x02) != 0, &ok);
    if (!ok)
        __builtin_trap();
    const QImage back = decodeLz5(w, h, again);
    for (int y = 0; y < h; ++y)
        if (std::memcmp(back.constScanLine(y), image.constScanLine(y), w) != 0)
            __builtin_trap();
    return 0;
}
