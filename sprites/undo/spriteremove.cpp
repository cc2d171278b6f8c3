/*
 * Runs the insertion command backwards, then mends the links on undo.
 */
#include "sprites/undo/spriteremove.h"

#include "sprites/qsprites.h"

SpriteRemove::SpriteRemove(QSprites* sprites, uint index, const QImage& image, const SpriteInfo& info,
                           const QList<uint>& followers)
    : SpriteInsert(sprites, index, image, info), m_followers(followers)
{
}

void SpriteRemove::apply()
{
    removeKept();
}

void SpriteRemove::revert()
{
    insertKept();
    // The sprite must be back at its index before others can follow it.
    m_sprites->restoreOwnership(m_index, m_followers);
}
