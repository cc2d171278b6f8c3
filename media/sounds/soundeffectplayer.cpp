/*
 * Plays one WAV file at a time through a QSoundEffect that is created by play() and dropped by
 * stop(), which a further play() and the destructor also call.
 */
#include "media/sounds/soundeffectplayer.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer()
{
    stop();
}

bool SoundEffectPlayer::play(const QString& path, bool loop)
{
    // Comes before the device check, so a play() that returns false has still ended the earlier
    // sound.
    stop();
    // Without a device the effect would only complain on standard output.
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(path));
    m_effect->setLoopCount(loop ? int(QSoundEffect::Infinite) : 1);
    m_effect->play();
    return true;
}

void SoundEffectPlayer::stop()
{
    if (m_effect) {
        m_effect->stop();
        m_effect.reset();
    }
}
