#pragma once
// A sound's sample replaced; undo and redo swap the kept sample with the
// sound's current one.

#include "media/sounds/undo/soundundocommand.h"

#include <QByteArray>

class SoundChangeSample : public SoundUndoCommand
{
public:
    // oldSample: the sample the row held before the edit.
    SoundChangeSample(QSounds* archive, int index, const QByteArray& oldSample);
    ~SoundChangeSample() override;

protected:
    void apply() override;
    void revert() override;

private:
    quint32 m_sampleEntry;
};
