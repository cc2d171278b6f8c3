#pragma once
// "Add": how items added from several files at once are numbered, the group
// they go to, the first index and whether the indexes rise by one or by ten.

#include <QDialog>

class QAbstractButton;

namespace Ui {
class AddSom;
}

struct AddSomValues
{
    quint16 group = 0;
    quint16 first = 0;
    bool stepOne = true;  // false: the indexes rise by ten

    // The index of the k-th added item (k from 0), kept to 16 bits.
    quint16 number(int k) const { return quint16(first + (stepOne ? 1 : 10) * k); }
};

class AddSom : public QDialog
{
    Q_OBJECT
public:
    // stepChoice false keeps the step at one.
    AddSom(QWidget* parent, bool stepChoice);
    ~AddSom() override;

    AddSomValues values() const;

private slots:
    // Ignore has the accept role in the button box: only OK may accept.
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    Ui::AddSom* ui;
};
