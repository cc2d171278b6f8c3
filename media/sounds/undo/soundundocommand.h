#pragma once
// Base of the sound archive's undo commands. The archive makes each edit
// itself and then pushes the command, so the first redo does nothing; later
// redos and undos call the archive's operations again with recording off.

#include <QUndoCommand>

class QDataCache;
class QSounds;

class SoundUndoCommand : public QUndoCommand
{
public:
    SoundUndoCommand(QSounds* archive, int index);

    void redo() override;

    // The process-wide store of the samples that commands keep, shared by
    // every project.
    static QDataCache& sampleStore();

protected:
    virtual void apply() = 0;

    // Switches the archive's recording off for the life of the guard.
    class RecordingOff
    {
    public:
        explicit RecordingOff(QSounds* archive);
        ~RecordingOff();

    private:
        QSounds* m_archive;
    };

    bool skipRedo = true;
    QSounds* archive;
    int index;
};
