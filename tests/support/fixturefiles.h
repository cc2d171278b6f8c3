#pragma once
// Writes a fixture file, making its folders first; reads one back; copies a
// folder of test data.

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

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
