#pragma once
// The LZ5 encoder's match search over one byte sequence: the longest match
// that the encoder may take at a position (ties go to the smallest distance).
//
// A match longer than the run of equal bytes at p (r bytes of v, then w) is the
// only kind ever accepted, and it must start at a position q whose own run is
// exactly r bytes of v followed by w. The index chains the positions by that
// (v, r, w) key, so a search visits only such candidates, nearest first.

#include <QtGlobal>

#include <memory>

struct Lz5Match
{
    bool found = false;
    bool isShort = false;
    quint16 distance = 0;
    qint16 length = 1;
};

class Lz5MatchIndex
{
public:
    static constexpr int MaxDistance = 1024;
    static constexpr int MaxLength = 258;

    Lz5MatchIndex(const uchar* data, int total);

    Lz5Match find(int position) const;
    const uchar* data() const { return m_data; }
    int total() const { return m_total; }

private:
    static quint32 keyOf(uchar v, int run, uchar w) { return quint32(v) | quint32(run) << 8 | quint32(w) << 17; }
    quint32 keyAt(int q) const { return keyOf(m_data[q], m_run[q], m_data[q + m_run[q]]); }

    const uchar* m_data;
    int m_total;
    // Filled completely by the constructor, so left uninitialised before.
    std::unique_ptr<quint16[]> m_run; // equal bytes from each position on, held at MaxLength
    std::unique_ptr<int[]> m_prev;    // previous position with the same bucket, or -1
};

// Whether the encoder takes a match of length L at distance d, given the
// matched bytes; shared by the index and by tests that check it.
bool acceptLz5Match(const uchar* data, int position, int total, int distance, int length,
                    bool* isShort);

inline Lz5Match findLz5Match(const Lz5MatchIndex& index, int position)
{
    return index.find(position);
}
