// The test run's parameter line: the projects its "%N" marks name, the
// arguments the engine gets, and what starts a Windows executable here.

#include "core/base/engineparameters.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using IntList = QList<int>;

// Checks the pure text rules of the parameter line and then the two questions that need a real
// file. Each test slot is paired with a _data slot that Qt Test runs first; the test body then
// runs once per row and fetches its columns by name, so a column and its QFETCH must agree in name
// and type. The marks are read in two ways, as a list of project numbers and as replacements
// inside the argument list, and both sets of rows expect the same reading of "%N". The launch and
// problem tests write the row's bytes to a temporary file, because the answer depends on name,
// content and permissions together.
class TstEngineParameters : public QObject
{
    Q_OBJECT
private slots:
    void projectNumbers_data();
    void projectNumbers();
    void arguments_data();
    void arguments();
    void launch_data();
    void launch();
    void executableProblem_data();
    void executableProblem();
};

// A mark is a percent sign with one or two digits. The list keeps the order of first appearance
// and drops repeats by value, so a change to sorted order breaks the "%2 vs %1" row.
void TstEngineParameters::projectNumbers_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<IntList>("numbers");
    QTest::newRow("initial line") << "%0 %0" << IntList{0};
    QTest::newRow("first appearance orders") << "%2 vs %1" << IntList{2, 1};
    QTest::newRow("repeats once") << "%1 -p2 %3 %1 %3" << IntList{1, 3};
    QTest::newRow("two digits") << "%12" << IntList{12};
    // At most two digits belong to a mark: "%123" reads as 12 followed by the text "3", and the
    // later "%1" is a number of its own.
    QTest::newRow("third digit is text") << "%123 %1" << IntList{12, 1};
    // The digits are compared as a number, so "%01" and "%1" are both 1 and give one entry.
    QTest::newRow("leading zero") << "%01 %1" << IntList{1};
    QTest::newRow("inside a word") << "-p1=%4x" << IntList{4};
    QTest::newRow("none") << "-r kfm" << IntList{};
    QTest::newRow("percent alone") << "100% %a" << IntList{};
    QTest::newRow("empty") << "" << IntList{};
}

void TstEngineParameters::projectNumbers()
{
    QFETCH(QString, params);
    QFETCH(IntList, numbers);
    QCOMPARE(EngineParameters::projectNumbers(params), numbers);
}

// The line is split at every single blank, and marks are replaced within the words. Quotes and
// shell characters have no special meaning, so a quoted text with a blank still becomes two
// arguments.
void TstEngineParameters::arguments_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QStringList>("expected");
    // Folders for the projects 0, 1 and 2; no other number was saved.
    QTest::newRow("four words") << "-r kfm -p1 %0" << QStringList{"-r", "kfm", "-p1", "pv3_0"};
    QTest::newRow("two projects") << "%2 vs %1" << QStringList{"pv3_1", "vs", "pv3_2"};
    QTest::newRow("same twice") << "%0 %0" << QStringList{"pv3_0", "pv3_0"};
    // The longest mark counts: "%12" must not be taken as "%1" plus "2", which would give
    // "pv3_22". Number 12 has no folder, so the word stays as typed, while in "%1x" the x ends the
    // mark.
    QTest::newRow("whole matches") << "%1 %12 %1x" << QStringList{"pv3_2", "%12", "pv3_2x"};
    QTest::newRow("third digit stays") << "%123" << QStringList{"%123"};
    QTest::newRow("two in one word") << "%0,%1" << QStringList{"pv3_0,pv3_2"};
    QTest::newRow("unsaved stays") << "%5" << QStringList{"%5"};
    QTest::newRow("leading zero") << "%01" << QStringList{"pv3_2"};
    QTest::newRow("double blank keeps an empty argument") << "-p1  %0" << QStringList{"-p1", "", "pv3_0"};
    QTest::newRow("no quoting") << "\"a b\"" << QStringList{"\"a", "b\""};
    QTest::newRow("shell text is plain text") << "$(rm -rf ~);%0|x" << QStringList{"$(rm", "-rf", "~);pv3_0|x"};
}

void TstEngineParameters::arguments()
{
    QFETCH(QString, params);
    QFETCH(QStringList, expected);
    // Numbers 1 and 2 map crosswise to pv3_2 and pv3_1, so code that built the folder name from
    // the mark's number instead of looking it up would fail here.
    const QHash<int, QString> folders{{0, "pv3_0"}, {1, "pv3_2"}, {2, "pv3_1"}};
    QCOMPARE(EngineParameters::arguments(params, folders), expected);
}

// The suffix, in either case, and the leading "MZ" are both needed before wine is used; the last
// three rows each lack at least one of them.
void TstEngineParameters::launch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("throughWine");
#ifdef Q_OS_WIN
    // Windows starts such a file directly, so there the same rows expect the plain launch.
    const bool windowsImage = false;
#else
    const bool windowsImage = true;
#endif
    // The length is given because the bytes end in a zero; without it the array would stop before
    // that byte and hold three bytes instead of four.
    QTest::newRow("Windows program") << "fake.exe" << QByteArray("MZ\x90\0", 4) << windowsImage;
    QTest::newRow("suffix in capitals") << "FAKE.EXE" << QByteArray("MZ") << windowsImage;
    QTest::newRow("script named exe") << "fake.exe" << QByteArray("#!/bin/sh\n") << false;
    // The literal is split after \x7f because E is a hex digit and would otherwise be read as part
    // of the escape.
    QTest::newRow("native engine") << "ikemen" << QByteArray("\x7f" "ELF") << false;
    QTest::newRow("image without suffix") << "mugen" << QByteArray("MZ") << false;
}

void TstEngineParameters::launch()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, throughWine);
    QTemporaryDir temp;
    const QString exe = temp.filePath(name);
    QFile file(exe);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    const QStringList arguments{"-r", "pv3_0"};
    const EngineParameters::Launch launch = EngineParameters::launch(exe, arguments);
    if (throughWine) {
        QCOMPARE(launch.program, QStringLiteral("wine"));
        // Wine gets the executable's path as its first argument, and the engine's own arguments
        // follow unchanged.
        QCOMPARE(launch.arguments, QStringList(exe) + arguments);
    } else {
        QCOMPARE(launch.program, exe);
        QCOMPARE(launch.arguments, arguments);
    }
}

// An empty problem means the file can be started. The Windows program passes even without the
// execute permission, while the native file with the same permissions is refused.
void TstEngineParameters::executableProblem_data()
{
    QTest::addColumn<QString>("name");  // "" for a name that leads nowhere, "." for the folder
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");  // the execute permission
    QTest::addColumn<QString>("problem");
    const QByteArray elf("\x7f" "ELF\2\1\1\0", 8);
    QTest::newRow("a native engine") << "ikemen" << elf << true << "";
    QTest::newRow("a script") << "run.sh" << QByteArray("#!/bin/sh\nexit 0\n") << true << "";
    QTest::newRow("a Windows program, not executable") << "fake.exe" << QByteArray("MZ\x90\0", 4) << false << "";
    QTest::newRow("not found") << "" << QByteArray() << false << "it was not found";
    QTest::newRow("a folder") << "." << QByteArray() << false << "it is not a file";
    QTest::newRow("not executable") << "ikemen" << elf << false << "it is not executable";
#ifndef Q_OS_WIN
    // The permission is granted in these two rows, so only the content can be the reason for the
    // refusal.
    QTest::newRow("a text file") << "mugen" << QByteArray("motif = data/system.def\n") << true
                                 << "it is a text file, not a program";
    QTest::newRow("an empty file") << "mugen" << QByteArray() << true << "it is an empty file, not a program";
#endif
}

void TstEngineParameters::executableProblem()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(QString, problem);
    QTemporaryDir temp;
    // The folder "gone" is never created, so that path cannot exist; "." gives the temporary
    // folder itself. Neither case writes a file.
    QString exe = name.isEmpty() ? temp.filePath("gone/fake.exe") : name == "." ? temp.path() : temp.filePath(name);
    if (!name.isEmpty() && name != ".") {
        QFile file(exe);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // setPermissions replaces the whole set, so the execute bit is absent unless the row asks
        // for it.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            permissions |= QFile::ExeOwner;
        QVERIFY(file.setPermissions(permissions));
    }
    QCOMPARE(EngineParameters::executableProblem(exe), problem);
}

// Q_OBJECT stands in a .cpp file here, so the .moc include below is needed for the class's meta
// object, through which Qt Test finds the slots.
QTEST_MAIN(TstEngineParameters)
#include "tst_engineparameters.moc"
