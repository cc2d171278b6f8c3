// Decodes arbitrary bytes as an RLE8 sprite. Bytes 0 and 2 give the width and
// height (kept small so that the fuzzer spends its time in the decoder), byte 1
// the format; the stored data starts at byte 4.
#include "sprites/codecs/qrle8cachefilter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const quint16 w = data[0];
    const quint16 h = data[2];
    const QImage::Format formats[] = {QImage::Format_Indexed8, QImage::Format_RGB32, QImage::Format_ARGB32,
                                      QImage::Format_RGB888};
    const QImage::Format f = formats[(data[1] >> 1) & 3];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 4), int(size - 4));
    const QImage image = decodeRle8(w, h, f, bytes);
    if (!image.isNull() && image.format() == QImage::Format_Indexed8) {
        // What the encoder writes must decode to the same pixels.
        const QImage again = decodeRle8(w, h, f, encodeRle8(image));
        for (int y = 0; y < h; ++y)
            if (std::memcmp(again.constScanLine(y), image.constScanLine(y), w) != 0)
                __builtin_trap();
    }
    return 0;
}
