#pragma once
// Access to the real engine files beside the repository and to temporary
// application folders.

#include <QString>
#include <QTemporaryDir>
#include <QtTest>

// Absolute path of a file or folder in the real test data, or a null string
// when the data (or that entry) is absent.
QString testDataPath(const QString& relative);

// Skips the current test function when the entry is absent, saying why.
#define PARVANE_REQUIRE_TESTDATA(var, relative)                                                   \
    const QString var = testDataPath(QStringLiteral(relative));                                  \
    if (var.isNull())                                                                            \
        QSKIP(qPrintable(QStringLiteral("real engine file absent: %1 (set PARVANE_TESTDATA_DIR)") \
                             .arg(QStringLiteral(relative))))

// A temporary application folder, installed with setAppFolder for its lifetime.
class TempAppFolder
{
public:
    TempAppFolder();
    ~TempAppFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Copies the repository's data/ entries into this folder (e.g. "syntax_mugen.xml").
    bool copyData(const QString& relative) const;

private:
    QTemporaryDir m_dir;
};
