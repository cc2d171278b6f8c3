/*
 * Loads, saves, copies and backs up a project whose definition text names its other files. open()
 * reads that text first, and readParts() then loads the files defFiles() finds in it; later edits
 * of the text come back through defChanged(), which hands version and type on. Save as, copies and
 * backups build a CopyPlan, have it checked, write its items within a SaveBatch and commit that.
 * Failed writes gather in m_failedWrites through written() until reportWrites() tells and clears
 * them, so a saving operation ends with that call.
 */
#include "project/qproject.h"

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/savebatch.h"
#include "core/base/savefile.h"
#include "media/animations/animaction.h"
#include "project/definitionfiles.h"
#include "project/projectfacts.h"
#include "project/projectpaths.h"
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/mugen/mugencommandnames.h"
#include "syntax/qsyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"
#include "texteditor/document/texteditstep.h"
#include "texteditor/document/textencoding.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstring>

namespace {

// The engine reads common states it does not find beside the character from
// its data folder: the one of the engine tree the character lies in, or that
// of an installation the editor is set up to run.
bool inEngineData(const QString& folder, const QString& name)
{
    // The tree around the character is asked first; the installations set up in the editor are the
    // fallback for a character kept elsewhere.
    if (!ProjectPaths::engineFile(folder, QStringLiteral("data"), name).isNull())
        return true;
    const QMugenModel* store = QMugenModel::instance();
    if (!store)
        return false;
    for (const MugenInstallEntry* entry : store->installations) {
        if (!ProjectPaths::installedFile(entry->exe, QStringLiteral("data"), name).isNull())
            return true;
    }
    return false;
}

} // namespace

// A new project starts with the version and size that parseInfo() also settles on for an empty
// definition text, so the first outline update of an empty text changes neither.
QProject::QProject(quint32 cacheType, bool cacheCompression)
    : m_definitions(ProjectFacts::DefaultVersion, true),
      sprites(&messages, cacheType, cacheCompression, QDataCache::FastLevel),
      animations(&messages),
      m_commands(ProjectFacts::DefaultVersion, true),
      sounds(cacheType, cacheCompression, QDataCache::FastLevel, &messages),
      m_version(ProjectFacts::DefaultVersion),
      m_localCoord(ProjectFacts::DefaultWidth, ProjectFacts::DefaultHeight)
{
    connect(&m_definitions, &QSyntaxTextEditor::hierarchyUpdated, this, &QProject::defChanged);
    // A definition as saved (or read) names the state files as they are now.
    connect(m_definitions.document, &QTextDocument::modificationChanged, this, [this](bool modified) {
        // Qt sends this signal when the flag flips, not at each save or read, so open() also calls
        // bindStateKeys() itself.
        if (!modified)
            bindStateKeys();
    });
}

// The state documents are held by plain pointers in m_states, so they have to be deleted here by
// hand.
QProject::~QProject()
{
    clearStates();
}

void QProject::clearStates()
{
    // Each pointer leaves the list before its document is deleted, so code that runs during the
    // deletion finds no dead document in m_states. The names read go with the documents, as
    // stateNamed() uses an index in one list on the other.
    while (!m_states.isEmpty())
        delete m_states.takeFirst();
    m_stateNames.clear();
}

// ---- facts of the definition text -----------------------------------------

void QProject::parseInfo()
{
    // Without a processor or an outline there is nothing to read, and the facts found earlier stay
    // as they are.
    QSyntaxHierarchy* outline = m_definitions.processor ? m_definitions.processor->hierarchy() : nullptr;
    if (!outline)
        return;
    const QString info = QStringLiteral("info");

    // An empty text has to be told apart from one that lacks the entry: engineVersion() gives 0,
    // the beta engine, for a missing value, while an empty text belongs to a new project and gets
    // 0x01010000.
    const quint32 version = m_definitions.text().isEmpty()
                                ? ProjectFacts::DefaultVersion
                                : ProjectFacts::engineVersion(outline->findValue(info, QStringLiteral("mugenversion")));
    const QPoint coord = ProjectFacts::localCoord(outline->findValue(info, QStringLiteral("localcoord")));
    const QProjectType type = ProjectFacts::type(*outline, m_type);

    // The type is stored before the signal goes out, so a receiver that asks the project sees the
    // new one. Version and coordinates still hold their earlier values at that moment, as they are
    // set further down.
    if (type != m_type) {
        m_type = type;
        emit typeChanged(this);
    }
    m_localCoord = coord;
    const bool changed = version != m_version;
    m_version = version;
    // Every document is checked against the project's version, also one whose
    // reading gave it a new processor while the version stayed.
    applyVersion(&m_definitions);
    applyVersion(&m_commands);
    for (QSyntaxTextEditor* state : std::as_const(m_states))
        applyVersion(state);
    // Sent last, when the definition, the commands and the states have been given the new version,
    // so a receiver finds them in agreement with the project.
    if (changed)
        emit versionChanged(this);
}

// An empty function means "do not check", which differs from a function that answers no. Whether
// there is something to check against is judged when this is called, so it has to be called again
// once actions have been read.
std::function<bool(int)> QProject::actionLookup()
{
    // A character without actions read has nothing to check against.
    if (m_type != QProjectType::Character || animations.actions.isEmpty())
        return {};
    // The list is searched at the time of the question, so actions added or renumbered later count
    // without a new function. The lambda holds this, so it must not be used after the project is
    // gone.
    return [this](int number) {
        for (const AnimAction* action : std::as_const(animations.actions)) {
            if (action->number == number)
                return true;
        }
        return false;
    };
}

// Gives the check a text uses for command names. It answers yes wherever there is nothing to
// compare with, so a missing or empty command file does not mark each name used in the states as
// unknown.
std::function<bool(const QString&)> QProject::commandLookup()
{
    if (m_type != QProjectType::Character)
        return {};
    return [this](const QString& name) {
        const QTextDocument* text = m_commands.document;
        // A character without a command file has no names to check against.
        if (!text || text->isEmpty())
            return true;
        // The names are read again only when the revision of the command text has moved on. A
        // check asks once per name, and without the cache each question would go through the whole
        // command text.
        if (m_commandNamesRevision != text->revision()) {
            m_commandNames = MugenCommandNames::read(text->toPlainText());
            m_commandNamesRevision = text->revision();
        }
        // A command file without commands is marked for that alone.
        return m_commandNames.isEmpty() || m_commandNames.contains(name);
    };
}

// Does nothing for a document that is already at m_version or has no processor, so parseInfo() and
// readParts() can call it without asking first.
void QProject::applyVersion(QSyntaxTextEditor* document)
{
    // A reading that changed the kind of text gave the document a new
    // processor at the default version.
    if (document->processor && document->processor->version != m_version)
        document->processor->setVersion(m_version);
}

void QProject::defChanged()
{
    // The facts are brought up to date before the signal, so a receiver of nameChanged finds the
    // version, size and type that belong to the new text. The signal goes out after each outline
    // update, also when the name is the same.
    parseInfo();
    emit nameChanged(this, name());
}

QStringList QProject::definitionLines() const
{
    QStringList lines;
    // One entry per text block, empty ones included: an index in this list is a block number, and
    // replaceValues() relies on that when it looks up the line of a span.
    for (QTextBlock block = m_definitions.document->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

QString QProject::name()
{
    QSyntaxHierarchy* outline = m_definitions.processor ? m_definitions.processor->hierarchy() : nullptr;
    if (outline && !outline->name.isEmpty())
        return outline->name;
    const QString file = m_definitions.fileName();
    // completeBaseName() cuts off the last suffix alone, so "kfm.v2.def" shows as "kfm.v2". A
    // project without a file and without a name in its text has a null name.
    return file.isEmpty() ? QString() : QFileInfo(file).completeBaseName();
}

// ---- files named by the definition text -----------------------------------


ProjectInfo QProject::defFiles(const QString& path)
{
    ProjectInfo info;
    // The path decides just the folder the names are relative to. The names come from the text in
    // the editor, unsaved edits included, and not from the file on disk.
    const QString file = path.isEmpty() ? m_definitions.fileName() : path;
    info.folder = QFileInfo(file).absolutePath();
    QString name;
    DefinitionFiles::read(m_definitions.text(), info, name);
    QSyntaxHierarchy* outline = m_definitions.processor ? m_definitions.processor->hierarchy() : nullptr;
    // Reading the files also hands the title found on the way to the outline, from which name()
    // takes it. A null name leaves the outline's own name alone.
    if (outline && !name.isNull())
        outline->setName(name);
    return info;
}

// ---- folders --------------------------------------------------------------

void QProject::setPath(const QString& key, const QString& folder)
{
    QMugenModel::setSetting(key, folder);
    // Kept with the project as well as in the settings: startFolder() asks the project first, so
    // another project that sets the same key later does not move this one's folder.
    paths[key] = folder;
}

QString QProject::startFolder(const QProject* project, const char* key)
{
    // The project's folders are gone through for both keys before the settings are asked. A
    // general "proj_path" of the project therefore wins over a saved setting for the exact key.
    const char* const keys[] = {key, "proj_path"};
    for (const char* name : keys) {
        const QString folder = project ? project->paths.value(QLatin1String(name)) : QString();
        if (!folder.isEmpty())
            return folder;
    }
    for (const char* name : keys) {
        const QString folder = QMugenModel::setting(name).toString();
        if (!folder.isEmpty())
            return folder;
    }
    return QString();
}

void QProject::makeFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    // A folder that cannot be made is not told here: the write that follows fails for the same
    // reason and is recorded with its path.
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
}

// ---- opening ---------------------------------------------------------------

bool QProject::step(uint current, uint total)
{
    // Starts as true, so loading goes on when nobody listens to the progress signal.
    bool cont = true;
    emit progress(current, total, cont);
    return cont;
}

QString QProject::copyTarget(const QString& folder, const QString& name)
{
    // The result is null for an empty or absolute name, one with a drive letter, and one that
    // climbs out, such as "../x.act". The caller has to leave such a file out, as there is no
    // place for it in the copy.
    const QString target = ProjectPaths::copyTarget(folder, name);
    if (target.isNull())
        messages.addError(tr("%1: not copied, the name leads outside the project folder").arg(name));
    return target;
}

void QProject::backupCopy(const QString& stampFolder, const QString& source, const QString& name)
{
    // An empty stamp folder means that no backup was asked for or none could be made. Testing it
    // here lets open() and readParts() call this for each file without a condition of their own.
    if (stampFolder.isEmpty() || name.isEmpty() || !QFileInfo(source).isFile())
        return;
    const QString target = copyTarget(stampFolder, name);
    if (target.isNull())
        return;
    makeFolder(target);
    // Never over an existing file: of two names for one file, the first is copied.
    if (!QFile::copy(source, target) && !QFileInfo::exists(target))
        written(false, target);
}

QString QProject::backupFolder()
{
    // Only names a folder that is free at this moment: with false as second argument nothing is
    // made on disk.
    return newBackupFolder(QFileInfo(m_definitions.fileName()).absolutePath(), false);
}

// A symbolic link, a Windows shortcut and an NTFS junction are separate questions in Qt, and each
// of them can stand for a folder somewhere else.
static bool isLink(const QFileInfo& info)
{
    return info.isSymbolicLink() || info.isShortcut() || info.isJunction();
}

bool QProject::backupFolderInside(const QString& projectFolder)
{
    const QFileInfo root(projectFolder + QStringLiteral("/backup"));
    if (isLink(root))
        return false;
    // A folder that does not exist yet counts as inside, as it would be made there. Both sides are
    // resolved first, so a project folder reached through a link still matches, and the added "/"
    // keeps "/work/kfm2" from passing as a part of "/work/kfm".
    return !root.exists()
           || root.canonicalFilePath().startsWith(QFileInfo(projectFolder).canonicalFilePath() + QLatin1Char('/'));
}

// Gives the path of a new backup folder with a "/" at its end. Without create it returns the first
// free name and leaves the disk alone; with create the folder exists on return. An empty result
// has two causes: a link or an outside folder, for which refusal is filled, and a folder that
// cannot be made, for which it stays empty. open() and backup() tell the two apart by that text.
QString QProject::newBackupFolder(const QString& folder, bool create, QString* refusal)
{
    const QString root = folder + QStringLiteral("/backup");
    // Two backups within one second get folders of their own: "... pm", "... pm (2)".
    const QString stamp = root + QLatin1Char('/')
                          + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy h-m-s ap"));
    const auto refused = [&]() {
        if (refusal)
            *refusal = tr("The backup folder %1 is a link or leads outside the project folder: no backup was made")
                           .arg(QDir::toNativeSeparators(root));
        return QString();
    };
    if (create) {
        // Checked before mkpath, which would make the folder a dangling link names.
        if (isLink(QFileInfo(root)))
            return refused();
        QDir().mkpath(root);
    }
    // Resolved like the made folder below, so the comparison is between real locations; the "/" at
    // the end keeps a sibling folder with a longer name from matching.
    const QString inside = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? stamp : QStringLiteral("%1 (%2)").arg(stamp).arg(n);
        if (!create && !QFileInfo::exists(candidate))
            return candidate + QLatin1Char('/');
        // mkdir() is itself the test for a free name: it fails when the folder is already there.
        // Looking first and making afterwards would leave a gap in which two backups could take
        // the same folder.
        if (create && QDir().mkdir(candidate)) {
            const QFileInfo made(candidate);
            // Looked at once more after it was made, as its real place is known only now. rmdir()
            // removes the folder just made, which is still empty, before the refusal is returned.
            if (isLink(made) || !made.canonicalFilePath().startsWith(inside)) {
                QDir().rmdir(candidate);
                return refused();
            }
            return candidate + QLatin1Char('/');
        }
        if (create && !QFileInfo::exists(candidate))
            return QString(); // the folder cannot be made
    }
}

// Turns a name of the definition into a file to read, or into a null string after telling why not.
// What need says decides how a missing file is told: Required gives an error, Optional a warning.
// CommonStates is silent when an engine's data folder has the file, an error when such a folder
// lies above the project but lacks it, and a warning when no such folder is found there.
QString QProject::partPath(const ProjectInfo& info, const QString& name, const QString& definition, PartNeed need)
{
    // The form of the name is judged before the disk is touched, so an absolute or overlong name
    // is not even looked up.
    switch (ProjectPaths::checkName(name)) {
    case ProjectPaths::NameCheck::Absolute:
        messages.addWarning(tr("%1: %2 was not read: a project's files are named relative to its definition file")
                                .arg(definition, name));
        return QString();
    case ProjectPaths::NameCheck::TooLong:
        messages.addWarning(tr("%1: a file name of %2 characters was not read: the longest is %3")
                                .arg(definition)
                                .arg(name.size())
                                .arg(ProjectPaths::MaxNameLength));
        return QString();
    case ProjectPaths::NameCheck::Readable:
        break;
    }
    const QString file = ProjectPaths::readPath(info.folder, name);
    const QFileInfo found(file);
    if (!found.exists()) {
        // Common states found in an engine's data folder are not the project's.
        if (need == PartNeed::CommonStates && inEngineData(info.folder, name))
            return QString();
        // Outside an engine's tree the data folder that may hold them is not known.
        const bool refused = need == PartNeed::Required
                             || (need == PartNeed::CommonStates
                                 && !ProjectPaths::engineFolder(info.folder, QStringLiteral("data")).isNull());
        if (refused)
            messages.addError(tr("%1: %2 was not found, and M.U.G.E.N. does not load %1 without it: put the file "
                                 "where %1 names it, or mend the name.")
                                  .arg(definition, name));
        else
            messages.addWarning(tr("%1: %2 was not found").arg(definition, name));
        return QString();
    }
    // A device or a FIFO could give no end or block the open.
    if (!found.isFile()) {
        messages.addError(tr("%1: %2 is not a regular file and was not read").arg(definition, name));
        return QString();
    }
    return file;
}

QString QProject::stageSpritePath(const ProjectInfo& info, const QString& definition)
{
    // The name is checked here because engineFile() does not do it; a name that fails goes on to
    // partPath(), which tells the reason.
    if (info.spriteInStages && ProjectPaths::checkName(info.sprite) == ProjectPaths::NameCheck::Readable) {
        const QString inEngine = ProjectPaths::engineFile(info.folder, QStringLiteral("stages"), info.sprite);
        // engineFile() gives a null string when the tree has no such file. isFile() is false for
        // that, so the search goes on beside the definition.
        if (QFileInfo(inEngine).isFile())
            return inEngine;
    }
    // A stage copied out of the engine's tree keeps its sprites beside it.
    return partPath(info, info.sprite, definition, PartNeed::Required);
}

bool QProject::open(const QString& path, int codePage, bool backupOnLoad, bool keepPaths)
{
    messages.addInfo(tr("Open project - %1").arg(path));

    QString stampFolder;
    // Nothing of the project is replaced before the definition is loaded further down. The
    // refusals up to there leave the texts and parts of a project that is already open as they
    // were.
    const QFileInfo definition(path);
    if (definition.exists() && !definition.isFile()) {
        messages.addError(tr("%1 is not a regular file and was not read").arg(path));
        return false;
    }
    // A binary file saved as text would lose bytes: it is never a definition.
    refusal.clear();
    const FileRead read = definition.isFile() ? readRegularFile(path, FileKind::Text) : FileRead();
    if (!read.refusal.isEmpty()) {
        refusal = read.refusal;
        messages.addError(refusal);
        return false;
    }
    if (read && TextEncoding::holdsNul(read.bytes)) {
        refusal = tr("%1 holds a NUL byte: it is not a definition file and was not opened.")
                      .arg(QDir::toNativeSeparators(path));
        messages.addError(refusal);
        return false;
    }
    // The backup is made before anything is read into the project. A refused or failed one is told
    // and does not stop the opening: with an empty stamp folder the copies are skipped.
    if (backupOnLoad && definition.isFile()) {
        QString backupRefusal;
        // The resolved folder is used, so a definition reached through a link gets its backup
        // beside the real file.
        stampFolder = newBackupFolder(definition.canonicalPath(), true, &backupRefusal);
        if (!backupRefusal.isEmpty())
            messages.addWarning(backupRefusal);
        else if (stampFolder.isEmpty())
            written(false, definition.canonicalPath() + QStringLiteral("/backup"));
        backupCopy(stampFolder, path, definition.fileName());
    }

    // File name and lines are taken before load() replaces them. Afterwards keepOwnFile() needs
    // the one and nameMovedFilesBack() the other to lead a restored backup back to the project's
    // own files.
    const QString ownDefinition = m_definitions.fileName();
    const QStringList ownLines = keepPaths ? definitionLines() : QStringList();
    if (!m_definitions.load(path, codePage, keepPaths)) {
        reportWrites();
        return false;
    }
    if (keepPaths)
        keepOwnFile(m_definitions, path, ownDefinition);
    // The type comes from the sections present, even when the text starts
    // with a line that does not look like the engine's.
    if (m_definitions.processor && m_definitions.processor->kind != QSyntaxProcessor::Mugen) {
        // The outline is rebuilt before readParts(), which takes the file names from it and
        // decides by the project's type which parts to read.
        m_definitions.setSyntax(QSyntaxProcessor::Mugen);
        m_definitions.updateHierarchy();
    }
    readParts(path, codePage, stampFolder, keepPaths);
    // Has to wait until the parts are read: with the outside names already back in the text,
    // readParts() would read the project's own files instead of those in the backup.
    if (keepPaths)
        nameMovedFilesBack(ownLines);
    // The state documents exist only now; a binding made while the definition was loaded could not
    // have found them. The names in the text are final here as well.
    bindStateKeys();
    // What M.U.G.E.N. would refuse in the texts is told now, not only once
    // an editor shows them.
    tellCheckerErrors(m_definitions);
    tellCheckerErrors(m_commands);
    for (QSyntaxTextEditor* state : std::as_const(m_states))
        tellCheckerErrors(*state);
    // A backup copy that failed is told, but the project was read.
    reportWrites();
    return true;
}

void QProject::tellCheckerErrors(QSyntaxTextEditor& text)
{
    // The count spares the walk through a text without errors. A text without a file is left out,
    // as its lines could not be named in the list.
    if (!text.processor || text.processor->errorCount() == 0 || text.fileName().isEmpty())
        return;
    // Named as the definition names its files, so the issue list can lead there.
    const QString folder = QFileInfo(m_definitions.fileName()).absolutePath();
    const QString name = QDir(folder).relativeFilePath(text.fileName());
    int told = 0;
    int more = 0;
    for (QTextBlock block = text.document->begin(); block.isValid(); block = block.next()) {
        const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
        if (!data)
            continue;
        for (const TextBlockMessage& mark : data->messages()) {
            if (!mark.isError)
                continue;
            // Counting goes on after the limit, so the closing line can give the rest. With 5
            // errors beyond MaxToldCheckerErrors the list gets that many single lines and one more
            // that says 5.
            if (told == MaxToldCheckerErrors) {
                ++more;
                continue;
            }
            // Block numbers start at 0 and the lines an editor shows at 1, hence the added one.
            messages.addError(QStringLiteral("%1(%2): %3").arg(name).arg(block.blockNumber() + 1).arg(mark.text));
            ++told;
        }
    }
    // A text that is wrong throughout would bury the rest of the list.
    if (more > 0)
        messages.addError(tr("%1: %2 more errors, which its editor marks").arg(name).arg(more));
}

void QProject::readParts(const QString& path, int codePage, const QString& stampFolder, bool keepPaths)
{
    // Must come after the definition was loaded: the names are read from its text, while path
    // gives the folder in which they are looked for.
    const ProjectInfo info = defFiles(path);
    // One step per palette and state and four for sprites, actions, sounds and commands. With 2
    // palettes and 3 states the total is 9: palettes take 1 and 2, sprites 3, actions 4, sounds 5,
    // commands 6 and states 7 to 9. A palette that is not found takes no step, so the last number
    // can then be lower.
    const uint total = uint(info.palettes.size() + info.states.size() + 4);
    step(0, total);
    const bool character = isCharacter();
    const QString definition = QFileInfo(path).fileName();

    // These are taken before the parts are read, because reading may change them. By now open()
    // has given the definition its own file back where it had one, so this folder is the project's
    // and not the backup's.
    const QString ownFolder = keepPaths ? ownFolderOfBackup() : QString();
    const QString ownAnimations = animations.path;
    const QString ownSounds = sounds.fileName;
    uint k = 1;
    // False means that the listener to the progress asked to stop; the parts not yet reached are
    // then left alone.
    if (!readSprites(info, definition, QString(), stampFolder, keepPaths, ownFolder, k, total))
        return;

    if (character) {
        const QString file =
            info.animation.isEmpty() ? QString() : partPath(info, info.animation, definition, PartNeed::Required);
        if (!file.isNull()) {
            backupCopy(stampFolder, file, info.animation);
            const bool loaded = animations.load(file, codePage, keepPaths);
            if (loaded && keepPaths) {
                // The own path is put back first, since the comparison with the file on disk and
                // the note of its state both concern that file. Where the project's file is
                // missing the comparison fails, so the restored actions count as modified and can
                // be saved.
                animations.path = ownPath(ownAnimations, ownFolder, info.animation);
                animations.modified = !sameBytes(file, animations.path);
                animations.noteOnDisk();
            }
            // Told apart from a failed load: the file was read, and yet there is nothing in it for
            // the engine to use.
            if (loaded && animations.count() == 0)
                messages.addError(tr("%1 holds no action: M.U.G.E.N. does not load a character without one")
                                      .arg(info.animation));
        }
    } else if (m_type == QProjectType::Stage || m_type == QProjectType::Storyboard) {
        // Their actions are written inside the definition file itself.
        animations.load(path, codePage, true);
    }
    if (!step(k + 1, total))
        return;

    if (const QString file =
            info.sound.isEmpty() ? QString() : partPath(info, info.sound, definition, PartNeed::Optional);
        !file.isNull()) {
        backupCopy(stampFolder, file, info.sound);
        if (sounds.load(file, keepPaths) && keepPaths) {
            sounds.fileName = ownPath(ownSounds, ownFolder, info.sound);
            sounds.modified = !sameBytes(file, sounds.fileName);
            sounds.noteOnDisk();
        }
    }
    if (!step(k + 2, total))
        return;

    if (const QString file =
            info.commands.isEmpty() ? QString() : partPath(info, info.commands, definition, PartNeed::Required);
        !file.isNull()) {
        backupCopy(stampFolder, file, info.commands);
        // Worked out before load(), which may give the document another file name.
        const QString own = ownPath(m_commands.fileName(), ownFolder, info.commands);
        // The actions have to be read before this point: actionLookup() returns an empty function
        // while the list is empty, and the numbers used in the text would then go unchecked. Both
        // functions are set before load(), so they are in place when the text arrives.
        m_commands.actionExists = actionLookup();
        m_commands.commandExists = commandLookup();
        const bool loaded = m_commands.load(file, codePage, keepPaths);
        if (loaded && keepPaths)
            keepOwnFile(m_commands, file, own);
        // The text keeps the reason for a refused file to itself; it is passed on here so that it
        // shows in the project's list of messages.
        if (!m_commands.readRefusal.isEmpty())
            messages.addError(m_commands.readRefusal);
        applyVersion(&m_commands);
    }
    if (!step(k + 3, total))
        return;

    // Opening over a project replaces its state documents. Reading a backup
    // reads each into the document of the same name, which keeps its own
    // file, so saving writes the restored text back where it belongs.
    QList<QSyntaxTextEditor*> kept;
    for (const QString& name : info.states) {
        QSyntaxTextEditor* same = keepPaths ? stateNamed(info, name) : nullptr;
        if (same)
            m_states.removeOne(same);
        kept.append(same);
    }
    clearStates();
    uint counter = k + 4;
    for (int i = 0; i < info.states.size(); ++i) {
        const QString& name = info.states.at(i);
        // The same name may be a common state file, which the engine can also take from its data
        // folder, so a missing one is judged less strictly than a state file of the character's
        // own.
        const QString file = partPath(info, name, definition,
                                      info.commonStates.contains(name) ? PartNeed::CommonStates : PartNeed::Required);
        if (file.isNull()) {
            // This document is no longer in m_states, so nobody else would free it. For a state
            // without an earlier document the pointer is null, and deleting that does nothing.
            delete kept.at(i);
            continue;
        }
        backupCopy(stampFolder, file, name);
        QSyntaxTextEditor* state = kept.at(i) ? kept.at(i) : new QSyntaxTextEditor(m_version, true);
        // Taken before load() as for the commands. It is the document's earlier file, or for a new
        // document the name within the project's folder; in a plain opening a new document gives
        // an empty path, and keepOwnFile() is not called.
        const QString own = ownPath(state->fileName(), ownFolder, name);
        state->actionExists = actionLookup();
        state->commandExists = commandLookup();
        const bool loaded = state->load(file, codePage, keepPaths);
        if (loaded && keepPaths)
            keepOwnFile(*state, file, own);
        if (!state->readRefusal.isEmpty())
            messages.addError(state->readRefusal);
        applyVersion(state);
        m_states.append(state);
        // Added in step with m_states, because stateNamed() finds a name here and uses its index
        // there.
        m_stateNames.append(ProjectPaths::normalized(name));
        state->document->setObjectName(QFileInfo(file).fileName());
        if (!step(counter++, total)) {
            // After a stop the documents still waiting have no owner. The one at i was just handed
            // to m_states, so the clearing starts behind it.
            qDeleteAll(kept.mid(i + 1));
            return;
        }
    }
}

// Reads the palette files and then the archive; false means a stop was asked for. When archive is
// not null it is read in place of the file the definition names: reloadPart() passes the part's
// present file that way, readParts() a null string. On return k holds the number of the last step
// sent, so the caller goes on with k + 1.
bool QProject::readSprites(const ProjectInfo& info, const QString& definition, const QString& archive,
                           const QString& stampFolder, bool keepPaths, const QString& ownFolder, uint& k, uint total)
{
    // Opening over a project (loading a backup) replaces its archive and
    // palettes; the archive goes too, so no sprite points at a removed palette.
    const QString ownSprites = sprites.path();
    if (sprites.count() > 0 || sprites.paletteCount() > 0) {
        sprites.clear();
        sprites.clearPalettes();
    }
    // Palettes read from a backup differ from the project's palette files
    // until they are written there.
    sprites.forgetPaletteFiles();

    // Each file gives the palette of its key's number: a missing one leaves
    // that palette out and moves no other.
    QList<int> unread;
    // The map is walked in the order of its numbers, not in that of the text. A text with just
    // "pal3" and "pal1" gives palette 1,1 and then 1,3.
    for (auto named = info.palettes.cbegin(); named != info.palettes.cend(); ++named) {
        const QString file = partPath(info, named.value(), definition, PartNeed::Optional);
        if (file.isNull()) {
            unread << named.key();
            continue;
        }
        backupCopy(stampFolder, file, named.value());
        QRGBPal palette;
        QString why;
        if (sprites.loadPalette(file, palette.bytes(), &why)) {
            const int added = sprites.addPalette(palette.bytes(), false, 1, qint16(named.key()));
            // Ties the palette to the file it came from, so a later check can tell whether it was
            // edited since. A palette from a backup gets no such tie, as its file is not the
            // project's.
            if (!keepPaths)
                sprites.notePaletteFile(uint(added), file);
        } else {
            messages.addError(tr("%1: the palette was not read: %2").arg(file, why));
            unread << named.key();
        }
        if (!step(k++, total))
            return false;
    }

    // The first case that applies wins: a given archive, no name at all, a stage, which may lie in
    // the engine's own folder, and then the other types, whose file lies relative to the
    // definition.
    const QString spriteFile = !archive.isNull()             ? archive
                               : info.sprite.isEmpty()       ? QString()
                               : m_type == QProjectType::Stage ? stageSpritePath(info, definition)
                                                             : partPath(info, info.sprite, definition,
                                                                        PartNeed::Required);
    if (!spriteFile.isNull()) {
        backupCopy(stampFolder, spriteFile, info.sprite);
        if (sprites.loadSff(spriteFile, isCharacter(), keepPaths) && keepPaths) {
            const QString own = ownPath(ownSprites, ownFolder, info.sprite);
            // The path comes before the flag and the note, both of which concern the project's
            // file and not the one just read from the backup.
            sprites.setPath(own);
            sprites.setModified(!sameBytes(spriteFile, own));
            sprites.noteOnDisk();
        }
    }
    // A palette whose file was not read (an SFF 1.01 character's sprites can
    // give palette 1,1) is unchanged as opened: only an edit asks to write it.
    if (!keepPaths) {
        for (const NamedPalette& named : namedPalettes(info)) {
            if (unread.contains(named.number))
                sprites.notePaletteFile(named.index, named.path);
        }
    }
    return step(k, total);
}

void QProject::nameMovedFilesBack(const QStringList& ownLines)
{
    // An entry the project gave a name leading outside, which the backup
    // moved inside, names the project's own file again.
    QHash<QString, QString> own;
    // Only names that lead outside are collected. The others are spelled in the backup as in the
    // project, so they need no way back.
    for (const DefinitionFiles::Entry& entry : DefinitionFiles::entries(ownLines)) {
        if (!CopyPlan::leadsOutside(entry.value))
            continue;
        // Section and key are joined by a line break, which cannot occur within a line of the
        // text, so two different pairs do not give the same key. Lower case makes "Files" and
        // "files" one section. When a pair occurs twice the later value replaces the earlier.
        own.insert(entry.section.toLower() + QLatin1Char('\n') + entry.key.toLower(), entry.value);
    }
    QList<std::pair<DefinitionFiles::ValueSpan, QString>> back;
    for (const DefinitionFiles::Entry& entry : DefinitionFiles::entries(definitionLines())) {
        const QString value = own.value(entry.section.toLower() + QLatin1Char('\n') + entry.key.toLower());
        // An entry is turned back when the backup's name is what moving the project's name inside
        // gives. An entry that was truly different at the time of the backup stays as the backup
        // has it.
        if (!value.isEmpty() && value != entry.value && CopyPlan::movedName(value, entry.value))
            back.append({entry.span, value});
    }
    // Leaves before the edit step is opened, so a text with nothing to rename is not touched.
    if (back.isEmpty())
        return;
    TextEditStep step(m_definitions.document);
    replaceValues(back, step);
}

// Reading a backup into the project: each part goes on with the project's
// own file, and is modified where the backup's bytes differ from that file's,
// so Save writes the restored content back without asking for a name.

QString QProject::ownFolderOfBackup()
{
    const QString definition = m_definitions.fileName();
    // Empty for a project that has no file yet. ownPath() then has nothing to build a path from.
    return definition.isEmpty() ? QString() : QFileInfo(definition).absolutePath();
}

QString QProject::ownPath(const QString& had, const QString& ownFolder, const QString& name)
{
    // The file a part already had goes first, even when it is named differently in the backup.
    // Otherwise the name is looked up in the project's folder. Without such a folder the empty
    // path is returned as it is.
    if (!had.isEmpty() || ownFolder.isEmpty())
        return had;
    return ProjectPaths::readPath(ownFolder, name);
}

bool QProject::sameBytes(const QString& a, const QString& b)
{
    if (b.isEmpty())
        return false;
    // Block by block: an archive may be far larger than what is worth holding twice.
    QFile first(a), second(b);
    // The sizes are compared before the contents, which settles most differences without reading.
    // A file that cannot be opened counts as different, so the caller marks the part as modified
    // and its content can still be saved.
    if (!openRegularFile(first) || !openRegularFile(second) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        // Takes at most 65536 bytes at a time. The second file is then asked for as many bytes as
        // the first gave, so both stay at the same place; an empty block before the end is a read
        // error and counts as different.
        const QByteArray block = first.read(1 << 16);
        if (block.isEmpty() || block != second.read(block.size()))
            return false;
    }
    return true;
}

void QProject::keepOwnFile(QSyntaxTextEditor& text, const QString& read, const QString& own)
{
    // Without a file of its own the text stays as load() left it.
    if (own.isEmpty())
        return;
    if (text.fileName() != own)
        text.setPath(own);
    // For the definition a change of this flag to unmodified also runs bindStateKeys(), through
    // the connection made in the constructor.
    text.document->setModified(!sameBytes(read, own));
    text.noteOnDisk();
}

// ---- saving ----------------------------------------------------------------

void QProject::written(bool ok, const QString& path, const QSyntaxTextEditor* text)
{
    // Takes the result of a write directly, so callers can wrap the call that writes; a success
    // leaves no trace.
    if (ok)
        return;
    // Both lists get the path in the same native form, as untoldWrites() compares the entries as
    // plain strings.
    m_failedWrites.append(QDir::toNativeSeparators(path));
    if (text && text->saveStoppedByPrompt)
        m_toldWrites.append(QDir::toNativeSeparators(path));
}

QSyntaxTextEditor* QProject::partText(QProjectFile kind, int index)
{
    switch (kind) {
    case QProjectFile::Definitions:
        return &m_definitions;
    case QProjectFile::Commands:
        return &m_commands;
    case QProjectFile::States:
        // value() gives null for an index without a state, so a caller has to test the result. The
        // other kinds of part are not texts and give null as well.
        return m_states.value(index);
    default:
        return nullptr;
    }
}

QStringList QProject::untoldWrites() const
{
    // Works on the lists of the last report and not on those being gathered, so it gives the right
    // answer only after reportWrites() has filled them.
    QStringList untold;
    for (const QString& path : m_lastFailedWrites) {
        if (!m_lastToldWrites.contains(path))
            untold << path;
    }
    return untold;
}

bool QProject::reportWrites()
{
    // Keeps what failed for later questions and empties the working lists, so the next operation
    // starts clean. The told list has to be moved before untoldWrites() is called below, as that
    // reads it. The result is true when no write failed, and failures already told still make it
    // false.
    m_lastFailedWrites = m_failedWrites;
    m_lastToldWrites = std::exchange(m_toldWrites, {});
    if (m_failedWrites.isEmpty())
        return true;
    // A failure its message told is not told again.
    if (const QStringList untold = untoldWrites(); !untold.isEmpty())
        messages.addError(tr("Could not write %1").arg(untold.join(QStringLiteral(", "))));
    m_failedWrites.clear();
    return false;
}

QList<QProject::NamedPalette> QProject::namedPalettes(const ProjectInfo& info) const
{
    QList<NamedPalette> named;
    for (auto file = info.palettes.cbegin(); file != info.palettes.cend(); ++file) {
        // A number the definition names may have no palette in the project, for instance when its
        // file was missing. Such a number is left out, so the entries returned all have a valid
        // index.
        const int palette = sprites.findPalette(0, 1, qint16(file.key()));
        if (palette >= 0)
            named.append({file.key(), uint(palette), ProjectPaths::readPath(info.folder, file.value())});
    }
    return named;
}

// Gives palette numbers as the definition's keys have them, not the indices the sprites use.
QList<int> QProject::changedPalettes()
{
    QList<int> changed;
    for (const NamedPalette& named : namedPalettes(defFiles(QString()))) {
        if (sprites.paletteDiffersFromFile(named.index, named.path))
            changed << named.number;
    }
    return changed;
}

// Writes the palettes over the files the definition names. The files are written and committed
// first, and palettes that share a file are brought into line after that. False stands for a check
// that said no as well as for a failed write; m_lastFailedWrites is emptied at the start, so it
// stays empty in the first case.
bool QProject::savePalettes(const PlanCheck& check)
{
    m_lastFailedWrites.clear();
    // The palette files are the project's own, wherever they lie; keys
    // naming one file make one item of the plan.
    CopyPlan plan;
    plan.folder = QFileInfo(m_definitions.fileName()).absolutePath() + QLatin1Char('/');
    plan.definition = m_definitions.fileName();
    for (const NamedPalette& named : namedPalettes(defFiles(QString()))) {
        CopyPlan::Item item;
        item.source = CopyPlan::Source::Palette;
        // Source and target are the same path: the palette is compared with this file to see
        // whether it was edited, and is then written over it.
        item.from = item.target = named.path;
        item.names << QDir(plan.folder).relativeFilePath(named.path);
        item.palettes << named.number;
        plan.add(item);
    }
    settlePalettes(plan);
    if (!checkPlan(plan, check))
        return false;
    {
        // The block ends the batch before sharePalettes() runs, as that reads the files and has to
        // find the new ones in place.
        SaveBatch batch;
        for (const CopyPlan::Item& item : std::as_const(plan.items))
            written(writeItem(item, false, false, false), item.target);
        commit(batch);
    }
    // After a failure the files may hold something else than the palettes shown, so nothing is
    // brought into line with them.
    if (m_failedWrites.isEmpty())
        sharePalettes(plan);
    return reportWrites();
}

// Gives the palettes that share one file the colours that were written to it. If "pal1" and "pal4"
// name the same file and palette 1 was chosen, palette 4 takes over its colours; left alone it
// would show colours that no file holds.
void QProject::sharePalettes(const CopyPlan& plan)
{
    // Kept because giving a palette new colours may mark the archive as modified, though its own
    // content is not what was changed here.
    const bool modified = sprites.isModified();
    for (const CopyPlan::Item& item : plan.items) {
        if (item.source != CopyPlan::Source::Palette || item.palettes.size() < 2)
            continue;
        const int written = sprites.findPalette(0, 1, qint16(item.palette));
        // Compares with the file once more, so the colours are handed on only when the file really
        // holds them.
        if (written < 0 || sprites.paletteDiffersFromFile(uint(written), item.target))
            continue;
        // A copy and not a pointer, so changing the other palettes in the loop cannot disturb the
        // colours being handed on.
        const QRGBPal colours = *reinterpret_cast<const QRGBPal*>(sprites.paletteData(uint(written)));
        for (int number : item.palettes) {
            const int other = sprites.findPalette(0, 1, qint16(number));
            if (other < 0 || other == written)
                continue;
            if (std::memcmp(sprites.paletteData(uint(other)), colours.bytes(), QRGBPal::Bytes) != 0)
                sprites.setPaletteData(uint(other), colours.bytes());
            sprites.notePaletteFile(uint(other), item.target);
        }
    }
    // The palettes now show what their file holds: nothing left to save.
    sprites.setModified(modified);
}

static bool isFile(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// A byte-for-byte copy, block by block: a named file may be far larger than
// what is worth holding at once.
static bool copyBytes(const QString& source, const QString& target)
{
    QFile from(source);
    if (!openRegularFile(from))
        return false;
    return writeSaveFile(target, [&](QIODevice& to) {
        while (!from.atEnd()) {
            const QByteArray block = from.read(1 << 16);
            // An empty block before the end is a read error, and a short write means that the
            // target could not take the data. Either one makes the copy fail instead of leaving a
            // shortened file.
            if (block.isEmpty() || to.write(block) != block.size())
                return false;
        }
        // Catches an error that ended the loop without an empty block.
        return from.error() == QFileDevice::NoError;
    });
}

// Saves the project in place. Parts whose entry was changed by hand are written under their new
// names first, then the definition, and after it the other changed parts. The definition comes in
// between because a failure there ends the save, while a part that fails does not keep the rest
// from being written.
bool QProject::saveUnderNamedFiles(const QList<RenamedPart>& parts)
{
    m_lastFailedWrites.clear();
    m_saveCancelled = false;
    const QString definitionPath = m_definitions.fileName();
    // Needs a definition that already lies on disk; a project without one has to be saved under a
    // new name.
    if (!isFile(definitionPath))
        return false;
    // Whoever changed a file since (another program, another project holding
    // it), the author decides before it is written over.
    if (const QList<QProjectPart> changed = changedOnDisk(); !changed.isEmpty() && !emit mayWriteOver(this, changed)) {
        // Tells a no of the author apart from a failed write, as both return false. Without a
        // receiver the signal also answers false, so nothing is written over unasked.
        m_saveCancelled = true;
        return false;
    }
    QList<RenamedPart> unwritten;
    for (const RenamedPart& part : parts) {
        const quint32 version = part.kind == QProjectFile::Sprites ? sprites.version() : 0;
        bool ok = false;
        if (emit canSave(this, part.kind, version)) {
            // A state file another key still names stays the document's own.
            QSyntaxTextEditor* state = part.kind == QProjectFile::States ? m_states.value(part.index) : nullptr;
            // A document that other keys still name is written as a copy and goes on with its own
            // file. Example: "st" keeps naming a.cns while "st1" was changed to b.cns, so b.cns
            // gets the text and the document stays with a.cns.
            ok = state && !part.ownKeys.isEmpty()
                     ? state->saveToFile(part.named, false, true)
                     : writePartTo(part.kind, isCharacter(), false, part.index, part.named, 0);
            // Only a write that was tried is recorded. A part that canSave refuses is no failure,
            // yet it joins the unwritten ones below.
            written(ok, part.named, partText(part.kind, part.index));
        }
        if (!ok)
            unwritten << part;
    }
    // The entries of unwritten parts are turned back to the files that exist. This has to come
    // before the definition is saved, or the saved text would name files that were not written.
    nameOwnFiles(unwritten);
    // Parts that failed are told with the rest; only the definition decides
    // whether the project could be saved here at all.
    const QStringList partsFailed = std::exchange(m_failedWrites, {});
    // Set aside so that the report after the next line speaks for the definition alone; both lists
    // are put back once it was written.
    const QStringList partsTold = std::exchange(m_toldWrites, {});
    written(m_definitions.save(), definitionPath, &m_definitions);
    if (!reportWrites())
        return false;
    m_failedWrites = partsFailed;
    m_toldWrites = partsTold;
    eachPart([this](QProjectFile kind, int index) { writeIfChanged(kind, index); });
    return reportWrites();
}

// Finds parts whose entry in the text no longer names the file they were read from. Such a part
// has to be written under the new name, or the saved definition would lead to a missing or a
// different file.
QList<QProject::RenamedPart> QProject::renamedParts()
{
    QList<RenamedPart> renamed;
    if (!isFile(m_definitions.fileName()))
        return renamed;
    const ProjectInfo info = defFiles(QString());
    const auto check = [&](QProjectFile kind, const QString& entry, const QString& file, bool modified) {
        const QString own = partFile(kind, 0);
        // Nothing was renamed when the entry is empty, the part has no file on disk, or an entry
        // still leads to that file.
        if (entry.isEmpty() || !isFile(own) || !entriesNaming(kind, 0, info, own).isEmpty())
            return;
        // An unmodified part is left out when the newly named file exists: the author points to
        // other content there, and writing the old part would destroy it.
        if (modified || !QFileInfo::exists(file))
            renamed.append({kind, own, file, entry, 0, QString(), {}});
    };
    QString sprite = ProjectPaths::readPath(info.folder, info.sprite);
    if (info.spriteInStages) {
        const QString inEngine = ProjectPaths::engineFile(info.folder, QStringLiteral("stages"), info.sprite);
        if (!inEngine.isNull())
            sprite = inEngine;
    }
    // The prefix was taken off when the text was read and is put back here, so the entry reads as
    // the definition spells it.
    check(QProjectFile::Sprites, info.spriteInStages ? QStringLiteral("stages/") + info.sprite : info.sprite, sprite,
          sprites.isModified());
    if (!isCharacter())
        return renamed;
    check(QProjectFile::Animations, info.animation, ProjectPaths::readPath(info.folder, info.animation),
          animations.modified);
    check(QProjectFile::Commands, info.commands, ProjectPaths::readPath(info.folder, info.commands),
          m_commands.document->isModified());
    check(QProjectFile::Sounds, info.sound, ProjectPaths::readPath(info.folder, info.sound), sounds.modified);
    addRenamedStates(renamed, info);
    return renamed;
}

// Lists the state keys with their values in the order of the text. Of a key given twice the first
// counts, and letter case does not matter: after "St1" a later "st1" is passed over.
QList<std::pair<QString, QString>> QProject::stateEntries() const
{
    QList<std::pair<QString, QString>> entries;
    const auto take = [&](const QString& key, const QString& value) {
        const QString lower = key.toLower();
        const bool known =
            std::any_of(entries.cbegin(), entries.cend(), [&](const auto& entry) { return entry.first == lower; });
        if (!known && (lower == QLatin1String("cns") || lower.startsWith(QLatin1String("st"))))
            entries.append({lower, value});
        // False for each entry, so findValues() collects no spans; it is used here just to walk
        // through the section, and the result is gathered on the way.
        return false;
    };
    DefinitionFiles::findValues(definitionLines(), QStringLiteral("files"), take);
    return entries;
}

// Records which document each state key stands for at the moment the text and its files agree.
// When the author changes a value afterwards, addRenamedStates() can still tell which document
// that key meant.
void QProject::bindStateKeys()
{
    m_stateKeys.clear();
    const QString definition = m_definitions.fileName();
    if (definition.isEmpty())
        return;
    const QString folder = QFileInfo(definition).absolutePath();
    for (const auto& [key, value] : stateEntries()) {
        // Whole paths are compared, so two spellings of the same file lead to one document.
        // Several keys can be bound to the same document, and a key whose file no document has is
        // left out.
        const QString named = QFileInfo(ProjectPaths::readPath(folder, value)).absoluteFilePath();
        for (QSyntaxTextEditor* state : std::as_const(m_states)) {
            if (!state->fileName().isEmpty() && QFileInfo(state->fileName()).absoluteFilePath() == named) {
                m_stateKeys.append({key, state});
                break;
            }
        }
    }
}

// Adds the state documents whose keys were turned to another file since bindStateKeys(). For each
// document its keys are split into those that still name its file and those that moved. Example:
// "st" and "st1" both meant a.cns and "st1" now says b.cns, so "st" is an own key and "st1" a
// moved one.
void QProject::addRenamedStates(QList<RenamedPart>& renamed, const ProjectInfo& info)
{
    const QList<std::pair<QString, QString>> entries = stateEntries();
    const auto valueOf = [&](const QString& key) {
        for (const auto& entry : entries) {
            if (entry.first == key)
                return entry.second;
        }
        return QString();
    };
    const auto absolute = [&](const QString& value) {
        return QFileInfo(ProjectPaths::readPath(info.folder, value)).absoluteFilePath();
    };
    // A key turned to another state document's file writes over nobody's work.
    QSet<QString> owned;
    for (QSyntaxTextEditor* state : std::as_const(m_states)) {
        if (!state->fileName().isEmpty())
            owned.insert(QFileInfo(state->fileName()).absoluteFilePath());
    }
    for (int i = 0; i < m_states.size(); ++i) {
        QSyntaxTextEditor* state = m_states.at(i);
        const QString own = state->fileName();
        if (!isFile(own))
            continue;
        const QString ownFile = QFileInfo(own).absoluteFilePath();
        QStringList ownKeys;
        QList<std::pair<QString, QString>> moved;
        for (const StateKey& bound : std::as_const(m_stateKeys)) {
            const QString value = bound.state == state ? valueOf(bound.key) : QString();
            // Empty when the key belongs to another document or is gone from the text; neither is
            // a new name for this one.
            if (value.isEmpty())
                continue;
            if (absolute(value) == ownFile)
                ownKeys << bound.key;
            else if (!owned.contains(absolute(value)))
                moved.append({bound.key, value});
        }
        QStringList targets;
        for (const auto& [key, value] : std::as_const(moved)) {
            const QString named = ProjectPaths::readPath(info.folder, value);
            // Two keys turned to the same new file make one write. As in renamedParts(), an
            // unmodified text is not written over a file that exists.
            if (targets.contains(absolute(value)) || (!state->document->isModified() && QFileInfo::exists(named)))
                continue;
            targets << absolute(value);
            renamed.append({QProjectFile::States, own, named, value, i, key, ownKeys});
            // Of several new names the first becomes the document's own.
            if (ownKeys.isEmpty())
                ownKeys << key;
        }
    }
}

void QProject::nameOwnFiles(const QList<RenamedPart>& parts)
{
    // Leaves before the text is read and an edit step is opened, as in most saves there is nothing
    // to turn back.
    if (parts.isEmpty())
        return;
    const ProjectInfo info = defFiles(QString());
    TextEditStep edit(m_definitions.document);
    // The key is passed on so that, for states, just the entry that failed is turned back; other
    // keys with the same value keep it.
    for (const RenamedPart& part : parts)
        nameInDefinition(part.kind, {part.entry}, info.folder, part.own, info.spriteInStages, edit, part.key);
}

// Calls part for each part that belongs to the type, in a fixed order; types other than a
// character have their sprites alone. The definition is left out, as the callers deal with it
// themselves.
void QProject::eachPart(const std::function<void(QProjectFile, int)>& part, bool steps)
{
    const uint total = uint(m_states.size() + 4);
    const auto step = [&](uint current, uint total) {
        // The answer of the progress signal is dropped, so writing the parts cannot be stopped
        // halfway the way reading can.
        if (steps)
            this->step(current, total);
    };
    step(0, total);
    part(QProjectFile::Sprites, 0);
    step(1, total);
    if (!isCharacter())
        return;
    part(QProjectFile::Animations, 0);
    step(2, total);
    part(QProjectFile::Commands, 0);
    step(3, total);
    for (int i = 0; i < m_states.size(); ++i) {
        part(QProjectFile::States, i);
        step(uint(4 + i), total);
    }
    part(QProjectFile::Sounds, 0);
    step(total, total);
}

QString QProject::partFile(QProjectFile kind, int index)
{
    switch (kind) {
    case QProjectFile::Sprites:
        return sprites.path();
    case QProjectFile::Animations:
        return animations.path;
    case QProjectFile::Commands:
        return m_commands.fileName();
    case QProjectFile::States: {
        // An index without a state gives an empty path. The callers test the path with isFile(),
        // so such an index goes no further.
        QSyntaxTextEditor* state = m_states.value(index);
        return state ? state->fileName() : QString();
    }
    case QProjectFile::Sounds:
        return sounds.fileName;
    case QProjectFile::Definitions:
        break;
    }
    return m_definitions.fileName();
}

bool QProject::partModified(QProjectFile kind, int index)
{
    switch (kind) {
    case QProjectFile::Definitions:
        return m_definitions.document->isModified();
    case QProjectFile::Sprites:
        return sprites.isModified();
    case QProjectFile::Animations:
        return animations.modified;
    case QProjectFile::Commands:
        return m_commands.document->isModified();
    case QProjectFile::States: {
        QSyntaxTextEditor* state = m_states.value(index);
        return state && state->document->isModified();
    }
    case QProjectFile::Sounds:
        return sounds.modified;
    }
    return false;
}

bool QProject::partChangedOnDisk(QProjectFile kind, int index)
{
    switch (kind) {
    case QProjectFile::Definitions:
        return m_definitions.changedOnDisk();
    case QProjectFile::Sprites:
        return sprites.changedOnDisk();
    case QProjectFile::Animations:
        return animations.changedOnDisk();
    case QProjectFile::Commands:
        return m_commands.changedOnDisk();
    case QProjectFile::States: {
        QSyntaxTextEditor* state = m_states.value(index);
        return state && state->changedOnDisk();
    }
    case QProjectFile::Sounds:
        return sounds.changedOnDisk();
    }
    return false;
}

void QProject::notePartOnDisk(QProjectFile kind, int index)
{
    switch (kind) {
    case QProjectFile::Definitions:
        m_definitions.noteOnDisk();
        break;
    case QProjectFile::Sprites:
        sprites.noteOnDisk();
        break;
    case QProjectFile::Animations:
        animations.noteOnDisk();
        break;
    case QProjectFile::Commands:
        m_commands.noteOnDisk();
        break;
    case QProjectFile::States:
        if (QSyntaxTextEditor* state = m_states.value(index))
            state->noteOnDisk();
        break;
    case QProjectFile::Sounds:
        sounds.noteOnDisk();
        break;
    }
}

// Lists the parts a save would write over although their files were changed by someone else.
QList<QProjectPart> QProject::changedOnDisk()
{
    QList<QProjectPart> changed;
    // Asked whether modified or not, because saveUnderNamedFiles() writes the definition each
    // time. The other parts count only when modified, as writeIfChanged() leaves the rest alone.
    if (isFile(m_definitions.fileName()) && m_definitions.changedOnDisk())
        changed.append({QProjectFile::Definitions, 0});
    eachPart(
        [&](QProjectFile kind, int index) {
            if (isFile(partFile(kind, index)) && partModified(kind, index) && partChangedOnDisk(kind, index))
                changed.append({kind, index});
        },
        false);
    return changed;
}

void QProject::reloadPart(QProjectFile kind, int index)
{
    const QString file = partFile(kind, index);
    // An index without a state has an empty path and ends here, so the at() further down is
    // reached with a valid index.
    if (!isFile(file))
        return;
    switch (kind) {
    case QProjectFile::Definitions:
        m_definitions.reload(file);
        break;
    case QProjectFile::Sprites: {
        // The character's palettes come from their files again, as the archive's sprites use them.
        uint k = 1;
        const ProjectInfo info = defFiles(QString());
        // Passes the present file as archive, so the same file is read again even when the entry
        // in the text has changed since. No backup folder and no own folder are given; the total
        // counts one step for each palette and one for the archive.
        readSprites(info, QFileInfo(m_definitions.fileName()).fileName(), file, QString(), false, QString(), k,
                    uint(info.palettes.size() + 1));
        break;
    }
    case QProjectFile::Animations:
        animations.load(file, QMugenModel::setting("default_codepage").toInt(), false);
        break;
    case QProjectFile::Commands:
        m_commands.reload(file);
        break;
    case QProjectFile::States:
        m_states.at(index)->reload(file);
        break;
    case QProjectFile::Sounds:
        sounds.load(file, false);
        break;
    }
}

// A part with a file of its own is written there when changed and allowed;
// one without goes through the questions of saveFile.
void QProject::writeIfChanged(QProjectFile kind, int index)
{
    const QString path = partFile(kind, index);
    // The definition is written by the caller, before the parts.
    if (kind == QProjectFile::Definitions)
        return;
    // Also taken for a part whose file was deleted meanwhile: its path is still known, but the
    // author is asked for a name again.
    if (!isFile(path)) {
        writePart(kind, isCharacter(), false, index, QString());
        return;
    }
    // Set for the two kinds of text the default case below writes. It cannot be null there, since
    // the path was just found to be a file.
    QSyntaxTextEditor* text = kind == QProjectFile::Commands ? &m_commands
                              : kind == QProjectFile::States ? m_states.value(index)
                                                              : nullptr;
    const quint32 version = kind == QProjectFile::Sprites ? sprites.version() : 0;
    // Checked in this order so that the author is not asked about a part that has nothing to save.
    if (!partModified(kind, index) || !emit canSave(this, kind, version))
        return;
    bool ok = false;
    switch (kind) {
    case QProjectFile::Sprites:
        ok = sprites.saveSff(path, isCharacter(), 0, true, false);
        break;
    case QProjectFile::Animations:
        ok = animations.save(path, false, false);
        break;
    case QProjectFile::Sounds:
        ok = sounds.save(path, false);
        break;
    default:
        ok = text->saveToFile(path, false, false);
        break;
    }
    written(ok, path, text);
}

bool QProject::saveAllAs(const QString& newPath, bool utf8, bool palettes, const PlanCheck& check)
{
    // Each part is asked for in the new folder under its own file name; one
    // written under another name is named so in the new text, so the copy
    // opens what was written. Every question comes before the first write,
    // and the text is written last, with those names.
    m_saveAsCancelled = false;
    m_refusedParts.clear();
    m_lastFailedWrites.clear();
    m_planRefusal.clear();
    const ProjectInfo named = defFiles(QString());
    const QString folder = QFileInfo(newPath).absolutePath();
    // One document can be named by several entries. They are gathered so that the document is
    // asked for and written once, and each of its names is then changed to the new file.
    QHash<QSyntaxTextEditor*, QStringList> stateNames;
    for (const QString& name : named.states) {
        if (QSyntaxTextEditor* state = stateNamed(named, name))
            stateNames[state] << name;
    }
    CopyPlan plan;
    plan.folder = folder + QLatin1Char('/');
    plan.definition = QFileInfo(newPath).absoluteFilePath();
    quint32 spritesVersion = sprites.version();
    bool cancelled = false;
    const auto ask = [&](QProjectFile kind, int index) {
        // eachPart() cannot be stopped from inside, so after a cancel the remaining calls return
        // at once and no further question appears.
        if (cancelled)
            return;
        QStringList names;
        switch (kind) {
        case QProjectFile::Sprites:
            names << (named.spriteInStages ? QStringLiteral("stages/") + named.sprite : named.sprite);
            break;
        case QProjectFile::Animations:
            names << named.animation;
            break;
        case QProjectFile::Commands:
            names << named.commands;
            break;
        case QProjectFile::States:
            names = stateNames.value(m_states.value(index));
            break;
        case QProjectFile::Sounds:
            names << named.sound;
            break;
        case QProjectFile::Definitions:
            return;
        }
        const QString own = partFile(kind, index);
        // The name offered is that of the part's own file, else that of the definition. The latter
        // is normalized first, so that "snd\kfm.snd" offers "kfm.snd" also on systems where "\" is
        // no separator.
        const QString file = QFileInfo(!own.isEmpty() ? own : ProjectPaths::normalized(names.value(0))).fileName();
        const QString start = file.isEmpty() ? folder : folder + QLatin1Char('/') + file;
        CopyPlan::Item part;
        part.source = CopyPlan::Source::Part;
        part.part = kind;
        part.index = index;
        part.names = names;
        part.from = own;
        // Cancelled ends the whole Save as, while Refused drops just this part and remembers its
        // name; the copy is then made without it. Skip is for an empty part.
        switch (askPart(kind, index, start, part.target, part.version)) {
        case Asked::Cancelled:
            cancelled = true;
            break;
        case Asked::Refused:
            m_refusedParts << (!names.value(0).isEmpty() ? names.value(0) : file);
            break;
        case Asked::Write:
            part.target = QFileInfo(part.target).absoluteFilePath();
            if (names.value(0).isEmpty())
                part.names = QStringList{QFileInfo(part.target).fileName()};
            // The version the author chose, not that of the open archive, decides below whether
            // the palette files are written from the sprites.
            if (kind == QProjectFile::Sprites)
                spritesVersion = part.version;
            plan.items << part;
            break;
        case Asked::Skip:
            break;
        }
    };
    eachPart(ask, false);
    // A copy in a new folder needs the palette files its definition names.
    if (!cancelled)
        planNamedFiles(plan, named, palettes && isCharacter() && spritesVersion == QSprites::Version101);
    if (cancelled || !checkPlan(plan, check)) {
        // An empty refusal means that the author said no, to a question or to the check. Otherwise
        // the plan itself was refused for two items with one target, which has been told already.
        m_saveAsCancelled = m_planRefusal.isEmpty();
        m_refusedParts.clear();
        return false;
    }
    // Whatever the check left outside is copied inside: a Save as writes
    // outside its folder only where the author picked a name there.
    plan.moveInside();

    // Everything putBack() needs is taken before the first write, because writing a part gives it
    // a new path and may change its version and modified flag.
    const PartsState before = partsState();
    const QSprites::SavePoint content = sprites.savePoint();
    QTextDocument* text = m_definitions.document;
    // The new names go into the text as ordinary edits; undoing back to this count takes out
    // exactly those and leaves the author's own steps.
    const int undoSteps = text->availableUndoSteps();
    // A failed write leaves the project as it was before Save as.
    const auto putBack = [&]() {
        restore(before);
        sprites.rollBack(content);
        while (text->availableUndoSteps() > undoSteps)
            text->undo();
        return reportWrites();
    };
    // One step for each item, one for the definition and one for the end: 4 items make 6, with the
    // items at 1 to 4.
    const uint total = uint(plan.items.size() + 2);
    step(0, total);
    // No file takes its place before every one was written.
    SaveBatch batch;
    for (int i = 0; i < plan.items.size(); ++i) {
        const CopyPlan::Item& item = plan.items.at(i);
        written(writeItem(item, false, utf8, true), item.target,
                item.source == CopyPlan::Source::Part ? partText(item.part, item.index) : nullptr);
        // The first failure ends the loop. The batch goes out of scope without a commit, and the
        // parts are given back their earlier paths and flags.
        if (!m_failedWrites.isEmpty())
            return putBack();
        step(uint(i + 1), total);
    }
    step(total - 1, total);
    {
        // The inner block closes the edit step before the text is saved.
        TextEditStep renames(text);
        for (const CopyPlan::Item& item : std::as_const(plan.items)) {
            if (item.source == CopyPlan::Source::Part)
                nameInDefinition(item.part, item.names, folder, item.target, named.spriteInStages, renames);
        }
        // The lines are read afresh here, since the part names set just above may already have
        // changed them.
        replaceValues(DefinitionFiles::valueRenames(definitionLines(), plan.renames), renames);
    }
    written(m_definitions.saveToFile(newPath, utf8, false), newPath, &m_definitions);
    // After a failed definition the batch is not committed. A commit that fails adds its paths
    // through written(), so the test below covers both cases.
    if (m_failedWrites.isEmpty())
        commit(batch);
    if (!m_failedWrites.isEmpty())
        return putBack();
    // The parts took files that exist only now: they are known as they lie,
    // and the texts are watched again.
    for (const TextState& kept : before.texts) {
        if (kept.text->fileName() != kept.path)
            kept.text->setPath(kept.text->fileName());
    }
    notePartOnDisk(QProjectFile::Definitions, 0);
    for (const CopyPlan::Item& item : std::as_const(plan.items)) {
        if (item.source == CopyPlan::Source::Part)
            notePartOnDisk(item.part, item.index);
    }
    // Reached only past the last place where putBack() could still be called.
    sprites.keepConversion();
    sharePalettes(plan);
    step(total, total);
    return reportWrites();
}

// Takes down what a write may change in the parts. restore() puts the same fields back, so a field
// added to one has to be added to the other.
QProject::PartsState QProject::partsState()
{
    PartsState state;
    QList<QSyntaxTextEditor*> texts{&m_definitions, &m_commands};
    texts += m_states;
    for (QSyntaxTextEditor* text : std::as_const(texts))
        state.texts.append(
            {text, text->fileName(), text->codecName, text->document->isModified(), text->skipNextChange});
    state.sprites = sprites.path();
    state.spritesModified = sprites.isModified();
    state.spritesVersion = sprites.version();
    state.animations = animations.path;
    state.animationsName = animations.fileName;
    state.animationsCodec = animations.codecName;
    state.animationsModified = animations.modified;
    state.sounds = sounds.fileName;
    state.soundsModified = sounds.modified;
    return state;
}

void QProject::restore(const PartsState& state)
{
    for (const TextState& kept : state.texts) {
        // A path is set only when it changed, so a text that was not written yet is left as it is.
        if (kept.text->fileName() != kept.path)
            kept.text->setPath(kept.path);
        kept.text->codecName = kept.codec;
        kept.text->document->setModified(kept.modified);
        kept.text->skipNextChange = kept.skipNextChange;
    }
    sprites.setPath(state.sprites);
    sprites.setVersion(state.spritesVersion);
    // Set after path and version, so the flag ends up as it was, whatever those two calls do to
    // it.
    sprites.setModified(state.spritesModified);
    animations.path = state.animations;
    animations.fileName = state.animationsName;
    animations.codecName = state.animationsCodec;
    animations.modified = state.animationsModified;
    sounds.fileName = state.sounds;
    sounds.modified = state.soundsModified;
}

// Returns the names by which the definition leads to the given file, spelled as the text has them
// and with "stages/" put back. An empty result means that the text does not name the file.
QStringList QProject::entriesNaming(QProjectFile kind, int index, const ProjectInfo& info, const QString& file)
{
    if (file.isEmpty())
        return {};
    const QString wanted = QFileInfo(file).absoluteFilePath();
    const auto names = [&](const QString& name) {
        // Compares the files the names lead to and not their spelling: "st\A.cns" and "st/a.cns"
        // both match when they resolve to the same file.
        return !name.isEmpty() && QFileInfo(ProjectPaths::readPath(info.folder, name)).absoluteFilePath() == wanted;
    };
    QStringList found;
    switch (kind) {
    case QProjectFile::Sprites:
        if (info.spriteInStages) {
            // A stage's name with "stages/" is looked up in the engine's tree before the folder of
            // the definition, the order in which stageSpritePath() reads it.
            const QString inEngine = ProjectPaths::engineFile(info.folder, QStringLiteral("stages"), info.sprite);
            if (!inEngine.isNull() && QFileInfo(inEngine).absoluteFilePath() == wanted)
                return {QStringLiteral("stages/") + info.sprite};
        }
        if (names(info.sprite))
            found << (info.spriteInStages ? QStringLiteral("stages/") + info.sprite : info.sprite);
        break;
    case QProjectFile::Animations:
        if (names(info.animation))
            found << info.animation;
        break;
    case QProjectFile::Commands:
        if (names(info.commands))
            found << info.commands;
        break;
    case QProjectFile::Sounds:
        if (names(info.sound))
            found << info.sound;
        break;
    case QProjectFile::States:
        if (index >= 0 && index < m_states.size()) {
            for (const QString& name : info.states) {
                if (names(name))
                    found << name;
            }
        }
        break;
    case QProjectFile::Definitions:
        break;
    }
    return found;
}

// Follows a part that was saved under another name by changing the entries that named the old
// file. The result tells whether the text was edited.
bool QProject::partRenamed(QProjectFile kind, int index, const QString& oldFile)
{
    const QString file = partFile(kind, index);
    if (kind == QProjectFile::Definitions || file.isEmpty() || file == oldFile || m_definitions.fileName().isEmpty())
        return false;
    const ProjectInfo info = defFiles(QString());
    const QStringList names = entriesNaming(kind, index, info, oldFile);
    // The author may have pointed the entry elsewhere already, and then it is left alone.
    if (names.isEmpty())
        return false;
    TextEditStep step(m_definitions.document);
    nameInDefinition(kind, names, info.folder, file, info.spriteInStages, step);
    return step.edited();
}

// Changes the entries of one part so that they name the given file. For states, stateKey limits
// the change to one key; when it is empty, each state entry with a matching value is changed.
void QProject::nameInDefinition(QProjectFile kind, const QStringList& names, const QString& folder,
                                const QString& file, bool spriteInStages, TextEditStep& step,
                                const QString& stateKey)
{
    QString value;
    // A stage in the engine's "stages" folder keeps the form the engine reads from its own folder.
    // If the file lies elsewhere engineName() gives null, and the path relative to the definition
    // is used below.
    if (kind == QProjectFile::Sprites && m_type == QProjectType::Stage && spriteInStages) {
        const QString inStages = ProjectPaths::engineName(folder, QStringLiteral("stages"), file);
        if (!inStages.isNull())
            value = QStringLiteral("stages/") + inStages;
    }
    if (value.isEmpty())
        value = QDir(folder).relativeFilePath(file);

    QLatin1String section("files");
    QLatin1String key;
    switch (kind) {
    case QProjectFile::Sprites:
        // The types keep their sprites under different entries: "spr" in "bgdef" for a stage and
        // in "scenedef" for a storyboard, "file" in "def" for a font, and "sprite" in "files"
        // otherwise.
        section = m_type == QProjectType::Stage        ? QLatin1String("bgdef")
                  : m_type == QProjectType::Storyboard ? QLatin1String("scenedef")
                  : m_type == QProjectType::Font       ? QLatin1String("def")
                                                       : QLatin1String("files");
        key = m_type == QProjectType::Font ? QLatin1String("file")
              : isCharacter()              ? QLatin1String("sprite")
                                           : QLatin1String("spr");
        break;
    case QProjectFile::Animations:
        key = QLatin1String("anim");
        break;
    case QProjectFile::Commands:
        key = QLatin1String("cmd");
        break;
    case QProjectFile::Sounds:
        key = QLatin1String("sound");
        break;
    default:
        break;
    }

    const QStringList lines = definitionLines();
    QList<std::pair<DefinitionFiles::ValueSpan, QString>> spans;
    for (const QString& name : names) {
        // An entry that differs from the new value just in its separators is left as the author
        // wrote it: "st\a.cns" is not rewritten to "st/a.cns".
        if (ProjectPaths::normalized(name) == value)
            continue;
        const QList<DefinitionFiles::ValueSpan> found =
            DefinitionFiles::findValues(lines, section, [&](const QString& entry, const QString& given) {
                // A character's states are named under "cns" and every "st" key.
                if (kind == QProjectFile::States)
                    return given == name
                           && (!stateKey.isEmpty()
                                   ? entry.compare(stateKey, Qt::CaseInsensitive) == 0
                                   : (entry.compare(QLatin1String("cns"), Qt::CaseInsensitive) == 0
                                      || entry.startsWith(QLatin1String("st"), Qt::CaseInsensitive)));
                return entry.compare(key, Qt::CaseInsensitive) == 0;
            });
        for (const DefinitionFiles::ValueSpan& span : found)
            spans.append({span, value});
    }
    replaceValues(spans, step);
}

void QProject::replaceValues(const QList<std::pair<DefinitionFiles::ValueSpan, QString>>& spans, TextEditStep& step)
{
    QTextDocument* document = m_definitions.document;
    for (const auto& [span, value] : spans) {
        // The position is worked out just before each replacement, because an earlier one may have
        // moved the text behind it. A line that begins at 40 with a value at column 8 and a length
        // of 7 gives 48 to 55.
        const int at = document->findBlockByNumber(span.line).position() + span.start;
        step.replace(at, at + span.length, value);
    }
}

// True means that no write failed, which also holds when the author cancelled or the part was
// empty.
bool QProject::saveFile(QProjectFile kind, bool isCharacter, bool utf8, int index)
{
    writePart(kind, isCharacter, utf8, index, QString());
    return reportWrites();
}

// Asks for a name and writes the part there. The path is returned when it was written; a part that
// was skipped, refused, cancelled or failed gives an empty string, and just the last of these is
// recorded.
QString QProject::writePart(QProjectFile kind, bool isCharacter, bool utf8, int index, const QString& start)
{
    QString name;
    quint32 version = 0;
    if (askPart(kind, index, start, name, version) != Asked::Write)
        return QString();
    const bool ok = writePartTo(kind, isCharacter, utf8, index, name, version);
    written(ok, name, partText(kind, index));
    return ok ? name : QString();
}

// For a new archive in a project with version 0x01000000 this offers 2.00.
quint32 QProject::spritesVersionOffered() const
{
    // An archive read from a file offers its own version; a new one (also
    // one whose file could not be read) the version of the engine the
    // definition names.
    return sprites.path().isEmpty() ? ProjectFacts::spritesVersion(m_version) : sprites.version();
}

// Puts the questions for one part without writing anything, which lets saveAllAs() ask about each
// part before the first write. On Write, name holds the path and, for sprites, version the chosen
// archive version.
QProject::Asked QProject::askPart(QProjectFile kind, int index, const QString& start, QString& name,
                                  quint32& version)
{
    const auto askName = [&]() {
        // An empty answer counts as a cancel. With no receiver connected the signal gives an empty
        // string as well, so nothing is written without a name.
        name = emit saveFileName(kind, start.isEmpty() ? paths.value(QStringLiteral("proj_path")) : start);
        return name.isEmpty() ? Asked::Cancelled : Asked::Write;
    };
    switch (kind) {
    case QProjectFile::Definitions:
        return Asked::Skip; // the callers write the definition text themselves
    case QProjectFile::Sprites:
        if (sprites.count() == 0)
            return Asked::Skip;
        // Asked before canSave, which is given the version the author picked; 0 is the answer for
        // a cancel.
        version = emit spritesVersionToSave(spritesVersionOffered());
        if (version == 0)
            return Asked::Cancelled;
        return emit canSave(this, kind, version) ? askName() : Asked::Refused;
    case QProjectFile::Animations:
        if (animations.count() == 0)
            return Asked::Skip;
        return emit canSave(this, kind, 0) ? askName() : Asked::Refused;
    case QProjectFile::Commands:
        return m_commands.document->isEmpty() ? Asked::Skip : askName();
    case QProjectFile::States: {
        QSyntaxTextEditor* state = m_states.value(index);
        return !state || state->document->isEmpty() ? Asked::Skip : askName();
    }
    case QProjectFile::Sounds:
        if (sounds.count() == 0)
            return Asked::Skip;
        return emit canSave(this, kind, 0) ? askName() : Asked::Refused;
    }
    return Asked::Skip;
}

bool QProject::writePartTo(QProjectFile kind, bool isCharacter, bool utf8, int index, const QString& name,
                           quint32 version)
{
    // Each writer gets false for its copy argument, so the part goes on under the new file.
    // writeItem() passes true there when the project has to stay as it is.
    switch (kind) {
    case QProjectFile::Sprites:
        return sprites.saveSff(name, isCharacter, version, true, false);
    case QProjectFile::Animations:
        return animations.save(name, utf8, false);
    case QProjectFile::Commands:
        return m_commands.saveToFile(name, utf8, false);
    case QProjectFile::States: {
        QSyntaxTextEditor* state = m_states.value(index);
        return state && state->saveToFile(name, utf8, false);
    }
    case QProjectFile::Sounds:
        return sounds.save(name, false);
    case QProjectFile::Definitions:
        break;
    }
    return false;
}

// ---- copies ----------------------------------------------------------------

QSyntaxTextEditor* QProject::stateNamed(const ProjectInfo& info, const QString& name) const
{
    // The state read under that name, though Save as gave it another file since.
    const int read = m_stateNames.indexOf(ProjectPaths::normalized(name));
    if (read >= 0)
        return m_states.at(read);
    // Tried for names that were not read as such. The "/" in front makes the end of the path match
    // whole parts: "kfm.cns" fits ".../kfm.cns" and not ".../old-kfm.cns".
    const QString suffix = QLatin1Char('/') + ProjectPaths::normalized(name);
    const QString resolved = QFileInfo(ProjectPaths::readPath(info.folder, name)).absoluteFilePath();
    for (QSyntaxTextEditor* state : m_states) {
        const QString own = state->fileName();
        if (!own.isEmpty() && (own.endsWith(suffix) || QFileInfo(own).absoluteFilePath() == resolved))
            return state;
    }
    return nullptr;
}

namespace {

// An item of a plan for a name given in a text that will lie in base.
CopyPlan::Item placedItem(const CopyPlan& plan, const QString& base, const QString& name, int namedBy)
{
    // namedBy is the index in the plan of the item whose text gives this name, and -1 stands for
    // the project's own definition. Items that would land outside are marked here and not dropped,
    // so the check and moveInside() can deal with them.
    CopyPlan::Item item;
    item.target = CopyPlan::placed(base, name);
    item.outside = !plan.inside(item.target);
    item.names << name;
    item.namedBy = namedBy;
    return item;
}

// The text of a definition file, byte for byte in its characters: its names
// are matched and renamed without knowing its encoding.
QString definitionText(const QString& path)
{
    // Latin-1 maps each byte to one character and back, so a byte such as 0xE9 comes out unchanged
    // when writeItem() turns the text into bytes again.
    return QString::fromLatin1(readRegularFile(path, FileKind::Text).bytes);
}

} // namespace

// Builds the plan of a copy without writing anything. The folder has to end with "/", because the
// file name of the definition is simply added to it.
CopyPlan QProject::copyPlan(const QString& folder, const QString& definition)
{
    m_planRefusal.clear();
    m_lastFailedWrites.clear();
    const ProjectInfo info = defFiles(m_definitions.fileName());
    CopyPlan plan;
    plan.folder = folder;
    plan.definition = folder + definition;
    // Every file the text names lands in the copy: written from the part the
    // project holds, else copied as it lies beside the definition file, so
    // the copy opens in the engine as the original does.
    const auto part = [&](QProjectFile kind, int index, const QString& name, bool present) {
        if (name.isEmpty())
            return;
        // The target is placed by the name in the text and not by where the part lies now, so the
        // entry stays valid in the copy.
        CopyPlan::Item item = placedItem(plan, folder, name, -1);
        item.from = ProjectPaths::readPath(info.folder, name);
        // A part the project does not have (its file was missing and nothing
        // was added) is not written: an empty archive is no copy of anything.
        if (present) {
            item.source = CopyPlan::Source::Part;
            item.part = kind;
            item.index = index;
        } else if (item.target.isNull() || !isFile(item.from)) {
            return; // an absolute name is never read
        }
        plan.add(item);
    };
    // A part counts as present when it has content or a file on disk, so one the author emptied is
    // still written as it is now.
    part(QProjectFile::Sprites, 0, info.sprite, sprites.count() > 0 || isFile(sprites.path()));
    part(QProjectFile::Animations, 0, info.animation, animations.count() > 0 || isFile(animations.path));
    part(QProjectFile::Sounds, 0, info.sound, sounds.count() > 0 || isFile(sounds.fileName));
    part(QProjectFile::Commands, 0, info.commands, !m_commands.document->isEmpty() || isFile(m_commands.fileName()));
    for (const QString& name : info.states) {
        // stateNamed() gives null for a state that was not read. That is not in the list, so the
        // index becomes -1 and the file is copied from disk if it is there.
        const int index = int(m_states.indexOf(stateNamed(info, name)));
        part(QProjectFile::States, index, name, index >= 0);
    }
    // Only an SFF 1.01 archive holds the colours of the palette files; a
    // later one keeps palettes of its own, and the files stay the author's.
    planNamedFiles(plan, info, sprites.version() == QSprites::Version101);
    plan.moveInside();
    return plan;
}

// Adds the files that are no parts of the project: palettes, other named files, and further
// definitions with what these name in turn.
void QProject::planNamedFiles(CopyPlan& plan, const ProjectInfo& info, bool palettesFromArchive)
{
    const auto file = [&](const QString& name) {
        CopyPlan::Item item = placedItem(plan, plan.folder, name, -1);
        item.from = ProjectPaths::readPath(info.folder, name);
        if (!item.target.isNull() && isFile(item.from))
            plan.add(item);
    };
    for (auto named = info.palettes.cbegin(); named != info.palettes.cend(); ++named) {
        // With -1 the file is copied as it lies on disk. That is the case when the archive does
        // not supply the colours, and also when it has no palette of this number.
        const int index = palettesFromArchive ? sprites.findPalette(0, 1, qint16(named.key())) : -1;
        if (index < 0) {
            file(named.value());
            continue;
        }
        CopyPlan::Item item = placedItem(plan, plan.folder, named.value(), -1);
        if (item.target.isNull())
            continue;
        item.source = CopyPlan::Source::Palette;
        item.from = ProjectPaths::readPath(info.folder, named.value());
        item.palettes << named.key();
        plan.add(item);
    }
    for (const QString& name : info.others)
        file(name);
    planDefinitions(plan, info.folder, info.definitions, -1, 0);
    // Comes after the files were added, since entries that name one file may by then have become
    // one item with several palettes.
    settlePalettes(plan);
}

// Plans the definition files a text names and the files they name themselves. From a character,
// its storyboards are found at depth 0, their font definitions at 1 and what those name at 2,
// where it ends. The limit also stops definitions that name each other.
void QProject::planDefinitions(CopyPlan& plan, const QString& folder, const QStringList& names, int namedBy,
                               int depth)
{
    // A storyboard names fonts that may be definitions again; no deeper.
    const int deepest = 2;
    // Names in a definition are relative to that definition, so the files it names are placed
    // around its own target and not around the folder of the copy.
    const QString base = namedBy < 0 ? plan.folder
                                     : QFileInfo(plan.items.at(namedBy).target).absolutePath() + QLatin1Char('/');
    for (const QString& name : names) {
        CopyPlan::Item item = placedItem(plan, base, name, namedBy);
        item.from = ProjectPaths::readPath(folder, name);
        if (item.target.isNull() || !isFile(item.from))
            continue;
        // Kept as an index and not as a reference, because adding further items may move them in
        // memory.
        const int at = plan.add(item);
        ProjectInfo named;
        QString title;
        DefinitionFiles::read(definitionText(item.from), named, title);
        const QString namedFolder = QFileInfo(item.from).absolutePath();
        const QString namedBase = QFileInfo(plan.items.at(at).target).absolutePath() + QLatin1Char('/');
        QStringList files = named.others;
        // The sprite has a field of its own and is not among the other files, so it is added here.
        if (!named.sprite.isEmpty())
            files.prepend(named.sprite);
        for (const QString& file : std::as_const(files)) {
            CopyPlan::Item inner = placedItem(plan, namedBase, file, at);
            inner.from = ProjectPaths::readPath(namedFolder, file);
            if (!inner.target.isNull() && isFile(inner.from))
                plan.add(inner);
        }
        if (depth < deepest)
            planDefinitions(plan, namedFolder, named.definitions, at, depth + 1);
    }
}

// Finds, for each palette item, the numbers whose colours differ from the file, and picks the one
// to write. If 1, 4 and 6 share a file and 4 and 6 were edited alike, edited holds 4 alone and 4
// is written. If 1 and 4 were edited differently, both are listed and 1 is the default.
void QProject::settlePalettes(CopyPlan& plan) const
{
    for (CopyPlan::Item& item : plan.items) {
        if (item.source != CopyPlan::Source::Palette)
            continue;
        item.edited.clear();
        QList<QByteArray> colours;
        for (int number : std::as_const(item.palettes)) {
            // The callers put only numbers into an item that findPalette() has found, so the index
            // is not tested again here.
            const int index = sprites.findPalette(0, 1, qint16(number));
            if (!sprites.paletteDiffersFromFile(uint(index), item.from))
                continue;
            // Palettes edited alike are one choice.
            const QByteArray shown(reinterpret_cast<const char*>(sprites.paletteData(uint(index))), QRGBPal::Bytes);
            if (colours.contains(shown))
                continue;
            colours << shown;
            item.edited << number;
        }
        item.palette = !item.edited.isEmpty() ? item.edited.first() : item.palettes.first();
    }
}

// Looks for two items with one target before the author is asked, so no question is put about a
// plan that cannot be carried out. An empty check counts as a yes. The plan is passed on as it is,
// not as a copy, so what the check decides in it takes effect.
bool QProject::checkPlan(CopyPlan& plan, const PlanCheck& check)
{
    m_planRefusal.clear();
    const CopyPlan::Collision collision = plan.collision();
    if (!collision.target.isEmpty()) {
        const QString target = QDir::toNativeSeparators(collision.target);
        m_planRefusal = collision.second.isEmpty()
                            ? tr("%1 and the definition would both be written to %2: nothing was written")
                                  .arg(collision.first, target)
                            : tr("%1 and %2 would both be written to %3: nothing was written")
                                  .arg(collision.first, collision.second, target);
        messages.addError(m_planRefusal);
        return false;
    }
    return !check || check(plan);
}

// Writes one item by its source. With copy set the project's parts are written without taking the
// new file as their own; palettes and plain files are written the same way in both cases.
bool QProject::writeItem(const CopyPlan::Item& item, bool copy, bool utf8, bool lz5)
{
    // An item may lie in a subfolder that the target folder does not have yet.
    makeFolder(item.target);
    const bool character = isCharacter();
    switch (item.source) {
    case CopyPlan::Source::Part:
        if (!copy)
            return writePartTo(item.part, character, utf8, item.index, item.target, item.version);
        // Each writer leaves the part's path and modified flag alone (a copy).
        switch (item.part) {
        case QProjectFile::Sprites:
            return sprites.saveSff(item.target, character, item.version, lz5, true);
        case QProjectFile::Animations:
            return animations.save(item.target, false, true);
        case QProjectFile::Sounds:
            return sounds.save(item.target, true);
        case QProjectFile::Commands:
            return m_commands.saveToFile(item.target, false, true);
        case QProjectFile::States: {
            QSyntaxTextEditor* state = m_states.value(item.index);
            return state && state->saveToFile(item.target, false, true);
        }
        case QProjectFile::Definitions:
            break;
        }
        return false;
    case CopyPlan::Source::Palette: {
        const int index = sprites.findPalette(0, 1, qint16(item.palette));
        return index >= 0 && sprites.savePalette(uint(index), item.target);
    }
    case CopyPlan::Source::File:
        break;
    }
    // A file that would be copied onto itself counts as written. Both paths are resolved for that,
    // so a link to the same file is noticed; a target that does not exist yet resolves to an empty
    // path, which differs from that of an existing source.
    if (item.renames.isEmpty())
        return QFileInfo(item.from).canonicalFilePath() == QFileInfo(item.target).canonicalFilePath()
               || copyBytes(item.from, item.target);
    // A definition in which names have to change is rewritten as text. It goes through Latin-1 in
    // both directions, so the bytes outside the changed values stay as they were.
    const QByteArray text = DefinitionFiles::renameValues(definitionText(item.from), item.renames).toLatin1();
    return writeSaveFile(item.target, [&](QIODevice& file) { return file.write(text) == text.size(); });
}

// Writes the definition and then the items, leaving the open project as it is. Other than in
// saveAllAs(), a failed item does not end the loop: the rest is still written and committed, and
// the failures are told together at the end.
bool QProject::writeCopy(const CopyPlan& plan, bool lz5)
{
    const uint total = uint(plan.items.size() + 1);
    step(0, total);
    SaveBatch batch;
    makeFolder(plan.definition);
    // The new names go into the text that is written and not into the document, so the open
    // project keeps its own names and needs no undo.
    written(m_definitions.saveCopy(plan.definition, DefinitionFiles::renameValues(m_definitions.text(), plan.renames)),
            plan.definition, &m_definitions);
    for (int i = 0; i < plan.items.size(); ++i) {
        const CopyPlan::Item& item = plan.items.at(i);
        written(writeItem(item, true, false, lz5), item.target,
                item.source == CopyPlan::Source::Part ? partText(item.part, item.index) : nullptr);
        step(uint(i + 1), total);
    }
    commit(batch);
    return reportWrites();
}

void QProject::commit(SaveBatch& batch)
{
    QStringList failed;
    // Files that could not take their place are recorded like failed writes, so the next
    // reportWrites() tells them with the others.
    if (!batch.commit(&failed)) {
        for (const QString& path : std::as_const(failed))
            written(false, path);
    }
}

// Writes a copy under a new base name; the project itself goes on with its own files. The folder
// has to end with "/", as copyPlan() needs it.
bool QProject::saveAs(const QString& folder, const QString& baseName, const PlanCheck& check)
{
    CopyPlan plan = copyPlan(folder, baseName + QStringLiteral(".def"));
    return checkPlan(plan, check) && writeCopy(plan, false);
}

bool QProject::backup(QString* madeFolder, const PlanCheck& check)
{
    const QString definitionPath = m_definitions.fileName();
    // A backup goes beside the definition, so a project without a file or whose folder is gone has
    // no place for one.
    if (definitionPath.isEmpty() || !QFileInfo(definitionPath).absoluteDir().exists())
        return false;
    const QString projectFolder = QFileInfo(definitionPath).absolutePath();
    // Planned and asked in the folder the backup will take; made only then.
    CopyPlan plan = copyPlan(newBackupFolder(projectFolder, false), QFileInfo(definitionPath).fileName());
    if (!checkPlan(plan, check))
        return false;
    QString refusal;
    // The check may have waited for the author, and the stamp holds the time. The folder made now
    // can therefore have another name than the planned one, which is why the plan is moved over to
    // it below.
    const QString folder = newBackupFolder(projectFolder, true, &refusal);
    if (!refusal.isEmpty()) {
        messages.addError(refusal);
        return false;
    }
    if (folder.isEmpty()) {
        // An empty folder without a refusal means that it could not be made; this is reported as a
        // failed write.
        written(false, projectFolder + QStringLiteral("/backup"));
        return reportWrites();
    }
    // Handed out before the writing starts, so the caller knows the folder even when some of its
    // files fail.
    if (madeFolder)
        *madeFolder = folder;
    plan.rebase(folder);
    return writeCopy(plan, true);
}
