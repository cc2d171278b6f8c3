#pragma once
// Undo of a sprite removal: brings the sprite back with the image it showed
// and, when it owned an image that a linked sprite took over, makes it the
// owner again with those sprites linked to it.

#include "sprites/undo/spriteinsert.h"

#include <QList>

class SpriteRemove : public SpriteInsert
{
public:
    SpriteRemove(QSprites* sprites, uint index, const QImage& image, const SpriteInfo& info,
                 const QList<uint>& followers = {});

protected:
    void apply() override;
    void revert() override;

private:
    QList<uint> m_followers; // positions, before the removal, of the sprites linked to it
};
