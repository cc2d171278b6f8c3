/*
 * Binds a combo box directly to the store's model, so a box row is also an index into the
 * installations. choose() runs the dialog and copies the picked record out.
 */
#include "services/options/mugrundlg.h"

#include "core/base/qmugenmodel.h"
#include "core/base/qprompt.h"

#include "ui_mugrundlg.h"

MugRunDlg::MugRunDlg(QWidget* parent, QMugenModel* model) : QDialog(parent), ui(new Ui_MugRunDlg), store(model)
{
    ui->setupUi(this);
    adjustSize();
    if (store)
        ui->mugenExe->setModel(store);
}

MugRunDlg::~MugRunDlg()
{
    delete ui;
}

const MugenInstallEntry* MugRunDlg::current() const
{
    // The box has row -1 without a current entry. The pointer returned stays the store's.
    const int row = ui->mugenExe->currentIndex();
    return store && row >= 0 && row < store->installations.size() ? store->installations.at(row) : nullptr;
}

QString MugRunDlg::exe() const
{
    const MugenInstallEntry* entry = current();
    return entry ? entry->exe : QString();
}

QString MugRunDlg::params() const
{
    const MugenInstallEntry* entry = current();
    return entry ? entry->params : QString();
}

bool MugRunDlg::choose(QWidget* parent, QMugenModel* store, MugenInstallEntry* chosen)
{
    MugRunDlg dialog(parent, store);
    // Accepting with nothing current counts as a cancel, and chosen is then left untouched.
    if (QPrompt::exec(&dialog) != QDialog::Accepted || !dialog.current())
        return false;
    chosen->exe = dialog.exe();
    chosen->params = dialog.params();
    chosen->name = dialog.current()->name;
    return true;
}
