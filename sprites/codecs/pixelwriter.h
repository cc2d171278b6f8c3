#pragma once
// Writes decoded bytes into image rows: each row takes rowBytes bytes, then the
// write moves to the start of the next row. Writing stops at the image end, so
// damaged data can never reach past the pixel memory.

#include <QImage>

#include <cstring>

class PixelWriter
{
public:
    PixelWriter(uchar* first, qsizetype stride, int rowBytes, int rows)
        : m_row(first), m_stride(stride), m_rowBytes(rowBytes), m_rowsLeft(rowBytes > 0 ? rows : 0)
    {
    }
    PixelWriter(QImage& image, int rowBytes)
        : PixelWriter(image.isNull() ? nullptr : image.bits(), image.bytesPerLine(), rowBytes,
                      image.isNull() ? 0 : image.height())
    {
    }
    // Rows of newDecodedRows: zeroed first, so that what the data does not
    // reach (padding included) is zero.
    PixelWriter(QByteArray& rows, qsizetype stride, int rowBytes)
        : PixelWriter(rows.isEmpty() ? nullptr : reinterpret_cast<uchar*>(rows.data()), stride, rowBytes,
                      stride > 0 ? int(rows.size() / stride) : 0)
    {
        if (!rows.isEmpty())
            std::memset(rows.data(), 0, size_t(rows.size()));
    }

    bool full() const { return m_rowsLeft == 0; }

    void put(uchar v)
    {
        if (m_rowsLeft == 0)
            return;
        m_row[m_column++] = v;
        if (m_column == m_rowBytes) {
            m_column = 0;
            m_row += m_stride;
            --m_rowsLeft;
        }
    }

    void run(uchar v, int n)
    {
        while (n > 0 && m_rowsLeft > 0) {
            const int k = qMin(n, m_rowBytes - m_column);
            std::memset(m_row + m_column, v, size_t(k));
            m_column += k;
            n -= k;
            if (m_column == m_rowBytes) {
                m_column = 0;
                m_row += m_stride;
                --m_rowsLeft;
            }
        }
    }

private:
    uchar* m_row;
    qsizetype m_stride;
    int m_rowBytes;
    int m_rowsLeft;
    int m_column = 0;
};

// Reads stored bytes front to back; a read past the end yields 0.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray& bytes)
        : m_data(reinterpret_cast<const uchar*>(bytes.constData())), m_size(bytes.size())
    {
    }
    bool atEnd() const { return m_pos >= m_size; }
    uchar next() { return m_pos < m_size ? m_data[m_pos++] : uchar(0); }
    qsizetype position() const { return m_pos; }

private:
    const uchar* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};
