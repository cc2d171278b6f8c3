// The palettes side editor's list operations: adding, deleting and cleaning
// palettes, giving the current palette to sprites, palette files, and the
// advanced palette editor with the palettes it hands back.

#include "editors/sprites/palettes/qpaletteseditor.h"

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprogress.h"
#include "core/base/qprompt.h"
#include "core/base/savebatch.h"
#include "core/base/qtranslationunit.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/sprites/dialogs/addsom.h"
#include "editors/sprites/dialogs/archive/apppaldlg.h"
#include "editors/sprites/dialogs/groups/saveitem.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/paleditor/paleditor.h"
#include "media/render/qsprrender.h"
#include "sprites/palettes/qrgbpalette.h"
#include "sprites/qsprites.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

#include <cstring>

namespace {
using editorcontext::mainWindow;
using editorcontext::text;

// The archive takes a negative number for "one above the group's highest";
// a number from 32768 up is meant as it is, so it is stored afterwards.
int storePalette(QSprites& sprites, int at, const uchar* colors, quint16 group, quint16 number)
{
    // Example: 40000 becomes -25536 as qint16, which the archive reads as a request for the next
    // free number. The comparison below finds a number other than 40000 and writes the wanted one
    // into the record. For 5 the first call is enough.
    const int made = sprites.insertPalette(uint(at), colors, false, qint16(group), qint16(number));
    PaletteInfo info = sprites.paletteInfo(uint(made));
    if (quint16(info.number) != number) {
        info.number = qint16(number);
        sprites.setPaletteInfo(uint(made), info);
    }
    return made;
}

// Tells whether a group and number fall into the range chosen in the dialog. Both ends of an
// interval count: with start 1 and end 3, number 3 is in and 4 is out; without an interval the
// whole group is in. The Current choice isn't handled here, so callers deal with it first.
bool inRange(const SaveItemValues& range, quint16 group, quint16 number)
{
    return range.range == SaveItemValues::All
           || (group == range.group && (!range.interval || (range.start <= number && number <= range.end)));
}

// One undo step per sprite that takes the palette.
void giveToSprites(QSprites& sprites, quint16 palette, const std::function<bool(const SpriteInfo&)>& taken)
{
    for (int i = 0; i < sprites.count(); ++i) {
        // Works on a copy of the record, so only the palette field differs when it is written
        // back, and sprites the test turns down get no undo step.
        SpriteInfo info = sprites.info(uint(i));
        if (!taken(info))
            continue;
        info.palette = palette;
        sprites.changeInfo(uint(i), info);
    }
}
}  // namespace

QString QPalettesEditor::readFilter()
{
    // The first entry repeats the patterns of all the others, so a new format has to be added in
    // two places. Both add() and open() use this list.
    return text(UiText::AllSupported)
           + QStringLiteral(" (*.act *.pcx *.png *.bmp *.pal *.aco *.ase *.txt);;"
                            "Adobe Color Table (*.act);;Personal Computer eXchange (*.pcx);;"
                            "Portable Network Graphic (*.png);;Bitmap (*.bmp);;RIFF / Jasc Palette (*.pal);;"
                            "Adobe Color Swatch (*.aco);;Adobe Swatch Exchange (*.ase);;"
                            "Corel Painter Swatches (*.txt)");
}

QString QPalettesEditor::writeFilter()
{
    return QStringLiteral("Adobe Color Table (*.act)");
}

void QPalettesEditor::clear()
{
    if (!m_sprites)
        return;
    showSpriteEditor();
    m_sprites->clearPalettes();
    updateSelRange();
    // The scroll bar reports nothing when it stood at 0 already.
    definePos(0);
    // With no palette left, selPosChanged() takes its empty branch, which doesn't redraw; without
    // these calls the canvas would keep showing the old colours.
    if (QSprRender* view = renderer()) {
        view->setPalette(0);
        view->update();
    }
}

void QPalettesEditor::clearUnused()
{
    if (!m_sprites)
        return;
    showSpriteEditor();
    m_sprites->removeUnusedPalettes();
    // May move the scroll bar and the current palette with it, so the position is worked out only
    // afterwards. Example: current palette 7 with 5 left gives 4; with none left the result is 0,
    // never -1.
    updateSelRange();
    // The palettes behind the current one moved up: the grid must not keep
    // colours that a next edit would write into another palette.
    definePos(int(qMin(m_sprites->currentPalette(), uint(qMax(0, m_sprites->paletteCount() - 1)))));
}

void QPalettesEditor::delDupl()
{
    if (!m_sprites)
        return;
    m_sprites->mergePaletteLinks();
    updateSelRange();
    // The index may be the same as before while another palette now stands behind it; definePos()
    // reloads record, grid and labels in either case.
    definePos(int(m_sprites->currentPalette()));
}

void QPalettesEditor::del()
{
    if (!hasCurrentPalette())
        return;
    // Taken before showSpriteEditor(), because making the sprite editor current can select the
    // palette of its current sprite. The palette deleted must be the one the user was asked about.
    const uint i = m_sprites->currentPalette();
    if (QMugenModel::setting("confirm_delete").toBool()
        && QPrompt::question(mainWindow(), tr("Delete palette"), tr("Do you really want to delete the palette?"),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
               != QMessageBox::Yes)
        return;
    showSpriteEditor();
    m_sprites->removePalette(i);
    updateSelRange();
    // The following palette has moved up to i and is shown next. When the last one was deleted, i
    // may lie beyond the bar's range, and definePos() shows the palette the bar stands at.
    definePos(int(i));
}

void QPalettesEditor::add()
{
    if (!m_sprites)
        return;
    showSpriteEditor();
    const int count = m_sprites->paletteCount();
    // New palettes go right behind the current one: current 4 of 10 gives 5. The sum is made in 64
    // bits because the index may be out of range; 4294967295 + 1 would wrap to 0 in 32 bits,
    // whereas here the minimum picks 10, the end of the list.
    int at = count == 0 ? 0 : int(qMin<qint64>(qint64(m_sprites->currentPalette()) + 1, count));

    if (QPrompt::question(mainWindow(), tr("Add palette"), tr("Do you want to load the palettes from files?"),
                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes) {
        // Every answer but Yes leads here and adds one palette of zero bytes. Number -1 asks the
        // archive for the number after the highest in group 0.
        QRGBPal empty;
        std::memset(empty.bytes(), 0, QRGBPal::Bytes);
        m_sprites->insertPalette(uint(at), empty.bytes(), false, 0, -1);
        updateSelRange();
        definePos(at);
        return;
    }

    const QStringList files = QPrompt::getOpenFileNames(mainWindow(), tr("Add palettes"), startDir(), readFilter());
    if (!files.isEmpty()) {
        AddSom dialog(mainWindow(), true);
        // Turning the numbering dialog down doesn't stop the adding: the files then go into group
        // 0 with numbers the archive picks, and the values read below stay unused.
        const bool numbered =
            QMugenModel::setting("show_addpalette_dialog").toBool() && QPrompt::exec(&dialog) == QDialog::Accepted;
        const AddSomValues values = dialog.values();
        QStringList unread;
        // Counts palettes really added, not files tried, so a file that can't be read uses up no
        // number: with A, unreadable B and C, the last one asks for number(1), not number(2).
        int added = 0;
        for (const QString& file : files) {
            QRGBPal colors;
            if (!m_sprites->loadPalette(file, colors.bytes())) {
                unread << file;
                continue;
            }
            // Inserting may leave the list as it was, so the count before and after decides
            // whether the insertion point moves on.
            const int before = m_sprites->paletteCount();
            if (numbered)
                storePalette(*m_sprites, at, colors.bytes(), values.group, values.number(added));
            else
                m_sprites->insertPalette(uint(at), colors.bytes(), true, 0, -1);
            // A file equal to a palette there is adds nothing and takes no place.
            if (m_sprites->paletteCount() > before) {
                ++at;
                ++added;
            }
        }
        if (!unread.isEmpty())
            QPrompt::warning(mainWindow(), tr("Add palettes"), tr("Could not read %1").arg(nativeFileList(unread)));
    }
    // By now at stands one behind the last palette added. Three files added after palette 2 take
    // it from 3 to 6, and 5 is shown. If no file was chosen, at - 1 is the palette that was
    // current before; in an empty archive it is -1, which ends in the empty panel.
    updateSelRange();
    definePos(at - 1);
}

void QPalettesEditor::setSprPal()
{
    if (!hasCurrentPalette())
        return;
    showSpriteEditor();
    QSprRender* view = renderer();
    // The dialog starts with the group of the sprite on the canvas, or 0 when there is no canvas.
    SaveItem dialog(mainWindow(), view ? int(view->spriteInfo.group) : 0);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const quint16 palette = quint16(m_sprites->currentPalette());
    const SaveItemValues range = dialog.values();
    // The single sprite goes through the canvas's own copy of its record, which commit() hands on;
    // the other choices change the archive's records directly. Without a canvas or a valid sprite
    // index nothing is changed.
    if (range.range == SaveItemValues::Current) {
        if (view && m_sprites->index() < uint(m_sprites->count())) {
            view->spriteInfo.palette = palette;
            view->commit(0);
        }
    } else {
        giveToSprites(*m_sprites, palette,
                      [&range](const SpriteInfo& info) { return inRange(range, info.group, info.number); });
    }
    // Selects the current sprite again, so the editor picks up a palette it may just have been
    // given.
    if (QSpritesEditor* editor = spriteEditor())
        editor->definePos(int(m_sprites->index()));
}

void QPalettesEditor::setGrpPal()
{
    if (!hasCurrentPalette())
        return;
    showSpriteEditor();
    AppPalDlg dialog(mainWindow(), m_sprites);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const QList<int> groups = dialog.selectedGroups();
    const quint16 palette = quint16(m_sprites->currentPalette());
    // Sprites are matched by group alone, whatever their number. With no group selected the test
    // fails for each sprite and nothing changes.
    giveToSprites(*m_sprites, palette, [&groups](const SpriteInfo& info) { return groups.contains(int(info.group)); });
    if (QSpritesEditor* editor = spriteEditor())
        editor->definePos(int(m_sprites->index()));
}

void QPalettesEditor::open()
{
    if (!hasCurrentPalette())
        return;
    // Fixed before the file dialog and the editor switch, either of which may be followed by
    // another current palette; the file has to land in the palette that was current when the
    // command was given.
    const uint i = m_sprites->currentPalette();
    const QString file = QPrompt::getOpenFileName(mainWindow(), text(UiText::PalEditOpenPalette),
                                                  startDir(), readFilter());
    if (file.isEmpty())
        return;
    showSpriteEditor();
    // The file is read into a local buffer first, so a failed read leaves the archive's palette as
    // it was.
    QRGBPal colors;
    QString error;
    if (!m_sprites->loadPalette(file, colors.bytes(), &error)) {
        QString message = tr("Could not read %1").arg(QDir::toNativeSeparators(file));
        if (!error.isEmpty())
            message += QLatin1Char('\n') + error;
        QPrompt::warning(mainWindow(), text(UiText::PalEditOpenPalette), message);
        return;
    }
    m_sprites->setPaletteData(i, colors.bytes());
    // Called directly, since the bar would report nothing for an unchanged position. It also
    // resets the grid's history, so the grid's undo can't bring back the colours from before the
    // file.
    selPosChanged(int(i));
}

void QPalettesEditor::save()
{
    if (!hasCurrentPalette())
        return;
    const uint i = m_sprites->currentPalette();
    const QString file = getSaveFileName(mainWindow(), text(UiText::PalEditSaveCurrentPalette),
                                         startDir(), writeFilter());
    if (file.isEmpty())
        return;
    // With one palette there is no range to choose.
    SaveItemValues range;
    if (m_sprites->paletteCount() > 1) {
        // The proposed group comes from m_info, which writeInfo() keeps in step with edits in the
        // spin box.
        SaveItem dialog(mainWindow(), quint16(m_info.group));
        if (QPrompt::exec(&dialog) != QDialog::Accepted)
            return;
        range = dialog.values();
    }

    QStringList unwritten;
    // Only this choice writes under exactly the name picked; for a range that name serves as a
    // pattern.
    if (range.range == SaveItemValues::Current) {
        if (!m_sprites->savePalette(i, file))
            unwritten << file;
    } else {
        const QFileInfo chosen(file);
        // Picking /x/red.act gives /x/red_S.act for a palette whose stem is S. completeBaseName()
        // cuts only the last suffix, so red.v2.act becomes red.v2_S.act.
        const QString stem = chosen.absolutePath() + QLatin1Char('/') + chosen.completeBaseName() + QLatin1Char('_');
        // Collected before anything is written, so that one question can cover all files. The keys
        // are palette indices and QMap walks them in ascending order, which keeps the progress
        // value rising.
        QMap<int, QString> targets;
        bool existing = false;
        const QStringList stems = m_sprites->paletteStems();
        for (int k = 0; k < m_sprites->paletteCount(); ++k) {
            const PaletteInfo info = m_sprites->paletteInfo(uint(k));
            if (!inRange(range, quint16(info.group), quint16(info.number)))
                continue;
            const QString name = stem + stems.at(k) + QLatin1Char('.') + chosen.suffix();
            targets.insert(k, name);
            existing = existing || QFileInfo::exists(name);
        }
        // The save dialog knew only the picked name, not the derived ones, so replacing those has
        // to be asked about here. No is the default, and any answer but Yes leaves before the
        // first write.
        if (existing
            && QPrompt::question(mainWindow(), text(UiText::PalEditSaveCurrentPalette),
                                 tr("Some of the palette files exist already in %1. Do you want to replace them?")
                                     .arg(QDir::toNativeSeparators(chosen.absolutePath())),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
                   != QMessageBox::Yes)
            return;
        QInterface* controller = QInterface::instance();
        QProgress progress(mainWindow(), tr("Saving palettes..."), controller->taskbar());
        // The scale is the whole palette list, not the number of targets: with palettes 2 and 7 of
        // 10 chosen, the value goes from 0 to 3 and then 8.
        progress.setRange(0, m_sprites->paletteCount());
        progress.setValue(0);
        SaveBatch batch;
        for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
            if (!m_sprites->savePalette(uint(it.key()), it.value()))
                unwritten << it.value();
            // A false result ends the loop early; commit() below still runs for the files handled
            // up to then.
            if (!progress.setValue(it.key() + 1))
                break;
        }
        // Files can fail at two points, in savePalette() or in the commit, and both lists go into
        // the one message at the end.
        QStringList failed;
        batch.commit(&failed);
        unwritten << failed;
    }
    if (!unwritten.isEmpty())
        QPrompt::critical(mainWindow(), text(UiText::PalEditSaveCurrentPalette),
                          tr("Could not write %1").arg(nativeFileList(unwritten)));
}

void QPalettesEditor::advanced()
{
    showSpriteEditor();
    QSpritesEditor* editor = spriteEditor();
    PalEditor dialog(mainWindow(), m_project);
    if (editor)
        connect(&dialog, &PalEditor::setSprite, editor, &QSpritesEditor::setSprite);
    connect(&dialog, &PalEditor::setPalette, this, &QPalettesEditor::setPalette);

    // Read after showSpriteEditor(), which may have changed the current palette, and kept for the
    // write at the end: the edited colours belong to this palette even if another becomes current
    // while the dialog is open.
    const uint i = m_sprites ? m_sprites->currentPalette() : 0;
    const uchar* shown = hasCurrentPalette() ? m_sprites->paletteData(i) : nullptr;
    const bool current = shown != nullptr;
    QRGBPal colors;
    // A copy of its own, because the dialog's signals can change the archive while it runs and the
    // pointer into it need not stay valid.
    if (current)
        std::memcpy(colors.bytes(), shown, QRGBPal::Bytes);
    QImage image;
    if (m_sprites && m_sprites->index() < uint(m_sprites->count()))
        image = m_sprites->image(m_sprites->index(), -1);
    dialog.setImageAndPalette(current ? &colors : nullptr, image);

    // The count is checked again since the list may have changed during the dialog. If no palette
    // was handed in, there is none to write back to, even after Accepted.
    if (QPrompt::exec(&dialog) != QDialog::Accepted || !current || i >= uint(m_sprites->paletteCount()))
        return;
    QRGBPal edited;
    dialog.palette(&edited);
    // Like a grid edit: a linked palette gets colours of its own, and the
    // palette it was linked to keeps its colours.
    m_sprites->setPaletteData(i, edited.bytes());
    definePos(int(i));
}

// Runs while the advanced editor is still open, through the connection made in advanced(). A
// palette already stored under the chosen group and number is overwritten, so no second one with
// the same pair arises.
void QPalettesEditor::setPalette(QRGBPal* palette)
{
    if (!palette || !m_sprites)
        return;
    AddSom dialog(mainWindow(), false);
    if (QPrompt::exec(&dialog) == QDialog::Accepted) {
        const AddSomValues values = dialog.values();
        const int found = m_sprites->findPalette(0, qint16(values.group), qint16(values.first));
        // A new palette goes to the end of the list, so the existing ones keep their indices;
        // advanced() relies on that for the index it holds.
        if (found >= 0)
            m_sprites->setPaletteData(uint(found), palette->bytes());
        else
            storePalette(*m_sprites, m_sprites->paletteCount(), palette->bytes(), values.group, values.first);
    }
    updateSelRange();
    // If the overwritten palette is the current one, the grid still holds its old colours, and the
    // next edit would write them back; showing it afresh prevents that.
    definePos(int(m_sprites->currentPalette()));
}
