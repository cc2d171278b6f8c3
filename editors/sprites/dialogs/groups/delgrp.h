#pragma once
// "Delete group": which group, whole or an interval of numbers, is removed.
// Serves sprites and sounds alike, so it speaks of items.

#include <QDialog>

namespace Ui {
class DelGrp;
}

struct DelGrpValues
{
    quint16 group = 0;
    bool entireGroup = true;
    // Without entireGroup: the items numbered start <= n <= end (never swapped).
    quint16 start = 0;
    quint16 end = 0;
};

class DelGrp : public QDialog
{
    Q_OBJECT
public:
    DelGrp(QWidget* parent, int group);
    ~DelGrp() override;

    DelGrpValues values() const;

private:
    Ui::DelGrp* ui;
};
