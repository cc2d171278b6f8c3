#pragma once
// The test run's parameter line: which projects its project marks ("%N" with
// one or two digits, 0 the current project, N the project in tab N) name, the
// argument list with the copies' folder names put in, and how the engine's
// executable is started on this system.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace EngineParameters {

// Each project number once, in the order of its first mark; of three or
// more digits only the first two belong to the mark.
QList<int> projectNumbers(const QString& params);

// The line split at every single blank (empty parts kept, no quoting), then
// each mark whose number has a folder replaced by that folder's name.
// A mark is replaced as a whole, so "%1" never changes "%12"; one
// without a folder stays as typed.
QStringList arguments(const QString& params, const QHash<int, QString>& folders);

struct Launch
{
    QString program;
    QStringList arguments;
};

// What starts the executable here: a Windows executable that cannot run
// natively goes through "wine" with its full path first; anything else (a
// native engine, a wrapper script) starts directly.
Launch launch(const QString& exe, const QStringList& arguments);

// Why the executable cannot be started here, worded to follow "could not be
// started: " ("it was not found"); empty when it may be tried. A file started
// directly must be a program or a script: a text file without "#!" is none.
QString executableProblem(const QString& exe);

}  // namespace EngineParameters
