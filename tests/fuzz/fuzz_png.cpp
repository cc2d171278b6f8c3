// Decodes arbitrary bytes as a PNG sprite through the codec object.
#include "sprites/codecs/qpngcachefilter.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QPNGCacheFilter codec;
    const SpriteSize record{8, 8, QImage::Format_Indexed8};
    codec.filter(bytes, &record);
    return 0;
}
