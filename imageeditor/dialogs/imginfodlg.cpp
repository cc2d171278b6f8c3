/*
 * Fills a form with a picture's format, width and height and reads the three values back; entry 0
 * of the format list means Indexed8, any other ARGB32.
 */
#include "imageeditor/dialogs/imginfodlg.h"

#include "ui_imginfodlg.h"

ImgInfoDlg::ImgInfoDlg(QWidget* parent, int formatIndex, int width, int height)
    : QDialog(parent), ui(new Ui_ImgInfoDlg)
{
    ui->setupUi(this);
    adjustSize();
    ui->fmt->setCurrentIndex(formatIndex);
    ui->wid->setValue(width);
    ui->hei->setValue(height);
}

ImgInfoDlg::~ImgInfoDlg()
{
    delete ui;
}

ImgInfoDlg::Info ImgInfoDlg::imageInfo() const
{
    return {ui->fmt->currentIndex() == 0 ? QImage::Format_Indexed8 : QImage::Format_ARGB32, ui->wid->value(),
            ui->hei->value()};
}
