#pragma once
// HQ magnification of packed 32-bit ARGB images (alpha in the top byte) by a
// whole factor: hq2x doubles, hq3x triples and hq4x quadruples the image.
//
// `src` holds `height` rows of `width` pixels without gaps. For every source
// pixel the filter writes an N x N block; block row i of the source pixel at
// (x, y) starts N * y * dstBytesPerLine + i * dstBytesPerLine bytes from `dst`,
// column N * x. Pass dstBytesPerLine = N * 4 * width for a packed destination of
// N*width x N*height pixels. A width or height of zero or less writes nothing.
// Source and destination must not overlap; the caller owns both.

#include <cstdint>

void hq2x(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine);
void hq3x(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine);
void hq4x(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine);
// The same for the source rows [firstRow, endRow) alone: a caller that works
// in bands of rows, to show progress, gets the whole image's blocks.
void hq2xRows(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine, int firstRow,
              int endRow);
void hq3xRows(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine, int firstRow,
              int endRow);
void hq4xRows(const uint32_t* src, uint32_t* dst, int width, int height, int dstBytesPerLine, int firstRow,
              int endRow);

// True when the colours of two pixels differ visibly (alpha is ignored).
bool hqxDiff(uint32_t p, uint32_t q);

// Weighted means of colours (5-6-5 reduced, no alpha bits) and their alpha
// bytes, each channel rounded down: 7:1, 5:2:1 and 5:3.
void hqxInterp3(uint32_t* out, uint32_t p, uint32_t q, uint32_t ap, uint32_t aq);
void hqxInterp6(uint32_t* out, uint32_t p, uint32_t q, uint32_t r, uint32_t ap, uint32_t aq, uint32_t ar);
void hqxInterp8(uint32_t* out, uint32_t p, uint32_t q, uint32_t ap, uint32_t aq);
