#pragma once
// The bug-report archive (pvb): one Qt data stream (Qt 4.6 form, big-endian)
// holding the log in qCompress form, the description, six part flags and, for
// each set flag in order, its section: the animations in their stream form,
// the format's own 32-bit 0 for every other part. The format has no magic number, so the
// reader checks every count against the bytes left and takes nothing but
// exactly one whole archive.

#include <QByteArray>

#include "project/bugreportinfo.h"

class QAnimations;
class QIODevice;

class BugReportArchive
{
public:
    static const char* const FileFilter;

    // False when the device refused a byte. Null animations write an empty
    // animations section.
    static bool write(QIODevice* device, const QByteArray& log, const BugReportInfo& report,
                      const QAnimations* animations);
    // Reads from the device's position to its end. The actions of the
    // animations section are appended to animations (read and dropped when
    // it is null), and only when the whole archive was sound; on false
    // nothing was appended.
    static bool read(QIODevice* device, QByteArray* log, BugReportInfo* report, QAnimations* animations);
};
