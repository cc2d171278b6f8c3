/*
 * Exchanges a row's sample with one kept in the shared store, under an entry that the command
 * holds from construction to destruction.
 */
#include "media/sounds/undo/soundchangesample.h"

#include "core/shared/qdatacache.h"
#include "media/sounds/qsounds.h"

SoundChangeSample::SoundChangeSample(QSounds* archive, int index, const QByteArray& oldSample)
    : SoundUndoCommand(archive, index)
    , m_sampleEntry(sampleStore().add(oldSample, CompressSamples))
{
}

SoundChangeSample::~SoundChangeSample()
{
    sampleStore().remove(m_sampleEntry);
}

void SoundChangeSample::apply()
{
    // Both samples are read before either is overwritten; otherwise the exchange would lose one.
    const QByteArray now = m_archive->sample(m_index);
    QByteArray kept;
    sampleStore().get(m_sampleEntry, kept);
    m_archive->setSampleData(m_index, kept);
    sampleStore().replace(m_sampleEntry, now, CompressSamples);
}

void SoundChangeSample::revert()
{
    apply();
}
