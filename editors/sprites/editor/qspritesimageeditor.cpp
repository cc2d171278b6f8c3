// The sprite editor's side of the image editor: opening it on the current
// sprite and taking the picture back.
#include "editors/sprites/editor/qspriteseditor.h"

#include "editors/sprites/imagewindow/imgedit.h"
#include "sprites/qsprites.h"

ImgEdit* QSpritesEditor::imageEditor() const
{
    return m_imageEditor.data();
}

void QSpritesEditor::imgEditor()
{
    if (!m_imageEditor)
        return;
    makeCurrent();
    const QImage image = hasCurrentSprite() ? m_sprites->image(m_sprites->index(), -1) : QImage();
    if (image.isNull()) {
        m_imageEditor->newImage(320, 240, QImage::Format_Indexed8);
    } else {
        const SpriteInfo info = m_sprites->info(m_sprites->index());
        m_imageEditor->setImage(image, tr("Sprite %1, %2").arg(uint(info.group)).arg(uint(info.number)));
    }
    m_imageEditor->show();
}

void QSpritesEditor::setSprite(QImage& image)
{
    if (!m_sprites || image.isNull() || image.width() > 0xFFFF || image.height() > 0xFFFF)
        return;
    const bool empty = m_sprites->count() == 0;
    if (empty) {
        m_sprites->beginMacro(QStringLiteral("setSprite"));
        m_sprites->insert();
        m_sprites->setIndex(0);
    }
    // Colours other than the current palette's ask which palette the picture takes.
    changeSprite(image);
    if (empty)
        m_sprites->endMacro();
    updateSelRange();
    definePos(int(m_sprites->index()));
}
