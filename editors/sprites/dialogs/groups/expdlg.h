#pragma once
// "Export": everything, or the items of one group.

#include <QDialog>

namespace Ui {
class ExpDlg;
}

struct ExpDlgValues
{
    bool all = true;
    quint16 group = 0; // read only without all
};

class ExpDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ExpDlg(QWidget* parent);
    ~ExpDlg() override;

    ExpDlgValues values() const;

private:
    Ui::ExpDlg* ui;
};
