#include "media/sounds/wavesummary.h"

namespace {

// Little-endian reads in which bytes past the end count as 0.
quint32 readLE(const QByteArray& bytes, qsizetype offset, int width)
{
    quint32 value = 0;
    for (int k = width - 1; k >= 0; --k) {
        const qsizetype at = offset + k;
        value = (value << 8) | (at < bytes.size() ? quint8(bytes.at(at)) : 0u);
    }
    return value;
}

} // namespace

SoundWaveInfo readWaveSummary(const QByteArray& sample)
{
    SoundWaveInfo info;
    if (readLE(sample, 20, 2) != 1)
        return info;

    const quint32 channels = readLE(sample, 22, 2);
    const quint32 sampleRate = readLE(sample, 24, 4);
    const quint32 byteRate = readLE(sample, 28, 4);
    const quint32 bitsPerSample = readLE(sample, 34, 2);

    // The first "data" anywhere in the sample is taken as the data chunk; a
    // sample without one is read at the canonical offset.
    qsizetype chunk = sample.indexOf("data");
    if (chunk <= 0)
        chunk = 36;
    const quint32 dataSize = readLE(sample, chunk + 4, 4);

    info.channels = quint8(channels & 0xFF);
    info.sampleRate = sampleRate;
    info.bitsPerSample = quint8(bitsPerSample & 0xFF);
    // A byte rate of 0 gives no meaningful duration; 0 keeps the stop timer sane.
    info.duration = (dataSize == 0 || byteRate == 0) ? 0.0f : float(double(dataSize) / double(byteRate));
    return info;
}

bool isWaveSample(const QByteArray& sample)
{
    const qint64 size = sample.size();
    if (size < 12 || !sample.startsWith("RIFF") || sample.mid(8, 4) != "WAVE")
        return false;
    bool format = false;
    bool data = false;
    // Chunks are padded to an even length.
    for (qint64 at = 12; at + 8 <= size && !(format && data);) {
        const QByteArray id = sample.mid(at, 4);
        const qint64 length = readLE(sample, at + 4, 4);
        if (id == "fmt " && length >= 16 && at + 8 + 16 <= size)
            format = true;
        else if (id == "data")
            data = true;
        at += 8 + length + (length & 1);
    }
    return format && data;
}
