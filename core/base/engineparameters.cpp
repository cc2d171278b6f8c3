#include "core/base/engineparameters.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace EngineParameters {
namespace {
const QRegularExpression& projectMark()
{
    static const QRegularExpression pattern(QStringLiteral("%(\\d{1,2})"));
    return pattern;
}

#ifndef Q_OS_WIN
// A Windows program image starts with the "MZ" of its DOS header; an ".exe"
// without it (a script given that name) is started as it is.
bool isWindowsImage(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    return file.read(2) == "MZ";
}
#endif
}  // namespace

QList<int> projectNumbers(const QString& params)
{
    QList<int> numbers;
    QRegularExpressionMatchIterator matches = projectMark().globalMatch(params);
    while (matches.hasNext()) {
        const int number = matches.next().captured(1).toInt();
        if (!numbers.contains(number))
            numbers.append(number);
    }
    return numbers;
}

QStringList arguments(const QString& params, const QHash<int, QString>& folders)
{
    QStringList result;
    for (const QString& part : params.split(QLatin1Char(' '), Qt::KeepEmptyParts)) {
        QString argument;
        qsizetype copied = 0;
        QRegularExpressionMatchIterator matches = projectMark().globalMatch(part);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            const auto folder = folders.constFind(match.captured(1).toInt());
            if (folder == folders.constEnd())
                continue;
            argument += part.mid(copied, match.capturedStart() - copied) + folder.value();
            copied = match.capturedEnd();
        }
        result.append(argument + part.mid(copied));
    }
    return result;
}

Launch launch(const QString& exe, const QStringList& arguments)
{
    const QString path = QFileInfo(exe).absoluteFilePath();
#ifndef Q_OS_WIN
    if (QFileInfo(path).suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0 && isWindowsImage(path))
        return {QStringLiteral("wine"), QStringList(path) + arguments};
#endif
    return {path, arguments};
}

}  // namespace EngineParameters
