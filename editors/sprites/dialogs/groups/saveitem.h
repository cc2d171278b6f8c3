#pragma once
// "Range": which items a command works on: the current one, all, or one
// group, optionally only an interval of its numbers.

#include <QDialog>

namespace Ui {
class SaveItem;
}

struct SaveItemValues
{
    enum Range : quint8 { Current = 0, All = 1, Group = 2 };
    quint8 range = Current;
    // Read only with range Group: the group, and with interval the numbers start <= n <= end.
    bool interval = false;
    int group = 0;
    int start = 0;
    int end = 0;
};

class SaveItem : public QDialog
{
    Q_OBJECT
public:
    SaveItem(QWidget* parent, int group);
    ~SaveItem() override;

    SaveItemValues values() const;

private:
    Ui::SaveItem* ui;
};
