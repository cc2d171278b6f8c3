#pragma once
// A palette-file reader. It fills a 1,024-byte palette (256 entries of red,
// green, blue, alpha) that the caller has cleared to zero, from a device open
// for reading and standing at the file's first byte.

#include <QString>

class QIODevice;

class QAbstractPalette
{
public:
    virtual ~QAbstractPalette() = default;
    // False when the file is too short or is not of the reader's format; some
    // entries may have been written by then, and errorString() says why.
    virtual bool load(QIODevice* device, uchar* data) = 0;
    QString errorString() const { return m_error; }

protected:
    bool fail(const QString& why)
    {
        m_error = why;
        return false;
    }

private:
    QString m_error;
};

// Swaps entry i with entry 255 - i (all four bytes): ACT and RIFF files hold
// their colours in the opposite order to the palettes of sprites.
void reversePalette(uchar* data);
