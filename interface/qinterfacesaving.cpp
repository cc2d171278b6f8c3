// The controller's answers to a project's questions while it saves, and the
// File menu's Save and Save as with the optional character palette files.

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "interface/bases/qinterfaceeditor.h"
#include "interface/qinterface.h"
#include "project/qproject.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>

namespace {
const quint32 Sff101 = 0x01000100;
const quint32 Sff201 = 0x02000100;

bool askSavePalettes()
{
    QMugenModel* config = QMugenModel::instance();
    return config && config->value(QStringLiteral("ask_save_palettes")).toBool();
}

bool offersPalettes(QProject* project)
{
    return project->type() == QProjectType::Character && project->sprites.version() == Sff101 && askSavePalettes();
}

// Names the files the project's last writes could not write, in a warning
// or, with offerSaveAs, in a question whose Yes runs Save as; true on Yes.
// A failure its own message told is the whole answer: nothing more is said.
bool tellUnwritten(QWidget* window, QProject* project, bool offerSaveAs)
{
    const QStringList untold = project->untoldWrites();
    if (untold.isEmpty())
        return false;
    const QString files = nativeFileList(untold);
    if (!offerSaveAs) {
        QPrompt::warning(window, QInterface::tr("Save"), QInterface::tr("Could not write %1").arg(files));
        return false;
    }
    return QPrompt::question(window, QInterface::tr("Save"),
                             QInterface::tr("Could not write %1\nDo you want to save the project under another name?")
                                 .arg(files),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
           == QMessageBox::Yes;
}

// Asks whether parts whose definition entries name other files than their
// own are written there (Yes), named by their own files again (No), or the
// Save is cancelled.
QMessageBox::StandardButton askRenamedParts(QWidget* window, QProject* project,
                                            const QList<QProject::RenamedPart>& parts)
{
    const QDir folder(QFileInfo(project->definitions()->fileName()).absolutePath());
    QStringList lines;
    for (const QProject::RenamedPart& part : parts) {
        // A state entry is told by its key: several keys may name one file.
        const QString entry = part.key.isEmpty() ? part.entry : QStringLiteral("%1 = %2").arg(part.key, part.entry);
        QString line = QInterface::tr("%1, kept in %2")
                           .arg(entry, QDir::toNativeSeparators(folder.relativeFilePath(part.own)));
        if (!part.ownKeys.isEmpty())
            line += QLatin1Char(' ')
                    + QInterface::tr("(which %1 still names: Yes writes it under both names)")
                          .arg(part.ownKeys.join(QStringLiteral(", ")));
        if (QFileInfo::exists(part.named))
            line += QLatin1Char(' ') + QInterface::tr("(%1 exists and will be replaced)").arg(part.entry);
        lines << line;
    }
    return QPrompt::question(
        window, QInterface::tr("Save"),
        QInterface::tr("The definition names other files than the ones these parts are kept in:\n%1\nDo you want "
                       "to save them under the names the definition gives? Choose No to name their own files in the "
                       "definition again, or Cancel to stop saving.")
            .arg(lines.join(QLatin1Char('\n'))),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
}

// Palettes left out of their files keep the archive modified, so closing
// asks and the next Save asks again.
void keepPalettesUnsaved(QProject* project)
{
    if (project->changedPalettes().isEmpty())
        return;
    project->sprites.setModified(true);
    QInterface::instance()->updateEditorName();
}
}  // namespace

quint32 QInterface::spritesVersionToSave(quint32 version)
{
    const Services& made = services();
    // Without the version dialog nothing can be chosen: the answer is "cancelled".
    return made.spritesVersion ? made.spritesVersion(m_window, version) : 0;
}

bool QInterface::canSave(QProject* project, QProjectFile kind, quint32 version)
{
    if (!project)
        return false;
    auto refuse = [this](const QString& title, const QString& text) {
        QPrompt::warning(m_window, title, text, QMessageBox::Ok, QMessageBox::Ok);
        return false;
    };
    switch (kind) {
    case QProjectFile::Animations:
        if (project->animations.count() != 0)
            return true;
        return refuse(tr("Save AIR"), tr("You can't save an empty AIR because M.U.G.E.N. will not open it."));
    case QProjectFile::Sounds:
        if (project->sounds.count() != 0)
            return true;
        return refuse(tr("Save SND"), tr("You can't save an empty SND because M.U.G.E.N. will not open it."));
    case QProjectFile::Sprites: {
        QSprites& sprites = project->sprites;
        if (sprites.count() == 0)
            return refuse(tr("Save Sprites"), tr("You can't save an empty SFF because M.U.G.E.N. will not open it."));
        if (version == Sff201) {
            // An SFF 2.01 of true-colour sprites needs no palette.
            bool indexed = false;
            for (int i = 0; i < sprites.count() && !indexed; ++i)
                indexed = sprites.size(uint(i)).imageFormat() == QImage::Format_Indexed8;
            if (!indexed)
                return true;
        }
        if (sprites.paletteCount() != 0)
            return true;
        return refuse(tr("Save SFF"), tr("You can't save this SFF without palettes."));
    }
    default:
        return true;
    }
}

QString QInterface::saveFileName(QProjectFile kind, QString folder)
{
    struct Question
    {
        int textId;  // -1: the project's own caption
        int filter;
    };
    static const Question questions[] = {{-1, 3},
                                         {UiText::SpriteSave, 4},
                                         {UiText::AnimationSave, 1},
                                         {UiText::CommandsSave, 2},
                                         {UiText::StatesSave, 0},
                                         {UiText::SoundSave, 5}};
    const int i = int(kind);
    if (i < 0 || i > 5)
        return QString();
    const QString caption = questions[i].textId < 0 ? tr("Save project") : texts()->text(uint(questions[i].textId));
    return QPrompt::getSaveFileName(m_window, caption, folder, QLatin1String(fileFilters[questions[i].filter]));
}

bool QInterface::answerPlan(CopyPlan& plan, bool askOutside)
{
    const QStringList outside = askOutside ? plan.outsideNames() : QStringList();
    if (!outside.isEmpty()) {
        switch (QPrompt::question(
            m_window, tr("Save as"),
            tr("The definition names files outside the new folder:\n%1\nDo you want to copy them into the new "
               "folder? Choose No to have the new definition name them where they are, or Cancel to stop saving.")
                .arg(outside.join(QLatin1Char('\n'))),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)) {
        case QMessageBox::Yes:
            plan.moveInside();
            break;
        case QMessageBox::No:
            plan.keepOutside();
            break;
        default:
            return false;
        }
    }
    for (const CopyPlan::SharedPalettes& shared : plan.sharedPalettes()) {
        QStringList numbers, palettes;
        for (int number : shared.edited) {
            numbers << QStringLiteral("1,%1").arg(number);
            palettes << tr("Palette 1,%1").arg(number);
        }
        bool chosen = false;
        const QString palette = QPrompt::getItem(
            m_window, tr("Save"),
            tr("The definition names one file, %1, for palettes %2, and they were edited differently. Which one "
               "should the file hold?")
                .arg(plan.items.at(shared.item).names.value(0), numbers.join(QStringLiteral(", "))),
            palettes, 0, false, &chosen);
        if (!chosen || !palettes.contains(palette))
            return false;
        plan.items[shared.item].palette = shared.edited.at(int(palettes.indexOf(palette)));
    }
    return true;
}

bool QInterface::askPalettes(int titleId)
{
    const QString question =
        tr("Do you want to save the palettes of the group 1 based on the definitions (palette 1,x = palx in "
           "DEF)?\nChoose No to ignore palettes.");
    return QPrompt::question(m_window, texts()->text(uint(titleId)), question, QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No)
           == QMessageBox::Yes;
}

bool QInterface::mayWriteOver(QProject* project, QProjectFile kind, int index)
{
    if (!project || !project->partChangedOnDisk(kind, index))
        return true;
    return mayWriteOverParts(project, {{kind, index}});
}

bool QInterface::mayWriteOverParts(QProject* project, const QList<QProjectPart>& parts)
{
    if (parts.isEmpty())
        return true;
    const QDir folder(QFileInfo(project->definitions()->fileName()).absolutePath());
    QStringList files;
    for (const QProjectPart& part : parts)
        files << QDir::toNativeSeparators(folder.relativeFilePath(project->partFile(part.kind, part.index)));
    const QMessageBox::StandardButton answer = QPrompt::question(
        m_window, tr("Save"),
        tr("These files changed on disk since this project last read or wrote them:\n%1\nDo you want to read "
           "them again? Choose Yes to reload them, which drops this project's unsaved changes to them, No to write "
           "over them, or Cancel to stop saving.")
            .arg(files.join(QLatin1Char('\n'))),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    // The editors let go of what they show and are bound again, as after Load backup.
    const bool shown = project == m_project;
    QInterfaceEditor* current = m_editors.value(m_currentEditor);
    if (shown && current)
        current->deactivate();
    for (const QProjectPart& part : parts)
        project->reloadPart(part.kind, part.index);
    if (shown) {
        projectChanged();
        updateEditorName();
    }
    return true;
}

void QInterface::fileSave()
{
    QProject* project = m_project;
    if (!project)
        return;
    // A part renamed in the definition goes where the definition says, or
    // the definition names its file again: never a file this Save leaves unwritten.
    QList<QProject::RenamedPart> underNamedFiles = project->renamedParts();
    if (!underNamedFiles.isEmpty()) {
        switch (askRenamedParts(m_window, project, underNamedFiles)) {
        case QMessageBox::Yes:
            break;
        case QMessageBox::No:
            project->nameOwnFiles(underNamedFiles);
            underNamedFiles.clear();
            break;
        default:
            return;
        }
    }
    if (!project->saveUnderNamedFiles(underNamedFiles)) {
        if (project->saveCancelled())
            return;
        // A write that failed is named before Save as is offered; a project
        // never saved goes to Save as at once.
        if (project->failedWrites().isEmpty() || tellUnwritten(m_window, project, true))
            fileSaveAs();
        return;
    }
    // A 1.01 character keeps its palettes only in the files the definition
    // names: asked for only when one of them changed.
    if (!offersPalettes(project) || project->changedPalettes().isEmpty())
        return;
    const auto answer = [this](CopyPlan& plan) { return answerPlan(plan, false); };
    if (askPalettes(UiText::PaletteSaveAs) && !project->savePalettes(answer) && !project->failedWrites().isEmpty())
        tellUnwritten(m_window, project, false);
    keepPalettesUnsaved(project);
}

void QInterface::fileSaveAs()
{
    QProject* project = m_project;
    if (!project)
        return;
    const QString folder = project->paths.value(QStringLiteral("proj_path"));
    const QString path = saveFileName(QProjectFile::Definitions, folder);
    if (path.isEmpty())
        return;
    const bool utf8 = askSaveUtf8();
    // A copy in a new folder needs every palette file its definition names:
    // written without asking.
    const bool saved = project->saveAllAs(path, utf8, askSavePalettes(),
                                          [this](CopyPlan& plan) { return answerPlan(plan, true); });
    if (project->saveAsCancelled())
        return;
    updateLoadBackup();
    showTabNames();
    if (!saved) {
        if (!project->refusedPlan().isEmpty())
            QPrompt::warning(m_window, tr("Save"), project->refusedPlan());
        else
            tellUnwritten(m_window, project, false);
        return;
    }
    const QStringList refused = project->refusedParts();
    if (!refused.isEmpty())
        QPrompt::warning(m_window, tr("Save"),
                         tr("Saved as %1 without %2, which could not be saved.")
                             .arg(QDir::toNativeSeparators(path), refused.join(QStringLiteral(", "))));
    keepPalettesUnsaved(project);
}
