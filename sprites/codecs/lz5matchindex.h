#pragma once
// The LZ5 encoder's match search over one byte sequence: the longest match
// that the encoder may take at a position (ties go to the smallest distance).
//
// A match longer than the run of equal bytes at p (r bytes of v, then w) is the
// only kind ever accepted, and it must start at a position q whose own run is
// exactly r bytes of v followed by w: r bytes before the end of an earlier run
// of at least r bytes of v followed by w. The index chains the runs by their
// (v, w), so a search visits only such runs, nearest first, and judges a match
// by the runs it covers instead of by its bytes.
//
// Runs are found as the searches move on and only those a search can reach
// are kept, so the index is small whatever the size of the sequence.

#include <QtGlobal>

// Eight bytes, which compilers return in one register without a trip
// through memory.
struct Lz5Match
{
    bool found = false;
    bool isShort = false;
    quint16 distance = 0;
    int length = 1;
};

class Lz5MatchIndex
{
public:
    static constexpr int MaxDistance = 1024;
    static constexpr int MaxLength = 258;

    Lz5MatchIndex(const uchar* data, int total);

    // Positions are meant to come in rising order, as the encoder asks; an
    // earlier position than the last one starts the index over.
    Lz5Match find(int position);
    const uchar* data() const { return m_data; }
    int total() const { return m_total; }

private:
    // Runs are numbered in order; run n is kept at n modulo RingSize. A search
    // reaches at most MaxDistance + MaxLength + 2 bytes, so as many runs.
    static constexpr int RingSize = 2048;
    static constexpr int BucketBits = 12;
    static_assert(RingSize > MaxDistance + MaxLength + 16 && (RingSize & (RingSize - 1)) == 0,
                  "a power of two that holds what a search reaches");

    struct Run
    {
        int start;
        int end;     // one past its last byte
        int prev;    // the number of the nearest earlier run of the same bucket
        int prevEnd; // where that one ends, or NoRun
    };
    static constexpr int NoRun = -(1 << 30);

    const Run& runAt(int n) const { return m_ring[n & (RingSize - 1)]; }
    void restart();
    void scanTo(int position);
    bool accept(int run, int position, int distance, int length, bool* isShort) const;

    const uchar* m_data;
    int m_total;
    int m_runs = 0;    // runs found so far
    int m_scanned = 0; // where the next one starts
    int m_current = 0; // the run of the last search
    int m_last = 0;    // the position of the last search
    bool m_wide = false; // a value of 64 or more seen: buckets mix values
    Run m_ring[RingSize];
    int m_head[1 << BucketBits]; // the last run of each bucket, or -1
};

// The end of the run of equal bytes that starts at p, looking no further than
// total: the first position after it whose byte differs, or total.
int lz5RunEnd(const uchar* data, int p, int total);

inline Lz5Match findLz5Match(Lz5MatchIndex& index, int position)
{
    return index.find(position);
}
