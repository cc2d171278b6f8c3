/*
 * Walks an SND archive from front to back and hands out one sound per call. readHeader() has to
 * succeed first, because it sets the count that readEntry() measures its progress against. Both
 * get their bytes through take(), which moves m_position along with the device, so a position can
 * be compared directly with the offsets stored in the file. Each of the two clears the problem
 * text on entry, so it describes the latest call alone.
 */
#include "media/sounds/sndreader.h"

#include <QIODevice>
#include <QtEndian>

namespace {

const char kSignature[12] = {'E', 'l', 'e', 'c', 'b', 'y', 't', 'e', 'S', 'n', 'd', '\0'};

quint32 u32At(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

} // namespace

SndReader::SndReader(QIODevice* device)
    : m_device(device)
{
    m_size = device->size();
    m_position = device->pos();
}

qint64 SndReader::remaining() const
{
    // Gives 0 instead of a negative size when the position is at or past the end.
    return m_size > m_position ? m_size - m_position : 0;
}

QByteArray SndReader::take(qint64 size)
{
    // Capping the request keeps a huge size from a damaged file from reaching read(). The position
    // then advances by what really arrived, so a short read leaves it correct.
    QByteArray bytes = m_device->read(qMin(size, remaining()));
    m_position += bytes.size();
    return bytes;
}

bool SndReader::readHeader()
{
    m_problem.clear();
    QByteArray header = take(HeaderSize);
    // Bytes 12 to 15 must be present but their values are not checked.
    if (header.size() < 16 || memcmp(header.constData(), kSignature, sizeof kSignature) != 0) {
        m_problem = QStringLiteral("not an SND sound archive");
        return false;
    }
    // The first subheader follows the whole header: a shorter file holds no
    // sound, whatever its count says, and is damaged rather than empty.
    if (header.size() < HeaderSize) {
        m_problem = QStringLiteral("the archive ends inside its header, after %1 of %2 bytes")
                        .arg(header.size())
                        .arg(HeaderSize);
        return false;
    }
    m_count = u32At(header, 16);
    // The first subheader always follows the header; the offset field is not used.
    return true;
}

SndReader::Result SndReader::readEntry(SndEntry& entry)
{
    m_problem.clear();
    entry = SndEntry();
    if (m_read >= m_count) {
        m_problem = QStringLiteral("no more sounds in the archive");
        return Result::Broken;
    }
    const qint64 subheaderAt = m_position;
    const QByteArray subheader = take(SubheaderSize);
    if (subheader.size() < SubheaderSize) {
        m_problem = QStringLiteral("the archive ends after %1 of %2 sounds").arg(m_read).arg(m_count);
        return Result::Broken;
    }
    const quint32 next = u32At(subheader, 0);
    const quint32 length = u32At(subheader, 4);
    entry.info.group = quint16(u32At(subheader, 8) & 0xFFFF);
    entry.info.number = quint16(u32At(subheader, 12) & 0xFFFF);
    const qint64 sampleAt = m_position;
    ++m_read;

    // Without a sample the next offset is ignored too, and the following subheader is read
    // directly behind this one.
    if (length == 0)
        return Result::Ok;

    // The next offset decides the size when it is set: bytes between a sample
    // and the next subheader belong to that sample.
    qint64 size = length;
    if (next != 0) {
        if (qint64(next) < sampleAt) {
            m_problem = QStringLiteral("sound %1 (%2, %3) at offset %4 points back to offset %5")
                            .arg(m_read - 1)
                            .arg(entry.info.group)
                            .arg(entry.info.number)
                            .arg(subheaderAt)
                            .arg(next);
            --m_read;
            return Result::Broken;
        }
        // Example: a first subheader at 512 puts the sample at 528; with next = 1000 the size is
        // 472, even if length says 470.
        size = qint64(next) - sampleAt;
    }
    const qint64 present = qMin(size, remaining());
    entry.sample = take(present);
    if (entry.sample.size() < size) {
        m_problem = QStringLiteral("the sample of sound %1 (%2, %3) is cut short: %4 of %5 bytes present")
                        .arg(m_read - 1)
                        .arg(entry.info.group)
                        .arg(entry.info.number)
                        .arg(entry.sample.size())
                        .arg(size);
        return Result::Clipped;
    }
    return Result::Ok;
}
