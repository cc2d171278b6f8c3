#pragma once
// The bug-report dialog: which editors a problem concerns and a brief
// description. It writes nothing; the controller reads its report.

#include <QDialog>

#include "project/bugreportinfo.h"

namespace Ui {
class BugDlg;
}

class BugDlg : public QDialog
{
    Q_OBJECT
public:
    explicit BugDlg(QWidget* parent = nullptr);
    ~BugDlg() override;

    // The boxes and the description as they are now.
    BugReportInfo report() const;

private:
    Ui::BugDlg* ui;
};
