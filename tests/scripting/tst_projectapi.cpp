// The Project class and the globals that reach the open projects, run by
// real Lua against the sample character and a new project.

#include "project/qproject.h"
#include "scripting/binding/luacall.h"
#include "scripting/qscriptmanager.h"
#include "scripting/qscriptprojects.h"
#include "scriptingtestenv.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Stands in for the application's open projects. It holds plain pointers and owns none of them, so
// a project must be taken out of both the list and current before it is deleted.
class Projects : public QScriptProjects
{
public:
    int projectCount() const override { return int(list.size()); }
    QProject* project(int index) const override
    {
        // An index outside the list falls back to the current project instead of failing: with two
        // entries, 5 and -1 both give current.
        return index >= 0 && index < list.size() ? list.at(index) : current;
    }
    QList<QProject*> list;
    QProject* current = nullptr;
};

} // namespace

class TestProjectApi : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void cases_data();
    void cases();
    void versionIsReadOnly();
    void typeWriteStoresTheNumber();
    void toTemporaryWritesACopy();
    void fromFileReadsIntoANewProject();
    void deletedProjectIsAnError();

private:
    bool run(const QString& script, QString& result);

    QTemporaryDir m_app;
    // Held by pointer so that each test gets a fresh one and cleanup() can free it after the
    // projects.
    std::unique_ptr<DocumentEnvironment> m_environment;
    QProject* m_kfm = nullptr;
    QProject* m_new = nullptr;
    Projects m_projects;
    QScriptManager* m_manager = nullptr;
};

// The vocabularies are loaded once for the whole run and released in cleanupTestCase(), while
// init() rebuilds everything else for each test and each data row.
void TestProjectApi::initTestCase()
{
    DocumentEnvironment::loadVocabularies();
}

void TestProjectApi::cleanupTestCase()
{
    DocumentEnvironment::freeVocabularies();
}

void TestProjectApi::init()
{
    m_environment = std::make_unique<DocumentEnvironment>();
    m_kfm = new QProject(0, false);
    m_new = new QProject(0, false);
    const QString def = testDataPath("mugen/chars/kfm/kfm.def");
    // Without the sample data the first project simply stays unopened, so tests that use only the
    // new project can still run.
    if (!def.isNull())
        QVERIFY(m_kfm->open(def, 0, false, true));
    // This order fixes the indexes the scripts use: 0 is the sample character, 1 the new project.
    m_projects.list = {m_kfm, m_new};
    // The new project is the current one, so a script that falls back to it sees 0 states and can
    // be told apart from one that got the character.
    m_projects.current = m_new;
    m_manager = new QScriptManager(nullptr, m_app.path());
    m_manager->setProjects(&m_projects);
}

// Takes things down in the reverse order of init(): the manager goes before the projects its
// scripts may still refer to, and the environment last. Deleting a null m_new is harmless, which
// deletedProjectIsAnError() relies on.
void TestProjectApi::cleanup()
{
    m_manager->close();
    delete m_manager;
    delete m_new;
    delete m_kfm;
    m_environment.reset();
}

// Every script starts with the globals kfm and new already set. On success result holds the
// returned value as text, on failure the error message.
bool TestProjectApi::run(const QString& script, QString& result)
{
    return runForResult(*m_manager, "kfm = project(0) new = project(1) " + script, result);
}

void TestProjectApi::cases_data()
{
    // For a row that succeeds, expected is the whole result; for one that fails, it is only a part
    // of the error message.
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Character") << "return Project.Character" << true << "1";
    QTest::newRow("Storyboard") << "return Project.Storyboard" << true << "2";
    QTest::newRow("Stage") << "return Project.Stage" << true << "4";
    QTest::newRow("Font") << "return Project.Font" << true << "8";
    QTest::newRow("constant of another class") << "return Project.Version_101" << false
                                               << "class Project has no constant 'Version_101'";
    QTest::newRow("project count") << "return projectCount()" << true << "2";
    QTest::newRow("project by index") << "return tostring(project(0).definitions:sectionExists('Info'))" << true
                                      << "true";
    // A property cannot be called like a method, so the colon form ends in Lua's own error.
    QTest::newRow("properties are no methods") << "return project(0):definitions()" << false
                                               << "attempt to call method 'definitions'";
    QTest::newRow("index past the end gives the current project") << "return project(5).statesCount" << true << "0";
    // 16842752 is 0x01010000, the version of the new project, which shows that -1 did not reach
    // the character (0x01000000).
    QTest::newRow("negative index gives the current project") << "return project(-1).version" << true << "16842752";
    QTest::newRow("no index gives the current project") << "return project().localCoord.x .. 'x' .. project().localCoord.y"
                                                        << true << "320x240";
    // A numeric string is not converted to a number here, unlike in Lua's own library functions.
    QTest::newRow("project takes a number") << "return project('0')" << false
                                            << "no matching overload of 'project' for (string); candidates:\n"
                                               "  project(number)\n  project()";
    QTest::newRow("projectCount takes nothing") << "return projectCount(1)" << false
                                                << "no matching overload of 'projectCount'";
    QTest::newRow("character type") << "return kfm.type" << true << "1";
    QTest::newRow("character version") << "return kfm.version" << true << "16777216";
    QTest::newRow("character localcoord") << "return kfm.localCoord.x .. 'x' .. kfm.localCoord.y" << true << "320x240";
    QTest::newRow("definitions outline") << "return trim(kfm.definitions:findValue('Files', 'SPRITE'))" << true
                                         << "kfm.sff";
    QTest::newRow("definitions name") << "return trim(kfm.definitions:findValue('Info', 'name'))" << true
                                      << "Kung Fu Man";
    // The brackets make stray blanks visible. The value comes back already trimmed, without the
    // trim() used in the row above.
    QTest::newRow("definitions name without its alignment")
        << "return '[' .. kfm.definitions:findValue('Info', 'name') .. ']'" << true << "[Kung Fu Man]";
    // The section is found in small letters here and as 'Files' above, so the case of its name
    // does not matter.
    QTest::newRow("definitions section") << "return tostring(kfm.definitions:sectionExists('files'))" << true << "true";
    QTest::newRow("commands document") << "return tostring(kfm.commands.atEnd and kfm.commands.position > 1000)" << true
                                       << "true";
    QTest::newRow("state document") << "return tostring(kfm:states(0).position > 1000)" << true << "true";
    // statesCount is one past the last valid index. Unlike project(), states() raises an error for
    // a bad index and has no fallback.
    QTest::newRow("state index past the end") << "return kfm:states(kfm.statesCount)" << false
                                              << "state index out of range";
    QTest::newRow("negative state index") << "return kfm:states(-1)" << false << "state index out of range";
    // The object before the colon counts as an argument, so the message lists (Project) even
    // though the script passed nothing.
    QTest::newRow("states takes a number") << "return kfm:states()" << false
                                           << "no matching overload of 'Project:states' for (Project)";
    QTest::newRow("statesCount is read-only") << "kfm.statesCount = 0" << false << "read-only";
    QTest::newRow("definitions is read-only") << "kfm.definitions = kfm.commands" << false << "read-only";
    QTest::newRow("type takes no negative number") << "new.type = -1" << false
                                                   << "-1 is out of range (a whole number from 0 to 4294967295)";
    // 2^32 is 4294967296, one more than the largest number accepted.
    QTest::newRow("type takes no number past 32 bits") << "new.type = 2^32" << false << "out of range";
    QTest::newRow("new project has no states") << "return new.statesCount" << true << "0";
    QTest::newRow("new project's documents are empty")
        << "new.definitions:select(TextDocument.Document) new.commands:select(TextDocument.Document) "
           "return '[' .. new.definitions.selectedText .. new.commands.selectedText .. ']'"
        << true << "[]";
    // The inserted text has six characters, so a cursor that started at 0 ends at 6.
    QTest::newRow("new project's cursor starts at 0")
        << "new.definitions:insertText('[Info]') return new.definitions.position" << true << "6";
    // A new project has no file to save to. That is reported as false and not raised as an error,
    // as is a missing file in the next row.
    QTest::newRow("new project cannot save in place") << "return tostring(new:toFile())" << true << "false";
    QTest::newRow("fromFile of a missing file") << "return tostring(new:fromFile('/nonexistent/x.def', 0, false, false))"
                                                << true << "false";
    QTest::newRow("fromFile takes four arguments") << "return new:fromFile('/x.def', 0, false)" << false
                                                   << "no matching overload of 'Project:fromFile'";
}

void TestProjectApi::cases()
{
    // Applies to every row, including those that touch only the new project.
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    QFETCH(QString, script);
    QFETCH(bool, succeeds);
    QFETCH(QString, expected);
    QString result;
    QCOMPARE(run(script, result), succeeds);
    if (succeeds)
        QCOMPARE(result, expected);
    else
        QVERIFY2(result.contains(expected), qPrintable(result));
}

void TestProjectApi::versionIsReadOnly()
{
    QString result;
    QVERIFY(!run("new.version = 5", result));
    QVERIFY(result.contains("property 'version' of class Project is read-only"));
    // The refused write is checked from C++ as well, so an error raised after the value had
    // already changed would be noticed.
    QCOMPARE(m_new->version(), 0x01010000u);
}

void TestProjectApi::typeWriteStoresTheNumber()
{
    QSignalSpy typeChanges(m_new, &QProject::typeChanged);
    QString result;
    // 3 is none of the four type constants (1, 2, 4 and 8), yet it is stored and read back
    // unchanged.
    QVERIFY(run("new.type = 3 return new.type", result));
    QCOMPARE(result, QStringLiteral("3"));
    QCOMPARE(quint32(m_new->type()), 3u);
    QVERIFY(run("new.type = Project.Stage", result));
    QCOMPARE(m_new->type(), QProjectType::Stage);
    QVERIFY(!run("new.type = -1", result));
    // The refused -1 leaves the type from the previous write in place.
    QCOMPARE(m_new->type(), QProjectType::Stage);
    // None of the writes made from Lua emits the signal, not even the two that changed the type.
    QCOMPARE(typeChanges.count(), 0);
}

void TestProjectApi::toTemporaryWritesACopy()
{
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    ScriptedPrompt prompt;
    QTemporaryDir out;
    const QString pathBefore = m_kfm->definitions()->path;
    QString result;
    // The folder is passed with its closing slash and the name without an ending; the definition
    // file then becomes copy.def.
    QVERIFY(run(QStringLiteral("return tostring(kfm:toTemporary('%1/', 'copy'))").arg(out.path()), result));
    QCOMPARE(result, QStringLiteral("true"));
    QVERIFY(QFile::exists(out.path() + "/copy.def"));
    // Only the definition file takes the new name; the command file keeps its own.
    QVERIFY(QFile::exists(out.path() + "/kfm.cmd"));
    // Writing the copy must not move the open project to it.
    QCOMPARE(m_kfm->definitions()->path, pathBefore);
}

void TestProjectApi::fromFileReadsIntoANewProject()
{
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    ScriptedPrompt prompt;
    QString result;
    QVERIFY(run(QStringLiteral("local ok = new:fromFile('%1', 0, false, true) "
                               "return tostring(ok) .. ' ' .. new.statesCount .. ' ' .. "
                               "tostring(new.definitions:sectionExists('Info'))")
                    .arg(def),
                result));
    // The expected count comes from the same file opened through C++ in init(), so the Lua call is
    // measured against that.
    QCOMPARE(result, QStringLiteral("true %1 true").arg(m_kfm->statesCount()));
    // Two projects that both read nothing would also agree, so the count must be above zero.
    QVERIFY(m_new->statesCount() > 0);
}

void TestProjectApi::deletedProjectIsAnError()
{
    // The global keeps the project across separate calls into Lua, so it can be used again after
    // the C++ object is gone.
    m_manager->runString("held = project(1) function use() return held.statesCount end");
    // Shows that the reference works while the project lives, so the later error can only come
    // from the deletion.
    QCOMPARE(lua::call<int>(m_manager->luaState, "use"), 0);
    // Both the list and current point to the new project, so both are changed before it is
    // deleted.
    m_projects.list.removeLast();
    m_projects.current = m_kfm;
    delete m_new;
    // cleanup() deletes m_new as well, and a null pointer prevents a second deletion.
    m_new = nullptr;
    // The stale reference is noticed and turned into a Lua error, which reaches C++ as an
    // exception; the manager keeps the message too.
    QVERIFY_THROWS_EXCEPTION(lua::RuntimeError, lua::call<int>(m_manager->luaState, "use"));
    QVERIFY2(m_manager->errorString().endsWith("object was deleted"), qPrintable(m_manager->errorString()));
    m_manager->close();
}

QTEST_MAIN(TestProjectApi)
#include "tst_projectapi.moc"
