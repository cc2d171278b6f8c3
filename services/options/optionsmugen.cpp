// The engine installations of the General tab. Each button changes the
// configuration store's list at once and announces the change to its views;
// "Close" does not undo it.

#include "services/options/options.h"

#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"
#include "services/options/mugendlg.h"

#include "ui_options.h"

#include <QItemSelectionModel>

// Also gives -1 when there is no store. The edit, delete and move slots rely on this: once their
// row test has passed, they use the store without testing it for null.
int Options::selectedInstallation() const
{
    const QItemSelectionModel* selection = ui->mugenList->selectionModel();
    if (!selection || !QMugenModel::instance())
        return -1;
    const QModelIndexList selected = selection->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void Options::updateMugenAdd()
{
    const QMugenModel* store = QMugenModel::instance();
    ui->mugenAdd->setEnabled(store && store->installations.size() < QMugenModel::MaxLoadedInstallations);
}

void Options::on_mugenAdd_clicked()
{
    QMugenModel* store = QMugenModel::instance();
    // Checked here as well as in updateMugenAdd(), so the limit does not depend on the button's
    // state alone.
    if (!store || store->installations.size() >= QMugenModel::MaxLoadedInstallations)
        return;
    MugenDlg dialog(this);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    // The new entry goes last: with 3 installations it gets row 3. The size is read after the
    // dialog has closed, so it is the current one.
    const int row = store->installations.size();
    store->beginInsertRows(QModelIndex(), row, row);
    store->installations.append(new MugenInstallEntry(dialog.values()));
    // Emits rowsInserted, which execute() connected to updateMugenAdd(), so "Add" goes off when
    // this entry filled the list.
    store->endInsertRows();
}

void Options::on_mugenEdit_clicked()
{
    QMugenModel* store = QMugenModel::instance();
    const int row = selectedInstallation();
    if (row < 0 || row >= store->installations.size())
        return;
    // A copy, so the dialog's starting texts do not depend on the list's entry.
    const MugenInstallEntry shown = *store->installations.at(row);
    MugenDlg dialog(this, &shown);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return;
    // Told as a row going and coming back, so every view reads it anew.
    store->beginRemoveRows(QModelIndex(), row, row);
    // The list holds plain pointers, so the entry taken out must be deleted here. Pointers to it
    // obtained earlier are invalid from now on.
    delete store->installations.takeAt(row);
    store->endRemoveRows();
    store->beginInsertRows(QModelIndex(), row, row);
    // Inserting at the old row also works for the last one: of 3 entries row 2 goes, 2 remain, and
    // 2 is then the end.
    store->installations.insert(row, new MugenInstallEntry(dialog.values()));
    store->endInsertRows();
}

void Options::on_mugenDel_clicked()
{
    QMugenModel* store = QMugenModel::instance();
    const int row = selectedInstallation();
    if (row < 0 || row >= store->installations.size())
        return;
    store->beginRemoveRows(QModelIndex(), row, row);
    delete store->installations.takeAt(row);
    store->endRemoveRows();
}

void Options::on_mugenClear_clicked()
{
    QMugenModel* store = QMugenModel::instance();
    // An empty list must stop here, because the removal below would otherwise announce rows 0 to
    // -1.
    if (!store || store->installations.isEmpty())
        return;
    store->beginRemoveRows(QModelIndex(), 0, int(store->installations.size()) - 1);
    // Frees the entries but leaves their pointers in the list, so clear() has to follow before
    // anything reads it.
    qDeleteAll(store->installations);
    store->installations.clear();
    store->endRemoveRows();
}

void Options::on_mugenUp_clicked()
{
    QMugenModel* store = QMugenModel::instance();
    const int row = selectedInstallation();
    // Row 0 has no place above it, so it is refused along with "nothing selected".
    if (row <= 0 || row >= store->installations.size())
        return;
    // The view's selection follows the moved row.
    store->beginMoveRows(QModelIndex(), row, row, QModelIndex(), row - 1);
    store->installations.move(row, row - 1);
    store->endMoveRows();
}

void Options::on_mugenDown_clicked()
{
    QMugenModel* store = QMugenModel::instance();
    const int row = selectedInstallation();
    // Refuses the last row: with 3 entries and row 2, 2 + 1 >= 3.
    if (row < 0 || row + 1 >= store->installations.size())
        return;
    // The next row goes before the selected one, which so moves one place down.
    store->beginMoveRows(QModelIndex(), row + 1, row + 1, QModelIndex(), row);
    // With row 1 selected, entry 2 moves to place 1 and the selected entry ends at 2. Announcing
    // the selected row's own move instead would need row + 2 as destination, since Qt counts it
    // before the removal.
    store->installations.move(row + 1, row);
    store->endMoveRows();
}
