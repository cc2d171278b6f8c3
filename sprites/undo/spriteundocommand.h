#pragma once
// Base of the sprite archive's undo commands: the archive and the sprite
// they act on.

#include "core/shared/undocommand.h"

class QImage;
class QSprites;

class SpriteUndoCommand : public UndoCommand
{
public:
    SpriteUndoCommand(QSprites* sprites, uint index);

protected:
    void setRecording(bool on) override;

    // Gives sprite `index` the image back as its own raw rows, keeping its
    // palette index; a null image leaves the sprite as it is.
    void restoreImage(const QImage& image);
    // As restoreImage, but a null image makes the sprite an empty row again.
    void restoreImageOrEmpty(const QImage& image);

    QSprites* m_sprites;
    uint m_index;
};
