#pragma once
// A sound moved from one row to another.

#include "media/sounds/undo/soundundocommand.h"

class SoundMove : public SoundUndoCommand
{
public:
    SoundMove(QSounds* archive, int from, int to);

protected:
    void apply() override;
    void revert() override;

private:
    int m_to;
};
