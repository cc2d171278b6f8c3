/*
 * Finds entries of the real test data and fills a temporary application folder with copies from
 * the repository's data folder.
 */
#include "tests/support/testdata.h"

#include "core/base/qappfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// The environment variable wins over the folder the build was configured with, so
// one build can run its suite both with the real files and without them.
static QString testDataFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("PARVANE_TESTDATA_DIR");
    // A variable that is set but empty counts as unset.
    return fromEnvironment.isEmpty() ? QStringLiteral(PARVANE_TESTDATA_DIR) : fromEnvironment;
}

QString testDataPath(const QString& relative)
{
    const QString path = QDir(testDataFolder()).filePath(relative);
    return QFileInfo::exists(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

TempAppFolder::TempAppFolder() { setAppFolder(m_dir.path()); }

// This runs before m_dir is destroyed, so the application folder stops pointing there before the
// directory is removed.
TempAppFolder::~TempAppFolder() { setAppFolder(QString()); }

static bool copyRecursively(const QString& from, const QString& to)
{
    QFileInfo info(from);
    if (info.isFile()) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QFile::copy never overwrites, so an older copy has to go first.
        QFile::remove(to);
        return QFile::copy(from, to);
    }
    if (!info.isDir())
        return false;
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot);
    bool ok = true;
    while (it.hasNext()) {
        it.next();
        // The call stands left of && so that it runs even after a failure: the remaining entries
        // are still copied, and the result stays false.
        ok = copyRecursively(it.filePath(), to + QLatin1Char('/') + it.fileName()) && ok;
    }
    return ok;
}

bool TempAppFolder::copyData(const QString& relative) const
{
    return copyRecursively(QStringLiteral(PARVANE_SOURCE_DIR "/data/") + relative, file(relative));
}
