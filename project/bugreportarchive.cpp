/*
 * Saves a bug report to a device and parses it back, with the same stream settings on both sides.
 * Writer and reader reach the part flags through one pointer table, so flag order and section
 * order cannot drift apart. Numbers go through QDataStream while blocks and animations use the
 * device directly; the two can be mixed because QDataStream does not read ahead. The reader hands
 * over the report and the animations after its last check, but the log is set as soon as it is
 * unpacked.
 */
#include "project/bugreportarchive.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include "media/animations/qanimations.h"

const char* const BugReportArchive::FileFilter = "Parvane Bug Report (*.pvb)";

namespace {

const int FlagCount = 6;

// The flags in archive order: the order of the project's files.
bool* flagsOf(BugReportInfo& report, int i)
{
    // The pointers lead into the caller's report, so a result is usable while that object lives; i
    // must be 0 to 5.
    bool* const flags[FlagCount] = {&report.definitions, &report.sprites, &report.animations,
                                    &report.commands, &report.states, &report.sounds};
    return flags[i];
}

// Index of the animations entry in the table of flagsOf; the two must change together.
const int AnimationsFlag = 2;

// zlib cannot expand one byte to more than 1032.
const qint64 MaxInflateRatio = 1032;

qint64 bytesLeft(const QIODevice* device)
{
    return device->bytesAvailable();
}

bool readCount(QDataStream& in, quint32* count)
{
    in >> *count;
    return in.status() == QDataStream::Ok;
}

bool readLog(QDataStream& in, QIODevice* device, QByteArray* log)
{
    quint32 size = 0;
    // The block starts with the 4-byte size that qCompress puts first, so less than 4 cannot be
    // one. Checking against the bytes left comes before read, so a false size reserves no memory.
    if (!readCount(in, &size) || size < 4 || qint64(size) > bytesLeft(device))
        return false;
    const QByteArray packed = device->read(size);
    if (packed.size() != qsizetype(size))
        return false;
    // qUncompress reserves the declared size before it inflates anything.
    const quint32 declared = qFromBigEndian<quint32>(packed.constData());
    // A size of 104 leaves 100 deflated bytes, so a declared size above 103200 is refused.
    if (qint64(declared) > (qint64(size) - 4) * MaxInflateRatio)
        return false;
    *log = declared ? qUncompress(packed) : QByteArray();
    // qUncompress gives an empty array for damaged data, which then differs from the declared
    // size.
    return log->size() == qsizetype(declared);
}

bool readText(QDataStream& in, QIODevice* device, QString* text)
{
    quint32 bytes = 0;
    if (!readCount(in, &bytes))
        return false;
    if (bytes == 0xFFFFFFFFu) {
        *text = QString();
        return true;
    }
    // Each UTF-16 unit takes two bytes, so 6 bytes are 3 units and an odd count is refused.
    if (bytes % 2 || qint64(bytes) > bytesLeft(device))
        return false;
    const QByteArray units = device->read(bytes);
    if (units.size() != qsizetype(bytes))
        return false;
    text->resize(qsizetype(bytes / 2));
    for (qsizetype i = 0; i < text->size(); ++i)
        (*text)[i] = QChar(qFromBigEndian<quint16>(units.constData() + 2 * i));
    return true;
}

} // namespace

bool BugReportArchive::write(QIODevice* device, const QByteArray& log, const BugReportInfo& report,
                             const QAnimations* animations)
{
    QDataStream out(device);
    out.setVersion(QDataStream::Qt_4_6);
    out.setByteOrder(QDataStream::BigEndian);
    out << qCompress(log);
    // A null text would be written as "no text" (0xFFFFFFFF); an empty one is 0 bytes.
    out << (report.description.isNull() ? QStringLiteral("") : report.description);
    // flagsOf needs a report it may change, hence the copy.
    BugReportInfo flags = report;
    for (int i = 0; i < FlagCount; ++i)
        out << *flagsOf(flags, i);
    for (int i = 0; i < FlagCount; ++i) {
        if (!*flagsOf(flags, i))
            continue;
        if (i != AnimationsFlag) {
            out << qint32(0);
        } else if (animations) {
            animations->writeStream(device);
        } else {
            QAnimations none(nullptr);
            none.writeStream(device);
        }
    }
    return out.status() == QDataStream::Ok;
}

bool BugReportArchive::read(QIODevice* device, QByteArray* log, BugReportInfo* report, QAnimations* animations)
{
    QDataStream in(device);
    in.setVersion(QDataStream::Qt_4_6);
    in.setByteOrder(QDataStream::BigEndian);

    BugReportInfo read;
    if (!readLog(in, device, log) || !readText(in, device, &read.description))
        return false;
    for (int i = 0; i < FlagCount; ++i) {
        // Read as a byte, not as bool, so that values other than 0 and 1 can be refused.
        quint8 flag = 2;
        in >> flag;
        if (in.status() != QDataStream::Ok || flag > 1)
            return false;
        *flagsOf(read, i) = flag == 1;
    }

    QAnimations restored(nullptr);
    for (int i = 0; i < FlagCount; ++i) {
        if (!*flagsOf(read, i))
            continue;
        if (i == AnimationsFlag) {
            if (!restored.readStream(device))
                return false;
        } else {
            // Every other part's section is the format's 32-bit 0.
            qint32 emptySection = 0;
            in >> emptySection;
            if (in.status() != QDataStream::Ok)
                return false;
        }
    }
    // The archive ends after its last section.
    if (!device->atEnd())
        return false;

    *report = read;
    // Nothing after this point can return false.
    if (animations)
        animations->appendActionsFrom(restored);
    return true;
}
