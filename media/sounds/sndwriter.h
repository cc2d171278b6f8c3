#pragma once
// Writer of SND sound archives. Entries follow each other from offset 512,
// each next offset pointing just past its own sample, so the last one equals
// the size of the file.

#include "media/sounds/soundinfo.h"

#include <QByteArray>

class QIODevice;

class SndWriter
{
public:
    // The device must be open for writing and empty; offsets count from its start.
    explicit SndWriter(QIODevice* device);

    bool writeHeader(quint32 count);
    bool writeEntry(const SoundInfo& info, const QByteArray& sample);

    // The header's comment area: the stamp, then zero bytes.
    static QByteArray stamp();

private:
    bool put(const QByteArray& bytes);

    QIODevice* m_device;
    quint64 m_offset = 0;
};
