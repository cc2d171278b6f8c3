/*
 * Asks for a group, its new number and the items concerned.
 */
#include "editors/sprites/dialogs/groups/rengrp.h"

#include "ui_rengrp.h"

RenGrp::RenGrp(QWidget* parent, int group) : QDialog(parent), ui(new Ui::RenGrp)
{
    ui->setupUi(this);
    adjustSize();
    // Only the source group is preset; the new number starts at whatever the form gives it.
    ui->Grp->setValue(group);
}

RenGrp::~RenGrp()
{
    delete ui;
}

RenGrpValues RenGrp::values() const
{
    RenGrpValues values;
    values.group = quint16(ui->Grp->value());
    values.newGroup = quint16(ui->Grp_2->value());
    values.entireGroup = ui->AllGroup->isChecked();
    values.start = quint16(ui->Start->value());
    values.end = quint16(ui->End->value());
    return values;
}
