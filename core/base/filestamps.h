#pragma once
// What the files a part read or wrote looked like on disk right after, so a
// save can tell that someone else (another program, another project holding
// the same file) changed one since: its size, its modification time or the
// time its entry changed differs.

#include <QDateTime>
#include <QHash>
#include <QString>

class FileStamps
{
public:
    // Remembers the file at path as it is now.
    void note(const QString& path);
    // Whether the file at path is not as it was when last noted; false for a
    // path never noted, of which nothing is known.
    bool changed(const QString& path) const;

private:
    struct Stamp
    {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        QDateTime entryChanged; // a file replaced by another one is a new entry
        bool operator==(const Stamp& other) const
        {
            return exists == other.exists && size == other.size && modified == other.modified
                   && entryChanged == other.entryChanged;
        }
    };
    static QString key(const QString& path);
    static Stamp of(const QString& path);

    QHash<QString, Stamp> m_stamps;
};
