/*
 * Records size and times per absolute path in note() and compares them with a fresh reading in
 * changed(); a missing file has a stamp too, so appearing or vanishing counts as a change.
 */
#include "core/base/filestamps.h"

#include <QFileInfo>

QString FileStamps::key(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

FileStamps::Stamp FileStamps::of(const QString& path)
{
    const QFileInfo info(path);
    Stamp stamp;
    stamp.exists = info.exists();
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified = info.lastModified();
        stamp.entryChanged = info.metadataChangeTime();
    }
    return stamp;
}

void FileStamps::note(const QString& path)
{
    if (!path.isEmpty())
        m_stamps.insert(key(path), of(path));
}

bool FileStamps::changed(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const auto found = m_stamps.constFind(key(path));
    // A path without a stamp gives false.
    return found != m_stamps.cend() && !(*found == of(path));
}
