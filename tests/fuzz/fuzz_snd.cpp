// Feeds arbitrary bytes to the SND reader and the WAV summary of every
// sample it yields: any input must end the walk without a crash, a hang or
// an allocation beyond the input's size.

#include "media/sounds/sndreader.h"
#include "media/sounds/wavesummary.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(data), qsizetype(size));
    buffer.open(QIODevice::ReadOnly);
    SndReader reader(&buffer);
    if (!reader.readHeader())
        return 0;
    qsizetype total = 0;
    for (quint32 i = 0; i < reader.count(); ++i) {
        SndEntry entry;
        if (reader.readEntry(entry) == SndReader::Result::Broken)
            break;
        total += entry.sample.size();
        if (total > qsizetype(size))
            abort(); // samples can only come from the input itself
        const SoundWaveInfo info = readWaveSummary(entry.sample);
        if (info.duration < 0.0f)
            abort();
        // The duration counts only bytes the sample holds.
        if (info.duration > float(entry.sample.size()) + 1.0f)
            abort();
        waveFormatProblem(entry.sample);
        waveDataShortfall(entry.sample);
    }
    return 0;
}
