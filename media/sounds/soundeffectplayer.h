#pragma once
// The audio output of the application: Qt Multimedia's QSoundEffect, made
// for each sound played and deleted when it stops.

#include "media/sounds/soundplayer.h"

#include <memory>

class QSoundEffect;

class SoundEffectPlayer : public SoundPlayer
{
public:
    SoundEffectPlayer();
    ~SoundEffectPlayer() override;

    bool play(const QString& path, bool loop) override;
    void stop() override;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
