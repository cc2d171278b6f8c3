/*
 * Holds what the sprite undo commands share: their target, the sprite's index and ways to put an
 * image back.
 */
#include "sprites/undo/spriteundocommand.h"

#include "sprites/qsprites.h"

SpriteUndoCommand::SpriteUndoCommand(QSprites* sprites, uint index) : m_sprites(sprites), m_index(index) {}

void SpriteUndoCommand::setRecording(bool on)
{
    m_sprites->setRecordUndo(on);
}

void SpriteUndoCommand::restoreImage(const QImage& image)
{
    // The argument is const, so a modifiable copy is passed on.
    QImage copy = image;
    m_sprites->changeImage(m_index, copy, 255, false, 1, 1);
}

void SpriteUndoCommand::restoreImageOrEmpty(const QImage& image)
{
    if (image.isNull())
        m_sprites->clearImage(m_index);
    else
        restoreImage(image);
}
