/*
 * Asks which items of a group to delete, with the group preset by the caller.
 */
#include "editors/sprites/dialogs/groups/delgrp.h"

#include "ui_delgrp.h"

DelGrp::DelGrp(QWidget* parent, int group) : QDialog(parent), ui(new Ui::DelGrp)
{
    ui->setupUi(this);
    adjustSize();
    ui->Grp->setValue(group);
}

DelGrp::~DelGrp()
{
    delete ui;
}

DelGrpValues DelGrp::values() const
{
    DelGrpValues values;
    values.group = quint16(ui->Grp->value());
    values.entireGroup = ui->AllGroup->isChecked();
    // Filled in even for an entire group; an interval such as 5 to 3 passes unchanged and matches
    // no number.
    values.start = quint16(ui->Start->value());
    values.end = quint16(ui->End->value());
    return values;
}
