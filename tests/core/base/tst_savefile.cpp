#include "core/base/savefile.h"
#include "tests/support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>


namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    return writeSaveFile(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    void writesAndReplaces()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(writeBytes(path, "old"));
        QVERIFY(writeBytes(path, "new text"));
        QCOMPARE(readAll(path), QByteArray("new text"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
    }

    void writerFailureKeepsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        QVERIFY(writeBytes(path, "old"));
        QVERIFY(!writeSaveFile(path, [](QIODevice& file) {
            file.write("partial");
            return false;
        }));
        QCOMPARE(readAll(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
    }

    // Qt's own commit renames the temporary file into place after a failed
    // final write; the old file must stay instead.
    void failureAtTheFlushKeepsTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        const QByteArray old(64, 'o');
        QVERIFY(writeBytes(path, old));
        bool written = true;
        {
            FileSizeLimit limit(16);
            if (!limit.ok())
                QSKIP("the file size limit cannot be set here");
            written = writeBytes(path, QByteArray(1000, 'n'));
        }
        QVERIFY(!written);
        QCOMPARE(readAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.txt"});
    }

    void fullDiskFails()
    {
        PARVANE_REQUIRE_FULL_DISK();
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        FullDisk disk;
        QVERIFY(!writeBytes(path, "small"));
        QCOMPARE(disk.targets, QStringList{path});
        QVERIFY(!QFile::exists(path));
    }

    void fullDiskStreamFails()
    {
        PARVANE_REQUIRE_FULL_DISK();
        QTemporaryDir dir;
        FullDisk disk;
        // A writer that reports no failure of its own is still caught at the end.
        QVERIFY(!writeSaveFile(dir.filePath("b.xml"), [](QIODevice& file) {
            QTextStream stream(&file);
            stream << "<config/>\n";
            return true;
        }));
    }

    void emptyPathFails() { QVERIFY(!writeBytes(QString(), "x")); }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
