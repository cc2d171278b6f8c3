#include "sprites/codecs/lz5matchindex.h"

#include <algorithm>
#include <iterator>

namespace {
// Chains are only walked 1024 positions back, so a small table that stays in
// the processor's cache serves as well as a large one.
constexpr int BucketBits = 12;

quint32 bucketOf(quint32 key)
{
    return (key * 2654435761u) >> (32 - BucketBits);
}
} // namespace

Lz5MatchIndex::Lz5MatchIndex(const uchar* data, int total)
    : m_data(data), m_total(total), m_run(new quint16[size_t(qMax(total, 0))]),
      m_prev(new int[size_t(qMax(total, 0))])
{
    quint16* run = m_run.get();
    int* prev = m_prev.get();
    int head[1 << BucketBits];
    std::fill(std::begin(head), std::end(head), -1);
    // One run of equal bytes v after the other: from its position k the run
    // has end - k bytes left (held at MaxLength), and the byte after it, w,
    // is the same for all its positions.
    for (int start = 0; start < total;) {
        const uchar v = data[start];
        int end = start + 1;
        while (end < total && data[end] == v)
            ++end;
        const bool last = end == total;
        const uchar w = last ? uchar(0) : data[end];
        for (int k = start; k < end; ++k) {
            const int r = qMin(end - k, int(MaxLength));
            run[k] = quint16(r);
            if (r >= MaxLength || last) {
                prev[k] = -1;
                continue;
            }
            const quint32 b = bucketOf(keyOf(v, r, w));
            prev[k] = head[b];
            head[b] = k;
        }
        start = end;
    }
}

bool acceptLz5Match(const uchar* data, int p, int total, int d, int length, bool* isShort)
{
    int changes = 0;
    int run = 1;
    bool longRun = false;
    for (int i = p + 1; i < p + length; ++i) {
        if (data[i] == data[i - 1]) {
            if (++run > 7)
                longRun = true;
        } else {
            ++changes;
            run = 0;
        }
    }
    if (changes == 0)
        return false;
    const uchar last = data[p + length - 1];
    const uchar next = p + length < total ? data[p + length] : uchar(0);
    if (length <= 64 && d <= 256) {
        *isShort = true;
        return changes >= 2 || (changes == 1 && last != next);
    }
    *isShort = false;
    return (changes == 2 && longRun) || (length >= 4 && changes >= 3);
}

Lz5Match Lz5MatchIndex::find(int p) const
{
    Lz5Match best;
    if (p < 2 || p >= m_total)
        return best;
    const int r = m_run[p];
    if (r >= MaxLength || p + r >= m_total)
        return best; // every match would be one repeated value
    const quint32 key = keyOf(m_data[p], r, m_data[p + r]);
    const uchar* cur = m_data + p;
    const int limit = qMin(MaxLength, m_total - p);
    int bestLength = 1;
    for (int q = m_prev[p]; q >= 0; q = m_prev[q]) {
        const int d = p - q;
        if (d > MaxDistance)
            break;
        if (d < 2 || keyAt(q) != key)
            continue;
        const uchar* src = m_data + q;
        // Only a match longer than the best so far can change the result.
        if (bestLength >= limit || src[bestLength] != cur[bestLength])
            continue;
        int length = r + 1; // the key guarantees the run and the byte after it
        while (length < limit && src[length] == cur[length])
            ++length;
        if (length <= bestLength)
            continue;
        bool isShort = false;
        if (!acceptLz5Match(m_data, p, m_total, d, length, &isShort))
            continue;
        best.found = true;
        best.isShort = isShort;
        best.distance = quint16(d);
        best.length = qint16(length);
        bestLength = length;
        if (bestLength >= limit)
            break;
    }
    return best;
}
