/*
 * Maps an SFF version code to one of three buttons and back. ask() wraps the whole exchange:
 * preselect, run, read the button.
 */
#include "editors/sprites/dialogs/savespr.h"

#include "core/base/qprompt.h"
#include "sprites/qsprites.h"

#include "ui_savespr.h"

SaveSpr::SaveSpr(QWidget* parent, quint32 version) : QDialog(parent), ui(new Ui::SaveSpr)
{
    ui->setupUi(this);
    adjustSize();
    if (version == QSprites::Version101)
        ui->mugenBT->setChecked(true);
    else if (version == QSprites::Version200)
        ui->mugen10->setChecked(true);
    else
        ui->mugen11->setChecked(true);
}

SaveSpr::~SaveSpr()
{
    delete ui;
}

quint32 SaveSpr::version() const
{
    if (ui->mugenBT->isChecked())
        return QSprites::Version101;
    if (ui->mugen10->isChecked())
        return QSprites::Version200;
    // Reached when neither of the other two buttons is checked, so there is always a version to
    // return.
    return QSprites::Version201;
}

quint32 SaveSpr::ask(QWidget* parent, quint32 version)
{
    SaveSpr dialog(parent, version);
    // The caller must test for 0 before using the result as a version.
    return QPrompt::exec(&dialog) == QDialog::Accepted ? dialog.version() : 0;
}
