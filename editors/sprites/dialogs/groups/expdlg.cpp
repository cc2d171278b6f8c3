/*
 * Asks what to export and returns it as a record, whose group is filled in even when all is set.
 */
#include "editors/sprites/dialogs/groups/expdlg.h"

#include "ui_expdlg.h"

ExpDlg::ExpDlg(QWidget* parent) : QDialog(parent), ui(new Ui::ExpDlg)
{
    ui->setupUi(this);
    adjustSize();
}

ExpDlg::~ExpDlg()
{
    delete ui;
}

ExpDlgValues ExpDlg::values() const
{
    ExpDlgValues values;
    values.all = ui->all->isChecked();
    values.group = quint16(ui->grp->value());
    return values;
}
