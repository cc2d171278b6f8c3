/*
 * Writes an SND archive in one pass without seeking back, so the number of sounds must be known
 * when the header is written, before the entries. All output goes through put(), whose running
 * m_offset supplies the offset stored in each subheader.
 */
#include "media/sounds/sndwriter.h"

#include "core/base/productinfo.h"

#include "media/sounds/sndreader.h"

#include <QIODevice>
#include <QtEndian>

namespace {

void appendU32(QByteArray& bytes, quint32 value)
{
    char le[4];
    qToLittleEndian(value, le);
    bytes.append(le, 4);
}

} // namespace

SndWriter::SndWriter(QIODevice* device)
    : m_device(device)
{
}

QByteArray SndWriter::stamp()
{
    QByteArray area = QByteArray("Made in Olmbrecht\n") + kProductLine + '\n' + kMakerAddress;
    // The fields before this area take 12 + 4 + 4 + 4 = 24 bytes, and 24 + 488 gives the 512 of
    // HeaderSize. Longer text is cut, shorter text padded with zeros.
    area.resize(488, '\0');
    return area;
}

bool SndWriter::put(const QByteArray& bytes)
{
    if (m_device->write(bytes) != bytes.size())
        return false;
    m_offset += quint64(bytes.size());
    return true;
}

bool SndWriter::writeHeader(quint32 count)
{
    QByteArray header("ElecbyteSnd", 12); // the signature ends in a zero byte
    header.append("\x01\x00\x01\x00", 4);
    appendU32(header, count);
    appendU32(header, SndReader::HeaderSize);
    header.append(stamp());
    return put(header);
}

bool SndWriter::writeEntry(const SoundInfo& info, const QByteArray& sample)
{
    // An entry at 512 with a 100-byte sample stores 628.
    const quint64 next = m_offset + SndReader::SubheaderSize + quint64(sample.size());
    // Offsets are 32-bit in the file: an archive past 4 GiB cannot be written.
    if (next > 0xFFFFFFFFull)
        return false;
    QByteArray subheader;
    subheader.reserve(SndReader::SubheaderSize);
    appendU32(subheader, quint32(next));
    appendU32(subheader, quint32(sample.size()));
    appendU32(subheader, info.group);
    appendU32(subheader, info.number);
    return put(subheader) && (sample.isEmpty() || put(sample));
}
