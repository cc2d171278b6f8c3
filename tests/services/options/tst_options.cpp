// The options dialog on its own: the form, the settings both ways, the
// preset-relative appearance names, the Colors tab and the bottom buttons.
// Each test runs execute() with no scripted answer, so the dialog comes back
// filled and stays usable for the test to drive.

#include "optionsfixture.h"
#include "services/options/options.h"

#include "ui_options.h"

#include "core/base/helpers.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// A configuration as a file holds it: every value a text.
QByteArray configXml(const QList<QPair<QByteArray, QByteArray>>& settings)
{
    // Names and values go into the attributes unescaped, so callers must pass text without quotes,
    // "&" or "<". The pair {"font_size", "30"} gives a config element with the name font_size and
    // the value 30, as text like the rest.
    QByteArray xml = "<!DOCTYPE OBRConfigML><configuration>";
    for (const auto& setting : settings)
        xml += "<config name=\"" + setting.first + "\" value=\"" + setting.second + "\"/>";
    return xml + "</configuration>";
}
}  // namespace

// Each test, and each row of a table, gets a new fixture with its own store and folder; init() and
// cleanup() see to that. The dialog comes later, from open(), so that a test can first put values
// into the store. Calling open() again gives a new dialog over the same store, which is how the
// tests look at the next opening.
class TstOptions : public QObject
{
    Q_OBJECT
    std::unique_ptr<OptionsFixture> fixture;
    // Declared after the fixture so that it is destroyed before it, the same order as in
    // cleanup(): the dialog was built on the fixture's folder.
    std::unique_ptr<Options> dialog;

    QMugenModel& store() { return fixture->config; }
    // Points into the current dialog. open() replaces that dialog, so a pointer taken from here
    // must not be kept across it.
    Ui_Options* ui() { return dialog->form(); }
    void open()
    {
        // The new dialog is built before the old one is destroyed, since the assignment happens
        // last. execute() returns false because no answer is queued, and the run is recorded: the
        // "exec" in the expected prompt lists comes from here.
        dialog = std::make_unique<Options>(fixture->folder.path());
        QVERIFY(!dialog->execute());
    }
    QModelIndex colourRow(int row) { return ui()->colors->model()->index(row, 0); }
    // What a click on a row of the colour list does: it becomes current, then clicked.
    void clickColour(int row)
    {
        ui()->colors->setCurrentIndex(colourRow(row));
        emit ui()->colors->clicked(colourRow(row));
    }

private slots:
    void init() { fixture = std::make_unique<OptionsFixture>(); }
    void cleanup()
    {
        dialog.reset();
        fixture.reset();
    }

    void formBeforeFilling();
    void settingRoundTrip_data();
    void settingRoundTrip();
    void keysWithoutDefaultsAppear();
    void fontShownIsFontStored();
    void storedBackgroundPositionStands();
    void backgroundPresets();
    void languageDetails();
    void appearanceFollowsPreset_data();
    void appearanceFollowsPreset();
    void presetWithoutStylesheetGivesClassic();
    void presetNamingUnlistedSetsKeepsColours();
    void textStyleRows();
    void showingItemsKeepsTheSet();
    void colourEditBecomesCustom();
    void cancelledColourChangesNothing();
    void customWriteFailureReported();
    void colorsetSaveListsOnce();
    void colorsetSavedElsewhere();
    void applyEmitsEachTime();
    void loadDefaults();
    void saveWritesStoreNotControls();
    void saveFailureReported();
    void openKeepsSettingsOfBrokenFile_data();
    void openKeepsSettingsOfBrokenFile();
    void openTakesListedNamesOnly();
    void openAppendsInstallationsUpToFifty();
    void addTakesTheDialogsRecord();
    void editReplacesOrKeeps();
    void buttonsNeedASelection();
    void moveKeepsTheSelection_data();
    void moveKeepsTheSelection();
    void removedInstallationLeavesTheFile();
    void clearEmptiesTheList();
    void addStopsAtFifty();
};

void TstOptions::formBeforeFilling()
{
    // Built but not executed: the store has not been read into the controls, so what is checked
    // here is the form's own starting state.
    dialog = std::make_unique<Options>(fixture->folder.path());
    Ui_Options* form = ui();
    // Building the form ran no slot: the 240p choice is checked, yet no offset was set.
    QVERIFY(form->crossDef->isChecked());
    QVERIFY(form->bkDef2->isChecked());
    QCOMPARE(form->bkX->value(), 0);
    QCOMPARE(form->bkY->value(), 0);
    QVERIFY(fixture->prompt.calls.isEmpty());
    QVERIFY(!form->bold->isEnabled());
    QVERIFY(!form->italic->isEnabled());
    QCOMPARE(form->onionOpac->value(), 100);
    QCOMPARE(form->fontSize->value(), 10);

    QCOMPARE(dialog->objectName(), QStringLiteral("Options"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Options"));
    const QStringList tabs = {"General", "Interface", "Colors", "Image", "Text"};
    QCOMPARE(form->tabWidget->count(), tabs.size());
    for (int i = 0; i < tabs.size(); ++i)
        QCOMPARE(form->tabWidget->tabText(i), tabs.at(i));
    QCOMPARE(form->tabWidget->currentIndex(), 0);

    // Entry 0 is "System"; entries 1 to 46 are the named pages, which makes 47. A stored
    // default_codepage is this index, so the order of the list must not change.
    QCOMPARE(form->codePage->count(), 47);
    QCOMPARE(form->codePage->currentIndex(), 0);
    QCOMPARE(form->codePage->itemText(0), QStringLiteral("System"));
    QCOMPARE(form->codePage->itemText(28), QStringLiteral("ISO8859-8-i - Hebrew, logically ordered"));
    QCOMPARE(form->codePage->itemText(46), QStringLiteral("TIS-620 - Thai "));
    // Item i stands for fallback code page i of the text reader.
    for (int i = 1; i < codePageCount; ++i)
        QVERIFY2(form->codePage->itemText(i).startsWith(QLatin1String(codePageNames[i])), qPrintable(QString::number(i)));
    QCOMPARE(form->cacheMode->itemText(0), QStringLiteral("Memory (maximum speed)"));
    QCOMPARE(form->cacheMode->itemText(1), QStringLiteral("Hard disk (low memory usage)"));
    QCOMPARE(form->onionEffect->currentIndex(), 0);
    QCOMPARE(form->onionEffect->itemText(3), QStringLiteral("Darker"));

    // The controls clamp and do not refuse: 5000 becomes 2000, -5000 becomes -2000, and a font
    // size is held between 0 and 99. Values from the store pass through the same controls, so a
    // stored background_x of 9999 comes out as 2000 too.
    form->bkX->setValue(5000);
    QCOMPARE(form->bkX->value(), 2000);
    form->bkY->setValue(-5000);
    QCOMPARE(form->bkY->value(), -2000);
    form->fontSize->setValue(150);
    QCOMPARE(form->fontSize->value(), 99);
    form->fontSize->setValue(-1);
    QCOMPARE(form->fontSize->value(), 0);

    form->crossMod->setChecked(true);
    QVERIFY(!form->crossDef->isChecked());
    form->bkNone->setChecked(true);
    QVERIFY(!form->bkDef2->isChecked());
}

void TstOptions::settingRoundTrip_data()
{
    // key is set in the store as text, as a file would give it; applied is what the store holds
    // after the dialog was filled and applied with no control touched.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("applied");

    QTest::newRow("crosshair out of range") << "crosshair_type" << "7" << "0";
    QTest::newRow("crosshair modern") << "crosshair_type" << "1" << "1";
    QTest::newRow("crosshair custom") << "crosshair_type" << "2" << "2";
    QTest::newRow("opacity clamped") << "onion_opacity" << "150" << "100";
    QTest::newRow("onion darker") << "onion_effect" << "3" << "3";
    QTest::newRow("last code page") << "default_codepage" << "46" << "46";
    // The list ends at index 46, so 47 selects nothing and the empty selection is stored as -1; so
    // is -2.
    QTest::newRow("code page past the list") << "default_codepage" << "47" << "-1";
    QTest::newRow("negative code page") << "default_codepage" << "-2" << "-1";
    QTest::newRow("cache not a number") << "cache_type" << "abc" << "0";
    QTest::newRow("disk cache") << "cache_type" << "1" << "1";
    QTest::newRow("no confirmation") << "confirm_close" << "false" << "false";
    // QVariant reads "", "0" and "false" as false and other text as true, hence "yes" counts as
    // true.
    QTest::newRow("zero is false") << "code_line_numbers" << "0" << "false";
    QTest::newRow("any text is true") << "clsn_over_axis" << "yes" << "true";
    QTest::newRow("background none") << "background_type" << "0" << "0";
    QTest::newRow("background unknown") << "background_type" << "9" << "0";
    QTest::newRow("background custom") << "background_type" << "5" << "5";
    QTest::newRow("font size") << "font_size" << "14" << "14";
    QTest::newRow("sprite crosshair") << "crosshair_sprite" << "C:\\cross\\a.png" << "C:\\cross\\a.png";
    QTest::newRow("offset clamped") << "background_x" << "9999" << "2000";
}

void TstOptions::settingRoundTrip()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, applied);
    store().value(key) = stored;
    open();
    if (key == QLatin1String("default_codepage") && stored == QLatin1String("46"))
        QCOMPARE(ui()->codePage->currentText(), QStringLiteral("TIS-620 - Thai "));
    dialog->apply();
    // Compared as text because apply() may store a number or a bool: 100 reads "100" and false
    // reads "false".
    QCOMPARE(store().value(key).toString(), applied);
}

void TstOptions::keysWithoutDefaultsAppear()
{
    // These keys have no default, so a fresh store lacks them. contains() on the map is used
    // because it looks without adding the key.
    const char* const keys[] = {"language", "enable_file_watcher", "clsn_over_axis", "sprite_over_guides",
                                "auto_expand_tree"};
    for (const char* key : keys)
        QVERIFY(!store().config.contains(QLatin1String(key)));
    open();
    for (const char* key : keys) {
        QVERIFY2(store().config.contains(QLatin1String(key)), key);
        QVERIFY2(store().config.value(QLatin1String(key)).toString().isEmpty(), key);
    }
    // No language is current: the labels keep their texts, and "" is stored.
    QCOMPARE(ui()->langName->currentIndex(), -1);
    QCOMPARE(ui()->langAuthor->text(), QStringLiteral("Author:"));
    dialog->apply();
    QCOMPARE(store().value("language").toString(), QString());
    QCOMPARE(store().value("auto_expand_tree").toBool(), false);
}

void TstOptions::fontShownIsFontStored()
{
    // Which families exist depends on the machine, so the test names one that should not exist and
    // then compares with whatever family the box shows instead, not with a fixed name.
    store().value("font_name") = QStringLiteral("No Such Family 12345");
    open();
    const QString shown = ui()->fontName->currentFont().family();
    QVERIFY(!shown.isEmpty());
    dialog->apply();
    QCOMPARE(store().value("font_name").toString(), shown);
    // What is stored shows as itself the next time.
    open();
    QCOMPARE(ui()->fontName->currentFont().family(), shown);
}

void TstOptions::storedBackgroundPositionStands()
{
    // Type 1 is bkDef2, whose own position is -213, -208. The stored 10, 20 has to win over it,
    // both on show and after apply().
    store().value("background_type") = QStringLiteral("1");
    store().value("background_x") = QStringLiteral("10");
    store().value("background_y") = QStringLiteral("20");
    open();
    QVERIFY(ui()->bkDef2->isChecked());
    QCOMPARE(ui()->bkX->value(), 10);
    QCOMPARE(ui()->bkY->value(), 20);
    dialog->apply();
    QCOMPARE(store().value("background_type").toInt(), 1);
    QCOMPARE(store().value("background_x").toInt(), 10);
    QCOMPARE(store().value("background_y").toInt(), 20);

    // A default button that was not checked sets its position, then the stored one stands.
    store().value("background_type") = 3;
    open();
    // bkDef2 is checked from the start, bkDef7 is not, so here the filling does switch a button,
    // and that sets bkX to -640. Reading 10 shows that the stored position is written after the
    // button is checked.
    QVERIFY(ui()->bkDef7->isChecked());
    QCOMPARE(ui()->bkX->value(), 10);
}

void TstOptions::backgroundPresets()
{
    open();
    // The position grows with the preset: bkDef2 has y -208, bkDef4 twice that (-416), bkDef7
    // three times (-624), bkDef1 four and a half times (-936). bkCustom moves nothing, so the user
    // goes on from the last preset's numbers.
    ui()->bkDef7->click();
    QCOMPARE(ui()->bkX->value(), -640);
    QCOMPARE(ui()->bkY->value(), -624);
    ui()->bkCustom->click();
    QCOMPARE(ui()->bkX->value(), -640);
    QCOMPARE(ui()->bkY->value(), -624);
    ui()->bkDef1->click();
    QCOMPARE(ui()->bkX->value(), -960);
    QCOMPARE(ui()->bkY->value(), -936);
    ui()->bkNone->click();
    ui()->bkDef4->click();
    QCOMPARE(ui()->bkX->value(), -426);
    QCOMPARE(ui()->bkY->value(), -416);
    ui()->bkDef2->click();
    QCOMPARE(ui()->bkX->value(), -213);
    QCOMPARE(ui()->bkY->value(), -208);
}

void TstOptions::languageDetails()
{
    store().value("language") = QStringLiteral("English");
    open();
    QCOMPARE(ui()->langName->count(), 2);
    QCOMPARE(ui()->langName->currentText(), QStringLiteral("English"));
    QCOMPARE(ui()->langAuthor->text(), QStringLiteral("Author: Bob"));
    QCOMPARE(ui()->langContact->text(), QStringLiteral("Contact: bob@example.org"));
    // The labels follow the selection at once, before apply(); the chosen name is expected in the
    // store once apply() has run.
    ui()->langName->setCurrentIndex(0);
    QCOMPARE(ui()->langAuthor->text(), QStringLiteral("Author: Anna"));
    dialog->apply();
    QCOMPARE(store().value("language").toString(), QStringLiteral("Deutsch"));
    // Emptied, the list leaves the labels as they were.
    ui()->langName->clear();
    // clear() makes the index -1, and no language has that index, so the labels must not be looked
    // up again.
    QCOMPARE(ui()->langAuthor->text(), QStringLiteral("Author: Anna"));
}

void TstOptions::appearanceFollowsPreset_data()
{
    // An empty name in the store means "whatever the preset says". shown is what the box displays
    // for stored, chosen is what the user then picks (empty: nothing is touched), applied is what
    // the store holds afterwards.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("applied");

    // Classic names the icon set "X".
    QTest::newRow("preset's own, untouched") << "" << "X" << "" << "";
    // Picking X when the preset itself names X stores "", so the icon set goes on following the
    // preset.
    QTest::newRow("choosing the preset's own") << "Y" << "Y" << "X" << "";
    // Here X was stored by name and picking it again changes nothing, so the explicit name is
    // kept, although it equals the preset's.
    QTest::newRow("the stored name stays") << "X" << "X" << "X" << "X";
    QTest::newRow("another name") << "" << "X" << "Y" << "Y";
    // A name that is not listed leaves the box without a selection, and that is stored as empty:
    // the preset decides again.
    QTest::newRow("a set that has gone") << "Gone" << "" << "" << "";
}

void TstOptions::appearanceFollowsPreset()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QFETCH(QString, chosen);
    QFETCH(QString, applied);
    store().value("iconset") = stored;
    open();
    QCOMPARE(ui()->preset->currentText(), QStringLiteral("Classic"));
    QCOMPARE(ui()->iconset->currentText(), shown);
    if (!chosen.isEmpty())
        ui()->iconset->setCurrentIndex(ui()->iconset->findText(chosen));
    dialog->apply();
    QCOMPARE(store().value("iconset").toString(), applied);
    // The other two follow the preset and stay empty.
    QCOMPARE(store().value("stylesheet").toString(), QString());
    QCOMPARE(store().value("colorset").toString(), QString());
    // No colour was edited, so apply() must not write a custom set.
    QVERIFY(!QFile::exists(fixture->folder.file("colorsets/Custom.xml")));
}

void TstOptions::presetWithoutStylesheetGivesClassic()
{
    store().value("stylesheet") = QStringLiteral("Blue");
    open();
    QCOMPARE(ui()->stylesheet->currentText(), QStringLiteral("Blue"));
    // Plain names icon set Y and colour set Dark but no stylesheet. Choosing it sets all three
    // boxes, so the stored "Blue" gives way, and the missing stylesheet shows as Classic.
    ui()->preset->setCurrentIndex(ui()->preset->findText("Plain"));
    QCOMPARE(ui()->iconset->currentText(), QStringLiteral("Y"));
    QCOMPARE(ui()->stylesheet->currentText(), QStringLiteral("Classic"));
    // The preset's colour set is loaded at once.
    QCOMPARE(ui()->colorset->currentText(), QStringLiteral("Dark"));
    QCOMPARE(fixture->colorsets->currentName, QStringLiteral("Dark"));
    QCOMPARE(fixture->colorsets->item("number").color, QColor(255, 255, 0));
    // The boxes now show just what the preset gives, so these names are stored as empty while the
    // preset is stored by name.
    dialog->apply();
    QCOMPARE(store().value("preset").toString(), QStringLiteral("Plain"));
    QCOMPARE(store().value("stylesheet").toString(), QString());
    QCOMPARE(store().value("iconset").toString(), QString());
}

void TstOptions::presetNamingUnlistedSetsKeepsColours()
{
    open();
    // The sets this preset names are not in the lists, so all three boxes end up without a
    // selection. That change of index must not be taken as a wish to load a set: the colours have
    // to stay complete.
    ui()->preset->setCurrentIndex(ui()->preset->findText("Unlisted"));
    QCOMPARE(ui()->iconset->currentIndex(), -1);
    QCOMPARE(ui()->stylesheet->currentIndex(), -1);
    QCOMPARE(ui()->colorset->currentIndex(), -1);
    // No set was loaded under the empty name: the colours are the Classic ones still.
    QCOMPARE(fixture->colorsets->currentName, QStringLiteral("Classic"));
    QCOMPARE(fixture->colorsets->colors.size(), int(QColorsetManager::ItemCount));
    QCOMPARE(fixture->colorsets->item("number").color, QColor(0, 0, 255));
}

void TstOptions::textStyleRows()
{
    open();
    // Style belongs to some rows only: row 9 has it, rows 10 and 12 have not. Row 1 is "block",
    // bold in the Classic set, so its box must come up checked. Row 10 comes last to show that
    // enabled boxes are disabled again.
    clickColour(12);
    QVERIFY(!ui()->bold->isEnabled());
    QVERIFY(!ui()->italic->isEnabled());
    clickColour(9);
    QVERIFY(ui()->bold->isEnabled());
    QVERIFY(ui()->italic->isEnabled());
    clickColour(1);
    QVERIFY(ui()->bold->isChecked());
    QVERIFY(!ui()->italic->isChecked());
    clickColour(10);
    QVERIFY(!ui()->bold->isEnabled());
}

void TstOptions::showingItemsKeepsTheSet()
{
    open();
    QCOMPARE(ui()->colorset->currentText(), QStringLiteral("Classic"));
    // Showing a row sets the bold box from code. Going from bold row 1 to plain row 0 and back
    // changes its state, and if that counted as an edit the set would no longer be "Classic".
    for (int row : {1, 0, 9, 1})
        clickColour(row);
    QCOMPARE(ui()->colorset->currentText(), QStringLiteral("Classic"));
    QVERIFY(fixture->colorsets->item("block").bold);
    // The user's own toggle edits the current item and makes the set "Custom".
    clickColour(0);
    ui()->bold->click();
    QVERIFY(fixture->colorsets->item("comment").bold);
    // Entry 0 is the custom one. The edit moves the box there, but the manager keeps the name of
    // the set it loaded.
    QCOMPARE(ui()->colorset->currentIndex(), 0);
    QCOMPARE(fixture->colorsets->currentName, QStringLiteral("Classic"));
    // The keyboard moves the current item; the toggle follows it, not the last click.
    ui()->colors->setCurrentIndex(colourRow(3));
    // No click signal was sent for row 3, only the current index moved. Had the last click
    // counted, row 0 ("comment") would have become italic.
    ui()->italic->click();
    QVERIFY(fixture->colorsets->item("string").italic);
    QVERIFY(!fixture->colorsets->item("comment").italic);
}

void TstOptions::colourEditBecomesCustom()
{
    open();
    clickColour(2);  // "Number"
    QCOMPARE(ui()->colors->model()->data(colourRow(2)).toString(), QStringLiteral("Number"));
    fixture->prompt.colors << QColor(10, 200, 30);
    ui()->setColor->click();
    QCOMPARE(fixture->prompt.kinds(), QStringList({"exec", "color"}));
    QCOMPARE(ui()->colorset->currentIndex(), 0);
    QCOMPARE(fixture->colorsets->item("number").color, QColor(10, 200, 30));
    QCOMPARE(fixture->colorsets->item("comment").color, QColor(128, 128, 128));

    dialog->apply();
    QCOMPARE(store().value("colorset").toString(), QStringLiteral("Custom"));
    // A second manager reads the folder afresh, so this proves the file's content, not what the
    // dialog still holds in memory. The file must hold the full number of items, not just the
    // edited one.
    QColorsetManager reread(fixture->folder.file("colorsets"));
    QVERIFY(reread.load("Custom"));
    QCOMPARE(reread.item("number").color, QColor(10, 200, 30));
    QCOMPARE(reread.colors.size(), int(QColorsetManager::ItemCount));

    // The next opening shows the custom entry, and choosing a listed set drops the edit.
    open();
    QCOMPARE(ui()->colorset->currentIndex(), 0);
    ui()->colorset->setCurrentIndex(ui()->colorset->findText("Dark"));
    QCOMPARE(fixture->colorsets->item("number").color, QColor(255, 255, 0));
}

void TstOptions::cancelledColourChangesNothing()
{
    open();
    // No current item: nothing asked.
    ui()->setColor->click();
    QCOMPARE(fixture->prompt.kinds(), QStringList({"exec"}));
    clickColour(2);
    ui()->setColor->click();  // the scripted dialog answers "cancelled"
    QCOMPARE(ui()->colorset->currentText(), QStringLiteral("Classic"));
    QCOMPARE(fixture->colorsets->item("number").color, QColor(0, 0, 255));
}

void TstOptions::customWriteFailureReported()
{
    // A folder where the file should be: the write fails.
    QVERIFY(QDir().mkpath(fixture->folder.file("colorsets/Custom.xml")));
    // Naming the custom set in the store makes apply() write it, with no colour edited.
    store().value("colorset") = QStringLiteral("Custom");
    store().value("font_size") = 10;
    open();
    ui()->fontSize->setValue(13);
    dialog->apply();
    // The set named is a folder: told once as it is read, then as the write fails.
    QCOMPARE(fixture->prompt.kinds(), QStringList({"critical", "exec", "warning"}));
    QCOMPARE(fixture->prompt.calls.first().text,
             QDir::toNativeSeparators(fixture->folder.file("colorsets/Custom.xml"))
                 + QStringLiteral(" could not be read: it is not a regular file."));
    QVERIFY(fixture->prompt.calls.last().text.contains(fixture->folder.file("colorsets/Custom.xml")));
    // The keys after the colour set still went in.
    QCOMPARE(store().value("colorset").toString(), QStringLiteral("Custom"));
    QCOMPARE(store().value("font_size").toInt(), 13);
}

void TstOptions::colorsetSaveListsOnce()
{
    open();
    const int listed = ui()->colorset->count();
    // The path lies in the colorsets folder, so the saved file becomes a set to choose; its name
    // is the file name without ".xml".
    fixture->prompt.fileNames << fixture->folder.file("colorsets/Mine.xml");
    ui()->colorSave->click();
    QCOMPARE(fixture->prompt.calls.last().kind, QStringLiteral("save"));
    QCOMPARE(fixture->prompt.calls.last().title, QStringLiteral("Save colorset"));
    QCOMPARE(ui()->colorset->count(), listed + 1);
    QCOMPARE(ui()->colorset->currentText(), QStringLiteral("Mine"));
    QCOMPARE(fixture->colorsets->currentName, QStringLiteral("Mine"));
    // Saved again under the same name, it is still listed once.
    fixture->prompt.fileNames << fixture->folder.file("colorsets/Mine.xml");
    ui()->colorSave->click();
    QCOMPARE(ui()->colorset->count(), listed + 1);
    // findText() gives the first match, so a second "Mine" added and selected further down would
    // show here too.
    QCOMPARE(ui()->colorset->findText("Mine"), ui()->colorset->currentIndex());
}

void TstOptions::colorsetSavedElsewhere()
{
    open();
    QTemporaryDir elsewhere;
    // A file outside the colorsets folder is not listed, so the box selects nothing. The manager
    // still takes its name, and index -1 must not empty the colours.
    fixture->prompt.fileNames << elsewhere.filePath("Away.xml");
    ui()->colorSave->click();
    QVERIFY(QFile::exists(elsewhere.filePath("Away.xml")));
    QCOMPARE(ui()->colorset->currentIndex(), -1);
    QCOMPARE(fixture->colorsets->currentName, QStringLiteral("Away"));
    QCOMPARE(fixture->colorsets->colors.size(), int(QColorsetManager::ItemCount));
    QCOMPARE(fixture->colorsets->item("number").color, QColor(0, 0, 255));
}

void TstOptions::applyEmitsEachTime()
{
    open();
    // The spy belongs to one dialog, so it is made after open(), which would replace the dialog
    // under it.
    QSignalSpy applied(dialog.get(), &Options::applied);
    ui()->lineNum->setChecked(false);
    ui()->pushButton_2->click();
    QCOMPARE(applied.count(), 1);
    QCOMPARE(store().value("code_line_numbers").toBool(), false);
    ui()->pushButton_2->click();
    QCOMPARE(applied.count(), 2);
    // "Close" after "Apply" keeps what was applied.
    ui()->pushButton->click();
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(store().value("code_line_numbers").toBool(), false);
}

void TstOptions::loadDefaults()
{
    // Values away from the defaults, one key that no default covers, and a language, which has no
    // default: each shows a different part of the reset.
    store().value("confirm_close") = false;
    store().value("font_size") = 20;
    store().value("show_rulers") = false;
    store().value("my_own_key") = 1;
    store().value("language") = QStringLiteral("English");
    open();
    QVERIFY(!ui()->confirmExit->isChecked());
    QSignalSpy applied(dialog.get(), &Options::applied);
    ui()->pushButton_9->click();
    // The button resets the store and refills the controls at once, but it does not send
    // applied().
    QCOMPARE(applied.count(), 0);
    QVERIFY(ui()->confirmExit->isChecked());
    QCOMPARE(ui()->fontSize->value(), 10);
    QCOMPARE(ui()->langName->currentIndex(), -1);
    QCOMPARE(store().value("confirm_close").toBool(), true);
    QCOMPARE(store().value("show_rulers").toBool(), true);
    QVERIFY(!store().config.contains("my_own_key"));
    // The default preset's choices show again and are stored as empty.
    QCOMPARE(ui()->iconset->currentText(), QStringLiteral("X"));
    dialog->apply();
    QCOMPARE(store().value("iconset").toString(), QString());
    QCOMPARE(store().value("colorset").toString(), QString());
    QVERIFY(!QFile::exists(fixture->folder.file("colorsets/Custom.xml")));
}

void TstOptions::saveWritesStoreNotControls()
{
    open();
    // Changed on screen and not applied: the export must still hold "true", and the box must stay
    // unchecked afterwards.
    ui()->confirmExit->setChecked(false);
    const QString path = fixture->folder.file("export.pvc3");
    fixture->prompt.fileNames << path;
    ui()->pushButton_3->click();
    QCOMPARE(fixture->prompt.calls.last().title, QStringLiteral("Save configuration"));
    QCOMPARE(fixture->prompt.calls.last().text, QStringLiteral("Parvane 3 Configuration (*.pvc3)"));
    QMugenModel saved;
    QVERIFY(saved.load(path));
    QCOMPARE(saved.value("confirm_close").toString(), QStringLiteral("true"));
    QVERIFY(!ui()->confirmExit->isChecked());
}

void TstOptions::saveFailureReported()
{
    open();
    // The folder does not exist, so the write must fail; the last message has to name the path.
    const QString path = fixture->folder.file("no/such/folder/export.pvc3");
    fixture->prompt.fileNames << path;
    ui()->pushButton_3->click();
    QCOMPARE(fixture->prompt.calls.last().kind, QStringLiteral("warning"));
    QVERIFY(fixture->prompt.calls.last().text.contains(path));
}

void TstOptions::openKeepsSettingsOfBrokenFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("kinds");
    const QByteArray whole = configXml({{"confirm_close", "false"}, {"font_size", "30"}});
    // Half of a valid file is broken XML and is reported twice. A foreign root element is
    // well-formed XML, so only the warning follows. Empty content means that no file is written at
    // all.
    QTest::newRow("truncated") << whole.left(whole.size() / 2) << QStringList({"critical", "warning"});
    QTest::newRow("another root") << QByteArray("<preset/>") << QStringList({"warning"});
    QTest::newRow("missing") << QByteArray() << QStringList({"warning"});
}

void TstOptions::openKeepsSettingsOfBrokenFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, kinds);
    const QString path = fixture->folder.file("broken.pvc3");
    if (!content.isEmpty())
        writeFile(path, content);
    store().value("font_size") = 12;
    store().value("show_rulers") = false;
    open();
    ui()->fontSize->setValue(15);  // unapplied, and kept
    // Copied after open(), because opening adds the keys without defaults; an earlier copy would
    // differ from the store for that reason alone.
    const QMap<QString, QVariant> before = store().config;
    fixture->prompt.calls.clear();
    fixture->prompt.fileNames << path;
    ui()->pushButton_4->click();
    QCOMPARE(fixture->prompt.kinds(), QStringList({"open"}) + kinds);
    QVERIFY(fixture->prompt.calls.last().text.contains(path));
    QCOMPARE(store().config, before);
    QCOMPARE(ui()->fontSize->value(), 15);
}

void TstOptions::openTakesListedNamesOnly()
{
    const QString path = fixture->folder.file("import.pvc3");
    // Plain and Blue are listed and stay. The language and the icon set are written like paths and
    // are in no list, so they are dropped. Custom stays too, as the box has an entry for it.
    writeFile(path, configXml({{"confirm_close", "false"},
                                          {"language", "../../etc"},
                                          {"preset", "Plain"},
                                          {"iconset", "..\\evil"},
                                          {"stylesheet", "Blue"},
                                          {"colorset", "Custom"}}));
    store().value("show_rulers") = false;
    open();
    fixture->prompt.fileNames << path;
    QSignalSpy applied(dialog.get(), &Options::applied);
    ui()->pushButton_4->click();
    QCOMPARE(applied.count(), 0);
    QCOMPARE(store().value("confirm_close").toString(), QStringLiteral("false"));
    QVERIFY(!ui()->confirmExit->isChecked());
    QCOMPARE(store().value("preset").toString(), QStringLiteral("Plain"));
    QCOMPARE(store().value("stylesheet").toString(), QStringLiteral("Blue"));
    QCOMPARE(store().value("colorset").toString(), QStringLiteral("Custom"));
    // Unlisted names go back to their defaults; the language has none.
    QCOMPARE(store().value("iconset").toString(), QString());
    QCOMPARE(store().value("language").toString(), QString());
    // The file replaced the settings: what it lacks is the default again.
    QCOMPARE(store().value("show_rulers").toBool(), true);
    QCOMPARE(ui()->preset->currentText(), QStringLiteral("Plain"));
    QCOMPARE(ui()->iconset->currentText(), QStringLiteral("Y"));
}

void TstOptions::openAppendsInstallationsUpToFifty()
{
    QList<QPair<QByteArray, QByteArray>> settings;
    for (int i = 0; i < 30; ++i) {
        settings.append({"mugen_" + QByteArray::number(i) + "_name", "Engine " + QByteArray::number(i)});
        settings.append({"mugen_" + QByteArray::number(i) + "_exe", "C:/games/fighter.exe"});
    }
    const QString path = fixture->folder.file("engines.pvc3");
    writeFile(path, configXml(settings));
    auto* own = new MugenInstallEntry{"Mine", "/opt/mugen/mugen", ""};
    // Appended before open(), while no view is watching, so no row signals are needed.
    store().installations.append(own);
    open();
    QCOMPARE(ui()->mugenList->model()->rowCount(), 1);
    fixture->prompt.fileNames << path << path;
    ui()->pushButton_4->click();
    QCOMPARE(store().installations.size(), 31);
    QCOMPARE(store().installations.first()->name, QStringLiteral("Mine"));
    QCOMPARE(store().installations.at(1)->name, QStringLiteral("Engine 0"));
    QCOMPARE(ui()->mugenList->model()->rowCount(), 31);
    // Opened twice, the list grows only as far as a later start reads back.
    ui()->pushButton_4->click();
    // After 31 there is room for 19 more: Engine 0 to Engine 18 go in and the rest of the file is
    // left out, which makes 50.
    QCOMPARE(store().installations.size(), int(QMugenModel::MaxLoadedInstallations));
    QCOMPARE(store().installations.last()->name, QStringLiteral("Engine 18"));
}

namespace {
QStringList installationNames(const QMugenModel& store)
{
    QStringList names;
    for (const MugenInstallEntry* entry : store.installations)
        names << entry->name;
    return names;
}

void setField(QDialog* dialog, const char* name, const QString& text)
{
    if (auto* field = dialog->findChild<QLineEdit*>(QLatin1String(name)))
        field->setText(text);
}

QString field(QDialog* dialog, const char* name)
{
    auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<missing>");
}
}  // namespace

void TstOptions::addTakesTheDialogsRecord()
{
    open();
    QSignalSpy inserted(&store(), &QAbstractItemModel::rowsInserted);
    // Returning Accepted without touching a field stores the form's defaults. The function stands
    // in for the whole run, so the check of the executable behind the OK button is not reached and
    // the path may stay empty.
    fixture->prompt.dialogs << [](QDialog*) { return int(QDialog::Accepted); };
    ui()->mugenAdd->click();
    QCOMPARE(store().installations.size(), 1);
    const MugenInstallEntry* fresh = store().installations.first();
    QCOMPARE(fresh->name, QString());
    QCOMPARE(fresh->exe, QString());
    QCOMPARE(fresh->params, QStringLiteral("%0 %0"));
    QCOMPARE(fixture->prompt.calls.last().title, QStringLiteral("MugenDlg"));

    fixture->prompt.dialogs << [](QDialog* dialog) {
        setField(dialog, "mugenName", "Engine 1.1");
        setField(dialog, "mugenExe", "/games/mugen/fake.exe");
        setField(dialog, "mugenParams", " -r kfm  %1 ");
        return int(QDialog::Accepted);
    };
    ui()->mugenAdd->click();
    // Appended as typed, nothing trimmed, each append announced at the end.
    QCOMPARE(installationNames(store()), (QStringList{"", "Engine 1.1"}));
    QCOMPARE(store().installations.at(1)->exe, QStringLiteral("/games/mugen/fake.exe"));
    QCOMPARE(store().installations.at(1)->params, QStringLiteral(" -r kfm  %1 "));
    QCOMPARE(inserted.size(), 2);
    // Argument 1 of rowsInserted is the first new row: 1, the end of a list that held one
    // installation.
    QCOMPARE(inserted.last().at(1).toInt(), 1);
    QCOMPARE(ui()->mugenList->model()->index(1, 0).data().toString(), QStringLiteral("Engine 1.1"));

    fixture->prompt.dialogs << [](QDialog* dialog) {
        setField(dialog, "mugenName", "Cancelled");
        return int(QDialog::Rejected);
    };
    ui()->mugenAdd->click();
    QCOMPARE(store().installations.size(), 2);
}

void TstOptions::editReplacesOrKeeps()
{
    store().installations.append(new MugenInstallEntry{"A", "/a/fake.exe", "%0 %0"});
    store().installations.append(new MugenInstallEntry{"B", "/b/fake.exe", "-p1 %1"});
    open();
    // The edit works on the chosen row; B is taken to tell it from a fixed first row.
    ui()->mugenList->setCurrentIndex(ui()->mugenList->model()->index(1, 0));

    // The dialog shows the record; Cancel keeps it, whatever was typed.
    QStringList shown;
    fixture->prompt.dialogs << [&shown](QDialog* dialog) {
        shown << field(dialog, "mugenName") << field(dialog, "mugenExe") << field(dialog, "mugenParams");
        setField(dialog, "mugenName", "Changed");
        setField(dialog, "mugenParams", "");
        return int(QDialog::Rejected);
    };
    ui()->mugenEdit->click();
    QCOMPARE(shown, (QStringList{"B", "/b/fake.exe", "-p1 %1"}));
    QCOMPARE(installationNames(store()), (QStringList{"A", "B"}));
    QCOMPARE(store().installations.at(1)->params, QStringLiteral("-p1 %1"));

    // Accepted, the row goes and comes back with the new record.
    QSignalSpy removed(&store(), &QAbstractItemModel::rowsRemoved);
    // The spies start after the cancelled edit and so count the accepted one alone.
    QSignalSpy inserted(&store(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&store(), &QAbstractItemModel::dataChanged);
    fixture->prompt.dialogs << [](QDialog* dialog) {
        setField(dialog, "mugenName", "B2");
        setField(dialog, "mugenParams", "%2 vs %1");
        return int(QDialog::Accepted);
    };
    ui()->mugenEdit->click();
    QCOMPARE(installationNames(store()), (QStringList{"A", "B2"}));
    // The path was not typed again, so it has to come over from the old record through the form.
    QCOMPARE(store().installations.at(1)->exe, QStringLiteral("/b/fake.exe"));
    QCOMPARE(store().installations.at(1)->params, QStringLiteral("%2 vs %1"));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 1);
    // A replacement is one removal and one insertion at row 1; no dataChanged is expected.
    QCOMPARE(changed.size(), 0);
}

void TstOptions::buttonsNeedASelection()
{
    for (const char* name : {"A", "B"})
        store().installations.append(new MugenInstallEntry{name, QString(), QString()});
    open();
    // clearSelection() drops the selection without touching the current index, so a button must do
    // nothing here even if a row is still current.
    ui()->mugenList->selectionModel()->clearSelection();
    for (QPushButton* button : {ui()->mugenEdit, ui()->mugenDel, ui()->mugenUp, ui()->mugenDown})
        button->click();
    QCOMPARE(installationNames(store()), (QStringList{"A", "B"}));
    // mid(1) skips the "exec" of the options dialog itself; another one would mean that the edit
    // button opened its dialog.
    QVERIFY(!fixture->prompt.kinds().mid(1).contains("exec"));
}

void TstOptions::moveKeepsTheSelection_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("B up") << 1 << true << QStringList{"B", "A", "C"};
    QTest::newRow("B down") << 1 << false << QStringList{"A", "C", "B"};
    QTest::newRow("C up") << 2 << true << QStringList{"A", "C", "B"};
    QTest::newRow("A down") << 0 << false << QStringList{"B", "A", "C"};
    // At either end there is nowhere to go: the order must stay, not wrap round.
    QTest::newRow("first up stays") << 0 << true << QStringList{"A", "B", "C"};
    QTest::newRow("last down stays") << 2 << false << QStringList{"A", "B", "C"};
}

void TstOptions::moveKeepsTheSelection()
{
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(QStringList, order);
    for (const char* name : {"A", "B", "C"})
        store().installations.append(new MugenInstallEntry{name, QString(), QString()});
    open();
    // Read before the click, since the row may hold another installation afterwards.
    const QString moved = store().installations.at(row)->name;
    ui()->mugenList->setCurrentIndex(ui()->mugenList->model()->index(row, 0));
    (up ? ui()->mugenUp : ui()->mugenDown)->click();
    QCOMPARE(installationNames(store()), order);
    // The list shows the new order and the moved installation is still the selected one.
    for (int i = 0; i < order.size(); ++i)
        QCOMPARE(ui()->mugenList->model()->index(i, 0).data().toString(), order.at(i));
    // For "B up" the selection goes from row 1 to row 0 with B. Staying on row 1 would select A,
    // and a second click would then move the wrong one.
    const QModelIndexList selected = ui()->mugenList->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().data().toString(), moved);
}

void TstOptions::removedInstallationLeavesTheFile()
{
    for (const char* name : {"A", "B", "C"})
        store().installations.append(new MugenInstallEntry{name, QStringLiteral("/%1/fake.exe").arg(name), "%0"});
    const QString path = fixture->folder.file("config.xml");
    QVERIFY(store().save(path));
    open();
    ui()->mugenList->setCurrentIndex(ui()->mugenList->model()->index(1, 0));
    ui()->mugenDel->click();
    QCOMPARE(installationNames(store()), (QStringList{"A", "C"}));
    // Saved over the first file, which held three. C is now at position 1, so its keys start with
    // mugen_1_, and a mugen_2_ key left from before would describe an installation that is no
    // longer listed.
    QVERIFY(store().save(path));

    const FileRead read = readRegularFile(path, FileKind::Text);
    QVERIFY(read);
    const QByteArray& xml = read.bytes;
    for (const char* key : {"mugen_0_name", "mugen_1_name", "mugen_1_exe", "mugen_1_params"})
        QVERIFY2(xml.contains("\"" + QByteArray(key) + "\""), key);
    for (const char* key : {"mugen_2_name", "mugen_2_exe", "mugen_2_params"})
        QVERIFY2(!xml.contains(key), key);
    // The next start reads back exactly what was listed.
    QMugenModel restarted;
    QVERIFY(restarted.load(path));
    QCOMPARE(installationNames(restarted), (QStringList{"A", "C"}));
    QCOMPARE(restarted.installations.at(1)->exe, QStringLiteral("/C/fake.exe"));
}

void TstOptions::clearEmptiesTheList()
{
    open();
    QSignalSpy removed(&store(), &QAbstractItemModel::rowsRemoved);
    // Clearing an empty list must not announce a removal; there is no row range to name.
    ui()->mugenClear->click();
    QCOMPARE(removed.size(), 0);
    for (const char* name : {"A", "B", "C"}) {
        // The dialog is already open, so its list has to be told of each new row. One row is added
        // at the end, hence the first and last row are both the current size.
        store().beginInsertRows(QModelIndex(), int(store().installations.size()), int(store().installations.size()));
        store().installations.append(new MugenInstallEntry{name, QString(), QString()});
        store().endInsertRows();
    }
    ui()->mugenClear->click();
    QVERIFY(store().installations.isEmpty());
    // All three rows go in one announcement, from row 0 to row 2.
    QCOMPARE(removed.size(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 0);
    QCOMPARE(removed.first().at(2).toInt(), 2);
    QCOMPARE(ui()->mugenList->model()->rowCount(), 0);
    // "Close" does not bring them back.
    ui()->pushButton->click();
    QVERIFY(store().installations.isEmpty());
}

void TstOptions::addStopsAtFifty()
{
    // Fills the store to one below the limit, so the add button starts enabled and a single
    // addition reaches the limit.
    for (int i = 0; i < QMugenModel::MaxLoadedInstallations - 1; ++i)
        store().installations.append(new MugenInstallEntry{QString::number(i), QString(), QString()});
    open();
    QVERIFY(ui()->mugenAdd->isEnabled());
    fixture->prompt.dialogs << [](QDialog*) { return int(QDialog::Accepted); };
    ui()->mugenAdd->click();
    QCOMPARE(store().installations.size(), int(QMugenModel::MaxLoadedInstallations));
    QVERIFY(!ui()->mugenAdd->isEnabled());
    ui()->mugenList->setCurrentIndex(ui()->mugenList->model()->index(3, 0));
    ui()->mugenDel->click();
    // Removing one makes room, and the button has to follow without reopening the dialog.
    QVERIFY(ui()->mugenAdd->isEnabled());
}

QTEST_MAIN(TstOptions)
#include "tst_options.moc"
