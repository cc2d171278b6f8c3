/*
 * Runs the Lua vocabulary loader over small XML files and over the one shipped with the program,
 * and checks the function and class lists it fills. Each row of load_data is written to a
 * temporary directory, loaded through QLuaSyntaxProperties and compared with the expected lists,
 * return value and problem text. Where a ScriptedPrompt is set up, its empty call list shows that
 * loading asked the user nothing. The other tests cover a path that does not exist, two loads into
 * one object, and the real data file.
 */
#include "syntax/lua/qluasyntaxproperties.h"
#include "tests/support/scriptedprompt.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the path once the file has taken every byte, and an empty string when opening or writing
// fails, so callers test for an empty path before they load. The local QFile closes as the
// function returns, which puts the content on disk before the loader opens it. The caller must
// keep dir alive, since its destructor deletes the file.
QString writeVocabulary(const QTemporaryDir& dir, const QByteArray& content)
{
    const QString path = dir.filePath(QStringLiteral("syntax_lua.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

} // namespace

class TestLuaSyntaxProperties : public QObject
{
    Q_OBJECT

private slots:
    void load_data();
    void load();
    void missingFile();
    void secondLoadAppends();
    void shippedFile();
};

void TestLuaSyntaxProperties::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("functions");
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<int>("told"); // problems handed on for the "XML" box

    QTest::newRow("both lists in file order")
        << QByteArray("<!DOCTYPE OBRSyntaxML><syntax><function name=\"print\"/><class name=\"Project\"/>"
                      "<function name=\"pairs\"/><class name=\"Dialog\"/></syntax>")
        << true << QStringList{"print", "pairs"} << QStringList{"Project", "Dialog"} << 0;
    // An element without a name attribute counts as an empty string, so three function elements
    // give three entries.
    QTest::newRow("duplicates and a missing name stay")
        << QByteArray("<syntax><function name=\"f\"/><function name=\"f\"/><function/></syntax>") << true
        << QStringList{"f", "f", ""} << QStringList{} << 0;
    // Just the direct children of the root count: inner sits in a group and deep in a class, so
    // neither reaches the list.
    QTest::newRow("nested and unknown elements are ignored")
        << QByteArray("<syntax><group><function name=\"inner\"/></group><keyword name=\"k\"/>"
                      "<class name=\"C\"><function name=\"deep\"/></class></syntax>")
        << true << QStringList{} << QStringList{"C"} << 0;
    QTest::newRow("other root element")
        << QByteArray("<lua><function name=\"print\"/></lua>") << false << QStringList{} << QStringList{} << 0;
    QTest::newRow("tag names are case-sensitive")
        << QByteArray("<Syntax><function name=\"print\"/></Syntax>") << false << QStringList{} << QStringList{} << 0;
    // The print element stands before the mismatched end tag, yet the lists must stay empty: a
    // file that fails to parse adds nothing.
    QTest::newRow("malformed file is handed on")
        << QByteArray("<syntax><function name=\"print\"></syntax>") << false << QStringList{} << QStringList{} << 1;
}

void TestLuaSyntaxProperties::load()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, result);
    QFETCH(QStringList, functions);
    QFETCH(QStringList, classes);
    QFETCH(int, told);

    QTemporaryDir dir;
    const QString path = writeVocabulary(dir, content);
    QVERIFY(!path.isEmpty());

    // The vocabulary opens no box: a file that does not parse is handed on.
    ScriptedPrompt prompt;
    QLuaSyntaxProperties properties;
    QString problem;
    QCOMPARE(properties.load(path, &problem), result);
    QCOMPARE(properties.functions, functions);
    QCOMPARE(properties.classes, classes);
    QVERIFY(prompt.calls.isEmpty());
    // told is 0 or 1, so the problem text is reduced to whether there is one.
    QCOMPARE(int(!problem.isEmpty()), told);
    if (told)
        QVERIFY2(problem.startsWith(QDir::toNativeSeparators(path) + ", line "), qPrintable(problem));
}

void TestLuaSyntaxProperties::missingFile()
{
    ScriptedPrompt prompt;
    QLuaSyntaxProperties properties;
    QVERIFY(!properties.load(QStringLiteral("/nonexistent/syntax_lua.xml")));
    QVERIFY(properties.functions.isEmpty());
    QVERIFY(prompt.calls.isEmpty());
}

void TestLuaSyntaxProperties::secondLoadAppends()
{
    QTemporaryDir dir;
    const QString path = writeVocabulary(dir, "<syntax><function name=\"print\"/></syntax>");
    QVERIFY(!path.isEmpty());
    QLuaSyntaxProperties properties;
    QVERIFY(properties.load(path));
    // Loading does not clear the lists first, so the same file read twice gives print twice.
    QVERIFY(properties.load(path));
    QCOMPARE(properties.functions, QStringList({"print", "print"}));
}

// The vocabulary shipped beside the program colours Lua's own library and
// the script API.
void TestLuaSyntaxProperties::shippedFile()
{
    ScriptedPrompt prompt;
    QLuaSyntaxProperties properties;
    QVERIFY(properties.load(QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_lua.xml")));
    QVERIFY(prompt.calls.isEmpty());
    for (const char* name : {"print", "pairs", "format", "insert", "projectCount", "project", "translate",
                             "insertText", "findValue", "addWidget"})
        QVERIFY2(properties.functions.contains(QLatin1String(name)), name);
    for (const char* name : {"string", "table", "math", "io", "Project", "Sprites", "TextDocument", "Dialog",
                             "Wizard", "BoxLayout", "Slider"})
        QVERIFY2(properties.classes.contains(QLatin1String(name)), name);
    // A name in both lists would always take the function colour.
    for (const QString& name : properties.classes)
        QVERIFY2(!properties.functions.contains(name), qPrintable(name));
}

// The class carries Q_OBJECT inside a source file, so the moc output has to be included after it.
QTEST_MAIN(TestLuaSyntaxProperties)
#include "tst_luasyntaxproperties.moc"
