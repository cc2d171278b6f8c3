// The about box: fixed product name and version in every language, the
// icon alone in its label, read-only contributor lists, and a new dialog
// on the first tab at every opening.

#include "services/aboutdlg.h"
#include "prefixtranslator.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

// Each test builds its own AboutDlg and reads the child widgets through findChild, so the object
// names are part of what is tested: renaming a widget in the dialog means renaming it here too.
// The tests share no members, and the one that installs a translator takes it out again before its
// checks, so each can run alone. QTEST_MAIN supplies the application object that widgets need.
class TstAboutDlg : public QObject
{
    Q_OBJECT
private slots:
    void showsVersionAndIcon();
    void languageLeavesNameAndVersion();
    void listsAreReadOnly();
    void legalTextNamesWhatShips();
};

void TstAboutDlg::showsVersionAndIcon()
{
    AboutDlg about;
    QCOMPARE(about.objectName(), QStringLiteral("AboutDlg"));
    QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("ver"))->text(), QStringLiteral("3.0.840.2012"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("label_3"))->text(), QStringLiteral("Parvane"));
    QVERIFY(about.findChild<QLabel*>(QStringLiteral("label_3"))->font().bold());
    auto* icon = about.findChild<QLabel*>(QStringLiteral("label_5"));
    QVERIFY(icon->text().isEmpty());
    QVERIFY(!icon->pixmap().isNull());
    auto* tabs = about.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Acknowledgements"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Legal information"));
}

void TstAboutDlg::languageLeavesNameAndVersion()
{
    // Only texts asked for under the context "AboutDlg" get the prefix; for other contexts the
    // translator returns a null string and Qt falls back to the source text.
    PrefixTranslator other("AboutDlg", QStringLiteral("xx:"));
    QCoreApplication::installTranslator(&other);
    AboutDlg about;
    // The prefixed texts expected below are read after this, so the dialog has to fetch them
    // during construction. Removing the translator before the first check also matters because a
    // failed check returns at once.
    QCoreApplication::removeTranslator(&other);
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("ver"))->text(), QStringLiteral("3.0.840.2012"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("label_3"))->text(), QStringLiteral("Parvane"));
    QVERIFY(about.findChild<QLabel*>(QStringLiteral("label_5"))->text().isEmpty());
    QCOMPARE(about.windowTitle(), QStringLiteral("xx:About..."));
    // Just the start is compared for the two long texts; legalTextNamesWhatShips looks at their
    // wording.
    QVERIFY(about.findChild<QLabel*>(QStringLiteral("label"))->text().startsWith(QStringLiteral("xx:")));
    QVERIFY(about.findChild<QLabel*>(QStringLiteral("label_2"))->text().startsWith(QStringLiteral("xx:")));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("label_6"))->text(), QStringLiteral("xx:Very special thanks to:"));
    QCOMPARE(about.findChild<QLabel*>(QStringLiteral("label_7"))->text(), QStringLiteral("xx:Thanks to:"));
    auto* tabs = about.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("xx:Acknowledgements"));
    QCOMPARE(tabs->tabText(1), QStringLiteral("xx:Legal information"));
}

void TstAboutDlg::listsAreReadOnly()
{
    AboutDlg about;
    for (const char* name : {"plainTextEdit", "plainTextEdit_2"}) {
        auto* list = about.findChild<QPlainTextEdit*>(QLatin1String(name));
        QVERIFY(list->isReadOnly());
        QVERIFY(!list->isUndoRedoEnabled());
        const QString names = list->toPlainText();
        QVERIFY(!names.isEmpty());
        // toPlainText puts a newline between text blocks, so this holds the names to a single
        // paragraph; on failure the text itself is printed.
        QVERIFY2(!names.contains(QLatin1Char('\n')), qPrintable(names));
    }
    QCOMPARE(about.findChild<QPlainTextEdit*>(QStringLiteral("plainTextEdit"))->maximumHeight(), 50);
}

void TstAboutDlg::legalTextNamesWhatShips()
{
    AboutDlg about;
    const QString legal = about.findChild<QLabel*>(QStringLiteral("label"))->text();
    const QStringList paragraphs = legal.split(QStringLiteral("\n\n"));
    // Three paragraphs that each end in a blank line split into four parts, the last one empty:
    // "a\n\nb\n\nc\n\n" gives a, b, c and "". The count comes first because at() needs a valid
    // index.
    QCOMPARE(paragraphs.size(), 4);
    QVERIFY(paragraphs.at(0).contains(QStringLiteral("Qt 6")) && paragraphs.at(0).contains(QStringLiteral("LGPL 3")));
    QVERIFY(paragraphs.at(1).contains(QStringLiteral("uchardet"))
            && paragraphs.at(1).contains(QStringLiteral("MPL 1.1 / GPL / LGPL")));
    QVERIFY(paragraphs.at(2).contains(QStringLiteral("Lua 5.1")) && paragraphs.at(2).contains(QStringLiteral("MIT")));
    QVERIFY(paragraphs.at(3).isEmpty());
    QVERIFY(about.findChild<QLabel*>(QStringLiteral("label_2"))->text().contains(QStringLiteral("All rights reserved")));
}

QTEST_MAIN(TstAboutDlg)
#include "tst_aboutdlg.moc"
