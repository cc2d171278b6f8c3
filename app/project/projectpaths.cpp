/*
 * Turns names with either kind of slash into paths for reading or copying; both paths start from
 * normalized.
 */
#include "app/project/projectpaths.h"

#include "app/core/helpers.h"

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

QString copyTarget(const QString& folder, const QString& name)
{
    const QString relative = normalized(name);
    // Checked separately because isAbsolutePath does not recognise "C:/x" outside Windows.
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(relative) ||
        driveLetter.match(relative).hasMatch())
        return QString();
    // Cleaning resolves inner steps before the test: "a/../b.sff" becomes "b.sff" and passes,
    // while "a/../../b.sff" becomes "../b.sff" and is refused.
    const QString cleaned = QDir::cleanPath(relative);
    if (cleaned.isEmpty() || cleaned == QLatin1String(".") || cleaned == QLatin1String("..") ||
        cleaned.startsWith(QLatin1String("../")))
        return QString();
    return folder + cleaned;
}

} // namespace ProjectPaths
