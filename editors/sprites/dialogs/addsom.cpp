/*
 * Asks for the numbering of added items and hands it over as plain values, which the caller reads
 * with values() after the dialog was accepted.
 */
#include "editors/sprites/dialogs/addsom.h"

#include "ui_addsom.h"

#include <QPushButton>

AddSom::AddSom(QWidget* parent, bool stepChoice) : QDialog(parent), ui(new Ui::AddSom)
{
    ui->setupUi(this);
    // The form ties accepted() to accept(); the button handler decides alone.
    disconnect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    ui->OneInc->setEnabled(stepChoice);
    ui->TenInc->setEnabled(stepChoice);
    adjustSize();
}

AddSom::~AddSom()
{
    delete ui;
}

AddSomValues AddSom::values() const
{
    AddSomValues values;
    values.group = quint16(ui->Grp->value());
    values.first = quint16(ui->Num->value());
    // A disabled choice of ten counts as one, whatever the form has checked. With first 10 and
    // steps of ten, item 3 gets 40.
    values.stepOne = ui->OneInc->isChecked() || !ui->TenInc->isEnabled();
    return values;
}

void AddSom::on_buttonBox_clicked(QAbstractButton* button)
{
    const QDialogButtonBox::StandardButton which = ui->buttonBox->standardButton(button);
    if (which == QDialogButtonBox::Ok)
        accept();
    else if (which == QDialogButtonBox::Ignore)
        reject();
}
