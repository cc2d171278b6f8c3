#pragma once
// "Number": asks for one whole number. Go to line asks for a line (1 and
// up); duplicating an animation asks for an action number, where 0 is valid.

#include <QDialog>

namespace Ui {
class GtoToDlg;
}

class GtoToDlg : public QDialog
{
    Q_OBJECT
public:
    // value: the number shown at start, held to minimum ... 99999999.
    GtoToDlg(QWidget* parent, int value, int minimum = 1);
    ~GtoToDlg() override;

    int value() const;

private:
    Ui::GtoToDlg* ui;
};
