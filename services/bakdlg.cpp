/*
 * Shows the rows of its own model in a list and asks that model for the path of the current row.
 */
#include "services/bakdlg.h"

#include "ui_bakdlg.h"

BakDlg::BakDlg(QWidget* parent, const QString& definitionFile)
    : QDialog(parent), ui(new Ui_BakDlg), model(definitionFile)
{
    ui->setupUi(this);
    adjustSize();
    ui->listView->setModel(&model);
}

BakDlg::~BakDlg()
{
    delete ui;
}

QString BakDlg::selectedBackup() const
{
    // The current row counts, selected or not.
    const QModelIndex current = ui->listView->selectionModel()->currentIndex();
    // Invalid when no row is current, as in an empty list.
    if (!current.isValid())
        return QString();
    return model.backupPath(current);
}
