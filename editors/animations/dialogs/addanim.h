#pragma once
// "Add animation": asks the name, action number and frame time of an
// animation made from a choice of sprites.

#include <QDialog>
#include <QString>

namespace Ui {
class AddAnim;
}

struct AddAnimValues
{
    QString name;
    int number = 0;
    int time = 0;
};

class AddAnim : public QDialog
{
    Q_OBJECT
public:
    explicit AddAnim(QWidget* parent);
    ~AddAnim() override;

    // Read only once the dialog was accepted.
    AddAnimValues values() const;

private:
    Ui::AddAnim* ui;
};
