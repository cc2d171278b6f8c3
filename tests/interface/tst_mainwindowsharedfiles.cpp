// Two projects open in the whole main window that share one file, as authors
// keep variant definitions side by side (an AI or palette variant naming the
// same commands, states, animations, sounds and sprites): a Save never
// writes over what the other project saved without asking, and with the
// file watcher on, one project's save is offered to the other, whatever the
// watcher's state at the earlier saves.

#include "app/mainwindow.h"
#include "core/base/qmugenmodel.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "media/animations/qanimations.h"
#include "media/sounds/qsounds.h"
#include "project/qproject.h"
#include "sprites/qsprites.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qfilewatchermanager.h"
#include "texteditor/document/qsyntaxtexteditor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>

class TstMainWindowSharedFiles : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QAction2* action(const char* key) { return controller()->actions()->find(QLatin1String(key)); }
    QProject* first = nullptr;  // kfm.def
    QProject* second = nullptr; // kfm-ai.def beside it, naming the same files

    // The sample character's copy and a second definition beside it, both open.
    bool openBoth()
    {
        const QString kfm = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
        if (kfm.isNull() || !prepare())
            return false;
        const QString definition = copyProject(kfm, QStringLiteral("kfm"));
        const QString variant = QFileInfo(definition).absolutePath() + QStringLiteral("/kfm-ai.def");
        if (definition.isEmpty())
            return false;
        writeFile(variant, readFile(definition));
        start();
        showWindow();
        QMugenModel::instance()->value(QStringLiteral("backup_onload")) = false;
        controller()->openProject(definition);
        controller()->openProject(variant);
        if (controller()->projects().size() != 2)
            return false;
        first = controller()->projects().at(0);
        second = controller()->projects().at(1);
        return first->definitions()->fileName() == definition && second->definitions()->fileName() == variant;
    }
    // The state document of kfm.cns and its place.
    static int kfmStates(QProject* project)
    {
        for (int i = 0; i < project->statesCount(); ++i) {
            if (project->states(i)->fileName().endsWith(QLatin1String("/kfm.cns")))
                return i;
        }
        return -1;
    }
    // An edit of the part; a larger n changes more.
    static void change(QProject* project, QProjectFile kind, int n)
    {
        const auto type = [n](QSyntaxTextEditor* text) {
            QTextCursor end(text->document);
            end.movePosition(QTextCursor::End);
            end.insertText(QStringLiteral("\n; edit %1").arg(n));
        };
        for (int i = 0; i < n; ++i) {
            switch (kind) {
            case QProjectFile::Commands:
                if (i == 0)
                    type(project->commands());
                break;
            case QProjectFile::States:
                if (i == 0)
                    type(project->states(kfmStates(project)));
                break;
            case QProjectFile::Animations:
                project->animations.appendAction();
                break;
            case QProjectFile::Sounds:
                project->sounds.duplicate(0);
                break;
            case QProjectFile::Sprites: {
                SpriteInfo info = project->sprites.info(0);
                info.x = qint16(info.x + 7);
                project->sprites.changeInfo(0, info);
                break;
            }
            default:
                break;
            }
        }
    }
    // What the part holds, to compare two projects by.
    static QString content(QProject* project, QProjectFile kind)
    {
        switch (kind) {
        case QProjectFile::Commands:
            return project->commands()->text();
        case QProjectFile::States:
            return project->states(kfmStates(project))->text();
        case QProjectFile::Animations:
            return QString::number(project->animations.count());
        case QProjectFile::Sounds:
            return QString::number(project->sounds.count());
        case QProjectFile::Sprites:
            return QString::number(project->sprites.info(0).x);
        default:
            return QString();
        }
    }
    static int indexOf(QProject* project, QProjectFile kind)
    {
        return kind == QProjectFile::States ? kfmStates(project) : 0;
    }
    // Tools > Options: the file watcher on or off, applied, the dialog closed.
    void switchWatcher(bool on)
    {
        prompt->dialogs << [on](QDialog* dialog) {
            auto* watcher = dialog->findChild<QCheckBox*>(QStringLiteral("fileW"));
            if (!watcher)
                return int(QDialog::Rejected);
            watcher->setChecked(on);
            dialog->findChild<QPushButton*>(QStringLiteral("pushButton_2"))->click(); // "Apply"
            dialog->findChild<QPushButton*>(QStringLiteral("pushButton"))->click();   // "Close"
            return dialog->result();
        };
        action("tools_options")->trigger();
    }

private slots:
    void cleanup()
    {
        first = second = nullptr;
        reset();
    }

    void sharedFileNeverWrittenOver_data();
    void sharedFileNeverWrittenOver();
    void sharedSaveReachesTheOtherProject_data();
    void sharedSaveReachesTheOtherProject();
};

void TstMainWindowSharedFiles::sharedFileNeverWrittenOver_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("answer");
    const int yes = QMessageBox::Yes, no = QMessageBox::No, cancel = QMessageBox::Cancel;
    QTest::newRow("commands, Cancel") << int(QProjectFile::Commands) << cancel;
    QTest::newRow("commands, No: written over") << int(QProjectFile::Commands) << no;
    QTest::newRow("commands, Yes: reloaded") << int(QProjectFile::Commands) << yes;
    QTest::newRow("states, Cancel") << int(QProjectFile::States) << cancel;
    QTest::newRow("states, Yes: reloaded") << int(QProjectFile::States) << yes;
    QTest::newRow("animations, Cancel") << int(QProjectFile::Animations) << cancel;
    QTest::newRow("animations, No: written over") << int(QProjectFile::Animations) << no;
    QTest::newRow("sounds, Cancel") << int(QProjectFile::Sounds) << cancel;
    QTest::newRow("sounds, Yes: reloaded") << int(QProjectFile::Sounds) << yes;
    QTest::newRow("sprites, Cancel") << int(QProjectFile::Sprites) << cancel;
    QTest::newRow("sprites, No: written over") << int(QProjectFile::Sprites) << no;
    QTest::newRow("sprites, Yes: reloaded") << int(QProjectFile::Sprites) << yes;
}

// The second project saves a part both name; the first, with edits of its
// own, is asked before its Save writes over that file: Cancel saves nothing,
// No writes its version, Yes reads the file again.
void TstMainWindowSharedFiles::sharedFileNeverWrittenOver()
{
    QFETCH(int, kind);
    QFETCH(int, answer);
    const QProjectFile part = QProjectFile(kind);
    if (!openBoth())
        QSKIP("the sample character is not in the test data");
    const QString file = first->partFile(part, indexOf(first, part));
    QCOMPARE(second->partFile(part, indexOf(second, part)), file);

    controller()->setCurrentProject(second);
    change(second, part, 1);
    prompt->calls.clear();
    action("file_save")->trigger();
    QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
    QVERIFY(!second->partModified(part, indexOf(second, part)));
    const QByteArray saved = readFile(file);

    controller()->setCurrentProject(first);
    change(first, part, 2);
    prompt->buttons << QMessageBox::StandardButton(answer);
    action("file_save")->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"question"});
    QCOMPARE(prompt->calls.first().text,
             QStringLiteral("These files changed on disk since this project last read or wrote them:\n%1\nDo you "
                            "want to read them again? Choose Yes to reload them, which drops this project's unsaved "
                            "changes to them, No to write over them, or Cancel to stop saving.")
                 .arg(QFileInfo(file).fileName()));
    QCOMPARE(prompt->calls.first().defaultButton, QMessageBox::Cancel);
    const bool modified = first->partModified(part, indexOf(first, part));
    switch (answer) {
    case QMessageBox::Cancel:
        QCOMPARE(readFile(file), saved);
        QVERIFY(modified);
        break;
    case QMessageBox::No:
        QVERIFY(readFile(file) != saved);
        QVERIFY(!modified);
        break;
    default:
        QCOMPARE(readFile(file), saved);
        QVERIFY(!modified);
        QCOMPARE(content(first, part), content(second, part));
        break;
    }
    // Asked once: what the first project wrote or read is its own now.
    if (answer != QMessageBox::Cancel) {
        change(first, part, 1);
        prompt->calls.clear();
        action("file_save")->trigger();
        QVERIFY2(prompt->calls.isEmpty(), qPrintable(prompt->kinds().join(", ")));
    }
}

void TstMainWindowSharedFiles::sharedSaveReachesTheOtherProject_data()
{
    QTest::addColumn<bool>("offBeforeTheNotice");
    QTest::newRow("watcher off at the first save") << false;
    QTest::newRow("watcher switched off before that save's notice") << true;
}

// The first project saves the commands (with the watcher off, or on but
// switched off before the notice came); the watcher is switched on; the
// second project's save of the same file is offered to the first.
void TstMainWindowSharedFiles::sharedSaveReachesTheOtherProject()
{
    QFETCH(bool, offBeforeTheNotice);
    if (!openBoth())
        QSKIP("the sample character is not in the test data");
    const QString file = first->commands()->fileName();
    QSignalSpy notices(&QFileWatcherManager::instance()->watcher, &QFileSystemWatcher::fileChanged);
    if (offBeforeTheNotice)
        switchWatcher(true);

    controller()->setCurrentProject(first);
    change(first, QProjectFile::Commands, 1);
    action("file_save")->trigger();
    if (offBeforeTheNotice)
        switchWatcher(false);
    // Both files of that save have told their change before the watcher comes on.
    const auto noticed = [&](const QString& path) {
        return std::any_of(notices.cbegin(), notices.cend(),
                           [&](const QList<QVariant>& notice) { return notice.first().toString() == path; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(noticed(file) && noticed(first->definitions()->fileName()), 5000);
    switchWatcher(true);
    prompt->calls.clear();

    // The second project, told nothing of that save, is asked before writing
    // over it; its own save is then offered to the first.
    controller()->setCurrentProject(second);
    change(second, QProjectFile::Commands, 2);
    prompt->buttons << QMessageBox::No << QMessageBox::Yes;
    action("file_save")->trigger();
    QCOMPARE(prompt->kinds(), QStringList{"question"});
    QVERIFY(prompt->calls.first().text.startsWith(QLatin1String("These files changed on disk")));
    QTRY_VERIFY_WITH_TIMEOUT(prompt->calls.size() == 2, 5000);
    QCOMPARE(prompt->calls.last().title, QStringLiteral("File modified"));
    QCOMPARE(prompt->calls.last().text,
             QStringLiteral("The file '%1' has been modified. Do you want to reload all other instances of this "
                            "file now?")
                 .arg(file));
    QCOMPARE(first->commands()->text(), second->commands()->text());
    QVERIFY(!first->commands()->document->isModified());
}

QTEST_MAIN(TstMainWindowSharedFiles)
#include "tst_mainwindowsharedfiles.moc"
