#include "media/sounds/undo/soundundocommand.h"

#include "app/shared/qdatacache.h"
#include "media/sounds/qsounds.h"

SoundUndoCommand::SoundUndoCommand(QSounds* archive, int index)
    : archive(archive)
    , index(index)
{
}

void SoundUndoCommand::redo()
{
    if (skipRedo) {
        skipRedo = false;
        return;
    }
    apply();
}

QDataCache& SoundUndoCommand::sampleStore()
{
    static QDataCache store(QDataCache::TemporaryFile, QStringLiteral("sndUndo"), true, -1);
    return store;
}

SoundUndoCommand::RecordingOff::RecordingOff(QSounds* archive)
    : m_archive(archive)
{
    m_archive->recordUndo = false;
}

SoundUndoCommand::RecordingOff::~RecordingOff()
{
    m_archive->recordUndo = true;
}
