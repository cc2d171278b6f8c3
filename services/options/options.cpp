// The dialog itself: its buttons, the language details, the preset choice,
// the image choosers and the background positions.

#include "services/options/options.h"

#include "core/base/helpers.h"
#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "interface/appearance/qiconsetmanager.h"
#include "interface/appearance/qlanguagemanager.h"
#include "interface/appearance/qpresetmanager.h"
#include "interface/appearance/qstylesheets.h"
#include "interface/qinterface.h"
#include "syntax/colorsets/qcolorsetmanager.h"

#include "ui_options.h"

#include <QHeaderView>

namespace {
const char* const ConfigFilter = "Parvane 3 Configuration (*.pvc3)";
const char* const ImageFilter = "Portable Network Graphic (*.png)";

// A name read from a configuration file stays only when a manager lists it or
// it is empty (the preset's choice); anything else goes back to the default,
// so no path part from the file reaches a manager.
void keepListedName(QMap<QString, QVariant>& settings, const QString& key, const QStringList& listed,
                    const QString& alsoKept = QString())
{
    // Only a key the file really set is checked; an absent one is not added here.
    const auto found = settings.constFind(key);
    if (found == settings.constEnd())
        return;
    const QString name = found.value().toString();
    if (name.isEmpty() || listed.contains(name) || (!alsoKept.isNull() && name == alsoKept))
        return;
    // A freshly built model supplies the default. A key it does not know is dropped, so the
    // refused name cannot stay behind.
    const QMugenModel defaults;
    if (defaults.config.contains(key))
        settings[key] = defaults.config.value(key);
    else
        settings.remove(key);
}

// Without a manager the list is empty, so keepListedName() then refuses each name that is neither
// empty nor specially kept. With first = 1 a list of "Custom", "A", "B" gives "A", "B".
template <typename Manager>
QStringList namesOf(const Manager* manager, int first = 0)
{
    QStringList names;
    for (int i = first; manager && i < manager->count(); ++i)
        names << manager->name(i);
    return names;
}
}  // namespace

Options::Options(const QString& dir, QWidget* parent) : QDialog(parent), ui(new Ui_Options), appDir(dir)
{
    ui->setupUi(this);
    // currentIndexChanged also comes when code moves the box, so both slots test reactToCombos;
    // whoever refills a box clears that flag first.
    connect(ui->preset, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_preset_currentIndexChanged(ui->preset->itemText(index)); });
    connect(ui->colorset, &QComboBox::currentIndexChanged, this,
            [this](int index) { on_colorset_currentIndexChanged(colorsetName(index)); });
    adjustSize();
}

Options::~Options()
{
    delete ui;
}

bool Options::execute()
{
    if (QMugenModel* store = QMugenModel::instance()) {
        ui->mugenList->setModel(store);
        // Installations also arrive by import, not just by the buttons here, so the state of "Add"
        // follows the model's own signals.
        connect(store, &QAbstractItemModel::rowsInserted, this, &Options::updateMugenAdd);
        connect(store, &QAbstractItemModel::rowsRemoved, this, &Options::updateMugenAdd);
        connect(store, &QAbstractItemModel::modelReset, this, &Options::updateMugenAdd);
    }
    // Sets the state before any signal has come, and disables "Add" when there is no store.
    updateMugenAdd();
    ui->colors->setModel(QColorsetManager::instance());
    if (QInterface* controller = QInterface::instance()) {
        ui->atalhos->setModel(controller->actions());
        // The columns exist only once the model is set, so the widths must follow it.
        ui->atalhos->setColumnWidth(0, 250);
        ui->atalhos->setColumnWidth(1, 150);
    }
    loadConfig();
    return QPrompt::exec(this) == QDialog::Accepted;
}

void Options::on_pushButton_2_clicked()
{
    // The store has to hold the new values before applied() goes out, since listeners may read it
    // there. The dialog stays open.
    apply();
    emit applied();
}

void Options::on_pushButton_clicked()
{
    reject();
}

void Options::on_pushButton_9_clicked()
{
    // This acts on the store itself without waiting for apply(); loadConfig() then brings the
    // controls in line with it.
    if (QMugenModel* store = QMugenModel::instance())
        store->setDefaults();
    loadConfig();
}

void Options::on_pushButton_4_clicked()
{
    const QString path = QPrompt::getOpenFileName(this, tr("Open configuration"), QString(),
                                                  QLatin1String(ConfigFilter));
    if (path.isEmpty())
        return;
    // On failure the store is unchanged and loadConfig() is skipped, so edits not yet applied stay
    // in the controls.
    if (!importConfig(path)) {
        QPrompt::warning(this, tr("Open configuration"), tr("Cannot read configuration %1").arg(path));
        return;
    }
    loadConfig();
}

// Works in stages: parse into a separate model, filter the names in it, replace the store's
// settings, then append the installations. Every return of false comes before the first change to
// the store.
bool Options::importConfig(const QString& path)
{
    QMugenModel* store = QMugenModel::instance();
    if (!store)
        return false;
    // Read aside: a file that does not parse must not reset the settings.
    QMugenModel read;
    QString problem;
    if (!read.load(path, &problem)) {
        if (!problem.isEmpty())
            QPrompt::xmlProblem(problem);
        return false;
    }

    // A reference, so the filtering below changes the map that is handed to the store afterwards.
    QMap<QString, QVariant>& settings = read.config;
    keepListedName(settings, QStringLiteral("language"), namesOf(QLanguageManager::instance()));
    keepListedName(settings, QStringLiteral("preset"), namesOf(QPresetManager::instance()));
    keepListedName(settings, QStringLiteral("iconset"), namesOf(QIconsetManager::instance()));
    keepListedName(settings, QStringLiteral("stylesheet"), namesOf(QStyleSheets::instance()));
    // Entry 0 is the translated "Custom"; the setting spells it untranslated.
    keepListedName(settings, QStringLiteral("colorset"), namesOf(QColorsetManager::instance(), 1),
                   QStringLiteral("Custom"));
    // The map is replaced as a whole, not merged: a key that only the store had is gone
    // afterwards.
    store->config = settings;
    store->announceChange();

    // The file's installations follow those listed, as far as a later start reads them back.
    for (MugenInstallEntry* entry : std::as_const(read.installations)) {
        // Taken anew on each pass because the list grows. With room for one more, the first entry
        // is appended and the second is deleted.
        const int row = store->installations.size();
        if (row >= QMugenModel::MaxLoadedInstallations) {
            delete entry;
            continue;
        }
        store->beginInsertRows(QModelIndex(), row, row);
        store->installations.append(entry);
        store->endInsertRows();
    }
    // By now each entry belongs to the store or has been deleted. clear() drops only the pointers,
    // so the local model no longer refers to them when it goes away.
    read.installations.clear();
    return true;
}

void Options::on_pushButton_3_clicked()
{
    const QString path = getSaveFileName(this, tr("Save configuration"), QString(), QLatin1String(ConfigFilter));
    if (path.isEmpty())
        return;
    QMugenModel* store = QMugenModel::instance();
    // Writes what the store holds, so changes in the controls that were not applied are missing
    // from the file.
    if (store && !store->save(path))
        QPrompt::warning(this, tr("Save configuration"), tr("Cannot write configuration %1").arg(path));
}

void Options::on_langName_currentIndexChanged(int index)
{
    const QLanguageManager* languages = QLanguageManager::instance();
    // loadConfig() also calls this directly, with -1 when the stored language is not listed; the
    // labels then keep their texts.
    if (!reactToCombos || !languages || index < 0 || index >= ui->langName->count() || index >= languages->count())
        return;
    const LanguageInfo& language = languages->language(index);
    ui->langAuthor->setText(tr("Author:") + QLatin1Char(' ') + language.author);
    ui->langContact->setText(tr("Contact:") + QLatin1Char(' ') + language.contact);
}

void Options::on_preset_currentIndexChanged(const QString& name)
{
    const QPresetManager* presets = QPresetManager::instance();
    PresetChoices choices;
    // If the preset cannot be read, nothing below runs: the boxes and the three remembered names
    // stay those of the preset read before.
    if (!reactToCombos || !presets || !presets->readChoices(name, choices))
        return;
    // The preset's own names are remembered so that apply() can tell a choice of the user from one
    // that merely follows the preset.
    presetIconset = choices.iconset;
    presetStylesheet = choices.stylesheet;
    presetColorset = choices.colorset;
    // findText() gives -1 for a name that is not listed, which leaves the box without a current
    // entry.
    ui->iconset->setCurrentIndex(ui->iconset->findText(presetIconset));
    ui->stylesheet->setCurrentIndex(ui->stylesheet->findText(presetStylesheet));
    // The colour-set slot loads the preset's set at once.
    ui->colorset->setCurrentIndex(ui->colorset->findText(presetColorset));
}

void Options::chooseImage(const QString& caption, QLineEdit* target)
{
    const QString path = QPrompt::getOpenFileName(this, caption, QString(), QLatin1String(ImageFilter));
    if (!path.isEmpty())
        target->setText(path);
}

void Options::on_pushButton_5_clicked()
{
    chooseImage(tr("Sprite crosshair"), ui->crossSpr);
}

void Options::on_pushButton_6_clicked()
{
    chooseImage(tr("Animation crosshair"), ui->crossAir);
}

void Options::on_pushButton_8_clicked()
{
    chooseImage(tr("Extra crosshair"), ui->crossEx);
}

void Options::on_pushButton_7_clicked()
{
    chooseImage(tr("Background image"), ui->bkFile);
}

void Options::setBackgroundPosition(bool checked, int x, int y)
{
    // A button going off signals too, with false; acting on that could put the old choice's
    // position over the new one.
    if (!checked)
        return;
    ui->bkX->setValue(x);
    ui->bkY->setValue(y);
}

void Options::on_bkDef2_toggled(bool checked)
{
    setBackgroundPosition(checked, -213, -208);
}

void Options::on_bkDef4_toggled(bool checked)
{
    // Twice the position of bkDef2: 2 * -213 = -426 and 2 * -208 = -416.
    setBackgroundPosition(checked, -426, -416);
}

void Options::on_bkDef7_toggled(bool checked)
{
    setBackgroundPosition(checked, -640, -624);
}

void Options::on_bkDef1_toggled(bool checked)
{
    setBackgroundPosition(checked, -960, -936);
}
