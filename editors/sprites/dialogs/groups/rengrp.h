#pragma once
// "Rename group": which group, whole or an interval of numbers, moves to
// which other group number. Serves sprites and sounds alike.

#include <QDialog>

namespace Ui {
class RenGrp;
}

struct RenGrpValues
{
    quint16 group = 0;
    quint16 newGroup = 0;
    bool entireGroup = true;
    // Without entireGroup: the items numbered start <= n <= end (never swapped).
    quint16 start = 0;
    quint16 end = 0;
};

class RenGrp : public QDialog
{
    Q_OBJECT
public:
    RenGrp(QWidget* parent, int group);
    ~RenGrp() override;

    RenGrpValues values() const;

private:
    Ui::RenGrp* ui;
};
