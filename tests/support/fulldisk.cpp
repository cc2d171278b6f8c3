/*
 * Swaps the device that saves are written to, through one shared factory, and caps file size by a
 * process limit. Each destructor undoes its constructor, so these objects should not overlap with
 * another of their kind.
 */
#include "tests/support/fulldisk.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <csignal>

FullDisk::FullDisk()
{
    setSaveDeviceFactory([this](const QString& path) {
        targets.append(path);
        return std::make_unique<QFile>(QStringLiteral("/dev/full"));
    });
}

FullDisk::~FullDisk()
{
    // The factory holds a pointer to this object, so it must go before targets does.
    setSaveDeviceFactory({});
}

FailingFiles::FailingFiles(const QStringList& names)
{
    setSaveDeviceFactory([names](const QString& path) -> std::unique_ptr<QFileDevice> {
        if (names.contains(QFileInfo(path).fileName()))
            return std::make_unique<QFile>(QStringLiteral("/dev/full"));
        return std::make_unique<QSaveFile>(path);
    });
}

FailingFiles::~FailingFiles()
{
    setSaveDeviceFactory({});
}

bool FullDisk::available()
{
    const QFileInfo device(QStringLiteral("/dev/full"));
    return device.exists() && device.isWritable();
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // Past the limit the system sends SIGXFSZ, which would end the test.
    m_handler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    // Only the soft limit drops; the hard one stays, so the destructor may raise it again without
    // privileges.
    limit.rlim_cur = bytes;
    m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_handler);
}
