#include "media/sounds/soundeffectplayer.h"

#include <QSoundEffect>
#include <QUrl>

SoundEffectPlayer::SoundEffectPlayer() = default;

SoundEffectPlayer::~SoundEffectPlayer()
{
    stop();
}

void SoundEffectPlayer::play(const QString& path, bool loop)
{
    stop();
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(path));
    m_effect->setLoopCount(loop ? int(QSoundEffect::Infinite) : 1);
    m_effect->play();
}

void SoundEffectPlayer::stop()
{
    if (m_effect) {
        m_effect->stop();
        m_effect.reset();
    }
}
