#pragma once
// The about box: product name, version, legal notice and the program icon
// over the acknowledgements and the libraries' legal information. Built anew
// at every opening, so its texts are those of the language at that moment.

#include <QDialog>

namespace Ui {
class AboutDlg;
}

class AboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDlg(QWidget* parent = nullptr);
    ~AboutDlg() override;

private:
    Ui::AboutDlg* ui;
};
