/*
 * Checks that a save either puts the whole new file in place or leaves the old one as it was,
 * alone and in batches. Most tests write through writeBytes into a fresh temporary directory, read
 * back with readAll and list the directory to catch leftover files. A SaveBatch is not passed to
 * the write calls: while one is open, the same calls hold their files back until its commit.
 * Failures come from the writer's own result, a file size limit or a simulated full disk, which
 * likewise act only while their objects live.
 */
#include "core/base/savebatch.h"
#include "core/base/savefile.h"
#include "tests/support/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>


namespace {

// Returns a marker for a file that cannot be opened, so a missing file is told apart from an empty
// one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A short write or an error return of -1 differs from the size, so the writer then reports failure
// to writeSaveFile.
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
        // The writer hands over seven bytes before it fails, so data already taken has to be
        // discarded too.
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
        // The result is carried out of the block so that the checks run after the limit object is
        // gone.
        bool written = true;
        {
            FileSizeLimit limit(16);
            if (!limit.ok())
                QSKIP("the file size limit cannot be set here");
            // 1000 bytes are few enough for Qt to buffer, so write can accept them all and the
            // refusal show only at the flush.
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
        // Shows that the failure came from the simulated disk on this path and not from some other
        // cause.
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
            // The text waits in the stream's buffer and reaches the file when the stream is
            // destroyed, after the return value is already fixed as true.
            QTextStream stream(&file);
            stream << "<config/>\n";
            return true;
        }));
    }

    void emptyPathFails() { QVERIFY(!writeBytes(QString(), "x")); }

    // Inside a batch nothing replaces a target before the commit, and the
    // commit puts every file in place, the last write of a path winning.
    void batchPutsFilesInPlaceAtItsCommit()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("a.txt"), "old a"));
        SaveBatch batch;
        QVERIFY(writeBytes(dir.filePath("a.txt"), "first a"));
        QVERIFY(writeBytes(dir.filePath("b.txt"), "new b"));
        QVERIFY(writeBytes(dir.filePath("a.txt"), "new a"));
        QCOMPARE(readAll(dir.filePath("a.txt")), QByteArray("old a"));
        QVERIFY(!QFile::exists(dir.filePath("b.txt")));
        // Filled beforehand, so the check below proves that a successful commit empties the list.
        QStringList failed{"stale"};
        QVERIFY(batch.commit(&failed));
        QVERIFY(failed.isEmpty());
        QCOMPARE(readAll(dir.filePath("a.txt")), QByteArray("new a"));
        QCOMPARE(readAll(dir.filePath("b.txt")), QByteArray("new b"));
        // Hidden files are listed as well, to catch temporary files with a leading dot. The
        // parentheses keep the comma in the braces from splitting the macro's arguments.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.txt", "b.txt"}));
    }

    void batchLeftUncommittedChangesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("a.txt"), "old a"));
        {
            SaveBatch batch;
            QVERIFY(writeBytes(dir.filePath("a.txt"), "new a"));
            QVERIFY(writeBytes(dir.filePath("b.txt"), "new b"));
        }
        QCOMPARE(readAll(dir.filePath("a.txt")), QByteArray("old a"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
        // Without a batch open, files are written one by one again.
        QVERIFY(writeBytes(dir.filePath("c.txt"), "c"));
        QCOMPARE(readAll(dir.filePath("c.txt")), QByteArray("c"));
    }

    void innerBatchLeavesItsFilesToTheOuter()
    {
        QTemporaryDir dir;
        SaveBatch outer;
        {
            SaveBatch inner;
            QVERIFY(writeBytes(dir.filePath("a.txt"), "a"));
            // The inner commit reports success although nothing is in place yet; only the outer
            // commit moves the file.
            QVERIFY(inner.commit());
        }
        QVERIFY(!QFile::exists(dir.filePath("a.txt")));
        QVERIFY(outer.commit());
        QCOMPARE(readAll(dir.filePath("a.txt")), QByteArray("a"));
    }

    // More files than the process may hold open at once: the batch puts
    // them in place in groups instead of running out of handles.
    void batchLargerThanTheOpenFileLimit()
    {
        rlimit old{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &old) == 0);
        rlimit lowered = old;
        // The 64 leaves room for handles the process already holds. With a group of 100, for
        // example, the limit would be 164 against 300 files.
        lowered.rlim_cur = rlim_t(SaveBatch::groupSize) + 64;
        if (lowered.rlim_cur > old.rlim_max || setrlimit(RLIMIT_NOFILE, &lowered) != 0)
            QSKIP("the open file limit cannot be lowered here");
        QTemporaryDir dir;
        const int files = 3 * SaveBatch::groupSize;
        bool allWritten = true;
        bool committed = false;
        {
            SaveBatch batch;
            // The write stands before the &&, so an earlier failure does not keep later files from
            // being written.
            for (int i = 0; i < files; ++i)
                allWritten = writeBytes(dir.filePath(QStringLiteral("%1.bin").arg(i)), QByteArray::number(i)) && allWritten;
            committed = batch.commit();
        }
        // Restored before the first check, because a failing QVERIFY leaves the function and later
        // tests would inherit the lowered limit.
        setrlimit(RLIMIT_NOFILE, &old);
        QVERIFY(allWritten);
        QVERIFY(committed);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), files);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("%1.bin").arg(files - 1))), QByteArray::number(files - 1));
    }

    // A file the disk refuses fails on its own write; the others of the
    // batch still reach their places.
    void refusedFileInABatch()
    {
        QTemporaryDir dir;
        SaveBatch batch;
        QVERIFY(writeBytes(dir.filePath("a.txt"), "a"));
        {
            FileSizeLimit limit(16);
            if (!limit.ok())
                QSKIP("the file size limit cannot be set here");
            QVERIFY(!writeBytes(dir.filePath("big.txt"), QByteArray(100000, 'n')));
        }
        // The refused file was already reported by its own write, so it neither fails the commit
        // nor leaves a trace in the directory.
        QVERIFY(batch.commit());
        QCOMPARE(readAll(dir.filePath("a.txt")), QByteArray("a"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
