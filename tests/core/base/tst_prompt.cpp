/*
 * Checks that the QPrompt calls are answered from the queues of a living ScriptedPrompt and are
 * recorded in order, and that the application folder can be replaced. Each queued answer serves
 * one call; a call with nothing queued gets a neutral reply such as No, Cancel, Rejected or an
 * empty text.
 */
#include "core/base/qappfolder.h"
#include "core/base/qprompt.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QDialog>
#include <QtTest>

class TestPrompt : public QObject
{
    Q_OBJECT
private slots:
    void scriptedAnswersInOrder()
    {
        ScriptedPrompt prompt;
        prompt.buttons << QMessageBox::Yes;
        prompt.fileNames << QStringLiteral("/tmp/a.def");
        QCOMPARE(QPrompt::question(nullptr, "Close", "Sure?"), QMessageBox::Yes);
        QCOMPARE(QPrompt::getOpenFileName(nullptr, "Open"), QStringLiteral("/tmp/a.def"));
        QCOMPARE(QPrompt::getSaveFileName(nullptr, "Save"), QString());
        QCOMPARE(prompt.kinds(), (QStringList{"question", "open", "save"}));
        QCOMPARE(prompt.calls.first().title, QStringLiteral("Close"));
    }

    void unansweredCallsAreNeutral()
    {
        ScriptedPrompt prompt;
        QCOMPARE(QPrompt::question(nullptr, "t", "x"), QMessageBox::No);
        QCOMPARE(QPrompt::warning(nullptr, "t", "x", QMessageBox::Ok | QMessageBox::Cancel), QMessageBox::Cancel);
        // Starts as true so that the check below proves that the unanswered call cleared it.
        bool ok = true;
        QVERIFY(QPrompt::getText(nullptr, "t", "l", "v", &ok).isEmpty());
        QVERIFY(!ok);
        QDialog dialog;
        QCOMPARE(QPrompt::exec(&dialog), int(QDialog::Rejected));
    }

    void dialogsAreScripted()
    {
        ScriptedPrompt prompt;
        // A scripted dialog is a function that gets the real dialog and returns its result code,
        // so a test can change the dialog before it "closes".
        prompt.dialogs << [](QDialog* d) { d->setProperty("seen", true); return int(QDialog::Accepted); };
        QDialog dialog;
        QCOMPARE(QPrompt::exec(&dialog), int(QDialog::Accepted));
        QVERIFY(dialog.property("seen").toBool());
    }

    void appFolderIsInjectable()
    {
        const QString exeFolder = appFolder();
        {
            // The override lasts as long as this object; leaving the block must bring the former
            // folder back.
            TempAppFolder folder;
            QCOMPARE(appFolder(), folder.path());
        }
        QCOMPARE(appFolder(), exeFolder);
        setAppFolder(QStringLiteral("/tmp/x/"));
        QCOMPARE(appFolder(), QStringLiteral("/tmp/x"));
        setAppFolder(QString());
    }
};

QTEST_MAIN(TestPrompt)
#include "tst_prompt.moc"
