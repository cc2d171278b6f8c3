#include "sprites/codecs/pngrows.h"

#include "core/shared/qpvcachefilter.h"

#include <QtEndian>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace {

// ---- the common case by hand: 8-bit samples, no interlacing ----------------
// libpng inflates one row per call, which keeps zlib off its fast path on
// sprite-width rows; here the whole IDAT stream is inflated in one go and
// the rows are unfiltered from it.

struct Chunks
{
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int colourType = 0;
    int interlace = 0;
    const uchar* palette = nullptr; // PLTE: 3 bytes a colour
    int colours = 0;
    const uchar* alphas = nullptr; // tRNS
    int alphaCount = 0;
    std::vector<std::pair<const uchar*, quint32>> idat;
};

int channelsOf(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 0;
    }
}

// Whether a tRNS chunk of that length, met now, makes the image transparent.
// libpng's rule: the first one before the image data, of the length the
// colour type allows (a palette's: 1 to its colours, once the palette came);
// any other is passed over.
bool transparencyCounts(const Chunks& c, quint32 length)
{
    if (c.alphas || !c.idat.empty())
        return false;
    switch (c.colourType) {
    case PNG_COLOR_TYPE_GRAY:
        return length == 2;
    case PNG_COLOR_TYPE_RGB:
        return length == 6;
    case PNG_COLOR_TYPE_PALETTE:
        return c.palette && length > 0 && length <= quint32(c.colours);
    default:
        return false;
    }
}

enum class Scan { Whole, Header };

// The chunks up to IEND or the end of the bytes (Header: up to the first
// image data), each one used checked against its CRC; false when a chunk is
// cut, IHDR is not the first or no image data come.
bool readChunks(const QByteArray& bytes, Chunks& c, Scan scan = Scan::Whole)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype pos = 8;
    bool header = false;
    while (size - pos >= 12) {
        const quint32 length = qFromBigEndian<quint32>(data + pos);
        if (length > 0x7FFFFFFFu || length > quint64(size - pos - 12))
            return false;
        const uchar* type = data + pos + 4;
        const uchar* body = type + 4;
        const bool isIhdr = std::memcmp(type, "IHDR", 4) == 0;
        if (header == isIhdr)
            return false; // IHDR first, and once
        const bool isIdat = std::memcmp(type, "IDAT", 4) == 0;
        const bool isTrns = std::memcmp(type, "tRNS", 4) == 0;
        if (isIdat && scan == Scan::Header)
            return true;
        const bool used = isIhdr || isIdat || std::memcmp(type, "PLTE", 4) == 0
                          || (isTrns && transparencyCounts(c, length));
        if (used && quint32(crc32(0, type, length + 4)) != qFromBigEndian<quint32>(body + length))
            return false;
        if (isIhdr) {
            if (length != 13)
                return false;
            header = true;
            c.width = qFromBigEndian<quint32>(body);
            c.height = qFromBigEndian<quint32>(body + 4);
            c.depth = body[8];
            c.colourType = body[9];
            c.interlace = body[12];
            if (body[10] != 0 || body[11] != 0 || c.interlace > 1)
                return false;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (length % 3 != 0 || length / 3 > 256)
                return false;
            c.palette = body;
            // libpng keeps no more colours than the depth can index.
            const quint32 indexable = c.colourType == PNG_COLOR_TYPE_PALETTE && c.depth < 8 ? 1u << c.depth : 256;
            c.colours = int(qMin(length / 3, indexable));
        } else if (used && isTrns) {
            c.alphas = body;
            c.alphaCount = int(length);
        } else if (isIdat) {
            c.idat.emplace_back(body, length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return !c.idat.empty();
        }
        pos += 12 + qsizetype(length);
    }
    return header && !c.idat.empty();
}

uchar paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = qAbs(p - a), pb = qAbs(p - b), pc = qAbs(p - c);
    return uchar(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes a row's filter in place; prior is the row above, unfiltered, or zeros.
bool unfilter(uchar filter, uchar* row, const uchar* prior, size_t length, size_t bpp)
{
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (size_t i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < length; ++i)
            row[i] = uchar(row[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bpp; ++i)
            row[i] = uchar(row[i] + (prior[i] >> 1));
        for (size_t i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + ((row[i - bpp] + prior[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < bpp; ++i)
            row[i] = uchar(row[i] + prior[i]);
        for (size_t i = bpp; i < length; ++i)
            row[i] = uchar(row[i] + paeth(row[i - bpp], prior[i], prior[i - bpp]));
        return true;
    default:
        return false;
    }
}

// One unfiltered row in the PNG's samples to the output row.
void convertRow(const Chunks& c, const uchar* in, uchar* out)
{
    const png_uint_32 w = c.width;
    auto* px = reinterpret_cast<QRgb*>(out);
    switch (c.colourType) {
    case PNG_COLOR_TYPE_GRAY:
        if (!c.alphas) {
            std::memcpy(out, in, w);
            return;
        }
        for (png_uint_32 x = 0; x < w; ++x)
            px[x] = qRgba(in[x], in[x], in[x], c.alphaCount >= 2 && qFromBigEndian<quint16>(c.alphas) == in[x] ? 0 : 255);
        return;
    case PNG_COLOR_TYPE_PALETTE:
        std::memcpy(out, in, w);
        return;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        for (png_uint_32 x = 0; x < w; ++x)
            px[x] = qRgba(in[2 * x], in[2 * x], in[2 * x], in[2 * x + 1]);
        return;
    case PNG_COLOR_TYPE_RGB:
        if (!c.alphas) {
            for (png_uint_32 x = 0; x < w; ++x, in += 3)
                px[x] = qRgb(in[0], in[1], in[2]);
            return;
        }
        for (png_uint_32 x = 0; x < w; ++x, in += 3) {
            const bool clear = c.alphaCount >= 6 && qFromBigEndian<quint16>(c.alphas) == in[0]
                               && qFromBigEndian<quint16>(c.alphas + 2) == in[1]
                               && qFromBigEndian<quint16>(c.alphas + 4) == in[2];
            px[x] = qRgba(in[0], in[1], in[2], clear ? 0 : 255);
        }
        return;
    default:
        for (png_uint_32 x = 0; x < w; ++x, in += 4)
            px[x] = qRgba(in[0], in[1], in[2], in[3]);
    }
}

// The rows a PNG of that colour type decodes to.
QImage::Format formatFor(int colourType, bool transparent)
{
    if (colourType == PNG_COLOR_TYPE_PALETTE || (colourType == PNG_COLOR_TYPE_GRAY && !transparent))
        return QImage::Format_Indexed8;
    if (transparent || (colourType & PNG_COLOR_MASK_ALPHA))
        return QImage::Format_ARGB32;
    return QImage::Format_RGB32;
}

// The colour table of 8-bit rows: the palette's colours (three bytes each)
// with the tRNS alphas, or without a palette the grey ramp.
void setColourTable(PngRows& out, const uchar* palette, int colours, const uchar* alphas, int alphaCount)
{
    if (!palette) {
        out.colorTable.resize(256);
        for (int i = 0; i < 256; ++i)
            out.colorTable[i] = qRgb(i, i, i);
        return;
    }
    out.colorTable.resize(colours);
    for (int i = 0; i < colours; ++i) {
        const uchar* rgb = palette + 3 * i;
        out.colorTable[i] = qRgba(rgb[0], rgb[1], rgb[2], i < alphaCount ? alphas[i] : 255);
    }
}

// Scratch memory for the inflated rows, kept between decodes (no fresh pages
// for every sprite) up to this size; larger images get their own.
constexpr size_t KeptScratch = size_t(4) << 20;

bool inflateRows(const Chunks& c, uchar* filtered, size_t size)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    z.next_out = filtered;
    z.avail_out = uInt(size);
    // Past the last row inflating goes on into a small sink, so that the
    // stream's end and its checksum are checked. A stream that holds more than
    // the rows and the sink is taken with the excess unread, as libpng takes it.
    uchar sink[1024];
    bool sinking = false;
    bool excess = false;
    int result = Z_OK;
    for (const auto& [bytes, length] : c.idat) {
        z.next_in = const_cast<uchar*>(bytes);
        z.avail_in = length;
        while (z.avail_in > 0 && result == Z_OK) {
            if (z.avail_out == 0) {
                if (sinking) {
                    excess = true;
                    break;
                }
                sinking = true;
                z.next_out = sink;
                z.avail_out = sizeof sink;
            }
            result = inflate(&z, Z_NO_FLUSH);
        }
        if (result != Z_OK || excess)
            break;
    }
    const bool filled = sinking || z.avail_out == 0;
    inflateEnd(&z);
    return filled && (excess || result == Z_STREAM_END);
}

bool decodeSimple(const Chunks& c, PngRows& out)
{
    const int channels = channelsOf(c.colourType);
    if (channels == 0 || (c.colourType == PNG_COLOR_TYPE_PALETTE && !c.palette))
        return false;
    out.width = int(c.width);
    out.height = int(c.height);
    out.format = formatFor(c.colourType, c.alphas != nullptr);
    qsizetype line = 0;
    out.rows = newDecodedRows(out.width, out.height, out.format, &line);
    if (out.rows.isEmpty())
        return false;
    const size_t rowBytes = size_t(c.width) * size_t(channels);
    const size_t size = (rowBytes + 1) * c.height;
    static thread_local std::vector<uchar> kept;
    std::vector<uchar> own;
    std::vector<uchar>& scratch = size <= KeptScratch ? kept : own;
    // One zero row in front stands for the row above the first.
    if (scratch.size() < size + rowBytes + 1)
        scratch.resize(size + rowBytes + 1);
    std::memset(scratch.data(), 0, rowBytes + 1);
    uchar* filtered = scratch.data() + rowBytes + 1;
    if (!inflateRows(c, filtered, size))
        return false;
    auto* rows = reinterpret_cast<uchar*>(out.rows.data());
    const size_t used = out.format == QImage::Format_Indexed8 ? c.width : size_t(c.width) * 4;
    for (png_uint_32 y = 0; y < c.height; ++y) {
        uchar* row = filtered + y * (rowBytes + 1);
        if (!unfilter(row[0], row + 1, row + 1 - (rowBytes + 1), rowBytes, size_t(channels)))
            return false;
        uchar* target = rows + y * size_t(line);
        convertRow(c, row + 1, target);
        std::memset(target + used, 0, size_t(line) - used);
    }
    if (out.format == QImage::Format_Indexed8)
        setColourTable(out, c.colourType == PNG_COLOR_TYPE_PALETTE ? c.palette : nullptr, c.colours, c.alphas,
                       c.alphaCount);
    return true;
}

// ---- everything else through libpng ----------------------------------------

struct Source
{
    const png_byte* data;
    size_t size;
    size_t position;
};

void readSource(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "the PNG data end early");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

// A broken PNG is reported by the caller's result, not on the console.
void quietError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void quietWarning(png_structp, png_const_charp) {}

// Sets up the transforms that give the rows formatFor names, and the colour
// table; the output format.
QImage::Format chooseTransforms(png_structp png, png_infop info, bool transparent, PngRows& out)
{
    const int colourType = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const QImage::Format format = formatFor(colourType, transparent);
    if (depth == 16)
        png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        if (depth < 8)
            png_set_packing(png);
        png_colorp palette = nullptr;
        int colours = 0;
        png_get_PLTE(png, info, &palette, &colours);
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (transparent)
            png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
        // png_color is three bytes, red, green and blue.
        setColourTable(out, reinterpret_cast<const uchar*>(palette), colours, alphas, alphaCount);
        return format;
    }
    if (depth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (format == QImage::Format_Indexed8) {
        setColourTable(out, nullptr, 0, nullptr, 0);
        return format;
    }
    if (transparent)
        png_set_tRNS_to_alpha(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    // Qt's 32-bit pixels are B, G, R, A in memory on this byte order.
    png_set_bgr(png);
    if (format == QImage::Format_RGB32)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    return format;
}

// libpng reports errors by a long jump back into this function: it makes no
// object that needs destroying after the setjmp, so the jump skips nothing.
bool readRows(png_structp png, png_infop info, bool transparent, PngRows& out)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The format pngRowsFormat names comes from the scan: should libpng take
    // the tRNS otherwise, its rows would not be the rows of that format.
    if (!decodableSize(width, height) || (png_get_valid(png, info, PNG_INFO_tRNS) != 0) != transparent)
        return false;
    out.width = int(width);
    out.height = int(height);
    out.format = chooseTransforms(png, info, transparent, out);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t used = png_get_rowbytes(png, info);
    out.rows = newDecodedRows(out.width, out.height, out.format, nullptr);
    const size_t line = size_t(decodedBytesPerLine(out.width, out.format));
    if (out.rows.isEmpty() || used > line)
        return false;
    auto* rows = reinterpret_cast<png_bytep>(out.rows.data());
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, rows + y * line, nullptr);
    if (used < line)
        for (png_uint_32 y = 0; y < height; ++y)
            std::memset(rows + y * line + used, 0, line - used);
    return true;
}

} // namespace

bool decodePngRows(const QByteArray& bytes, PngRows& out)
{
    out = PngRows();
    const auto* data = reinterpret_cast<const png_byte*>(bytes.constData());
    if (bytes.size() < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    Chunks chunks;
    if (!readChunks(bytes, chunks) || !decodableSize(chunks.width, chunks.height))
        return false;
    if (chunks.depth == 8 && chunks.interlace == 0) {
        if (decodeSimple(chunks, out))
            return true;
        out = PngRows();
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, quietError, quietWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    Source source{data, size_t(bytes.size()), 0};
    png_set_read_fn(png, &source, readSource);
    png_set_user_limits(png, MaxDecodedSide, MaxDecodedSide);
    const bool ok = info && readRows(png, info, chunks.alphas != nullptr, out);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok)
        out = PngRows();
    return ok;
}

QImage::Format pngRowsFormat(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    Chunks chunks;
    if (bytes.size() < 8 || png_sig_cmp(data, 0, 8) != 0 || !readChunks(bytes, chunks, Scan::Header)
        || channelsOf(chunks.colourType) == 0)
        return QImage::Format_Invalid;
    return formatFor(chunks.colourType, chunks.alphas != nullptr);
}
