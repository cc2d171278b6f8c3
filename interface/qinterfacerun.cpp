// The test run of the engine: copies of the projects the parameter line
// names, saved under the engine's "chars/", the engine started on them, and
// the copies removed once it has ended. The run does not hold the window: the
// engine's end arrives as a signal while the event loop goes on.

#include "core/base/engineparameters.h"
#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprogress.h"
#include "core/base/qprompt.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "project/qproject.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMainWindow>
#include <QProcess>

#include <utility>

namespace {
// Free names tried after the base one before the run gives up.
const int CopyFolderTries = 100;
// How long an engine gets to end when the window closes, before it is killed.
const int EndEngineMsecs = 3000;

// Where the author mends an engine installation, said after a run that could not start.
QString optionsHint()
{
    return QInterface::tr("Tools > Options holds the engine installations.");
}
}  // namespace

QString QInterface::makeCopyFolder(const QString& chars, const QString& base)
{
    const QDir folder(chars);
    for (int i = 0; i <= CopyFolderTries; ++i) {
        const QString name = i == 0 ? base : QStringLiteral("%1_%2").arg(base).arg(i);
        // Creating the folder is the check: it fails for anything already
        // there, a file or a link included, so a found folder is never ours.
        if (folder.mkdir(name))
            return name;
    }
    return QString();
}

void QInterface::fileRunMugen()
{
    QMugenModel* store = QMugenModel::instance();
    if (m_mugen || !store)
        return;
    if (store->installations.isEmpty()) {
        QPrompt::warning(m_window, tr("Warning!"),
                         tr("Oops, you need to configure a M.U.G.E.N. first. Do it in the Tools / Options."));
        return;
    }
    MugenInstallEntry chosen;
    if (store->installations.size() == 1) {
        chosen = *store->installations.first();
    } else {
        const Services& made = services();
        if (!made.chooseEngine || !made.chooseEngine(m_window, store, &chosen))
            return;
    }

    const QList<int> numbers = EngineParameters::projectNumbers(chosen.params);
    if (numbers.isEmpty()) {
        QPrompt::warning(m_window, tr("Warning!"),
                         tr("Oops, wrong parameters on the M.U.G.E.N. configuration. Check it in the Tools / Options."));
        return;
    }
    // A mistyped path would otherwise get a "chars" folder of its own.
    const QFileInfo exe(chosen.exe);
    const QString shownExe = QDir::toNativeSeparators(chosen.exe);
    if (chosen.exe.trimmed().isEmpty()) {
        QPrompt::warning(m_window, tr("Warning!"),
                         tr("The engine installation names no M.U.G.E.N. executable.") + QLatin1Char(' ')
                             + optionsHint());
        return;
    }
    if (const QString problem = EngineParameters::executableProblem(chosen.exe); !problem.isEmpty()) {
        QPrompt::warning(m_window, tr("Warning!"),
                         tr("The M.U.G.E.N. executable %1 could not be started: %2.").arg(shownExe, problem)
                             + QLatin1Char(' ') + optionsHint());
        return;
    }
    const auto numbered = [this](int number) { return number == 0 ? m_project : m_projects.value(number - 1); };
    // A project never saved names no files the engine could read: its copy
    // would be a definition alone.
    for (const int number : numbers) {
        QProject* project = numbered(number);
        if (project && !QFileInfo(project->definitions()->fileName()).isFile()) {
            const QString name = project->name();
            QPrompt::warning(m_window, tr("Warning!"),
                             name.isEmpty()
                                 ? tr("The project has never been saved. Save it first, then run it in M.U.G.E.N.")
                                 : tr("The project %1 has never been saved. Save it first, then run it in M.U.G.E.N.")
                                       .arg(name));
            return;
        }
    }
    const QString chars = exe.absolutePath() + QStringLiteral("/chars/");
    // A folder made for this run alone goes again when it ends.
    m_madeChars = QFileInfo::exists(chars) ? QString() : chars;
    QDir().mkpath(chars);

    // Each copy is named by its number's place in the line; a number beyond
    // the open projects gets no copy and keeps its mark as typed.
    QHash<int, QString> folders;
    QStringList copies;
    for (int i = 0; i < numbers.size(); ++i) {
        const int number = numbers.at(i);
        QProject* project = numbered(number);
        if (!project)
            continue;
        const QString name = makeCopyFolder(chars, QStringLiteral("pv3_%1").arg(i));
        if (name.isEmpty()) {
            for (const QString& folder : std::as_const(copies))
                removeDir(folder);
            removeMadeChars();
            QPrompt::warning(m_window, tr("Warning!"),
                             tr("No folder for a test copy could be made in %1.").arg(QDir::toNativeSeparators(chars)));
            return;
        }
        copies << chars + name;
        bool copied = false;
        {
            QProgress progress(m_window, tr("Saving project for testing..."), &m_taskbar);
            connect(project, &QProject::progress, &progress, &QProgress::onProgress);
            copied = project->saveAs(chars + name + QLatin1Char('/'), name,
                                     [this](CopyPlan& plan) { return answerPlan(plan, false); });
        }
        // The engine would stop at the first file the copy lacks.
        if (!copied) {
            for (const QString& folder : std::as_const(copies))
                removeDir(folder);
            const QString why = !project->refusedPlan().isEmpty() ? project->refusedPlan()
                                : !project->failedWrites().isEmpty()
                                    ? tr("Could not write %1").arg(nativeFileList(project->failedWrites()))
                                    : QString();
            if (!why.isEmpty())
                QPrompt::warning(m_window, tr("Warning!"),
                                 tr("The test copy of %1 is not complete, so M.U.G.E.N. was not started. %2")
                                     .arg(project->name(), why));
            return;
        }
        folders.insert(number, name);
    }

    m_mugenFolders = copies;
    const EngineParameters::Launch launch =
        EngineParameters::launch(chosen.exe, EngineParameters::arguments(chosen.params, folders));
    const QString cannotStart =
        launch.program == QLatin1String("wine")
            ? tr("The M.U.G.E.N. executable %1 could not be started through wine: %2.")
            : tr("The M.U.G.E.N. executable %1 could not be started: %2.");
    m_mugen = new QProcess(this);
    m_mugen->setWorkingDirectory(exe.absolutePath());
    // Nobody reads the engine's output, so a full pipe must not stall it.
    m_mugen->setStandardInputFile(QProcess::nullDevice());
    m_mugen->setStandardOutputFile(QProcess::nullDevice());
    m_mugen->setStandardErrorFile(QProcess::nullDevice());
    connect(m_mugen, &QProcess::finished, this, &QInterface::mugenFinished);
    connect(m_mugen, &QProcess::errorOccurred, this, [this, cannotStart, shownExe](QProcess::ProcessError error) {
        // Once started, the engine's end comes through finished.
        if (error != QProcess::FailedToStart)
            return;
        const QString why = m_mugen ? m_mugen->errorString() : QString();
        endMugenRun(true);
        QPrompt::warning(m_window, tr("Warning!"), cannotStart.arg(shownExe, why) + QLatin1Char(' ') + optionsHint());
    });
    if (m_runMugenAction)
        m_runMugenAction->setEnabled(false);
    m_mugen->start(launch.program, launch.arguments, QIODevice::ReadWrite);
}

void QInterface::mugenFinished(int exitCode)
{
    Q_UNUSED(exitCode)
    endMugenRun(true);
}

void QInterface::endMugenRun(bool tellFailures)
{
    if (!m_mugen)
        return;
    QProcess* process = std::exchange(m_mugen, nullptr);
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(EndEngineMsecs)) {
            process->kill();
            process->waitForFinished(EndEngineMsecs);
        }
    }
    // It may be inside one of its own signals.
    process->deleteLater();

    QStringList kept;
    for (const QString& folder : std::as_const(m_mugenFolders)) {
        if (!removeDir(folder))
            kept << QDir::toNativeSeparators(folder);
    }
    m_mugenFolders.clear();
    removeMadeChars();
    if (m_runMugenAction)
        m_runMugenAction->setEnabled(bool(services().chooseEngine));
    if (tellFailures && !kept.isEmpty())
        QPrompt::warning(m_window, tr("Warning!"),
                         tr("The test copies %1 could not be removed.").arg(kept.join(QStringLiteral(", "))));
}

void QInterface::removeMadeChars()
{
    // Only an empty one: the engine may have written there meanwhile.
    if (!m_madeChars.isEmpty())
        QDir().rmdir(m_madeChars);
    m_madeChars.clear();
}
