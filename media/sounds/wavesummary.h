#pragma once
// Reading the summary of a WAV sample (channels, rate, bits, duration) from
// the canonical positions of a PCM header. Samples themselves are never
// converted: this only looks at them.

#include "media/sounds/soundinfo.h"

#include <QByteArray>

// The summary of a sample; all zero when it is not a PCM WAV (format tag 1).
SoundWaveInfo readWaveSummary(const QByteArray& sample);

// Whether the bytes are a WAV file another program can play: "RIFF", then
// "WAVE", a format chunk of at least 16 bytes and a data chunk that starts
// inside them. The format tag is not judged: float and extensible samples
// play in the engine too.
bool isWaveSample(const QByteArray& sample);
