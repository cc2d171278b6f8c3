#pragma once
// A sound inserted at a row, with its sample and its group and number.
// SoundRemove is the same record played the other way round.

#include "media/sounds/soundinfo.h"
#include "media/sounds/undo/soundundocommand.h"

#include <QByteArray>

class SoundInsert : public SoundUndoCommand
{
public:
    SoundInsert(QSounds* archive, int index, const QByteArray& sample, const SoundInfo& info);
    ~SoundInsert() override;

protected:
    void apply() override;
    void revert() override;

    // Puts the kept sound back at its row.
    void restore();
    // Takes the sound at the row out.
    void takeOut();

private:
    quint32 m_sampleEntry;
    SoundInfo m_info;
};
