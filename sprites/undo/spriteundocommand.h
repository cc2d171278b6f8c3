#pragma once
// Base of the sprite archive's undo commands. The archive operation that made
// the change pushes the command, so the first redo does nothing; later undos
// and redos run with undo recording off so that they push nothing new.

#include <QUndoCommand>

class QImage;
class QSprites;

class SpriteUndoCommand : public QUndoCommand
{
public:
    SpriteUndoCommand(QSprites* sprites, uint index);

    void undo() override;
    void redo() override;

protected:
    // The forward change.
    virtual void apply() = 0;
    // The backward change.
    virtual void revert() = 0;

    // Gives sprite `index` the image back as its own raw rows, keeping its
    // palette index; a null image leaves the sprite as it is.
    void restoreImage(const QImage& image);
    // As restoreImage, but a null image makes the sprite an empty row again.
    void restoreImageOrEmpty(const QImage& image);

    QSprites* m_sprites;
    uint m_index;

private:
    bool m_skipFirstRedo = true;
};
