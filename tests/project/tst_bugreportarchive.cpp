// The bug-report archive byte for byte, its sections by flag, and a reader
// that takes exactly one whole archive: cut, damaged or foreign bytes give
// false and leave the target animations untouched.

#include "project/bugreportarchive.h"
#include "media/animations/qanimations.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Writes an archive into memory. It returns a value, so QVERIFY, which leaves by a bare return,
// cannot be used here; qFatal stops the program instead. Animations may be null when the report
// does not ask for them.
QByteArray archive(const QByteArray& log, const BugReportInfo& report, const QAnimations* animations = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!BugReportArchive::write(&buffer, log, report, animations))
        qFatal("archive not written");
    return buffer.data();
}

// Gives the bytes an animation section is expected to consist of, and serves to compare two models
// by content.
QByteArray streamOf(const QAnimations& animations)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    animations.writeStream(&buffer);
    return buffer.data();
}

// Appends one action per number, with the number repeated in the name, the action number and the
// frame's group, so that mixed-up actions show in the stream.
void fill(QAnimations& model, const QList<int>& numbers)
{
    for (int n : numbers) {
        model.appendAction();
        const int i = model.count() - 1;
        model.setActionName(i, AnimActionInfo{QStringLiteral("a%1").arg(n), n});
        AnimFrameData d = model.frame(i, 0);
        d.group = qint16(n);
        d.time = 4;
        model.setFrame(i, 0, d);
        model.clsnList(i, 0, 1)->append(QRect(-5, -60, 10, 60));
    }
    // The edits above may count as changes. Clearing the flag lets a test tell whether the reader
    // touched the model.
    model.modified = false;
}

// Takes the bytes by value because QBuffer needs a modifiable array that outlives it; callers can
// then pass temporaries and cut copies.
bool readBack(QByteArray bytes, QByteArray* log, BugReportInfo* report, QAnimations* animations)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return BugReportArchive::read(&buffer, log, report, animations);
}

QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

// The tests share one picture of the archive: a big-endian length, a qCompress block of that
// length holding the log, the description as a byte count with big-endian UTF-16, six flag bytes,
// then a section for each flag that is set. The flags and sections run in the order definitions,
// sprites, animations, commands, states, sounds. Animations carry real data; the others are four
// zero bytes.
class TstBugReportArchive : public QObject
{
    Q_OBJECT
private slots:
    void layoutWithoutFlags();
    void flagsAndSections_data();
    void flagsAndSections();
    void roundTripAppendsTheActions();
    void emptyLogAndDescription();
    void everyCutFails();
    void damaged_data();
    void damaged();
    void soundArchiveReadsAsIs();
};

void TstBugReportArchive::layoutWithoutFlags()
{
    BugReportInfo report;
    report.description = QStringLiteral("d");
    const QByteArray bytes = archive("abc", report);

    // The length counts the block's own 4-byte size field as well as the zlib data, hence the
    // packed - 4 further down. The check for more than 4 also keeps that unsigned subtraction from
    // wrapping.
    const quint32 packed = qFromBigEndian<quint32>(bytes.constData());
    QVERIFY(packed > 4);
    QCOMPARE(bytes.mid(4, 4), QByteArray::fromHex("00000003"));
    // A zlib stream (RFC 1950): deflate with a 32K window, header check bits.
    const QByteArray zlib = bytes.mid(8, packed - 4);
    QCOMPARE(quint8(zlib.at(0)), quint8(0x78));
    // The first two bytes, read as a big-endian number, must divide by 31: 0x789c is 30876, or 31
    // * 996. The compression level is not fixed by this.
    QCOMPARE((quint8(zlib.at(0)) * 256 + quint8(zlib.at(1))) % 31, 0);
    // qUncompress expects the size field in front of the zlib data, so the slice starts at 4 and
    // not at 8.
    QCOMPARE(qUncompress(bytes.mid(4, packed)), QByteArray("abc"));
    // After the block come the description's size of 2 bytes, the letter d as 0064 and six cleared
    // flags.
    QCOMPARE(bytes.mid(4 + packed).toHex(), QByteArray("000000020064" "000000000000"));
}

void TstBugReportArchive::flagsAndSections_data()
{
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<QByteArray>("before");  // placeholders before the animations section
    QTest::addColumn<QByteArray>("after");   // and after it (or all of them without one)
    QTest::newRow("only commands") << QList<bool>{false, false, false, true, false, false} << QByteArray()
                                   << QByteArray::fromHex("00000000");
    QTest::newRow("only sprites") << QList<bool>{false, true, false, false, false, false} << QByteArray()
                                  << QByteArray::fromHex("00000000");
    QTest::newRow("only animations") << QList<bool>{false, false, true, false, false, false} << QByteArray()
                                     << QByteArray();
    // Definitions and sprites make the 8 bytes before the animations; commands, states and sounds
    // make the 12 after them.
    QTest::newRow("everything") << QList<bool>{true, true, true, true, true, true}
                                << QByteArray::fromHex("0000000000000000")
                                << QByteArray::fromHex("000000000000000000000000");
}

void TstBugReportArchive::flagsAndSections()
{
    QFETCH(QList<bool>, flags);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    BugReportInfo report;
    report.definitions = flags[0];
    report.sprites = flags[1];
    report.animations = flags[2];
    report.commands = flags[3];
    report.states = flags[4];
    report.sounds = flags[5];
    QAnimations animations(nullptr);
    fill(animations, {0, 20});

    // The model is handed over in every row, even with its flag off, so the rows also show that
    // the flag and not the pointer decides whether the section is written.
    const QByteArray bytes = archive("log", report, &animations);
    const QByteArray head = archive("log", BugReportInfo());
    // An archive of the same log with no flags ends in its six flag bytes, so its size less 6 is
    // where the flags start in the other archive too.
    const qsizetype flagsAt = head.size() - 6;
    QByteArray flagBytes;
    for (bool flag : flags)
        flagBytes += char(flag ? 1 : 0);
    QCOMPARE(bytes.mid(flagsAt, 6).toHex(), flagBytes.toHex());
    const QByteArray sections = bytes.mid(flagsAt + 6);
    const QByteArray animationSection = report.animations ? streamOf(animations) : QByteArray();
    QCOMPARE(sections.toHex(), (before + animationSection + after).toHex());

    QByteArray log;
    BugReportInfo read;
    QAnimations target(nullptr);
    QVERIFY(readBack(bytes, &log, &read, &target));
    QCOMPARE(log, QByteArray("log"));
    QCOMPARE((QList<bool>{read.definitions, read.sprites, read.animations, read.commands, read.states, read.sounds}),
             flags);
    QCOMPARE(target.count(), report.animations ? 2 : 0);
}

void TstBugReportArchive::roundTripAppendsTheActions()
{
    QAnimations source(nullptr);
    fill(source, {0, 5, 200});
    BugReportInfo report;
    report.animations = true;
    report.description = QStringLiteral("  two lines\nsecond  ");
    const QByteArray bytes = archive(QByteArray(5000, 'x') + "end", report, &source);

    QAnimations target(nullptr);
    // The target starts with an action of its own, which must stay first: 1 present plus 3 read
    // makes 4.
    fill(target, {7});
    QByteArray log;
    BugReportInfo read;
    QVERIFY(readBack(bytes, &log, &read, &target));
    QCOMPARE(log, QByteArray(5000, 'x') + "end");
    QCOMPARE(read.description, report.description);
    QCOMPARE(target.count(), 4);
    QCOMPARE(target.actionInfo(0).number, 7);
    // The appended actions are exactly the written ones.
    QAnimations appended(nullptr);
    // Starts at 1 to leave out the target's own action 7, so that the stream holds just what was
    // read.
    for (int i = 1; i < target.count(); ++i)
        appended.actions.append(target.actions.at(i));
    const QByteArray written = streamOf(source);
    const QByteArray restored = streamOf(appended);
    // Both streams are taken by now. Emptying the list before appended goes out of scope leaves
    // the borrowed actions to target.
    appended.actions.clear();
    QCOMPARE(restored.toHex(), written.toHex());
    QVERIFY(target.modified);
}

void TstBugReportArchive::emptyLogAndDescription()
{
    BugReportInfo report;
    report.description = QString();
    const QByteArray bytes = archive(QByteArray(), report);
    // An empty log packs to its size field alone, so the length is 4 and the field is 0. The null
    // description is written with size 0, not with the 0xffffffff QDataStream uses for a null
    // string.
    QCOMPARE(bytes.toHex(), QByteArray("00000004" "00000000" "00000000" "000000000000"));
    // Old values are set beforehand to show that reading empty fields overwrites them.
    QByteArray log = "old";
    BugReportInfo read;
    read.description = QStringLiteral("old");
    QVERIFY(readBack(bytes, &log, &read, nullptr));
    QVERIFY(log.isEmpty());
    QVERIFY(read.description.isEmpty());
}

void TstBugReportArchive::everyCutFails()
{
    QAnimations source(nullptr);
    fill(source, {1, 2});
    BugReportInfo report;
    report.animations = true;
    // The sounds placeholder comes after the animations, so cuts in the last four bytes strike
    // once the actions are complete. The target must still be left as it was.
    report.sounds = true;
    report.description = QStringLiteral("text");
    const QByteArray bytes = archive("a log", report, &source);
    // Stops short of the full size, since the whole archive would be read successfully.
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        QAnimations target(nullptr);
        fill(target, {9});
        QByteArray log;
        BugReportInfo read;
        QVERIFY2(!readBack(bytes.left(cut), &log, &read, &target), qPrintable(QString::number(cut)));
        QCOMPARE(target.count(), 1);
        QVERIFY(!target.modified);
    }
}

void TstBugReportArchive::damaged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray zlibAbc = QByteArray::fromHex("789c4b4c4a0600024d0127");
    // The zlib data is 11 bytes long, and 15 adds the 4 of the size field. The value 3 is the
    // length of "abc".
    const QByteArray log = be32(15) + be32(3) + zlibAbc;
    const QByteArray text = QByteArray::fromHex("000000020064");
    const QByteArray noFlags(6, '\0');
    QTest::newRow("log size beyond the bytes") << be32(0x7ffffff0) + QByteArray(20, '\0');
    // A length of 2 cannot even hold the block's 4-byte size field.
    QTest::newRow("log shorter than its size field") << be32(2) + QByteArray("ab") + text + noFlags;
    QTest::newRow("declared log size beyond any inflation")
        << be32(15) + be32(0xfffffff0) + zlibAbc + text + noFlags;
    // The stream inflates to 3 bytes while 4 are declared; the mismatch alone must make the read
    // fail.
    QTest::newRow("declared log size wrong")
        << be32(15) + be32(4) + zlibAbc + text + noFlags;
    QTest::newRow("corrupt zlib") << be32(15) + be32(3) + QByteArray(11, 'z') + text + noFlags;
    // Three bytes cannot be split into 2-byte UTF-16 units.
    QTest::newRow("odd description size") << log + QByteArray::fromHex("0000000300640065") + noFlags;
    QTest::newRow("description beyond the bytes") << log + be32(0x40000000) + QByteArray(8, '\0');
    QTest::newRow("flag neither 0 nor 1") << log + text + QByteArray::fromHex("000002000000");
    // The fourth flag asks for commands, but the archive ends where their four zero bytes should
    // be. The next row supplies two of them.
    QTest::newRow("placeholder missing") << log + text + QByteArray::fromHex("000000010000");
    QTest::newRow("placeholder cut") << log + text + QByteArray::fromHex("000000010000" "0000");
    QTest::newRow("animation count beyond the bytes")
        << log + text + QByteArray::fromHex("000001000000") + QByteArray::fromHex("ffffffff" "7fffffff");
    // Everything before the extra byte is valid, so this row fails unless the reader checks that
    // it has reached the end.
    QTest::newRow("bytes after the last section") << log + text + noFlags + QByteArray("x");
}

void TstBugReportArchive::damaged()
{
    QFETCH(QByteArray, bytes);
    QAnimations target(nullptr);
    QByteArray log;
    BugReportInfo read;
    QVERIFY(!readBack(bytes, &log, &read, &target));
    QCOMPARE(target.count(), 0);
}

void TstBugReportArchive::soundArchiveReadsAsIs()
{
    // The hand-made archive the damaged rows start from is itself sound.
    QByteArray log;
    BugReportInfo read;
    // Were these bytes refused, the damaged rows could fail for a reason other than their own
    // damage. A null target is enough because the animations flag is off.
    QVERIFY(readBack(be32(15) + be32(3) + QByteArray::fromHex("789c4b4c4a0600024d0127" "000000020064")
                         + QByteArray(6, '\0'),
                     &log, &read, nullptr));
    QCOMPARE(log, QByteArray("abc"));
    QCOMPARE(read.description, QStringLiteral("d"));
}

QTEST_MAIN(TstBugReportArchive)
#include "tst_bugreportarchive.moc"
