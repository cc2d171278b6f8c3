// Reads arbitrary bytes with every palette-file reader. The first byte picks
// the reader, the rest is the file; nothing may be read or written outside
// the palette, and a reader must never hang on a damaged file.
#include "sprites/palettes/qacopalette.h"
#include "sprites/palettes/qactpalette.h"
#include "sprites/palettes/qasepalette.h"
#include "sprites/palettes/qjascpalette.h"
#include "sprites/palettes/qpainterpalette.h"
#include "sprites/palettes/qriffpalette.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    std::unique_ptr<QAbstractPalette> reader;
    switch (data[0] % 6) {
    case 0: reader = std::make_unique<QACTPalette>(); break;
    case 1: reader = std::make_unique<QRIFFPalette>(); break;
    case 2: reader = std::make_unique<QACOPalette>(); break;
    case 3: reader = std::make_unique<QASEPalette>(); break;
    case 4: reader = std::make_unique<QJascPalette>(); break;
    default: reader = std::make_unique<QPainterPalette>(); break;
    }
    // Guard bytes on both sides catch a write outside the 1,024 bytes.
    uchar palette[1024 + 64] = {};
    std::fill(palette, palette + 32, uchar(0xA5));
    std::fill(palette + 32 + 1024, palette + sizeof(palette), uchar(0xA5));
    reader->load(&device, palette + 32);
    for (int i = 0; i < 32; ++i) {
        if (palette[i] != 0xA5 || palette[32 + 1024 + i] != 0xA5)
            __builtin_trap();
    }
    return 0;
}
