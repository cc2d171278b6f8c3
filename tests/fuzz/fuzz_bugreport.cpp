// The bug-report archive reader over arbitrary bytes. Beyond not crashing or
// running away on a hostile count: whatever it takes is written back and read
// again to the same log, description, flags and actions, and whatever it
// refuses leaves the target animations as they were.

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "project/bugreportarchive.h"
#include "media/animations/qanimations.h"

namespace {

bool sameReport(const BugReportInfo& a, const BugReportInfo& b)
{
    return a.definitions == b.definitions && a.sprites == b.sprites && a.animations == b.animations
           && a.commands == b.commands && a.states == b.states && a.sounds == b.sounds
           && a.description == b.description;
}

QByteArray streamOf(const QAnimations& model)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    model.writeStream(&buffer);
    return buffer.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);

    QAnimations target(nullptr);
    target.appendAction();
    target.modified = false;
    QByteArray log;
    BugReportInfo report;
    if (!BugReportArchive::read(&input, &log, &report, &target)) {
        if (target.count() != 1 || target.modified)
            std::abort();
        return 0;
    }

    // What was taken, without the action the target held before.
    QAnimations taken(nullptr);
    for (int i = 1; i < target.count(); ++i)
        taken.actions.append(target.actions.at(i));
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    if (!BugReportArchive::write(&output, log, report, &taken))
        std::abort();
    const QByteArray takenStream = streamOf(taken);
    taken.actions.clear();

    QByteArray written = output.data();
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    QAnimations back(nullptr);
    QByteArray logBack;
    BugReportInfo reportBack;
    if (!BugReportArchive::read(&again, &logBack, &reportBack, &back))
        std::abort();
    if (logBack != log || !sameReport(reportBack, report) || streamOf(back) != takenStream)
        std::abort();
    return 0;
}
