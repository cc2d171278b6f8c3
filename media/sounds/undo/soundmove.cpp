#include "media/sounds/undo/soundmove.h"

#include "media/sounds/qsounds.h"

SoundMove::SoundMove(QSounds* archive, int from, int to)
    : SoundUndoCommand(archive, from)
    , to(to)
{
}

void SoundMove::apply()
{
    RecordingOff off(archive);
    archive->move(uint(index), uint(to));
}

void SoundMove::undo()
{
    RecordingOff off(archive);
    archive->move(uint(to), uint(index));
}
