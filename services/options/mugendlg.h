#pragma once
// Edits one engine installation: its name, the engine's executable and the
// parameter line with the test run's "%N" project marks.

#include "core/base/qmugenmodel.h"

#include <QDialog>

class Ui_MugenDlg;

class MugenDlg : public QDialog
{
    Q_OBJECT
public:
    // Without a record the fields keep the form's texts (parameters "%0 %0").
    MugenDlg(QWidget* parent, const MugenInstallEntry* record = nullptr);
    ~MugenDlg() override;

    // The fields as they stand, unchecked.
    MugenInstallEntry values() const;

public slots:
    // Keeps the dialog open while no executable is named: an installation
    // without one could never run.
    void accept() override;
    // "...": picks the executable.
    void on_pushButton_clicked();

private:
    Ui_MugenDlg* ui;
};
