/*
 * Passes button clicks on to the remap table set by setModel and then emits updateView so that
 * listeners can redraw. Until a table is set, the clicks are ignored.
 */
#include "editors/sprites/dialogs/archive/remapdlg.h"

#include "sprites/model/qremapmodel.h"

#include <QItemSelectionModel>
#include <QSet>

#include <algorithm>

#include "ui_remapdlg.h"

RemapDlg::RemapDlg(QWidget* parent) : QDialog(parent), ui(new Ui::RemapDlg)
{
    ui->setupUi(this);
    adjustSize();
}

RemapDlg::~RemapDlg()
{
    delete ui;
}

void RemapDlg::setModel(QRemapModel* model)
{
    m_model = model;
    ui->tableView->setModel(model);
}

void RemapDlg::on_pushButton_3_clicked()
{
    if (!m_model)
        return;
    m_model->clear();
    emit updateView();
}

void RemapDlg::on_pushButton_2_clicked()
{
    if (!m_model)
        return;
    // Two selected cells of one row both report that row; the set keeps it from being removed
    // twice, which would take a neighbour too.
    QSet<int> marked;
    if (QItemSelectionModel* selection = ui->tableView->selectionModel()) {
        for (const QModelIndex& cell : selection->selectedIndexes())
            marked.insert(cell.row());
    }
    QList<int> rows(marked.begin(), marked.end());
    // From the bottom up, so each removal leaves the rows still to go where they were.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        m_model->removeRow(row);
    // Emitted even when no cell was selected and nothing was removed.
    emit updateView();
}

void RemapDlg::on_pushButton_clicked()
{
    if (!m_model)
        return;
    m_model->addRow();
    emit updateView();
}
