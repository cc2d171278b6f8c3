#include "core/base/engineparameters.h"

#include <QCoreApplication>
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

// How much of a file tells a program from a text: an executable's header
// holds zero bytes early on.
const qint64 ProgramHeadBytes = 512;

QString tr(const char* text)
{
    return QCoreApplication::translate("EngineParameters", text);
}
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

QString executableProblem(const QString& exe)
{
    const QFileInfo file(exe);
    if (!file.exists())
        return tr("it was not found");
    if (!file.isFile())
        return tr("it is not a file");
    // A Windows program goes through wine, which needs no execute permission on it.
    if (launch(exe, QStringList()).program == QLatin1String("wine"))
        return QString();
    if (!file.isExecutable())
        return tr("it is not executable");
#ifndef Q_OS_WIN
    // Windows runs a batch file by its name; elsewhere a text starts only as a script.
    QFile program(exe);
    if (!program.open(QIODevice::ReadOnly))
        return QString();  // the start says why
    const QByteArray head = program.read(ProgramHeadBytes);
    if (head.isEmpty())
        return tr("it is an empty file, not a program");
    if (!head.startsWith("#!") && !head.contains('\0'))
        return tr("it is a text file, not a program");
#endif
    return QString();
}

}  // namespace EngineParameters
