// The names a command file gives its commands, as the checker looks up the
// Command triggers against them.

#include "syntax/mugen/mugencommandnames.h"

#include <QtTest>

class TestMugenCommandNames : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
};

void TestMugenCommandNames::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("names in quotes, case kept")
        << "[Command]\nname = \"QCF_x\" ;comment\ncommand = x\n[Command]\r\nNAME = \"a b\"\r\n" << QStringList{"QCF_x", "a b"};
    // The engine reads [Commands] and [Command x] as commands, not [ Command ].
    QTest::newRow("headers by their first word")
        << "[Commands]\nname = \"a\"\n[Command x]\nname = \"b\"\n[ Command ]\nname = \"c\"\n[Comand]\nname = \"d\""
        << QStringList{"a", "b"};
    QTest::newRow("names of other sections") << "[Statedef -1]\nname = \"x\"\n[Remap]\nname = \"y\"" << QStringList();
    QTest::newRow("other keys") << "[Command]\nnames = \"x\"\ncommand = \"y\"" << QStringList();
    // A name the engine refuses is taken as meant: its line has that fault alone.
    QTest::newRow("names the engine refuses")
        << "[Command]\nname = a\n[Command]\nname = \"b\n[Command]\nname 'c'\n[Command]\nname =" << QStringList{"a", "b", "c"};
}

void TestMugenCommandNames::read()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QStringList found = MugenCommandNames::read(text).values();
    found.sort();
    names.sort();
    QCOMPARE(found, names);
}

QTEST_GUILESS_MAIN(TestMugenCommandNames)
#include "tst_mugencommandnames.moc"
