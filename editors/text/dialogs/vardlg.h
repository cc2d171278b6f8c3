#pragma once
// "Options" of the states editor's variable log: how each StateDef is named,
// whether unused variables are left out, whether a variable's StateDefs share
// one line, and which of the integer and float lists are written.

#include <QDialog>

namespace Ui {
class VarDlg;
}

struct VarLogOptions
{
    quint8 format = 0;  // 0 StateDef number, 1 its name, 2 number and name
    bool onlyUsed = true;
    bool singleLine = true;  // a variable's StateDefs joined by ", " on its line
    bool integers = true;
    bool floats = true;
};

class VarDlg : public QDialog
{
    Q_OBJECT
public:
    explicit VarDlg(QWidget* parent);
    ~VarDlg() override;

    // Read from the widgets at each call.
    VarLogOptions values() const;

private:
    Ui::VarDlg* ui;
};
