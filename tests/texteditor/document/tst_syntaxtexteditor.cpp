/*
 * Checks QSyntaxTextEditor, a text document that loads a file, guesses its syntax and encoding,
 * writes it back and keeps an outline of its sections. Most tests write exact bytes with fixture,
 * load them, perhaps type something, save, and compare the bytes on disk. Failed saves are
 * provoked through limited disk space or limited memory, and must leave the file, the name, the
 * encoding and the modified flag as they were. init gives each test its own folder, settings and
 * file watcher, while the syntax vocabularies are loaded once for the whole run. A ScriptedPrompt
 * answers and records the message boxes.
 */
#include "core/base/qmugenmodel.h"
#include "syntax/lua/qluasyntaxprocessor.h"
#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "syntax/qnullsyntaxprocessor.h"
#include "syntax/qsyntaxhierarchy.h"
#include "tests/support/fulldisk.h"
#include "tests/support/memorylimit.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "texteditor/document/qfilewatchermanager.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/document/qtextdoclayout.h"
#include "texteditor/document/textencoding.h"

#include <QPointer>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

// Encodes each 16-bit unit by hand and adds no byte-order mark, so callers put one in front. The
// euro sign U+20AC becomes AC 20 in little endian and 20 AC in big endian.
QByteArray utf16(const QString& text, QSysInfo::Endian order)
{
    QByteArray bytes;
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        if (order == QSysInfo::LittleEndian)
            bytes.append(low).append(high);
        else
            bytes.append(high).append(low);
    }
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // The placeholder text keeps an unreadable file from looking like an empty one in a
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void typeAtEnd(QSyntaxTextEditor& document, const QString& text)
{
    // Uses a cursor of its own, so the document's own cursor state is not what places the text.
    // The edit marks the document as modified.
    QTextCursor cursor(document.document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
}

// A save target that takes only its first bytes, like a disk that fills up.
class ShortSaveFile : public QSaveFile
{
public:
    ShortSaveFile(const QString& name, qint64 room)
        : QSaveFile(name)
        , m_room(room)
    {
    }

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        // With a room of 5 the first call takes 5 bytes and reports 5, and the next call fails
        // with -1. With a room of 0 the first call already fails.
        if (m_room <= 0)
            return -1;
        const qint64 written = QSaveFile::writeData(data, qMin(length, m_room));
        m_room -= written;
        // May be less than length. The caller has to notice a short write as well as an error.
        return written;
    }

private:
    qint64 m_room;
};

// For its lifetime every save writes into a file that takes only its first bytes.
class ShortSaves
{
public:
    explicit ShortSaves(qint64 room)
    {
        // The lambda keeps its own copy of room, so each save starts with the full amount again.
        setSaveDeviceFactory([room](const QString& path) { return std::make_unique<ShortSaveFile>(path, room); });
    }
    // Passes an empty factory, so the limit does not reach later saves or later tests.
    ~ShortSaves() { setSaveDeviceFactory({}); }
};

} // namespace

class TestSyntaxTextEditor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void construction();
    void guessSyntax_data();
    void guessSyntax();
    void processorFollowsTheText();
    void roundTrip_data();
    void roundTrip();
    void editedSingleByteFileKeepsItsEncoding();
    void sampleCharacterRoundTrip_data();
    void sampleCharacterRoundTrip();
    void characterTheEncodingCannotHold_data();
    void characterTheEncodingCannotHold();
    void failingWriteKeepsTheFile_data();
    void failingWriteKeepsTheFile();
    void saveShortOfMemoryKeepsTheText_data();
    void saveShortOfMemoryKeepsTheText();
    void unwritableTargetFails();
    void copyKeepsPathFlagAndEncoding();
    void forcedUtf8Stays();
    void saveNeedsAnExistingFile();
    void loadFailureKeepsTheDocument();
    void windowsNamesAreFound_data();
    void windowsNamesAreFound();
    void reloadUsesTheConfiguredCodePage();
    void clearAndSetText();
    void outlineWaitsForAPause();
    void outlineOffStillAnnounces();
    void scriptOperations();
    void outlineQueries();

private:
    QString fixture(const QString& name, const QByteArray& bytes);

    // Stays empty and lives as long as the test object, unlike m_dir, which is new for each test.
    QTemporaryDir m_syntaxFolder;
    QTemporaryDir* m_dir = nullptr;
    QMugenModel* m_settings = nullptr;
    QFileWatcherManager* m_watcher = nullptr;
};

void TestSyntaxTextEditor::initTestCase()
{
    // Empty vocabularies: these tests are about files, not colours.
    ScriptedPrompt prompt;
    // Must run before the first document is made. The prompt is in place meanwhile, so that a
    // message box about the empty folder could not hold up the run.
    QSyntaxTextEditor::loadSyntaxProperties(m_syntaxFolder.path());
}

void TestSyntaxTextEditor::cleanupTestCase()
{
    QSyntaxTextEditor::freeSyntaxProperties();
    QVERIFY(!QSyntaxTextEditor::mugenProperties);
    QVERIFY(!QSyntaxTextEditor::luaProperties);
}

void TestSyntaxTextEditor::init()
{
    m_dir = new QTemporaryDir;
    m_settings = new QMugenModel;
    QMugenModel::setInstance(m_settings);
    // Made last, after the settings are installed. Documents enter their files in this manager
    // when they load.
    m_watcher = new QFileWatcherManager;
}

void TestSyntaxTextEditor::cleanup()
{
    // Taken down in the reverse order: the watcher while the settings still exist, then the
    // instance pointer, then the settings themselves.
    delete m_watcher;
    QMugenModel::setInstance(nullptr);
    delete m_settings;
    delete m_dir;
}

QString TestSyntaxTextEditor::fixture(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir->filePath(name);
    // An empty path tells the caller of the failure, and the load that follows then fails its
    // check. Folders in the name are not created here.
    if (!writeFile(path, bytes))
        return QString();
    return path;
}

void TestSyntaxTextEditor::construction()
{
    QSyntaxTextEditor document(0x01000000, true);
    QVERIFY(document.document->isEmpty());
    QVERIFY(qobject_cast<QTextDocLayout*>(document.document->documentLayout()));
    QVERIFY(document.fileName().isEmpty());
    QCOMPARE(document.codecName, QByteArray("UTF-8"));
    // With no text to judge by, a new document starts with the MUGEN processor, and the version
    // given to the constructor is passed on to it.
    QVERIFY(dynamic_cast<QMugenSyntaxProcessor*>(document.processor));
    QCOMPARE(document.processor->version, quint32(0x01000000));
    QCOMPARE(document.cursorState.line, 0);
    QCOMPARE(document.position(), 0);
    // It has to fire once after a pause in typing, not again and again.
    QVERIFY(document.hierarchyTimer.isSingleShot());
    QVERIFY(!document.skipNextChange);
}

void TestSyntaxTextEditor::guessSyntax_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    // Expected results: 1 for text that starts with a section header or a semicolon comment, 2 for
    // text with the word "function" in it, 0 for neither. Blank lines and spaces before the header
    // do not count.
    QTest::newRow("header after empty lines") << "\n\n  \t[Data]\n" << 1;
    // The leading semicolon comment decides before the later word "function" is looked at.
    QTest::newRow("comment first, function later") << "; helper\nfunction main() end" << 1;
    QTest::newRow("function first") << "function main() end" << 2;
    QTest::newRow("function inside code") << "local x = 1\nlocal f = function() end" << 2;
    // The word is matched with its case, and the next row shows that it must be a whole word.
    QTest::newRow("capital Function") << "Function main" << 0;
    QTest::newRow("functions") << "x = functions" << 0;
    QTest::newRow("empty") << "" << 0;
    // A header counts only if it comes before any other content, so the key in the first line
    // gives 0.
    QTest::newRow("key before any header") << "name = 1\n[Data]" << 0;
}

void TestSyntaxTextEditor::guessSyntax()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QCOMPARE(QSyntaxTextEditor::guessSyntax(text), kind);
}

void TestSyntaxTextEditor::processorFollowsTheText()
{
    const QString lua1 = fixture(QStringLiteral("a.lua"), "function main()\r\nend\r\n");
    const QString lua2 = fixture(QStringLiteral("b.lua"), "function other()\r\nend\r\n");
    const QString def = fixture(QStringLiteral("c.def"), "[Info]\r\n");
    QSyntaxTextEditor document(0x01000000, true);

    QVERIFY(document.load(lua1, 0, false));
    // Watches the outline of the first processor, to see below that it is destroyed when the
    // syntax changes.
    QPointer<QSyntaxHierarchy> luaOutline = document.processor->hierarchy();
    QSyntaxProcessor* lua = document.processor;
    QCOMPARE(lua->kind, int(QSyntaxProcessor::Lua));
    QVERIFY(document.load(lua2, 0, false));
    // A second Lua file keeps the same processor object. Only a change of kind replaces it.
    QCOMPARE(document.processor, lua);

    QVERIFY(document.load(def, 0, false));
    QCOMPARE(document.processor->kind, int(QSyntaxProcessor::Mugen));
    QCOMPARE(document.processor->version, QSyntaxProcessor::DefaultVersion);
    QVERIFY(luaOutline.isNull());

    // The new processor's outline announces through the document.
    QSignalSpy updated(&document, &QSyntaxTextEditor::hierarchyUpdated);
    // Emitted by hand. One signal from the document shows that the new outline was connected, and
    // connected only once.
    emit document.processor->hierarchy()->updated();
    QCOMPARE(updated.count(), 1);

    // A kind with no processor of its own gives the null processor, so the processor pointer can
    // still be used.
    document.setSyntax(7);
    QVERIFY(dynamic_cast<QNullSyntaxProcessor*>(document.processor));
}

void TestSyntaxTextEditor::roundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    // An empty codec column means that the name is not checked for that row, only the saved bytes.
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("saved");

    const QString text = QString::fromUtf8("; caf\xc3\xa9 \xe2\x82\xac\r\n[Data]\r\nlife = 1000\r\n");
    const QByteArray bomUtf8("\xEF\xBB\xBF");
    // The number that makes load fall back to windows-1252, as the codec column of the rows below
    // shows.
    const int cp1252 = 39;

    QTest::newRow("LF UTF-8 gets CR LF and a mark")
        << QByteArray("; caf\xc3\xa9\n[Data]\nlife = 1000\n") << 0 << QByteArray("UTF-8")
        << bomUtf8 + "; caf\xc3\xa9\r\n[Data]\r\nlife = 1000\r\n";
    QTest::newRow("UTF-8 with mark and CR LF is kept")
        << bomUtf8 + text.toUtf8() << 0 << QByteArray("UTF-8") << bomUtf8 + text.toUtf8();
    QTest::newRow("UTF-16LE with mark is kept")
        << QByteArray("\xFF\xFE") + utf16(text, QSysInfo::LittleEndian) << 0 << QByteArray("UTF-16LE")
        << QByteArray("\xFF\xFE") + utf16(text, QSysInfo::LittleEndian);
    QTest::newRow("UTF-16BE with mark is kept")
        << QByteArray("\xFE\xFF") + utf16(text, QSysInfo::BigEndian) << 0 << QByteArray("UTF-16BE")
        << QByteArray("\xFE\xFF") + utf16(text, QSysInfo::BigEndian);
    QTest::newRow("CP1252 is kept")
        << QByteArray("; caf\xe9 \x80 na\xefve\r\n[Data]\r\nlife = 1000\r\n") << cp1252
        << QByteArray("windows-1252") << QByteArray("; caf\xe9 \x80 na\xefve\r\n[Data]\r\nlife = 1000\r\n");
    // QTextDocument's toPlainText turns a no-break space into an ordinary one, so a save built on
    // it would change A0 to 20. The literal is split because "\xa0b" would be read as one longer
    // hexadecimal escape.
    QTest::newRow("no-break space kept in a single-byte file")
        << QByteArray("; a\xa0" "b \xe9t\xe9\r\n") << cp1252 << QByteArray()
        << QByteArray("; a\xa0" "b \xe9t\xe9\r\n");
    // 81, 8D and 9D stand for no character in windows-1252. They must survive being decoded and
    // encoded again instead of becoming question marks.
    QTest::newRow("bytes the code page leaves undefined are kept")
        << QByteArray("; caf\xe9 \x81\x8d\x9d\r\n") << cp1252 << QByteArray() << QByteArray("; caf\xe9 \x81\x8d\x9d\r\n");
    // No line end is added after the last line, and plain ASCII gets no mark when the fallback is
    // a single-byte encoding.
    QTest::newRow("ASCII with a single-byte fallback is kept")
        << QByteArray("[Data]\r\nlife = 1000") << cp1252 << QByteArray("windows-1252")
        << QByteArray("[Data]\r\nlife = 1000");
    QTest::newRow("lone CR becomes CR LF") << QByteArray("[A]\rx = 1\r\n") << cp1252 << QByteArray("windows-1252")
                                          << QByteArray("[A]\r\nx = 1\r\n");
    // Nothing in, nothing out: no line end and no mark is written.
    QTest::newRow("empty file") << QByteArray() << cp1252 << QByteArray("windows-1252") << QByteArray();

    // A character across the boundary of two pieces, where the text is
    // encoded or its bytes are read back in pieces.
    const int piece = int(TextEncoding::PieceSize);
    const QByteArray line("\r\n[Data]\r\n");
    // The mark takes 3 bytes and the letters piece - 4, so C3 is the last byte of the first piece
    // and A9 the first byte of the second.
    QTest::newRow("UTF-8, two bytes across the bytes' pieces")
        << bomUtf8 + QByteArray(piece - 4, 'a') + "\xc3\xa9" + line << 0 << QByteArray("UTF-8")
        << bomUtf8 + QByteArray(piece - 4, 'a') + "\xc3\xa9" + line;
    // 3 bytes of mark and piece - 5 letters fill piece - 2 bytes. E2 82 ends the first piece and
    // AC begins the second.
    QTest::newRow("UTF-8, three bytes across the bytes' pieces")
        << bomUtf8 + QByteArray(piece - 5, 'a') + "\xe2\x82\xac" + line << 0 << QByteArray("UTF-8")
        << bomUtf8 + QByteArray(piece - 5, 'a') + "\xe2\x82\xac" + line;
    // Counted in characters of the text, not in bytes: after piece - 1 letters the high surrogate
    // is the last unit of the first piece and the low one starts the next. Encoded on its own,
    // neither half is a valid character.
    QTest::newRow("UTF-8, a surrogate pair across the text's pieces")
        << bomUtf8 + QByteArray(piece - 1, 'a') + "\xf0\x9f\x98\x80" + line << 0 << QByteArray("UTF-8")
        << bomUtf8 + QByteArray(piece - 1, 'a') + "\xf0\x9f\x98\x80" + line;
    const QString pair = QString::fromUtf8("\xf0\x9f\x98\x80");
    // The mark takes 2 bytes and the letters piece - 4, which makes piece - 2. The high surrogate
    // fills the rest of the first piece and the low one opens the second.
    const QByteArray utf16Pair = QByteArray("\xFF\xFE")
                                 + utf16(QString(piece / 2 - 2, QLatin1Char('a')) + pair + "\r\n", QSysInfo::LittleEndian);
    QTest::newRow("UTF-16LE, a surrogate pair across the bytes' pieces")
        << utf16Pair << 0 << QByteArray("UTF-16LE") << utf16Pair;
    const int shiftJis = 16;
    // Japanese text all along, so that the detector takes it for Shift-JIS.
    const QByteArray twoBytes = QByteArray("\x93\xfa\x96\x7b").repeated(piece / 4 - 1) + "abc" + "\x93\xfa\x96\x7b" + line;
    // The repeated text takes piece - 4 bytes and "abc" 3 more, so 93 ends the first piece and FA
    // begins the second. A decoder that forgot its state between pieces would break the character.
    QTest::newRow("Shift-JIS, two bytes across the bytes' pieces")
        << twoBytes << shiftJis << QByteArray("Shift_JIS") << twoBytes;
}

void TestSyntaxTextEditor::roundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, saved);

    const QString path = fixture(QStringLiteral("file.def"), bytes);
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(path, codePage, false));
    QVERIFY(!document.document->isModified());
    if (!codec.isEmpty())
        QCOMPARE(document.codecName, codec);

    ScriptedPrompt prompt;
    // The document was not edited, yet save still writes the file. That is how the rows with
    // changed line ends or a new mark get their result.
    QVERIFY(document.save());
    // Each row's text fits its encoding, so no question may come up.
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(readAll(path), saved);
}

void TestSyntaxTextEditor::editedSingleByteFileKeepsItsEncoding()
{
    const QString path = fixture(QStringLiteral("file.cmd"), "; caf\xe9 \x80 na\xefve\r\n[Data]\r\nlife = 1000\r\n");
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(path, 39, false));
    // A u with umlaut and a euro sign. Both exist in windows-1252, as FC and 80, so the save needs
    // no other encoding.
    typeAtEnd(document, QString::fromUtf8("; \xc3\xbc\xe2\x82\xac"));
    QVERIFY(document.document->isModified());
    QVERIFY(document.save());
    QVERIFY(!document.document->isModified());
    // The old lines keep their bytes, and the typed line gets no line end because none was typed.
    QCOMPARE(readAll(path), QByteArray("; caf\xe9 \x80 na\xefve\r\n[Data]\r\nlife = 1000\r\n; \xfc\x80"));
}

// The engine's sample character as shipped. Its CMD, CNS and AIR files are
// UTF-8 with a mark and CR LF, and come back byte for byte. Its DEF files
// are plain ASCII: read with a single-byte fallback code page they come
// back byte for byte; with the fallback 0 (the system's UTF-8) they are
// UTF-8 documents, which are written with a byte-order mark.
void TestSyntaxTextEditor::sampleCharacterRoundTrip_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("gainsMark");

    QTest::newRow("kfm.def") << "kfm.def" << 39 << QByteArray("windows-1252") << false;
    QTest::newRow("kfm.def, system fallback") << "kfm.def" << 0 << QByteArray("UTF-8") << true;
    QTest::newRow("intro.def") << "intro.def" << 39 << QByteArray("windows-1252") << false;
    QTest::newRow("ending.def, no final line end") << "ending.def" << 39 << QByteArray("windows-1252") << false;
    QTest::newRow("kfm.cmd") << "kfm.cmd" << 0 << QByteArray("UTF-8") << false;
    QTest::newRow("kfm.cns") << "kfm.cns" << 0 << QByteArray("UTF-8") << false;
    // The fallback is 39 here, but the file starts with a mark, and the mark wins over the code
    // page.
    QTest::newRow("kfm.air") << "kfm.air" << 39 << QByteArray("UTF-8") << false;
}

void TestSyntaxTextEditor::sampleCharacterRoundTrip()
{
    QFETCH(QString, file);
    QFETCH(int, codePage);
    QFETCH(QByteArray, codec);
    QFETCH(bool, gainsMark);
    PARVANE_REQUIRE_TESTDATA(folder, "mugen/chars/kfm");

    const QByteArray original = readAll(folder + QLatin1Char('/') + file);
    const QString copy = fixture(file, original);
    // Works on a copy in the temporary folder, so the shipped files are never written.
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(copy, codePage, false));
    QCOMPARE(document.codecName, codec);
    QCOMPARE(document.processor->kind, int(QSyntaxProcessor::Mugen));
    QVERIFY(document.save());
    QCOMPARE(readAll(copy), gainsMark ? QByteArray("\xEF\xBB\xBF") + original : original);
}

void TestSyntaxTextEditor::characterTheEncodingCannotHold_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes: saved as UTF-8") << QMessageBox::Yes << true;
    QTest::newRow("no: not saved") << QMessageBox::No << false;
}

void TestSyntaxTextEditor::characterTheEncodingCannotHold()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, saved);
    const QByteArray original("; caf\xe9\r\n");
    const QString path = fixture(QStringLiteral("file.cns"), original);
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(path, 39, false));
    const QByteArray codec = document.codecName;
    // Only asks for an encoding that is not a Unicode one. The name itself is compared later, to
    // see whether it was kept.
    QVERIFY(!codec.startsWith("UTF"));
    // A Chinese character, which a single-byte Western encoding has no byte for.
    typeAtEnd(document, QString::fromUtf8("; \xe4\xb8\xad"));

    ScriptedPrompt prompt;
    prompt.buttons.enqueue(answer);
    QCOMPARE(document.save(), saved);
    // Exactly one message, whichever way it is answered.
    QCOMPARE(prompt.kinds(), QStringList{QStringLiteral("question")});
    if (saved) {
        // The whole file changes its encoding, not just the new line: E9 becomes C3 A9, and a mark
        // is put in front.
        QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF; caf\xc3\xa9\r\n; \xe4\xb8\xad"));
        QCOMPARE(document.codecName, QByteArray("UTF-8"));
        QVERIFY(!document.document->isModified());
    } else {
        QCOMPARE(readAll(path), original);
        // After No the document must stay as it was, so that the user can remove the character and
        // save again in the old encoding.
        QCOMPARE(document.codecName, codec);
        QVERIFY(document.document->isModified());
    }
}

void TestSyntaxTextEditor::failingWriteKeepsTheFile_data()
{
    QTest::addColumn<qint64>("room"); // -1: a full disk that refuses the buffered bytes at the flush
    QTest::newRow("nothing written") << qint64(0);
    QTest::newRow("a few bytes") << qint64(5);
    // The text to be saved has 35 bytes: 8 for the header line, 13 for the life line and 14 for
    // the typed line, each with CR LF. A room of 34 loses only the last one.
    QTest::newRow("all but one byte") << qint64(34);
    QTest::newRow("full disk") << qint64(-1);
}

void TestSyntaxTextEditor::failingWriteKeepsTheFile()
{
    QFETCH(qint64, room);
    const QByteArray original("[Data]\r\nlife = 1000\r\n");
    const QString path = fixture(QStringLiteral("kfm.cns"), original);
    if (room < 0 && !FullDisk::available())
        QSKIP("this system has no /dev/full");
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(path, 39, false));
    typeAtEnd(document, QStringLiteral("power = 3000\n"));
    // Only one of the two is filled. They are declared outside the branches so that the limit
    // lasts to the end of the function and covers the second save too.
    std::unique_ptr<FullDisk> fullDisk;
    std::unique_ptr<ShortSaves> shortSaves;
    if (room < 0)
        fullDisk = std::make_unique<FullDisk>();
    else
        shortSaves = std::make_unique<ShortSaves>(room);

    QVERIFY(!document.save());
    // The old content must survive even when 34 of 35 bytes went through, so the file may be
    // replaced only after a complete write.
    QCOMPARE(readAll(path), original);
    QVERIFY(document.document->isModified());
    QCOMPARE(document.fileName(), path);
    // No notice follows a failed save. A flag left set would hide the next outside change of the
    // file.
    QVERIFY(!document.skipNextChange);
    // The half-written temporary file has to be gone as well.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("kfm.cns")});

    // Save as under a new name fails the same way and keeps the old name.
    QVERIFY(!document.saveToFile(m_dir->filePath(QStringLiteral("other.cns")), true, false));
    QCOMPARE(document.fileName(), path);
    // UTF-8 was asked for, but the encoding may change only once the file has been written.
    QCOMPARE(document.codecName, QByteArray("windows-1252"));
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("other.cns"))));
}

void TestSyntaxTextEditor::saveShortOfMemoryKeepsTheText_data()
{
    QTest::addColumn<double>("room");  // the address space the save may take, in bytes a character of the text
    QTest::addColumn<bool>("saved");
    // The text takes 2 bytes a character, the version with Windows line ends a little over 2, and
    // the ASCII bytes about 1. A quarter of a byte is too little for even the first of these.
    QTest::newRow("room for a part of the text") << 0.25 << false;
    // The text as the document gives it, once more with Windows line ends,
    // and its bytes take 5 bytes a character: the save makes no further copy
    // of either (it took 12 when it copied the text for the byte-order mark
    // and read all the bytes back at once).
    QTest::newRow("room for the text twice and its bytes") << 7.0 << true;
}

void TestSyntaxTextEditor::saveShortOfMemoryKeepsTheText()
{
    QFETCH(double, room);
    QFETCH(bool, saved);
    // A state file of 4 MiB, as the sample character's files are written.
    const QByteArray mark("\xEF\xBB\xBF");
    // 74 bytes, of which five are carriage returns that the document drops. The 4 MiB hold 56679
    // copies, so the document has about 3.9 million characters.
    const QByteArray state("[State 200, 1]\r\ntype = ChangeState\r\ntrigger1 = AnimTime = 0\r\nvalue = 0\r\n\r\n");
    const QByteArray original = mark + state.repeated(int((4 << 20) / state.size()));
    const QString path = fixture(QStringLiteral("kfm.cns"), original);
    // Built without an outline, which these sizes do not need and which would only add to the
    // memory in use.
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, false);
    QVERIFY(document.load(path, 0, false));
    QCOMPARE(document.codecName, QByteArray("UTF-8"));
    typeAtEnd(document, QStringLiteral(";"));
    // The limit is set in characters of the document, not in bytes of the file, to match the room
    // column.
    const qint64 characters = document.document->characterCount();

    AddressSpaceLimit::mapLargeBlocks();
    ScriptedPrompt prompt;
    bool written = false;
    {
        // Room is allowed for the save alone: about 1 MB in the first row and 27 MB in the second.
        // The block ends the limit before the results are read, since those checks need memory of
        // their own.
        AddressSpaceLimit limit(rlim_t(double(characters) * room));
        if (!limit.ok())
            QSKIP("the address space cannot be limited here");
        written = document.save();
    }
    // Compared out here because a failing check inside the block would have to build its message
    // under the limit.
    QCOMPARE(written, saved);
    if (saved) {
        QVERIFY(prompt.calls.isEmpty());
        QCOMPARE(readAll(path), original + ";");
        QVERIFY(!document.document->isModified());
        return;
    }
    // Told once, by the save itself; the file and the edit are as they were.
    QCOMPARE(prompt.kinds(), QStringList{QStringLiteral("warning")});
    QCOMPARE(prompt.calls.first().text,
             QStringLiteral("%1 was not saved: there is not enough memory to write it.")
                 .arg(QDir::toNativeSeparators(path)));
    // Tells the caller that the user has already seen the reason, so that no second message is
    // shown.
    QVERIFY(document.saveStoppedByPrompt);
    QCOMPARE(readAll(path), original);
    QVERIFY(document.document->isModified());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("kfm.cns")});
}

void TestSyntaxTextEditor::unwritableTargetFails()
{
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    document.setText(QStringLiteral("[Data]\n"));
    // setText leaves the document unmodified, so an edit is needed to see that the failed save
    // keeps the flag.
    typeAtEnd(document, QStringLiteral("x = 1\n"));
    // The folders do not exist, and the save is not expected to create them.
    QVERIFY(!document.saveToFile(m_dir->filePath(QStringLiteral("missing/folder/kfm.def")), false, false));
    QVERIFY(document.fileName().isEmpty());
    QVERIFY(document.document->isModified());
}

void TestSyntaxTextEditor::copyKeepsPathFlagAndEncoding()
{
    const QString path = fixture(QStringLiteral("kfm.def"), "[Info]\r\n");
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(path, 39, false));
    typeAtEnd(document, QStringLiteral("name = \"kfm\""));

    const QString copy = m_dir->filePath(QStringLiteral("copy.def"));
    // The second argument forces UTF-8 and the third writes a copy. The copy gets the mark, but
    // the document's own encoding stays windows-1252.
    QVERIFY(document.saveToFile(copy, true, true));
    QCOMPARE(readAll(copy), QByteArray("\xEF\xBB\xBF[Info]\r\nname = \"kfm\""));
    QCOMPARE(readAll(path), QByteArray("[Info]\r\n"));
    QCOMPARE(document.fileName(), path);
    // The document's own file still lacks the edit, so writing a copy must not count as saving.
    QVERIFY(document.document->isModified());
    QCOMPARE(document.codecName, QByteArray("windows-1252"));
    QCOMPARE(m_watcher->watcher.files(), QStringList{path});
}

void TestSyntaxTextEditor::forcedUtf8Stays()
{
    const QString path = fixture(QStringLiteral("kfm.def"), "[Info]\r\n");
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(path, 39, false));
    // Without the copy argument the forced encoding becomes the document's own, and the plain save
    // below goes on using it.
    QVERIFY(document.saveToFile(path, true, false));
    QCOMPARE(document.codecName, QByteArray("UTF-8"));
    QVERIFY(document.save());
    QCOMPARE(readAll(path), QByteArray("\xEF\xBB\xBF[Info]\r\n"));
}

void TestSyntaxTextEditor::saveNeedsAnExistingFile()
{
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    document.setText(QStringLiteral("[Info]"));
    // The document has text but no file name, so there is nowhere to write to.
    QVERIFY(!document.save());

    const QString path = fixture(QStringLiteral("kfm.def"), "[Info]\r\n");
    QVERIFY(document.load(path, 0, false));
    QVERIFY(QFile::remove(path));
    // save does not bring back a file that was deleted in the meantime. It fails and leaves the
    // path empty.
    QVERIFY(!document.save());
    QVERIFY(!QFile::exists(path));
}

void TestSyntaxTextEditor::loadFailureKeepsTheDocument()
{
    const QString path = fixture(QStringLiteral("kfm.def"), "[Info]\r\n");
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(path, 39, false));
    // Compared as a pointer below: a load that fails must not have replaced the processor first.
    QSyntaxProcessor* processor = document.processor;
    QVERIFY(!document.load(m_dir->filePath(QStringLiteral("absent.lua")), 0, false));
    // The path exists but is a folder, so checking that it exists would not be enough.
    QVERIFY(!document.load(m_dir->path(), 0, false));
    QCOMPARE(document.text(), QStringLiteral("[Info]\n"));
    QCOMPARE(document.fileName(), path);
    QCOMPARE(document.codecName, QByteArray("windows-1252"));
    QCOMPARE(document.processor, processor);
}

void TestSyntaxTextEditor::windowsNamesAreFound_data()
{
    QTest::addColumn<QString>("written");
    QTest::newRow("backslashes") << "Chars\\Kfm\\kfm.cmd";
    QTest::newRow("other case") << "chars/KFM/KFM.CMD";
    QTest::newRow("both") << "CHARS\\kfm\\Kfm.Cmd";
}

void TestSyntaxTextEditor::windowsNamesAreFound()
{
    QFETCH(QString, written);
    // fixture does not create folders, so they have to be there first.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Chars/Kfm")));
    const QString real = fixture(QStringLiteral("Chars/Kfm/kfm.cmd"), "[Command]\r\n");
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(m_dir->path() + QLatin1Char('/') + written, 0, false));
    // The document takes the name as it is on disk, not as it was written. Saving and watching
    // then use the real file.
    QCOMPARE(document.fileName(), real);
    QCOMPARE(document.text(), QStringLiteral("[Command]\n"));
}

void TestSyntaxTextEditor::reloadUsesTheConfiguredCodePage()
{
    const QString path = fixture(QStringLiteral("kfm.def"), "[Info]\r\n");
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(path, 0, false));
    QCOMPARE(document.codecName, QByteArray("UTF-8"));
    QVERIFY(writeFile(path, "[Info]\r\nname = \"x\"\r\n"));
    // Changed after the load, so the reload below can only get 39 from the settings. The text is
    // ASCII, so the fallback decides the encoding.
    m_settings->value(QStringLiteral("default_codepage")) = 39;
    const QString other = m_dir->filePath(QStringLiteral("elsewhere.def"));
    QVERIFY(QFile::copy(path, other));
    // Reads the text from the given path but keeps the document's own file name.
    document.reload(other);
    QCOMPARE(document.text(), QStringLiteral("[Info]\nname = \"x\"\n"));
    QCOMPARE(document.codecName, QByteArray("windows-1252"));
    QCOMPARE(document.fileName(), path);
}

void TestSyntaxTextEditor::clearAndSetText()
{
    const QString path = fixture(QStringLiteral("kfm.def"), "[Info]\r\n");
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(document.load(path, 39, false));
    QSyntaxProcessor* processor = document.processor;
    QSignalSpy updated(&document, &QSyntaxTextEditor::hierarchyUpdated);

    document.clear();
    QVERIFY(document.document->isEmpty());
    QVERIFY(document.fileName().isEmpty());
    QCOMPARE(document.codecName, QByteArray("UTF-8"));
    // Clearing drops the name, the encoding and the watch but keeps the processor, since there is
    // no new text to judge.
    QCOMPARE(document.processor, processor);
    QVERIFY(m_watcher->objects.isEmpty());
    QVERIFY(updated.count() >= 1);

    // Guesses the syntax from the text as load does, so the processor changes to Lua although no
    // file name is known.
    document.setText(QStringLiteral("function main()\nend"));
    QCOMPARE(document.processor->kind, int(QSyntaxProcessor::Lua));
    QVERIFY(!document.document->isModified());
    QVERIFY(document.fileName().isEmpty());
}

void TestSyntaxTextEditor::outlineWaitsForAPause()
{
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    document.setText(QStringLiteral("[Files]\n"));
    QSignalSpy updated(&document, &QSyntaxTextEditor::hierarchyUpdated);
    // The event loop does not run between the two edits and the checks, so the timer cannot fire
    // before the count of 0 is compared.
    typeAtEnd(document, QStringLiteral("cmd"));
    typeAtEnd(document, QStringLiteral(" = kfm.cmd"));
    QVERIFY(document.hierarchyTimer.isActive());
    QCOMPARE(document.hierarchyTimer.interval(), 1000);
    QCOMPARE(updated.count(), 0);
    // Queries read the outline as it was last built, so a value just typed is not found until the
    // timer has fired.
    QVERIFY(document.findValue(QStringLiteral("Files"), QStringLiteral("cmd")).isEmpty());
    // The timer needs one second. The longer limit leaves time for a slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(updated.count() >= 1, 5000);
    QVERIFY(!document.hierarchyTimer.isActive());
    QCOMPARE(document.findValue(QStringLiteral("Files"), QStringLiteral("cmd")), QStringLiteral("kfm.cmd"));
}

void TestSyntaxTextEditor::outlineOffStillAnnounces()
{
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, false);
    QSignalSpy updated(&document, &QSyntaxTextEditor::hierarchyUpdated);
    document.setText(QStringLiteral("[Info]\nname = \"kfm\"\n"));
    // Listeners count on the signal after a change of text even when no outline is built. It comes
    // at once here, without the timer.
    QCOMPARE(updated.count(), 1);
    QVERIFY(!document.sectionExists(QStringLiteral("Info")));
    QCOMPARE(document.processor->hierarchy()->rowCount(), 0);
}

void TestSyntaxTextEditor::scriptOperations()
{
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    document.setText(QStringLiteral("[Statedef 200]\ntype = S\n"));
    document.setPosition(0);
    QVERIFY(document.atStart() && document.atLineStart() && !document.atLineEnd());
    document.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor, 1);
    QCOMPARE(document.selectedText(), QStringLiteral("[Statedef 200]"));
    // The moving end of the selection is the position, so it is now at the end of the line
    // although the selection began at its start.
    QVERIFY(document.atLineEnd());
    document.clearSelection();
    QVERIFY(document.selectedText().isEmpty());
    document.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, 1);
    // Lines count from 0, so this is the second line.
    QCOMPARE(document.lineNumber(), 1);
    document.movePosition(QTextCursor::NextWord, QTextCursor::MoveAnchor, 1);
    // Columns count from 0 as well: "type" and the space take 0 to 4, and the next word is the
    // equals sign at 5.
    QCOMPARE(document.columnNumber(), 5);
    document.select(QTextCursor::WordUnderCursor);
    QCOMPARE(document.selectedText(), QStringLiteral("="));
    // Inserting replaces the selection, so the equals sign is gone and not doubled.
    document.insertText(QStringLiteral(":="));
    QCOMPARE(document.text(), QStringLiteral("[Statedef 200]\ntype := S\n"));
    // characterCount also counts the final paragraph end that every QTextDocument has. The text
    // has 25 characters, the count is 26, and the last valid position is 25.
    document.setPosition(document.document->characterCount() - 1);
    QVERIFY(document.atEnd());
    QCOMPARE(document.property("position").toInt(), document.position());
    // The property writes to the same cursor that setPosition moves, so scripts can use either.
    QVERIFY(document.setProperty("position", 3));
    QCOMPARE(document.position(), 3);
}

void TestSyntaxTextEditor::outlineQueries()
{
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    document.setText(QStringLiteral("[Info]\nname = \"kfm\"\n[Files]\ncmd = kfm.cmd\n"));
    // Section and key names are found whatever their case, as the next line shows for both at
    // once.
    QVERIFY(document.sectionExists(QStringLiteral("files")));
    QCOMPARE(document.findValue(QStringLiteral("files"), QStringLiteral("CMD")), QStringLiteral("kfm.cmd"));
    // A missing key gives a null string, and so does a missing section.
    QVERIFY(document.findValue(QStringLiteral("Files"), QStringLiteral("sff")).isNull());
    QVERIFY(document.findValue(QStringLiteral("Arcade"), QStringLiteral("cmd")).isNull());
}

QTEST_MAIN(TestSyntaxTextEditor)
#include "tst_syntaxtexteditor.moc"
