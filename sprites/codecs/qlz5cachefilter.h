#pragma once
// LZ5: groups of up to eight packets behind a control byte; RLE packets of a
// 5-bit colour and LZ packets that copy from the output already written, the
// short ones sharing their spare bits to make a fourth offset byte.

#include "core/shared/qpvcachefilter.h"
#include "sprites/codecs/lz5matchindex.h"

#include <functional>
#include <vector>

class QLZ5CacheFilter : public QPVCacheFilter
{
public:
    QByteArray filter(const QByteArray& stored, const SpriteSize* size) override;
};

struct Lz5Packet
{
    bool isLz = false;
    bool isShort = false;
    quint16 value = 0; // colour of an RLE packet, distance of an LZ packet
    qint16 length = 0;
};

QImage decodeLz5(quint16 width, quint16 height, const QByteArray& bytes);
// The same pixels as raw rows, the form the data cache hands on.
QByteArray decodeLz5Rows(quint16 width, quint16 height, const QByteArray& bytes);

// Only for 8-bit images whose every pixel is below 32: anything else gives an
// empty result and *ok false.
QByteArray encodeLz5(const QImage& image, bool useMatches, bool* ok = nullptr);

// The two phases of the encoder, apart so that tests can check each. Phase 1
// searches matches with the index unless another search is given.
using Lz5MatchSearch = std::function<Lz5Match(int position)>;
std::vector<Lz5Packet> lz5Packets(const uchar* data, int total, bool useMatches,
                              const Lz5MatchSearch& search = {});
QByteArray lz5Bytes(std::vector<Lz5Packet> packets);
