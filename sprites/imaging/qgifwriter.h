#pragma once
// Writes an animated GIF89a: frames of 8-bit images with their positions,
// delays and colour tables, coded with the writer's own LZW coder.

#include "sprites/palettes/qrgbpal.h"

#include <QDataStream>
#include <QImage>
#include <QList>
#include <QVector>

struct GifColorTable
{
    QVector<QRGB> colors;

    bool isEmpty() const { return colors.isEmpty(); }
    // Appends the red, green and blue of the palette's 256 entries.
    void setPalette(const QRGBPal& palette);
};

struct GifFrame
{
    GifColorTable localColorTable; // empty: the frame uses the global table
    QImage image;                  // 8-bit indexed
    qint16 left = 0;
    qint16 top = 0;
    qint16 delay = 0; // hundredths of a second
    bool loop = false; // the frame is preceded by the looping block
};

class QGifWriter
{
public:
    QGifWriter(quint16 width, quint16 height);
    ~QGifWriter();
    QGifWriter(const QGifWriter&) = delete;
    QGifWriter& operator=(const QGifWriter&) = delete;

    // Takes ownership of the frame.
    void append(GifFrame* frame) { m_frames.append(frame); }
    GifColorTable& globalColorTable() { return m_globalColorTable; }
    // The caller sets the stream to little-endian order; write errors show in
    // the stream's status.
    void write(QDataStream& stream);

private:
    void writeColorTable(const GifColorTable& table);
    void writeImage(const QImage& image);

    void lzwStart(int initialBits);
    void lzwAddPixel(uchar pixel);
    void lzwFinish();
    void lzwOutputCode(quint16 code);
    void lzwClearBlock();
    void lzwClearHash();
    void putByte(uchar b);
    void flushBlock();

    static constexpr int HashSize = 5003;

    QList<GifFrame*> m_frames;
    GifColorTable m_globalColorTable;
    quint16 m_width;
    quint16 m_height;
    QDataStream* m_stream = nullptr;

    int m_codeSize = 0;
    int m_maxCode = 0;
    int m_initialBits = 0;
    quint32 m_accumulator = 0;
    int m_bitCount = 0;
    quint16 m_prefix = 0;
    bool m_noPrefix = true;
    quint16 m_clearCode = 0;
    quint16 m_endCode = 0;
    quint16 m_nextCode = 0;
    quint16 m_hashCodes[HashSize] = {};
    quint32 m_hashKeys[HashSize] = {};
    uchar m_block[256] = {};
    int m_blockFill = 0;
};
