/*
 * Checks how QFileWatcherManager answers a notice that a watched file changed on disk: it asks
 * once and reloads the open copies of that file, leaving out those that wrote it themselves. A
 * copy that saves sets skipNextChange, and the next notice for its file uses the flag up. Some
 * tests call fileChanged directly with WatchedObject, which only logs its reloads. Others use real
 * QSyntaxTextEditor documents and wait for QFileSystemWatcher to deliver. The static watch and
 * unwatch calls act on the manager that init creates, so that manager must exist before an object
 * is watched or a document loads a file.
 */
#include "core/base/qmugenmodel.h"
#include "syntax/qsyntaxprocessor.h"
#include "tests/support/scriptedprompt.h"
#include "texteditor/document/qfilewatchermanager.h"
#include "texteditor/document/qfilewatchobject.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

class WatchedObject : public QFileWatchObject
{
public:
    WatchedObject(const QString& name, const QString& path, QStringList* log)
        : name(name)
        , path(path)
        , log(log)
    {
    }
    QString fileName() override { return path; }
    // Logs the name and the path, as in "A:" followed by the file. One log shared by several
    // objects therefore shows who was reloaded, in which order and with which path.
    void reload(const QString& changed) override { log->append(name + QLatin1Char(':') + changed); }
    bool isModified() override { return modified; }

    QString name;
    QString path;
    // Not owned. It belongs to the test function and must be declared before the objects that
    // write to it.
    QStringList* log;
    bool modified = false;
};

// Runs a hook while the reload question is open, as a user could close a
// project while the box waits.
class HookedPrompt : public ScriptedPrompt
{
public:
    std::function<void()> onQuestion;
    QMessageBox::StandardButton message(Kind kind, QWidget* parent, const QString& title, const QString& text,
                                        QMessageBox::StandardButtons allowed,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // The hook runs before the scripted answer is taken, so what it does happens while the
        // manager is still waiting for the reply.
        if (kind == Question && onQuestion)
            onQuestion();
        return ScriptedPrompt::message(kind, parent, title, text, allowed, defaultButton);
    }
};

// Truncates and rewrites the file in place, so its path keeps naming the same file and the watcher
// does not lose it. A short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Replaces the file by rename, as editors that save safely do.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and renames it over the target in commit, so the
    // watched path ends up naming a different file.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Writes a small command file and opens it in the document, which watches it.
bool openFile(QSyntaxTextEditor& document, const QString& path)
{
    // The file has to be on disk before load, which reads it and has it watched.
    return writeFile(path, "[Command]\r\n") && document.load(path, 0, false);
}

// Counts only questions, so a warning or another message does not disturb the figures.
int questions(const ScriptedPrompt& prompt)
{
    return int(prompt.kinds().count(QStringLiteral("question")));
}

} // namespace

class TestFileWatcherManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void notice_data();
    void notice();
    void emptyNameIsNeitherAddedNorRemoved();
    void watchingTwiceWatchesThePathOnce();
    void unwatchingOneCopyKeepsTheOtherWatched();
    void copyClosedDuringTheQuestionIsNotReloaded();
    void noticeDuringTheQuestionIsNotAskedAgain();

    void outsideChangeIsOfferedOnce();
    void ownSaveIsNotOffered();
    void copyWrittenElsewhereDoesNotHideAChange();
    void saveUnderNewNameMovesTheWatch();
    void fileReplacedByRenameIsWatchedAgain();

private:
    bool waitForNotices(QSignalSpy& spy, int count);

    QMugenModel* m_settings = nullptr;
    QFileWatcherManager* m_manager = nullptr;
    QTemporaryDir* m_dir = nullptr;
};

void TestFileWatcherManager::init()
{
    m_settings = new QMugenModel;
    // The settings are installed and the watcher switched on before the manager is made, so the
    // manager finds them in place from the start.
    QMugenModel::setInstance(m_settings);
    m_settings->value(QStringLiteral("enable_file_watcher")) = true;
    m_manager = new QFileWatcherManager;
    m_dir = new QTemporaryDir;
}

void TestFileWatcherManager::cleanup()
{
    // The manager goes first, while the settings are still installed. The instance pointer is
    // cleared before the settings object is deleted, so it never points at freed memory.
    delete m_manager;
    m_manager = nullptr;
    QMugenModel::setInstance(nullptr);
    delete m_settings;
    delete m_dir;
}

bool TestFileWatcherManager::waitForNotices(QSignalSpy& spy, int count)
{
    // Runs the event loop until the spy has seen count notices, for at most five seconds. The spy
    // counts from its creation, so a test that waits a second time asks for 2, not 1.
    if (!QTest::qWaitFor([&]() { return spy.count() >= count; }, 5000))
        return false;
    // Give a notice that should not come a chance to show up.
    QTest::qWait(150);
    return true;
}

// Copies A and B show one file, C another; the notice is about A's and B's file.
void TestFileWatcherManager::notice_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("exists");
    // Names are given as letters in one string: "AB" means A and B, and an empty string means
    // none. The modified and skippedAfter columns work the same way.
    QTest::addColumn<QString>("skipped");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<int>("asked");
    QTest::addColumn<QStringList>("reloaded");
    QTest::addColumn<QString>("skippedAfter");
    QTest::addColumn<QString>("modified");
    QTest::addColumn<bool>("warned");

    const auto yes = QMessageBox::Yes;
    const auto no = QMessageBox::No;
    // While the setting is off a notice must not use up the flag either, so A still has it
    // afterwards.
    QTest::newRow("setting off: nothing, flags kept") << false << true << "A" << yes << 0 << QStringList() << "A"
                                                      << "A" << false;
    QTest::newRow("file gone: nothing, flags kept") << true << false << "A" << yes << 0 << QStringList() << "A"
                                                    << "" << false;
    QTest::newRow("outside change, yes: both copies in watch order")
        << true << true << "" << yes << 1 << QStringList{"A", "B"} << "" << "" << false;
    QTest::newRow("outside change, no: nothing reloaded")
        << true << true << "" << no << 1 << QStringList() << "" << "" << false;
    // A's flag is set, so A is left out and its flag cleared. B did not write the file, so one
    // question is asked, and after Yes the log holds only B's entry.
    QTest::newRow("A wrote it: only B offered") << true << true << "A" << yes << 1 << QStringList{"B"} << ""
                                                << "" << false;
    // No copy is left to reload, so there is nothing to ask. The flags still have to go, or the
    // next outside change would be missed.
    QTest::newRow("both wrote it: no question, flags cleared")
        << true << true << "AB" << yes << 0 << QStringList() << "" << "" << false;
    // C shows another file, so this notice must not clear its flag. That happens only at a notice
    // for C's own file.
    QTest::newRow("another file's flag is kept for its own notice")
        << true << true << "C" << yes << 1 << QStringList{"A", "B"} << "C" << "" << false;
    QTest::newRow("B has edits: the question says they go")
        << true << true << "" << yes << 1 << QStringList{"A", "B"} << "" << "B" << true;
    QTest::newRow("edits of another file are not told")
        << true << true << "" << no << 1 << QStringList() << "" << "C" << false;
    // A has edits but is not going to be reloaded, so nothing of A's is lost and the question must
    // not warn.
    QTest::newRow("edits of the copy that wrote it are not told")
        << true << true << "A" << yes << 1 << QStringList{"B"} << "" << "A" << false;
}

void TestFileWatcherManager::notice()
{
    QFETCH(bool, enabled);
    QFETCH(bool, exists);
    QFETCH(QString, skipped);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(int, asked);
    QFETCH(QStringList, reloaded);
    QFETCH(QString, skippedAfter);
    QFETCH(QString, modified);
    QFETCH(bool, warned);

    const QString file = m_dir->filePath(QStringLiteral("kfm.cmd"));
    const QString other = m_dir->filePath(QStringLiteral("kfm.cns"));
    QVERIFY(writeFile(other, "x"));
    if (exists)
        QVERIFY(writeFile(file, "x"));
    // init switched the setting on. Changing it here, after the manager was made, shows that it is
    // read at each notice.
    m_settings->value(QStringLiteral("enable_file_watcher")) = enabled;

    QStringList log;
    WatchedObject a(QStringLiteral("A"), file, &log);
    WatchedObject b(QStringLiteral("B"), file, &log);
    WatchedObject c(QStringLiteral("C"), other, &log);
    QList<WatchedObject*> all{&a, &b, &c};
    // Watched in the order A, B, C, which is the order in which the reloads are expected.
    for (WatchedObject* object : all) {
        QFileWatcherManager::watch(object);
        // Set by hand in place of a real save.
        object->skipNextChange = skipped.contains(object->name);
        object->modified = modified.contains(object->name);
    }

    ScriptedPrompt prompt;
    prompt.buttons.enqueue(answer);
    // Called directly, so the result does not depend on when the system reports a change.
    m_manager->fileChanged(file);

    QCOMPARE(questions(prompt), asked);
    if (asked) {
        QCOMPARE(prompt.calls.first().title, QStringLiteral("File modified"));
        QCOMPARE(prompt.calls.first().text,
                 QStringLiteral("The file '%1' has been modified. Do you want to reload all other instances of "
                                "this file now?%2")
                     .arg(file, warned ? QStringLiteral(" The unsaved changes to it will be discarded.") : QString()));
    }
    // Builds the entries that WatchedObject writes, so "A" and "B" become "A:" and "B:", each
    // followed by the path.
    QStringList expectedLog;
    for (const QString& name : reloaded)
        expectedLog << name + QLatin1Char(':') + file;
    QCOMPARE(log, expectedLog);
    QString after;
    for (WatchedObject* object : all) {
        if (object->skipNextChange)
            after += object->name;
    }
    QCOMPARE(after, skippedAfter);
}

void TestFileWatcherManager::emptyNameIsNeitherAddedNorRemoved()
{
    QStringList log;
    WatchedObject object(QStringLiteral("A"), QString(), &log);
    QFileWatcherManager::watch(&object);
    // An object without a file has no path to watch, so it is not even listed.
    QVERIFY(m_manager->objects.isEmpty());
    const QString file = m_dir->filePath(QStringLiteral("a.def"));
    QVERIFY(writeFile(file, "x"));
    WatchedObject named(QStringLiteral("B"), file, &log);
    QFileWatcherManager::watch(&named);
    // Removing an object that was never listed must leave B's entry alone.
    QFileWatcherManager::unwatch(&object);
    QCOMPARE(m_manager->objects.size(), 1);
}

void TestFileWatcherManager::watchingTwiceWatchesThePathOnce()
{
    const QString file = m_dir->filePath(QStringLiteral("a.def"));
    QVERIFY(writeFile(file, "x"));
    QStringList log;
    WatchedObject object(QStringLiteral("A"), file, &log);
    QFileWatcherManager::watch(&object);
    QFileWatcherManager::watch(&object);
    QCOMPARE(m_manager->watcher.files(), QStringList{file});
    // The same object is listed twice while its path is watched once. A single unwatch then has to
    // remove both entries, or the list would keep a pointer to an object that may be gone.
    QCOMPARE(m_manager->objects.size(), 2);
    QFileWatcherManager::unwatch(&object);
    QVERIFY(m_manager->objects.isEmpty());
    QVERIFY(m_manager->watcher.files().isEmpty());
}

// Closing one of two copies must not leave the other one unwatched.
void TestFileWatcherManager::unwatchingOneCopyKeepsTheOtherWatched()
{
    const QString file = m_dir->filePath(QStringLiteral("a.def"));
    QVERIFY(writeFile(file, "x"));
    QStringList log;
    WatchedObject a(QStringLiteral("A"), file, &log);
    WatchedObject b(QStringLiteral("B"), file, &log);
    QFileWatcherManager::watch(&a);
    QFileWatcherManager::watch(&b);
    QFileWatcherManager::unwatch(&a);
    // The path may be dropped only when no listed object shows it any more.
    QCOMPARE(m_manager->watcher.files(), QStringList{file});

    ScriptedPrompt prompt;
    prompt.buttons.enqueue(QMessageBox::Yes);
    QSignalSpy notices(&m_manager->watcher, &QFileSystemWatcher::fileChanged);
    QVERIFY(writeFile(file, "changed"));
    QVERIFY(waitForNotices(notices, 1));
    // Only B is reloaded. A still exists but is no longer listed.
    QCOMPARE(log, QStringList{QStringLiteral("B:") + file});

    QFileWatcherManager::unwatch(&b);
    QVERIFY(m_manager->watcher.files().isEmpty());
}

void TestFileWatcherManager::copyClosedDuringTheQuestionIsNotReloaded()
{
    const QString file = m_dir->filePath(QStringLiteral("a.def"));
    QVERIFY(writeFile(file, "x"));
    QStringList log;
    WatchedObject a(QStringLiteral("A"), file, &log);
    // On the heap, so that the hook can destroy it in the middle of the notice.
    auto* b = new WatchedObject(QStringLiteral("B"), file, &log);
    QFileWatcherManager::watch(&a);
    QFileWatcherManager::watch(b);

    HookedPrompt prompt;
    prompt.buttons.enqueue(QMessageBox::Yes);
    prompt.onQuestion = [&]() {
        // Taken off the list before it is deleted. The manager must look at the list again after
        // the answer, because a pointer collected before the question would now be dangling.
        QFileWatcherManager::unwatch(b);
        delete b;
    };
    m_manager->fileChanged(file);
    QCOMPARE(log, QStringList{QStringLiteral("A:") + file});
}

void TestFileWatcherManager::noticeDuringTheQuestionIsNotAskedAgain()
{
    const QString file = m_dir->filePath(QStringLiteral("a.def"));
    QVERIFY(writeFile(file, "x"));
    QStringList log;
    WatchedObject a(QStringLiteral("A"), file, &log);
    QFileWatcherManager::watch(&a);

    HookedPrompt prompt;
    // One answer for each expected question. The notice nested in the first question must not take
    // the second answer.
    prompt.buttons << QMessageBox::Yes << QMessageBox::Yes;
    // Only the first question sends a nested notice. At the second the counter is already 1, so
    // the hook does nothing.
    int nested = 0;
    prompt.onQuestion = [&]() {
        // The question's own event loop delivers further notices of the file.
        if (nested++ == 0)
            m_manager->fileChanged(file);
    };
    // The outer call asks, the nested call returns without asking, and A is reloaded once.
    m_manager->fileChanged(file);
    QCOMPARE(questions(prompt), 1);
    QCOMPARE(log, QStringList{QStringLiteral("A:") + file});

    // Once answered, the next change is asked again.
    m_manager->fileChanged(file);
    QCOMPARE(questions(prompt), 2);
}

void TestFileWatcherManager::outsideChangeIsOfferedOnce()
{
    const QString file = m_dir->filePath(QStringLiteral("kfm.cmd"));
    QVERIFY(writeFile(file, "[Command]\r\nname = \"a\"\r\n"));
    QSyntaxTextEditor first(QSyntaxProcessor::DefaultVersion, true);
    QSyntaxTextEditor second(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(first.load(file, 0, false));
    QVERIFY(second.load(file, 0, false));

    ScriptedPrompt prompt;
    // A single answer covers both documents, since the question is asked for the file and not for
    // each copy.
    prompt.buttons.enqueue(QMessageBox::Yes);
    QSignalSpy notices(&m_manager->watcher, &QFileSystemWatcher::fileChanged);
    QVERIFY(writeFile(file, "[Command]\r\nname = \"b\"\r\n"));
    QVERIFY(waitForNotices(notices, 1));
    QCOMPARE(questions(prompt), 1);
    // The documents hold plain newlines, whatever line ends the file has.
    QCOMPARE(first.text(), QStringLiteral("[Command]\nname = \"b\"\n"));
    QCOMPARE(second.text(), QStringLiteral("[Command]\nname = \"b\"\n"));
    QCOMPARE(first.fileName(), file);
}

void TestFileWatcherManager::ownSaveIsNotOffered()
{
    const QString file = m_dir->filePath(QStringLiteral("kfm.cmd"));
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(openFile(document, file));

    ScriptedPrompt prompt;
    QSignalSpy notices(&m_manager->watcher, &QFileSystemWatcher::fileChanged);
    // A new cursor stands at position 0, so the line goes in at the top and the document has a
    // change to save.
    QTextCursor(document.document).insertText(QStringLiteral("; mine\n"));
    QVERIFY(document.save());
    // The flag is set by save and stays until the watcher's notice arrives through the event loop,
    // which has not run yet.
    QVERIFY(document.skipNextChange);
    QVERIFY(waitForNotices(notices, 1));
    QCOMPARE(questions(prompt), 0);
    QVERIFY(!document.skipNextChange);

    // The save leaves the file watched: the next outside change is offered.
    QVERIFY(writeFile(file, "[Command]\r\nname = \"outside\"\r\n"));
    // The spy has already counted the notice of the save, so the outside change makes it 2.
    QVERIFY(waitForNotices(notices, 2));
    QCOMPARE(questions(prompt), 1);
}

void TestFileWatcherManager::copyWrittenElsewhereDoesNotHideAChange()
{
    const QString file = m_dir->filePath(QStringLiteral("kfm.cmd"));
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(openFile(document, file));

    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("backup")));
    // The last argument asks for a copy: the document keeps its own file name. No notice for that
    // file will follow.
    QVERIFY(document.saveToFile(m_dir->filePath(QStringLiteral("backup/kfm.cmd")), false, true));
    // With the flag set here, the outside change below would be taken for the document's own and
    // dropped.
    QVERIFY(!document.skipNextChange);

    ScriptedPrompt prompt;
    QSignalSpy notices(&m_manager->watcher, &QFileSystemWatcher::fileChanged);
    QVERIFY(writeFile(file, "[Command]\r\nname = \"outside\"\r\n"));
    QVERIFY(waitForNotices(notices, 1));
    QCOMPARE(questions(prompt), 1);
}

void TestFileWatcherManager::saveUnderNewNameMovesTheWatch()
{
    const QString oldFile = m_dir->filePath(QStringLiteral("kfm.cmd"));
    const QString newFile = m_dir->filePath(QStringLiteral("renamed.cmd"));
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(openFile(document, oldFile));

    QVERIFY(document.saveToFile(newFile, false, false));
    QCOMPARE(document.fileName(), newFile);
    // The old path has to leave the watcher as the new one enters it.
    QCOMPARE(m_manager->watcher.files(), QStringList{newFile});
    QVERIFY(!document.skipNextChange);

    ScriptedPrompt prompt;
    QSignalSpy notices(&m_manager->watcher, &QFileSystemWatcher::fileChanged);
    // The old file is written first. If it were still watched, there would be two notices below
    // instead of one.
    QVERIFY(writeFile(oldFile, "[Command]\r\nname = \"old\"\r\n"));
    QVERIFY(writeFile(newFile, "[Command]\r\nname = \"new\"\r\n"));
    QVERIFY(waitForNotices(notices, 1));
    QCOMPARE(notices.count(), 1);
    // The first argument of the signal is the path of the changed file.
    QCOMPARE(notices.first().first().toString(), newFile);
    QCOMPARE(questions(prompt), 1);
}

void TestFileWatcherManager::fileReplacedByRenameIsWatchedAgain()
{
    const QString file = m_dir->filePath(QStringLiteral("kfm.cmd"));
    QSyntaxTextEditor document(QSyntaxProcessor::DefaultVersion, true);
    QVERIFY(openFile(document, file));

    ScriptedPrompt prompt;
    prompt.buttons << QMessageBox::Yes << QMessageBox::Yes;
    QSignalSpy notices(&m_manager->watcher, &QFileSystemWatcher::fileChanged);
    QVERIFY(replaceFile(file, "[Command]\r\nname = \"1\"\r\n"));
    QVERIFY(waitForNotices(notices, 1));
    // QFileSystemWatcher stops watching a path whose file was removed or replaced, so the manager
    // has to add it again after the notice.
    QCOMPARE(m_manager->watcher.files(), QStringList{file});
    // The second replacement is noticed only if the path really was added again.
    QVERIFY(replaceFile(file, "[Command]\r\nname = \"2\"\r\n"));
    QVERIFY(waitForNotices(notices, 2));
    QCOMPARE(questions(prompt), 2);
    QCOMPARE(document.text(), QStringLiteral("[Command]\nname = \"2\"\n"));
}

QTEST_MAIN(TestFileWatcherManager)
#include "tst_filewatchermanager.moc"
