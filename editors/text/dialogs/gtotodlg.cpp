/*
 * Seeds a spin box and reads the number straight back from it.
 */
#include "editors/text/dialogs/gtotodlg.h"

#include "ui_gtotodlg.h"

GtoToDlg::GtoToDlg(QWidget* parent, int value, int minimum)
    : QDialog(parent)
    , ui(new Ui::GtoToDlg)
{
    ui->setupUi(this);
    adjustSize();
    // Set before the value, which is clamped to the range then in force.
    ui->spinBox->setMinimum(minimum);
    ui->spinBox->setValue(value);
}

GtoToDlg::~GtoToDlg()
{
    delete ui;
}

int GtoToDlg::value() const
{
    return ui->spinBox->value();
}
