// Decodes arbitrary bytes as a PCX file; what decodes is written and read back.
// A refusal comes only with a null image.
#include "sprites/codecs/qpcxcachefilter.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QString refusal;
    const QImage image = decodePcx(bytes, nullptr, &refusal);
    if (!refusal.isEmpty() && !image.isNull())
        __builtin_trap();
    if (image.isNull() || image.width() * image.height() > 4096)
        return 0;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!encodePcx(image, &buffer))
        __builtin_trap();
    const QImage back = decodePcx(out);
    if (back.size() != image.size() || back.format() != image.format())
        __builtin_trap();
    return 0;
}
