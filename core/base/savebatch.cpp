#include "core/base/savebatch.h"

#include "core/base/savefile.h"

#include <QFileDevice>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

SaveBatch* openBatch = nullptr;

// Starts the disk writing every file's data at once, then waits for each:
// the waits overlap instead of following one another.
void syncTogether(const std::vector<QFileDevice*>& files)
{
#ifdef Q_OS_UNIX
#ifdef Q_OS_LINUX
    for (QFileDevice* file : files)
        if (file->handle() >= 0)
            ::sync_file_range(file->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    for (QFileDevice* file : files)
        if (file->handle() >= 0)
            ::fdatasync(file->handle());
#else
    Q_UNUSED(files);
#endif
}

} // namespace

SaveBatch::SaveBatch()
{
    if (openBatch) {
        m_joined = true;
        return;
    }
    openBatch = this;
}

SaveBatch::~SaveBatch()
{
    if (m_joined)
        return;
    for (Kept& kept : m_kept)
        if (auto* saveFile = qobject_cast<QSaveFile*>(kept.file.get()))
            saveFile->cancelWriting();
    openBatch = nullptr;
}

SaveBatch* SaveBatch::current()
{
    return openBatch;
}

void SaveBatch::keep(const QString& path, std::unique_ptr<QFileDevice> file)
{
    for (auto it = m_kept.begin(); it != m_kept.end(); ++it) {
        if (it->path == path) {
            if (auto* saveFile = qobject_cast<QSaveFile*>(it->file.get()))
                saveFile->cancelWriting();
            m_kept.erase(it);
            break;
        }
    }
    m_kept.push_back({path, std::move(file)});
    if (int(m_kept.size()) >= groupSize)
        commitKept();
}

void SaveBatch::commitKept()
{
    std::vector<QFileDevice*> files;
    files.reserve(m_kept.size());
    for (const Kept& kept : m_kept)
        files.push_back(kept.file.get());
    syncTogether(files);
    // Every file's data is on the disk now; the sync inside each commit finds
    // nothing left to write, and the renames follow.
    for (Kept& kept : m_kept)
        if (!commitSaveFile(*kept.file))
            m_failed.append(kept.path);
    m_kept.clear();
}

bool SaveBatch::commit(QStringList* failed)
{
    if (m_joined)
        return true;
    commitKept();
    if (failed)
        *failed = m_failed;
    const bool ok = m_failed.isEmpty();
    m_failed.clear();
    return ok;
}
