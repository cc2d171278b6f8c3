#pragma once
// One open project: a character, a stage, a storyboard or a font, described
// by its definition file. It owns every document of the project, the list of
// problems found while reading them and the facts read from the definition
// text (type, engine version, local coordinates), and it opens, saves, copies
// and backs up the project as a whole.

#include "core/base/qmessages.h"
#include "project/copyplan.h"
#include "project/definitionfiles.h"
#include "project/projectinfo.h"
#include "project/qprojectfile.h"
#include "project/qprojecttype.h"
#include "media/animations/qanimations.h"
#include "media/sounds/qsounds.h"
#include "sprites/qsprites.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class SaveBatch;
class TextEditStep;

class QProject : public QObject
{
    Q_OBJECT
public:
    // cacheType and cacheCompression: the settings "cache_type" and "cache_compression".
    QProject(quint32 cacheType, bool cacheCompression);
    ~QProject() override;

    // The files the definition document's current text names; path empty
    // means the document's own path (it gives the folder of the names).
    ProjectInfo defFiles(const QString& path);
    // Type, local coordinates and version from the definition outline.
    void parseInfo();
    // Remembers a folder of this project's file dialogs, here and in the configuration.
    void setPath(const QString& key, const QString& folder);
    // Where a file dialog of that kind opens: the first folder set of the
    // project's key, its "proj_path" (project may be null), the
    // configuration's key and "proj_path".
    static QString startFolder(const QProject* project, const char* key);
    // Creates the folder of the path, with its parents, when missing.
    static void makeFolder(const QString& path);

    // The name shown for the project: the definition's [Info] name, else the
    // definition file's base name (storyboards and fonts have no [Info]).
    QString name();

    quint32 version() const { return m_version; }
    // The SFF version the sprites' save first offers.
    quint32 spritesVersionOffered() const;
    QPoint localCoord() const { return m_localCoord; }
    QProjectType type() const { return m_type; }
    void setType(QProjectType type) { m_type = type; }
    QSyntaxTextEditor* definitions() { return &m_definitions; }
    QSyntaxTextEditor* commands() { return &m_commands; }
    int statesCount() const { return int(m_states.size()); }
    QSyntaxTextEditor* states(int index) { return m_states.at(index); }
    // The project owns an added document; a taken one is the caller's.
    void addStates(QSyntaxTextEditor* states) { m_states.append(states); }
    QSyntaxTextEditor* takeStates(int index) { return m_states.takeAt(index); }
    void moveStates(int from, int to) { m_states.move(from, to); }

    // Reads the definition file and every file it names; false only when the
    // definition file cannot be read. A cancel through progress keeps what was
    // read so far. keepPaths: no part takes a read file as its own (loading a
    // backup); each keeps the project's own file and is modified where the
    // bytes read differ from that file's.
    bool open(const QString& path, int codePage, bool backupOnLoad, bool keepPaths);
    // Why the last open refused its file before anything was read or copied
    // (a file that is not text); empty when it did not.
    QString refusal;
    // A part whose entry in the definition names another file than its own.
    struct RenamedPart
    {
        QProjectFile kind;
        QString own;   // the part's own file
        QString named; // the file the entry names
        QString entry; // the entry's value as written
        int index = 0; // a state document's place
        QString key;   // a state entry's key ("st", "st2", ...)
        // Another key still names the part's own file: the part is written
        // under both names and keeps its own.
        QStringList ownKeys;
    };
    // The parts whose entry names another file than their own where Save
    // would leave the definition naming a file it did not write: the part
    // has unsaved edits, or the named file does not exist. A state document
    // is matched by the keys that named it when the definition was last
    // read or saved, so one file under "cns" and "st" is asked about when
    // only one of them changes. Empty for a definition never saved.
    QList<RenamedPart> renamedParts();
    // Puts the parts' entries back to their own files, as one undo step.
    void nameOwnFiles(const QList<RenamedPart>& parts);
    // The parts whose own file changed on disk since the project last read
    // or wrote it (another program, another project holding the file) that
    // a Save would write over: the definition, which Save always writes,
    // and every part with unsaved edits.
    QList<QProjectPart> changedOnDisk();
    // The part's own file (kind 0: the definition; kind 4: the state document at index).
    QString partFile(QProjectFile kind, int index);
    // Whether the part holds edits its own file does not have.
    bool partModified(QProjectFile kind, int index);
    // Whether the part's own file changed so (kind 0: the definition).
    bool partChangedOnDisk(QProjectFile kind, int index);
    // Reads the part's own file again, as open reads it; its unsaved edits
    // are gone (a text keeps them one undo step back).
    void reloadPart(QProjectFile kind, int index);
    // Writes the definition text and the changed parts to their own files;
    // false when the definition file does not exist yet or a write failed.
    bool save() { return saveUnderNamedFiles({}); }
    // save, the parts listed first written under the files their entries
    // name, which become their own; one refused or not written gets its own
    // file named again.
    // Nothing is written over a file changed on disk since the project read
    // or wrote it unless mayWriteOver agrees.
    bool saveUnderNamedFiles(const QList<RenamedPart>& parts);
    // Whether the last save stopped at mayWriteOver's answer, writing nothing.
    bool saveCancelled() const { return m_saveCancelled; }
    // The author's questions about a plan before anything is written (names
    // leading outside the new folder, palettes of one file edited
    // differently), answered in the plan; false cancels the write.
    using PlanCheck = std::function<bool(CopyPlan& plan)>;
    // Asks the version and a name for each part (the question starting in
    // newPath's folder with the part's file name), plans every other file the
    // definition names at its path relative to the definition (with palettes
    // set and a character's archive in SFF 1.01, the palettes 1,n written as
    // the palette files), lets check answer the plan, then writes each part
    // there, the other files, and last the definition text to newPath, its
    // entries naming the files written. Without check the names leading
    // outside are copied inside. Whole or nothing: a cancelled question or
    // check writes nothing, two files planned for one place are refused
    // before any write, no file takes its place before all were written, and
    // a failed write leaves every part as it was, its content included.
    // False when cancelled, refused or a write failed.
    bool saveAllAs(const QString& newPath, bool utf8, bool palettes = false, const PlanCheck& check = {});
    // Why the last plan of a copy was refused before anything was written
    // (two files for one place); empty when it was not.
    QString refusedPlan() const { return m_planRefusal; }
    // Whether the last saveAllAs stopped at a cancelled question.
    bool saveAsCancelled() const { return m_saveAsCancelled; }
    // The names the definition gives the parts the last saveAllAs left
    // unwritten because canSave refused them.
    QStringList refusedParts() const { return m_refusedParts; }
    // Writes one part under a name the receivers give; false when the write failed.
    bool saveFile(QProjectFile kind, bool isCharacter, bool utf8, int index);
    // The files the last operation that wrote (a save, Save as, a copy, the
    // palettes) could not write; empty when every write succeeded.
    QStringList failedWrites() const { return m_lastFailedWrites; }
    // Those of them whose failure a message has not told yet: a text that ran
    // short of memory, or whose encoding the author would not change, says so
    // itself.
    QStringList untoldWrites() const;
    // The numbers n of the group-1 palettes whose colours differ from what
    // the file of the definition's key for palette n holds (a file never
    // read nor written counts as differing, unless it was not there to read
    // and the palette is as opened); a palette the archive lacks is not one.
    QList<int> changedPalettes();
    // Writes palette 1,n into the file of the definition's key for palette
    // n, for every n the archive has; of keys naming one file, the edited
    // palette is written (check chooses among palettes edited differently)
    // and the others show it from then on. False when cancelled or a write failed.
    bool savePalettes(const PlanCheck& check = {});
    // After the part's editor's Save as, given the part's file before it:
    // when the part took another file, the definition's entries that named
    // the old one name the new one, as one undo step; a part the definition
    // does not name leaves it alone. True when an entry was renamed.
    bool partRenamed(QProjectFile kind, int index, const QString& oldFile);
    // A complete copy into folder (ending with "/"), the definition text as
    // baseName + ".def": every part and every other file the definition
    // names, a name leading outside moved inside and its entry in the copy's
    // definition renamed; check answers the plan first. Every part keeps its
    // path and modified flag. False when refused, cancelled or a write failed.
    bool saveAs(const QString& folder, const QString& baseName, const PlanCheck& check = {});
    // The same copy into a new time-stamped folder under "backup/" beside the
    // definition file; false when the project was never saved, its folder is
    // gone, or the copy was refused, cancelled or failed. madeFolder, when
    // given, gets the folder the backup went to (empty when none was made).
    bool backup(QString* madeFolder = nullptr, const PlanCheck& check = {});
    // The folder a backup made now goes to (it does not exist yet).
    QString backupFolder();
    // Whether the "backup" folder beside the definition file, when there, is
    // a folder of the project's own: not a link, not leading outside it.
    static bool backupFolderInside(const QString& projectFolder);

private:
    // Palette 1,n of the archive with the file the definition names for it.
    struct NamedPalette
    {
        int number;
        uint index;
        QString path;
    };
    // The palettes 1,n the archive has, each with the file of its key: what
    // the changed-palettes record and the palette writes go by.
    QList<NamedPalette> namedPalettes(const ProjectInfo& info) const;

    // Members in the order they are built (and released in reverse).
    QList<QSyntaxTextEditor*> m_states;
    // The name the definition text gave each state when it was read.
    QStringList m_stateNames;
    // The state keys of the definition's "files" section, lower case, with
    // the document each named when the definition was last read or saved.
    struct StateKey
    {
        QString key;
        QPointer<QSyntaxTextEditor> state;
    };
    QList<StateKey> m_stateKeys;

public:
    QMap<QString, QString> paths; // folders of this project's file dialogs, by key
    QMessages messages;

private:
    QSyntaxTextEditor m_definitions;

public:
    QSprites sprites;
    QAnimations animations;

private:
    QSyntaxTextEditor m_commands;

public:
    QSounds sounds;

signals:
    // Answered by the controller through direct connections; with no
    // receiver the name is empty, the version 0 and the permission false.
    QString saveFileName(QProjectFile kind, QString folder);
    quint32 spritesVersionToSave(quint32 version);
    bool canSave(QProject* project, QProjectFile kind, quint32 version);
    // Whether a save goes on over these parts' files, changed on disk since
    // the project last read or wrote them; the receiver may have them read
    // again first. With no receiver, no.
    bool mayWriteOver(QProject* project, QList<QProjectPart> parts);
    void typeChanged(QProject* project);
    void versionChanged(QProject* project);
    void nameChanged(QProject* project, QString name);
    void progress(uint current, uint total, bool& cont);

public slots:
    void defChanged();

private:
    void applyVersion(QSyntaxTextEditor* document);
    // The definition text line by line.
    QStringList definitionLines() const;
    // The state entries ("cns", "st", "st2", ...) of the definition text's
    // "files" section, key (lower case, first of each) and value as written.
    QList<std::pair<QString, QString>> stateEntries() const;
    // Binds each state key to the document whose file it names now.
    void bindStateKeys();
    // The state parts renamed in the definition since bindStateKeys.
    void addRenamedStates(QList<RenamedPart>& renamed, const ProjectInfo& info);
    // The lookup the M.U.G.E.N. documents check action numbers with.
    std::function<bool(int)> actionLookup();
    // The lookup they check the names of Command triggers with: the names
    // the command file gives, read again once its text changed.
    std::function<bool(const QString&)> commandLookup();
    QSet<QString> m_commandNames;
    int m_commandNamesRevision = -1;
    bool isCharacter() const { return m_type == QProjectType::Character; }
    // Emits one step; false when the receiver asks to stop.
    bool step(uint current, uint total);
    void readParts(const QString& path, int codePage, const QString& stampFolder, bool keepPaths);
    // The checker's errors in a text, as items of the message list naming
    // file and line; at most MaxToldCheckerErrors of them, then their count.
    void tellCheckerErrors(QSyntaxTextEditor& text);
    static const int MaxToldCheckerErrors = 100;
    // What the engine makes of a part the definition names when its file is missing.
    enum class PartNeed {
        Optional,      // loads without it (sounds, palette files): a warning
        Required,      // refuses the definition: an error
        CommonStates,  // found in the engine's data folder too: an error where that folder is known
    };
    // The palette files the text names and the archive (null: the one the
    // text names) as open reads them, steps from k; false when a step asked
    // to stop.
    bool readSprites(const ProjectInfo& info, const QString& definition, const QString& archive,
                     const QString& stampFolder, bool keepPaths, const QString& ownFolder, uint& k, uint total);
    // The path to read a part the definition text names, or a null string
    // when it is not read, with why in the message list.
    QString partPath(const ProjectInfo& info, const QString& name, const QString& definition, PartNeed need);
    // The path of a stage's sprites named with "stages/".
    QString stageSpritePath(const ProjectInfo& info, const QString& definition);
    // The plan of a complete copy into folder: the parts at their names, then
    // every other file, names leading outside moved inside.
    CopyPlan copyPlan(const QString& folder, const QString& definition);
    // The files of the plan that are not parts, placed as the text names
    // them: the palette files (written from palettes 1,n with
    // palettesFromArchive, else copied), the other files, and the other
    // definitions with the files they name.
    void planNamedFiles(CopyPlan& plan, const ProjectInfo& info, bool palettesFromArchive);
    void planDefinitions(CopyPlan& plan, const QString& folder, const QStringList& names, int namedBy, int depth);
    // Which palette a palette file shared by several keys gets: the edited
    // one, the first of those edited differently until the author chooses.
    void settlePalettes(CopyPlan& plan) const;
    // Refuses two files planned for one place (an error item naming both)
    // and asks check; false when the plan must not be written.
    bool checkPlan(CopyPlan& plan, const PlanCheck& check);
    // Writes a copy's plan and its definition text with the plan's renames;
    // false when a write failed.
    bool writeCopy(const CopyPlan& plan, bool lz5);
    // After a plan was written into the project's own palette files: the
    // other palettes whose keys name a written file show its colours.
    void sharePalettes(const CopyPlan& plan);
    // Takes the part's own file as it lies now as the one it last wrote.
    void notePartOnDisk(QProjectFile kind, int index);
    // Commits the files written into the batch; those that did not take
    // their place count as failed writes.
    void commit(SaveBatch& batch);
    // Writes one file of a plan; copy: a part keeps its own path.
    bool writeItem(const CopyPlan::Item& item, bool copy, bool utf8, bool lz5);
    // The copy target of a named file, or null with an error item for a
    // name that would leave the folder.
    QString copyTarget(const QString& folder, const QString& name);
    // A time-stamped folder under folder + "/backup" that no backup holds yet,
    // made when create is set; empty when it cannot be made. A backup folder
    // (or the dated folder made in it) that is a link or resolves outside
    // folder is refused, the reason in *refusal: a copy must not land wherever
    // a link points.
    static QString newBackupFolder(const QString& folder, bool create, QString* refusal = nullptr);
    // Copies the file into a backup folder, never over an existing file.
    void backupCopy(const QString& stampFolder, const QString& source, const QString& name);
    QString ownFolderOfBackup();
    // After a backup's definition was read over ownLines: the entries the
    // backup renamed for the files it moved inside name them where they lie.
    void nameMovedFilesBack(const QStringList& ownLines);
    // The part's own file: the one it had, else the name's file in ownFolder
    // (empty ownFolder: the one it had).
    static QString ownPath(const QString& had, const QString& ownFolder, const QString& name);
    // Whether both are regular files with the same bytes.
    static bool sameBytes(const QString& a, const QString& b);
    static void keepOwnFile(QSyntaxTextEditor& text, const QString& read, const QString& own);
    QSyntaxTextEditor* stateNamed(const ProjectInfo& info, const QString& name) const;
    void clearStates();
    // A part write: its failure is remembered for the one report of the
    // operation. text is the document written, if the part is a text.
    void written(bool ok, const QString& path, const QSyntaxTextEditor* text = nullptr);
    // The project's text document of the part; null for a binary part.
    QSyntaxTextEditor* partText(QProjectFile kind, int index);
    // Reports the failed writes of an operation in one error item; false when there were any.
    bool reportWrites();
    // Each part a save writes, in order, with the progress steps between them
    // when steps is set.
    void eachPart(const std::function<void(QProjectFile, int)>& part, bool steps = true);
    // Asks for a name (the dialog starting at start, else in "proj_path")
    // and writes the part there; the path written, empty when nothing was.
    QString writePart(QProjectFile kind, bool isCharacter, bool utf8, int index, const QString& start);
    // The questions before a part is written under a new name: the version
    // (sprites), the permission, the name. Skip: the part is empty.
    enum class Asked { Skip, Refused, Cancelled, Write };
    Asked askPart(QProjectFile kind, int index, const QString& start, QString& name, quint32& version);
    // Writes the part to name (not a copy); version: the sprites' version.
    bool writePartTo(QProjectFile kind, bool isCharacter, bool utf8, int index, const QString& name,
                     quint32 version);
    // The entries of the definition text that name the part's file, as the text spells them.
    QStringList entriesNaming(QProjectFile kind, int index, const ProjectInfo& info, const QString& file);
    // What a save that is not a copy changes in the project besides the
    // files, so that a failed Save as can put it back.
    struct TextState
    {
        QSyntaxTextEditor* text;
        QString path;
        QByteArray codec;
        bool modified;
        // A write the batch never put in place brings no notice to skip.
        bool skipNextChange;
    };
    struct PartsState
    {
        QList<TextState> texts;
        QString sprites, animations, animationsName, sounds;
        QByteArray animationsCodec;
        bool spritesModified, animationsModified, soundsModified;
        quint32 spritesVersion;
    };
    PartsState partsState();
    void restore(const PartsState& state);
    void writeIfChanged(QProjectFile kind, int index);
    // After Save as wrote the part to file: the definition text's entries
    // that gave it one of names now name file, relative to folder (the new
    // definition's), or in the "stages/" form where a stage's sprites land in
    // the engine's stages folder. The edits go into step; stateKey: only
    // that state entry.
    void nameInDefinition(QProjectFile kind, const QStringList& names, const QString& folder, const QString& file,
                          bool spriteInStages, TextEditStep& step, const QString& stateKey = QString());
    // Gives each entry of the definition text its new value, in step.
    void replaceValues(const QList<std::pair<DefinitionFiles::ValueSpan, QString>>& spans, TextEditStep& step);

    QProjectType m_type = QProjectType::Character;
    quint32 m_version;
    QPoint m_localCoord;
    QStringList m_failedWrites;
    // The failed writes a message told already, and those of the last operation.
    QStringList m_toldWrites;
    QStringList m_lastToldWrites;
    QStringList m_lastFailedWrites;
    QStringList m_refusedParts;
    QString m_planRefusal;
    bool m_saveAsCancelled = false;
    bool m_saveCancelled = false;
};
