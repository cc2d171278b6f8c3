/*
 * Turns each button click into one find or replace signal carrying the texts and options of that
 * moment, then brings the focus back to the search text. No connect call appears because setupUi
 * wires the slots by their on_..._clicked names, so renaming a button or a slot alone breaks the
 * link without a compile error.
 */
#include "interface/find/finddlgmlt.h"

#include "ui_finddlgmlt.h"

FindDlgMlt::FindDlgMlt(QWidget* parent) : QDialog(parent), ui(new Ui::FindDlgMlt)
{
    ui->setupUi(this);
    adjustSize();
}

FindDlgMlt::~FindDlgMlt()
{
    delete ui;
}

void FindDlgMlt::retranslate()
{
    ui->retranslateUi(this);
}

QMap<QQuickFindOption, bool> FindDlgMlt::options(bool backward) const
{
    QMap<QQuickFindOption, bool> map;
    map.insert(QQuickFindCaseSensitive, ui->checkBox_2->isChecked());
    // Left out rather than stored as false, so a forward request carries just the case option.
    if (backward)
        map.insert(QQuickFindBackward, true);
    return map;
}

void FindDlgMlt::refocus()
{
    activateWindow();
    ui->findTxt->selectAll();
    ui->findTxt->setFocus(Qt::OtherFocusReason);
}

void FindDlgMlt::on_pushButton_4_clicked()
{
    emit find(ui->findTxt->toPlainText(), options(false));
    refocus();
}

void FindDlgMlt::on_pushButton_3_clicked()
{
    emit find(ui->findTxt->toPlainText(), options(true));
    refocus();
}

void FindDlgMlt::on_pushButton_5_clicked()
{
    emit replace(ui->findTxt->toPlainText(), ui->replaceTxt->toPlainText(), options(false), false);
    refocus();
}

void FindDlgMlt::on_pushButton_6_clicked()
{
    emit replace(ui->findTxt->toPlainText(), ui->replaceTxt->toPlainText(), options(true), false);
    refocus();
}

void FindDlgMlt::on_pushButton_clicked()
{
    emit replace(ui->findTxt->toPlainText(), ui->replaceTxt->toPlainText(), options(false), true);
    refocus();
}
