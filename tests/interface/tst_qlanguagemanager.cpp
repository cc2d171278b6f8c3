/*
 * Checks how QLanguageManager finds languages in a folder tree and installs their translation
 * files in the application. makeLanguages() writes a tree of valid and invalid language folders
 * into a temporary folder, and the tests build a manager on it, usually with a ScriptedPrompt in
 * place to record error messages. Two things are then observed: the langChanged signal through a
 * spy, and the text that the application really returns through translated(). Installed
 * translators are application-wide state, so a manager has to remove its own when it goes.
 */
#include "interface/appearance/qlanguagemanager.h"
#include "tests/support/fixturefiles.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

namespace {
// QFile::copy() does not overwrite, so an existing target is removed first. A failing QVERIFY2
// returns only from this helper: the test is marked as failed, yet its remaining lines still run.
void copyFixture(const QString& fixture, const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile::remove(target);
    QVERIFY2(QFile::copy(QFINDTESTDATA("data/" + fixture), target), qPrintable(fixture));
}

// Asks the application, not the manager, so the answer reflects the translators actually
// installed. If none knows the text, the source text comes back unchanged.
QString translated(const char* source)
{
    return QCoreApplication::translate("QTranslationUnit", source);
}

// Languages: Deutsch (two translation files, a broken one and a text file),
// Plain (only a name), a hidden folder, a folder without description, one
// with the wrong root and one with a malformed description.
QString makeLanguages(const TempAppFolder& folder)
{
    const QString root = folder.file("languages");
    // Two name elements are written on purpose: the later one counts, so the language is listed as
    // Deutsch and not Old. The unknown element is ignored.
    writeFile(root + "/Deutsch/info.xml",
              "<!DOCTYPE OBRLanguageML>\n<language>\n"
              "  <name value=\"Old\"/><name value=\"Deutsch\"/>\n"
              "  <author value=\"A. Autor\"/><contact value=\"a@example.org\"/><other value=\"x\"/>\n"
              "</language>\n");
    // The upper-case suffix checks that translation files are found regardless of case.
    copyFixture("upper.qm", root + "/Deutsch/UPPER.QM");
    copyFixture("lower.qm", root + "/Deutsch/lower.qm");
    writeFile(root + "/Deutsch/broken.qm", "not a translation file");
    writeFile(root + "/Deutsch/readme.txt", "notes");
    writeFile(root + "/Plain/info.xml", "<language><name value=\"Plain\"/></language>");
    writeFile(root + "/.hidden/info.xml", "<language><name value=\"Hidden\"/></language>");
    QDir().mkpath(root + "/NoInfo");
    writeFile(root + "/Wrong/info.xml", "<iconset><name value=\"Wrong\"/></iconset>");
    writeFile(root + "/Broken/info.xml", "<language><name value=\"Broken\">");
    // A file lying directly in the root is no language, even with the right root element.
    writeFile(root + "/file.xml", "<language/>");
    return root;
}
}  // namespace

// Where a test uses a ScriptedPrompt, it is created before the manager, because the folder is
// already read in the constructor and a message can come up there.
class TestLanguageManager : public QObject
{
    Q_OBJECT
private slots:
    void onlyValidFoldersAreListed()
    {
        TempAppFolder folder;
        ScriptedPrompt prompt;
        QLanguageManager languages(makeLanguages(folder));
        // Six folders and a loose file leave two languages, listed in name order.
        QCOMPARE(languages.count(), 2);
        QCOMPARE(languages.name(0), QStringLiteral("Deutsch"));
        QCOMPARE(languages.name(1), QStringLiteral("Plain"));
        const LanguageInfo& deutsch = languages.language(0);
        QCOMPARE(deutsch.name, QStringLiteral("Deutsch"));
        QCOMPARE(deutsch.author, QStringLiteral("A. Autor"));
        QCOMPARE(deutsch.contact, QStringLiteral("a@example.org"));
        QCOMPARE(languages.language(1).author, QString());
        QCOMPARE(languages.language(1).contact, QString());
        // Only the malformed description is reported.
        QCOMPARE(prompt.calls.size(), 1);
        QCOMPARE(prompt.calls.first().title, QStringLiteral("XML"));
        QVERIFY(languages.current().isEmpty());
        QVERIFY(languages.translators().isEmpty());
    }

    // Two languages make 0 and 1 the valid indexes, so -1 and 2 lie just outside and must give an
    // empty name.
    void lookups_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::newRow("-1") << -1 << "";
        QTest::newRow("count") << 2 << "";
        QTest::newRow("last") << 1 << "Plain";
    }
    void lookups()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        TempAppFolder folder;
        ScriptedPrompt prompt;
        QLanguageManager languages(makeLanguages(folder));
        QCOMPARE(languages.name(index), name);
        QCOMPARE(languages.indexOf("Plain"), 1);
        // Names are matched exactly, including case, and an empty name matches nothing.
        QCOMPARE(languages.indexOf("plain"), -1);
        QCOMPARE(languages.indexOf("Hidden"), -1);
        QCOMPARE(languages.indexOf(""), -1);
    }

    void settingALanguageInstallsItsFilesInNameOrder()
    {
        TempAppFolder folder;
        ScriptedPrompt prompt;
        QLanguageManager languages(makeLanguages(folder));
        QSignalSpy changed(&languages, &QLanguageManager::langChanged);
        languages.setLanguage("Deutsch");
        QCOMPARE(changed.size(), 1);
        QCOMPARE(languages.current(), QStringLiteral("Deutsch"));
        // UPPER.QM, broken.qm, lower.qm: the broken file gets a translator that is not installed.
        const QList<QTranslator*>& translators = languages.translators();
        // The list also holds the empty translator of the broken file, so its size is the number
        // of .qm files, not of those in effect.
        QCOMPARE(translators.size(), 3);
        QVERIFY(translators[0]->filePath().endsWith("UPPER.QM"));
        QVERIFY(translators[1]->isEmpty());
        QVERIFY(translators[2]->filePath().endsWith("lower.qm"));
        // The file installed last is asked first.
        QCOMPARE(translated("Hello"), QStringLiteral("Hello from lower"));
        // This text is only in the first file. The last one is asked first, has no entry, and the
        // search goes on to the earlier translator.
        QCOMPARE(translated("Only upper"), QStringLiteral("Upper alone"));

        // The same language again re-installs and announces again.
        languages.setLanguage("Deutsch");
        QCOMPARE(changed.size(), 2);
        // Still three and not six: the old translators are replaced, not added to.
        QCOMPARE(languages.translators().size(), 3);
        QCOMPARE(translated("Hello"), QStringLiteral("Hello from lower"));

        // An unknown name changes nothing but the current name.
        languages.setLanguage("Klingon");
        QCOMPARE(changed.size(), 2);
        // The current name is now empty although the German translators are still installed, so an
        // empty name does not mean that nothing is translated.
        QVERIFY(languages.current().isEmpty());
        QCOMPARE(translated("Hello"), QStringLiteral("Hello from lower"));

        // A language without translation files removes the old ones.
        languages.setLanguage("Plain");
        QCOMPARE(changed.size(), 3);
        QVERIFY(languages.translators().isEmpty());
        QCOMPARE(translated("Hello"), QStringLiteral("Hello"));
    }

    void reloadKeepsTheCurrentLanguage()
    {
        TempAppFolder folder;
        ScriptedPrompt prompt;
        const QString root = makeLanguages(folder);
        QLanguageManager languages(root);
        languages.setLanguage("Deutsch");
        // The spy is attached after setLanguage(), so it counts only what reload() emits.
        QSignalSpy changed(&languages, &QLanguageManager::langChanged);
        languages.reload();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(translated("Hello"), QStringLiteral("Hello from lower"));

        // Its folder gone, the language is no longer offered and its translators leave.
        QVERIFY(QDir(root + "/Deutsch").removeRecursively());
        languages.reload();
        // The count stays at 1: losing the current language removes its translators without a
        // langChanged signal.
        QCOMPARE(changed.size(), 1);
        QVERIFY(languages.current().isEmpty());
        QCOMPARE(translated("Hello"), QStringLiteral("Hello"));
    }

    void destructionRemovesTheTranslators()
    {
        TempAppFolder folder;
        ScriptedPrompt prompt;
        {
            QLanguageManager languages(makeLanguages(folder));
            languages.setLanguage("Deutsch");
            QCOMPARE(translated("Hello"), QStringLiteral("Hello from lower"));
        }
        // All tests share one application object, so translators left behind would change the
        // texts seen by later tests.
        QCOMPARE(translated("Hello"), QStringLiteral("Hello"));
    }

    void missingFolderGivesNoLanguages()
    {
        TempAppFolder folder;
        QLanguageManager languages(folder.file("nowhere"));
        QSignalSpy changed(&languages, &QLanguageManager::langChanged);
        QCOMPARE(languages.count(), 0);
        // With an empty list each name is unknown, so nothing is announced.
        languages.setLanguage("Deutsch");
        QCOMPARE(changed.size(), 0);
    }
};

QTEST_MAIN(TestLanguageManager)
#include "tst_qlanguagemanager.moc"
