/*
 * Moves one sprite to another position and back again by exchanging the two positions.
 */
#include "sprites/undo/spritemove.h"

#include "sprites/qsprites.h"

SpriteMove::SpriteMove(QSprites* sprites, uint from, uint to) : SpriteUndoCommand(sprites, from), m_to(to) {}

void SpriteMove::apply()
{
    static_cast<QOrganizableObject*>(m_sprites)->move(m_index, m_to);
}

void SpriteMove::revert()
{
    static_cast<QOrganizableObject*>(m_sprites)->move(m_to, m_index);
}
