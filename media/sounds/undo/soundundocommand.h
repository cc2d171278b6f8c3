#pragma once
// Base of the sound archive's undo commands: the archive and the row they act
// on, and the store of the samples they keep.

#include "core/shared/undocommand.h"

class QDataCache;
class QSounds;

class SoundUndoCommand : public UndoCommand
{
public:
    SoundUndoCommand(QSounds* archive, int index);

    // The process-wide store of the samples that commands keep, shared by
    // every project.
    static QDataCache& sampleStore();

protected:
    void setRecording(bool on) override;

    QSounds* m_archive;
    int m_index;
};
