/*
 * Asks how a replacement image gets its palette. ask() presets the dialog from the caller's
 * choice, runs it and writes the options back only after it was accepted.
 */
#include "editors/sprites/dialogs/paldlg.h"

#include "core/base/qprompt.h"
#include "interface/qinterface.h"

#include "ui_paldlg.h"

#include <QPushButton>

PalDlg::PalDlg(QWidget* parent, quint16 group, quint16 index) : QDialog(parent), ui(new Ui::PalDlg)
{
    ui->setupUi(this);
    adjustSize();
    ui->pGrp->setValue(group);
    ui->pIdx->setValue(index);
    // The slot decides from the button itself instead of the box's accepted and rejected signals,
    // which follow the button's role.
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &PalDlg::clicked);
}

PalDlg::~PalDlg()
{
    delete ui;
}

PalDlgOptions PalDlg::options() const
{
    PalDlgOptions options;
    options.group = quint16(ui->pGrp->value());
    options.index = quint16(ui->pIdx->value());
    options.mode = quint8(ui->pal->currentIndex());
    options.reversed = ui->reversed->isChecked();
    return options;
}

// Connected by its name in setupUi, so renaming the slot or the combo box breaks the link.
void PalDlg::on_pal_currentIndexChanged(int index)
{
    // Modes 1 and 2 name a palette; the values stay when it is hidden again.
    ui->pGrp->setEnabled(index > 0);
    ui->pIdx->setEnabled(index > 0);
}

void PalDlg::clicked(QAbstractButton* button)
{
    // Ignore alone rejects; any other button in the box accepts.
    if (ui->buttonBox->standardButton(button) == QDialogButtonBox::Ignore)
        reject();
    else
        accept();
}

// The choice must not be null, and it stays untouched when the dialog is rejected.
bool PalDlg::ask(QWidget* parent, SpritePaletteChoice* choice)
{
    PalDlg dialog(parent, choice->group, choice->number);
    if (QPrompt::exec(&dialog) != QDialog::Accepted)
        return false;
    const PalDlgOptions options = dialog.options();
    choice->mode = options.mode;
    choice->reversed = options.reversed;
    choice->group = options.group;
    choice->number = options.index;
    return true;
}
