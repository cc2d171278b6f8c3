#pragma once
// The one way the editor writes a file. Qt's QSaveFile::commit() writes out
// its buffer itself and renames the temporary file into place even when that
// last write failed, so on a full disk a small file came out empty while the
// save reported success. writeSaveFile writes the buffer out first, checks the
// device's error and only then commits; anything else cancels, and the file
// on disk stays as it was.

#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

class QFileDevice;

// Writes the file at path: write fills the device and returns false on a
// failure of its own. True only when the file now holds everything written;
// inside a SaveBatch, when its temporary does, the batch's commit telling
// whether it reached its place.
bool writeSaveFile(const QString& path, const std::function<bool(QIODevice&)>& write,
                   QIODevice::OpenMode mode = QIODevice::WriteOnly);

// Finishes a file opened for writing: writes out the buffer, checks the
// device's error, then commits a QSaveFile (or closes any other file); a
// QSaveFile that failed is cancelled.
bool commitSaveFile(QFileDevice& file);

// For tests: every later writeSaveFile writes to the unopened file the
// factory makes for the path (a file on /dev/full, a device that takes only a
// few bytes); an empty factory restores QSaveFile.
using SaveDeviceFactory = std::function<std::unique_ptr<QFileDevice>(const QString& path)>;
void setSaveDeviceFactory(SaveDeviceFactory factory);
