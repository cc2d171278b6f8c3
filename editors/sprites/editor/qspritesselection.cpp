// The sprite editor's selection and display: which sprite is current, what
// the panel, the status bar and the canvas show of it, the onion skin, the
// transparency display and the switch to the sprite's own palette.

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "interface/bases/qinterfaceextraeditor.h"
#include "interface/controls/qpanelentry.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "core/shared/qpvcachefilter.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/palettes/qpaletteseditor.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qsprrender.h"
#include "sprites/qsprites.h"

#include <QAbstractSlider>

// Makes the sprite at this index current in the archive and in the view, then refreshes the panel
// from it and picks the palette to draw with. It does nothing while m_react is off, which is how
// the panel updates below avoid running it again.
void QSpritesEditor::selPosChanged(int index)
{
    if (!m_react || !m_sprites)
        return;
    QSprRender* view = renderer();
    m_sprites->setIndex(uint(index));
    if (view)
        view->setCurrent(index);

    const uint count = uint(m_sprites->count());
    // The cast turns a negative index into a huge number, so -1 fails this test just like an index
    // past the end, and an empty archive always lands here.
    if (uint(index) >= count || !view) {
        emit setPosText(QStringLiteral("0 / 0"));
        emit setGroup(0);
        emit setNumber(0);
        emit setX(0);
        emit setY(0);
        emit setDecLoad(false);
        emit setLinkText(QStringLiteral("---"));
        emit setInfoText(tr("No image"));
    } else {
        // Read from the view, not from the archive, so setCurrent above has to run first for them
        // to describe this index.
        const SpriteInfo& info = view->spriteInfo;
        const SpriteSize& size = view->spriteSize;
        // The controls set below may signal their change back. With m_react off, the slots that
        // test it ignore these echoes and do not take them for user input.
        m_react = false;
        // Shown counting from one: index 0 of 12 reads "1 / 12".
        emit setPosText(QStringLiteral("%1 / %2").arg(index + 1).arg(count));
        emit setGroup(int(info.group));
        emit setNumber(int(info.number));
        emit setX(int(info.x));
        emit setY(int(info.y));
        emit setDecLoad((info.flags & 1) != 0);
        if (!info.own) {
            // A link past the end reads as sprite 0,0, like any absent sprite.
            const SpriteInfo linked = m_sprites->info(info.link);
            emit setLinkText(tr("Linked at %1, %2").arg(uint(linked.group)).arg(uint(linked.number)));
        } else {
            emit setLinkText(tr("No linkage"));
        }
        emit setInfoText(tr("%1 x %2 pixels (%3 bits)")
                             .arg(size.width)
                             .arg(size.height)
                             .arg(imageFormatToBpp(size.imageFormat())));
        m_react = true;
    }

    if (!view)
        return;
    // With the setting on, each newly shown sprite brings its own palette along; otherwise the
    // palette already chosen stays and the view is only redrawn with it.
    if (m_sprites->paletteCount() > 0 && QMugenModel::setting("switch_to_imgpal").toBool())
        showPalette(int(view->spriteInfo.palette));
    else {
        view->setPalette(int(m_sprites->currentPalette()));
        view->update();
    }
}

// The palettes editor gets the first chance, so that its own position follows. Only when it does
// not take the call are the archive and the view set directly here.
void QSpritesEditor::showPalette(int palette)
{
    QObject* palettes = QInterface::instance()->extraEditor(SideEditor::Palettes);
    if (invokeIfOffered(palettes, "definePos(int)", Q_ARG(int, palette)))
        return;
    m_sprites->setCurrentPalette(uint(palette));
    if (QSprRender* view = renderer()) {
        view->setPalette(palette);
        view->update();
    }
}

void QSpritesEditor::definePos(int index)
{
    if (!m_sprites)
        return;
    // Read before the signal, because the scroll bar's answer runs selPosChanged, which overwrites
    // the index. Going from 3 to 5, the bar does the refresh; read afterwards, the index would be
    // 5 already and the refresh would run twice.
    const int remembered = int(m_sprites->index());
    emit setSelPos(index);
    // The scroll bar reports no change then: the panel is refreshed directly.
    if (index == remembered)
        selPosChanged(index);
}

void QSpritesEditor::updateSel()
{
    if (m_sprites)
        selPosChanged(int(m_sprites->index()));
}

// Call this after the number of sprites changes and before definePos, as setSprite does, so that
// the scroll bar's range already covers the new position. Without an archive the count is 0.
void QSpritesEditor::updateSelRange()
{
    const int count = m_sprites ? m_sprites->count() : 0;
    setSliderRange("spr_sel", 0, count);
    updateOnionRange();
    emit enabled(hasCurrentSprite());
    QInterface* controller = QInterface::instance();
    invokeIfOffered(controller->extraEditor(SideEditor::Palettes), "updateSelRange()");
    invokeIfOffered(controller->extraEditor(SideEditor::Organizer), "updateEnabled()");
}

void QSpritesEditor::updateOnionRange()
{
    const int count = m_sprites ? m_sprites->count() : 0;
    setSliderRange("spr_onion_sel", 0, count);
    setSliderRange("spr_onion_sel", 1, count);
}

void QSpritesEditor::cursorChanged(QPoint point)
{
    QInterface* controller = QInterface::instance();
    QSprRender* view = renderer();
    controller->setStatusText(0, tr("Position: %1, %2").arg(point.x()).arg(point.y()));
    // The horizontal guide is placed by its y and the vertical one by its x, hence the swapped
    // order.
    if (view)
        controller->setStatusText(
            1, tr("Horizontal guide: %1, Vertical guide: %2").arg(view->guide.y()).arg(view->guide.x()));
    if (m_sprites)
        controller->setStatusText(2, QAnimSpriteWorkspace::versionText(m_sprites->version()));
}

void QSpritesEditor::onionSkinChanged(bool on)
{
    QSpritesEditorData* record = data();
    if (!m_react || !record)
        return;
    record->onionSkin = on;
    passOnion(on);
    QSprRender* view = renderer();
    // Switching in either direction moves the onion position to the current sprite.
    emit setOnionSelPos(int(m_sprites->index()));
    // The onion sprite may be the one already set, which repaints nothing by itself.
    if (view)
        view->update();
}

// The effect and the opacity are read from the settings on each call, so calling it again with the
// same state picks up changed settings.
void QSpritesEditor::passOnion(bool on)
{
    if (QSprRender* view = renderer())
        view->setOnion(on, QMugenModel::setting("onion_effect").toInt(), QMugenModel::setting("onion_opacity").toInt());
}

void QSpritesEditor::onionSelPosChanged(int index)
{
    QSpritesEditorData* record = data();
    if (!m_react || !record)
        return;
    // Kept in the record even when there is no view to draw it.
    record->onionSprite = index;
    if (QSprRender* view = renderer()) {
        view->setOnionSprite(index);
        view->update();
    }
    showOnionText(index);
}

void QSpritesEditor::showOnionText(int index)
{
    const int count = m_sprites ? m_sprites->count() : 0;
    // An index outside the archive shows the group and number of a default SpriteInfo. Index 2 of
    // 5 reads "3 / 5", and an archive without sprites reads "0 / 0".
    const SpriteInfo info = index >= 0 && index < count ? m_sprites->info(uint(index)) : SpriteInfo();
    emit setOnionText(QStringLiteral("%1 / %2 (%3, %4)")
                          .arg(count > 0 ? index + 1 : 0)
                          .arg(count)
                          .arg(uint(info.group))
                          .arg(uint(info.number)));
}

void QSpritesEditor::transChanged(bool on)
{
    // Stored even without a view, since the setting does not belong to one archive.
    QMugenModel::setSetting("show_trans_color", on);
    if (QSprRender* view = renderer())
        view->setShowTransparency(on);
}

void QSpritesEditor::switchPalChanged(bool on)
{
    if (!m_react || !m_sprites)
        return;
    // Stored first, because selPosChanged reads this setting to decide between the sprite's
    // palette and the current one.
    QMugenModel::setSetting("switch_to_imgpal", on);
    selPosChanged(int(m_sprites->index()));
}

// After rows have moved, an old index may point at something else, so the item shown before is
// looked up again by its group and number.
void QSpritesEditor::orgChanged(bool palettes)
{
    if (!m_sprites)
        return;
    if (palettes) {
        // The palettes editor's record names the palette it showed before the rows moved.
        if (auto* panel = qobject_cast<QPalettesEditor*>(QInterface::instance()->extraEditor(SideEditor::Palettes)))
            panel->definePos(m_sprites->findPalette(0, panel->info().group, panel->info().number));
        return;
    }
    QSprRender* view = renderer();
    if (!view)
        return;
    // The view still holds the identity of the sprite it last showed, which is what makes the
    // search possible after the move.
    definePos(m_sprites->find(0, view->spriteInfo.group, view->spriteInfo.number));
}

QString QSpritesEditor::startDir() const
{
    // Reads the same "spr_path" entry that openImg and saveImages store, so opening and saving
    // start in the folder last used by either.
    return QProject::startFolder(m_project, "spr_path");
}
