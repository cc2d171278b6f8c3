/*
 * Checks that the Lua outline stays an empty model whatever text it is given. Non-empty text
 * yields a root without children and empty text yields no root, and the queries and model
 * functions are then run against that state. Each test builds its own outline, so none depends on
 * another.
 */
#include "syntax/lua/qluasyntaxhierarchy.h"

#include <QSignalSpy>
#include <QtTest>

class TestLuaSyntaxHierarchy : public QObject
{
    Q_OBJECT

private slots:
    void rebuildFindsNothing_data();
    void rebuildFindsNothing();
    void rebuildTwiceKeepsOneRoot();
    void queriesFindNothing();
    void viewModeIsIgnored();
    void modelShape();
};

void TestLuaSyntaxHierarchy::rebuildFindsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasRoot");
    QTest::newRow("script with functions") << "function main()\n  print(1)\nend\nlocal function f() end\n" << true;
    // A section header and a key must not turn into nodes, even though they look like the contents
    // of a definition file.
    QTest::newRow("definition-like text") << "[Info]\nname = \"x\"\n" << true;
    QTest::newRow("empty text") << "" << false;
}

void TestLuaSyntaxHierarchy::rebuildFindsNothing()
{
    QFETCH(QString, text);
    QFETCH(bool, hasRoot);
    QLuaSyntaxHierarchy outline;
    QVERIFY(!outline.root);
    // The spy has to exist before rebuild(), since it records only later signals. None is
    // expected, even when the root appears.
    QSignalSpy updated(&outline, &QSyntaxHierarchy::updated);
    outline.rebuild(text);
    QCOMPARE(outline.root != nullptr, hasRoot);
    QCOMPARE(outline.rowCount(), 0);
    QVERIFY(!outline.index(0, 0).isValid());
    QCOMPARE(updated.count(), 0);
}

void TestLuaSyntaxHierarchy::rebuildTwiceKeepsOneRoot()
{
    QLuaSyntaxHierarchy outline;
    outline.rebuild(QStringLiteral("function a() end"));
    outline.rebuild(QStringLiteral("function b() end"));
    QVERIFY(outline.root);
    QCOMPARE(outline.root->children.size(), 0);
    // Empty text removes the root left by the earlier calls, so users of the outline have to check
    // the pointer after each rebuild.
    outline.rebuild(QString());
    QVERIFY(!outline.root);
    QCOMPARE(outline.rowCount(), 0);
}

void TestLuaSyntaxHierarchy::queriesFindNothing()
{
    QLuaSyntaxHierarchy outline;
    outline.rebuild(QStringLiteral("[Info]\nmugenversion = 1.1\n"));
    QVERIFY(!outline.sectionExists(QStringLiteral("Info")));
    QVERIFY(outline.findValue(QStringLiteral("Info"), QStringLiteral("mugenversion")).isNull());
    QCOMPARE(outline.lineOf(QModelIndex()), 0);
    QVERIFY(!outline.indexAt(0).isValid());
}

void TestLuaSyntaxHierarchy::viewModeIsIgnored()
{
    QLuaSyntaxHierarchy outline;
    // The request is dropped without an error and the mode stays 0.
    outline.setViewMode(1);
    QCOMPARE(outline.viewMode, 0);
    outline.rebuild(QStringLiteral("x = 1"));
    QCOMPARE(outline.rowCount(), 0);
}

void TestLuaSyntaxHierarchy::modelShape()
{
    QLuaSyntaxHierarchy outline;
    QCOMPARE(outline.columnCount(), 1);
    QVERIFY(!outline.parent(QModelIndex()).isValid());
    QVERIFY(!outline.data(QModelIndex(), Qt::DisplayRole).isValid());
    QVERIFY(!outline.headerData(0, Qt::Horizontal).isValid());
    QCOMPARE(outline.flags(QModelIndex()), Qt::NoItemFlags);
}

QTEST_MAIN(TestLuaSyntaxHierarchy)
#include "tst_luasyntaxhierarchy.moc"
