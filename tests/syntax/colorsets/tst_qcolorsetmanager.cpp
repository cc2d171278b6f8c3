// Colour sets: the files read and written byte for byte, the set list of a
// folder, the item model and the contrast colour of its swatches.

#include "tests/support/scriptedprompt.h"
#include "syntax/colorsets/qcolorsetmanager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The file is opened without QIODevice::Text, so the bytes reach the disk unchanged on every
// platform. A short write counts as failure, and the destructor closes the file before the caller
// goes on to read it.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Reading is binary too, so a "\r\n" is compared as two bytes. A file that cannot be opened gives
// the same empty array as an empty file, so a comparison with non-empty bytes fails in both cases.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Wraps the elements in a document with plain "\n" line ends, while save() writes "\r\n"; load()
// has to take both. Callers end their elements with their own newline, and empty elements give a
// valid root without entries.
QByteArray colourSet(const QByteArray& elements)
{
    return "<!DOCTYPE OBRColorsML>\n<colors>\n" + elements + "</colors>\n";
}
}  // namespace

// QtTest runs the private slots in the order of declaration, and a slot with a "_data" partner
// once for each row. The class has no fields, so no manager or folder carries over from one test
// to the next.
class TestColorsetManager : public QObject
{
    Q_OBJECT
private slots:
    void savesExactBytes();
    void emptyMapSavesEmptyRoot();
    void valuesAndFlags_data();
    void valuesAndFlags();
    void laterDuplicateWins();
    void listsTheFolder();
    void failedLoadKeepsColours_data();
    void failedLoadKeepsColours();
    void currentNameIsNotReadAgain();
    void saveMakesCurrent();
    void failedSaveChangesNothing();
    void modelRoles();
    void missingKeysReadAsBlack();
    void contrastTextColor_data();
    void contrastTextColor();
    void shippedClassicSet();
};

void TestColorsetManager::savesExactBytes()
{
    QTemporaryDir dir;
    QColorsetManager manager(dir.path());
    // Colours and flags follow from the index, so the expected lines can be worked out: item 14 is
    // (14, 28, 255 - 14 = 241), bold because 14 is even and not italic because 14 is no multiple
    // of 3, as the "back_end" line shows.
    for (int i = 0; i < QColorsetManager::ItemCount; ++i)
        manager.colors.insert(QColorsetManager::key(i), {QColor(i, 2 * i, 255 - i), i % 2 == 0, i % 3 == 0});
    // "Comment" differs from the standard key "comment" only in case, and the next entry has an
    // empty key. Both have to be written, which shows that save() walks the whole map and not just
    // the standard keys.
    manager.colors.insert(QStringLiteral("Comment"), {QColor(1, 2, 3), true, false});
    manager.colors.insert(QString(), {QColor(7, 8, 9), false, true});
    const QString path = dir.filePath(QStringLiteral("Out.xml"));
    QVERIFY(manager.save(path, false));

    // Entries come in key order by character code: the empty key first, "Comment" before
    // "back_end" because capitals sort before small letters, and "block" before "block_range". The
    // keys "line", "block_range" and "paren_range" are written without style attributes, although
    // item 12, "line", is bold and italic in the map.
    const QByteArray expected =
        "<!DOCTYPE OBRColorsML>\r\n"
        "<colors>\r\n"
        "    <color name=\"\" value=\"7,8,9\" bold=\"false\" italic=\"true\"/>\r\n"
        "    <color name=\"Comment\" value=\"1,2,3\" bold=\"true\" italic=\"false\"/>\r\n"
        "    <color name=\"back_end\" value=\"14,28,241\" bold=\"true\" italic=\"false\"/>\r\n"
        "    <color name=\"back_start\" value=\"13,26,242\" bold=\"false\" italic=\"false\"/>\r\n"
        "    <color name=\"block\" value=\"1,2,254\" bold=\"false\" italic=\"false\"/>\r\n"
        "    <color name=\"block_range\" value=\"11,22,244\"/>\r\n"
        "    <color name=\"clsn1\" value=\"15,30,240\" bold=\"false\" italic=\"true\"/>\r\n"
        "    <color name=\"clsn1def\" value=\"17,34,238\" bold=\"false\" italic=\"false\"/>\r\n"
        "    <color name=\"clsn2\" value=\"16,32,239\" bold=\"true\" italic=\"false\"/>\r\n"
        "    <color name=\"clsn2def\" value=\"18,36,237\" bold=\"true\" italic=\"true\"/>\r\n"
        "    <color name=\"comment\" value=\"0,0,255\" bold=\"true\" italic=\"true\"/>\r\n"
        "    <color name=\"const\" value=\"8,16,247\" bold=\"true\" italic=\"false\"/>\r\n"
        "    <color name=\"controller\" value=\"6,12,249\" bold=\"true\" italic=\"true\"/>\r\n"
        "    <color name=\"keyword\" value=\"4,8,251\" bold=\"true\" italic=\"false\"/>\r\n"
        "    <color name=\"line\" value=\"12,24,243\"/>\r\n"
        "    <color name=\"number\" value=\"2,4,253\" bold=\"true\" italic=\"false\"/>\r\n"
        "    <color name=\"paren\" value=\"9,18,246\" bold=\"false\" italic=\"true\"/>\r\n"
        "    <color name=\"paren_range\" value=\"10,20,245\"/>\r\n"
        "    <color name=\"string\" value=\"3,6,252\" bold=\"false\" italic=\"true\"/>\r\n"
        "    <color name=\"trigger\" value=\"7,14,248\" bold=\"false\" italic=\"false\"/>\r\n"
        "    <color name=\"value\" value=\"5,10,250\" bold=\"false\" italic=\"false\"/>\r\n"
        "</colors>\r\n";
    QCOMPARE(readFile(path), expected);
    // Saving without makeCurrent leaves the current set alone.
    QCOMPARE(manager.currentName, QString());

    // What was written reads back as it was.
    QColorsetManager reader(dir.path());
    // load() takes the set's name without folder or suffix, while save() takes a full path. A
    // second manager starts with an empty map, so what it holds afterwards can only come from the
    // file.
    QVERIFY(reader.load(QStringLiteral("Out")));
    // The loop below walks the written keys only, so an extra entry in the reader would go
    // unnoticed without this comparison of sizes.
    QCOMPARE(reader.colors.size(), manager.colors.size());
    for (auto it = manager.colors.cbegin(); it != manager.colors.cend(); ++it) {
        const QColorsetItem read = reader.colors.value(it.key());
        QCOMPARE(read.color, it.value().color);
        // Background highlights carry no style in the file.
        const bool styled = !it.key().contains("line") && !it.key().contains("_range");
        // For "line" the map holds true for both flags, yet false is expected here, because the
        // file has no attributes for it. "block" contains neither substring and so keeps its
        // style.
        QCOMPARE(read.bold, styled && it.value().bold);
        QCOMPARE(read.italic, styled && it.value().italic);
    }
}

// Without entries the root shrinks to a single self-closing element, but the document type and the
// final line end are still written.
void TestColorsetManager::emptyMapSavesEmptyRoot()
{
    QTemporaryDir dir;
    QColorsetManager manager(dir.path());
    const QString path = dir.filePath(QStringLiteral("Empty.xml"));
    QVERIFY(manager.save(path, false));
    QCOMPARE(readFile(path), QByteArray("<!DOCTYPE OBRColorsML>\r\n<colors/>\r\n"));
}

// Each row gives the attributes of one element and what should become of it. Where "stored" is
// false the colour and flags only fill the columns, since the test returns before comparing them.
void TestColorsetManager::valuesAndFlags_data()
{
    QTest::addColumn<QByteArray>("attributes");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::newRow("plain") << QByteArray("value=\"10,20,30\" bold=\"true\" italic=\"false\"") << true
                           << QColor(10, 20, 30) << true << false;
    // Numbers are decimal even with leading zeros, so "007" is 7. The row also leaves out both
    // flags, which then read as false.
    QTest::newRow("leading zeros") << QByteArray("value=\"007,8,9\"") << true << QColor(7, 8, 9) << false << false;
    // Flags are not limited to "true": "yes" and "TRUE" both switch the style on. The next two
    // rows hold the texts that switch it off: "0", "false" in another case, and the empty text.
    QTest::newRow("upper TRUE, yes") << QByteArray("value=\"1,2,3\" bold=\"TRUE\" italic=\"yes\"") << true
                                     << QColor(1, 2, 3) << true << true;
    QTest::newRow("0 and False") << QByteArray("value=\"1,2,3\" bold=\"0\" italic=\"False\"") << true
                                 << QColor(1, 2, 3) << false << false;
    QTest::newRow("empty flags") << QByteArray("value=\"1,2,3\" bold=\"\" italic=\"\"") << true << QColor(1, 2, 3)
                                 << false << false;
    QTest::newRow("255 is the top") << QByteArray("value=\"255,255,255\"") << true << QColor(255, 255, 255) << false
                                    << false;
    QTest::newRow("two numbers") << QByteArray("value=\"1,2\"") << false << QColor() << false << false;
    QTest::newRow("four digits") << QByteArray("value=\"1000,0,0\"") << false << QColor() << false << false;
    // 256 has the permitted three digits but lies just above the range. The whole entry is
    // dropped; the value is not clamped to 255.
    QTest::newRow("above 255") << QByteArray("value=\"256,0,0\"") << false << QColor() << false << false;
    QTest::newRow("spaces") << QByteArray("value=\"1, 2, 3\"") << false << QColor() << false << false;
    // The value has to match from end to end; three good numbers followed by anything else are
    // refused.
    QTest::newRow("trailing text") << QByteArray("value=\"1,2,3x\"") << false << QColor() << false << false;
    QTest::newRow("no value") << QByteArray("bold=\"true\"") << false << QColor() << false << false;
    // Arabic-Indic digits are digits to a regular expression but not to a number conversion.
    QTest::newRow("other digits") << QByteArray("value=\"\xd9\xa1,2,3\"") << false << QColor() << false << false;
}

// load() returns true even when the element under test is refused, because a bad entry is skipped
// and does not fail the file. "other" stands after it, so finding its colour proves that reading
// went on past the bad element.
void TestColorsetManager::valuesAndFlags()
{
    QFETCH(QByteArray, attributes);
    QFETCH(bool, stored);
    QFETCH(QColor, colour);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("Set.xml"),
                      colourSet("<color name=\"k\" " + attributes + "/>\n<color name=\"other\" value=\"4,5,6\"/>\n")));
    QColorsetManager manager(dir.path());
    QVERIFY(manager.load(QStringLiteral("Set")));
    // The rest of the file loads whatever happened to the element.
    QCOMPARE(manager.colors.value("other").color, QColor(4, 5, 6));
    // Presence is asked for directly, because value() would return a default item for a missing
    // key and hide the difference between dropped and stored.
    QCOMPARE(manager.colors.contains("k"), stored);
    if (!stored)
        return;
    const QColorsetItem item = manager.colors.value("k");
    QCOMPARE(item.color, colour);
    QCOMPARE(item.color.alpha(), 255);
    QCOMPARE(item.bold, bold);
    QCOMPARE(item.italic, italic);
}

// Of the elements below, two share the key "line", one is a comment and one has another tag. The
// second "line" replaces the first, colour and bold flag together, and the tag "other" is ignored
// although it has a usable name and value.
void TestColorsetManager::laterDuplicateWins()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("Set.xml"),
                      colourSet("<color name=\"line\" value=\"1,1,1\"/>\n<!-- note -->\n<other name=\"line\" value=\"3,3,3\"/>\n"
                                "<color name=\"line\" value=\"2,2,2\" bold=\"true\"/>\n"
                                "<color name=\"Line\" value=\"9,9,9\"/>\n<color value=\"5,5,5\"/>\n")));
    QColorsetManager manager(dir.path());
    QVERIFY(manager.load(QStringLiteral("Set")));
    QCOMPARE(manager.colors.value("line").color, QColor(2, 2, 2));
    QVERIFY(manager.colors.value("line").bold);
    // Keys are case-sensitive, and a nameless entry is stored under the empty key.
    QCOMPARE(manager.colors.value("Line").color, QColor(9, 9, 9));
    QCOMPARE(manager.colors.value(QString()).color, QColor(5, 5, 5));
    // The three keys left are "line", "Line" and the empty key.
    QCOMPARE(manager.colors.size(), 3);
    QCOMPARE(manager.currentName, QStringLiteral("Set"));
}

// Folders, links and hidden files are left out of the list, and names that differ only in case
// stay separate entries. The test therefore needs a case-sensitive file system: otherwise
// "Custom.xml" and "custom.xml" would be one file and the list one entry shorter.
void TestColorsetManager::listsTheFolder()
{
    QTemporaryDir dir;
    // "Dark.night.xml" shows that only the last suffix is cut off, and "notes.txt" that the
    // listing does not filter by suffix.
    for (const char* name : {"Custom.xml", "Dark.night.xml", "custom.xml", "notes.txt", ".hidden.xml"})
        QVERIFY(writeFile(dir.filePath(name), colourSet("")));
    QVERIFY(QDir(dir.path()).mkdir("Folder.xml"));
    // The link points to a valid set, so its absence from the list is due to its being a link and
    // not to its content.
    QVERIFY(QFile::link(dir.filePath("Dark.night.xml"), dir.filePath("Link.xml")));
    QColorsetManager manager(dir.path());
    QStringList names;
    for (int i = 0; i < manager.count(); ++i)
        names << manager.name(i);
    QCOMPARE(names, (QStringList{"Custom", "Dark.night", "custom", "notes"}));
    // The first entry is the set "Custom" whatever its translated text; the others are their own names.
    QCOMPARE(manager.setName(0), QStringLiteral("Custom"));
    QCOMPARE(manager.setName(2), QStringLiteral("custom"));
    // notes.txt is listed, but there is no notes.xml to load.
    QVERIFY(!manager.load(QStringLiteral("notes")));
}

// "told" is 0 or 1 because it is compared with int(!problem.isEmpty()). It is 0 when the name
// leads to nothing or is refused as a path, and 1 when something of that name is in the folder but
// gives no colours.
void TestColorsetManager::failedLoadKeepsColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("told"); // problems handed on for the "XML" box
    QTest::newRow("missing") << "Missing" << 0;
    QTest::newRow("malformed") << "Broken" << 1;
    // Named, as a set that is there but gives no colours.
    QTest::newRow("wrong root") << "Wrong" << 1;
    QTest::newRow("folder") << "Folder" << 1;
    // "Outside.xml" and "sub/Inner.xml" exist and are valid sets, so these rows fail because of
    // the separator in the name and not because a file is absent.
    QTest::newRow("parent folder") << "../Outside" << 0;
    QTest::newRow("slash") << "sub/Inner" << 0;
    QTest::newRow("backslash") << "sub\\Inner" << 0;
}

// A good set is loaded first so that there is something to lose. A failed load() has to leave both
// the map and currentName as they were, otherwise the name would no longer match the colours.
void TestColorsetManager::failedLoadKeepsColours()
{
    QFETCH(QString, name);
    QFETCH(int, told);
    QTemporaryDir root;
    // The sets live one level below the temporary folder, so that "../Outside" leads to a real
    // file that the test itself has created.
    const QString folder = root.filePath("colorsets");
    QVERIFY(QDir(root.path()).mkpath("colorsets/sub"));
    QVERIFY(QDir(folder).mkdir("Folder.xml"));
    QVERIFY(writeFile(folder + "/Good.xml", colourSet("<color name=\"line\" value=\"1,2,3\"/>\n")));
    // The "color" tag is never closed, which makes this file malformed XML. "Wrong.xml" below is
    // well-formed, and only the name of its root differs.
    QVERIFY(writeFile(folder + "/Broken.xml", "<colors><color name=\"line\"</colors>"));
    QVERIFY(writeFile(folder + "/Wrong.xml", "<colours><color name=\"line\" value=\"9,9,9\"/></colours>"));
    QVERIFY(writeFile(root.filePath("Outside.xml"), colourSet("<color name=\"line\" value=\"9,9,9\"/>\n")));
    QVERIFY(writeFile(folder + "/sub/Inner.xml", colourSet("<color name=\"line\" value=\"9,9,9\"/>\n")));

    // The manager opens no box: a file it names is handed on for the window's "XML" box.
    ScriptedPrompt prompt;
    QColorsetManager manager(folder);
    QVERIFY(manager.load(QStringLiteral("Good")));
    QString problem;
    QVERIFY(!manager.load(name, &problem));
    QCOMPARE(manager.colors.size(), 1);
    QCOMPARE(manager.colors.value("line").color, QColor(1, 2, 3));
    QCOMPARE(manager.currentName, QStringLiteral("Good"));
    QVERIFY(prompt.calls.isEmpty());
    QCOMPARE(int(!problem.isEmpty()), told);
    // The message has to give the path with the platform's separators, so the folder is converted
    // the same way before it is searched for.
    if (told)
        QVERIFY2(problem.contains(QDir::toNativeSeparators(folder)), qPrintable(problem));
}

// load() compares the name with currentName first and returns false on a match, without opening
// the file. Calling it again is therefore no way to discard edits, and false does not always mean
// that a file was bad.
void TestColorsetManager::currentNameIsNotReadAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Set.xml");
    QVERIFY(writeFile(path, colourSet("<color name=\"line\" value=\"1,2,3\"/>\n")));
    QColorsetManager manager(dir.path());
    // An empty name equals the empty current name of a new manager.
    QVERIFY(!manager.load(QString()));
    QVERIFY(manager.load("Set"));
    // Memory and file are now both changed, to different colours. If load() did read again, the
    // last comparison would find (9, 9, 9) in place of (50, 50, 50).
    manager.colors["line"].color = QColor(50, 50, 50);
    QVERIFY(writeFile(path, colourSet("<color name=\"line\" value=\"9,9,9\"/>\n")));
    QVERIFY(!manager.load("Set"));
    QCOMPARE(manager.colors.value("line").color, QColor(50, 50, 50));
}

// With makeCurrent set, save() takes the set's name from the file name, makes it current and adds
// it to the list unless it is already there.
void TestColorsetManager::saveMakesCurrent()
{
    QTemporaryDir dir;
    QColorsetManager manager(dir.path());
    // The folder is still empty, so the one entry is "Custom", which is listed whether or not it
    // has a file.
    QCOMPARE(manager.count(), 1);
    manager.colors.insert("line", {QColor(1, 2, 3), false, false});
    QVERIFY(manager.save(dir.filePath("Night.xml"), true));
    QCOMPARE(manager.currentName, QStringLiteral("Night"));
    QCOMPARE(manager.count(), 2);
    QCOMPARE(manager.name(1), QStringLiteral("Night"));
    // Saving "Custom" makes it current without listing it twice.
    QVERIFY(manager.save(dir.filePath("Custom.xml"), true));
    QCOMPARE(manager.currentName, QStringLiteral("Custom"));
    QCOMPARE(manager.count(), 2);
}

void TestColorsetManager::failedSaveChangesNothing()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("Set.xml"), colourSet("<color name=\"line\" value=\"1,2,3\"/>\n")));
    QColorsetManager manager(dir.path());
    QVERIFY(manager.load("Set"));
    // The folder "missing" does not exist and save() does not create it, so the file cannot be
    // opened. The name may only become current after a successful write.
    QVERIFY(!manager.save(dir.filePath("missing/Other.xml"), true));
    QCOMPARE(manager.currentName, QStringLiteral("Set"));
    // The two entries are "Custom" and "Set", which was found in the folder; "Other" has not been
    // added.
    QCOMPARE(manager.count(), 2);
    QCOMPARE(manager.colors.value("line").color, QColor(1, 2, 3));
}

// Rows come in two sorts. A text item shows its colour as the foreground and has no background,
// while a highlight shows it as the background and takes a contrasting foreground.
void TestColorsetManager::modelRoles()
{
    QTemporaryDir dir;
    QColorsetManager manager(dir.path());
    // The map is still empty here: the row count is that of the standard items and does not depend
    // on the loaded colours.
    QCOMPARE(manager.rowCount(), 19);
    // All items have to be filled in, because data() shows only as many rows as the map has
    // entries, and row 18 is read below.
    for (int i = 0; i < QColorsetManager::ItemCount; ++i)
        manager.colors.insert(QColorsetManager::key(i), {QColor(250, 250, 250), false, false});
    manager.colors["paren"].color = QColor(255, 0, 0);
    manager.colors["line"].color = QColor(0, 0, 0);

    const QModelIndex paren = manager.index(9);
    QCOMPARE(manager.data(paren, Qt::DisplayRole).toString(), QStringLiteral("Matched parenthesis"));
    QCOMPARE(manager.data(paren, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    QVERIFY(!manager.data(paren, Qt::BackgroundRole).isValid());

    // The black background of row 12 calls for white text, which contrastTextColor() supplies.
    const QModelIndex line = manager.index(12);
    QCOMPARE(manager.data(line, Qt::DisplayRole).toString(), QStringLiteral("Line highlight"));
    QCOMPARE(manager.data(line, Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 0));
    QCOMPARE(manager.data(line, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    QCOMPARE(manager.data(manager.index(18), Qt::DisplayRole).toString(), QStringLiteral("CLSN 2 Default"));
    QVERIFY(!manager.data(line, Qt::ToolTipRole).isValid());
    QVERIFY(!manager.data(QModelIndex(), Qt::DisplayRole).isValid());

    // key() is the link between a row and the map. Outside 0 to 18 it returns a null string
    // instead of failing.
    QCOMPARE(QColorsetManager::key(0), QStringLiteral("comment"));
    QCOMPARE(QColorsetManager::key(18), QStringLiteral("clsn2def"));
    QVERIFY(QColorsetManager::key(19).isNull());
    QVERIFY(QColorsetManager::key(-1).isNull());
}

// data() limits rows by the size of the map and not by whether a row's own key is in it. Any two
// entries therefore make the first two rows visible, whatever they are called.
void TestColorsetManager::missingKeysReadAsBlack()
{
    QTemporaryDir dir;
    QColorsetManager manager(dir.path());
    manager.colors.insert("zzz", {QColor(1, 2, 3), true, true});
    manager.colors.insert("yyy", {QColor(1, 2, 3), true, true});
    // Two entries: rows 0 and 1 show (as black, since the map lacks their keys), row 2 on shows nothing.
    QCOMPARE(manager.data(manager.index(1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    QVERIFY(!manager.data(manager.index(2), Qt::DisplayRole).isValid());
    QVERIFY(!manager.data(manager.index(2), Qt::ForegroundRole).isValid());
    // Reading does not insert.
    QCOMPARE(manager.colors.size(), 2);
    // item() gives black without style for a missing key, where a default QColor would be invalid.
    const QColorsetItem absent = manager.item("paren");
    QCOMPARE(absent.color, QColor(Qt::black));
    QVERIFY(!absent.bold && !absent.italic);
}

// Pure green, red and blue each have one channel at 255, yet only green gets black text, so the
// channels are weighted and not simply averaged. The greys 130 and 131 pin the exact point where
// the text changes from white to black.
void TestColorsetManager::contrastTextColor_data()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("white") << QColor(255, 255, 255) << QColor(Qt::black);
    QTest::newRow("green") << QColor(0, 255, 0) << QColor(Qt::black);
    QTest::newRow("black") << QColor(0, 0, 0) << QColor(Qt::white);
    QTest::newRow("red") << QColor(255, 0, 0) << QColor(Qt::white);
    QTest::newRow("blue") << QColor(0, 0, 255) << QColor(Qt::white);
    QTest::newRow("grey 131") << QColor(131, 131, 131) << QColor(Qt::black);
    QTest::newRow("grey 130") << QColor(130, 130, 130) << QColor(Qt::white);
}

void TestColorsetManager::contrastTextColor()
{
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    // The "::" is needed: inside the class the plain name would find this test slot, which hides
    // the free function and takes no arguments.
    QCOMPARE(::contrastTextColor(background), text);
}

void TestColorsetManager::shippedClassicSet()
{
    ScriptedPrompt prompt;
    QColorsetManager manager(QStringLiteral(PARVANE_SOURCE_DIR "/data/colorsets"));
    QVERIFY(manager.load(QStringLiteral("Classic")));
    QVERIFY(prompt.calls.isEmpty());
    // Nineteen entries, together with the loop that finds every standard key, mean that the set
    // holds exactly those keys and no others.
    QCOMPARE(manager.colors.size(), 19);
    for (int i = 0; i < QColorsetManager::ItemCount; ++i)
        QVERIFY2(manager.colors.contains(QColorsetManager::key(i)), qPrintable(QColorsetManager::key(i)));
    // The file is written as the editor writes it.
    QTemporaryDir dir;
    // The comparison is byte for byte, so the stored file needs save()'s key order, indentation
    // and "\r\n" line ends. Editing it by hand or converting its line ends breaks this test even
    // when the colours stay the same.
    QVERIFY(manager.save(dir.filePath("Classic.xml"), false));
    QCOMPARE(readFile(dir.filePath("Classic.xml")), readFile(PARVANE_SOURCE_DIR "/data/colorsets/Classic.xml"));
}

QTEST_MAIN(TestColorsetManager)
#include "tst_qcolorsetmanager.moc"
