// Template runs on a new project (the result decides whether it is opened,
// any failure is shown under "Template script error"), and the scripts the
// editor ships, each run as its caller runs it.

#include "project/qproject.h"
#include "scripting/binding/luacall.h"

#include <lua.hpp>
#include "scripting/projecttemplate.h"
#include "scripting/qscriptmanager.h"
#include "scripting/qscriptprojects.h"
#include "scriptingtestenv.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QDirIterator>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Presents one project through the list interface that setProjects() takes. The index is ignored,
// which works because projectCount() is 1. The pointer is borrowed: the project has to outlive
// this object.
class OneProject : public QScriptProjects
{
public:
    explicit OneProject(QProject* p) : p(p) {}
    int projectCount() const override { return 1; }
    QProject* project(int) const override { return p; }
    QProject* p;
};

// Copies the shipped scripts folder into the application folder.
void copyShippedScripts(const QString& app)
{
    const QString source = QStringLiteral(PARVANE_SOURCE_DIR "/data/scripts");
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // What remains after cutting the source folder still starts with a slash: source +
        // "/tool/x.lua" becomes app + "/scripts/tool/x.lua".
        const QString target = app + "/scripts" + file.mid(source.size());
        // QFile::copy creates no folders, so the parent has to exist first; mkpath also succeeds
        // when it is already there.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy does not overwrite, so the application folder must not hold these scripts
        // yet.
        QVERIFY(QFile::copy(file, target));
    }
}

} // namespace

// QtTest calls the private slots by itself: initTestCase and cleanupTestCase once around the whole
// run, init and cleanup around each data row. The tests therefore share the vocabularies but not a
// document environment, and each makes its own application folder and manager.
class TestProjectTemplate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void templateRuns_data();
    void templateRuns();
    void emptyTemplateIsABlankProject();
    void newProjectFromTheDialog_data();
    void newProjectFromTheDialog();
    void shippedTemplates_data();
    void shippedTemplates();
    void shippedToolScript();
    void shippedThrowScript();

private:
    // Null except between init() and cleanup().
    std::unique_ptr<DocumentEnvironment> m_environment;
};

void TestProjectTemplate::initTestCase()
{
    DocumentEnvironment::loadVocabularies();
}

void TestProjectTemplate::cleanupTestCase()
{
    DocumentEnvironment::freeVocabularies();
}

void TestProjectTemplate::init()
{
    m_environment = std::make_unique<DocumentEnvironment>();
}

void TestProjectTemplate::cleanup()
{
    // Dropped here and not left to the next init(), where make_unique would build the new
    // environment before the old one is destroyed. It also means the last one is gone before
    // cleanupTestCase() frees the vocabularies.
    m_environment.reset();
}

void TestProjectTemplate::templateRuns_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("error");  // part of the message box text; empty: no box

    // A row with opened set must also make the project a stage, because templateRuns() checks the
    // type for those rows.
    QTest::newRow("true opens") << QByteArray("function template(p) p.type = Project.Stage return true end") << true
                                << "";
    // An explicit false is a valid answer and shows no box, unlike the missing result in the next
    // row.
    QTest::newRow("false discards silently") << QByteArray("function template(p) return false end") << false << "";
    QTest::newRow("nothing returned") << QByteArray("function template(p) end") << false << "unable to make cast";
    // Lua would count 'true' and 1 as true in a condition. The result has to be a real boolean, so
    // this row and the next end in the box.
    QTest::newRow("a string is no boolean") << QByteArray("function template(p) return 'true' end") << false
                                            << "unable to make cast";
    QTest::newRow("a number is no boolean") << QByteArray("function template(p) return 1 end") << false
                                            << "unable to make cast";
    // error() puts the chunk's file name and line before its message, so the box tells the author
    // where the script failed.
    QTest::newRow("error in the function") << QByteArray("function template(p) error('broken template') end")
                                           << false << "T.lua:1: broken template";
    // Fails while the file itself runs, before template could be called.
    QTest::newRow("error in the chunk") << QByteArray("error('broken chunk')") << false << "broken chunk";
    QTest::newRow("syntax error") << QByteArray("function template(p) return true") << false << "'end' expected";
    // The chunk succeeds here; it is the call of the undefined global that fails.
    QTest::newRow("no template function") << QByteArray("x = 1") << false << "attempt to call a nil value";
    // An error raised from the project's binding has to reach the same box as one raised by Lua
    // code.
    QTest::newRow("wrong use of the project") << QByteArray("function template(p) return p:states(0) end") << false
                                              << "state index out of range";
}

void TestProjectTemplate::templateRuns()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, opened);
    QFETCH(QString, error);
    QTemporaryDir app;
    // The name "Test/T" stands for this path: the manager adds the scripts/project folder and the
    // extension.
    QVERIFY(writeTestFile(app.path() + "/scripts/project/Test/T.lua", script));
    QScriptManager manager(nullptr, app.path());
    QProject project(0, false);
    // Has to exist before the run: it takes the message boxes and records them in calls, so the
    // test does not wait for a user.
    ScriptedPrompt prompt;
    QCOMPARE(runProjectTemplate(&manager, "Test/T", &project, nullptr), opened);
    // The state has to be closed after success and failure alike.
    QVERIFY(!manager.luaState);
    if (error.isEmpty()) {
        QVERIFY(prompt.calls.isEmpty());
    } else {
        // Checks for exactly one box. As a failed QCOMPARE leaves the function, calls.first()
        // below cannot meet an empty list.
        QCOMPARE(prompt.kinds(), QStringList{"critical"});
        QCOMPARE(prompt.calls.first().title, QStringLiteral("Template script error"));
        QVERIFY2(prompt.calls.first().text.contains(error), qPrintable(prompt.calls.first().text));
    }
    if (opened)
        QCOMPARE(project.type(), QProjectType::Stage);
}

void TestProjectTemplate::emptyTemplateIsABlankProject()
{
    QTemporaryDir app;
    QScriptManager manager(nullptr, app.path());
    QProject project(0, false);
    ScriptedPrompt prompt;
    // The folder has no scripts at all, so this passes only if an empty name skips the script and
    // counts as accepted.
    QVERIFY(runProjectTemplate(&manager, QString(), &project, nullptr));
    QVERIFY(prompt.calls.isEmpty());
    QVERIFY(!manager.luaState);
}

void TestProjectTemplate::newProjectFromTheDialog_data()
{
    // The value the dialog's exec returns. Where made is false, type is a filler that is not
    // compared.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("select");  // template to select before the answer
    QTest::addColumn<bool>("made");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("prompts");

    QTest::newRow("accepted template") << int(QDialog::Accepted) << "Stage/Open" << true << int(QProjectType::Stage)
                                       << QStringList{"exec"};
    // A template is selected here too, to show that the rejection outweighs the selection.
    QTest::newRow("cancelled") << int(QDialog::Rejected) << "Stage/Open" << false << 0 << QStringList{"exec"};
    // No item name equals an empty string, so nothing gets selected; accepting then still gives a
    // project, of the character type.
    QTest::newRow("accepted without a selection") << int(QDialog::Accepted) << "" << true
                                                  << int(QProjectType::Character) << QStringList{"exec"};
    QTest::newRow("discarded by the template") << int(QDialog::Accepted) << "Stage/Discard" << false << 0
                                               << QStringList{"exec"};
    // The order counts: the dialog closes first, then the script's error is shown.
    QTest::newRow("broken template") << int(QDialog::Accepted) << "Stage/Broken" << false << 0
                                     << QStringList{"exec", "critical"};
}

void TestProjectTemplate::newProjectFromTheDialog()
{
    QFETCH(int, answer);
    QFETCH(QString, select);
    QFETCH(bool, made);
    QFETCH(int, type);
    QFETCH(QStringList, prompts);
    QTemporaryDir app;
    const QString folder = app.path() + "/scripts/project/Stage/";
    QVERIFY(writeTestFile(folder + "Open.lua", "function template(p) p.type = Project.Stage return true end"));
    QVERIFY(writeTestFile(folder + "Discard.lua", "function template(p) return false end"));
    QVERIFY(writeTestFile(folder + "Broken.lua", "function template(p) error('no') end"));
    QScriptManager manager(nullptr, app.path());
    ScriptedPrompt prompt;
    // Runs in place of the dialog's event loop: it selects the template, then its return value
    // becomes the dialog's result. One handler is queued, for one dialog.
    prompt.dialogs.enqueue([answer, select](QDialog* dialog) {
        auto* list = dialog->findChild<QListWidget*>();
        // An item holds the script's name without its group, so "Open" is compared as
        // "Stage/Open". Without a list the loop is skipped.
        for (int i = 0; list && i < list->count(); ++i)
            if ("Stage/" + list->item(i)->data(Qt::WhatsThisRole).toString() == select)
                list->item(i)->setSelected(true);
        return answer;
    });
    // The caller owns the returned project; null means cancelled, discarded or failed.
    std::unique_ptr<QProject> project(newProjectFromTemplate(&manager, nullptr, 0, false));
    QCOMPARE(bool(project), made);
    if (project)
        QCOMPARE(int(project->type()), type);
    QCOMPARE(prompt.kinds(), prompts);
    QCOMPARE(prompt.calls.first().title, QStringLiteral("ProjDlg"));
    QVERIFY(!manager.luaState);
}

void TestProjectTemplate::shippedTemplates_data()
{
    // The name as the manager lists it, the type the template has to set, and a section it has to
    // write.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("section");

    QTest::newRow("character") << "Character/Basic character" << int(QProjectType::Character) << "Files";
    QTest::newRow("stage") << "Stage/Basic stage" << int(QProjectType::Stage) << "BGdef";
    QTest::newRow("storyboard") << "Storyboard/Basic storyboard" << int(QProjectType::Storyboard) << "SceneDef";
    QTest::newRow("font") << "Font/Basic font" << int(QProjectType::Font) << "Def";
}

void TestProjectTemplate::shippedTemplates()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, section);
    QTemporaryDir app;
    copyShippedScripts(app.path());
    QScriptManager manager(nullptr, app.path());
    // Checked first so that a renamed or unlisted template fails here and not as a script error.
    QVERIFY(manager.scripts("project").contains(name));
    QProject project(0, false);
    ScriptedPrompt prompt;
    QVERIFY(runProjectTemplate(&manager, name, &project, nullptr));
    // The condition keeps first() off an empty list should the message be evaluated although the
    // check passes.
    QVERIFY2(prompt.calls.isEmpty(), prompt.calls.isEmpty() ? "" : qPrintable(prompt.calls.first().text));
    QCOMPARE(int(project.type()), type);
    // Brings the section hierarchy up to date with what the template wrote before sections are
    // looked up in it.
    project.definitions()->updateHierarchy();
    QVERIFY(project.definitions()->sectionExists(section));
    // The font template is the one that need not have an Info section.
    QVERIFY(project.definitions()->sectionExists("Info") || type == int(QProjectType::Font));
}

void TestProjectTemplate::shippedToolScript()
{
    PARVANE_REQUIRE_TESTDATA(def, "mugen/chars/kfm/kfm.def");
    QTemporaryDir app;
    copyShippedScripts(app.path());
    QScriptManager manager(nullptr, app.path());
    QVERIFY(manager.scripts("tool").contains("Project summary"));
    QProject project(0, false);
    QVERIFY(project.open(def, 0, false, true));
    OneProject projects(&project);
    manager.setProjects(&projects);
    try {
        manager.runScript("tool/Project summary");
        // Running the file only defines main; this call does the work, so the state must stay open
        // in between.
        lua::call<void>(manager.luaState, "main");
    } catch (const std::exception& e) {
        // errorString() reads the Lua stack, so it has to be called before close().
        QFAIL(qPrintable(QString::fromUtf8(e.what()) + " " + manager.errorString()));
    }
    manager.close();
    QStringList rows;
    // The output list is static and keeps its rows after the state is closed.
    for (int i = 0; i < QScriptManager::output.rowCount(); ++i)
        rows << QScriptManager::output.data(QScriptManager::output.index(i)).toString();
    // The fourth row is compared with the project's own count, so that number is not fixed here.
    // Later rows are not checked.
    QCOMPARE(rows.mid(0, 4), (QStringList{"Type: character", "Engine version: 1.0", "Local coordinates: 320x240",
                                          QStringLiteral("State files: %1").arg(project.statesCount())}));
}

void TestProjectTemplate::shippedThrowScript()
{
    QTemporaryDir app;
    copyShippedScripts(app.path());
    QScriptManager manager(nullptr, app.path());
    QVERIFY(manager.scripts("common").contains("Throw"));
    QString states;
    try {
        // Leaves makeThrow in the state. The tables and run() are added to that same state, so it
        // may not be closed before the call below.
        manager.runScript("common/Throw");
        // The two tables the throw dialog builds, made here by Lua.
        QVERIFY(luaL_dostring(manager.luaState,
                              "info = {StateDef = 800, P1AnimStart = 800, P1Anim = 810, P2Anim = 820, "
                              "XVelocity = -3, YVelocity = -6, BindCount = 2} "
                              "binds = {{X = 20, Y = 0, SprPriority = 1}, {X = 25, Y = -10, SprPriority = -1}} "
                              "function run() return makeThrow(info, binds) end") == 0);
        // run() passes the two tables on inside Lua, which lets this call go without arguments.
        states = lua::call<QString>(manager.luaState, "run");
    } catch (const std::exception& e) {
        QFAIL(qPrintable(QString::fromUtf8(e.what()) + " " + manager.errorString()));
    }
    manager.close();
    // The states go up in tens from StateDef = 800. The line breaks in the pattern demand that
    // each header has a line to itself.
    for (const char* section : {"\n[Statedef 800]\n", "\n[Statedef 810]\n", "\n[Statedef 820]\n", "\n[Statedef 830]\n"})
        QVERIFY2(states.contains(section), section);
    QVERIFY(states.contains("p1stateno = 810\n"));
    // The second entry of binds, X = 25 and Y = -10, belongs to animation element 2.
    QVERIFY(states.contains("trigger1 = AnimElem = 2\npos = 25, -10\n"));
    // BindCount is 2, so no third bind may be written.
    QVERIFY(!states.contains("Bind 3"));
    // The velocities -3 and -6 follow at element 3, the one after the two binds.
    QVERIFY(states.contains("trigger1 = AnimElem = 3\nx = -3\ny = -6\n"));
}

// The dialog and its list are widgets and need a QApplication, which this macro creates.
QTEST_MAIN(TestProjectTemplate)
#include "tst_projecttemplate.moc"
