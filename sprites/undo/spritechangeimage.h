#pragma once
// Undo of a change of a sprite's image: keeps the other image and swaps.
// When the change also gave the sprite another palette or made a linked
// sprite own, the other info is kept too and swapped right after the image,
// so that each direction first takes the picture the sprite shows and only
// then says how it holds it.

#include "sprites/model/spriteinfo.h"
#include "sprites/undo/spriteundocommand.h"
#include "sprites/undo/spriteundocopy.h"

class SpriteChangeImage : public SpriteUndoCommand
{
public:
    SpriteChangeImage(QSprites* sprites, uint index, const QImage& image);
    SpriteChangeImage(QSprites* sprites, uint index, const QImage& image, const SpriteInfo& info);

protected:
    void apply() override;
    void revert() override;

private:
    void swap();
    SpriteUndoCopy m_copy;
    bool m_hasInfo = false;
    SpriteInfo m_info;
};
