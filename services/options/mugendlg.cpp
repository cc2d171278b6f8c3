/*
 * Copies an installation record into a form, lets the user edit the texts and hands them back as a
 * new record. The record passed in is read during construction only. A caller runs the dialog and
 * takes values() after it ended accepted; accept() lets that happen only once the executable field
 * passes its checks.
 */
#include "services/options/mugendlg.h"

#include "core/base/engineparameters.h"
#include "core/base/qprompt.h"

#include "ui_mugendlg.h"

#include <QDir>

MugenDlg::MugenDlg(QWidget* parent, const MugenInstallEntry* record) : QDialog(parent), ui(new Ui_MugenDlg)
{
    ui->setupUi(this);
    adjustSize();
    if (record) {
        ui->mugenExe->setText(record->exe);
        ui->mugenName->setText(record->name);
        ui->mugenParams->setText(record->params);
    }
}

MugenDlg::~MugenDlg()
{
    delete ui;
}

MugenInstallEntry MugenDlg::values() const
{
    // The braces fill the record by position, so this order must match the members of
    // MugenInstallEntry.
    return {ui->mugenName->text(), ui->mugenExe->text(), ui->mugenParams->text()};
}

void MugenDlg::accept()
{
    const QString exe = ui->mugenExe->text();
    const QString choose = tr("Choose the engine's executable (mugen.exe) with \"...\": an installation without one "
                              "cannot run.");
    // A path the test run could not start would only come to light there.
    const QString problem = exe.trimmed().isEmpty() ? QString() : EngineParameters::executableProblem(exe);
    // A field of blanks leaves problem empty and is caught by the first test; any other text is
    // refused only with a reason from executableProblem().
    if (exe.trimmed().isEmpty() || !problem.isEmpty()) {
        QPrompt::warning(this, windowTitle(),
                         problem.isEmpty() ? choose
                                           : tr("The M.U.G.E.N. executable %1 could not be started: %2. %3")
                                                 .arg(QDir::toNativeSeparators(exe), problem, choose));
        ui->mugenExe->setFocus(Qt::OtherFocusReason);
        return;
    }
    QDialog::accept();
}

void MugenDlg::on_pushButton_clicked()
{
    // The engine may be a native program or a script as well.
    const QString path = QPrompt::getOpenFileName(this, tr("M.U.G.E.N. executable"), QString(),
                                                  tr("M.U.G.E.N. executable (*.exe)") + QStringLiteral(";;") +
                                                      tr("All files (*)"));
    // A cancelled chooser gives an empty path, and the field then keeps its text.
    if (!path.isEmpty())
        ui->mugenExe->setText(path);
}
