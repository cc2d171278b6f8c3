#pragma once
// Saves that meet a full disk. For its lifetime every file written through
// writeSaveFile goes to /dev/full instead: each write is taken into the
// buffer, and the disk refuses the bytes only when the buffer is written out,
// as a small save on a full disk does.

#include "core/base/savefile.h"

#include <QStringList>

#include <sys/resource.h>

class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    // False where the system has no /dev/full; tests skip then.
    static bool available();
    // The paths the savers tried to write, in order.
    QStringList targets;
};

// For its lifetime the saves of every path whose file name is in the list
// fail as on a full disk; the others are written.
class FailingFiles
{
public:
    explicit FailingFiles(const QStringList& names);
    ~FailingFiles();
};

// For its lifetime no file of this process may grow past a few bytes: the
// bytes a small save buffered are refused when they are written out, as a
// full disk refuses them, while every file keeps its real place on disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

// Skips the current test function where /dev/full is missing.
#define PARVANE_REQUIRE_FULL_DISK()                                                                \
    if (!FullDisk::available())                                                                    \
    QSKIP("this system has no /dev/full")
