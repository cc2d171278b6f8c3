// The Help menu's commands and the bug-report archive: writing one from the
// user's answers, the log and the current project's animations, and reading
// one back into the current project.

#include "interface/qinterface.h"

#include "project/bugreportarchive.h"
#include "project/qproject.h"
#include "core/base/helpers.h"
#include "core/base/qappfolder.h"
#include "core/base/qprompt.h"

#include <QApplication>
#include "core/base/qtranslationunit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSaveFile>

namespace {

// The log beside the executable; a missing or unreadable one is an empty log.
QByteArray readLog()
{
    const QString path = appFolder() + QStringLiteral("/log.txt");
    const FileRead read = readRegularFile(path, FileKind::Text);
    if (!read.refusal.isEmpty())
        QPrompt::warning(QApplication::activeWindow(), QObject::tr("Report a bug"),
                         QObject::tr("%1 The report holds an empty log.").arg(read.refusal));
    return read.bytes;
}

bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

void QInterface::helpAbout()
{
    if (services().about)
        services().about(m_window);
}

void QInterface::helpReportBug()
{
    BugReportInfo report;
    if (!services().bugReport || !services().bugReport(m_window, &report))
        return;
    const QString path = QPrompt::getSaveFileName(m_window, texts()->text(UiText::ReportBug), QString(),
                                                  QLatin1String(BugReportArchive::FileFilter));
    if (path.isEmpty())
        return;

    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly)
                         && BugReportArchive::write(&file, readLog(), report,
                                                    m_project ? &m_project->animations : nullptr)
                         && file.commit();
    const QString shown = QDir::toNativeSeparators(path);
    if (!written)
        QPrompt::warning(m_window, tr("Report a bug"), tr("The bug report could not be written to %1.").arg(shown));
    else
        QPrompt::information(m_window, tr("Report a bug"),
                             tr("The bug report was written to %1. Send this file with your description of the "
                                "bug.").arg(shown));
}

void QInterface::restoreBugReport()
{
    const QString title = QStringLiteral("Restore Bug Report");
    const QString path = QPrompt::getOpenFileName(m_window, title, QString(),
                                                  QLatin1String(BugReportArchive::FileFilter));
    if (path.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        QPrompt::warning(m_window, title, tr("The bug report %1 could not be opened.").arg(shown));
        return;
    }

    QByteArray log;
    BugReportInfo report;
    QAnimations* animations = m_project ? &m_project->animations : nullptr;
    if (!BugReportArchive::read(&file, &log, &report, animations)) {
        QPrompt::warning(m_window, title, tr("%1 is damaged or is not a bug report.").arg(shown));
        return;
    }

    QStringList unwritten;
    const QString logPath = appFolder() + QStringLiteral("/log_restore.txt");
    if (!writeWhole(logPath, log))
        unwritten << QDir::toNativeSeparators(logPath);
    const QString descriptionPath = appFolder() + QStringLiteral("/bug_descr.txt");
    if (!writeWhole(descriptionPath, report.description.toLocal8Bit()))
        unwritten << QDir::toNativeSeparators(descriptionPath);
    if (!unwritten.isEmpty())
        QPrompt::warning(m_window, title, tr("Could not write %1.").arg(unwritten.join(QStringLiteral(", "))));

    if (m_project)
        projectChanged();
}
