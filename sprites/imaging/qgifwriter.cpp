/*
 * Streams a GIF89a file in one pass: header, optional global table, then each queued frame with
 * its own blocks and compressed pixels. write() lends its stream to the helpers through m_stream
 * for the length of the call. Pixels enter lzwAddPixel, which turns strings into codes;
 * lzwOutputCode packs the codes into bytes, and putByte gathers these into blocks. They share the
 * coder's members, so each image needs lzwStart, then its pixels, then lzwFinish.
 */
#include "sprites/imaging/qgifwriter.h"

#include <cstring>

void GifColorTable::setPalette(const QRGBPal& palette)
{
    for (int i = 0; i < QRGBPal::Count; ++i)
        colors.append(palette[i].rgb());
}

QGifWriter::QGifWriter(quint16 width, quint16 height) : m_width(width), m_height(height) {}

QGifWriter::~QGifWriter()
{
    qDeleteAll(m_frames);
}

void QGifWriter::write(QDataStream& stream)
{
    m_stream = &stream;
    stream.writeRawData("GIF89a", 6);
    stream << m_width << m_height;
    // The top bit of the packed byte announces a global table and the low three bits its size,
    // 2^(7+1) = 256; 0x77 is 0xF7 without the top bit.
    stream << quint8(m_globalColorTable.isEmpty() ? 0x77 : 0xF7) << quint8(0) << quint8(0);
    if (!m_globalColorTable.isEmpty())
        writeColorTable(m_globalColorTable);

    for (const GifFrame* frame : std::as_const(m_frames)) {
        if (frame->loop) {
            stream << quint8(0x21) << quint8(0xFF) << quint8(0x0B);
            stream.writeRawData("NETSCAPE2.0", 11);
            stream << quint8(0x03) << quint8(0x01) << quint16(0) << quint8(0);
        }
        // Disposal: restore to background; index 0 is transparent.
        stream << quint8(0x21) << quint8(0xF9) << quint8(0x04) << quint8(0x09) << frame->delay
               << quint8(0) << quint8(0);
        const bool local = !frame->localColorTable.isEmpty();
        stream << quint8(0x2C) << frame->left << frame->top << quint16(frame->image.width())
               << quint16(frame->image.height()) << quint8(local ? 0x87 : 0x00);
        if (local)
            writeColorTable(frame->localColorTable);
        writeImage(frame->image);
    }
    stream << quint8(0x3B);
    m_stream = nullptr;
}

void QGifWriter::writeColorTable(const GifColorTable& table)
{
    // The packed bytes announce 256 entries: exactly 256 are written, longer
    // tables are cut and shorter ones filled with black.
    char bytes[256 * 3] = {};
    const int n = qMin(int(table.colors.size()), 256);
    std::memcpy(bytes, table.colors.constData(), size_t(n) * 3);
    m_stream->writeRawData(bytes, int(sizeof bytes));
}

void QGifWriter::writeImage(const QImage& source)
{
    const QImage image = source.format() == QImage::Format_Indexed8
                             ? source
                             : source.convertToFormat(QImage::Format_Indexed8);
    *m_stream << quint8(8);
    // Codes start one bit wider than the 8 just written, which makes 256 the clear code, 257 the
    // end code and 258 the first free one.
    lzwStart(9);
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            lzwAddPixel(row[x]);
    }
    lzwFinish();
    *m_stream << quint8(0);
}

void QGifWriter::lzwStart(int initialBits)
{
    m_initialBits = initialBits;
    m_codeSize = initialBits;
    m_maxCode = (1 << initialBits) - 1;
    m_clearCode = quint16(1 << (initialBits - 1));
    m_endCode = quint16(m_clearCode + 1);
    m_nextCode = quint16(m_clearCode + 2);
    m_noPrefix = true;
    m_blockFill = 0;
    m_accumulator = 0;
    m_bitCount = 0;
    lzwClearHash();
    lzwOutputCode(m_clearCode);
}

void QGifWriter::lzwAddPixel(uchar pixel)
{
    if (m_noPrefix) {
        m_prefix = pixel;
        m_noPrefix = false;
        return;
    }
    const quint32 key = quint32(m_prefix) << 8 | pixel;
    // The sum is at most 255 * 16 + 4095 = 8175, so one subtraction brings it below 5003.
    int h = (int(pixel) << 4) + m_prefix;
    if (h > HashSize - 1)
        h -= HashSize;
    if (m_hashCodes[h] != 0) {
        if (m_hashKeys[h] == key) {
            m_prefix = m_hashCodes[h];
            return;
        }
        // 5003 is prime, so a step from 1 to 5002 can reach every slot; at most 3838 are filled
        // (codes 258 to 4095), so the probe ends at a match or a gap.
        const int step = h == 0 ? 1 : HashSize - h;
        for (;;) {
            h -= step;
            if (h < 0)
                h += HashSize;
            if (m_hashCodes[h] == 0)
                break;
            if (m_hashKeys[h] == key) {
                m_prefix = m_hashCodes[h];
                return;
            }
        }
    }
    lzwOutputCode(m_prefix);
    if (m_nextCode > 4095) {
        lzwClearBlock();
    } else {
        m_hashCodes[h] = m_nextCode++;
        m_hashKeys[h] = key;
    }
    m_prefix = pixel;
}

void QGifWriter::lzwFinish()
{
    if (!m_noPrefix)
        lzwOutputCode(m_prefix);
    lzwOutputCode(m_endCode);
    if (m_bitCount > 0)
        putByte(uchar(m_accumulator & 0xFF));
    flushBlock();
}

void QGifWriter::lzwOutputCode(quint16 code)
{
    // Codes are packed low bits first; at most 7 bits wait here, so 7 + 12 = 19 always fit.
    m_accumulator |= quint32(code) << m_bitCount;
    m_bitCount += m_codeSize;
    while (m_bitCount >= 8) {
        putByte(uchar(m_accumulator & 0xFF));
        m_accumulator >>= 8;
        m_bitCount -= 8;
    }
    if (m_nextCode > m_maxCode) {
        ++m_codeSize;
        // m_nextCode stops at 4096, so this limit is never passed and the width never grows to 13
        // bits.
        m_maxCode = m_codeSize == 12 ? 4096 : (1 << m_codeSize) - 1;
    }
}

void QGifWriter::lzwClearBlock()
{
    lzwClearHash();
    m_nextCode = quint16(m_clearCode + 2);
    // The clear code must go out at the old width, since a reader narrows its codes only after
    // reading it.
    lzwOutputCode(m_clearCode);
    m_codeSize = m_initialBits;
    m_maxCode = (1 << m_initialBits) - 1;
}

void QGifWriter::lzwClearHash()
{
    // Stored codes start at 258, so 0 marks a free slot; stale keys do no harm, being read only
    // beside a non-zero code.
    std::memset(m_hashCodes, 0, sizeof m_hashCodes);
}

void QGifWriter::putByte(uchar b)
{
    m_block[m_blockFill++] = b;
    if (m_blockFill == 255)
        flushBlock();
}

void QGifWriter::flushBlock()
{
    // An empty block must not be written: a zero length byte ends the image data.
    if (m_blockFill > 0) {
        *m_stream << quint8(m_blockFill);
        m_stream->writeRawData(reinterpret_cast<const char*>(m_block), m_blockFill);
    }
    m_blockFill = 0;
}
