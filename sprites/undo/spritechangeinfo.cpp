/*
 * Trades the kept info for the sprite's present one, so the same swap both applies and reverts.
 */
#include "sprites/undo/spritechangeinfo.h"

#include "sprites/qsprites.h"

SpriteChangeInfo::SpriteChangeInfo(QSprites* sprites, uint index, const SpriteInfo& info)
    : SpriteUndoCommand(sprites, index), m_info(info)
{
}

void SpriteChangeInfo::apply()
{
    swap();
}

void SpriteChangeInfo::revert()
{
    swap();
}

void SpriteChangeInfo::swap()
{
    // Read first, as the next call replaces it.
    const SpriteInfo current = m_sprites->info(m_index);
    m_sprites->changeInfo(m_index, m_info);
    m_info = current;
}
