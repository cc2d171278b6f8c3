#include "sprites/codecs/qlz5cachefilter.h"

#include "sprites/codecs/packedrows.h"
#include "sprites/codecs/rowbytes.h"

#include <cstring>
#include <memory>

QByteArray QLZ5CacheFilter::filter(const QByteArray& stored, const SpriteSize* size)
{
    if (!size)
        return QByteArray();
    return decodeLz5Rows(size->width, size->height, stored);
}

QImage decodeLz5(quint16 width, quint16 height, const QByteArray& bytes)
{
    return imageOverRows(decodeLz5Rows(width, height, bytes), width, height, QImage::Format_Indexed8);
}

namespace {

// The longest output of one packet (an RLE packet of 255 + 8 bytes) and the
// most input of a group: its control byte and eight packets of three bytes.
constexpr qsizetype MaxPacketBytes = 263;
constexpr qsizetype MaxGroupInput = 1 + 8 * 3;
// Output room that lets a whole group write with wide copies unchecked.
constexpr qsizetype GroupRoom = 8 * MaxPacketBytes + WideOvershoot;

struct Lz5State
{
    int recycled = 0; // short LZ packets since the last fourth one
    uchar q = 0;      // their spare bits so far: the fourth one's distance
};

// The distance of a short LZ packet whose first byte is b; next() reads the
// stream's next byte.
template <typename Next>
qsizetype shortDistance(Lz5State& s, uchar b, Next next)
{
    const int hi = b >> 6;
    if (s.recycled == 3) {
        const qsizetype offset = (hi | s.q) + 1;
        s.recycled = 0;
        s.q = 0;
        return offset;
    }
    s.q = uchar(s.q | (hi << (6 - 2 * s.recycled)));
    ++s.recycled;
    return qsizetype(next()) + 1;
}

// The packets of a stream written into width × height bytes; returns how many
// bytes were written. While a whole group's input and output fit, packets run
// unchecked with wide copies; near either end each run and copy is checked
// against the end and a read past the stream yields 0.
qsizetype decodeLz5Packets(const QByteArray& bytes, uchar* out, qsizetype total)
{
    const auto* ip = reinterpret_cast<const uchar*>(bytes.constData());
    const uchar* const end = ip + bytes.size();
    qsizetype pos = 0;
    Lz5State s;
    auto fastNext = [&ip] { return *ip++; };

    while (end - ip >= MaxGroupInput && total - pos >= GroupRoom) {
        uint control = *ip++;
        for (int k = 0; k < 8; ++k, control >>= 1) {
            const uchar b = *ip++;
            if (!(control & 1)) {
                qsizetype n = b >> 5;
                if (n == 0)
                    n = qsizetype(*ip++) + 8;
                fillWide(out + pos, b & 0x1F, n);
                pos += n;
                continue;
            }
            qsizetype offset;
            qsizetype length;
            if ((b & 0x3F) == 0) {
                offset = (b >> 6) * 256 + ip[0] + 1;
                length = ip[1] + 3;
                ip += 2;
            } else {
                length = (b & 0x3F) + 1;
                offset = shortDistance(s, b, fastNext);
            }
            // An offset before the first output byte means the data is damaged.
            if (offset > pos)
                return pos;
            copyBackWide(out + pos, offset, length);
            pos += length;
        }
    }

    // The rest, one checked packet at a time, from the start of a group.
    auto next = [&ip, end] { return ip < end ? *ip++ : uchar(0); };
    int k = 0;
    uchar control = 0;
    while (ip < end && pos < total) {
        if (k == 0)
            control = next();
        const uchar b = next();
        if (!(control & (1 << k))) {
            qsizetype n = b >> 5;
            if (n == 0)
                n = next() + 8;
            n = qMin(n, total - pos);
            std::memset(out + pos, b & 0x1F, size_t(n));
            pos += n;
        } else {
            qsizetype offset;
            qsizetype length;
            if ((b & 0x3F) == 0) {
                offset = (b >> 6) * 256 + next() + 1;
                length = next() + 3;
            } else {
                length = (b & 0x3F) + 1;
                offset = shortDistance(s, b, next);
            }
            if (offset > pos)
                break;
            length = qMin(length, total - pos);
            uchar* dst = out + pos;
            const uchar* src = dst - offset;
            if (offset >= length) {
                std::memcpy(dst, src, size_t(length));
            } else if (offset == 1) {
                std::memset(dst, *src, size_t(length));
            } else {
                // The copy reads what it writes: the `offset` bytes before it
                // repeat. Copying whole periods from their start, each step
                // may take everything written so far.
                qsizetype done = 0;
                while (done < length) {
                    const qsizetype n = qMin(done + offset, length - done);
                    std::memcpy(dst + done, src, size_t(n));
                    done += n;
                }
            }
            pos += length;
        }
        k = (k + 1) & 7;
    }
    return pos;
}

} // namespace

QByteArray decodeLz5Rows(quint16 width, quint16 height, const QByteArray& bytes)
{
    qsizetype line = 0;
    QByteArray rows = newDecodedRows(width, height, QImage::Format_Indexed8, &line);
    if (rows.isEmpty())
        return rows;
    auto* out = reinterpret_cast<uchar*>(rows.data());
    // The stream fills width × height bytes from the start of the memory; the
    // pixels a short stream does not reach are zero.
    const qsizetype written = decodeLz5Packets(bytes, out, qsizetype(width) * height);
    finishPackedRows(out, written, width, line, height, rows.size());
    return rows;
}

std::vector<Lz5Packet> lz5Packets(const uchar* data, int total, bool useMatches, const Lz5MatchSearch& search)
{
    std::vector<Lz5Packet> packets;
    if (total <= 0)
        return packets;
    packets.reserve(total / 4 + 16);
    std::unique_ptr<Lz5MatchIndex> index;
    if (useMatches && !search)
        index = std::make_unique<Lz5MatchIndex>(data, total);
    auto find = [&](int p) { return index ? index->find(p) : search(p); };
    // Written field by field into place: a whole packet made first and copied
    // in costs a stall on loading what was just stored.
    auto append = [&packets](bool isLz, bool isShort, int value, int length) {
        Lz5Packet& pk = packets.emplace_back();
        pk.isLz = isLz;
        pk.isShort = isShort;
        pk.value = quint16(value);
        pk.length = qint16(length);
    };
    auto appendMatch = [&append](const Lz5Match& m) { append(true, m.isShort, m.distance, m.length); };

    int p = 0;
    while (p < total) {
        if (useMatches && p >= 1) {
            const Lz5Match m = find(p);
            if (m.found) {
                appendMatch(m);
                p += m.length;
                continue;
            }
        }
        // An RLE packet: up to 7 equal bytes, then a match if one starts
        // there, else up to 263.
        const uchar v = data[p];
        const int end = lz5RunEnd(data, p, qMin(total, p + MaxPacketBytes));
        int length = qMin(end - p, 7);
        p += length;
        if (useMatches && length == 7) {
            const Lz5Match m = find(p);
            if (m.found) {
                append(false, true, v, 7);
                appendMatch(m);
                p += m.length;
                continue;
            }
        }
        length += end - p;
        p = end;
        append(false, length <= 7, v, length);
    }
    return packets;
}

QByteArray lz5Bytes(std::vector<Lz5Packet> packets)
{
    const int count = int(packets.size());
    // At most three bytes a packet and a control byte for every eight.
    QByteArray bytes(qsizetype(count) * 3 + count / 8 + 1, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    uchar* const first = out;
    Lz5Packet* const list = packets.data();
    int k = 0;
    int shortCount = 0;
    for (int i = 0; i < count; ++i) {
        if (k == 0) {
            // LZ and RLE packets mix unpredictably: bits are added, not tested.
            uint control = 0;
            for (int j = 0; j < 8 && i + j < count; ++j)
                control |= uint(list[i + j].isLz) << j;
            *out++ = uchar(control);
        }
        Lz5Packet& pk = list[i];
        if (!pk.isLz) {
            if (pk.isShort) {
                *out++ = uchar((pk.length << 5) | (pk.value & 0x1F));
            } else {
                *out++ = uchar(pk.value & 0x1F);
                *out++ = uchar(pk.length - 8);
            }
        } else if (!pk.isShort) {
            const int d = pk.value - 1;
            *out++ = uchar((d >> 2) & 0xC0);
            *out++ = uchar(d & 0xFF);
            *out++ = uchar(pk.length - 3);
        } else {
            ++shortCount;
            if (shortCount == 1) {
                // Open a group of up to four short packets; the fourth one's
                // distance rides in the spare bits of all four length bytes.
                int members[4] = {i, -1, -1, -1};
                int found = 1;
                pk.length -= 1;
                pk.value -= 1;
                for (int j = i + 1; j < count && found < 4; ++j) {
                    // Without a branch: a place that is no member is taken
                    // by the next one.
                    Lz5Packet& o = list[j];
                    const int member = int(o.isLz & o.isShort);
                    o.length = qint16(o.length - member);
                    o.value = quint16(o.value - member);
                    members[found] = j;
                    found += member;
                }
                if (found == 4) {
                    const int dd = list[members[3]].value;
                    list[members[0]].length |= qint16(dd & 0xC0);
                    list[members[1]].length |= qint16((dd << 2) & 0xC0);
                    list[members[2]].length |= qint16((dd << 4) & 0xC0);
                    list[members[3]].length |= qint16((dd << 6) & 0xFF);
                }
            }
            *out++ = uchar(pk.length);
            if (shortCount < 4) {
                *out++ = uchar(pk.value);
            } else {
                shortCount = 0;
            }
        }
        k = (k + 1) & 7;
    }
    bytes.truncate(out - first);
    return bytes;
}

QByteArray encodeLz5(const QImage& image, bool useMatches, bool* ok)
{
    if (ok)
        *ok = false;
    if (image.isNull() || image.format() != QImage::Format_Indexed8)
        return QByteArray();
    const QByteArray data = packedRows(image);
    const auto* p = reinterpret_cast<const uchar*>(data.constData());
    for (qsizetype i = 0; i < data.size(); ++i)
        if (p[i] >= 32)
            return QByteArray();
    if (ok)
        *ok = true;
    return lz5Bytes(lz5Packets(p, int(data.size()), useMatches));
}
