#include "sprites/undo/spriteinsert.h"

#include "sprites/qsprites.h"

SpriteInsert::SpriteInsert(QSprites* sprites, uint index, const QImage& image, const SpriteInfo& info)
    : SpriteUndoCommand(sprites, index), m_copy(image), m_info(info)
{
}

void SpriteInsert::apply()
{
    insertKept();
}

void SpriteInsert::revert()
{
    removeKept();
}

void SpriteInsert::insertKept()
{
    m_sprites->insertImage(m_index);
    m_sprites->changeInfo(m_index, m_info);
    const QImage image = m_copy.image();
    // A sprite that was linked is linked again rather than given a copy, so
    // that it keeps following its owner's later changes as it did before.
    if (!m_info.own && !image.isNull() && m_info.link < m_index && m_sprites->info(m_info.link).own)
        m_sprites->relink(m_index, m_info.link);
    else
        restoreImage(image);
}

void SpriteInsert::removeKept()
{
    m_sprites->remove(m_index);
}
