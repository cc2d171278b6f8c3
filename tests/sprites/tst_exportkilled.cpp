// An export killed while it writes: the program runs itself as a child that
// exports a generated archive over an earlier export of it, stops after a
// given sprite and is killed with SIGKILL there. Every file in the folder must
// then be whole, as the earlier export or the new one wrote it, and nothing
// else may lie beside them.

#include "tests/sprites/spritetestutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

const int Sprites = 300;

// The archive of one generation: the same pairs and palettes each time,
// other pixels and colours.
void fill(QSprites& s, int generation)
{
    s.setRecordUndo(false);
    s.addPalette(spritetest::palette(generation).bytes(), false, 1, 1);
    for (int i = 0; i < Sprites; ++i)
        spritetest::addSprite(s, quint16(i / 10), quint16(i % 10),
                              spritetest::patternImage(24 + i % 17, 20 + i % 13, i + 1000 * generation));
}

// The child: exports generation into the folder; after sprite stopAfter it
// says so on its standard output and waits for a line that never comes.
int runChild(const QString& folder, int generation, int stopAfter)
{
    initCacheFilters();
    QSprites sprites(nullptr, 0, false);
    fill(sprites, generation);
    int step = 0;
    QObject::connect(&sprites, &QSprites::progress, [&](uint, uint total, bool&) {
        if (total != 0 || ++step != stopAfter)
            return;
        std::cout << "stopped " << step << std::endl;
        std::string line;
        std::getline(std::cin, line);
    });
    return sprites.exportSprites(folder + QStringLiteral("/kfm.pve")) ? 0 : 1;
}

QMap<QString, QByteArray> filesOf(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        QFile file(it.next());
        files.insert(it.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

bool copyFolder(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    return true;
}

} // namespace

class TestExportKilled : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QMap<QString, QByteArray> m_old, m_new;

    // Runs the child to its end (stopAfter 0) or until it stops; returns the
    // process, still running when it stopped.
    QProcess* start(const QString& folder, int generation, int stopAfter)
    {
        auto* child = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PARVANE_EXPORT_CHILD"),
                   QStringLiteral("%1|%2|%3").arg(folder).arg(generation).arg(stopAfter));
        child->setProcessEnvironment(env);
        child->start(QCoreApplication::applicationFilePath(), {});
        return child;
    }

    bool exportWhole(const QString& folder, int generation)
    {
        QProcess* child = start(folder, generation, 0);
        const bool ok = child->waitForFinished(60000) && child->exitStatus() == QProcess::NormalExit
                        && child->exitCode() == 0;
        delete child;
        return ok;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir(m_dir.path()).mkpath("old"));
        QVERIFY(QDir(m_dir.path()).mkpath("new"));
        QVERIFY(exportWhole(m_dir.filePath("old"), 1));
        QVERIFY(exportWhole(m_dir.filePath("new"), 2));
        m_old = filesOf(m_dir.filePath("old"));
        m_new = filesOf(m_dir.filePath("new"));
        QCOMPARE(m_old.keys(), m_new.keys());
        QCOMPARE(m_old.size(), Sprites + 2);
        QVERIFY(m_old.value("0-0.png") != m_new.value("0-0.png"));
    }

    void killedFilesAreOldOrNew_data()
    {
        QTest::addColumn<int>("stopAfter");
        // The palette is the first step, then each sprite.
        QTest::newRow("after the palette") << 1;
        QTest::newRow("past a group put in place") << 200;
        QTest::newRow("after the last sprite") << Sprites + 1;
    }

    void killedFilesAreOldOrNew()
    {
        QFETCH(int, stopAfter);
        const QString folder = m_dir.filePath(QStringLiteral("killed-%1").arg(stopAfter));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(copyFolder(m_dir.filePath("old"), folder));

        QProcess* child = start(folder, 2, stopAfter);
        QByteArray said;
        while (!said.contains("stopped") && child->waitForReadyRead(60000))
            said += child->readAllStandardOutput();
        QVERIFY2(child->state() == QProcess::Running, child->readAllStandardError().constData());
        QVERIFY(said.contains("stopped"));
        child->kill();
        QVERIFY(child->waitForFinished(30000));
        QCOMPARE(child->exitStatus(), QProcess::CrashExit);
        delete child;

        const QMap<QString, QByteArray> after = filesOf(folder);
        QCOMPARE(after.keys(), m_old.keys());
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (it.value() != m_old.value(it.key()) && it.value() != m_new.value(it.key()))
                QFAIL(qPrintable(QStringLiteral("%1 is neither the old file nor the new one").arg(it.key())));
        }
    }
};

int main(int argc, char** argv)
{
    const QString child = qEnvironmentVariable("PARVANE_EXPORT_CHILD");
    if (!child.isEmpty()) {
        QCoreApplication app(argc, argv);
        const QStringList parts = child.split(QLatin1Char('|'));
        if (parts.size() != 3)
            return 2;
        return runChild(parts[0], parts[1].toInt(), parts[2].toInt());
    }
    QCoreApplication app(argc, argv);
    TestExportKilled test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_exportkilled.moc"
