// The sprite editor's operations on the archive as a whole: New, Open, Save
// and Save as of the SFF file, export to and import from a description
// file, and the import of sprites from another open project.

#include "core/base/helpers.h"
#include "core/base/qprogress.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/sprites/dialogs/archive/sprimport.h"
#include "editors/sprites/editor/qspriteseditor.h"
#include "editors/sprites/dialogs/groups/expdlg.h"
#include "editors/sprites/workspace/qanimspriteworkspace.h"
#include "media/render/qsprrender.h"
#include "sprites/qsprites.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>

namespace {
using editorcontext::mainWindow;
using editorcontext::text;
using editorcontext::withProgress;

const char* const SpritesFilter = "Sprites (*.sff)";
}  // namespace

bool QSpritesEditor::isCharacter() const
{
    // The answer is handed to the archive's load and save calls, so it must be taken from the
    // project being loaded or saved. With no project bound it is false.
    return m_project && m_project->type() == QProjectType::Character;
}

// Holds the renderer while the ranges are set again, so it does not draw from a list that has just
// been replaced. It selects no sprite: the callers follow it with definePos().
void QSpritesEditor::showRebuilt()
{
    QSprRender* view = renderer();
    if (view)
        view->setSuspended(true);
    updateSelRange();
    if (view)
        view->setSuspended(false);
}

void QSpritesEditor::clear()
{
    // The question about unsaved changes comes before anything is touched, so a refusal leaves the
    // archive and the view as they were.
    if (!m_sprites || !confirmDiscard(m_project))
        return;
    makeCurrent();
    // The renderer drops its picture before the palettes and sprites it was drawn from are
    // removed.
    if (QSprRender* view = renderer())
        view->clear();
    m_sprites->clearPalettes();
    m_sprites->clear();
    // The count is now 0, so this refresh also switches off the commands that need a current
    // sprite.
    updateSelRange();
    updateSel();
}

void QSpritesEditor::open()
{
    if (!m_sprites || !confirmDiscard(m_project))
        return;
    const QString file = QPrompt::getOpenFileName(mainWindow(), text(UiText::SpriteOpen),
                                                  m_project->paths.value(QStringLiteral("proj_path")),
                                                  QLatin1String(SpritesFilter));
    // An empty name means the file dialog was cancelled. The old archive is still whole, because
    // loading starts only after this point.
    if (file.isEmpty())
        return;
    makeCurrent();
    withProgress(m_sprites.data(), tr("Loading sprites..."), [&] { m_sprites->loadSff(file, isCharacter(), false); });
    showRebuilt();
    // The index left from the previous archive means nothing in the new one, so browsing starts at
    // the first sprite.
    definePos(0);
}

void QSpritesEditor::save()
{
    if (!m_sprites)
        return;
    const QString path = m_sprites->path();
    // An archive that was never saved, or whose file has since gone from the disk, has nothing to
    // write over, so a name is asked for instead.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        saveAs();
        return;
    }
    QInterface* controller = QInterface::instance();
    // The second question is asked only when the first allows the save. Either refusal returns
    // before anything is written.
    if (!controller->canSave(m_project, QProjectFile::Sprites, m_sprites->version())
        || !controller->mayWriteOver(m_project, QProjectFile::Sprites, 0))
        return;
    makeCurrent();
    bool saved = false;
    // The lambda writes its result to the local variable by reference; it starts as false, so a
    // save that does not report success is handled as a failure.
    withProgress(m_sprites.data(), tr("Saving sprites..."), [&] { saved = m_sprites->saveIfExists(isCharacter()); });
    if (!saved) {
        // The file on disk is as it was; the archive still holds what was not written.
        m_sprites->setModified(true);
        QPrompt::critical(mainWindow(), text(UiText::SpriteSave),
                          tr("Could not write %1").arg(QDir::toNativeSeparators(path)));
    }
    controller->updateEditorName();
    // Shows the current sprite again, as its displayed data may have changed with the save.
    selPosChanged(int(m_sprites->index()));
}

void QSpritesEditor::saveAs()
{
    if (!m_sprites)
        return;
    QInterface* controller = QInterface::instance();
    const quint32 version = controller->spritesVersionToSave(m_project->spritesVersionOffered());
    // A version of 0 means that none was chosen. This is settled before the file dialog, so the
    // user is not asked for a name in vain.
    if (version == 0 || !controller->canSave(m_project, QProjectFile::Sprites, version))
        return;
    makeCurrent();
    const QString file = getSaveFileName(mainWindow(), text(UiText::SpriteSave),
                                         m_project->paths.value(QStringLiteral("proj_path")),
                                         QLatin1String(SpritesFilter));
    if (file.isEmpty())
        return;
    // The version and path are noted before saving, because the save can replace both: the version
    // is needed to go back after a failure, and the old path to tell the project which file was
    // renamed.
    const quint32 previous = m_sprites->version();
    const QString previousFile = m_sprites->path();
    bool saved = false;
    withProgress(m_sprites.data(), tr("Saving sprites..."), [&] { saved = m_sprites->saveSff(file, isCharacter(), version, true, false); });
    if (!saved) {
        // Nothing was written in that version: the archive stays what it was on disk.
        m_sprites->setVersion(previous);
        m_sprites->setModified(true);
        QPrompt::critical(mainWindow(), text(UiText::SpriteSave),
                          tr("Could not write %1").arg(QDir::toNativeSeparators(file)));
    }
    m_project->partRenamed(QProjectFile::Sprites, 0, previousFile);
    controller->setStatusText(2, QAnimSpriteWorkspace::versionText(m_sprites->version()));
    controller->updateEditorName();
    selPosChanged(int(m_sprites->index()));
}

void QSpritesEditor::fileExport()
{
    if (!m_sprites)
        return;
    ExpDlgValues values;
    // Fills the values along with returning the name; an empty name means the export was
    // cancelled.
    const QString file = askExport(UiText::SpriteExport, startDir(),
                                   QLatin1String(fileFilters[7]) + QStringLiteral(";;Elecbyte SprMaker 2 (*.def)"), values);
    if (file.isEmpty())
        return;
    // The folder is remembered before the export runs, so the next dialog opens there even if
    // writing fails.
    m_project->setPath(QStringLiteral("spr_path"), QFileInfo(file).absolutePath());
    bool written = false;
    withProgress(m_sprites.data(), tr("Exporting sprites..."), [&] {
        // Both forms report success the same way, so one message below serves the whole archive
        // and a single group.
        written = values.all ? m_sprites->exportSprites(file) : m_sprites->exportGroup(values.group, file);
    });
    if (!written)
        QPrompt::critical(mainWindow(), text(UiText::SpriteExport),
                          tr("Could not write %1").arg(QDir::toNativeSeparators(file)));
}

void QSpritesEditor::fileImport()
{
    if (!m_sprites)
        return;
    const QString file = QPrompt::getOpenFileName(mainWindow(), text(UiText::SpriteImport),
                                                  startDir(), QLatin1String(fileFilters[7]));
    if (file.isEmpty())
        return;
    m_project->setPath(QStringLiteral("spr_path"), QFileInfo(file).absolutePath());
    makeCurrent();
    // The count and index are noted before the import, as both may change during it; they decide
    // below what to show.
    const int before = m_sprites->count();
    const uint current = m_sprites->index();
    // Imported sprites go after the current one: with index 4 they start at 5, and in an empty
    // archive at 0.
    const int at = before == 0 ? 0 : int(current) + 1;
    QString refusal;
    withProgress(m_sprites.data(), tr("Importing sprites..."), [&] { refusal = m_sprites->importSprites(file, at); });
    // A refusal does not end the method, because some sprites may have been added before it. The
    // count below tells whether any were.
    if (!refusal.isEmpty())
        QPrompt::warning(mainWindow(), text(UiText::SpriteImport), refusal);
    showRebuilt();
    // The first imported sprite becomes current; with nothing imported the current one stays.
    if (m_sprites->count() > before)
        definePos(at);
    else
        definePos(int(current));
}

void QSpritesEditor::projImport()
{
    if (!m_sprites)
        return;
    if (!anotherProjectOpen())
        return;
    makeCurrent();
    sprimport dialog(mainWindow());
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const SprImportOptions options = dialog.options();
    // The source must differ from the target: the loop below adds rows to the target while it
    // counts through the source, so with one archive for both the end would keep moving away.
    if (!options.project || options.project == m_project)
        return;
    QSprites& source = options.project->sprites;
    QSprites& target = *m_sprites;
    const int first = target.count();
    // Each filter applies only when its option is on, and both ends of a range belong to it. With
    // groups 0 to 199 and numbers 0 to 0, sprite 150,0 is taken while 200,0 and 150,1 are not.
    const auto chosen = [&](const SpriteInfo& info) {
        return !(options.byGroup && (info.group < options.grpFrom || info.group > options.grpTo))
               && !(options.onlyIdx && (info.number < options.idxFrom || info.number > options.idxTo));
    };
    // Gives the group a sprite will have in the target. With an added value of 100, group 5
    // becomes 105; without adding, each chosen sprite gets group 100. The sum is cut to 16 bits,
    // so 65530 plus 10 gives 4.
    const auto groupOf = [&](const SpriteInfo& info) {
        return options.reNum ? quint16(options.add ? info.group + options.addVal : options.addVal) : info.group;
    };
    // The pairs are checked with their new group and before the macro opens, so a No leaves the
    // target unchanged.
    QStringList taken;
    for (int i = 0; i < source.count(); ++i) {
        const SpriteInfo info = source.info(uint(i));
        if (chosen(info) && target.find(0, groupOf(info), info.number) >= 0)
            taken << QStringLiteral("%1,%2").arg(uint(groupOf(info))).arg(uint(info.number));
    }
    if (!mayAddTakenSprites(taken, UiText::SpriteImportFromAnotherProject))
        return;

    target.beginMacro(QStringLiteral("importProj"));
    for (int i = 0; i < source.count(); ++i) {
        const SpriteInfo info = source.info(uint(i));
        if (!chosen(info))
            continue;
        // A sprite whose image does not decode would come out as an empty row, written as a link to sprite 0.
        QImage picture = source.image(uint(i), -1);
        if (picture.isNull())
            continue;
        // The count before the insertion is the index of the new row, since insert() adds it at
        // the end.
        const uint row = uint(target.count());
        target.insert();
        SpriteInfo copied = info;
        copied.group = groupOf(info);
        // The image makes the new row its owner.
        copied.own = target.info(row).own;
        // The link and palette are indexes into the source archive and would point at unrelated
        // entries in the target, so they are reset.
        copied.link = 0;
        copied.palette = 0;
        // The description goes in before the image. The other way round, the zeroed palette would
        // overwrite the one the image change has just assigned.
        target.changeInfo(row, copied);
        target.changeImage(row, picture, options.paletteMode, false, quint16(options.palGroup),
                           quint16(options.palIndex));
    }
    target.endMacro();

    // Counted from the growth of the target, so sprites left out by the filters or by a failed
    // decode are not reported as imported.
    const int imported = target.count() - first;
    if (imported > 0) {
        showRebuilt();
        // The new rows follow the old ones, so the old count is the index of the first imported
        // sprite.
        definePos(first);
        QPrompt::information(mainWindow(), text(UiText::SpriteImport),
                             tr("%n sprite(s) were imported!", nullptr, imported),
                             QMessageBox::Ok);
    } else {
        QPrompt::information(mainWindow(), text(UiText::SpriteImport), tr("No sprite imported!"), QMessageBox::Ok);
    }
}
