#include "sprites/codecs/qlz5cachefilter.h"

#include "sprites/codecs/pixelwriter.h"
#include "sprites/codecs/rowbytes.h"

#include <cstring>
#include <memory>
#include <vector>

QByteArray QLZ5CacheFilter::filter(const QByteArray& stored, const SpriteSize* size)
{
    if (!size)
        return QByteArray();
    return imageRows(decodeLz5(size->width, size->height, stored));
}

QImage decodeLz5(quint16 width, quint16 height, const QByteArray& bytes)
{
    QImage image = newDecodedImage(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        return image;
    const qsizetype total = qsizetype(width) * height;
    std::vector<uchar> buffer(size_t(total), 0);
    uchar* out = buffer.data();
    qsizetype pos = 0;

    ByteReader in(bytes);
    int k = 0;
    int recycled = 0;
    uchar q = 0;
    uchar control = 0;
    bool broken = false;
    while (!in.atEnd() && pos < total && !broken) {
        if (k == 0)
            control = in.next();
        if (!(control & (1 << k))) {
            const uchar b = in.next();
            int n = b >> 5;
            if (n == 0)
                n = in.next() + 8;
            const uchar colour = b & 0x1F;
            for (; n > 0 && pos < total; --n)
                out[pos++] = colour;
        } else {
            const uchar b = in.next();
            const int hi = b >> 6;
            int offset;
            int length;
            if ((b & 0x3F) == 0) {
                offset = hi * 256 + in.next() + 1;
                length = in.next() + 3;
            } else {
                length = (b & 0x3F) + 1;
                if (recycled == 3) {
                    offset = (hi | q) + 1;
                    recycled = 0;
                    q = 0;
                } else {
                    q = uchar(q | (hi << (6 - 2 * recycled)));
                    ++recycled;
                    offset = in.next() + 1;
                }
            }
            // An offset before the first output byte means the data is damaged.
            if (offset > pos) {
                broken = true;
                break;
            }
            for (; length > 0 && pos < total; --length, ++pos)
                out[pos] = out[pos - offset];
        }
        k = (k + 1) & 7;
    }

    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), out + qsizetype(y) * width, width);
    return image;
}

QVector<Lz5Packet> lz5Packets(const uchar* data, int total, bool useMatches, const Lz5MatchSearch& search)
{
    QVector<Lz5Packet> packets;
    if (total <= 0)
        return packets;
    std::unique_ptr<Lz5MatchIndex> index;
    if (useMatches && !search)
        index = std::make_unique<Lz5MatchIndex>(data, total);
    auto find = [&](int p) { return index ? index->find(p) : search(p); };
    auto appendMatch = [&packets](const Lz5Match& m) {
        packets.append({true, m.isShort, m.distance, m.length});
    };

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
        const uchar v = data[p];
        int length = 1;
        ++p;
        while (p < total && data[p] == v && length < 7) {
            ++p;
            ++length;
        }
        if (useMatches && length == 7) {
            const Lz5Match m = find(p);
            if (m.found) {
                packets.append({false, true, v, 7});
                appendMatch(m);
                p += m.length;
                continue;
            }
        }
        while (p < total && data[p] == v && length < 263) {
            ++p;
            ++length;
        }
        packets.append({false, length <= 7, v, qint16(length)});
    }
    return packets;
}

QByteArray lz5Bytes(QVector<Lz5Packet> packets)
{
    QByteArray out;
    out.reserve(packets.size() * 2 + packets.size() / 8 + 8);
    const int count = int(packets.size());
    int k = 0;
    int shortCount = 0;
    for (int i = 0; i < count; ++i) {
        if (k == 0) {
            uchar control = 0;
            for (int j = 0; j < 8 && i + j < count; ++j)
                if (packets[i + j].isLz)
                    control |= uchar(1 << j);
            out.append(char(control));
        }
        Lz5Packet& pk = packets[i];
        if (!pk.isLz) {
            if (pk.isShort) {
                out.append(char((pk.length << 5) | (pk.value & 0x1F)));
            } else {
                out.append(char(pk.value & 0x1F));
                out.append(char(pk.length - 8));
            }
        } else if (!pk.isShort) {
            const int d = pk.value - 1;
            out.append(char((d >> 2) & 0xC0));
            out.append(char(d & 0xFF));
            out.append(char(pk.length - 3));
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
                    Lz5Packet& o = packets[j];
                    if (o.isLz && o.isShort) {
                        o.length -= 1;
                        o.value -= 1;
                        members[found++] = j;
                    }
                }
                if (found == 4) {
                    const int dd = packets[members[3]].value;
                    packets[members[0]].length |= qint16(dd & 0xC0);
                    packets[members[1]].length |= qint16((dd << 2) & 0xC0);
                    packets[members[2]].length |= qint16((dd << 4) & 0xC0);
                    packets[members[3]].length |= qint16((dd << 6) & 0xFF);
                }
            }
            out.append(char(pk.length));
            if (shortCount < 4) {
                out.append(char(pk.value));
            } else {
                shortCount = 0;
            }
        }
        k = (k + 1) & 7;
    }
    return out;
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
