/*
 * Lets a callback fill a device for a path, then commits it at once or hands it to the open
 * SaveBatch, which calls commitSaveFile later. The device is a QSaveFile unless a factory is set,
 * hence the casts before cancelling.
 */
#include "core/base/savefile.h"

#include "core/base/savebatch.h"

#include <QSaveFile>

namespace {

SaveDeviceFactory& deviceFactory()
{
    static SaveDeviceFactory factory;
    return factory;
}

} // namespace

bool commitSaveFile(QFileDevice& file)
{
    auto* saveFile = qobject_cast<QSaveFile*>(&file);
    // The error is tested as well as the flush, so a write that failed earlier also stops the
    // commit.
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        if (saveFile)
            saveFile->cancelWriting();
        else
            file.close();
        return false;
    }
    if (saveFile)
        return saveFile->commit();
    file.close();
    // Read after close, because closing can itself fail.
    return file.error() == QFileDevice::NoError;
}

bool writeSaveFile(const QString& path, const std::function<bool(QIODevice&)>& write, QIODevice::OpenMode mode)
{
    if (path.isEmpty())
        return false;
    const SaveDeviceFactory& factory = deviceFactory();
    std::unique_ptr<QFileDevice> file = factory ? factory(path) : std::make_unique<QSaveFile>(path);
    if (!file || !file->open(mode | QIODevice::WriteOnly))
        return false;
    if (!write(*file)) {
        if (auto* saveFile = qobject_cast<QSaveFile*>(file.get()))
            saveFile->cancelWriting();
        return false;
    }
    if (SaveBatch* batch = SaveBatch::current()) {
        // Kept for the batch's commit, its data out of Qt's buffer, so that
        // a full disk is told now, for this file.
        if (!file->flush() || file->error() != QFileDevice::NoError) {
            if (auto* saveFile = qobject_cast<QSaveFile*>(file.get()))
                saveFile->cancelWriting();
            return false;
        }
        // Ownership passes to the batch here; true means only that the data was written out, not
        // that the file is in place.
        batch->keep(path, std::move(file));
        return true;
    }
    return commitSaveFile(*file);
}

void setSaveDeviceFactory(SaveDeviceFactory factory)
{
    deviceFactory() = std::move(factory);
}
