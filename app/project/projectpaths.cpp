#include "app/project/projectpaths.h"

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

// The entry of dir whose name equals part without regard to case, or part.
static QString matchEntry(const QString& dir, const QString& part)
{
    const QStringList entries = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return part;
}

QString readPath(const QString& folder, const QString& name)
{
    const QString relative = normalized(name);
    // Cleaned first, as Windows resolves "sub/../x" without needing "sub".
    const QString asWritten = QDir::cleanPath(folder + QLatin1Char('/') + relative);
    if (relative.isEmpty() || QFileInfo::exists(asWritten))
        return asWritten;

    // From the deepest folder that exists as written, each further part is
    // matched without regard to case.
    QString path = asWritten;
    QStringList rest;
    while (!QFileInfo::exists(path)) {
        const int cut = path.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0)
            return asWritten;
        rest.prepend(path.mid(cut + 1));
        path.truncate(cut);
    }
    for (const QString& part : std::as_const(rest)) {
        const QString entry = matchEntry(path, part);
        if (entry == part)
            return asWritten;
        path += QLatin1Char('/') + entry;
    }
    return path;
}

QString copyTarget(const QString& folder, const QString& name)
{
    const QString relative = normalized(name);
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    if (relative.isEmpty() || relative.startsWith(QLatin1Char('/')) || QDir::isAbsolutePath(relative) ||
        driveLetter.match(relative).hasMatch())
        return QString();
    const QString cleaned = QDir::cleanPath(relative);
    if (cleaned.isEmpty() || cleaned == QLatin1String(".") || cleaned == QLatin1String("..") ||
        cleaned.startsWith(QLatin1String("../")))
        return QString();
    return folder + cleaned;
}

} // namespace ProjectPaths
