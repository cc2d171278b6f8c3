/*
 * Turns the fixed-size records of a sprite archive into bytes and back, and holds the small tables
 * for versions, codecs and depths. Each record has a pair of stream operators that must name the
 * same fields in the same order. Reserved areas pass through readRaw and writeRaw, which hold them
 * to their exact size so that what follows lands at its offset. The operators report no short
 * read, so a caller makes sure beforehand that enough bytes are there.
 */
#include "sprites/sff/sffformat.h"

#include "core/base/productinfo.h"

#include "sprites/codecs/cachefilters.h"

namespace {

// Raw runs: a short read leaves zero bytes, as integer reads past the end give 0.
QByteArray readRaw(QDataStream& s, int size)
{
    QByteArray bytes(size, '\0');
    s.readRawData(bytes.data(), size);
    return bytes;
}

void writeRaw(QDataStream& s, const QByteArray& bytes, int size)
{
    // left cuts an area that is too long, and the append fills a short or empty one: 5 bytes given
    // for 13 get 8 zeros. After the cut the fill count cannot be negative.
    QByteArray out = bytes.left(size);
    out.append(QByteArray(size - out.size(), '\0'));
    s.writeRawData(out.constData(), size);
}

} // namespace

namespace Sff {

// SffReader::read compares the versions itself, so a new one needs a branch there as well as a
// place here.
bool isKnownVersion(quint32 version)
{
    return version == Version101 || version == Version200 || version == Version201;
}

QString versionText(quint32 version)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(version >> 24)
        .arg((version >> 16) & 0xFF)
        .arg((version >> 8) & 0xFF)
        .arg(version & 0xFF);
}

QByteArray signature()
{
    return QByteArray("ElecbyteSpr", 12); // the terminating zero is part of it
}

QByteArray stamp()
{
    return QByteArray("Made in Olmbrecht\n") + kProductLine + '\n' + kMakerAddress;
}

quint16 codecForFormat(quint8 format)
{
    // 10, 11 and 12 share one codec; depthForFormat tells them apart as 8, 24 and 32.
    return format < 10 ? format : quint16(CodecPng);
}

quint8 depthForFormat(quint8 format)
{
    switch (format) {
    case 2:
    case 10:
        return 8;
    case 4:
        return 5;
    case 11:
        return 24;
    case 12:
        return 32;
    default:
        return 0;
    }
}

} // namespace Sff

QDataStream& operator<<(QDataStream& s, const SffSignature& r)
{
    writeRaw(s, r.signature, 12);
    return s << r.version;
}

QDataStream& operator>>(QDataStream& s, SffSignature& r)
{
    r.signature = readRaw(s, 12);
    return s >> r.version;
}

QDataStream& operator<<(QDataStream& s, const SffHeaderV1& r)
{
    // These fields take 17 bytes, and with the 479 reserved ones 496: the 512 of HeaderSize less
    // the 16 of signature and version.
    s << r.reserved1 << r.spriteCount << r.firstOffset << r.subfileHeaderSize << r.reserved2;
    writeRaw(s, r.reserved, 479);
    return s;
}

QDataStream& operator>>(QDataStream& s, SffHeaderV1& r)
{
    s >> r.reserved1 >> r.spriteCount >> r.firstOffset >> r.subfileHeaderSize >> r.reserved2;
    r.reserved = readRaw(s, 479);
    return s;
}

QDataStream& operator<<(QDataStream& s, const SffSubfileHeader& r)
{
    // 19 bytes of fields and 13 reserved make the 32 of SubfileHeaderSize.
    s << r.next << r.length << r.x << r.y << r.group << r.number << r.link << r.samePalette;
    writeRaw(s, r.reserved, 13);
    return s;
}

QDataStream& operator>>(QDataStream& s, SffSubfileHeader& r)
{
    s >> r.next >> r.length >> r.x >> r.y >> r.group >> r.number >> r.link >> r.samePalette;
    r.reserved = readRaw(s, 13);
    return s;
}

QDataStream& operator<<(QDataStream& s, const SffHeaderV2& r)
{
    // Fifteen fields of 4 bytes and 436 reserved bytes again make 496.
    s << r.reserved1 << r.reserved2 << r.version << r.reserved3 << r.reserved4 << r.spriteOffset
      << r.spriteCount << r.paletteOffset << r.paletteCount << r.ldataOffset << r.ldataLength
      << r.tdataOffset << r.tdataLength << r.reserved5 << r.reserved6;
    writeRaw(s, r.reserved, 436);
    return s;
}

QDataStream& operator>>(QDataStream& s, SffHeaderV2& r)
{
    s >> r.reserved1 >> r.reserved2 >> r.version >> r.reserved3 >> r.reserved4 >> r.spriteOffset
        >> r.spriteCount >> r.paletteOffset >> r.paletteCount >> r.ldataOffset >> r.ldataLength
        >> r.tdataOffset >> r.tdataLength >> r.reserved5 >> r.reserved6;
    r.reserved = readRaw(s, 436);
    return s;
}

QDataStream& operator<<(QDataStream& s, const SffPaletteNode& r)
{
    return s << r.group << r.number << r.colors << r.link << r.offset << r.length;
}

QDataStream& operator>>(QDataStream& s, SffPaletteNode& r)
{
    return s >> r.group >> r.number >> r.colors >> r.link >> r.offset >> r.length;
}

QDataStream& operator<<(QDataStream& s, const SffSpriteNode& r)
{
    // The widths add up to SpriteNodeSize, 28. The reader runs one stream over the whole table, so
    // a field of another width would shift every later node.
    return s << r.group << r.number << r.width << r.height << r.x << r.y << r.link << r.format << r.depth
             << r.offset << r.length << r.palette << r.flags;
}

QDataStream& operator>>(QDataStream& s, SffSpriteNode& r)
{
    return s >> r.group >> r.number >> r.width >> r.height >> r.x >> r.y >> r.link >> r.format >> r.depth
        >> r.offset >> r.length >> r.palette >> r.flags;
}
