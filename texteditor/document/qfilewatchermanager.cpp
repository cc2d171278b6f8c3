#include "texteditor/document/qfilewatchermanager.h"

#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "texteditor/document/qfilewatchobject.h"

#include <QApplication>
#include <QFile>

#include <algorithm>

namespace {
QFileWatcherManager* theInstance = nullptr;
}

QFileWatcherManager::QFileWatcherManager()
{
    connect(&watcher, &QFileSystemWatcher::fileChanged, this, &QFileWatcherManager::fileChanged);
    theInstance = this;
    m_on = isOn();
    if (QMugenModel* settings = QMugenModel::instance())
        connect(settings, &QMugenModel::changed, this, &QFileWatcherManager::settingsChanged);
}

QFileWatcherManager::~QFileWatcherManager()
{
    if (theInstance == this)
        theInstance = nullptr;
}

QFileWatcherManager* QFileWatcherManager::instance()
{
    return theInstance;
}

void QFileWatcherManager::watch(QFileWatchObject* object)
{
    if (theInstance && object && !object->fileName().isEmpty())
        theInstance->addFile(object);
}

void QFileWatcherManager::unwatch(QFileWatchObject* object)
{
    if (theInstance && object && !object->fileName().isEmpty())
        theInstance->removeFile(object);
}

bool QFileWatcherManager::isWatched(const QString& path)
{
    return theInstance && !path.isEmpty() && theInstance->watcher.files().contains(path);
}

bool QFileWatcherManager::isOn()
{
    return QMugenModel::setting("enable_file_watcher").toBool();
}

void QFileWatcherManager::settingsChanged()
{
    const bool on = isOn();
    if (on && !m_on) {
        for (QFileWatchObject* object : std::as_const(objects))
            object->skipNextChange = false;
    }
    m_on = on;
}

void QFileWatcherManager::addFile(QFileWatchObject* object)
{
    const QString path = object->fileName();
    if (!watcher.files().contains(path))
        watcher.addPath(path);
    objects.append(object);
}

void QFileWatcherManager::removeFile(QFileWatchObject* object)
{
    const QString path = object->fileName();
    objects.removeAll(object);
    // Another open copy of the same file keeps it watched.
    if (!isListed(path))
        watcher.removePath(path);
}

bool QFileWatcherManager::isListed(const QString& path) const
{
    for (QFileWatchObject* object : objects) {
        if (object->fileName() == path)
            return true;
    }
    return false;
}

void QFileWatcherManager::fileChanged(const QString& path)
{
    const bool exists = QFile::exists(path);
    // A file replaced by rename loses its watch on Linux; watch the new file
    // again so later changes are still seen.
    if (exists && !watcher.files().contains(path) && isListed(path))
        watcher.addPath(path);

    if (!isOn() || !exists)
        return;

    // A notice that comes while the question about the path is showing
    // is the same change: the answer covers it.
    if (m_asking.contains(path))
        return;
    QList<QFileWatchObject*> taken;
    const QList<QFileWatchObject*> listed = objects;
    for (QFileWatchObject* object : listed) {
        // One save may write several watched files; each notice clears
        // only the flag of the file it is about.
        if (object->fileName() != path)
            continue;
        if (!object->skipNextChange)
            taken.append(object);
        object->skipNextChange = false;
    }
    if (taken.isEmpty())
        return;

    QString text =
        tr("The file '%1' has been modified. Do you want to reload all other instances of this file now?").arg(path);
    if (std::any_of(taken.cbegin(), taken.cend(), [](QFileWatchObject* object) { return object->isModified(); }))
        text += QLatin1Char(' ') + tr("The unsaved changes to it will be discarded.");
    m_asking.insert(path);
    const QMessageBox::StandardButton answer = QPrompt::question(QApplication::activeWindow(), tr("File modified"),
                                                                 text, QMessageBox::Yes | QMessageBox::No,
                                                                 QMessageBox::No);
    m_asking.remove(path);
    if (answer != QMessageBox::Yes)
        return;
    // The question runs its own event loop: a document closed meanwhile has
    // left the list and must not be touched.
    for (QFileWatchObject* object : taken) {
        if (objects.contains(object))
            object->reload(path);
    }
}
