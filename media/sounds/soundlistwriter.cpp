/*
 * Writes a text list of exported sounds in one of two formats, settled at construction by the
 * suffix of the list's path. begin() has to come first, as it writes the title line that only the
 * SndMaker list has; each add() then appends one sound. Both hand their text to put(), which
 * encodes it for the format and returns false on a short write.
 */
#include "media/sounds/soundlistwriter.h"

#include <QFileInfo>
#include <QIODevice>

SoundListWriter::Format SoundListWriter::formatFor(const QString& listPath)
{
    return QFileInfo(listPath).suffix() == QLatin1String("def") ? Format::SndMaker
                                                                : Format::ExportDescription;
}

QString SoundListWriter::sampleFileName(const SoundInfo& info)
{
    return QStringLiteral("%1-%2.wav").arg(info.group).arg(info.number);
}

SoundListWriter::SoundListWriter(QIODevice* device, const QString& listPath)
    : m_device(device)
    , m_listPath(listPath)
    , m_format(formatFor(listPath))
{
}

bool SoundListWriter::put(const QString& text)
{
    const QByteArray bytes = m_format == Format::SndMaker ? text.toLatin1() : text.toUtf8();
    return m_device->write(bytes) == bytes.size();
}

bool SoundListWriter::begin()
{
    if (m_format != Format::SndMaker)
        return true;
    // Only the last suffix is dropped: "my.voices.def" gives the title "my.voices".
    return put(QFileInfo(m_listPath).completeBaseName() + QLatin1Char('\n'));
}

bool SoundListWriter::add(const SoundInfo& info)
{
    const QString file = sampleFileName(info);
    if (m_format == Format::SndMaker)
        return put(QStringLiteral("%1\n%2\n%3\n").arg(file).arg(info.group).arg(info.number));
    return put(QStringLiteral("\n[SoundDef]\ngroup = %1\nsample = %2\n").arg(info.group).arg(info.number)
               + QStringLiteral("file = %1\n").arg(file));
}
