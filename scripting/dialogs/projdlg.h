#pragma once
// The dialog in which the user picks the template of a new project: one tab
// per template group (the sub-folders of the script group "project"), each
// with an icon view of the group's templates.

#include <QDialog>
#include <QString>

class Ui_ProjDlg;

class ProjDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ProjDlg(QWidget* parent);
    ~ProjDlg() override;

    // group/name of the template selected on the current tab; a null text
    // when that tab has no selection or there is no tab.
    QString selectedTemplate() const;

private:
    Ui_ProjDlg* ui;
};
