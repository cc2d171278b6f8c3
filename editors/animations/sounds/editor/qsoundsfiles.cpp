// The sound editor's files: a new archive, opening and saving SND files,
// adding WAV files as sounds, replacing and saving samples, sound lists
// and the copy of sounds from another open project.

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprogress.h"
#include "core/base/qprompt.h"
#include "core/base/qtranslationunit.h"
#include "interface/editorcontext.h"
#include "interface/qinterface.h"
#include "project/qproject.h"
#include "editors/sprites/dialogs/groups/expdlg.h"
#include "editors/sprites/dialogs/archive/tabimport.h"
#include "editors/animations/sounds/editor/qsoundseditor.h"
#include "editors/sprites/dialogs/addsom.h"
#include "editors/sprites/dialogs/groups/saveitem.h"
#include "media/sounds/qsounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>

namespace {
using editorcontext::mainWindow;
using editorcontext::text;
using editorcontext::withProgress;

// These filters have to stay plain ASCII, because they are wrapped in QLatin1String, which would
// misread UTF-8 text.
const char* const SoundsFilter = "Sounds (*.snd)";
const char* const WavFilter = "WAVEform Audio Format (*.wav)";
const char* const ListFilter = "Parvane Export (*.pve)";


}  // namespace

// Reads the "snd_path" entry that rememberFolder writes. The dialogs for WAV files and lists start
// here, while those for the SND archive start in "proj_path".
QString QSoundsEditor::soundDir() const
{
    return QProject::startFolder(m_project, "snd_path");
}

// Takes the chosen file, not its folder: "/a/b/x.wav" stores "/a/b".
void QSoundsEditor::rememberFolder(const QString& file)
{
    if (m_project)
        m_project->setPath(QStringLiteral("snd_path"), QFileInfo(file).absolutePath());
}

// An empty list means that nothing failed and shows nothing, so callers may pass their list of
// failures without testing it.
void QSoundsEditor::warnWrite(int captionId, const QStringList& files)
{
    if (!files.isEmpty())
        QPrompt::warning(mainWindow(), text(uint(captionId)), tr("Could not write %1").arg(nativeFileList(files)),
                         QMessageBox::Ok);
}

void QSoundsEditor::clear()
{
    // The question comes before anything is changed, so declining leaves the sounds and the
    // selection alone.
    if (!m_sounds || !confirmDiscard(m_project))
        return;
    makeCurrent();
    m_sounds->clear();
    updateSelRange();
    definePos(m_sounds->current);
}

void QSoundsEditor::open()
{
    if (!m_sounds || !confirmDiscard(m_project))
        return;
    const QString file = QPrompt::getOpenFileName(mainWindow(), text(UiText::SoundOpen),
                                                  m_project->paths.value(QStringLiteral("proj_path")),
                                                  QLatin1String(SoundsFilter));
    if (file.isEmpty())
        return;
    makeCurrent();
    bool loaded = false;
    withProgress(m_sounds.data(), tr("Loading sounds..."), [&] { loaded = m_sounds->load(file, false); });
    // A failed or cancelled load left the sounds as they were.
    updateSelRange();
    // A loaded archive starts at its first sound; otherwise the position stays where it was.
    definePos(loaded ? 0 : m_sounds->current);
}

void QSoundsEditor::save()
{
    if (!m_sounds)
        return;
    const QString path = m_sounds->fileName;
    // Without a file name, or when the file is no longer on disk, the user is asked for a name
    // instead.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        saveAs();
        return;
    }
    QInterface* controller = QInterface::instance();
    // Both checks come before the write. saveAs makes only the first one, since its file dialog
    // asks about replacing the chosen file.
    if (!controller->canSave(m_project, QProjectFile::Sounds, 0)
        || !controller->mayWriteOver(m_project, QProjectFile::Sounds, 0))
        return;
    makeCurrent();
    bool saved = false;
    withProgress(m_sounds.data(), tr("Saving sounds..."), [&] { saved = m_sounds->save(path, false); });
    if (!saved)
        warnWrite(UiText::SoundSave, {path});
    // Also runs after a failed save, so that the title and the panel show the state the archive is
    // really in.
    controller->updateEditorName();
    selPosChanged(m_sounds->current);
}

void QSoundsEditor::saveAs()
{
    if (!m_sounds)
        return;
    QInterface* controller = QInterface::instance();
    if (!controller->canSave(m_project, QProjectFile::Sounds, 0))
        return;
    makeCurrent();
    const QString file = getSaveFileName(mainWindow(), text(UiText::SoundSave),
                                         m_project->paths.value(QStringLiteral("proj_path")),
                                         QLatin1String(SoundsFilter));
    if (file.isEmpty())
        return;
    // Kept before saving, because the save may change fileName, and partRenamed needs the name the
    // part had until then.
    const QString previousFile = m_sounds->fileName;
    bool saved = false;
    withProgress(m_sounds.data(), tr("Saving sounds..."), [&] { saved = m_sounds->save(file, false); });
    if (!saved)
        warnWrite(UiText::SoundSave, {file});
    m_project->partRenamed(QProjectFile::Sounds, 0, previousFile);
    controller->updateEditorName();
    selPosChanged(m_sounds->current);
}

void QSoundsEditor::add()
{
    if (!m_sounds)
        return;
    const QStringList files =
        QPrompt::getOpenFileNames(mainWindow(), text(UiText::SoundAdd), soundDir(), QLatin1String(WavFilter));
    if (files.isEmpty())
        return;
    makeCurrent();
    rememberFolder(files.first());

    AddSom dialog(mainWindow(), true);
    // New sounds go right after the current one: with current 4 they start at 5, and in an empty
    // archive at 0.
    const int start = m_sounds->count() == 0 ? 0 : m_sounds->current + 1;
    bool numbered = false;
    AddSomValues values;
    // Cancelling this dialog does not cancel the adding: the files still go in, numbered from 0,
    // just as when the setting turns the dialog off.
    if (QMugenModel::setting("show_addsound_dialog").toBool() && QPrompt::exec(&dialog) == QDialog::Accepted) {
        numbered = true;
        values = dialog.values();
    }

    QStringList skipped;
    QStringList notWave;
    QStringList refused;
    QStringList warnings;
    int added = 0;
    // The macro groups all insertions into one undo step. The loop skips bad files with continue
    // and never returns, so endMacro is always reached.
    m_sounds->beginMacro(QStringLiteral("add"));
    for (const QString& file : files) {
        // A file that does not read adds nothing: a sound without a sample would be written empty.
        const FileRead read = readRegularFile(file, FileKind::Media);
        if (!read.refusal.isEmpty()) {
            refused.append(read.refusal);
            continue;
        }
        const QByteArray& bytes = read.bytes;
        if (bytes.isEmpty()) {
            skipped.append(file);
            continue;
        }
        // The check can sort a file into more than one list; only taken() decides whether it is
        // added, and a file that is taken may still bring a warning.
        const QSounds::SampleCheck check = QSounds::checkSample(file, bytes);
        if (check.notWave)
            notWave.append(file);
        if (!check.refusal.isEmpty())
            refused.append(check.refusal);
        if (!check.taken())
            continue;
        if (!check.warning.isEmpty())
            warnings.append(check.warning);
        // Counts added sounds, not files, so a rejected file leaves no gap. With start 5 and the
        // second of three files rejected, the first goes to 5 and the third to 6.
        const int at = start + added;
        m_sounds->insert(at);
        m_sounds->setSampleData(at, bytes);
        // Read back from the new row, so that whatever is not set below keeps the value the
        // insertion gave it; without the dialog that includes the group.
        SoundInfo info = m_sounds->group(at);
        if (numbered) {
            info.group = values.group;
            info.number = values.number(added);
        } else {
            info.number = quint16(added);
        }
        m_sounds->changeInfo(at, info);
        ++added;
    }
    m_sounds->endMacro();

    updateSelRange();
    // Selects the last sound added: start 5 with two added gives 6. If none was added, the
    // position stays.
    definePos(added > 0 ? start + added - 1 : m_sounds->current);
    // Problems are gathered into one message after the loop, separated by blank lines, so that a
    // long selection does not raise a box for each file.
    QStringList refusals = refused;
    if (!skipped.isEmpty())
        refusals << tr("Could not read %1").arg(nativeFileList(skipped));
    if (!notWave.isEmpty())
        refusals << QSounds::notWaveMessage(notWave);
    refusals << warnings;
    if (!refusals.isEmpty())
        QPrompt::warning(mainWindow(), text(UiText::SoundAdd), refusals.join(QLatin1String("\n\n")), QMessageBox::Ok);
}

void QSoundsEditor::openWav()
{
    if (!hasCurrentSound())
        return;
    // Kept so that the replacement and the refresh at the end use the index that was current when
    // the command began.
    const int i = m_sounds->current;
    const QString file = QPrompt::getOpenFileName(mainWindow(), text(UiText::SoundChangeWav),
                                                  soundDir(), QLatin1String(WavFilter));
    if (file.isEmpty())
        return;
    makeCurrent();
    rememberFolder(file);
    QSounds::SampleCheck check;
    const bool taken = m_sounds->replaceSample(i, file, &check);
    // The order matters: a sample that was taken has at most a warning, and an empty one shows no
    // box. Of those not taken, a file that is not a WAV is named first, and an empty refusal
    // stands for a file that could not be read.
    const QString told = taken                     ? check.warning
                         : check.notWave           ? QSounds::notWaveMessage({file})
                         : check.refusal.isEmpty() ? tr("Could not read %1").arg(QDir::toNativeSeparators(file))
                                                   : check.refusal;
    if (!told.isEmpty())
        QPrompt::warning(mainWindow(), text(UiText::SoundChangeWav), told, QMessageBox::Ok);
    selPosChanged(i);
}

// "/s/hit.wav" gives "/s/hit_", and saveWav makes "/s/hit_5-2.wav" of it for group 5, number 2.
// Only the last suffix is dropped, so "a.b.wav" gives "a.b_" after the folder.
QString QSoundsEditor::samplePrefix(const QString& chosen)
{
    const QFileInfo info(chosen);
    return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('_');
}

void QSoundsEditor::saveWav()
{
    if (!hasCurrentSound())
        return;
    const int i = m_sounds->current;
    const QString file = getSaveFileName(mainWindow(), text(UiText::SoundSaveWav),
                                         soundDir(), QLatin1String(WavFilter));
    if (file.isEmpty())
        return;
    rememberFolder(file);
    // With one sound there is no range to choose.
    SaveItemValues values;
    if (m_sounds->count() > 1) {
        SaveItem dialog(mainWindow(), m_info.group);
        if (QPrompt::exec(&dialog) != QDialog::Accepted)
            return;
        values = dialog.values();
    }

    QStringList failed;
    // Only this case writes to the chosen name itself; the others use it merely as a prefix.
    if (values.range == SaveItemValues::Current) {
        if (!m_sounds->saveSample(i, file))
            failed.append(file);
        warnWrite(UiText::SoundSaveWav, failed);
        return;
    }

    // All target names are collected before the first write, so that the question about existing
    // files can cover them together and a No leaves the disk unchanged.
    QList<QPair<int, QString>> targets;
    const QString prefix = samplePrefix(file);
    for (int j = 0; j < m_sounds->count(); ++j) {
        const SoundInfo info = m_sounds->group(j);
        // Only the Group range filters here. An interval includes both ends: from 10 to 20, number
        // 20 is written and 21 is not. Without an interval the whole group is taken.
        if (values.range == SaveItemValues::Group
            && (info.group != values.group
                || (values.interval && (info.number < values.start || info.number > values.end))))
            continue;
        targets.append({j, prefix + QStringLiteral("%1-%2.wav").arg(info.group).arg(info.number)});
    }
    QStringList existing;
    for (const auto& target : std::as_const(targets)) {
        // Two sounds with the same group and number lead to the same name, which is counted only
        // once in the question.
        if (QFileInfo::exists(target.second) && !existing.contains(target.second))
            existing.append(target.second);
    }
    // The save dialog asked about the chosen name only, which is not written.
    if (!existing.isEmpty()
        && QPrompt::question(mainWindow(), text(UiText::SoundSaveWav),
                             tr("%n file(s) already exist. Do you want to replace them?", nullptr,
                                int(existing.size())),
                             QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // A failed file does not end the loop; the rest are still written and the failures are
    // reported together.
    for (const auto& target : std::as_const(targets)) {
        if (!m_sounds->saveSample(target.first, target.second))
            failed.append(target.second);
    }
    warnWrite(UiText::SoundSaveWav, failed);
}

void QSoundsEditor::fileExport()
{
    if (!m_sounds)
        return;
    ExpDlgValues values;
    const QString file =
        askExport(UiText::SoundExport,
                  soundDir(), QLatin1String(ListFilter) + QStringLiteral(";;Elecbyte SndMaker (*.def)"), values);
    if (file.isEmpty())
        return;
    rememberFolder(file);
    bool written = false;
    // Filled in by the export with the sample files it wrote and those it could not, apart from
    // the result for the list file itself.
    QSounds::ExportedSamples samples;
    withProgress(m_sounds.data(), tr("Exporting sounds..."), [&] {
        written = values.all ? m_sounds->exportAll(file, &samples) : m_sounds->exportGroup(values.group, file, &samples);
    });
    // The list file goes in front of the samples that failed, so one message covers both kinds,
    // and an empty list means complete success.
    QStringList unwritten = samples.unwritten;
    if (!written)
        unwritten.prepend(file);
    if (unwritten.isEmpty())
        return;
    // What was written stays: it may have replaced files of the same names.
    QString message = tr("Could not write %1").arg(nativeFileList(unwritten));
    if (!samples.written.isEmpty())
        message += QStringLiteral("\n\n") + tr("Written: %1").arg(nativeFileList(samples.written));
    QPrompt::warning(mainWindow(), text(UiText::SoundExport), message, QMessageBox::Ok);
}

void QSoundsEditor::fileImport()
{
    if (!m_sounds)
        return;
    const QString file = QPrompt::getOpenFileName(mainWindow(), text(UiText::SoundImport),
                                                  soundDir(), QLatin1String(ListFilter));
    if (file.isEmpty())
        return;
    makeCurrent();
    rememberFolder(file);
    // The same place as in add: after the current sound, or 0 in an empty archive.
    const int at = m_sounds->count() == 0 ? 0 : m_sounds->current + 1;
    QString refusal;
    // importDef returns its complaint as text; an empty one means there is nothing to tell.
    withProgress(m_sounds.data(), tr("Importing sounds..."), [&] { refusal = m_sounds->importDef(file, at); });
    if (!refusal.isEmpty())
        QPrompt::warning(mainWindow(), text(UiText::SoundImport), refusal, QMessageBox::Ok);
    const int current = m_sounds->current;
    updateSelRange();
    emit setSelPos(current < m_sounds->count() ? current + 1 : current);
}

void QSoundsEditor::projImport()
{
    if (!m_sounds)
        return;
    if (!anotherProjectOpen())
        return;
    makeCurrent();
    TabImport dialog(mainWindow(), m_project, tr("Group"));
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    const TabImportOptions options = dialog.options();
    // Importing from the project itself is turned away: the loops below read the source while the
    // archive grows.
    if (!options.project || options.project == m_project)
        return;
    QSounds& source = options.project->sounds;
    const int first = m_sounds->count();
    // Tests the numbers a sound has in the source, before any renumbering, and both bounds count:
    // groups 100 to 200 include 100 and 200. A filter that is switched off lets everything pass.
    const auto chosen = [&](const SoundInfo& info) {
        return !(options.byGroup && (info.group < options.grpFrom || info.group > options.grpTo))
               && !(options.onlyIdx && (info.number < options.idxFrom || info.number > options.idxTo));
    };
    // A first pass that changes nothing: it looks for each chosen sound under the group it would
    // get. If 1000 is added to the groups, 200,3 is looked up as 1200,3.
    QStringList taken;
    for (int i = 0; i < source.count(); ++i) {
        const SoundInfo info = source.group(i);
        const quint16 group = options.renumbered(info.group);
        if (chosen(info) && m_sounds->find(0, group, info.number) >= 0)
            taken << QStringLiteral("%1,%2").arg(uint(group)).arg(uint(info.number));
    }
    // Asked before the first sound is appended, so a No leaves the archive as it was.
    if (!mayAddTakenPairs(taken, UiText::SoundImportFromAnotherProject,
                          QT_TR_NOOP("Sounds of the archive hold these groups and numbers already:\n%1\nAdd the new "
                                     "sounds under them as well? The engine plays only one sound of each pair.")))
        return;

    // As in add, the whole import becomes one undo step.
    m_sounds->beginMacro(QStringLiteral("importProj"));
    for (int i = 0; i < source.count(); ++i) {
        SoundInfo info = source.group(i);
        if (!chosen(info))
            continue;
        info.group = options.renumbered(info.group);
        const QByteArray bytes = source.sample(i);
        m_sounds->append();
        // append puts the sound at the end, so its row is the last one; the count is read anew for
        // each sound.
        const int row = m_sounds->count() - 1;
        m_sounds->changeInfo(row, info);
        m_sounds->setSampleData(row, bytes);
    }
    m_sounds->endMacro();

    // Found from the growth of the archive: with 12 sounds before and 15 after, 3 were imported in
    // rows 12 to 14, and row 12 is then selected.
    const int imported = m_sounds->count() - first;
    if (imported > 0) {
        updateSelRange();
        definePos(first);
        QPrompt::information(mainWindow(), text(UiText::SoundImport),
                             tr("%n sound(s) were imported!", nullptr, imported),
                             QMessageBox::Ok);
    } else {
        QPrompt::information(mainWindow(), text(UiText::SoundImport), tr("No sound imported!"), QMessageBox::Ok);
    }
}
