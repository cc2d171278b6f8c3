#pragma once
// A sound's group and number changed; undo and redo swap them back and forth.

#include "media/sounds/soundinfo.h"
#include "media/sounds/undo/soundundocommand.h"

class SoundChangeInfo : public SoundUndoCommand
{
public:
    // oldInfo: what the row held before the edit.
    SoundChangeInfo(QSounds* archive, int index, const SoundInfo& oldInfo);

protected:
    void apply() override;
    void revert() override;

private:
    SoundInfo m_info;
};
