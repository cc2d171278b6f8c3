#pragma once
// Helpers of the decoders that write their pixels as one packed sequence
// (rows of rowBytes bytes, one after the other) and then move the rows to
// their padded places.
//
// The wide fill and copy write whole blocks of 16 or 8 bytes, so past the n
// bytes asked for: bytes the caller must own and which later writes overwrite
// (or finishPackedRows clears). They keep short packets free of library calls.

#include <QtGlobal>

#include <cstring>

// The bytes after n that fillWide (with its default Blocks) and copyBackWide
// may write.
constexpr qsizetype WideOvershoot = 32;

// n bytes of v at dst, in max(16 × Blocks, n + 15) bytes. The first Blocks
// blocks are written whatever n is: a loop whose length varies from call to
// call costs more than a few stores.
template <int Blocks = 2>
inline void fillWide(uchar* dst, uchar v, qsizetype n)
{
    static_assert(Blocks >= 1 && Blocks <= 4, "one to four blocks");
    uchar block[16];
    std::memset(block, v, sizeof block);
    // Spelled out: compilers keep the block in a register this way.
    std::memcpy(dst, block, 16);
    if constexpr (Blocks > 1)
        std::memcpy(dst + 16, block, 16);
    if constexpr (Blocks > 2)
        std::memcpy(dst + 32, block, 16);
    if constexpr (Blocks > 3)
        std::memcpy(dst + 48, block, 16);
    for (qsizetype i = 16 * Blocks; i < n; i += 16)
        std::memcpy(dst + i, block, 16);
}

// The n bytes that start distance bytes before dst, copied to dst byte after
// byte as a back reference means: where distance < n, the copy repeats the
// distance bytes before dst. distance must be at least 1; up to n + 32 bytes
// are written.
inline void copyBackWide(uchar* dst, qsizetype distance, qsizetype n)
{
    // Each block reads only bytes written before it.
    if (distance >= 16) {
        qsizetype i = 0;
        do {
            std::memcpy(dst + i, dst + i - distance, 16);
            i += 16;
        } while (i < n);
    } else if (distance >= 8) {
        qsizetype i = 0;
        do {
            std::memcpy(dst + i, dst + i - distance, 8);
            i += 8;
        } while (i < n);
    } else if (distance == 1) {
        fillWide(dst, dst[-1], n);
    } else {
        // The repeated bytes laid out over one block, written at steps of a
        // whole number of periods.
        static constexpr uchar Step[8] = {0, 0, 16, 15, 16, 15, 12, 14};
        uchar block[16];
        const uchar* src = dst - distance;
        for (int t = 0, j = 0; t < 16; ++t) {
            block[t] = src[j];
            if (++j == distance)
                j = 0;
        }
        const qsizetype step = Step[distance];
        qsizetype i = 0;
        do {
            std::memcpy(dst + i, block, 16);
            i += step;
        } while (i < n);
    }
}

// The end of a packed decode into size bytes of rows: the bytes after the
// written ones become zero, and the height packed rows of rowBytes move to
// their places line bytes apart, with zero padding. Rows move the last first,
// so that none is overwritten before it has moved.
inline void finishPackedRows(uchar* out, qsizetype written, qsizetype rowBytes, qsizetype line, int height,
                             qsizetype size)
{
    std::memset(out + written, 0, size_t(size - written));
    if (line == rowBytes || height <= 0)
        return;
    for (int y = height - 1; y > 0; --y) {
        uchar* row = out + qsizetype(y) * line;
        std::memmove(row, out + qsizetype(y) * rowBytes, size_t(rowBytes));
        std::memset(row + rowBytes, 0, size_t(line - rowBytes));
    }
    std::memset(out + rowBytes, 0, size_t(line - rowBytes));
}
