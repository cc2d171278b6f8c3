/*
 * Translates the dialog's buttons and boxes into a VarLogOptions.
 */
#include "editors/text/dialogs/vardlg.h"

#include "ui_vardlg.h"

VarDlg::VarDlg(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::VarDlg)
{
    ui->setupUi(this);
    adjustSize();
}

VarDlg::~VarDlg()
{
    delete ui;
}

VarLogOptions VarDlg::values() const
{
    VarLogOptions options;
    // With neither of the first two checked the result is 2.
    options.format = ui->radioButton->isChecked() ? 0 : ui->radioButton_2->isChecked() ? 1 : 2;
    options.onlyUsed = ui->checkBox_3->isChecked();
    // The box is the inverse of the field: checked gives singleLine false.
    options.singleLine = !ui->checkBox_4->isChecked();
    options.integers = ui->checkBox->isChecked();
    options.floats = ui->checkBox_2->isChecked();
    return options;
}
