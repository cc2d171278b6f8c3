#pragma once
// The values in which sounds are named and described everywhere: a sound's
// group and number, and the summary of its WAV sample.

#include <QtGlobal>

struct SoundInfo
{
    quint16 group = 0;
    quint16 number = 0;

    // Handed around as one 32-bit value, the group in the low half.
    quint32 toUInt() const { return quint32(group) | (quint32(number) << 16); }
    static SoundInfo fromUInt(quint32 value) { return {quint16(value & 0xFFFF), quint16(value >> 16)}; }

    bool operator==(const SoundInfo& other) const { return group == other.group && number == other.number; }
    bool operator!=(const SoundInfo& other) const { return !(*this == other); }
};

// Summary of a PCM WAV sample; all zero when the sample is not PCM or missing.
struct SoundWaveInfo
{
    quint8 channels = 0;
    quint32 sampleRate = 0;
    quint8 bitsPerSample = 0;
    float duration = 0.0f;

    bool operator==(const SoundWaveInfo& o) const
    {
        return channels == o.channels && sampleRate == o.sampleRate && bitsPerSample == o.bitsPerSample
            && duration == o.duration;
    }
    bool operator!=(const SoundWaveInfo& o) const { return !(*this == o); }
};
