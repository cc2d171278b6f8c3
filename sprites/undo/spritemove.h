#pragma once
// Undo of a sprite reordering; goes through the archive's move so that links
// are renumbered and ownership handed over as in a direct move.

#include "sprites/undo/spriteundocommand.h"

class SpriteMove : public SpriteUndoCommand
{
public:
    SpriteMove(QSprites* sprites, uint from, uint to);

protected:
    void apply() override;
    void revert() override;

private:
    uint m_to;
};
