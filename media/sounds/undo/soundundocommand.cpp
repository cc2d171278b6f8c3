/*
 * Gives the sound commands their target row, the archive's recording switch and one common sample
 * store.
 */
#include "media/sounds/undo/soundundocommand.h"

#include "core/shared/qdatacache.h"
#include "media/sounds/qsounds.h"

SoundUndoCommand::SoundUndoCommand(QSounds* archive, int index)
    : m_archive(archive)
    , m_index(index)
{
}

void SoundUndoCommand::setRecording(bool on)
{
    m_archive->recordUndo = on;
}

QDataCache& SoundUndoCommand::sampleStore()
{
    // Created by the first call, then kept until the process ends.
    static QDataCache store(QDataCache::TemporaryFile, QStringLiteral("sndUndo"), true, QDataCache::FastLevel);
    return store;
}
