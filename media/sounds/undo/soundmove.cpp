/*
 * Moves a sound between two rows; undoing is the same move with the rows exchanged.
 */
#include "media/sounds/undo/soundmove.h"

#include "media/sounds/qsounds.h"

SoundMove::SoundMove(QSounds* archive, int from, int to)
    : SoundUndoCommand(archive, from)
    , m_to(to)
{
}

void SoundMove::apply()
{
    m_archive->move(uint(m_index), uint(m_to));
}

void SoundMove::revert()
{
    m_archive->move(uint(m_to), uint(m_index));
}
