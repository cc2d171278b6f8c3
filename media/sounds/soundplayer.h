#pragma once
// What the sound archive needs of an audio output: play one WAV file, once
// or looping, and stop it. Tests install a silent one, so no sound device is
// needed to exercise playback.

#include <QString>

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Starts playing the WAV file at path; an earlier sound has been stopped.
    // False when there is no audio output to play on: nothing plays then.
    virtual bool play(const QString& path, bool loop) = 0;
    // Stops the sound that plays, if any.
    virtual void stop() = 0;
};
