#pragma once
// Undo of a sprite insertion: keeps the inserted sprite's image and info.
// SpriteRemove is the same pair of changes the other way round.

#include "sprites/model/spriteinfo.h"
#include "sprites/undo/spriteundocommand.h"
#include "sprites/undo/spriteundocopy.h"

class SpriteInsert : public SpriteUndoCommand
{
public:
    SpriteInsert(QSprites* sprites, uint index, const QImage& image, const SpriteInfo& info);

protected:
    void apply() override;
    void revert() override;

    void insertKept();
    void removeKept();

private:
    SpriteUndoCopy m_copy;
    SpriteInfo m_info;
};
