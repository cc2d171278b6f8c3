// The sprite editor's commands that change sprites: adding image files,
// deleting, duplicating, groups, cropping, splitting channels and the Edit
// menu's undo, redo, cut and paste.

#include "core/base/qmugenmodel.h"
#include "core/base/qprogress.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/sprites/dialogs/addspr.h"
#include "editors/sprites/dialogs/groups/clonespr.h"
#include "editors/sprites/dialogs/groups/delgrp.h"
#include "editors/sprites/dialogs/groups/rengrp.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "media/render/qsprrender.h"
#include "sprites/codecs/imagefiles.h"
#include "sprites/qsprites.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

namespace {
using editorcontext::mainWindow;
using editorcontext::text;

// The axis of an added image of width w and height h: the custom axis, or
// one of the nine anchor points row by row from the top left.
QPoint anchorAxis(const AddSprValues& values, int w, int h)
{
    if (values.axisPosition < 1 || values.axisPosition > 9)
        return QPoint(values.axisX, values.axisY);
    // The nine positions map onto a 3 by 3 grid counted from zero. Position 6 gives k = 5, so
    // column 2 and row 1: a 33 by 20 image gets the axis (33, 10), the middle of its right edge.
    // The halves are integer divisions, so an odd size rounds down.
    const int k = values.axisPosition - 1;
    const int column = k % 3, row = k / 3;
    return QPoint(column == 0 ? 0 : column == 1 ? w / 2 : w, row == 0 ? 0 : row == 1 ? h / 2 : h);
}
}  // namespace

void QSpritesEditor::showAfterChange(int index)
{
    // The ranges are refreshed before the position moves, so that the new index is set against the
    // new sprite count.
    updateSelRange();
    const int count = m_sprites ? m_sprites->count() : 0;
    // The inner qMax keeps the upper bound at 0 for an empty archive, where count - 1 would be -1.
    // After deleting the last of five sprites, index 4 meets a count of 4 and becomes 3.
    definePos(qBound(0, index, qMax(0, count - 1)));
}

QString QSpritesEditor::imageFilter()
{
    return text(UiText::AllSupported) + QStringLiteral(" (*.pcx *.png *.bmp);;Personal Computer eXchange (*.pcx);;"
                                      "Portable Network Graphic (*.png);;Bitmap (*.bmp)");
}

void QSpritesEditor::currentPaletteId(quint16& group, quint16& number) const
{
    // Both outputs are zeroed before the check, so the caller gets 0,0 when no archive is bound or
    // the palette index lies past the end of the palette list.
    group = number = 0;
    if (!m_sprites || m_sprites->currentPalette() >= uint(m_sprites->paletteCount()))
        return;
    const PaletteInfo info = m_sprites->paletteInfo(m_sprites->currentPalette());
    group = quint16(info.group);
    number = quint16(info.number);
}

// Works in three passes: read all the files, ask about pairs already held, then insert. The
// archive's sprites are not touched until the first two are done, so a refused question or an
// unreadable file leaves no half-made row behind.
void QSpritesEditor::add()
{
    if (!m_sprites)
        return;
    const QStringList files = QPrompt::getOpenFileNames(mainWindow(), text(UiText::SpriteAdd),
                                                        startDir(), imageFilter());
    if (files.isEmpty())
        return;
    makeCurrent();
    m_project->setPath(QStringLiteral("spr_path"), QFileInfo(files.first()).absolutePath());

    quint16 palGroup = 0, palIndex = 0;
    currentPaletteId(palGroup, palIndex);
    QPoint axis;
    if (hasCurrentSprite() && renderer())
        axis = QPoint(renderer()->spriteInfo.x, renderer()->spriteInfo.y);
    AddSpr dialog(mainWindow(), palGroup, palIndex, axis.x(), axis.y());

    const int count = m_sprites->count();
    // New sprites go right after the current one: index 4 of 10 gives 5. The qMin keeps the
    // position at the end when the index already lies past the last sprite.
    uint p = count == 0 ? 0 : qMin(m_sprites->index() + 1, uint(count));
    // The defaults are what the dialog gives untouched with no axis: group 0,
    // numbers from 0 by one, axis (0, 0), no crop, the image's own palette.
    AddSprValues values;
    // The setting is tested first, so with it off the dialog is never run and the defaults above
    // stand.
    if (QMugenModel::setting("show_addsprite_dialog").toBool() && QPrompt::exec(&dialog) == QDialog::Accepted)
        values = dialog.values();

    QStringList skipped;
    QStringList cut;
    QStringList refused;
    // Read first: an empty row left behind would be written as a link to sprite 0.
    QList<QImage> pictures;
    for (const QString& file : files) {
        bool cutShort = false;
        QString refusal;
        QImage picture = m_sprites->loadImage(file, &cutShort, &refusal);
        // The order decides which message a file gets: cut short wins over a refusal, and a
        // refusal over the plain unreadable case. An image wider or higher than 65535 counts as
        // unreadable here, since the size has to fit 16 bits.
        if (cutShort)
            cut << file;
        else if (!refusal.isEmpty())
            refused << refusal;
        else if (picture.isNull() || picture.width() > 0xFFFF || picture.height() > 0xFFFF)
            skipped << QDir::toNativeSeparators(file);
        else
            pictures << picture;
    }
    const quint16 step = values.stepOne ? 1 : 10;
    QStringList taken;
    for (int k = 0; k < pictures.size(); ++k) {
        // Must follow the same numbering as the insert loop below, or the question would name the
        // wrong pairs. Both wrap at 16 bits: first number 65530 with step 10 gives 65530 and then
        // 4. Files that were not read leave no gap, because k counts pictures.
        const quint16 number = quint16(values.firstIndex + k * step);
        if (m_sprites->find(0, values.group, number) >= 0)
            taken << QStringLiteral("%1,%2").arg(uint(values.group)).arg(uint(number));
    }
    // A No empties the list instead of returning, so the warning about files that failed to read
    // is still shown at the end.
    if (!mayAddTakenSprites(taken, UiText::SpriteAdd))
        pictures.clear();

    quint16 number = values.firstIndex;
    // The whole batch is one macro and so a single undo step. None is opened for an empty list,
    // and the condition must match the one at endMacro().
    if (!pictures.isEmpty())
        m_sprites->beginMacro(QStringLiteral("add"));
    for (QImage& picture : pictures) {
        m_sprites->insertImage(p);
        m_sprites->changeImage(p, picture, values.paletteMode, values.reversed, values.palGroup, values.palIndex);
        // Mode 1 crops before the size is read, so the anchor is placed on the cropped picture.
        // Mode 2 crops after the axis is stored, so the anchor comes from the full picture.
        if (values.cropMode == 1)
            m_sprites->crop(p);
        const SpriteSize size = m_sprites->size(p);
        const QPoint placed = anchorAxis(values, size.width, size.height);
        // The description is read back after the image is in, so the fields not set here keep what
        // the image change gave them.
        SpriteInfo info = m_sprites->info(p);
        info.group = values.group;
        info.number = number;
        // A width can reach 65535 and the right-hand anchors pass it on whole, so the axis goes
        // through the clamp before it is stored.
        info.x = SpriteInfo::clampAxis(placed.x());
        info.y = SpriteInfo::clampAxis(placed.y());
        m_sprites->changeInfo(p, info);
        if (values.cropMode == 2)
            m_sprites->crop(p);
        number = quint16(number + step);
        ++p;
    }
    if (!pictures.isEmpty()) {
        m_sprites->endMacro();
        // The loop leaves p one past the last inserted row, so the last added sprite becomes the
        // current one.
        showAfterChange(int(p) - 1);
    }
    QStringList refusals = refused;
    if (!skipped.isEmpty())
        refusals << tr("These files could not be read and were not added:\n%1").arg(skipped.join(QLatin1Char('\n')));
    if (!cut.isEmpty())
        refusals << cutShortPcxMessage(cut);
    if (!refusals.isEmpty())
        QPrompt::warning(mainWindow(), text(UiText::SpriteAdd), refusals.join(QLatin1String("\n\n")));
}

bool QSpritesEditor::mayAddTakenSprites(const QStringList& pairs, uint titleId) const
{
    return mayAddTakenPairs(pairs, titleId,
                            QT_TR_NOOP("Sprites of the archive hold these groups and numbers already:\n%1\nAdd the "
                                       "new sprites under them as well? The engine shows only one sprite of each "
                                       "pair."));
}

void QSpritesEditor::del()
{
    if (!hasCurrentSprite())
        return;
    if (QMugenModel::setting("confirm_delete").toBool()
        && QPrompt::question(mainWindow(), text(UiText::SpriteDelete), tr("Do you really want to delete the sprite?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;
    makeCurrent();
    // The index is taken before the removal and shown again afterwards: the sprite that moved up
    // into the gap becomes current, or the new last one if the end was deleted.
    const uint c = m_sprites->index();
    m_sprites->remove(c);
    showAfterChange(int(c));
}

void QSpritesEditor::duplicate()
{
    if (!hasCurrentSprite())
        return;
    CloneSpr dialog(mainWindow());
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    makeCurrent();
    const uint c = m_sprites->index();
    m_sprites->cloneSprite(c, dialog.copyImage());
    showAfterChange(int(c) + 1);
}

void QSpritesEditor::delGroup()
{
    if (!m_sprites)
        return;
    // The dialog starts from the current sprite's group, or from 0 when there is no current
    // sprite, because info() is asked only for a valid index.
    DelGrp dialog(mainWindow(), hasCurrentSprite() ? m_sprites->info(m_sprites->index()).group : 0);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    makeCurrent();
    const DelGrpValues v = dialog.values();
    m_sprites->removeGroup(v.group, v.entireGroup, v.start, v.end);
    // A removed group can take many rows with it, so the index is read again after the removal and
    // clamped by showAfterChange().
    showAfterChange(int(m_sprites->index()));
}

void QSpritesEditor::renameGroup()
{
    if (!m_sprites)
        return;
    RenGrp dialog(mainWindow(), hasCurrentSprite() ? m_sprites->info(m_sprites->index()).group : 0);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    makeCurrent();
    const RenGrpValues v = dialog.values();
    m_sprites->renameGroup(v.group, v.newGroup, v.entireGroup, v.start, v.end);
    // Renaming changes numbers and not the count of sprites, so the position is shown again
    // without refreshing the ranges.
    definePos(int(m_sprites->index()));
}

void QSpritesEditor::crop()
{
    if (!m_sprites)
        return;
    makeCurrent();
    m_sprites->crop(m_sprites->index());
    selPosChanged(int(m_sprites->index()));
}

void QSpritesEditor::cropAll()
{
    if (!m_sprites)
        return;
    makeCurrent();
    QInterface* controller = QInterface::instance();
    QProgress progress(controller->mainWindow(), tr("Cropping sprites..."), controller->taskbar());
    progress.setRange(0, m_sprites->count());
    progress.setValue(0);
    // One macro spans the loop, so all the crops are undone together.
    m_sprites->beginMacro(QStringLiteral("cropAll"));
    for (int i = 0; i < m_sprites->count(); ++i) {
        m_sprites->crop(uint(i));
        // A false result stops the loop but still reaches endMacro(), so the macro is closed and
        // the sprites cropped so far stay cropped as one undo step. Passing i + 1 brings the bar
        // to its maximum on the last sprite.
        if (!progress.setValue(i + 1))
            break;
    }
    m_sprites->endMacro();
    selPosChanged(int(m_sprites->index()));
}

void QSpritesEditor::splitRGB()
{
    if (!m_sprites)
        return;
    makeCurrent();
    m_sprites->splitRgb(m_sprites->index());
    // Goes through showAfterChange() and not selPosChanged(), so the ranges follow if the split
    // altered the number of sprites.
    showAfterChange(int(m_sprites->index()));
}

void QSpritesEditor::undo()
{
    if (!m_sprites)
        return;
    m_sprites->undo();
    // The step taken back may have added or removed rows, so the index is read after the undo and
    // clamped to the new count. redo() does the same.
    showAfterChange(int(m_sprites->index()));
}

void QSpritesEditor::redo()
{
    if (!m_sprites)
        return;
    m_sprites->redo();
    showAfterChange(int(m_sprites->index()));
}

void QSpritesEditor::cut()
{
    if (!hasCurrentSprite())
        return;
    // The copy must come before the removal, while the sprite is still the current one. Unlike
    // del(), this asks for no confirmation.
    const uint c = m_sprites->index();
    m_sprites->copyToClipboard();
    m_sprites->remove(c);
    showAfterChange(int(c));
}

void QSpritesEditor::paste()
{
    if (!m_sprites)
        return;
    // Where the archive puts the pasted sprite: the current position, or the end.
    const uint p = qMin(m_sprites->index(), uint(m_sprites->count()));
    // The position was computed before this call, as pasting changes the count it depends on. When
    // nothing was pasted the view is left alone.
    if (m_sprites->paste())
        showAfterChange(int(p));
}
