#pragma once
// The one file watcher of the process: watches the files of the open text
// documents and, when one changes on disk, asks once whether the copies that
// did not write the change themselves should be reloaded.

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class QFileWatchObject;

class QFileWatcherManager : public QObject
{
    Q_OBJECT

public:
    // Becomes the process-wide instance until it is destroyed.
    QFileWatcherManager();
    ~QFileWatcherManager() override;

    // The process-wide instance, or null when none exists.
    static QFileWatcherManager* instance();

    // On the instance; an object without a file name is neither added nor removed.
    static void watch(QFileWatchObject* object);
    static void unwatch(QFileWatchObject* object);
    // Whether a notice will come for the path: the system watcher holds it.
    static bool isWatched(const QString& path);
    // The setting "enable_file_watcher": notices are taken only while it is on.
    static bool isOn();

    void addFile(QFileWatchObject* object);
    void removeFile(QFileWatchObject* object);

    QFileSystemWatcher watcher;
    QList<QFileWatchObject*> objects;  // not owned, in the order they were added

public slots:
    void fileChanged(const QString& path);

private:
    bool isListed(const QString& path) const;
    // Switching the watcher on clears every skip flag: a flag set before it
    // went off waits for a notice that was never taken, and would hide the
    // next change another program or project makes.
    void settingsChanged();

    QSet<QString> m_asking;  // the paths whose question is showing
    bool m_on = false;
};
