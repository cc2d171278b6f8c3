#pragma once
// "Add sprites...": the group, numbering, axis placement, crop and palette of
// the image files the sprite editor adds, asked once for all of them.

#include <QDialog>

class QAbstractButton;

namespace Ui {
class AddSpr;
}

struct AddSprValues
{
    int axisX = 0;
    int axisY = 0;
    quint16 group = 0;
    quint16 firstIndex = 0;
    quint16 palGroup = 0;
    quint16 palIndex = 0;
    // The numbers step by 1; else by 10.
    bool stepOne = true;
    // 0 the custom axis (axisX, axisY); 1 to 9 the anchor buttons row by row,
    // top left to bottom right.
    quint8 axisPosition = 0;
    // 0 the image's own palette, 1 forced to (palGroup, palIndex), 2 exchanged with it.
    quint8 paletteMode = 0;
    // 0 no crop, 1 crop before the axis is placed, 2 after.
    quint8 cropMode = 0;
    bool reversed = false;
};

class AddSpr : public QDialog
{
    Q_OBJECT
public:
    AddSpr(QWidget* parent, quint16 palGroup, quint16 palIndex, int axisX, int axisY);
    ~AddSpr() override;

    AddSprValues values() const;

private slots:
    void on_pal_currentIndexChanged(int index);
    void axisToggled(bool checked);
    // Ignore ends the dialog as Rejected although the button box counts it
    // among its accepting buttons, so the box's own signals are not used.
    void on_buttonBox_clicked(QAbstractButton* button);

private:
    Ui::AddSpr* ui;
    // Cleared while the dialog itself unchecks the other anchor buttons.
    bool m_guard = true;
};
