#pragma once
// Asks which engine installation a test run starts, listing the
// configuration store's installations by name.

#include <QDialog>
#include <QString>

class QMugenModel;
struct MugenInstallEntry;
class Ui_MugRunDlg;

class MugRunDlg : public QDialog
{
    Q_OBJECT
public:
    // The store (not owned) lists the installations; the first is current.
    MugRunDlg(QWidget* parent, QMugenModel* store);
    ~MugRunDlg() override;

    // The current installation's executable and parameters; empty without one.
    QString exe() const;
    QString params() const;

    // Runs the dialog through QPrompt; false when it was cancelled.
    static bool choose(QWidget* parent, QMugenModel* store, MugenInstallEntry* chosen);

private:
    const MugenInstallEntry* current() const;

    Ui_MugRunDlg* ui;
    QMugenModel* store;
};
