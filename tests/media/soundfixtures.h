#pragma once
// Small hand-made WAV samples, SND archives and sound archives for the sound tests.

#include "media/sounds/qsounds.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QPair>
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

using Pairs = QList<QPair<int, int>>;

// Appends one sound per pair, each with a sample of its own.
inline void fill(QSounds& s, const Pairs& pairs)
{
    for (const auto& p : pairs) {
        s.append();
        const int i = s.count() - 1;
        s.changeInfo(i, {quint16(p.first), quint16(p.second)});
        s.setSampleData(i, pcm8(8000, 10 + i, char('A' + i)));
    }
}

inline Pairs pairsOf(const QSounds& s)
{
    Pairs out;
    for (int i = 0; i < s.count(); ++i)
        out.append({s.group(i).group, s.group(i).number});
    return out;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An SND archive of exactly size bytes holding one sample.
inline QByteArray sndOfSize(qint64 size)
{
    const qint64 data = size - 512 - 16 - 44;
    const QByteArray wav = pcm8(11025, quint32(data));
    return snd(1, {{0, quint32(wav.size()), 1, 0, wav}});
}

} // namespace fixtures
