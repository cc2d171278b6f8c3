#pragma once
// Reader of SND sound archives: a 512-byte header, then a chain of entries,
// each a 16-byte subheader followed by one whole WAV file.
//
// The reader walks the chain front to back without seeking, and trusts no
// number in the file: every size is checked against the bytes left, so a
// damaged archive ends the walk with a problem text instead of a hang or a
// huge allocation.

#include "media/sounds/soundinfo.h"

#include <QByteArray>
#include <QString>

class QIODevice;

struct SndEntry
{
    SoundInfo info;
    QByteArray sample; // empty: the sound has no sample
};

class SndReader
{
public:
    enum class Result {
        Ok,      // entry read
        Clipped, // entry read, its sample cut to the bytes present (see problem())
        Broken,  // no entry: the chain cannot be followed further (see problem())
    };

    static constexpr int HeaderSize = 512;
    static constexpr int SubheaderSize = 16;

    // The device must be open for reading and stand at the archive's start.
    explicit SndReader(QIODevice* device);

    // Reads the header; false when the device does not hold an SND archive
    // or ends inside the header (see problem()).
    bool readHeader();
    // Number of sounds the header announces.
    quint32 count() const { return m_count; }
    // Reads the next entry of the chain.
    Result readEntry(SndEntry& entry);
    // What went wrong in the last call, in words; empty when nothing did.
    QString problem() const { return m_problem; }

private:
    qint64 remaining() const;
    QByteArray take(qint64 size);

    QIODevice* m_device;
    qint64 m_size = 0;
    qint64 m_position = 0;
    quint32 m_count = 0;
    quint32 m_read = 0;
    QString m_problem;
};
