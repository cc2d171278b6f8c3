/*
 * Checks the base helper functions on small made-up inputs: codec detection, XML parsing,
 * size-limited reading, signal connection, the save prompt and folder removal. Table-driven tests
 * take their rows from the slot of the same name ending in _data, which Qt Test runs first. A test
 * slot that shares its name with the function it checks must call it with ::, or the member would
 * be found instead. ScriptedPrompt takes the place of real dialogs and records the calls. File
 * ceilings outlive a single test, so the test that lowers one puts it back.
 */
#include "core/base/helpers.h"
#include "tests/support/fifoprobe.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QBuffer>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTimer>
#include <QtTest>

namespace {

// A null codec becomes the text "null", so a failed lookup shows up as a readable mismatch and not
// as a crash.
QByteArray codecName(QTextCodec* codec) { return codec ? codec->name() : QByteArray("null"); }

// The system codec differs between machines, so rows marked "local" are resolved through this at
// run time.
QByteArray localName() { return QTextCodec::codecForLocale()->name(); }

// Counts slot deliveries. The count is not reset, so later checks in a test compare against the
// running total.
class Receiver : public QObject
{
    Q_OBJECT
public:
    int hits = 0;
public slots:
    void hit() { ++hits; }
};

} // namespace

class TestHelpers : public QObject
{
    Q_OBJECT
private slots:
    void detectCodec_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QByteArray>("expected");  // "local" = the system's encoding

        // These bytes are all below 0x80, so they give no hint of an encoding and the code page
        // argument decides the result.
        const QByteArray ascii("[Info]\r\nname = \"Kung Fu Man\"\r\n");
        const QByteArray utf8 = QString::fromUtf8("[Info]\nname = \"カンフーマン\" ; 日本語のコメントです\n"
                                                  "displayname = \"Ünïcödé çhäräctér\"\n")
                                    .toUtf8();
        QTest::newRow("ASCII uses the configured page") << ascii << 39 << QByteArray("windows-1252");
        QTest::newRow("ASCII with page 0 uses the system") << ascii << 0 << QByteArray("local");
        // 46 is the last valid index, so 47 is the first one past the table; like -1, it falls
        // back to the system codec.
        QTest::newRow("page above the table") << ascii << 47 << QByteArray("local");
        QTest::newRow("negative page") << ascii << -1 << QByteArray("local");
        QTest::newRow("empty content") << QByteArray() << 20 << QByteArray("ISO-8859-1");
        QTest::newRow("detected UTF-8 wins over the page") << utf8 << 39 << QByteArray("UTF-8");
        QTest::newRow("detected UTF-8 with page 0") << utf8 << 0 << QByteArray("UTF-8");
        // The table's name for page 15 is "JIS7", but the codec that comes back reports itself as
        // ISO-2022-JP.
        QTest::newRow("JIS7 is ISO-2022-JP") << ascii << 15 << QByteArray("ISO-2022-JP");
        QTest::newRow("last table entry") << ascii << 46 << QByteArray("TIS-620");
    }

    void detectCodec()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, codePage);
        QFETCH(QByteArray, expected);
        // QBuffer works on this very array without copying it, so content must outlive the buffer.
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QTextCodec* codec = ::detectCodec(&buffer, codePage);
        QVERIFY(codec);
        QCOMPARE(codecName(codec), expected == "local" ? localName() : expected);
        // the reader reads the whole content again afterwards
        QCOMPARE(buffer.pos(), qint64(0));
        QCOMPARE(buffer.readAll(), content);
    }

    void everyCodePageHasACodec()
    {
        QByteArray empty;
        // With no content to examine, the index alone selects the codec, which lets this loop
        // check the table entry by entry.
        for (int i = 0; i < codePageCount; ++i) {
            QBuffer buffer(&empty);
            QVERIFY(buffer.open(QIODevice::ReadOnly));
            QTextCodec* codec = ::detectCodec(&buffer, i);
            QVERIFY2(codec, codePageNames[i]);
            // Index 0 means the system's encoding, and JIS7 is mapped to a codec of another name,
            // so for these two only a non-null result is required.
            if (i > 0 && QByteArray(codePageNames[i]) != "JIS7")
                QCOMPARE(codec, QTextCodec::codecForName(codePageNames[i]));
        }
    }

    void detectCodecOnRealFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("kfm.cns with Japanese texts") << "mugen/chars/kfm/kfm.cns" << QByteArray("UTF-8");
        QTest::newRow("kfm.def, plain ASCII") << "mugen/chars/kfm/kfm.def" << QByteArray("windows-1251");
    }

    void detectCodecOnRealFiles()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, expected);
        const QString path = testDataPath(file);
        // The engine files are optional: without them the row is skipped, not failed.
        if (path.isNull())
            QSKIP(qPrintable(QStringLiteral("real engine file absent: %1 (set PARVANE_TESTDATA_DIR)").arg(file)));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Page 38 stands for windows-1251, which the ASCII file must get; the Japanese file must
        // come out as UTF-8 despite it.
        QCOMPARE(codecName(::detectCodec(&f, 38)), expected);
        QCOMPARE(f.pos(), qint64(0));
    }

    void setXmlContent_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<bool>("ok");
        QTest::newRow("well-formed") << "<!DOCTYPE OBRConfigML><configuration/>" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unclosed element") << "<configuration><config>" << false;
        QTest::newRow("two roots") << "<a/><b/>" << false;
        QTest::newRow("binary") << QString::fromLatin1("\x01\x02<\xff") << false;
    }

    void setXmlContent()
    {
        QFETCH(QString, xml);
        QFETCH(bool, ok);
        // Both overloads go through the same rows: pass 0 parses the string, pass 1 its UTF-8
        // bytes from a device. The document and the problem text are created anew in each pass, so
        // nothing carries over.
        for (int fromDevice = 0; fromDevice < 2; ++fromDevice) {
            // The parse opens no box: it hands the problem to its caller.
            ScriptedPrompt prompt;
            QDomDocument document;
            QString problem;
            bool result;
            if (fromDevice) {
                QByteArray bytes = xml.toUtf8();
                QBuffer buffer(&bytes);
                QVERIFY(buffer.open(QIODevice::ReadOnly));
                result = ::setXmlContent(document, &buffer, &problem);
            } else {
                result = ::setXmlContent(document, xml, QString(), &problem);
            }
            QCOMPARE(result, ok);
            QVERIFY(prompt.calls.isEmpty());
            if (ok) {
                QVERIFY(problem.isEmpty());
                QCOMPARE(document.documentElement().tagName(), QStringLiteral("configuration"));
            } else {
                // the parser's message after the source (none here) and the line
                QDomDocument probe;
                QString error;
                int line = 0;
                // Parsing the same text directly with Qt gives the expected line and message, so
                // no parser wording is pinned here. It also means that the device overload has to
                // report the same position as the string one.
                probe.setContent(xml, &error, &line);
                QCOMPARE(problem, QStringLiteral("XML text, line %1: %2").arg(line).arg(error));
            }
        }
    }

    // Shifting by 20 turns MiB into bytes: 32 << 20 is 33554432. The qint64 operands give both
    // sides of QCOMPARE the same type.
    void fileCeilingsFitTheFormats()
    {
        QCOMPARE(fileCeiling(FileKind::Media), qint64(512) << 20);
        QCOMPARE(fileCeiling(FileKind::Palette), qint64(1) << 20);
        QCOMPARE(fileCeiling(FileKind::Text), qint64(32) << 20);
        QCOMPARE(textLineCeiling(), qint64(2000000));
        // What fits in 4 GB with the window: see bench_ceilings.
        QCOMPARE(fileCeiling(FileKind::Animations), qint64(16) << 20);
        QCOMPARE(fileCeiling(FileKind::Sounds), qint64(1) << 30);
    }

    void readRegularFileKeepsToTheCeiling_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("read");
        // The limit itself is still allowed: with a ceiling of 100, a file of 100 bytes is read
        // and one of 101 is refused, for each of the five kinds. The kind travels as an int and is
        // cast back in the test.
        for (FileKind kind :
             {FileKind::Media, FileKind::Palette, FileKind::Text, FileKind::Animations, FileKind::Sounds}) {
            const QByteArray name = QByteArray::number(int(kind));
            QTest::newRow(name + " at the ceiling") << int(kind) << 100 << true;
            QTest::newRow(name + " above it") << int(kind) << 101 << false;
        }
    }

    // A file larger than its kind can be (a video picked as a sample) is
    // refused before a byte is read, with a refusal naming the file and its
    // size for the caller to tell; the read itself opens no box.
    void readRegularFileKeepsToTheCeiling()
    {
        QFETCH(int, kind);
        QFETCH(int, size);
        QFETCH(bool, read);
        // The setter hands back the previous ceiling. The guard restores it on every way out,
        // including the early return below and a failed QCOMPARE, so that later rows and tests see
        // the real limits.
        const qint64 ceiling = setFileCeiling(FileKind(kind), 100);
        const auto restore = qScopeGuard([&] { setFileCeiling(FileKind(kind), ceiling); });
        QTemporaryDir temp;
        const QString path = temp.filePath("sample.wav");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        // Closing flushes the written bytes, so the size on disk is final before the read looks at
        // it.
        file.close();
        ScriptedPrompt prompt;
        const FileRead result = readRegularFile(path, FileKind(kind));
        QCOMPARE(bool(result), read);
        QCOMPARE(result.bytes.size(), read ? size : 0);
        QVERIFY(prompt.calls.isEmpty());
        if (read) {
            QVERIFY(result.refusal.isEmpty());
            return;
        }
        QCOMPARE(result.refusal,
                 QStringLiteral("%1 holds 101 bytes, more than the 100 bytes the editor reads of such a file.")
                     .arg(QDir::toNativeSeparators(path)));
    }

    void readRegularFileNeverOpensAFifo()
    {
        QTemporaryDir temp;
        const QString path = temp.filePath("fifo.pcx");
        if (!fifoprobe::make(path))
            QSKIP("no FIFOs here");
        // Starts as true so that the last check can only pass if the callback ran and the read was
        // refused. A plain open of a FIFO for reading would block until a writer appears.
        bool read = true;
        QVERIFY(!fifoprobe::opensFifo(path, [&] { read = bool(readRegularFile(path, FileKind::Media)); }));
        QVERIFY(!read);
    }

    void reconnectUniqueConnectsOnce()
    {
        QTimer sender;
        Receiver receiver;
        QVERIFY(reconnectUnique(&sender, SIGNAL(timeout()), &receiver, SLOT(hit())));
        QVERIFY(reconnectUnique(&sender, SIGNAL(timeout()), &receiver, SLOT(hit())));
        QVERIFY(reconnectUnique(&sender, SIGNAL(timeout()), &receiver, SLOT(hit())));
        // Invoking the signal by name emits it without starting the timer. Both objects live in
        // this thread, so the slot has run by the time the call returns.
        QMetaObject::invokeMethod(&sender, "timeout");
        QCOMPARE(receiver.hits, 1);
        // a connection made by other means is also not doubled
        QObject::connect(&sender, SIGNAL(timeout()), &receiver, SLOT(hit()));
        // Counting the connect above there could now be two connections, but the next emission
        // raises the total only from 1 to 2.
        QVERIFY(reconnectUnique(&sender, SIGNAL(timeout()), &receiver, SLOT(hit())));
        QMetaObject::invokeMethod(&sender, "timeout");
        QCOMPARE(receiver.hits, 2);
    }

    void getSaveFileNameGoesThroughThePrompt()
    {
        ScriptedPrompt prompt;
        prompt.fileNames << QStringLiteral("/tmp/kfm.sff");
        QCOMPARE(getSaveFileName(nullptr, "Save sprites", "/tmp", fileFilters[4]), QStringLiteral("/tmp/kfm.sff"));
        // The single scripted name was used up by the first call, so this one gets an empty name,
        // the same as a cancelled dialog.
        QCOMPARE(getSaveFileName(nullptr, "Save sprites", "/tmp", fileFilters[4]), QString());
        QCOMPARE(prompt.kinds(), (QStringList{"save", "save"}));
        QCOMPARE(prompt.calls.first().title, QStringLiteral("Save sprites"));
        QCOMPARE(prompt.calls.first().text, QStringLiteral("Sprites (*.sff)"));
    }

    void removeDirTakesEverythingInside()
    {
        QTemporaryDir temp;
        const QString folder = temp.filePath("pv3_0");
        // Covers nested folders and dot entries, which a QDir listing leaves out unless hidden
        // files are asked for; one left behind would keep its folder from being removed.
        for (const char* name : {"pv3_0.def", ".hidden", "sub/deeper/kfm.sff", "sub/.cache/x"}) {
            QVERIFY(QDir().mkpath(QFileInfo(folder + "/" + name).absolutePath()));
            QFile file(folder + "/" + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        QVERIFY(removeDir(folder));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(temp.path()));
        // Nothing there counts as removed.
        QVERIFY(removeDir(folder));
        QVERIFY(removeDir(temp.filePath("never/made")));
    }

    void removeDirNeverFollowsALink()
    {
        QTemporaryDir temp;
        const QString outside = temp.filePath("outside");
        QVERIFY(QDir().mkpath(outside + "/inner"));
        QFile kept(outside + "/inner/keep.txt");
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("mine");
        kept.close();

        const QString folder = temp.filePath("pv3_0");
        QVERIFY(QDir().mkpath(folder));
        // QFile::link takes the target first and the link's own path second. One link to a folder
        // and one to a file are tried, and in both cases only the link may go.
        QVERIFY(QFile::link(outside, folder + "/dirlink"));
        QVERIFY(QFile::link(outside + "/inner/keep.txt", folder + "/filelink"));
        QVERIFY(removeDir(folder));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo(outside + "/inner/keep.txt").isFile());

        // A link standing at the path itself goes alone.
        const QString linked = temp.filePath("pv3_1");
        QVERIFY(QFile::link(outside, linked));
        QVERIFY(removeDir(linked));
        // isSymLink looks at the entry itself, while exists would look through the link at its
        // target.
        QVERIFY(!QFileInfo(linked).isSymLink());
        QVERIFY(QFileInfo(outside + "/inner/keep.txt").isFile());
    }

    void removeDirLeavesAFile()
    {
        QTemporaryDir temp;
        QFile file(temp.filePath("pv3_0"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The result is true although the file stays, so a caller can't take true as proof that
        // the path is free.
        QVERIFY(removeDir(file.fileName()));
        QVERIFY(file.exists());
    }
};

// The classes with Q_OBJECT are defined in this .cpp, so the moc output has to be included after
// them.
QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
