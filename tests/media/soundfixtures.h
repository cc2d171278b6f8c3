#pragma once
// Small hand-made WAV samples and SND archives for the sound tests.

#include <QByteArray>
#include <QList>
#include <QtEndian>

namespace fixtures {

inline void putU32(QByteArray& b, quint32 v)
{
    char le[4];
    qToLittleEndian(v, le);
    b.append(le, 4);
}

inline void putU16(QByteArray& b, quint16 v)
{
    char le[2];
    qToLittleEndian(v, le);
    b.append(le, 2);
}

// A canonical 44-byte header followed by dataSize bytes of silence.
inline QByteArray wav(quint16 tag, quint16 channels, quint32 rate, quint32 byteRate, quint16 bits,
                      quint32 dataSize, char fill = '\x80')
{
    QByteArray b("RIFF");
    putU32(b, 36 + dataSize);
    b.append("WAVEfmt ");
    putU32(b, 16);
    putU16(b, tag);
    putU16(b, channels);
    putU32(b, rate);
    putU32(b, byteRate);
    putU16(b, quint16(channels * bits / 8));
    putU16(b, bits);
    b.append("data");
    putU32(b, dataSize);
    b.append(QByteArray(int(dataSize), fill));
    return b;
}

inline QByteArray pcm8(quint32 rate, quint32 dataSize, char fill = '\x80')
{
    return wav(1, 1, rate, rate, 8, dataSize, fill);
}

struct RawEntry
{
    quint32 next;
    quint32 length;
    quint32 group;
    quint32 number;
    QByteArray sample;
};

// An SND header with the given count, then the entries exactly as given.
inline QByteArray snd(quint32 count, const QList<RawEntry>& entries)
{
    QByteArray b("ElecbyteSnd", 12);
    b.append("\x01\x00\x01\x00", 4);
    putU32(b, count);
    putU32(b, 512);
    b.append(QByteArray(488, '\0'));
    for (const RawEntry& e : entries) {
        putU32(b, e.next);
        putU32(b, e.length);
        putU32(b, e.group);
        putU32(b, e.number);
        b.append(e.sample);
    }
    return b;
}

} // namespace fixtures
