/*
 * Resolves the names a definition text gives into paths on disk, and a path inside the engine's
 * tree back into a name. Searches of that tree climb from a start folder with engineFolder, on
 * which engineFile and engineName build. A null string stands for "not there" or "not allowed", so
 * callers test the result before using it. Nothing here opens or writes a file.
 */
#include "project/projectpaths.h"

#include "core/base/helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace ProjectPaths {

QString normalized(const QString& name)
{
    QString result = name;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

QString readPath(const QString& folder, const QString& name)
{
    return resolveFilePath(folder + QLatin1Char('/') + normalized(name));
}

namespace {

bool isAbsolute(const QString& relative)
{
    // QDir::isAbsolutePath does not know drive letters on systems other than Windows, so the
    // pattern looks for one itself.
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    return relative.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(relative) ||
           driveLetter.match(relative).hasMatch();
}

} // namespace

NameCheck checkName(const QString& name)
{
    const QString relative = normalized(name);
    if (isAbsolute(relative))
        return NameCheck::Absolute;
    if (relative.size() > MaxNameLength)
        return NameCheck::TooLong;
    return NameCheck::Readable;
}

QString engineFolder(const QString& from, const QString& subFolder)
{
    QDir folder(from);
    // The start folder itself is tried before its parents; the climb ends when cdUp fails, at the
    // root at the latest.
    do {
        const QString holder = resolveFilePath(folder.absolutePath() + QLatin1Char('/') + subFolder);
        if (QFileInfo(holder).isDir())
            return holder;
    } while (folder.cdUp());
    return QString();
}

QString engineFile(const QString& from, const QString& subFolder, const QString& name)
{
    const QString holder = engineFolder(from, subFolder);
    if (holder.isNull())
        return QString();
    const QString file = readPath(holder, name);
    return QFileInfo(file).exists() ? file : QString();
}

QString engineName(const QString& from, const QString& subFolder, const QString& file)
{
    const QString holder = engineFolder(from, subFolder);
    // A file a save is still writing is not there yet; its folder is.
    const QFileInfo target(file);
    // canonicalFilePath is empty for a path that does not exist, which is how a missing folder is
    // noticed below.
    const QString folder = QFileInfo(target.absolutePath()).canonicalFilePath();
    if (holder.isNull() || folder.isEmpty())
        return QString();
    const QString canonical = target.exists() ? target.canonicalFilePath() : folder + QLatin1Char('/') + target.fileName();
    const QString inside = QDir(QFileInfo(holder).canonicalFilePath()).relativeFilePath(canonical);
    // Across Windows drives relativeFilePath gives an absolute path instead of one with "../", so
    // both forms mean outside.
    if (inside.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(inside))
        return QString();
    return inside;
}

QString installedFile(const QString& executable, const QString& subFolder, const QString& name)
{
    if (executable.isEmpty())
        return QString();
    const QString folder = QFileInfo(normalized(executable)).absolutePath();
    const QString file = readPath(folder, subFolder + QLatin1Char('/') + normalized(name));
    return QFileInfo(file).isFile() ? file : QString();
}

QString copyTarget(const QString& folder, const QString& name)
{
    const QString relative = normalized(name);
    if (relative.isEmpty() || isAbsolute(relative))
        return QString();
    // Cleaned before the test, so "a/../../b" becomes "../b" and is refused.
    const QString cleaned = QDir::cleanPath(relative);
    if (cleaned.isEmpty() || cleaned == QLatin1String(".") || cleaned == QLatin1String("..") ||
        cleaned.startsWith(QLatin1String("../")))
        return QString();
    return folder + cleaned;
}

} // namespace ProjectPaths
