#include "tests/support/testdata.h"

#include "core/base/qappfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

QString testDataPath(const QString& relative)
{
    const QString path = QDir(QStringLiteral(PARVANE_TESTDATA_DIR)).filePath(relative);
    return QFileInfo::exists(path) ? QFileInfo(path).absoluteFilePath() : QString();
}

TempAppFolder::TempAppFolder() { setAppFolder(m_dir.path()); }

TempAppFolder::~TempAppFolder() { setAppFolder(QString()); }

static bool copyRecursively(const QString& from, const QString& to)
{
    QFileInfo info(from);
    if (info.isFile()) {
        QDir().mkpath(QFileInfo(to).absolutePath());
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
        ok = copyRecursively(it.filePath(), to + QLatin1Char('/') + it.fileName()) && ok;
    }
    return ok;
}

bool TempAppFolder::copyData(const QString& relative) const
{
    return copyRecursively(QStringLiteral(PARVANE_SOURCE_DIR "/data/") + relative, file(relative));
}
