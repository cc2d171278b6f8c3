#pragma once
// The backup chooser: lists the backups of a project and gives the
// definition file inside the one the user picks.

#include "services/qbakmanager.h"

#include <QDialog>
#include <QString>

class Ui_BakDlg;

class BakDlg : public QDialog
{
    Q_OBJECT
public:
    BakDlg(QWidget* parent, const QString& definitionFile);
    ~BakDlg() override;

    // The definition file of the list's current row; a null text without one.
    QString selectedBackup() const;

private:
    Ui_BakDlg* ui;
    QBakManager model;
};
