/*
 * Trades the kept picture, and the info where one was given, for what the sprite holds now, so one
 * swap serves both directions.
 */
#include "sprites/undo/spritechangeimage.h"

#include "sprites/qsprites.h"

SpriteChangeImage::SpriteChangeImage(QSprites* sprites, uint index, const QImage& image)
    : SpriteUndoCommand(sprites, index), m_copy(image)
{
}

SpriteChangeImage::SpriteChangeImage(QSprites* sprites, uint index, const QImage& image, const SpriteInfo& info)
    : SpriteUndoCommand(sprites, index), m_copy(image), m_hasInfo(true), m_info(info)
{
}

void SpriteChangeImage::apply()
{
    swap();
}

void SpriteChangeImage::revert()
{
    swap();
}

void SpriteChangeImage::swap()
{
    // Picture and info are both read before the restore below overwrites the sprite.
    const QImage current = m_sprites->image(m_index, -1);
    const SpriteInfo currentInfo = m_sprites->info(m_index);
    // A sprite that was an empty row before its first image becomes one again.
    restoreImageOrEmpty(m_copy.image());
    m_copy.replace(current);
    if (m_hasInfo) {
        m_sprites->changeInfo(m_index, m_info);
        m_info = currentInfo;
    }
}
