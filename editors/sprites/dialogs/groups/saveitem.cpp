/*
 * Asks which items a command should cover and returns the answer as a record, with the group
 * preset.
 */
#include "editors/sprites/dialogs/groups/saveitem.h"

#include "ui_saveitem.h"

SaveItem::SaveItem(QWidget* parent, int group) : QDialog(parent), ui(new Ui::SaveItem)
{
    ui->setupUi(this);
    adjustSize();
    ui->grpNum->setValue(group);
}

SaveItem::~SaveItem()
{
    delete ui;
}

SaveItemValues SaveItem::values() const
{
    SaveItemValues values;
    // Current is tested first, then All; with neither checked the range is Group.
    values.range = ui->cur->isChecked() ? SaveItemValues::Current
                   : ui->all->isChecked() ? SaveItemValues::All
                                          : SaveItemValues::Group;
    // The remaining fields are read whatever the range, so the caller must look at range first.
    values.interval = ui->interval->isChecked();
    values.group = ui->grpNum->value();
    values.start = ui->start->value();
    values.end = ui->end->value();
    return values;
}
