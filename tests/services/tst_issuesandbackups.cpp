// The issue list and Load backup in the whole main window, on a copy of the
// sample character: a load with problems brings up the issue list, a double
// click on a located message reaches the controller, and a chosen backup is
// read back into the project in place. Run with the argument "screenshot"
// under Xvfb to write "issues_preview.png" and "backups_preview.png" into
// the working folder.

#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "app/mainwindow.h"
#include "editors/text/qtextworkspace.h"
#include "texteditor/editor/qtexteditor.h"
#include "project/qproject.h"
#include "services/bakdlg.h"
#include "services/errordlg.h"
#include "tests/support/fixturefiles.h"
#include "tests/interface/recordingcomponents.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QListView>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>
#include <memory>

namespace {
// Puts text in place of line (counted from 1) of the file, or after its last line.
bool replaceLine(const QString& path, int line, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    if (line <= lines.size())
        lines[line - 1] = text + '\r';
    else
        lines.append(text);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(lines.join('\n')) > 0;
}

QStringList backupFolders(const QString& projectFolder)
{
    return QDir(projectFolder + QStringLiteral("/backup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

// The events a double click brings in Qt 6: a second press, then the double click.
void doubleClick(QWidget* widget, const QPoint& point)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
    const QPointF global = widget->mapToGlobal(QPointF(point));
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(point), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point);
}

// The backup chooser, answered with its first row.
int chooseFirstBackup(QDialog* chooser)
{
    auto* list = chooser->findChild<QListView*>(QStringLiteral("listView"));
    list->setCurrentIndex(list->model()->index(0, 0));
    return int(QDialog::Accepted);
}

QStringList g_locations;
bool recordLocation(QObject*, const QString& file, quint32 line)
{
    g_locations << QStringLiteral("%1:%2").arg(file).arg(line);
    return true;
}
}  // namespace

class TstIssuesAndBackups : public QObject, WindowFixture
{
    Q_OBJECT
    QStringList log;
    QInterface* controller() { return QInterface::instance(); }
    ErrorDlg* issues() { return window->findChild<ErrorDlg*>(); }
    QAction2* action(const char* key) { return controller()->actions()->find(QLatin1String(key)); }
    // A copy of the sample character, with a backup made as it opens.
    QString openCharacterCopy(const QString& kfm)
    {
        const QString copy = folder->file(QStringLiteral("kfm"));
        if (!copyFolder(QFileInfo(kfm).absolutePath(), copy))
            return QString();
        window = std::make_unique<MainWindow>();
        QMugenModel::instance()->value(QStringLiteral("backup_onload")) = true;
        controller()->openProject(copy + QStringLiteral("/kfm.def"));
        return copy;
    }

private slots:
    void init()
    {
        folder = std::make_unique<TempAppFolder>();
        log.clear();
        g_locations.clear();
    }
    void cleanup()
    {
        reset();
    }

    void toolWindowsInPlace();
    void loadBackupRestoresText_data();
    void loadBackupRestoresText();
    void unreadableBackupLeavesProject();
    void linkedBackupFolderRefused();
    void createBackupTellsWhere();
    void issueListReachesLocation_data();
    void issueListReachesLocation();
    void realContentOpensClean_data();
    void realContentOpensClean();
    void screenshot();
};

void TstIssuesAndBackups::toolWindowsInPlace()
{
    window = std::make_unique<MainWindow>();
    ErrorDlg* list = issues();
    QVERIFY(list);
    QVERIFY(!list->isVisible());
    QVERIFY(action("view_issues")->isEnabled());
    action("view_issues")->trigger();
    QVERIFY(list->isVisible());
    // It shows the current project's messages.
    auto* view = list->findChild<QListView*>(QStringLiteral("listView"));
    QCOMPARE(view->model(), static_cast<QAbstractItemModel*>(&controller()->project()->messages));
    // The start-up project was never saved: it has no backups to load.
    QVERIFY(!action("file_load_backup")->isEnabled());
}

void TstIssuesAndBackups::loadBackupRestoresText_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    QTest::newRow("changes discarded") << int(QMessageBox::Yes) << true;
    QTest::newRow("changes kept") << int(QMessageBox::No) << false;
}

void TstIssuesAndBackups::loadBackupRestoresText()
{
    QFETCH(int, answer);
    QFETCH(bool, restored);
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString copy = openCharacterCopy(kfm);
    QVERIFY(!copy.isEmpty());
    // The states editor holds the change and asks about it; it shows the changed document.
    controller()->setCurrentEditor(MainEditor::States);
    QProject* project = controller()->project();
    QCOMPARE(backupFolders(copy).size(), 1);
    const int states = project->statesCount();
    QVERIFY(states > 0);
    QSyntaxTextEditor* cns = project->states(0);
    const QString ownPath = cns->fileName();
    const QString original = cns->text();
    QTextCursor cursor(cns->document->findBlockByNumber(10));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("; changed"));
    QVERIFY(project->states(0)->text() != original);

    QVERIFY(action("file_load_backup")->isEnabled());
    ScriptedPrompt prompt;
    prompt.dialogs << chooseFirstBackup;
    prompt.buttons << QMessageBox::StandardButton(answer);
    action("file_load_backup")->trigger();
    QCOMPARE(prompt.kinds(), (QStringList{"exec", "question"}));
    QCOMPARE(prompt.calls.first().title, QStringLiteral("BakDlg"));

    // In place: the same project in the same single tab, its parts not doubled.
    QCOMPARE(controller()->project(), project);
    QCOMPARE(controller()->projectTabs()->count(), 1);
    QCOMPARE(project->statesCount(), states);
    QCOMPARE(project->states(0)->text() == original, restored);
    // Loading makes no new backup, and the parts keep their own files.
    QCOMPARE(backupFolders(copy).size(), 1);
    QCOMPARE(project->definitions()->fileName(), copy + QStringLiteral("/kfm.def"));
    QCOMPARE(project->states(0)->fileName(), ownPath);
    // The states editor shows the document that is there now.
    auto* page = qobject_cast<QTextWorkspace*>(controller()->workspace(Workspace::Text));
    QCOMPARE(page->editor->document(), project->states(0)->document);
}

void TstIssuesAndBackups::unreadableBackupLeavesProject()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString copy = openCharacterCopy(kfm);
    QVERIFY(!copy.isEmpty());
    const QString backup = copy + QStringLiteral("/backup/") + backupFolders(copy).value(0);
    QVERIFY(QFile::remove(backup + QStringLiteral("/kfm.def")));
    QProject* project = controller()->project();
    const int messages = project->messages.rowCount();
    const QString text = project->definitions()->text();

    ScriptedPrompt prompt;
    prompt.dialogs << chooseFirstBackup;
    action("file_load_backup")->trigger();
    // One warning naming the file; nothing read, nothing added to the list.
    QCOMPARE(prompt.kinds(), (QStringList{"exec", "warning"}));
    QVERIFY(prompt.calls.at(1).text.contains(QDir::toNativeSeparators(backup + QStringLiteral("/kfm.def"))));
    QCOMPARE(project->messages.rowCount(), messages);
    QCOMPARE(project->definitions()->text(), text);

    // Cancelling the chooser reads nothing and asks nothing more.
    prompt.calls.clear();
    prompt.dialogs << [](QDialog*) { return int(QDialog::Rejected); };
    action("file_load_backup")->trigger();
    QCOMPARE(prompt.kinds(), QStringList{"exec"});
}

// A "backup" folder that is a link to elsewhere is not listed: its dated
// folders would become the project's parts.
void TstIssuesAndBackups::linkedBackupFolderRefused()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString copy = openCharacterCopy(kfm);
    QVERIFY(!copy.isEmpty());
    const QString outside = folder->file(QStringLiteral("elsewhere"));
    QVERIFY(QDir().rename(copy + QStringLiteral("/backup"), outside));
    QVERIFY(QFile::link(outside, copy + QStringLiteral("/backup")));
    const QString dated = outside + QLatin1Char('/') + QDir(outside).entryList(QDir::Dirs | QDir::NoDotAndDotDot).value(0);
    QVERIFY(replaceLine(dated + QStringLiteral("/kfm.def"), 3, "name = \"Outside\""));
    QProject* project = controller()->project();
    const QString text = project->definitions()->text();

    ScriptedPrompt prompt;
    prompt.dialogs << chooseFirstBackup;
    action("file_load_backup")->trigger();
    QCOMPARE(prompt.kinds(), QStringList{"warning"});
    QCOMPARE(prompt.calls.last().title, QStringLiteral("Load backup"));
    QCOMPARE(prompt.calls.last().text,
             QStringLiteral("The backup folder %1 is a link or leads outside the project folder: no backup was "
                            "loaded.")
                 .arg(QDir::toNativeSeparators(copy + QStringLiteral("/backup"))));
    QCOMPARE(project->definitions()->text(), text);
    QVERIFY(!project->definitions()->document->isModified());
}

void TstIssuesAndBackups::createBackupTellsWhere()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString copy = openCharacterCopy(kfm);
    QVERIFY(!copy.isEmpty());
    const QStringList before = backupFolders(copy);
    // The open may have counted the sample's warnings there.
    window->statusBar()->clearMessage();

    ScriptedPrompt prompt;
    action("file_backup")->trigger();
    QVERIFY(prompt.calls.isEmpty());
    QStringList made = backupFolders(copy);
    for (const QString& old : before)
        made.removeOne(old);
    QCOMPARE(made.size(), 1);
    const QString folder = copy + QStringLiteral("/backup/") + made.first();
    QVERIFY(QFileInfo(folder + QStringLiteral("/kfm.def")).isFile());
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Backup created in %1").arg(QDir::toNativeSeparators(folder)));
}

void TstIssuesAndBackups::issueListReachesLocation_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("broken");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("text");
    // A character's actions are read from its AIR file: no editor takes it yet.
    // A frame line: a broken box line would be told on its section's header.
    QTest::newRow("character, kfm.air") << "mugen/chars/kfm/kfm.def" << "kfm.air" << 10
                                        << QByteArray("0,0, 0,0, @@@");
    // A stage's actions are read from the definition file itself: the
    // definitions editor shows the line.
    QTest::newRow("stage, kfm.def") << "mugen/stages/kfm.def" << "kfm.def" << 347
                                    << QByteArray("[Begin Action 9]\r\n@@@ broken\r");
}

void TstIssuesAndBackups::issueListReachesLocation()
{
    QFETCH(QString, source);
    QFETCH(QString, broken);
    QFETCH(int, line);
    QFETCH(QByteArray, text);
    const QString definition = testDataPath(source);
    if (definition.isNull())
        QSKIP("real engine files absent");
    const QString copy = folder->file(QStringLiteral("copy"));
    QVERIFY(copyFolder(QFileInfo(definition).absolutePath(), copy));
    QVERIFY(replaceLine(copy + QLatin1Char('/') + broken, line, text));

    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QObject owner;
    controller()->addLocationHandler(&owner, recordLocation);
    controller()->openProject(copy + QLatin1Char('/') + QFileInfo(definition).fileName());

    // A load with problems brings the list up, showing this project's messages.
    ErrorDlg* list = issues();
    QVERIFY(list->isVisible());
    auto* view = list->findChild<QListView*>(QStringLiteral("listView"));
    QCOMPARE(view->model(), static_cast<QAbstractItemModel*>(&controller()->project()->messages));
    const QString prefix = broken + QLatin1Char('(');
    QModelIndex located;
    for (int row = 0; row < view->model()->rowCount() && !located.isValid(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        if (index.data().toString().startsWith(prefix))
            located = index;
    }
    QVERIFY2(located.isValid(), "no message names the broken file");
    const QString message = located.data().toString();
    const int number = message.mid(prefix.size(), message.indexOf(QLatin1Char(')')) - prefix.size()).toInt();
    QVERIFY(number >= line);

    QVERIFY(QTest::qWaitForWindowExposed(list));
    view->scrollTo(located);
    doubleClick(view->viewport(), view->visualRect(located).center());
    if (broken.endsWith(QLatin1String(".def"))) {
        QVERIFY(g_locations.isEmpty());
        QCOMPARE(controller()->currentEditorId(), int(MainEditor::Definitions));
        auto* page = qobject_cast<QTextWorkspace*>(controller()->workspace(Workspace::Text));
        QCOMPARE(page->editor->document(), controller()->project()->definitions()->document);
        QCOMPARE(page->editor->textCursor().blockNumber(), number - 1);
    } else {
        QCOMPARE(g_locations, QStringList{QStringLiteral("%1:%2").arg(broken).arg(number - 1)});
    }
}

void TstIssuesAndBackups::realContentOpensClean_data()
{
    QTest::addColumn<QString>("definition"); // below the engine folder
    QTest::newRow("sample character") << "chars/kfm/kfm.def";
    QTest::newRow("intro storyboard") << "chars/kfm/intro.def";
    QTest::newRow("ending storyboard") << "chars/kfm/ending.def";
    QTest::newRow("stage kfm") << "stages/kfm.def";
    QTest::newRow("stage stage0") << "stages/stage0.def";
    QTest::newRow("font") << "font/f-4x6.def";
}

void TstIssuesAndBackups::realContentOpensClean()
{
    QFETCH(QString, definition);
    const QString source = testDataPath(QStringLiteral("mugen/") + definition);
    if (source.isNull())
        QSKIP("real engine files absent");
    // The vocabulary the texts are checked with, as the program ships it.
    for (const char* entry : WindowData)
        QVERIFY(folder->copyData(QLatin1String(entry)));
    // The engine's own tree, so the common states are where the engine finds them.
    const QString engine = folder->file(QStringLiteral("mugen"));
    for (const char* part : {"chars/kfm", "data", "stages", "font"})
        QVERIFY(copyFolder(testDataPath(QStringLiteral("mugen/") + QLatin1String(part)),
                           engine + QLatin1Char('/') + QLatin1String(part)));
    window = std::make_unique<MainWindow>();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QString path = engine + QLatin1Char('/') + definition;
    controller()->openProject(path);
    // The project is in its tab only once every part has been read and told.
    QTRY_VERIFY(controller()->project() && controller()->project()->definitions()->fileName() == path);

    const QMessages& messages = controller()->project()->messages;
    const QImage error = QIcon(QStringLiteral(":/imgs/Imgs/error.png")).pixmap(16).toImage();
    QStringList problems;
    for (int row = 0; row < messages.rowCount(); ++row) {
        const QModelIndex index = messages.index(row);
        if (messages.data(index, Qt::DecorationRole).value<QIcon>().pixmap(16).toImage() == error)
            problems << messages.data(index).toString();
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QVERIFY2(messages.problems == 0, qPrintable(QStringLiteral("%1 warnings").arg(messages.problems)));
    QVERIFY(!issues()->isVisible());
}

void TstIssuesAndBackups::screenshot()
{
    if (!QCoreApplication::arguments().contains(QStringLiteral("screenshot")))
        QSKIP("writes the previews only when asked: run with the argument \"screenshot\"");
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString copy = folder->file(QStringLiteral("kfm"));
    QVERIFY(copyFolder(QFileInfo(kfm).absolutePath(), copy));
    QVERIFY(replaceLine(copy + QStringLiteral("/kfm.air"), 8, "0,0, 0,0, @@@"));
    QVERIFY(replaceLine(copy + QStringLiteral("/kfm.air"), 30, "Clsn2[0] = -13, 0, 16"));
    // Two earlier backups beside the one the load makes.
    for (const char* stamp : {"02-03-2012 10-0-0 pm", "15-01-2012 9-0-0 am"})
        QVERIFY(copyFolder(copy, copy + QStringLiteral("/backup/") + QLatin1String(stamp)));
    window = std::make_unique<MainWindow>();
    QMugenModel::instance()->value(QStringLiteral("backup_onload")) = true;
    window->resize(1000, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    controller()->openProject(copy + QStringLiteral("/kfm.def"));
    ErrorDlg* list = issues();
    QVERIFY(QTest::qWaitForWindowExposed(list));
    list->resize(560, 300);
    QTest::qWait(200);
    const QString issuesShot = QDir::current().absoluteFilePath(QStringLiteral("issues_preview.png"));
    QVERIFY(list->grab().save(issuesShot));
    qInfo("screenshot written to %s", qPrintable(issuesShot));

    BakDlg chooser(window.get(), controller()->project()->definitions()->fileName());
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    auto* view = chooser.findChild<QListView*>(QStringLiteral("listView"));
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::qWait(200);
    const QString backupsShot = QDir::current().absoluteFilePath(QStringLiteral("backups_preview.png"));
    QVERIFY(chooser.grab().save(backupsShot));
    qInfo("screenshot written to %s", qPrintable(backupsShot));
}

QTEST_MAIN(TstIssuesAndBackups)
#include "tst_issuesandbackups.moc"
