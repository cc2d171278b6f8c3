// The project API as scripts see it, run by real Lua against the sample
// character's files: constants, properties, the text cursor operations, the
// outline lookups, sprite counts and palettes, and the error cases.

#include "core/base/qmessages.h"
#include "scripting/binding/luaconvert.h"
#include "scripting/qscriptmanager.h"
#include "scriptingtestenv.h"
#include "sprites/qsprites.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <lua.hpp>

#include <QTemporaryDir>
#include <QtTest>

// Runs short Lua scripts through a real script manager and compares the value they return, or the
// error they raise, with the expected text. Before each test function and each data row, init
// builds two documents, a sprite archive and the manager, and cleanup takes them down again, so no
// change made by one script reaches the next row. The C++ objects enter Lua as globals set from
// the manager's registerBinding signal. Scripts and test code therefore work on the same objects,
// which lets a test change something from Lua and check it from C++, or the other way round.
class TestScriptApi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void cases_data();
    void cases();
    void cursorStaysAfterTheRun();
    void insertedTextIsNotInTheOutlineDuringTheRun();
    void latin1ByteBecomesItsCharacter();
    void spritesFromFile();
    void spritesToFileTakesOnlyKnownVersions_data();
    void spritesToFileTakesOnlyKnownVersions();
    void deletedDocumentIsAnError();

private:
    // Runs the script with the globals doc (kfm.def), fresh (empty document)
    // and sprites (kfm.sff); the value it returns as text, or the error.
    bool run(const QString& script, QString& result);

    QTemporaryDir m_app;
    std::unique_ptr<DocumentEnvironment> m_environment;
    // Passed by pointer to the sprite archives, so it has to outlive them; as a member it lasts
    // through every init and cleanup.
    QMessages m_messages;
    // These four are raw pointers owned by the test: init creates them and cleanup deletes them in
    // an order that matters.
    QSyntaxTextEditor* m_doc = nullptr;
    QSyntaxTextEditor* m_fresh = nullptr;
    QSprites* m_sprites = nullptr;
    QScriptManager* m_manager = nullptr;
};

void TestScriptApi::initTestCase()
{
    DocumentEnvironment::loadVocabularies();
}

void TestScriptApi::cleanupTestCase()
{
    DocumentEnvironment::freeVocabularies();
}

// The environment comes before the documents, and the manager comes last, because its binding
// handler publishes the objects made before it.
void TestScriptApi::init()
{
    m_environment = std::make_unique<DocumentEnvironment>();
    m_doc = new QSyntaxTextEditor(0x01010000, true);
    m_fresh = new QSyntaxTextEditor(0x01010000, true);
    m_sprites = new QSprites(&m_messages, 0, false);
    const QString def = testDataPath("mugen/chars/kfm/kfm.def");
    // A null path means the sample is absent. Nothing is loaded then, and tests that need just the
    // empty document can still run.
    if (!def.isNull()) {
        QVERIFY(m_doc->load(def, 0, false));
        QVERIFY(m_sprites->loadSff(testDataPath("mugen/chars/kfm/kfm.sff"), true, false));
    }
    m_manager = new QScriptManager(nullptr, m_app.path());
    // The handler reads luaState when the signal fires, not when it is connected, so it gets the
    // state being set up at that moment. With the manager as context object, the connection ends
    // with the manager.
    connect(m_manager, &QScriptManager::registerBinding, m_manager, [this] {
        lua_State* L = m_manager->luaState;
        // Each push leaves one value on the Lua stack and lua_setglobal pops it, so the handler
        // leaves the stack as it found it.
        lua::Convert<QSyntaxTextEditor*>::push(L, m_doc);
        lua_setglobal(L, "doc");
        lua::Convert<QSyntaxTextEditor*>::push(L, m_fresh);
        lua_setglobal(L, "fresh");
        lua::Convert<QSprites*>::push(L, m_sprites);
        lua_setglobal(L, "sprites");
    });
}

// Undoes init backwards. The manager is closed and deleted first, while the objects its scripts
// refer to still exist, and the environment goes after the documents created under it.
void TestScriptApi::cleanup()
{
    m_manager->close();
    delete m_manager;
    delete m_sprites;
    delete m_fresh;
    delete m_doc;
    m_environment.reset();
}

bool TestScriptApi::run(const QString& script, QString& result)
{
    return runForResult(*m_manager, script, result);
}

// Each row is one script, run on objects init has just rebuilt. Rows may therefore change the
// documents or the sprites without regard to their neighbours.
void TestScriptApi::cases_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("expected");  // the returned value, or a part of the error

    // Constants.
    QTest::newRow("Sprites.Version_101") << "return Sprites.Version_101" << true << "16777472";
    // In hexadecimal the three versions are 0x01000100, 0x02000000 and 0x02000100; for example
    // 33554688 is 33554432 + 256.
    QTest::newRow("Sprites.Version_200") << "return Sprites.Version_200" << true << "33554432";
    QTest::newRow("Sprites.Version_201") << "return Sprites.Version_201" << true << "33554688";
    // The numbers are those of QTextCursor, where 15 and 16 are EndOfBlock and NextBlock, and 2 as
    // a selection is BlockUnderCursor. A line in a script is thus a whole text block, not a visual
    // line made by wrapping.
    QTest::newRow("TextDocument.EndOfLine") << "return TextDocument.EndOfLine" << true << "15";
    QTest::newRow("TextDocument.LineUnderCursor") << "return TextDocument.LineUnderCursor" << true << "2";
    QTest::newRow("TextDocument.NextLine") << "return TextDocument.NextLine" << true << "16";
    QTest::newRow("TextDocument.KeepAnchor") << "return TextDocument.KeepAnchor" << true << "1";
    QTest::newRow("TextDocument.Document") << "return TextDocument.Document" << true << "3";
    // A misspelt constant has to raise an error; a plain Lua table would give nil and let the
    // mistake travel further into the script.
    QTest::newRow("unknown constant") << "return Sprites.Version_300" << false << "class Sprites has no constant 'Version_300'";
    QTest::newRow("constant from another class") << "return TextDocument.Version_101" << false
                                                 << "class TextDocument has no constant 'Version_101'";
    QTest::newRow("class is no constructor") << "return TextDocument()" << false << "class TextDocument has no constructor";

    // Sprite archive.
    QTest::newRow("sprite count") << "return sprites:count()" << true << "281";
    // The same number as Sprites.Version_200, so scripts can compare the property with the
    // constant directly.
    QTest::newRow("archive version after a read") << "return sprites.version" << true << "33554432";
    QTest::newRow("not modified after a read") << "return tostring(sprites.isModified)" << true << "false";
    QTest::newRow("add appends and marks modified")
        << "sprites:add() return sprites:count() .. ' ' .. tostring(sprites.isModified)" << true << "282 true";
    // Here -1 passes the argument conversion and remove itself ignores it, unlike the index
    // property further down, whose conversion refuses -1. The count stays at 281.
    QTest::newRow("remove out of range does nothing") << "sprites:remove(-1) sprites:remove(5000) return sprites:count()"
                                                      << true << "281";
    // Position 0 exists and 5000 does not. The flag is checked because a move that does nothing
    // must not mark the archive as modified.
    QTest::newRow("move out of range does nothing") << "sprites:move(0, 5000) return tostring(sprites.isModified)"
                                                    << true << "false";
    QTest::newRow("index read and write") << "sprites.index = 12 return sprites.index" << true << "12";
    QTest::newRow("isModified is read-only") << "sprites.isModified = false" << false
                                             << "property 'isModified' of class Sprites is read-only";
    QTest::newRow("clear empties the sprite list")
        << "sprites:clear() return sprites:count()" << true << "0";
    // The colon call passes the object as first argument, which is why the error lists Sprites
    // before the number.
    QTest::newRow("count takes no argument") << "return sprites:count(1)" << false
                                             << "no matching overload of 'Sprites:count' for (Sprites, number)";

    // Text cursor.
    QTest::newRow("cursor at the end after a read") << "return tostring(doc.atEnd)" << true << "true";
    // The cursor stands at the end after a read, so it is first moved to the start without an
    // anchor; the second move then selects from there.
    QTest::newRow("first line selected")
        << "doc:movePosition(TextDocument.Start, TextDocument.MoveAnchor, 1) "
           "doc:movePosition(TextDocument.EndOfLine, TextDocument.KeepAnchor, 1) return doc.selectedText"
        << true << "; Definition file for Kung Fu Man";
    // '1' is Start and '0' is MoveAnchor. Four moves down from the first line give 4, so
    // lineNumber counts from zero, as columnNumber does.
    QTest::newRow("numeric strings for enumerations")
        << "doc:movePosition('1', '0', 1) doc:movePosition(TextDocument.NextLine, '0', 4) "
           "return doc.lineNumber .. ':' .. doc.columnNumber .. ':' .. tostring(doc.atLineStart)"
        << true << "4:0:true";
    // Writing position moves the anchor along with the cursor, which leaves the selection empty:
    // '[]' followed by 2.
    QTest::newRow("position write drops the selection")
        << "doc:select(TextDocument.Document) doc.position = 2 return '[' .. doc.selectedText .. ']' .. doc.position"
        << true << "[]2";
    // The line begins with a semicolon and a blank, so position 2 is just before the D, and the
    // word selected is the one starting there.
    QTest::newRow("word under the cursor")
        << "doc.position = 2 doc:select(TextDocument.WordUnderCursor) return doc.selectedText" << true << "Definition";
    QTest::newRow("clearSelection") << "doc:select(TextDocument.Document) doc:clearSelection() return doc.selectedText"
                                    << true << "";
    QTest::newRow("movePosition with two arguments") << "doc:movePosition(1, 0)" << false
                                                     << "no matching overload of 'TextDocument:movePosition'";
    // 0 to 24 is the full range of QTextCursor's move operations. The bounds are tested on both
    // sides, because a number outside them has no matching enumerator.
    QTest::newRow("move operation below the range") << "doc:movePosition(-1, 0, 1)" << false
                                                    << "-1 is out of range (a whole number from 0 to 24)";
    QTest::newRow("move operation past the range") << "doc:movePosition(25, 0, 1)" << false << "out of range";
    QTest::newRow("move mode past the range") << "doc:movePosition(1, 2, 1)" << false
                                              << "2 is out of range (a whole number from 0 to 1)";
    QTest::newRow("selection below the range") << "doc:select(-1)" << false
                                               << "-1 is out of range (a whole number from 0 to 3)";
    // A fraction is refused rather than cut down to 0, which would quietly select the word under
    // the cursor.
    QTest::newRow("selection as a fraction") << "doc:select(0.5)" << false << "0.5 is out of range";
    // The upper bound is 2^32 - 1, the largest 32-bit unsigned value. Without the check, -1 could
    // wrap round to it.
    QTest::newRow("unsigned field takes no negative number") << "sprites.index = -1" << false
                                                             << "-1 is out of range (a whole number from 0 to 4294967295)";
    // Lua's own string functions turn 5 into '5' by themselves; this binding does not, although it
    // does accept numeric strings for enumerations.
    QTest::newRow("a number is no text") << "doc:insertText(5)" << false
                                         << "no matching overload of 'TextDocument:insertText' for (TextDocument, number)";
    QTest::newRow("a number is no boolean")
        << "sprites:fromFile('x', 1, true)" << false << "no matching overload of 'Sprites:fromFile'";
    QTest::newRow("position takes a number") << "doc.position = 'x'" << false
                                             << "property 'position' of class TextDocument takes a number, not a string";
    QTest::newRow("lineNumber is read-only") << "doc.lineNumber = 1" << false << "read-only";
    // '[Info]' has six characters, so the cursor ends at 6. The section is not found yet because
    // inserting text does not refresh the outline.
    QTest::newRow("insert into a new document")
        << "fresh:insertText('[Info]') return fresh.position .. ' ' .. tostring(fresh:sectionExists('Info'))" << true
        << "6 false";
    QTest::newRow("new document is empty") << "fresh:select(TextDocument.Document) return '[' .. fresh.selectedText .. ']'"
                                           << true << "[]";
    // doc is a global set once when the bindings are registered, so both reads give the same Lua
    // value and rawequal holds.
    QTest::newRow("two reads are two values") << "local a, b = doc, doc return tostring(rawequal(a, doc))" << true << "true";

    // Outline lookups.
    QTest::newRow("section in capitals") << "return tostring(doc:sectionExists('INFO'))" << true << "true";
    QTest::newRow("absent section") << "return tostring(doc:sectionExists('Nothing'))" << true << "false";
    QTest::newRow("key in any case") << "return trim(doc:findValue('info', 'AUTHOR'))" << true << "Elecbyte";
    QTest::newRow("localcoord value") << "return trim(doc:findValue('Info', 'localcoord'))" << true << "320,240";
    // No trim here: the brackets would show any blank left by findValue itself.
    QTest::newRow("value without its trailing blanks")
        << "return '[' .. doc:findValue('Info', 'author') .. ']'" << true << "[Elecbyte]";
    QTest::newRow("name key gives the name") << "return '[' .. doc:findValue('Info', 'name') .. ']'" << true
                                             << "[Kung Fu Man]";
    // An absent key gives an empty string, not nil; joining nil with '..' would raise an error in
    // the script.
    QTest::newRow("absent key") << "return '[' .. doc:findValue('Info', 'nothing') .. ']'" << true << "[]";
    QTest::newRow("key of another section") << "return '[' .. doc:findValue('Files', 'author') .. ']'" << true << "[]";
    QTest::newRow("empty document has no sections") << "return tostring(fresh:sectionExists('Info'))" << true << "false";
}

void TestScriptApi::cases()
{
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    QFETCH(QString, script);
    QFETCH(bool, succeeds);
    QFETCH(QString, expected);
    compareRun(*m_manager, script, succeeds, expected);
}

void TestScriptApi::cursorStaysAfterTheRun()
{
    QString result;
    m_fresh->setText(QStringLiteral("abc\ndef"));
    QVERIFY(run("fresh.position = 5", result));
    QVERIFY(run("return fresh.lineNumber .. ':' .. fresh.columnNumber", result));
    QCOMPARE(result, QStringLiteral("1:1"));
    QCOMPARE(m_fresh->position(), 5);
}

void TestScriptApi::insertedTextIsNotInTheOutlineDuringTheRun()
{
    QString result;
    QVERIFY(run("fresh:insertText('[Data]\\nlife = 1000\\n') "
                "return tostring(fresh:sectionExists('Data')) .. '[' .. fresh:findValue('Data', 'life') .. ']'",
                result));
    QCOMPARE(result, QStringLiteral("false[]"));
    // The outline is rebuilt explicitly from C++; after that the same lookups find the section, in
    // either case, and its value.
    m_fresh->updateHierarchy();
    QVERIFY(run("return tostring(fresh:sectionExists('data')) .. '[' .. fresh:findValue('Data', 'life') .. ']'", result));
    QCOMPARE(result, QStringLiteral("true[1000]"));
}

// Byte 233 (0xE9) alone is not valid UTF-8 and is read as Latin-1, while 195 169 (0xC3 0xA9) is
// valid UTF-8 and becomes one character. Separate insertText calls keep the two cases in separate
// strings.
void TestScriptApi::latin1ByteBecomesItsCharacter()
{
    QString result;
    QVERIFY(run("fresh:insertText('caf\\233') fresh:insertText(' \\195\\169') fresh:select(TextDocument.Document) return fresh.selectedText",
                result));
    QCOMPARE(m_fresh->text(), QStringLiteral("caf\u00e9 \u00e9"));
    // Back to Lua as UTF-8, read again exactly.
    QCOMPARE(result, QStringLiteral("caf\u00e9 \u00e9"));
}

void TestScriptApi::spritesFromFile()
{
    PARVANE_REQUIRE_TESTDATA(sff, "mugen/chars/kfm/kfm.sff");
    QMessages messages;
    QSprites reference(&messages, 0, false);
    QVERIFY(reference.loadSff(sff, true, false));
    // init has already loaded this same archive, so both lists are emptied; otherwise the counts
    // could be left over from that load.
    m_sprites->clear();
    m_sprites->clearPalettes();
    QString result;
    QVERIFY(run(QStringLiteral("return tostring(sprites:fromFile('%1', true, true)) .. ' ' .. sprites:count()")
                    .arg(sff),
                result));
    QCOMPARE(result, QStringLiteral("true %1").arg(reference.count()));
    QCOMPARE(m_sprites->paletteCount(), reference.paletteCount());
    // Without this, the comparison above would also pass if both archives had no palettes.
    QVERIFY(m_sprites->paletteCount() > 0);
    QVERIFY(!m_sprites->isModified());
    // A file that cannot be read gives false, not a script error, and leaves the loaded sprites in
    // place.
    QVERIFY(run("return tostring(sprites:fromFile('/nonexistent/x.sff', true, false)) .. ' ' .. sprites:count()",
                result));
    QCOMPARE(result, QStringLiteral("false %1").arg(reference.count()));
}

// The version is pasted into the script as source text, so Lua itself resolves names such as
// Sprites.Version_101.
void TestScriptApi::spritesToFileTakesOnlyKnownVersions_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("keep the archive's") << "0" << true;
    QTest::newRow("1.01") << "Sprites.Version_101" << true;
    QTest::newRow("2.01") << "Sprites.Version_201" << true;
    QTest::newRow("unknown") << "12345" << false;
    QTest::newRow("minus one") << "-1" << false;
}

void TestScriptApi::spritesToFileTakesOnlyKnownVersions()
{
    QFETCH(QString, version);
    QFETCH(bool, accepted);
    ScriptedPrompt prompt;
    QTemporaryDir out;
    m_sprites->clear();
    m_sprites->insert();
    const quint32 before = m_sprites->version();
    QString result;
    const bool ok = run(QStringLiteral("return tostring(sprites:toFile('%1/out.sff', false, %2, true, true))")
                            .arg(out.path(), version),
                        result);
    // An unknown version makes the whole run fail with an error; it does not come back as a false
    // return value.
    QCOMPARE(ok, accepted);
    if (accepted) {
        QCOMPARE(result, QStringLiteral("true"));
        QVERIFY(QFile::exists(out.path() + "/out.sff"));
    } else {
        QVERIFY2(result.contains("unknown sprite archive version"), qPrintable(result));
        // The refusal has to come before any change: the archive keeps its version and no file is
        // created.
        QCOMPARE(m_sprites->version(), before);
        QVERIFY(!QFile::exists(out.path() + "/out.sff"));
    }
}

void TestScriptApi::deletedDocumentIsAnError()
{
    // Added after the handler from init, and Qt calls slots in the order of connection, so both
    // sets of globals exist. The document is deleted while Lua still holds its value, and reading
    // from it must give an error instead of touching freed memory.
    connect(m_manager, &QScriptManager::registerBinding, m_manager, [this] {
        auto* gone = new QSyntaxTextEditor(0x01010000, false);
        lua::Convert<QSyntaxTextEditor*>::push(m_manager->luaState, gone);
        lua_setglobal(m_manager->luaState, "gone");
        delete gone;
    });
    QString result;
    QVERIFY(!run("return gone.position", result));
    // Just the ending is compared, since Lua may put the script position in front of the message.
    QVERIFY2(result.endsWith("object was deleted"), qPrintable(result));
}

QTEST_MAIN(TestScriptApi)
#include "tst_scriptapi.moc"
