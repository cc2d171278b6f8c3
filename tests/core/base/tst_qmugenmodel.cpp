/*
 * Checks the settings model: its defaults, the XML file it writes and reads, and the list of
 * installations it shows as rows. Settings live in the config map and installations in a separate
 * list of pointers; save() turns that list into numbered mugen_N_ keys inside the map, and load()
 * builds the rows back from them. Most tests write a file by hand or save one model, load the file
 * into another and compare. A load that fails resets the map to its defaults but keeps the
 * installations.
 */
#include "core/base/qmugenmodel.h"
#include "tests/support/fulldisk.h"
#include "tests/support/scriptedprompt.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that can't be opened reads as empty, so the checks on its content fail in the calling
// test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY in here leaves only this helper, and the calling test goes on, though it is
// already marked as failed. The file is closed and flushed when f goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Uses plain line feeds, while save() writes CRLF, so the loading tests also cover files with the
// other line ending.
QByteArray configFile(const QByteArray& body)
{
    return "<!DOCTYPE OBRConfigML>\n<configuration>\n" + body + "</configuration>\n";
}

// Does what an editor of the list has to do: the new row's number is the size before the append,
// and the change stands between beginInsertRows and endInsertRows so that attached views stay in
// step.
void addInstallation(QMugenModel& model, const QString& name, const QString& exe, const QString& params)
{
    const int row = model.installations.size();
    model.beginInsertRows(QModelIndex(), row, row);
    model.installations.append(new MugenInstallEntry{name, exe, params});
    model.endInsertRows();
}

// The list holds pointers, which differ between models even for equal entries, so the tests
// compare names.
QStringList names(const QMugenModel& model)
{
    QStringList out;
    for (const MugenInstallEntry* e : model.installations)
        out << e->name;
    return out;
}

} // namespace

class TestMugenModel : public QObject
{
    Q_OBJECT
private:
    // One folder serves all tests of this object, so each test uses file names of its own, or
    // rewrites or removes the file before each row.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void defaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("preset") << "preset" << QVariant(QStringLiteral("Classic"));
        QTest::newRow("empty text is present") << "iconset" << QVariant(QString());
        QTest::newRow("use_opengl") << "use_opengl" << QVariant(false);
        QTest::newRow("zoom_level") << "zoom_level" << QVariant(2);
        QTest::newRow("background_x") << "background_x" << QVariant(-213);
        QTest::newRow("background_y") << "background_y" << QVariant(-208);
        QTest::newRow("window_width") << "window_width" << QVariant(580);
        QTest::newRow("window_height") << "window_height" << QVariant(750);
        QTest::newRow("confirm_close") << "confirm_close" << QVariant(true);
        QTest::newRow("font_name") << "font_name" << QVariant(QStringLiteral("Courier"));
        QTest::newRow("default_codepage") << "default_codepage" << QVariant(0);
    }

    void defaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QMugenModel model;
        QCOMPARE(model.config.size(), 52);
        // value() on a missing key returns an invalid variant, which reads as an empty text; only
        // contains() shows that an empty default such as iconset is really there.
        QVERIFY(model.config.contains(key));
        QCOMPARE(model.config.value(key), value);
        // Variants of different number types can compare equal, so the stored type is checked
        // separately.
        QCOMPARE(model.config.value(key).typeId(), value.typeId());
    }

    void savedFileFormat()
    {
        QMugenModel model;
        QVERIFY(model.save(path("format.xml")));
        const QByteArray bytes = readAll(path("format.xml"));
        // The entries start with the alphabetically first keys. There is no XML declaration, and
        // booleans are written as true or false.
        QVERIFY(bytes.startsWith("<!DOCTYPE OBRConfigML>\r\n<configuration>\r\n"
                                 "    <config name=\"ask_save_palettes\" value=\"true\"/>\r\n"
                                 "    <config name=\"background_file\" value=\"\"/>\r\n"
                                 "    <config name=\"background_type\" value=\"1\"/>\r\n"
                                 "    <config name=\"background_x\" value=\"-213\"/>\r\n"));
        QVERIFY(bytes.endsWith("    <config name=\"zoom_level\" value=\"2\"/>\r\n</configuration>\r\n"));
        QVERIFY(!bytes.contains("<?xml"));
        // Equal counts mean that no line feed stands without its carriage return.
        QCOMPARE(bytes.count("\n"), bytes.count("\r\n"));
        const QString text = QString::fromUtf8(bytes);
        QStringList keys;
        const QRegularExpression line(QStringLiteral("<config name=\"([^\"]*)\" value=\"[^\"]*\"/>"));
        // Collects the keys in file order. Comparing them with a sorted copy proves that the order
        // is stable, so two saves of the same settings give the same file.
        for (auto it = line.globalMatch(text); it.hasNext();)
            keys << it.next().captured(1);
        QCOMPARE(keys.size(), 52);
        QStringList sorted = keys;
        sorted.sort();
        QCOMPARE(keys, sorted);
        QVERIFY(keys.indexOf("window_width") > keys.indexOf("window_top"));
    }

    void roundTrip()
    {
        QMugenModel model;
        model.config["background_file"] = QString::fromUtf8("C:/Jeux/Mugén/fond ñ.png");
        model.config["font_size"] = 14;
        model.config["show_rulers"] = false;
        // Holds the characters that have a meaning in XML, so saving must escape them and loading
        // must turn them back.
        model.config["text_with_markup"] = QStringLiteral("a < b & \"c\" > 'd'");
        addInstallation(model, QString::fromUtf8("Mugen 1.1 – béta"), "C:/games/fighter.exe", "-p1 %0 -p2 %1");
        QVERIFY(model.save(path("round.xml")));
        QMugenModel loaded;
        QVERIFY(loaded.load(path("round.xml")));
        // The keys match because save() also puts the installation into its own map as mugen_0_
        // keys, the same ones the loaded model reads from the file.
        QCOMPARE(loaded.config.keys(), model.config.keys());
        // The file stores text only: a font size saved as the number 14 comes back as "14", so the
        // values are compared as strings.
        for (auto it = model.config.cbegin(); it != model.config.cend(); ++it)
            QCOMPARE(loaded.config.value(it.key()).toString(), it.value().toString());
        QCOMPARE(names(loaded), names(model));
        QCOMPARE(loaded.installations.first()->exe, QStringLiteral("C:/games/fighter.exe"));
        QCOMPARE(loaded.installations.first()->params, QStringLiteral("-p1 %0 -p2 %1"));
    }

    void readingValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("number");
        // After loading, a value is a string, and QVariant's rules decide how it converts: empty,
        // "0" and "false" in any case are false and all else is true, while text that isn't a
        // number gives 0.
        QTest::newRow("false") << "false" << false << 0;
        QTest::newRow("FALSE any case") << "FaLsE" << false << 0;
        QTest::newRow("zero") << "0" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("yes") << "yes" << true << 0;
        QTest::newRow("true") << "true" << true << 0;
        QTest::newRow("number") << "42" << true << 42;
        QTest::newRow("negative") << "-213" << true << -213;
    }

    void readingValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, flag);
        QFETCH(int, number);
        writeFile(path("values.xml"),
                  configFile("    <config name=\"use_opengl\" value=\"" + text.toUtf8() + "\"/>\n"));
        QMugenModel model;
        QVERIFY(model.load(path("values.xml")));
        QCOMPARE(model.value("use_opengl").toBool(), flag);
        QCOMPARE(model.value("use_opengl").toInt(), number);
        QCOMPARE(model.value("use_opengl").toString(), text);
    }

    void unknownKeyIsCreatedEmpty()
    {
        QMugenModel model;
        QVERIFY(!model.config.contains("tool_issues_visible"));
        QCOMPARE(model.value("tool_issues_visible").toBool(), false);
        // Indexing the map adds the missing key with an invalid value, and that is why the save
        // below writes an entry with an empty value.
        QCOMPARE(model.config["tool_issues_visible"].toInt(), 0);
        QVERIFY(model.config["tool_issues_visible"].toString().isEmpty());
        QVERIFY(model.save(path("unknown.xml")));
        QVERIFY(readAll(path("unknown.xml")).contains("<config name=\"tool_issues_visible\" value=\"\"/>\r\n"));
    }

    void failedLoads_data()
    {
        QTest::addColumn<QByteArray>("content");  // "<missing>" = no file
        // False for a missing file and for well-formed XML with another root: both fail to load,
        // but there is no parse problem to tell.
        QTest::addColumn<bool>("message");
        QTest::newRow("missing file") << QByteArray("<missing>") << false;
        QTest::newRow("other root") << QByteArray("<!DOCTYPE OBRShortcutML><shortcuts/>") << false;
        QTest::newRow("empty file") << QByteArray() << true;
        // The first two lines take 23 and 16 bytes, so a cut at 60 leaves 21 bytes of the entry
        // and ends inside its name, at "zoo".
        QTest::newRow("truncated") << configFile("    <config name=\"zoom_level\" value=\"9\"/>\n").left(60) << true;
        // The length is given because the first byte is NUL and the array would otherwise be
        // empty.
        QTest::newRow("binary") << QByteArray("\x00\xff\x10<conf\x01", 9) << true;
        QTest::newRow("undeclared entity")
            << QByteArray("<configuration><config name=\"a\" value=\"&boom;\"/></configuration>") << true;
    }

    void failedLoads()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, message);
        const QString file = path("failed.xml");
        // The rows share one file name, so the previous row's file has to go or the missing-file
        // row would find it.
        QFile::remove(file);
        if (content != "<missing>")
            writeFile(file, content);
        // The settings open no box: a file that does not parse is handed on
        // for the window's "XML" box.
        ScriptedPrompt prompt;
        QMugenModel model;
        // Sets up what a failed load must keep (the installation) and what it must throw away (a
        // changed default and an additional key).
        addInstallation(model, "kept", "k.exe", "");
        model.config["zoom_level"] = 5;
        model.config["extra_key"] = 1;
        QString problem;
        QVERIFY(!model.load(file, &problem));
        QCOMPARE(model.config, QMugenModel().config);
        QCOMPARE(names(model), QStringList{"kept"});
        QVERIFY(prompt.calls.isEmpty());
        QCOMPARE(!problem.isEmpty(), message);
        if (message)
            QVERIFY2(problem.startsWith(QDir::toNativeSeparators(file) + ", line "), qPrintable(problem));
    }

    void emptyRootLoadsDefaults()
    {
        writeFile(path("empty_root.xml"), "<configuration/>");
        QMugenModel model;
        model.config["zoom_level"] = 7;
        QVERIFY(model.load(path("empty_root.xml")));
        QCOMPARE(model.config, QMugenModel().config);
        QCOMPARE(model.rowCount(), 0);
    }

    // Only config elements count, so the 9 in the other element is ignored. One without a name
    // lands under the empty key, a missing value replaces the default with an empty text, and of
    // two equal names the later one wins: 12, not 11.
    void otherNodesAreIgnored()
    {
        writeFile(path("mixed.xml"), configFile("    <!-- note -->\n    text\n"
                                                "    <other name=\"zoom_level\" value=\"9\"/>\n"
                                                "    <config value=\"no name\"/>\n"
                                                "    <config name=\"zoom_level\"/>\n"
                                                "    <config name=\"font_size\" value=\"11\"/>\n"
                                                "    <config name=\"font_size\" value=\"12\"/>\n"));
        QMugenModel model;
        QVERIFY(model.load(path("mixed.xml")));
        QCOMPARE(model.config.value("zoom_level").toString(), QString());
        QCOMPARE(model.config.value("font_size").toInt(), 12);
        QCOMPARE(model.config.value("").toString(), QStringLiteral("no name"));
    }

    void installationsWithGaps()
    {
        writeFile(path("gaps.xml"), configFile("    <config name=\"mugen_0_name\" value=\"zero\"/>\n"
                                               "    <config name=\"mugen_0_exe\" value=\"z.exe\"/>\n"
                                               "    <config name=\"mugen_1_name\" value=\"one\"/>\n"
                                               "    <config name=\"mugen_3_name\" value=\"three\"/>\n"
                                               "    <config name=\"mugen_3_params\" value=\"-r\"/>\n"
                                               "    <config name=\"mugen_50_name\" value=\"fifty\"/>\n"));
        QMugenModel model;
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QVERIFY(model.load(path("gaps.xml")));
        // Gaps close up on loading: number 3 becomes row 2. Number 50 isn't read, as the numbers
        // run from 0 to 49.
        QCOMPARE(names(model), (QStringList{"zero", "one", "three"}));
        QCOMPARE(inserted.size(), 3);
        // A name alone is enough for an entry; a missing exe or params is left empty.
        QCOMPARE(model.installations.at(1)->exe, QString());
        QCOMPARE(model.installations.at(2)->params, QStringLiteral("-r"));
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.data(model.index(2)).toString(), QStringLiteral("three"));
        QVERIFY(!model.data(model.index(2), Qt::EditRole).isValid());
        QVERIFY(!model.data(model.index(3)).isValid());
        // loading again replaces the list instead of appending to it
        QVERIFY(model.load(path("gaps.xml")));
        QCOMPARE(names(model), (QStringList{"zero", "one", "three"}));
    }

    void savingRenumbersAndDropsStaleKeys()
    {
        writeFile(path("stale.xml"), configFile("    <config name=\"mugen_0_name\" value=\"a\"/>\n"
                                                "    <config name=\"mugen_1_name\" value=\"b\"/>\n"
                                                "    <config name=\"mugen_2_name\" value=\"c\"/>\n"
                                                "    <config name=\"mugen_2_exe\" value=\"c.exe\"/>\n"
                                                "    <config name=\"mugen_77_params\" value=\"x\"/>\n"
                                                "    <config name=\"mugen_01_name\" value=\"not an index\"/>\n"));
        QMugenModel model;
        QVERIFY(model.load(path("stale.xml")));
        // the options dialog removes the first installation
        model.beginRemoveRows(QModelIndex(), 0, 0);
        // takeFirst only removes the pointer from the list, so the entry has to be deleted here.
        // The begin and end calls around it tell the views about row 0.
        delete model.installations.takeFirst();
        model.endRemoveRows();
        QVERIFY(model.save(path("stale_out.xml")));
        // The two remaining entries are saved as 0 and 1, so keys numbered 2 and 77 must leave the
        // map, or a later load would bring old entries back. mugen_01_name stays: with its leading
        // zero it isn't an installation number but an ordinary setting.
        QVERIFY(!model.config.contains("mugen_2_name"));
        QVERIFY(!model.config.contains("mugen_2_exe"));
        QVERIFY(!model.config.contains("mugen_77_params"));
        QVERIFY(model.config.contains("mugen_01_name"));
        QMugenModel back;
        QVERIFY(back.load(path("stale_out.xml")));
        QCOMPARE(names(back), (QStringList{"b", "c"}));
        QCOMPARE(back.installations.at(1)->exe, QStringLiteral("c.exe"));
    }

    void moreThanFiftyInstallations()
    {
        QMugenModel model;
        for (int i = 0; i < 53; ++i)
            addInstallation(model, QString::number(i), QString(), QString());
        QVERIFY(model.save(path("many.xml")));
        QVERIFY(readAll(path("many.xml")).contains("mugen_52_name"));
        QMugenModel back;
        QVERIFY(back.load(path("many.xml")));
        // Saving has no limit and writes numbers 0 to 52, but loading takes only the first 50, so
        // the last entry read is "49".
        QCOMPARE(back.rowCount(), 50);
        QCOMPARE(back.installations.last()->name, QStringLiteral("49"));
    }

    void restoreDefaultsKeepsInstallations()
    {
        QMugenModel model;
        addInstallation(model, "m", "m.exe", "");
        model.config["zoom_level"] = 4;
        model.setDefaults();
        QCOMPARE(model.config.value("zoom_level").toInt(), 2);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(model.save(path("restored.xml")));
        // The number keys vanish when the defaults are set, and save() writes them again from the
        // list, which setDefaults leaves alone.
        QVERIFY(model.config.contains("mugen_0_name"));
    }

    void unwritableTarget()
    {
        QMugenModel model;
        // Missing folders are not created for the target, and a path that is itself a folder is
        // refused as well.
        QVERIFY(!model.save(path("no/such/folder/config.xml")));
        QVERIFY(!model.save(dir.path()));
    }

    // The configuration is small: a full disk refuses it only at the end.
    void fullDiskKeepsTheOldFile()
    {
        PARVANE_REQUIRE_FULL_DISK();
        QMugenModel model;
        model.setDefaults();
        QVERIFY(model.save(path("kept.xml")));
        QFile file(path("kept.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        model.config["zoom_level"] = 4;
        {
            // The first save has to come before this, so that there is an old file to keep. The
            // block ends before the file is read again, and its bytes must equal those taken
            // earlier.
            FullDisk disk;
            QVERIFY(!model.save(path("kept.xml")));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    void processWideInstance()
    {
        auto* model = new QMugenModel;
        QMugenModel::setInstance(model);
        QCOMPARE(QMugenModel::instance(), model);
        delete model;
        // Deleting the registered model clears the shared pointer, so later callers get null and
        // not a dangling address.
        QCOMPARE(QMugenModel::instance(), nullptr);
    }
};

QTEST_MAIN(TestMugenModel)
#include "tst_qmugenmodel.moc"
