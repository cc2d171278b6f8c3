/*
 * Undoes and redoes a change of group and number by exchanging the kept values with the row's
 * current ones.
 */
#include "media/sounds/undo/soundchangeinfo.h"

#include "media/sounds/qsounds.h"

SoundChangeInfo::SoundChangeInfo(QSounds* archive, int index, const SoundInfo& oldInfo)
    : SoundUndoCommand(archive, index)
    , m_info(oldInfo)
{
}

void SoundChangeInfo::apply()
{
    const SoundInfo now = m_archive->group(m_index);
    m_archive->changeInfo(m_index, m_info);
    m_info = now;
}

void SoundChangeInfo::revert()
{
    // The exchange is its own inverse.
    apply();
}
