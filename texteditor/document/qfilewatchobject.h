#pragma once
// An object whose file the file watcher watches: it names the file, reads it
// again on request, and marks its own writes so they are not offered back to
// it as outside changes.

#include <QObject>
#include <QString>

class QFileWatchObject : public QObject
{
public:
    QFileWatchObject();
    ~QFileWatchObject() override;

    // The watched path; empty when the object has no file.
    virtual QString fileName() = 0;
    // Reads the file at the path again, keeping the object's name and watch.
    virtual void reload(const QString& path) = 0;
    // Whether the object holds edits its file does not have.
    virtual bool isModified() = 0;

    // Set just after the object replaced its own watched file, so the notice
    // that write causes is not offered to it; the watcher clears it.
    bool skipNextChange = false;
};
