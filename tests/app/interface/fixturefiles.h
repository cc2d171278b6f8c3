#pragma once
// Writes a fixture file, making its folders first.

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
