#pragma once
// Writes a fixture file, making its folders first; copies a folder of test data.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

inline void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Copies the files of a test-data folder (not its sub-folders) into target.
inline bool copyFolder(const QString& source, const QString& target)
{
    if (!QDir().mkpath(target))
        return false;
    const QDir from(source);
    for (const QString& name : from.entryList(QDir::Files)) {
        if (!QFile::copy(from.filePath(name), target + QLatin1Char('/') + name))
            return false;
    }
    return true;
}
