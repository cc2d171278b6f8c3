/*
 * Asks how to duplicate a sprite and reports the state of one button through copyImage().
 */
#include "editors/sprites/dialogs/groups/clonespr.h"

#include "ui_clonespr.h"

CloneSpr::CloneSpr(QWidget* parent) : QDialog(parent), ui(new Ui::CloneSpr)
{
    ui->setupUi(this);
    adjustSize();
}

CloneSpr::~CloneSpr()
{
    delete ui;
}

bool CloneSpr::copyImage() const
{
    return ui->DuplImg->isChecked();
}
