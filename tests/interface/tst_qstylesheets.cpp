/*
 * Checks how style sheets are listed, how their text is rewritten and when they reach the
 * application. prepare() is static and tested on plain strings; apply() is tested through the
 * style sheet of qApp, which all the tests share.
 */
#include "interface/appearance/qstylesheets.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/testdata.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

class TestStyleSheets : public QObject
{
    Q_OBJECT
private slots:
    // Runs after each test and data row, so a sheet set by one does not leak into the next.
    void cleanup() { qApp->setStyleSheet(QString()); }

    // Alpha counts although it holds no sheet, and the loose file does not. Zeta is written first,
    // so the result also shows the sorting by name.
    void sheetsAreTheSubFolders()
    {
        TempAppFolder folder;
        writeFile(folder.file("styles/Zeta/Stylesheet.css"), "");
        QDir().mkpath(folder.file("styles/Alpha"));
        writeFile(folder.file("styles/loose.css"), "");
        QStyleSheets sheets(folder.file("styles"));
        QCOMPARE(sheets.count(), 2);
        QCOMPARE(sheets.name(0), QStringLiteral("Alpha"));
        QCOMPARE(sheets.name(1), QStringLiteral("Zeta"));
    }

    void prepare_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("marker at the start") << "[4]px" << "4px";
        QTest::newRow("markers") << "a: [12]px; b: [0];" << "a: 12px; b: 0;";
        // Only digits directly between the brackets make a marker.
        QTest::newRow("sign or letter stays") << "[-3] [x1] [ 2]" << "[-3] [x1] [ 2]";
        QTest::newRow("plain reference") << "image: url(img/a.png);" << "image: url(\"@/img/a.png\");";
        QTest::newRow("quoted reference") << "url('b c.png') url(\"d.png\")" << "url(\"@/b c.png\") url(\"@/d.png\")";
        QTest::newRow("inside a comment") << "/* url(x.png) */" << "/* url(\"@/x.png\") */";
        QTest::newRow("capitals stay") << "URL(x.png) Url(y.png)" << "URL(x.png) Url(y.png)";
        QTest::newRow("unclosed reference stays") << "a url(b c" << "a url(b c";
    }
    void prepare()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TempAppFolder folder;
        const QString sheetFolder = folder.file("styles/Dark");
        // The temporary path is known only at run time, so the rows write "@" for it. Each "@" is
        // replaced, so a row cannot expect a literal one.
        expected.replace("@", QDir(sheetFolder).absolutePath());
        QCOMPARE(QStyleSheets::prepare(text, sheetFolder), expected);
    }

    // The path ends up inside a quoted string, which a bare quote would end too early. The folder
    // need not exist.
    void quotesInTheFolderAreEscaped()
    {
        QCOMPARE(QStyleSheets::prepare("url(a.png)", "/tmp/x\"y"), QStringLiteral("url(\"/tmp/x\\\"y/a.png\")"));
    }

    void applySetsTheSheetOnce()
    {
        TempAppFolder folder;
        writeFile(folder.file("styles/Dark/Stylesheet.css"), "QWidget { border: [2]px; image: url(i.png); }");
        QDir().mkpath(folder.file("styles/Empty"));
        QStyleSheets sheets(folder.file("styles"));
        const QString expected = "QWidget { border: 2px; image: url(\"" + QDir(folder.file("styles/Dark")).absolutePath()
                                 + "/i.png\"); }";

        sheets.apply("Dark");
        QCOMPARE(sheets.current(), QStringLiteral("Dark"));
        QCOMPARE(qApp->styleSheet(), expected);

        // The same name again reads nothing: a changed file waits for another sheet.
        writeFile(folder.file("styles/Dark/Stylesheet.css"), "QWidget { }");
        sheets.apply("Dark");
        QCOMPARE(qApp->styleSheet(), expected);

        // A listed sheet without a file becomes current and keeps the old sheet.
        sheets.apply("Empty");
        QCOMPARE(sheets.current(), QStringLiteral("Empty"));
        QCOMPARE(qApp->styleSheet(), expected);

        // An unknown name empties the current name only.
        sheets.apply("Nowhere");
        QVERIFY(sheets.current().isEmpty());
        QCOMPARE(qApp->styleSheet(), expected);

        // The failed name left no current sheet, so "Dark" counts as a change again and the
        // rewritten file is read at last.
        sheets.apply("Dark");
        QCOMPARE(qApp->styleSheet(), QStringLiteral("QWidget { }"));
    }
};

QTEST_MAIN(TestStyleSheets)
#include "tst_qstylesheets.moc"
