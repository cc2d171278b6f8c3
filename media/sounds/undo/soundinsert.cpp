#include "media/sounds/undo/soundinsert.h"

#include "app/shared/qdatacache.h"
#include "media/sounds/qsounds.h"

SoundInsert::SoundInsert(QSounds* archive, int index, const QByteArray& sample, const SoundInfo& info)
    : SoundUndoCommand(archive, index)
    , sampleEntry(sampleStore().add(sample, true))
    , info(info)
{
}

SoundInsert::~SoundInsert()
{
    sampleStore().remove(sampleEntry);
}

void SoundInsert::restore()
{
    RecordingOff off(archive);
    QByteArray kept;
    sampleStore().get(sampleEntry, kept);
    archive->insert(index);
    archive->changeInfo(index, info);
    archive->setSampleData(index, kept);
}

void SoundInsert::takeOut()
{
    RecordingOff off(archive);
    archive->remove(index);
}

void SoundInsert::apply()
{
    restore();
}

void SoundInsert::undo()
{
    takeOut();
}
