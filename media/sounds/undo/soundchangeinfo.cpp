#include "media/sounds/undo/soundchangeinfo.h"

#include "media/sounds/qsounds.h"

SoundChangeInfo::SoundChangeInfo(QSounds* archive, int index, const SoundInfo& oldInfo)
    : SoundUndoCommand(archive, index)
    , info(oldInfo)
{
}

void SoundChangeInfo::apply()
{
    RecordingOff off(archive);
    const SoundInfo now = archive->group(index);
    archive->changeInfo(index, info);
    info = now;
}

void SoundChangeInfo::undo()
{
    apply();
}
