#pragma once
// "Add field": the name, title and type of one new snippet field; for a
// list, its values and their titles one per line.

#include <QDialog>

class QSnipField;

namespace Ui {
class SnipFieldDlg;
}

class SnipFieldDlg : public QDialog
{
    Q_OBJECT
public:
    explicit SnipFieldDlg(QWidget* parent);
    ~SnipFieldDlg() override;

    // A new field made from the form; the caller owns it.
    QSnipField* field() const;

public slots:
    // The value boxes show only for "Items".
    void on_type_currentIndexChanged(int index);

private:
    Ui::SnipFieldDlg* ui;
};
