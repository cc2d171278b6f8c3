// The dialog's 34 settings, store to controls and back. Every key is read
// through the store's subscript, so a key without a default exists (empty)
// once the dialog has shown it and reaches the configuration file at exit.

#include "services/options/options.h"

#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "interface/appearance/qiconsetmanager.h"
#include "interface/appearance/qlanguagemanager.h"
#include "interface/appearance/qpresetmanager.h"
#include "interface/appearance/qstylesheets.h"
#include "syntax/colorsets/qcolorsetmanager.h"

#include "ui_options.h"

namespace {
// The spelling kept in the settings, whatever the language; the box shows the translated name, so
// the two must not be compared with each other.
const QString CustomSet = QStringLiteral("Custom");

// Both clearing the box and adding its first entry change the current index, so callers switch
// reactToCombos off around this. Without a manager the box ends up empty.
template <typename Manager>
void fillNames(QComboBox* box, const Manager* manager)
{
    box->clear();
    for (int i = 0; manager && i < manager->count(); ++i)
        box->addItem(manager->name(i));
}

void selectText(QComboBox* box, const QString& text)
{
    // A text that is not listed gives -1 and so deselects; the match is exact, and "dark" does not
    // find "Dark".
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// The chosen name, or the empty text when it is the preset's own; a choice
// equal to the stored one leaves the key as it is.
void storeAppearance(QVariant& stored, const QString& chosen, const QString& presetOwn)
{
    // With "A" as the preset's own and "" stored, choosing "A" stores "" and choosing "B" stores
    // "B". If "A" itself is already stored, choosing "A" keeps it, so the name stays fixed even
    // when the preset changes later.
    if (chosen == stored.toString())
        return;
    stored = chosen == presetOwn ? QString() : chosen;
}
}  // namespace

// Fills the controls from the store, discarding edits not yet applied. The order matters in two
// places: the preset comes before the single appearance names that may override it, and the
// background choice before its position.
void Options::loadConfig()
{
    QMugenModel* store = QMugenModel::instance();
    if (!store)
        return;
    auto setting = [store](const char* key) -> QVariant& { return store->value(QLatin1String(key)); };

    ui->confirmExit->setChecked(setting("confirm_close").toBool());
    ui->confirmDelete->setChecked(setting("confirm_delete").toBool());
    // toInt() turns an empty or unreadable value into 0, which here selects the first entry.
    ui->cacheMode->setCurrentIndex(setting("cache_type").toInt());
    ui->cacheCompression->setChecked(setting("cache_compression").toBool());
    ui->backupLoad->setChecked(setting("backup_onload").toBool());
    ui->confirmPalSave->setChecked(setting("ask_save_palettes").toBool());
    ui->fileW->setChecked(setting("enable_file_watcher").toBool());

    // The language list, then its details; the slot is called once, directly.
    const QLanguageManager* languages = QLanguageManager::instance();
    const QString language = setting("language").toString();
    // Must be read before clear(), which resets the index to -1.
    const int shownLanguage = ui->langName->currentIndex();
    reactToCombos = false;
    ui->langName->clear();
    for (int i = 0; languages && i < languages->count(); ++i)
        ui->langName->addItem(languages->language(i).name);
    // The setting holds the manager's own name for the language, while the box shows the display
    // name, so the row comes from the manager and not from a text search.
    const int languageIndex = languages ? languages->indexOf(language) : -1;
    ui->langName->setCurrentIndex(languageIndex);
    reactToCombos = true;
    // The labels are refreshed only when the row differs: going from -1 to 2 calls the slot, while
    // a reload that finds 2 again leaves the labels as they are.
    if (languageIndex != shownLanguage)
        on_langName_currentIndexChanged(languageIndex);

    // Refilling would otherwise run the preset and colour-set slots for entries that are current
    // only in passing.
    reactToCombos = false;
    fillNames(ui->colorset, QColorsetManager::instance());
    fillNames(ui->preset, QPresetManager::instance());
    fillNames(ui->iconset, QIconsetManager::instance());
    fillNames(ui->stylesheet, QStyleSheets::instance());
    // The preset file is read once, by the direct call below.
    selectText(ui->preset, setting("preset").toString());
    reactToCombos = true;
    // Called even if the box shows the same preset as before, since the refill emptied the
    // dependent boxes and the preset's names must be known to apply(). The flag has to be on
    // again, or the slot would return at once.
    on_preset_currentIndexChanged(ui->preset->currentText());

    // An empty name keeps what the preset selected.
    const QString iconset = setting("iconset").toString();
    if (!iconset.isEmpty())
        selectText(ui->iconset, iconset);
    const QString stylesheet = setting("stylesheet").toString();
    if (!stylesheet.isEmpty())
        selectText(ui->stylesheet, stylesheet);
    const QString colorset = setting("colorset").toString();
    // Entry 0 carries the translated name, so a text search for "Custom" could miss it. A change
    // of the box here runs the colour-set slot, which loads that set over the preset's.
    if (colorset == CustomSet)
        ui->colorset->setCurrentIndex(0);
    else if (!colorset.isEmpty())
        selectText(ui->colorset, colorset);

    ui->ogl->setChecked(setting("use_opengl").toBool());
    ui->onionEffect->setCurrentIndex(setting("onion_effect").toInt());
    ui->onionOpac->setValue(setting("onion_opacity").toInt());

    switch (setting("crosshair_type").toInt()) {
    case 1: ui->crossMod->setChecked(true); break;
    case 2: ui->crossCustom->setChecked(true); break;
    // Any other number, such as 7 or the 0 of an empty value, falls back to the default crosshair.
    default: ui->crossDef->setChecked(true); break;
    }
    ui->crossSpr->setText(setting("crosshair_sprite").toString());
    ui->crossAir->setText(setting("crosshair_animation").toString());
    ui->crossEx->setText(setting("crosshair_extra").toString());

    // A default choice sets its own position; the stored one stands after it.
    switch (setting("background_type").toInt()) {
    case 1: ui->bkDef2->setChecked(true); break;
    case 2: ui->bkDef4->setChecked(true); break;
    case 3: ui->bkDef7->setChecked(true); break;
    case 4: ui->bkDef1->setChecked(true); break;
    case 5: ui->bkCustom->setChecked(true); break;
    default: ui->bkNone->setChecked(true); break;
    }
    // For example, type 1 with a stored x of -200: the toggle of bkDef2 writes -213 first, and
    // this line puts -200 back.
    ui->bkX->setValue(setting("background_x").toInt());
    ui->bkY->setValue(setting("background_y").toInt());
    ui->bkFile->setText(setting("background_file").toString());

    ui->clnsAxis->setChecked(setting("clsn_over_axis").toBool());
    ui->sprGuides->setChecked(setting("sprite_over_guides").toBool());

    // A value outside the list leaves no code page chosen.
    ui->codePage->setCurrentIndex(setting("default_codepage").toInt());

    // The combo box shows the family Qt's font matching gives for the name.
    ui->fontName->setCurrentFont(QFont(setting("font_name").toString()));
    ui->fontSize->setValue(setting("font_size").toInt());

    ui->lineNum->setChecked(setting("code_line_numbers").toBool());
    ui->highLine->setChecked(setting("code_highlight_line").toBool());
    ui->highBlock->setChecked(setting("code_highlight_blocks").toBool());
    ui->foldMark->setChecked(setting("code_folding_markers").toBool());
    ui->parenMatch->setChecked(setting("code_paren_matching").toBool());
    ui->lineNav->setChecked(setting("auto_expand_tree").toBool());
}

// The reverse of loadConfig(): writes the controls into the store and announces the change once. A
// setting added to one of the two methods needs its counterpart in the other.
void Options::apply()
{
    QMugenModel* store = QMugenModel::instance();
    if (!store)
        return;
    // Returns a reference into the store, so each assignment below changes the setting itself.
    auto setting = [store](const char* key) -> QVariant& { return store->value(QLatin1String(key)); };

    setting("enable_file_watcher") = ui->fileW->isChecked();
    setting("confirm_close") = ui->confirmExit->isChecked();
    setting("confirm_delete") = ui->confirmDelete->isChecked();
    setting("cache_type") = ui->cacheMode->currentIndex();
    setting("cache_compression") = ui->cacheCompression->isChecked();
    setting("backup_onload") = ui->backupLoad->isChecked();
    setting("ask_save_palettes") = ui->confirmPalSave->isChecked();

    const QLanguageManager* languages = QLanguageManager::instance();
    // The box was filled in the manager's order, so its row is also the manager's index; the name
    // stored is not the text shown.
    setting("language") = languages ? languages->name(ui->langName->currentIndex()) : QString();
    setting("preset") = ui->preset->currentText();
    // Compares with the names of the preset last read by on_preset_currentIndexChanged(), so a
    // choice that follows the preset is stored as empty and goes on following it.
    storeAppearance(setting("iconset"), ui->iconset->currentText(), presetIconset);
    storeAppearance(setting("stylesheet"), ui->stylesheet->currentText(), presetStylesheet);

    QColorsetManager* colours = QColorsetManager::instance();
    const QString colorset = ui->colorset->currentText();
    // The box gives the displayed text, so it is compared with the manager's entry 0, the
    // translated "Custom". The count is tested first because name(0) needs an entry.
    if (colours && colours->count() > 0 && colorset == colours->name(0)) {
        // Stored by its fixed name without storeAppearance(), so "Custom" stays an explicit choice
        // even if the preset names it too.
        setting("colorset") = CustomSet;
        // The user's own set lives in its file; the rest of the settings still go in.
        const QString file = colours->folderPath() + QStringLiteral("/Custom.xml");
        if (!colours->save(file, false))
            QPrompt::warning(this, tr("Options"), tr("Cannot write colorset %1").arg(file));
    } else {
        storeAppearance(setting("colorset"), colorset, presetColorset);
    }

    setting("use_opengl") = ui->ogl->isChecked();
    setting("onion_effect") = ui->onionEffect->currentIndex();
    setting("onion_opacity") = ui->onionOpac->value();

    // The same numbers as in the switch of loadConfig(); 0 stands for the default and also for no
    // button checked.
    setting("crosshair_type") = ui->crossMod->isChecked() ? 1 : ui->crossCustom->isChecked() ? 2 : 0;
    setting("crosshair_sprite") = ui->crossSpr->text();
    setting("crosshair_animation") = ui->crossAir->text();
    setting("crosshair_extra") = ui->crossEx->text();

    setting("clsn_over_axis") = ui->clnsAxis->isChecked();
    setting("sprite_over_guides") = ui->sprGuides->isChecked();

    // With no code page chosen this stores -1, which loadConfig() shows as no choice again.
    setting("default_codepage") = ui->codePage->currentIndex();

    // Stores the family the box shows, so after font matching has replaced a name, applying writes
    // the replacement.
    setting("font_name") = ui->fontName->currentFont().family();
    setting("font_size") = ui->fontSize->value();

    setting("code_line_numbers") = ui->lineNum->isChecked();
    setting("code_highlight_line") = ui->highLine->isChecked();
    setting("code_highlight_blocks") = ui->highBlock->isChecked();
    setting("code_folding_markers") = ui->foldMark->isChecked();
    setting("code_paren_matching") = ui->parenMatch->isChecked();
    setting("auto_expand_tree") = ui->lineNav->isChecked();

    // The numbers must agree with the cases in loadConfig(). 0 remains when none of the five
    // buttons is checked, which loads as bkNone.
    int background = 0;
    if (ui->bkDef2->isChecked())
        background = 1;
    else if (ui->bkDef4->isChecked())
        background = 2;
    else if (ui->bkDef7->isChecked())
        background = 3;
    else if (ui->bkDef1->isChecked())
        background = 4;
    else if (ui->bkCustom->isChecked())
        background = 5;
    setting("background_type") = background;
    // Stored for each type, so a position the user adjusted after picking a default one survives
    // the next load.
    setting("background_x") = ui->bkX->value();
    setting("background_y") = ui->bkY->value();
    setting("background_file") = ui->bkFile->text();
    // Comes last, so whoever reacts finds all the settings written, not a mixture of old and new.
    store->announceChange();
}
