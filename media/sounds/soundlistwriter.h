#pragma once
// Writes the list that names exported sounds' loose WAV files with their
// groups and numbers: either an export description (.pve, UTF-8, read back
// by the import) or the input list of the engine maker's SndMaker (ISO 8859-1).
// Lines end with a single line feed; no byte-order mark.

#include "media/sounds/soundinfo.h"

#include <QString>

class QIODevice;

class SoundListWriter
{
public:
    enum class Format { ExportDescription, SndMaker };

    // The suffix "def", exactly, selects the SndMaker list; any other one
    // (upper-case DEF included) the export description.
    static Format formatFor(const QString& listPath);
    // Name of a sound's loose file: "group-number.wav".
    static QString sampleFileName(const SoundInfo& info);

    SoundListWriter(QIODevice* device, const QString& listPath);

    Format format() const { return m_format; }
    // The SndMaker list begins with the list's own base name.
    bool begin();
    bool add(const SoundInfo& info);

private:
    bool put(const QString& text);

    QIODevice* m_device;
    QString m_listPath;
    Format m_format;
};
