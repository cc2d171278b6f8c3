/*
 * Starts the form with the given width and height and returns the edited size with the filter
 * list's index as the scaling mode.
 */
#include "imageeditor/dialogs/imgresizedlg.h"

#include "ui_imgresizedlg.h"

ImgResizeDlg::ImgResizeDlg(QWidget* parent, int width, int height) : QDialog(parent), ui(new Ui_ImgResizeDlg)
{
    ui->setupUi(this);
    adjustSize();
    ui->iW->setValue(width);
    ui->iH->setValue(height);
}

ImgResizeDlg::~ImgResizeDlg()
{
    delete ui;
}

ImgResizeDlg::Size ImgResizeDlg::imageSize() const
{
    return {ui->iW->value(), ui->iH->value(), ui->filter->currentIndex()};
}
