#pragma once
// Undo of a change of a sprite's info: keeps the other state and swaps.

#include "sprites/model/spriteinfo.h"
#include "sprites/undo/spriteundocommand.h"

class SpriteChangeInfo : public SpriteUndoCommand
{
public:
    SpriteChangeInfo(QSprites* sprites, uint index, const SpriteInfo& info);

protected:
    void apply() override;
    void revert() override;

private:
    void swap();
    SpriteInfo m_info;
};
