#pragma once
// The sound archive of a project: an ordered list of sounds, each a group,
// a number and one whole WAV file (its sample), kept in a data cache. It is
// the document behind the SND file, the list the sound editor and the
// organizer show, the owner of the sounds' undo history and the player of
// single sounds.

#include "core/base/filestamps.h"
#include "core/shared/qdatacache.h"
#include "core/shared/qorganizableobject.h"
#include "media/sounds/soundinfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUndoStack>

#include <memory>

class QMessages;
class QTemporaryFile;
class SoundPlayer;

// PCM samples shrink to only about three quarters under zlib, at a cost far
// above reading them: they are kept as they are, also in compressing caches.
constexpr bool CompressSamples = false;

struct SoundItem
{
    quint32 handle = 0; // cache entry of the sample; 0 = no sample
    SoundInfo info;
    SoundWaveInfo wave;
};

class QSounds : public QOrganizableObject
{
    Q_OBJECT
public:
    // messages: the project's message list, told of damaged archives; not owned, may be null.
    QSounds(quint32 cacheType, bool compress, int level, QMessages* messages = nullptr,
            QObject* parent = nullptr);
    ~QSounds() override;

    // While true, editing operations record their undo commands.
    bool recordUndo = true;
    // Path of the SND file last loaded or saved.
    QString fileName;
    // Whether the own file changed on disk since this model last read or
    // wrote it (false for a file it never did).
    bool changedOnDisk() const { return m_onDisk.changed(fileName); }
    // The own file as it is now counts as read: it was compared with what
    // the model holds.
    void noteOnDisk() { m_onDisk.note(fileName); }
    // The sound the sound editor shows; the archive itself never uses it.
    int current = 0;
    // Unsaved changes exist; follows edits, not the undo stack's position.
    bool modified = false;

    int count() const { return int(m_items.size()); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    int find(int start, quint16 group, quint16 number) const;
    SoundInfo group(int i) const;
    SoundWaveInfo waveInfo(int i) const;
    int previousGroup(int i) const;
    int nextGroup(int i) const;

    void changeInfo(int i, const SoundInfo& info);
    QByteArray sample(int i);
    void setSampleData(int i, const QByteArray& bytes);
    void append();
    void insert(int i);
    void duplicate(int i);
    void remove(int i);
    void removeGroup(quint16 group, bool all, quint16 from, quint16 to);
    void renameGroup(quint16 group, quint16 newGroup, bool all, quint16 from, quint16 to);
    void move(uint from, uint to) override;
    void autoOrganize() override;
    void clear();

    void beginMacro(const QString& text);
    void endMacro();
    void undo();
    void redo();
    QUndoStack* undoStack() { return &m_undoStack; }

    // Playback through the player (a QSoundEffect one unless replaced).
    // False, with why filled, when nothing plays: no temporary file could be
    // written or the player has no audio output.
    bool play(int i, bool loop, QString* why = nullptr);
    void stop();
    void setPlayer(std::unique_ptr<SoundPlayer> player);
    // The temporary WAV file being played; empty when none exists.
    QString playFile() const;
    // Interval of the stop timer for a sound of the given length.
    static int stopInterval(float duration);
    const QTimer& stopTimer() const { return m_stopTimer; }

    // SND files.
    bool load(const QString& path, bool keepPath);
    bool save(const QString& path, bool keepPath);
    void saveInPlace();

    // WAV samples.
    static SoundWaveInfo readWaveInfo(const QByteArray& sample);
    // How the bytes of a WAV file fare as a sample. notWave: they have no
    // RIFF WAVE structure (notWaveMessage names such files); refusal: they are
    // not taken for another reason; warning: they are taken with a fault.
    // The texts name the file.
    struct SampleCheck
    {
        bool notWave = false;
        QString refusal;
        QString warning;
        bool taken() const { return !notWave && refusal.isEmpty(); }
    };
    static SampleCheck checkSample(const QString& path, const QByteArray& bytes);
    // False when the file does not read or is not taken (check, when given,
    // says why, or what fault a taken sample has).
    bool replaceSample(int i, const QString& path, SampleCheck* check = nullptr);
    // Names the files refused for not being WAV samples, and why.
    static QString notWaveMessage(const QStringList& files);
    bool saveSample(int i, const QString& path);

    // Sound lists: loose WAV files plus an export description or SndMaker
    // list. False when the list was not written; a WAV file that could not
    // be written does not stop the export. Given samples, the WAV files are
    // put in it as written or not.
    struct ExportedSamples
    {
        QStringList written;
        QStringList unwritten;
    };
    bool exportAll(const QString& listPath, ExportedSamples* samples = nullptr);
    bool exportGroup(quint16 group, const QString& listPath, ExportedSamples* samples = nullptr);
    // Why the list itself was refused (larger than a text may be, or without a
    // sound section); empty otherwise.
    QString importDef(const QString& listPath, int position);

signals:
    void changed();
    void stopped();
    void progress(uint current, uint total, bool& cont);

private:
    bool inRange(int i) const { return uint(i) < uint(m_items.size()); }
    void touch();
    void push(QUndoCommand* command);
    void storeSample(SoundItem* item, const QByteArray& bytes);
    void insertItem(int row, SoundItem* item);
    bool chosen(const SoundItem* item, quint16 group, bool all, quint16 from, quint16 to) const;
    bool exportSounds(const QList<int>& rows, const QString& listPath, ExportedSamples* samples);
    void onStopTimer();

    QList<SoundItem*> m_items;
    QDataCache m_cache;
    QMessages* m_messages;
    std::unique_ptr<QTemporaryFile> m_playFile;
    std::unique_ptr<SoundPlayer> m_player;
    bool m_playing = false;
    QTimer m_stopTimer;
    QUndoStack m_undoStack;
    FileStamps m_onDisk;
};
