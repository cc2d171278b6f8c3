#include "media/sounds/undo/soundchangesample.h"

#include "app/shared/qdatacache.h"
#include "media/sounds/qsounds.h"

SoundChangeSample::SoundChangeSample(QSounds* archive, int index, const QByteArray& oldSample)
    : SoundUndoCommand(archive, index)
    , sampleEntry(sampleStore().add(oldSample, true))
{
}

SoundChangeSample::~SoundChangeSample()
{
    sampleStore().remove(sampleEntry);
}

void SoundChangeSample::apply()
{
    RecordingOff off(archive);
    const QByteArray now = archive->sample(index);
    QByteArray kept;
    sampleStore().get(sampleEntry, kept);
    archive->setSampleData(index, kept);
    sampleStore().replace(sampleEntry, now, true);
}

void SoundChangeSample::undo()
{
    apply();
}
