// The record of how a file looked when a part last read or wrote it: a
// change by anyone else shows, also one that keeps the size.

#include "core/base/filestamps.h"
#include "core/base/savefile.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstFileStamps : public QObject
{
    Q_OBJECT

private slots:
    void changed_data();
    void changed();
    void neverNotedIsUnchanged();
};

namespace {
bool write(const QString& path, const QByteArray& bytes)
{
    return writeSaveFile(path, [&](QIODevice& file) { return file.write(bytes) == bytes.size(); });
}
} // namespace

void TstFileStamps::changed_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changed");
    QTest::newRow("untouched") << "none" << false;
    QTest::newRow("rewritten longer") << "longer" << true;
    QTest::newRow("same size, modified later") << "later" << true;
    QTest::newRow("deleted") << "deleted" << true;
    QTest::newRow("noted again after the change") << "noted" << false;
}

void TstFileStamps::changed()
{
    QFETCH(QString, change);
    QFETCH(bool, changed);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("kfm.cmd"));
    QVERIFY(write(path, "[Command]\r\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);
    file.close();
    FileStamps stamps;
    stamps.note(path);

    if (change == QLatin1String("longer")) {
        QVERIFY(write(path, "[Command]\r\nname = x\r\n"));
    } else if (change == QLatin1String("later") || change == QLatin1String("noted")) {
        // Another editor writing in place within the same size.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write("[Commans]\r\n"), qint64(11));
        // Out of Qt's buffer first: a write at the close would stamp the file
        // with the clock's current tick, which may be the one it was noted in.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(written.addSecs(5), QFileDevice::FileModificationTime));
        file.close();
        if (change == QLatin1String("noted"))
            stamps.note(path);
    } else if (change == QLatin1String("deleted")) {
        QVERIFY(QFile::remove(path));
    }
    QCOMPARE(stamps.changed(path), changed);
}

void TstFileStamps::neverNotedIsUnchanged()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kfm.snd"));
    QVERIFY(write(path, "ElecbyteSnd"));
    FileStamps stamps;
    QVERIFY(!stamps.changed(path));
    QVERIFY(!stamps.changed(QString()));
}

QTEST_MAIN(TstFileStamps)
#include "tst_filestamps.moc"
