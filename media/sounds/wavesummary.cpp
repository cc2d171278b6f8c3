/*
 * Inspects a WAV sample held in memory. The summary and the format check take their fields from
 * fixed offsets, while isWaveSample() walks the chunks from offset 12. The data chunk's size comes
 * from presentDataSize(), which serves both the duration and the shortfall message. Numbers are
 * read through readLE(), so a truncated or empty sample yields zeros instead of reads past its
 * end.
 */
#include "media/sounds/wavesummary.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Little-endian reads in which bytes past the end count as 0.
quint32 readLE(const QByteArray& bytes, qsizetype offset, int width)
{
    // Starts at the highest byte, so the bytes 0x44 0xAC give 0xAC44, which is 44100.
    quint32 value = 0;
    for (int k = width - 1; k >= 0; --k) {
        const qsizetype at = offset + k;
        value = (value << 8) | (at < bytes.size() ? quint8(bytes.at(at)) : 0u);
    }
    return value;
}

// Where the data chunk's id is: the first "data" anywhere in the sample, or
// the canonical offset in a sample without one.
qsizetype dataChunkAt(const QByteArray& sample)
{
    const qsizetype chunk = sample.indexOf("data");
    // 36 is the 12-byte RIFF header plus a format chunk of 8 + 16 bytes.
    return chunk <= 0 ? 36 : chunk;
}

// The data bytes the sample holds: what its data chunk states, at most what
// follows the chunk's header.
qint64 presentDataSize(const QByteArray& sample, qint64* stated = nullptr)
{
    const qsizetype chunk = dataChunkAt(sample);
    const qint64 claimed = readLE(sample, chunk + 4, 4);
    if (stated)
        *stated = claimed;
    // With the chunk at 36 in a sample of 1044 bytes, 1000 bytes follow its header: a claim of
    // 4000 gives 1000, a claim of 600 stays 600. The lower bound of 0 covers a sample that ends
    // before the header does.
    return qBound<qint64>(0, sample.size() - (chunk + 8), claimed);
}

QString tr(const char* text)
{
    return QCoreApplication::translate("WaveSummary", text);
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
    // Counts present bytes, not claimed ones: 88200 of them at a byte rate of 176400 last 0.5
    // seconds.
    const qint64 dataSize = presentDataSize(sample);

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
        // The 16 bytes must really be there, not just be claimed by the length.
        if (id == "fmt " && length >= 16 && at + 8 + 16 <= size)
            format = true;
        else if (id == "data")
            data = true;
        // A chunk of 5 bytes advances by 8 + 5 + 1 = 14. Each step is at least 8, so the loop
        // ends, and 64-bit arithmetic keeps a huge length from wrapping back into the sample.
        at += 8 + length + (length & 1);
    }
    return format && data;
}

QString waveFormatProblem(const QByteArray& sample)
{
    const quint32 tag = readLE(sample, 20, 2);
    const bool floating = tag == 3;
    if (tag != 1 && !floating && tag != 0xFFFE)
        return QString();
    const quint32 channels = readLE(sample, 22, 2);
    const quint32 sampleRate = readLE(sample, 24, 4);
    const quint32 byteRate = readLE(sample, 28, 4);
    const quint32 blockAlign = readLE(sample, 32, 2);
    const quint32 bits = readLE(sample, 34, 2);
    // Zeros are caught first because the products below would accept them: no channels, a block
    // align of 0 and a byte rate of 0 agree with each other.
    if (channels == 0)
        return tr("its format chunk gives it no channels");
    if (bits == 0)
        return tr("its format chunk gives its samples no bits");
    if (floating && bits != 32 && bits != 64)
        return tr("its floating-point samples have %1 bits, not 32 or 64").arg(bits);
    // Rounds up to whole bytes: 12 bits take 2, so a stereo block is 4 bytes, and 44100 blocks a
    // second need a byte rate of 176400.
    const qint64 sampleBytes = (bits + 7) / 8;
    const qint64 block = qint64(channels) * sampleBytes;
    if (blockAlign != block)
        return tr("its block align is %1, but its channels (%2) times the bytes of a sample (%3) make %4")
            .arg(blockAlign)
            .arg(channels)
            .arg(sampleBytes)
            .arg(block);
    if (byteRate != qint64(sampleRate) * block)
        return tr("its byte rate is %1, but its sample rate (%2) times its block align (%3) makes %4")
            .arg(byteRate)
            .arg(sampleRate)
            .arg(block)
            .arg(qint64(sampleRate) * block);
    return QString();
}

QString waveDataShortfall(const QByteArray& sample)
{
    qint64 stated = 0;
    const qint64 present = presentDataSize(sample, &stated);
    if (present >= stated)
        return QString();
    const QLocale locale = QLocale::c();
    return tr("its data chunk claims %1 bytes, but only %2 follow it; the sound is read as far as its bytes go")
        .arg(locale.toString(stated), locale.toString(present));
}
