#include "sprites/codecs/lz5matchindex.h"

#include <QtAlgorithms>
#include <QtEndian>

#include <algorithm>
#include <iterator>

namespace {

// How many of the n bytes at a and b are equal before the first that differ;
// eight at a time.
int commonLength(const uchar* a, const uchar* b, int n)
{
    int i = 0;
    for (; n - i >= 8; i += 8) {
        const quint64 x = qFromLittleEndian<quint64>(a + i) ^ qFromLittleEndian<quint64>(b + i);
        if (x)
            return i + int(qCountTrailingZeroBits(x) / 8);
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// Runs chain by their value and the byte after them; the bucket is exact for
// values below 64 (every LZ5 image), and the chain walk checks it otherwise.
int bucketOf(uchar v, uchar w, int bits)
{
    return int((quint32(v) << 6 ^ w) & ((1u << bits) - 1));
}

} // namespace

int lz5RunEnd(const uchar* data, int p, int total)
{
    const uchar v = data[p];
    const quint64 repeated = 0x0101010101010101ull * v;
    int i = p + 1;
    for (; total - i >= 8; i += 8) {
        const quint64 x = qFromLittleEndian<quint64>(data + i) ^ repeated;
        if (x)
            return i + int(qCountTrailingZeroBits(x) / 8);
    }
    while (i < total && data[i] == v)
        ++i;
    return i;
}

Lz5MatchIndex::Lz5MatchIndex(const uchar* data, int total) : m_data(data), m_total(qMax(total, 0))
{
    restart();
}

void Lz5MatchIndex::restart()
{
    m_runs = 0;
    m_scanned = 0;
    m_current = 0;
    m_last = 0;
    m_wide = false;
    std::fill(std::begin(m_head), std::end(m_head), -1);
}

void Lz5MatchIndex::scanTo(int position)
{
    position = qMin(position, m_total - 1);
    while (m_scanned <= position) {
        const int start = m_scanned;
        const int end = lz5RunEnd(m_data, start, m_total);
        Run run{start, end, -1, NoRun};
        m_wide = m_wide || m_data[start] >= 64;
        // The last run has no byte after it: no match ever starts in it.
        if (end < m_total) {
            int& head = m_head[bucketOf(m_data[start], m_data[end], BucketBits)];
            // A run no longer kept ends too far back for any search from here.
            if (head >= 0 && m_runs - head < RingSize) {
                run.prev = head;
                run.prevEnd = runAt(head).end;
            }
            head = m_runs;
        }
        m_ring[m_runs & (RingSize - 1)] = run;
        ++m_runs;
        m_scanned = end;
    }
}

bool Lz5MatchIndex::accept(int j, int p, int d, int length, bool* isShort) const
{
    // The bytes from p on are the rest of run j, then the runs after it.
    // Counted as the format's encoder counts: a change resets the count of
    // equal neighbours to 0, so after a change a long run takes 9 bytes, the
    // first one 8. Three changes decide everything.
    const int end = p + length;
    int changes = 0;
    bool longRun = runAt(j).end - p >= 8;
    for (int k = j + 1; k < m_runs && runAt(k).start < end && changes < 3; ++k) {
        ++changes;
        if (qMin(runAt(k).end, end) - runAt(k).start >= 9)
            longRun = true;
    }
    const uchar last = m_data[end - 1];
    const uchar next = end < m_total ? m_data[end] : uchar(0);
    if (length <= 64 && d <= 256) {
        *isShort = true;
        return changes >= 2 || (changes == 1 && last != next);
    }
    *isShort = false;
    return (changes == 2 && longRun) || (length >= 4 && changes >= 3);
}

Lz5Match Lz5MatchIndex::find(int p)
{
    if (p < 2 || p >= m_total)
        return Lz5Match();
    if (p < m_last)
        restart();
    m_last = p;
    // Every run a match from p can cover.
    scanTo(p + MaxLength);
    // The run of p, from that of the last search on (or from the oldest run
    // kept, after a long step).
    int j = qMax(m_current, m_runs - RingSize);
    while (runAt(j).end <= p)
        ++j;
    m_current = j;
    const Run& own = runAt(j);
    const int end = own.end;
    const int r = end - p;
    if (r >= MaxLength || end >= m_total)
        return Lz5Match(); // every match would be one repeated value
    const uchar v = m_data[p];
    const uchar w = m_data[end];
    const uchar* cur = m_data + p;
    const int limit = qMin(MaxLength, m_total - p);
    const int nearest = end - MaxDistance;
    // The best so far in plain integers: assembling the result once at the
    // end keeps its fields out of memory in the loop.
    int bestLength = 1;
    int bestDistance = 0;
    bool bestShort = false;
    // Each run tells where the next one on its chain ends, so the walk stops
    // without visiting the first run too far back.
    int c = own.prev;
    int cEnd = own.prevEnd;
    while (cEnd >= nearest) {
        const Run& run = runAt(c);
        const int start = run.start;
        // Matches start r bytes before the end of the run: the distance is
        // that of the run ends.
        const int d = end - cEnd;
        const bool candidate = cEnd - start >= r && (!m_wide || (m_data[start] == v && m_data[cEnd] == w));
        const uchar* src = m_data + (candidate ? cEnd - r : 0);
        c = run.prev;
        cEnd = run.prevEnd;
        // Only a match longer than the best so far can change the result.
        if (!candidate || src[bestLength] != cur[bestLength])
            continue;
        // The run and the byte after it are equal by the chain.
        const int length = r + 1 + commonLength(src + r + 1, cur + r + 1, limit - r - 1);
        if (length <= bestLength)
            continue;
        bool isShort = false;
        if (!accept(j, p, d, length, &isShort))
            continue;
        bestShort = isShort;
        bestDistance = d;
        bestLength = length;
        if (bestLength >= limit)
            break;
    }
    if (bestDistance == 0)
        return Lz5Match();
    return {true, bestShort, quint16(bestDistance), bestLength};
}
