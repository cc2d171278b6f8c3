// The backup chooser: which folders it lists, in which order, and the
// definition file it gives for the chosen one.

#include "services/bakdlg.h"
#include "tests/support/scriptedprompt.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QtTest>

namespace {
// Reads through data() with its default display role, so the result has the text and order a view
// would show.
QStringList rows(const QAbstractItemModel* model)
{
    QStringList names;
    for (int i = 0; i < model->rowCount(); ++i)
        names << model->index(i, 0).data().toString();
    return names;
}

// Leaves an empty file, cutting off old content. Opening does not create folders, so the parent
// folder must exist already.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}
}  // namespace

// All tests read one temporary tree built in initTestCase: the definition file kfm/kfm.def and,
// beside it, kfm/backup with the candidates. No test changes the tree, so their order is free, and
// QTemporaryDir deletes it with the test object.
class TstBakDlg : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;
    QString definition;

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        const QString backups = folder.filePath(QStringLiteral("kfm/backup/"));
        // The folders stay empty, so the paths expected from selectedBackup are built from the
        // folder name, with no kfm.def present there.
        for (const char* name : {"02-03-2012 10-0-0 pm", "15-01-2012 9-0-0 am", ".hidden"})
            QVERIFY(QDir().mkpath(backups + QLatin1String(name)));
        touch(backups + QStringLiteral("notes.txt"));
        definition = folder.filePath(QStringLiteral("kfm/kfm.def"));
        touch(definition);
    }

    void listsBackupFoldersByName()
    {
        QBakManager model(definition);
        // By name: the 2nd of March before the 15th of January; no hidden folder, no file.
        QCOMPARE(rows(&model), (QStringList{"02-03-2012 10-0-0 pm", "15-01-2012 9-0-0 am"}));
        // An invalid QVariant means the model has nothing for that role, so the view gets neither
        // icon nor tooltip.
        QCOMPARE(model.index(0, 0).data(Qt::DecorationRole), QVariant());
        QCOMPARE(model.index(0, 0).data(Qt::ToolTipRole), QVariant());
        QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    }

    void backupPathIsCanonical()
    {
        // Reached through a ".." part: the path given back is the canonical one.
        const QString roundabout = folder.filePath(QStringLiteral("kfm/backup/../kfm.def"));
        BakDlg dialog(nullptr, roundabout);
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        list->setCurrentIndex(list->model()->index(0, 0));
        // The temporary folder may itself sit behind a symbolic link, so its own path is made
        // canonical before comparing.
        const QString canonical = QFileInfo(folder.path()).canonicalFilePath() + QStringLiteral("/kfm");
        QCOMPARE(dialog.selectedBackup(), canonical + QStringLiteral("/backup/02-03-2012 10-0-0 pm/kfm.def"));
    }

    void resultFollowsCurrentRow()
    {
        BakDlg dialog(nullptr, definition);
        auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
        // Ok with no current row gives nothing to load.
        QVERIFY(dialog.selectedBackup().isNull());
        list->setCurrentIndex(list->model()->index(0, 0));
        // Moving the current row without selecting it still counts.
        list->selectionModel()->setCurrentIndex(list->model()->index(1, 0), QItemSelectionModel::NoUpdate);
        QVERIFY(dialog.selectedBackup().endsWith(QStringLiteral("/backup/15-01-2012 9-0-0 am/kfm.def")));
    }

    void okWithoutRowLoadsNothing()
    {
        BakDlg dialog(nullptr, definition);
        ScriptedPrompt prompt;
        // The function plays the user: it receives the dialog, clicks Ok and hands back the
        // result.
        prompt.dialogs << [](QDialog* shown) {
            shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return shown->result();
        };
        // Accepted alone does not mean a backup was chosen; a caller has to look at the path as
        // well.
        QCOMPARE(QPrompt::exec(&dialog), int(QDialog::Accepted));
        QVERIFY(dialog.selectedBackup().isEmpty());
    }

    void noBackupsWithoutFileOnDisk_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("never saved") << QString();
        QTest::newRow("removed") << QStringLiteral("/nonexistent-parvane/kfm.def");
        // Relative to the temporary tree, whose path is not fixed; the test function completes it.
        // That folder exists but holds neither a definition file nor a backup folder.
        QTest::newRow("folder without backups") << QStringLiteral("kfm/backup/15-01-2012 9-0-0 am/kfm.def");
    }
    void noBackupsWithoutFileOnDisk()
    {
        QFETCH(QString, path);
        if (path.startsWith(QLatin1String("kfm/")))
            path = folder.filePath(path);
        QBakManager model(path);
        // For the empty path this also rules out listing the working directory, which is what QDir
        // takes an empty path to mean.
        QCOMPARE(model.rowCount(), 0);
    }

    void form()
    {
        // Declared before the dialog so that it is destroyed after it; the other way round the
        // parent would delete a child living on the stack.
        QWidget parent;
        BakDlg dialog(&parent, definition);
        QCOMPARE(dialog.objectName(), QStringLiteral("BakDlg"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Load backup"));
        QCOMPARE(dialog.minimumSize(), QSize(280, 260));
        QVERIFY(dialog.width() >= 280 && dialog.height() >= 260);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("label"))->text(),
                 QStringLiteral("Choose a backup to be loaded:"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TstBakDlg)
#include "tst_bakdlg.moc"
