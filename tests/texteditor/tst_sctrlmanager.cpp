// The state-controller template list: which files are listed and in which
// order, reading a template with its encoding guessed, the announcements of a
// reload, and the shipped templates checked against the shipped vocabulary.

#include "core/base/helpers.h"
#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/mugen/qmugensyntaxprocessor.h"
#include "syntax/mugen/qmugensyntaxproperties.h"
#include "texteditor/sctrls/qsctrlmanager.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextDocument>
#include <QtTest>

namespace {

// True only when the file opened and took all the bytes. The QFile closes as it leaves scope, so
// the content can be read back as soon as this returns.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The path is joined by the compiler from adjacent literals, so the macro has to expand to a
// quoted string.
QString shippedFolder()
{
    return QStringLiteral(PARVANE_SOURCE_DIR "/data/sctrls");
}

} // namespace

class TestSCtrlManager : public QObject
{
    Q_OBJECT

private slots:
    void listing_data();
    void listing();
    void textOfATemplate();
    void textDecodedWithTheFallbackCodePage();
    void missingFolderAndStaleNames();
    void reloadAnnounces();
    void shippedTemplatesCheckClean_data();
    void shippedTemplatesCheckClean();
};

void TestSCtrlManager::listing_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("names");

    // Only the last suffix is cut off, so "Hit.def.sctrl" gives "Hit.def". The order is that of
    // the file names: "Hit.d" sorts before "Hit.s", although the bare name "Hit" would sort before
    // "Hit.def".
    QTest::newRow("complete base names")
        << QStringList{"Hit.sctrl", "Hit.def.sctrl"} << QStringList{"Hit.def", "Hit"};
    QTest::newRow("upper case before lower case")
        << QStringList{"alpha.sctrl", "Zeta.sctrl", "beta.sctrl"} << QStringList{"Zeta", "alpha", "beta"};
    QTest::newRow("only the exact suffix")
        << QStringList{"x.SCTRL", "y.sctrl.bak", "w.sctrl", "v.txt"} << QStringList{"w"};
    QTest::newRow("hidden files are left out") << QStringList{".hidden.sctrl", "seen.sctrl"} << QStringList{"seen"};
    QTest::newRow("empty folder") << QStringList{} << QStringList{};
}

void TestSCtrlManager::listing()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, names);

    QTemporaryDir dir;
    for (const QString& file : files)
        QVERIFY(writeFile(dir.filePath(file), "type = Null\n"));
    // A folder named like a template is no template.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("z.sctrl")));

    // The folder is passed with a trailing slash here and is expected back without one.
    QSCtrlManager manager(dir.path() + QLatin1Char('/'));
    QCOMPARE(manager.folder, dir.path());
    QCOMPARE(manager.names, names);
    QCOMPARE(manager.rowCount(), names.size());
    for (int row = 0; row < names.size(); ++row) {
        QCOMPARE(manager.data(manager.index(row), Qt::DisplayRole).toString(), names.at(row));
        QVERIFY(!manager.data(manager.index(row), Qt::EditRole).isValid());
    }
    // One row past the end yields an invalid index, which must give an empty variant. With the
    // empty folder that is row 0.
    QVERIFY(!manager.data(manager.index(names.size()), Qt::DisplayRole).isValid());
}

void TestSCtrlManager::textOfATemplate()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Hit.sctrl")), "short"));
    // The three leading bytes are a UTF-8 byte order mark. It is dropped from the text, while the
    // carriage returns are kept.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("Hit.def.sctrl")), "\xEF\xBB\xBF[State 0]\r\ntype = Null\r\n"));
    QSCtrlManager manager(dir.path());
    QCOMPARE(manager.names, (QStringList{"Hit.def", "Hit"}));
    QCOMPARE(manager.text(manager.index(1), 0), QStringLiteral("short"));
    QCOMPARE(manager.text(manager.index(0), 0), QStringLiteral("[State 0]\r\ntype = Null\r\n"));
    QCOMPARE(manager.text(QModelIndex(), 0), QString());
}

void TestSCtrlManager::textDecodedWithTheFallbackCodePage()
{
    // Windows-1252 bytes too few to name an encoding: the fallback decides.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("t.sctrl")), "; caf\xE9"));
    QSCtrlManager manager(dir.path());
    int entry = -1;
    // The entry is looked up by name, so the test does not depend on the table's order. Entry 0 is
    // left out of the search, and the check below fails if no other entry matches.
    for (int i = 1; i < codePageCount; ++i) {
        if (QByteArray(codePageNames[i]).contains("1252"))
            entry = i;
    }
    QVERIFY(entry > 0);
    QCOMPARE(manager.text(manager.index(0), entry), QStringLiteral("; caf\u00E9"));
}

void TestSCtrlManager::missingFolderAndStaleNames()
{
    QSCtrlManager none(QStringLiteral("/nonexistent/sctrls"));
    QCOMPARE(none.rowCount(), 0);
    QCOMPARE(none.text(none.index(0), 0), QString());

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("gone.sctrl")), "x"));
    QSCtrlManager manager(dir.path());
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("gone.sctrl"))));
    // The name stays until the next reload; its text is empty.
    QCOMPARE(manager.names, QStringList{"gone"});
    QCOMPARE(manager.text(manager.index(0), 0), QString());
    manager.reload();
    QCOMPARE(manager.rowCount(), 0);
}

void TestSCtrlManager::reloadAnnounces()
{
    QTemporaryDir dir;
    QSCtrlManager manager(dir.path());
    QSignalSpy removed(&manager, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&manager, &QAbstractItemModel::rowsInserted);
    // Reloading an empty list that stays empty announces neither a removal nor an insertion.
    manager.reload();
    QCOMPARE(removed.size(), 0);
    QCOMPARE(inserted.size(), 0);

    QVERIFY(writeFile(dir.filePath(QStringLiteral("a.sctrl")), "x"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("b.sctrl")), "x"));
    manager.reload();
    QCOMPARE(removed.size(), 0);
    QCOMPARE(inserted.size(), 1);
    // Arguments 1 and 2 are the first and last row: both files arrive in a single insertion of
    // rows 0 to 1.
    QCOMPARE(inserted.last().at(1).toInt(), 0);
    QCOMPARE(inserted.last().at(2).toInt(), 1);

    // Nothing changed on disk, yet the list is rebuilt: one removal up to row 1, then a second
    // insertion.
    manager.reload();
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.last().at(2).toInt(), 1);
    QCOMPARE(inserted.size(), 2);
}

void TestSCtrlManager::shippedTemplatesCheckClean_data()
{
    QTest::addColumn<QString>("name");
    // The rows come from the folder itself, so a template added there is tested without touching
    // this code.
    QSCtrlManager manager(shippedFolder());
    for (const QString& name : manager.names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestSCtrlManager::shippedTemplatesCheckClean()
{
    QFETCH(QString, name);

    QMugenSyntaxProperties vocabulary;
    if (!vocabulary.load(QStringLiteral(PARVANE_SOURCE_DIR "/data/syntax_mugen.xml")))
        QSKIP("the shipped vocabulary does not load");
    QSCtrlManager manager(shippedFolder());
    // A name that is not listed gives row -1, hence an invalid index and an empty text, which the
    // next check catches.
    const QString text = manager.text(manager.index(int(manager.names.indexOf(name))), 0);
    QVERIFY(!text.isEmpty());
    // A template is inserted into a state, after its statedef.
    QTextDocument document;
    QMugenSyntaxProcessor processor(&document, &vocabulary, true);
    document.setPlainText(QStringLiteral("[Statedef 200]\ntype = S\n\n") + text);
    // The marks are read right below without returning to the event loop, so the check is run
    // explicitly first.
    processor.rehighlight();
    // All marks are gathered before the verdict, so that one failure message names every marked
    // line.
    QStringList marks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (const QTextEditorBlockData* data = QTextEditorBlockData::of(block)) {
            for (const TextBlockMessage& message : data->messages())
                marks << QStringLiteral("%1: %2 (%3)").arg(block.text(), message.text).arg(message.start);
        }
    }
    QVERIFY2(marks.isEmpty(), qPrintable(marks.join(QStringLiteral("; "))));
    // Templates state which controller they are.
    QVERIFY(text.contains(QStringLiteral("type = ") + name, Qt::CaseInsensitive));
}

QTEST_MAIN(TestSCtrlManager)
#include "tst_sctrlmanager.moc"
