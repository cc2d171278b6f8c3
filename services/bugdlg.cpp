/*
 * Shows the generated form and copies its check boxes and text into a BugReportInfo on request.
 */
#include "services/bugdlg.h"

#include "ui_bugdlg.h"

BugDlg::BugDlg(QWidget* parent) : QDialog(parent), ui(new Ui::BugDlg)
{
    ui->setupUi(this);
    adjustSize();
}

BugDlg::~BugDlg()
{
    delete ui;
}

// Reads the widgets at each call, so later edits do not reach a report already returned.
BugReportInfo BugDlg::report() const
{
    BugReportInfo report;
    report.definitions = ui->def->isChecked();
    report.sprites = ui->spr->isChecked();
    report.animations = ui->anim->isChecked();
    report.commands = ui->cmd->isChecked();
    report.states = ui->st->isChecked();
    report.sounds = ui->snd->isChecked();
    report.description = ui->descr->document()->toPlainText();
    return report;
}
