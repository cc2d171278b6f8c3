/*
 * Fills a value struct from the dialog's input fields, so callers need no access to the form
 * itself.
 */
#include "editors/animations/dialogs/addanim.h"

#include "ui_addanim.h"

AddAnim::AddAnim(QWidget* parent) : QDialog(parent), ui(new Ui::AddAnim)
{
    ui->setupUi(this);
    adjustSize();
}

AddAnim::~AddAnim()
{
    delete ui;
}

AddAnimValues AddAnim::values() const
{
    AddAnimValues v;
    v.name = ui->name->text();
    v.number = ui->number->value();
    v.time = ui->time->value();
    return v;
}
