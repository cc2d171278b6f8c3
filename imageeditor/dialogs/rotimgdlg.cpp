#include "imageeditor/dialogs/rotimgdlg.h"

#include "ui_rotimgdlg.h"

RotImgDlg::RotImgDlg(QWidget* parent) : QDialog(parent), ui(new Ui_RotImgDlg)
{
    ui->setupUi(this);
    adjustSize();
}

RotImgDlg::~RotImgDlg()
{
    delete ui;
}

RotImgDlg::Rotation RotImgDlg::rotation() const
{
    // The four filters are the scaling modes 0, 1, 2 and 4 (nearest, bilinear, EPX, HQ).
    return {float(ui->angle->value()), (1 << ui->filter->currentIndex()) >> 1};
}
