#pragma once
// The records of an SFF sprite archive as they stand in the file, with their
// stream operators (the stream must be set to little-endian order), and the
// rules that tie a version-2 format code to a codec and a colour depth.
//
// 1.01: signature, header, then a chain of subfiles (header + PCX).
// 2.x:  signature, header, palette nodes, sprite nodes, ldata, tdata.

#include <QByteArray>
#include <QDataStream>
#include <QImage>
#include <QtGlobal>

namespace Sff {

constexpr quint32 Version101 = 0x01000100;
constexpr quint32 Version200 = 0x02000000;
constexpr quint32 Version201 = 0x02000100;
constexpr int HeaderSize = 512;
constexpr int SubfileHeaderSize = 32;
constexpr int PaletteNodeSize = 16;
constexpr int SpriteNodeSize = 28;
constexpr int StampOffsetV1 = 36;
constexpr int StampOffsetV2 = 76;

bool isKnownVersion(quint32 version);
// "a.b.c.d", the four bytes of the word from the most significant.
QString versionText(quint32 version);
// The 12 signature bytes: "ElecbyteSpr" and a zero byte.
QByteArray signature();
// The maker's stamp written into the reserved area of both headers.
QByteArray stamp();

// The codec a version-2 format code is decoded with: the code itself below
// 10, PNG from 10 up. Codes 6 to 9 name no codec of the table.
quint16 codecForFormat(quint8 format);
// The depth byte written beside a format code the writer produces.
quint8 depthForFormat(quint8 format);

} // namespace Sff

struct SffSignature
{
    QByteArray signature; // 12 bytes
    quint32 version = 0;
};

struct SffHeaderV1
{
    qint32 reserved1 = 0;
    qint32 spriteCount = 0;
    qint32 firstOffset = 512;
    qint32 subfileHeaderSize = 32;
    quint8 reserved2 = 0;
    QByteArray reserved; // 479 bytes
};

struct SffSubfileHeader
{
    qint32 next = 0;
    qint32 length = 0;
    qint16 x = 0;
    qint16 y = 0;
    qint16 group = 0;
    qint16 number = 0;
    quint16 link = 0;
    quint8 samePalette = 0;
    QByteArray reserved; // 13 bytes
};

struct SffHeaderV2
{
    qint32 reserved1 = 0;
    qint32 reserved2 = 0;
    qint32 version = 0;
    qint32 reserved3 = 0;
    qint32 reserved4 = 0;
    qint32 spriteOffset = 0;
    qint32 spriteCount = 0;
    qint32 paletteOffset = 0;
    qint32 paletteCount = 0;
    qint32 ldataOffset = 0;
    qint32 ldataLength = 0;
    qint32 tdataOffset = 0;
    qint32 tdataLength = 0;
    qint32 reserved5 = 0;
    qint32 reserved6 = 0;
    QByteArray reserved; // 436 bytes
};

struct SffPaletteNode
{
    qint16 group = 0;
    qint16 number = 0;
    quint16 colors = 0;
    quint16 link = 0;
    quint32 offset = 0;
    quint32 length = 0;
};

struct SffSpriteNode
{
    qint16 group = 0;
    qint16 number = 0;
    quint16 width = 0;
    quint16 height = 0;
    qint16 x = 0;
    qint16 y = 0;
    quint16 link = 0;
    quint8 format = 0;
    quint8 depth = 0;
    quint32 offset = 0;
    quint32 length = 0;
    quint16 palette = 0;
    quint16 flags = 0;
};

QDataStream& operator<<(QDataStream& s, const SffSignature& r);
QDataStream& operator>>(QDataStream& s, SffSignature& r);
QDataStream& operator<<(QDataStream& s, const SffHeaderV1& r);
QDataStream& operator>>(QDataStream& s, SffHeaderV1& r);
QDataStream& operator<<(QDataStream& s, const SffSubfileHeader& r);
QDataStream& operator>>(QDataStream& s, SffSubfileHeader& r);
QDataStream& operator<<(QDataStream& s, const SffHeaderV2& r);
QDataStream& operator>>(QDataStream& s, SffHeaderV2& r);
QDataStream& operator<<(QDataStream& s, const SffPaletteNode& r);
QDataStream& operator>>(QDataStream& s, SffPaletteNode& r);
QDataStream& operator<<(QDataStream& s, const SffSpriteNode& r);
QDataStream& operator>>(QDataStream& s, SffSpriteNode& r);
