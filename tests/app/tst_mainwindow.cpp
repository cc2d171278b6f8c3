/*
 * Drives a whole MainWindow through start, close and change of language in a temporary application
 * folder, and checks the boxes it shows and the settings files it leaves. Each test makes the
 * folder first, then the prompt, then the window, so the window starts with both in place and is
 * gone before them. Answers are queued in prompt.buttons ahead of the step that asks, and
 * prompt.calls records what was shown. The two tests with a _data partner run once per row of it.
 */
#include "core/base/qmugenmodel.h"
#include "app/mainwindow.h"
#include "tests/support/fifoprobe.h"
#include "tests/support/scriptedprompt.h"
#include "tests/support/testdata.h"

#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Gives an empty array for a file that cannot be opened, which a caller cannot tell from an empty
// file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The titles in the order of the menu bar, so comparing the list checks the order as well as the
// words.
QStringList menuTitles(QMainWindow& window)
{
    QStringList out;
    for (QAction* a : window.menuBar()->actions())
        out << a->text();
    return out;
}

// Translates a few words of the MainWindow context. For the rest it returns a null string, which
// Qt takes as "no translation" and answers with the source text; that is why the editors' menus
// keep their English titles in languageChangeRetitles.
class GermanMenus : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // Wrapped in a QByteArray so that the characters are compared, not the pointers.
        if (QByteArray(context) != "MainWindow")
            return QString();
        static const QMap<QString, QString> words{{"Project", "Projekt"}, {"Edit", "Bearbeiten"},
                                                  {"View", "Ansicht"},    {"Tools", "Werkzeuge"},
                                                  {"Help", "Hilfe"},      {"Action list", "Aktionsliste"}};
        return words.value(QString::fromUtf8(source));
    }
    // No file is loaded here, so the base class would report an empty translator, and
    // installTranslator sends no LanguageChange for one of those.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void formAndServices()
    {
        TempAppFolder folder;
        ScriptedPrompt prompt;
        MainWindow window;
        QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Olmbrecht Parvane"));
        // The editors' menus stand in front of the last two, in the order the editors are built.
        QCOMPARE(menuTitles(window), (QStringList{"Project", "Edit", "View", "Definitions", "Sprites", "Palettes", "Animations",
                                                  "Commands", "States", "Sounds", "Tools", "Help"}));
        auto* dock = window.findChild<QDockWidget*>(QStringLiteral("actions"));
        QVERIFY(dock);
        QCOMPARE(window.dockWidgetArea(dock), Qt::RightDockWidgetArea);
        // Movable is the whole set: the dock can be neither closed nor floated.
        QCOMPARE(dock->features(), QDockWidget::DockWidgetMovable);
        QCOMPARE(dock->windowTitle(), QStringLiteral("Action list"));
        QVERIFY(window.findChild<QListView*>(QStringLiteral("actList")));
        QVERIFY(QCoreApplication::libraryPaths().contains(folder.path()));
        // the configuration exists for the whole life of the window
        QVERIFY(QMugenModel::instance());
        QCOMPARE(QMugenModel::instance()->value("preset").toString(), QStringLiteral("Classic"));
        // Starting in a folder this test has put nothing into is expected to bring up no box.
        QVERIFY(prompt.calls.isEmpty());
    }

    void closingWritesTheConfiguration()
    {
        TempAppFolder folder;
        ScriptedPrompt prompt;
        prompt.buttons << QMessageBox::Yes;
        // On the heap, so that the test can choose when the window dies: the configuration must be
        // gone after it, and the file is read only then.
        auto* window = new MainWindow;
        window->show();
        QVERIFY(window->close());
        QCOMPARE(prompt.kinds(), QStringList{"question"});
        QCOMPARE(prompt.calls.first().title, QStringLiteral("Close"));
        QCOMPARE(prompt.calls.first().text, QStringLiteral("Do you really want to close Parvane?"));
        delete window;
        QVERIFY(!QMugenModel::instance());

        const QByteArray bytes = readAll(folder.file("config.xml"));
        QVERIFY(bytes.startsWith("<!DOCTYPE OBRConfigML>\r\n<configuration>\r\n"));
        // Equal counts mean that each line feed belongs to a CR LF pair.
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
        QStringList keys;
        const QRegularExpression line(QStringLiteral("<config name=\"([^\"]*)\" value=\"[^\"]*\"/>"));
        for (auto it = line.globalMatch(QString::fromUtf8(bytes)); it.hasNext();)
            keys << it.next().captured(1);
        // The keys are expected in sorted order in the file, so sorting a copy must change
        // nothing.
        QStringList sorted = keys;
        sorted.sort();
        QCOMPARE(keys, sorted);

        // every default is there with its value, and reading the file gives the same values
        const QMugenModel defaults;
        // The number of defaults is pinned, so adding or dropping a setting means changing it here
        // too.
        QCOMPARE(defaults.config.size(), 52);
        QMugenModel back;
        QVERIFY(back.load(folder.file("config.xml")));
        // keys has one entry per line written and config one per distinct name, so a name written
        // twice would make the sizes differ.
        QCOMPARE(back.config.size(), keys.size());
        for (auto it = defaults.config.cbegin(); it != defaults.config.cend(); ++it) {
            QVERIFY2(keys.contains(it.key()), qPrintable(it.key()));
            // The window's place is stored as it was at exit, not as its default.
            if (it.key().startsWith(QLatin1String("window_")))
                continue;
            // Compared as text, the form the file holds, because a value read back need not have
            // the type of its default.
            QCOMPARE(back.config.value(it.key()).toString(), it.value().toString());
        }
    }

    void answeringNoKeepsTheWindow()
    {
        TempAppFolder folder;
        ScriptedPrompt prompt;
        prompt.buttons << QMessageBox::No;
        MainWindow window;
        window.show();
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        // Destroying a widget sends it no close event, so the one answer is enough for the whole
        // test.
        QCOMPARE(prompt.kinds(), QStringList{"question"});
    }

    void noConfirmationWhenSwitchedOff()
    {
        TempAppFolder folder;
        QFile file(folder.file("config.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes c3 a9 are one accented letter in UTF-8, so the font name also checks that text
        // outside ASCII survives loading and writing.
        file.write("<!DOCTYPE OBRConfigML>\r\n<configuration>\r\n"
                   "    <config name=\"confirm_close\" value=\"false\"/>\r\n"
                   "    <config name=\"font_name\" value=\"Mon\xc3\xa9\"/>\r\n"
                   "    <config name=\"mugen_0_name\" value=\"Mugen 1.1\"/>\r\n"
                   "</configuration>\r\n");
        // Closed by hand because the object lives to the end of the test, while the buffered bytes
        // must be on disk before the window reads them.
        file.close();
        ScriptedPrompt prompt;
        {
            // The inner scope ends the window's life before the file is read back below.
            MainWindow window;
            window.show();
            // The one mugen_0_name entry makes one row.
            QCOMPARE(QMugenModel::instance()->rowCount(), 1);
            QVERIFY(window.close());
            QVERIFY(prompt.calls.isEmpty());
        }
        // what was loaded is written back
        QMugenModel back;
        QVERIFY(back.load(folder.file("config.xml")));
        QCOMPARE(back.value("confirm_close").toBool(), false);
        QCOMPARE(back.value("font_name").toString(), QString::fromUtf8("Mon\xc3\xa9"));
        QCOMPARE(back.rowCount(), 1);
    }

    void brokenConfigurationLeavesDefaults()
    {
        TempAppFolder folder;
        QFile file(folder.file("config.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text stops inside an attribute value, so the file is not well-formed and the setting
        // in it must not be taken over.
        file.write("<configuration><config name=\"confirm_close\" value=\"fal");
        file.close();
        ScriptedPrompt prompt;
        prompt.buttons << QMessageBox::Ok << QMessageBox::Yes;
        {
            // This window is neither shown nor closed, just destroyed. The load below still has to
            // succeed on the path that held the broken text, so the test expects the settings to
            // be written without a close.
            MainWindow window;
            QCOMPARE(prompt.kinds(), QStringList{"critical"});
            QCOMPARE(QMugenModel::instance()->value("confirm_close").toBool(), true);
        }
        // the interface adds its own state keys; every setting with a default has it
        QMugenModel back;
        QVERIFY(back.load(folder.file("config.xml")));
        const QMugenModel defaults;
        for (auto it = defaults.config.cbegin(); it != defaults.config.cend(); ++it)
            QCOMPARE(back.config.value(it.key()).toString(), it.value().toString());
    }

    void damagedSettingsFileIsKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<bool>("oldAside");
        const QByteArray engines = "<!DOCTYPE OBRConfigML>\r\n<configuration>\r\n"
                                   "    <config name=\"mugen_0_exe\" value=\"C:/games/fighter.exe\"/>\r\n"
                                   "    <config name=\"mugen_0_name\" value=\"Mugen 1.0\"/>\r\n"
                                   "    <config name=\"mugen_0_params\" value=\"%0\"/>\r\n";
        QTest::newRow("config.xml cut short") << "config.xml" << engines + "    <config name=\"conf" << ", line 6: "
                                              << false;
        // Here the text is not cut: a closing tag that does not match the open root is what stops
        // the parser.
        QTest::newRow("config.xml, an older copy kept")
            << "config.xml" << engines + "  </config>" << ", line 6: " << true;
        // Well-formed XML with the wrong root element, so the message names the element and no
        // line.
        QTest::newRow("config.xml of another root")
            << "config.xml" << QByteArray("<shortcuts/>\r\n")
            << " was not read: its first element is <shortcuts>, not <configuration>." << false;
        QTest::newRow("shortcuts.xml cut short")
            << "shortcuts.xml" << QByteArray("<shortcuts>\r\n<shortcut action=\"file_open\" keys=\"F3\"") << ", line 2: "
            << false;
        QTest::newRow("history.xml cut short") << "history.xml" << QByteArray("<history>\r\n<entry file=") << ", line 2: "
                                               << false;
    }

    // A settings file that does not read is kept under another name, and the
    // box says so; the file written at exit replaces nothing of the author's.
    void damagedSettingsFileIsKept()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QFETCH(bool, oldAside);
        TempAppFolder folder;
        const QString path = folder.file(name);
        // True only when the file opened and took every byte. The file object ends with the call,
        // so the content is flushed by the time the window starts.
        const auto write = [](const QString& file, const QByteArray& content) {
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
        };
        QVERIFY(write(path, bytes));
        const QByteArray older("<configuration>older</configuration>");
        if (oldAside)
            QVERIFY(write(path + ".bad", older));
        // An older kept copy must not be overwritten: with config.xml.bad taken, the new one is
        // expected as config.xml.bad.2.
        const QString aside = path + (oldAside ? ".bad.2" : ".bad");
        ScriptedPrompt prompt;
        prompt.buttons << QMessageBox::Ok;
        auto window = std::make_unique<MainWindow>();
        window->show();
        QCOMPARE(prompt.kinds(), QStringList{"critical"});
        QCOMPARE(prompt.calls.first().title, QStringLiteral("XML"));
        const QString text = prompt.calls.first().text;
        // Only the start and the end of the text are checked, which leaves room for the parser's
        // words between them.
        QVERIFY2(text.startsWith(QDir::toNativeSeparators(path) + problem), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("\n\nThe file was kept as %1. The editor starts with the default "
                                              "settings and writes a new %2 when it closes.")
                                   .arg(QDir::toNativeSeparators(aside), name)),
                 qPrintable(text));
        // The kept copy has to match the damaged file byte for byte.
        QCOMPARE(readAll(aside), bytes);

        // A real close writes the settings files; the kept copies stay as they were.
        prompt.buttons << QMessageBox::Yes;
        QVERIFY(window->close());
        window.reset();
        QCOMPARE(readAll(aside), bytes);
        if (oldAside)
            QCOMPARE(readAll(path + ".bad"), older);
        // The old name now has to hold something other than the damaged content.
        QVERIFY(readAll(path) != bytes);
        // One box at the start and one at the close: the damage is reported once.
        QCOMPARE(prompt.kinds(), (QStringList{"critical", "question"}));
    }

    // In the rows with fifo set, content is not used, because a named pipe is made in place of the
    // file.
    void unreadableLookFileIsNamed_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        const QString notRegular = QStringLiteral(" could not be read: it is not a regular file.");
        const QByteArray colours = "<colors/>\r\n";
        QTest::newRow("preset, a FIFO") << "presets/Classic.xml" << true << colours << notRegular;
        QTest::newRow("preset of another root") << "presets/Classic.xml" << false << colours
                                                << " was not read: its first element is <colors>, not <preset>.";
        QTest::newRow("colour set, a FIFO") << "colorsets/Classic.xml" << true << colours << notRegular;
        QTest::newRow("icon set, a FIFO") << "iconsets/Classic/Iconset.xml" << true << colours << notRegular;
        // The vocabularies hand their problem to the window, which shows the same box.
        const QString nested = QStringLiteral(", line 1: elements nested deeper than 64 levels");
        const QByteArray deep = "<syntax>" + QByteArray("<a>").repeated(70) + QByteArray("</a>").repeated(70)
                                + "</syntax>";
        QTest::newRow("M.U.G.E.N. vocabulary nested too deep") << "syntax_mugen.xml" << false << deep << nested;
        QTest::newRow("Lua vocabulary nested too deep") << "syntax_lua.xml" << false << deep << nested;
    }

    // The start-up preset, colour set, icon set and vocabularies are named
    // when one is there but cannot be read: the window would lack toolbars,
    // colours, icons or its checks without a word. No FIFO is ever opened.
    void unreadableLookFileIsNamed()
    {
        QFETCH(QString, file);
        QFETCH(bool, fifo);
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        TempAppFolder folder;
        // The other look files are put in place so that the one under test is the only one with a
        // problem; the check below allows exactly one box.
        for (const char* data : {"presets", "iconsets", "styles", "colorsets", "shortcuts.xml"})
            QVERIFY(folder.copyData(QLatin1String(data)));
        const QString path = folder.file(file);
        // The copied file has to go first, since a FIFO cannot be made under a name that exists.
        // For a vocabulary, which is not copied above, a failed removal does not matter.
        QFile::remove(path);
        if (fifo) {
            QVERIFY(fifoprobe::make(path));
        } else {
            // Local to this branch, so the content is flushed and the file closed before the
            // window looks for it.
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        ScriptedPrompt prompt;
        std::unique_ptr<MainWindow> window;
        // The window is built inside the probe, so an opening of the FIFO during start-up would be
        // noticed. Rows with an ordinary file pass an empty path but still need the function to
        // run, as the window is used afterwards.
        const bool opened = fifoprobe::opensFifo(fifo ? path : QString(), [&] {
            window = std::make_unique<MainWindow>();
            window->show();
        });
        QVERIFY(!opened);
        QCOMPARE(prompt.kinds(), QStringList{"critical"});
        QCOMPARE(prompt.calls.first().title, QStringLiteral("XML"));
        // The whole text is compared here, so nothing may follow the problem.
        QCOMPARE(prompt.calls.first().text, QDir::toNativeSeparators(path) + problem);
        prompt.buttons << QMessageBox::Yes;
        QVERIFY(window->close());
    }

    void languageChangeRetitles()
    {
        TempAppFolder folder;
        ScriptedPrompt prompt;
        // Built before the translator is installed, so the German titles can come only from
        // handling the change of language.
        MainWindow window;
        GermanMenus translator;
        QCoreApplication::installTranslator(&translator);
        // Installing a translator makes QApplication post a LanguageChange to the top-level
        // windows. No event loop runs here, so the posted events are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // The seven titles from Definitions to Sounds are not among the translator's words and
        // stay as they were.
        QCOMPARE(menuTitles(window), (QStringList{"Projekt", "Bearbeiten", "Ansicht", "Definitions", "Sprites",
                                                  "Palettes", "Animations", "Commands", "States", "Sounds", "Werkzeuge", "Hilfe"}));
        QCOMPARE(window.findChild<QDockWidget*>(QStringLiteral("actions"))->windowTitle(),
                 QStringLiteral("Aktionsliste"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Olmbrecht Parvane"));
        QCoreApplication::removeTranslator(&translator);
        // Removing the translator posts the same event again, and with no translation left the
        // titles return to their source text.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(menuTitles(window).first(), QStringLiteral("Project"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
