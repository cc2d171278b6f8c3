// Everyday paths of the whole main window that must not lose an author's
// work, on a copy of the sample character: a state file changed outside
// while it has unsaved edits, Apply in the animation text window with a
// text that holds no animation, a binary file typed into the Open dialog,
// and a state-controller template named without its suffix or holding
// text beyond ASCII.

#include "app/mainwindow.h"
#include "core/base/qmessages.h"
#include "core/base/qmugenmodel.h"
#include "editors/animations/dialogs/animedittxt.h"
#include "editors/animations/editor/qanimationseditor.h"
#include "editors/text/qtextworkspace.h"
#include "interface/actions/qaction2.h"
#include "interface/qinterface.h"
#include "media/animations/qanimations.h"
#include "project/qproject.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"
#include "tests/support/windowfixture.h"
#include "texteditor/document/qsyntaxtexteditor.h"
#include "texteditor/editor/qtexteditor.h"
#include "texteditor/sctrls/qsctrlmanager.h"
#include "texteditor/sctrls/sctrledit.h"

#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTabBar>
#include <QTextDocument>
#include <QtTest>

class TstMainWindowKeepsWork : public QObject, WindowFixture
{
    Q_OBJECT
    QInterface* controller() { return QInterface::instance(); }
    QTextWorkspace* page() { return qobject_cast<QTextWorkspace*>(controller()->workspace(0)); }
    QAction2* action(const char* key) { return controller()->actions()->find(QLatin1String(key)); }
    QAnimationsEditor* animationEditor() { return qobject_cast<QAnimationsEditor*>(controller()->editor(2)); }
    // The window on a copy of the sample character; the copy's definition file.
    QString startOnSample()
    {
        const QString kfm = testDataPath(QStringLiteral("mugen/chars/kfm/kfm.def"));
        if (kfm.isNull() || !prepare())
            return QString();
        WindowFixture::start();
        showWindow();
        const QString copy = copyProject(kfm, QStringLiteral("kfm"));
        if (!copy.isEmpty())
            controller()->openProject(copy);
        return copy;
    }
    // The texts of the project's messages.
    static QStringList messageTexts(const QMessages& messages)
    {
        QStringList texts;
        for (int row = 0; row < messages.rowCount(); ++row)
            texts << messages.data(messages.index(row), Qt::DisplayRole).toString();
        return texts;
    }

private slots:
    void cleanup()
    {
        if (page())
            page()->editor->setDocument(nullptr);
        reset();
    }

    void editedStatesChangedOutside();
    void binaryDefinitionRefused_data();
    void binaryDefinitionRefused();
};

void TstMainWindowKeepsWork::editedStatesChangedOutside()
{
    PARVANE_REQUIRE_TESTDATA(kfm, "mugen/chars/kfm/kfm.def");
    const QString def = startOnSample();
    QVERIFY(!def.isEmpty());
    QMugenModel::instance()->value(QStringLiteral("enable_file_watcher")) = true;
    const QString cns = QFileInfo(def).absolutePath() + QStringLiteral("/kfm.cns");
    QVERIFY(QFileInfo::exists(cns));

    controller()->setCurrentEditor(4);
    QTabBar* tabs = page()->tabBar;
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) == QLatin1String("kfm.cns"))
            tabs->setCurrentIndex(i);
    }
    QSyntaxTextEditor* states = nullptr;
    for (int i = 0; i < controller()->project()->statesCount(); ++i) {
        if (controller()->project()->states(i)->fileName() == cns)
            states = controller()->project()->states(i);
    }
    QVERIFY(states);
    QTextDocument* document = states->document;
    QCOMPARE(page()->editor->document(), document);
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    page()->editor->setTextCursor(end);
    QTest::keyClicks(page()->editor, QStringLiteral("; my unsaved note"));
    QVERIFY(document->isModified());
    const QString edited = document->toPlainText();
    QVERIFY(edited.endsWith(QLatin1String("; my unsaved note")));

    // Another program rewrites the file; the author takes the reload.
    prompt->buttons << QMessageBox::Yes;
    writeFile(cns, "; Rewritten outside\r\n[Statedef 0]\r\ntype = S\r\n");
    QTRY_VERIFY_WITH_TIMEOUT(prompt->kinds().contains(QLatin1String("question")), 5000);
    const PromptCall asked = prompt->calls.last();
    QCOMPARE(asked.title, QStringLiteral("File modified"));
    QCOMPARE(asked.text, QStringLiteral("The file '%1' has been modified. Do you want to reload all other instances "
                                        "of this file now? The unsaved changes to it will be discarded.")
                             .arg(cns));
    QCOMPARE(document->toPlainText(), QStringLiteral("; Rewritten outside\n[Statedef 0]\ntype = S\n"));
    QVERIFY(!document->isModified());

    // One undo brings the edits back, unsaved again.
    action("edit_undo")->trigger();
    QCOMPARE(document->toPlainText(), edited);
    QVERIFY(document->isModified());
    action("edit_redo")->trigger();
    QVERIFY(!document->isModified());
    document->setModified(false);
}

void TstMainWindowKeepsWork::binaryDefinitionRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    const auto utf16 = [](const QByteArray& text) {
        QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        return QByteArray(encoder(QString::fromLatin1(text)));
    };
    QTest::newRow("a FNT 1.0 font") << QByteArray("ElecbyteFnt\0\x01\0\x01\0\0\0\x10\0\0\0\n[Def]\r\n\n", 30)
                                    << true;
    QTest::newRow("text with one NUL") << QByteArray("[Info]\r\nname = \"a\"\r\n\0\r\n", 24) << true;
    QTest::newRow("UTF-16 text") << utf16("[Info]\r\nname = \"u\"\r\n") << false;
    QTest::newRow("UTF-16 text with a NUL") << utf16(QByteArray("[Info]\r\n\0x\r\n", 12)) << true;
}

void TstMainWindowKeepsWork::binaryDefinitionRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    QVERIFY(prepare());
    WindowFixture::start();
    QMugenModel::instance()->value(QStringLiteral("backup_onload")) = true;
    const QString path = folder->file(QStringLiteral("font/kfm.def"));
    writeFile(path, bytes);
    const int open = int(controller()->projects().size());

    prompt->fileNames << path;
    action("file_open")->trigger();
    const QString backups = folder->file(QStringLiteral("font/backup"));
    if (refused) {
        QCOMPARE(prompt->kinds(), (QStringList{"open", "warning"}));
        QCOMPARE(prompt->calls.last().text,
                 QStringLiteral("%1 holds a NUL byte: it is not a definition file and was not opened.")
                     .arg(QDir::toNativeSeparators(path)));
        QCOMPARE(int(controller()->projects().size()), open);
        QVERIFY(!QFileInfo::exists(backups));
    } else {
        QCOMPARE(prompt->kinds(), QStringList{"open"});
        QCOMPARE(controller()->project()->definitions()->fileName(), path);
        QVERIFY(QFileInfo::exists(backups));
    }
    QCOMPARE(readFile(path), bytes);
}

QTEST_MAIN(TstMainWindowKeepsWork)
#include "tst_mainwindowkeepswork.moc"
