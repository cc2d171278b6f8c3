#pragma once
// Files written as one batch. A file written alone waits for the disk once
// (its temporary is synced before it replaces the target); an export of
// hundreds of sprites waited that long once a file. While a SaveBatch is open,
// writeSaveFile writes each file's temporary and keeps it; commit() then makes
// every kept temporary durable together and only after that renames each into
// place. A killed process leaves only unnamed temporaries, which vanish with
// it; after a power loss each file is whole, old or new, because its data was
// on the disk before its rename.

#include <QStringList>

#include <memory>
#include <vector>

class QFileDevice;

class SaveBatch
{
public:
    // Opens a batch, or joins the one already open: a batch opened inside
    // another leaves its files to the outer one's commit.
    SaveBatch();
    // Files not committed are dropped; their targets stay as they were.
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

    // Makes every kept file durable, then puts each in place. True when all
    // were; failed (when given) receives the paths that were not. A batch that
    // joined another commits nothing and returns true.
    bool commit(QStringList* failed = nullptr);

    // The open batch, or null. writeSaveFile hands it the files it wrote.
    static SaveBatch* current();
    // Keeps a written, still uncommitted file for the commit. A second file
    // for one path replaces the first.
    void keep(const QString& path, std::unique_ptr<QFileDevice> file);

    // Files held open at once at most: a larger batch is committed in groups
    // of this size, so that it never runs out of file handles.
    static const int groupSize = 128;

private:
    // Syncs and puts in place the files kept so far; the paths that fail
    // join m_failed.
    void commitKept();

    struct Kept
    {
        QString path;
        std::unique_ptr<QFileDevice> file;
    };
    std::vector<Kept> m_kept;
    QStringList m_failed;
    bool m_joined = false;
};
