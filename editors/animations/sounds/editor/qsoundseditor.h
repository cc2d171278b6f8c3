#pragma once
// The main editor of the sound archive (id 5): the Sounds menu, its named
// actions and panel controls, and the sounds of a character one at a time,
// chosen with a position scroll bar, renamed, played, grouped, found and
// replaced, read from and written to SND, WAV and list files.

#include "editors/sprites/workspace/qcanvaseditor.h"
#include "media/sounds/soundinfo.h"

#include <QMap>
#include <QPointer>
#include <QStringList>


class QAction;
class QOrganizableObject;
class QSounds;

class QSoundsEditor : public QCanvasEditor
{
    Q_OBJECT
public:
    QSoundsEditor();
    ~QSoundsEditor() override;

    int id() override { return MainEditor::Sounds; }
    const char* name() override { return "editor_snd"; }
    const char* groupName() override { return "sounds"; }
    void activate(bool connect) override;
    void deactivate() override;
    int projectTypes() override { return projectTypeSet(QProjectType::Character); }
    void setProject(QProject* project) override;

    // The enabling rule: true while the archive's current index names a sound.
    bool hasCurrentSound() const;
    void updateEnabled();
    // The scroll bar's range after the number of sounds may have changed.
    void updateSelRange();
    // One search pass from `from` (never trying it): the first matching index, or -1.
    static int findSound(const QSounds* sounds, int from, const QString& pattern,
                         const QMap<QQuickFindOption, bool>& options);
    // The panel's summary of a sample.
    static QString waveText(const SoundWaveInfo& wave);
    // The folder the sound file dialogs open in.
    QString soundDir() const;
    // The WAV file names "%1-%2.wav" of saveWav for a chosen name: prefix and sound.
    static QString samplePrefix(const QString& chosen);

signals:
    void enabled(bool on);
    void setSelPos(int index);
    void setPosText(QString text);
    void setGroup(int group);
    void setNumber(int number);
    void setInfoText(QString text);

public slots:
    void clear() override;
    void open() override;
    void save() override;
    void saveAs() override;
    void undo() override;
    void redo() override;
    void find(const QString& text, const QMap<QQuickFindOption, bool>& options) override;
    void replace(const QString& text, const QString& replacement, const QMap<QQuickFindOption, bool>& options,
                 bool all) override;
    void definePos(int index);
    void orgChanged(bool palettes);
    QOrganizableObject* orgObject(bool palettes);
    void forceStop();
    void add();
    void del();
    void openWav();
    void saveWav();
    void duplicate();
    void delGroup();
    void renameGroup();
    void play(bool on);
    void playLoop(bool on);
    void stop(bool on);
    void fileExport();
    void fileImport();
    void projImport();
    void selPosChanged(int index);
    void prevGrp();
    void grpChanged(int value);
    void nextGrp();
    void numChanged(int value);

private:
    bool isModifiedIn(const QProject* project) const override;
    // Checks one of the three playback actions, the others unchecked, without reacting.
    void checkPlayback(QAction* checked);
    void startPlay(QAction* checked, bool loop);
    void rememberFolder(const QString& file);
    void warnWrite(int captionId, const QStringList& files);
    // Changes sound i to the captured group and number of the replacement; false when it does not parse.
    bool applyReplacement(int i, const QString& replacement);
    // Whether the current sound may take the group and number: the author is
    // asked when another sound holds them, and a No shows its own again.
    bool mayTakePair(quint16 group, quint16 number);

    QPointer<QSounds> m_sounds;
    QPointer<QAction> m_playAction;
    QPointer<QAction> m_playLoopAction;
    QPointer<QAction> m_stopAction;
    SoundInfo m_info;
    SoundWaveInfo m_wave;
    // While false the change slots of the panel and the playback actions ignore what they receive.
    bool m_handleChanges = true;
    // A failed play is told once: a machine without audio output fails every time.
    bool m_toldPlayFailure = false;
};
