// The SND byte layout as written, and the reader on well-formed, foreign and
// damaged archives.

#include "media/sounds/sndreader.h"
#include "media/sounds/sndwriter.h"
#include "soundfixtures.h"
#include "tests/support/testdata.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>

using fixtures::RawEntry;

namespace {

// Decodes four bytes at a given offset as a little-endian number, whatever the byte order of the
// host. There is no bounds check, so the caller must make sure that at + 4 lies within the array.
quint32 u32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// What one pass over an archive gave. The results can be one longer than the entries: a Broken
// outcome is recorded, but its entry is not kept.
struct ReadOutcome
{
    bool header = false;
    QList<SndEntry> entries;
    QList<SndReader::Result> results;
};

ReadOutcome readAll(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    SndReader reader(&buffer);
    ReadOutcome out;
    out.header = reader.readHeader();
    // Without a valid header the count means nothing, so both lists stay empty.
    if (!out.header)
        return out;
    for (quint32 i = 0; i < reader.count(); ++i) {
        SndEntry entry;
        const SndReader::Result r = reader.readEntry(entry);
        // The outcome goes in before the Broken check, so that a damaged chain shows up as a final
        // B in the results.
        out.results.append(r);
        // Stopping here is also what ends the loop for a header that announces 0xFFFFFFFF entries
        // in a file that holds none.
        if (r == SndReader::Result::Broken)
            break;
        out.entries.append(entry);
    }
    return out;
}

} // namespace

class TestSndFormat : public QObject
{
    Q_OBJECT
private slots:
    void writtenLayout();
    void reading_data();
    void reading();
    void notAnArchive_data();
    void notAnArchive();
    void realArchives_data();
    void realArchives();
};

// Writes three entries, the middle one without a sample, and checks the bytes field by field
// before reading them back. The raw checks come first because a writer and a reader sharing the
// same mistake would still agree with each other.
void TestSndFormat::writtenLayout()
{
    const QByteArray a = fixtures::pcm8(11025, 10);
    const QByteArray b = fixtures::pcm8(22050, 3);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SndWriter writer(&buffer);
    QVERIFY(writer.writeHeader(3));
    QVERIFY(writer.writeEntry({5, 0}, a));
    QVERIFY(writer.writeEntry({65535, 7}, QByteArray())); // a sound without a sample
    QVERIFY(writer.writeEntry({1, 2}, b));
    const QByteArray f = buffer.data();

    // The length 12 takes in the terminating zero after the eleven letters; the zero is part of
    // the signature.
    QCOMPARE(f.left(12), QByteArray("ElecbyteSnd", 12));
    // The explicit length is needed, since a plain string would end at the first zero byte.
    QCOMPARE(f.mid(12, 4), QByteArray("\x01\x00\x01\x00", 4));
    QCOMPARE(u32(f, 16), 3u);
    // The first subheader offset: 12 signature, 4 version, 4 count, 4 offset and 488 comment bytes
    // make 512.
    QCOMPARE(u32(f, 20), 512u);
    const QByteArray comment = f.mid(24, 488);
    const QByteArray stamp = comment.left(comment.indexOf('\0'));
    const QList<QByteArray> lines = stamp.split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QByteArray("Made in Olmbrecht"));
    QCOMPARE(lines.at(1), QByteArray("Powered by Parvane 3"));
    QVERIFY(!lines.at(2).isEmpty());
    // The text must be followed by zeros up to byte 512, with nothing left over in the comment
    // area.
    QCOMPARE(comment.mid(stamp.size()), QByteArray(488 - stamp.size(), '\0'));

    // Each next offset names the following subheader; the last one the file size.
    QCOMPARE(u32(f, 512), quint32(512 + 16 + a.size()));
    QCOMPARE(u32(f, 516), quint32(a.size()));
    QCOMPARE(u32(f, 520), 5u);
    QCOMPARE(u32(f, 524), 0u);
    QCOMPARE(f.mid(528, a.size()), a);
    const qsizetype second = 528 + a.size();
    // An entry without a sample is just its 16-byte subheader, so the next one follows directly.
    QCOMPARE(u32(f, second), quint32(second + 16));
    QCOMPARE(u32(f, second + 4), 0u);
    QCOMPARE(u32(f, second + 8), 65535u);
    QCOMPARE(u32(f, second + 12), 7u);
    const qsizetype third = second + 16;
    QCOMPARE(u32(f, third), quint32(f.size()));
    QCOMPARE(f.mid(third + 16), b);

    const ReadOutcome back = readAll(f);
    QVERIFY(back.header);
    QCOMPARE(back.entries.size(), 3);
    QCOMPARE(back.entries.at(0).sample, a);
    QVERIFY(back.entries.at(1).sample.isEmpty());
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(back.entries.at(1).info, (SoundInfo{65535, 7}));
    QCOMPARE(back.entries.at(2).sample, b);
}

// Each case: the archive, then per entry read "group,number:sampleSize" and
// the outcome letters (O ok, C clipped, B broken).
void TestSndFormat::reading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("results");

    const QByteArray s10(10, 'x');
    QTest::newRow("count 0") << fixtures::snd(0, {}) << QStringList() << QString();
    // The next offset is 0, so the length alone bounds the sample: 10 bytes, and the 8 bytes after
    // it stay out.
    QTest::newRow("next 0 reads exactly length")
        << fixtures::snd(1, {{0, 10, 1, 2, s10}}) + QByteArray("trailing")
        << QStringList{"1,2:10"} << "O";
    // The sample starts at 528 and next is 542, which gives 14 bytes although the length field
    // says 10.
    QTest::newRow("padding before next belongs to the sample")
        << fixtures::snd(2, {{512 + 16 + 14, 10, 1, 0, s10 + "pad!"}, {0, 10, 2, 0, s10}})
        << QStringList{"1,0:14", "2,0:10"} << "OO";
    // The second subheader is found at 528, right behind the first, and not at 99999.
    QTest::newRow("length 0 has no sample whatever next says")
        << fixtures::snd(2, {{99999, 0, 3, 3, {}}, {0, 10, 4, 4, s10}})
        << QStringList{"3,3:0", "4,4:10"} << "OO";
    // 70000 - 65536 is 4464, and 65536 + 9 leaves 9.
    QTest::newRow("group and number keep their low 16 bits")
        << fixtures::snd(1, {{0, 10, 70000, 65536 + 9, s10}}) << QStringList{"4464,9:10"} << "O";
    // Three entries are announced and one is there. The second attempt fails at the end of the
    // file and stops the reading, hence two letters and not three.
    QTest::newRow("count beyond the entries present")
        << fixtures::snd(3, {{0, 10, 1, 1, s10}}) << QStringList{"1,1:10"} << "OB";
    QTest::newRow("huge count with no entries")
        << fixtures::snd(0xFFFFFFFFu, {}) << QStringList() << "B";
    QTest::newRow("subheader cut short")
        << fixtures::snd(2, {{0, 10, 1, 1, s10}}) + QByteArray(7, '\1') << QStringList{"1,1:10"} << "OB";
    // The next offset 512 is where the entry's own subheader begins, before its sample at 528. The
    // entry is Broken and not kept.
    QTest::newRow("next points back into the header")
        << fixtures::snd(2, {{512, 10, 1, 1, s10}, {0, 10, 2, 2, s10}}) << QStringList() << "B";
    // Offset 100 lies inside the 512-byte file header, so it too comes before the sample start.
    QTest::newRow("next points at its own subheader")
        << fixtures::snd(1, {{100, 10, 1, 1, s10}}) << QStringList() << "B";
    QTest::newRow("next beyond the file is clipped")
        << fixtures::snd(1, {{0x7FFFFFFF, 10, 1, 1, s10}}) << QStringList{"1,1:10"} << "C";
    QTest::newRow("length beyond the file is clipped")
        << fixtures::snd(1, {{0, 0xFFFFFFFF, 1, 1, s10}}) << QStringList{"1,1:10"} << "C";
    // A length of 500 with 10 bytes left is clipped to 10, which uses up the file; the second
    // entry then finds no subheader.
    QTest::newRow("clipped entry, then the chain ends")
        << fixtures::snd(2, {{0, 500, 1, 1, s10}}) << QStringList{"1,1:10"} << "CB";
    // Next is 528, the very place where the sample would start, and it wins over the length of 10.
    // The second subheader is read from there.
    QTest::newRow("next equal to the sample start gives no sample")
        << fixtures::snd(2, {{528, 10, 1, 1, {}}, {0, 10, 2, 2, s10}})
        << QStringList{"1,1:0", "2,2:10"} << "OO";
}

void TestSndFormat::reading()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, entries);
    QFETCH(QString, results);

    const ReadOutcome out = readAll(file);
    QVERIFY(out.header);
    QStringList got;
    for (const SndEntry& e : out.entries)
        got << QStringLiteral("%1,%2:%3").arg(e.info.group).arg(e.info.number).arg(e.sample.size());
    // Entries are compared as text, so that a failure shows the group, number and size that were
    // read.
    QCOMPARE(got, entries);
    QString letters;
    for (SndReader::Result r : out.results)
        letters += r == SndReader::Result::Ok ? 'O' : r == SndReader::Result::Clipped ? 'C' : 'B';
    QCOMPARE(letters, results);
}

void TestSndFormat::notAnArchive_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty") << QByteArray();
    // Built from a plain string, this has 11 bytes and lacks the twelfth, the zero.
    QTest::newRow("short") << QByteArray("ElecbyteSnd");
    QTest::newRow("wav file") << fixtures::pcm8(11025, 100);
    // The 600 zeros make the file longer than a full header, so only the wrong twelfth byte can be
    // the reason for refusal.
    QTest::newRow("signature without its zero") << QByteArray("ElecbyteSndX") + QByteArray(600, '\0');
    QTest::newRow("sprite archive") << QByteArray("ElecbyteSpr", 12) + QByteArray(600, '\0');
}

void TestSndFormat::notAnArchive()
{
    QFETCH(QByteArray, file);
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    SndReader reader(&buffer);
    QVERIFY(!reader.readHeader());
    QVERIFY(reader.problem().contains(QLatin1String("not an SND")));
}

void TestSndFormat::realArchives_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("kfm") << "mugen/chars/kfm/kfm.snd";
    QTest::newRow("common") << "mugen/data/common.snd";
}

// Reading the real archives follows their chains to the end, every sample a
// WAV file; writing the entries again gives the same entries back, and the
// same bytes from the first subheader on (only the header's comment differs).
void TestSndFormat::realArchives()
{
    QFETCH(QString, relative);
    const QString path = testDataPath(relative);
    // A null path means the test data is not installed; the case is skipped and does not fail.
    if (path.isNull())
        QSKIP(qPrintable(QStringLiteral("real engine file absent: %1").arg(relative)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();

    const ReadOutcome out = readAll(original);
    QVERIFY(out.header);
    QVERIFY(!out.entries.isEmpty());
    QCOMPARE(quint32(out.entries.size()), u32(original, 16));
    QVERIFY(!out.results.contains(SndReader::Result::Broken));
    QVERIFY(!out.results.contains(SndReader::Result::Clipped));

    // Walks the file by sample sizes alone, without using the next offsets. This holds only when
    // each subheader follows the previous sample with no gap, and ending exactly at the file size
    // confirms it.
    qsizetype at = 512;
    for (const SndEntry& e : out.entries) {
        QVERIFY(e.sample.startsWith("RIFF"));
        // The file stores 32 bits, but the reader keeps the low 16, so the raw value is masked
        // before comparing.
        QCOMPARE(u32(original, at + 8) & 0xFFFF, quint32(e.info.group));
        QCOMPARE(u32(original, at + 12) & 0xFFFF, quint32(e.info.number));
        QCOMPARE(original.mid(at + 16, e.sample.size()), e.sample);
        at += 16 + e.sample.size();
    }
    QCOMPARE(at, original.size());

    QBuffer written;
    written.open(QIODevice::WriteOnly);
    SndWriter writer(&written);
    QVERIFY(writer.writeHeader(quint32(out.entries.size())));
    for (const SndEntry& e : out.entries)
        QVERIFY(writer.writeEntry(e.info, e.sample));
    const ReadOutcome again = readAll(written.data());
    QCOMPARE(again.entries.size(), out.entries.size());
    for (int i = 0; i < out.entries.size(); ++i) {
        QCOMPARE(again.entries.at(i).info, out.entries.at(i).info);
        QCOMPARE(again.entries.at(i).sample, out.entries.at(i).sample);
    }
    // From the first subheader on the bytes are the engine's own, except that
    // a last next of 0 (as other tools write it) becomes the file size.
    const QByteArray tail = original.mid(512);
    QByteArray ours = written.data().mid(512);
    // Position of the last subheader within the tail: back from the end by the last sample and its
    // 16 header bytes. The next offset is the first field there. The list is known not to be empty
    // from the check above.
    const qsizetype lastNext = tail.size() - out.entries.last().sample.size() - 16;
    if (u32(tail, lastNext) == 0)
        ours.replace(lastNext, 4, QByteArray(4, '\0'));
    QCOMPARE(ours, tail);
}

// No widgets or clipboard are used, so an application object without a GUI is enough. The moc
// include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSndFormat)
#include "tst_sndformat.moc"
