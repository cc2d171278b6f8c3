#pragma once
// Reading the summary of a WAV sample (channels, rate, bits, duration) from
// the canonical positions of a PCM header, and judging its sizes against its
// bytes. Samples themselves are never converted: this only looks at them.

#include "media/sounds/soundinfo.h"

#include <QByteArray>
#include <QString>

// The summary of a sample; all zero when it is not a PCM WAV (format tag 1).
// The duration counts only the data bytes the sample holds, however many its
// data chunk claims.
SoundWaveInfo readWaveSummary(const QByteArray& sample);

// Whether the bytes are a WAV file another program can play: "RIFF", then
// "WAVE", a format chunk of at least 16 bytes and a data chunk that starts
// inside them. The format tag is not judged: float and extensible samples
// play in the engine too.
bool isWaveSample(const QByteArray& sample);

// Why the format chunk of a PCM, floating-point or extensible sample
// contradicts itself (no channels, no bits, a block align or byte rate other
// than its channels, bits and rate make); empty when it does not, and for
// the formats whose blocks these fields do not define.
QString waveFormatProblem(const QByteArray& sample);

// How far the data chunk claims more bytes than follow it; empty when it
// holds what it claims. Such a sample is kept and read as far as its bytes go.
QString waveDataShortfall(const QByteArray& sample);
