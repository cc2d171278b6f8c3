// The Colors tab and the colour-set choice. Both work on the one colour-set
// manager directly: an edit changes it at once and makes the choice the
// user's own set, "Custom", which "Apply" writes to its file.

#include "services/options/options.h"

#include "core/base/helpers.h"
#include "core/base/qprompt.h"
#include "syntax/colorsets/qcolorsetmanager.h"

#include "ui_options.h"

namespace {
// Rows up to this one are text styles; the rest are plain colours.
const int LastTextStyleRow = 9;

// The manager's item of the row, created black when the set lacks it; null
// without a manager or for a row that names no item.
QColorsetItem* itemOf(const QModelIndex& index)
{
    QColorsetManager* colours = QColorsetManager::instance();
    const QString key = index.isValid() ? QColorsetManager::key(index.row()) : QString();
    if (!colours || key.isEmpty())
        return nullptr;
    return &colours->colors[key];
}
}  // namespace

QString Options::colorsetName(int index) const
{
    if (index < 0)
        return QString();
    // The first entry shows "Custom" translated; its file keeps the English name.
    if (index == 0)
        return QStringLiteral("Custom");
    return ui->colorset->itemText(index);
}

void Options::on_colorset_currentIndexChanged(const QString& name)
{
    // No current entry names no set: loading "" would empty every colour.
    QColorsetManager* colours = QColorsetManager::instance();
    if (!reactToCombos || name.isEmpty() || !colours)
        return;
    QString problem;
    if (!colours->load(name, &problem) && !problem.isEmpty())
        QPrompt::xmlProblem(problem);
    ui->colors->viewport()->update();
}

void Options::on_colors_clicked(const QModelIndex& index)
{
    const QColorsetItem* item = itemOf(index);
    if (!item)
        return;
    {
        // Showing an item is no edit: only the user's own toggles make the set "Custom".
        const QSignalBlocker boldBlocker(ui->bold);
        const QSignalBlocker italicBlocker(ui->italic);
        ui->bold->setChecked(item->bold);
        ui->italic->setChecked(item->italic);
    }
    ui->bold->setEnabled(index.row() <= LastTextStyleRow);
    ui->italic->setEnabled(ui->bold->isEnabled());
}

void Options::setTextStyle(bool bold, bool checked)
{
    // The current item, which the keyboard may have moved past the last clicked one.
    QItemSelectionModel* selection = ui->colors->selectionModel();
    QColorsetItem* item = itemOf(selection ? selection->currentIndex() : QModelIndex());
    if (!item)
        return;
    (bold ? item->bold : item->italic) = checked;
    switchToCustomColorset();
}

void Options::on_bold_toggled(bool checked)
{
    setTextStyle(true, checked);
}

void Options::on_italic_toggled(bool checked)
{
    setTextStyle(false, checked);
}

void Options::on_setColor_clicked()
{
    QItemSelectionModel* selection = ui->colors->selectionModel();
    QColorsetItem* item = itemOf(selection ? selection->currentIndex() : QModelIndex());
    if (!item)
        return;
    const QColor chosen = QPrompt::getColor(item->color, this);
    if (!chosen.isValid())
        return;
    item->color = chosen;
    switchToCustomColorset();
}

void Options::switchToCustomColorset()
{
    // The edited colours stay: switching loads nothing.
    reactToCombos = false;
    ui->colorset->setCurrentIndex(0);
    reactToCombos = true;
    ui->colors->viewport()->update();
}

void Options::on_colorSave_clicked()
{
    QColorsetManager* colours = QColorsetManager::instance();
    if (!colours)
        return;
    const QString path = getSaveFileName(this, tr("Save colorset"), appDir + QStringLiteral("/colorsets"),
                                         QStringLiteral("Parvane 3 Colorset (*.xml)"));
    if (path.isEmpty())
        return;
    if (!colours->save(path, true))
        QPrompt::warning(this, tr("Save colorset"), tr("Cannot write colorset %1").arg(path));

    reactToCombos = false;
    ui->colorset->clear();
    for (int i = 0; i < colours->count(); ++i)
        ui->colorset->addItem(colours->name(i));
    reactToCombos = true;
    // A set saved outside the folder is listed nowhere: no entry is current.
    const QString current = colours->currentName;
    ui->colorset->setCurrentIndex(current == QLatin1String("Custom")
                                      ? 0
                                      : ui->colorset->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
}
