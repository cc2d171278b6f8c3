#pragma once
// "Properties": the colour format and the size of a picture, for a new image
// and for the image's properties.

#include <QDialog>
#include <QImage>

class Ui_ImgInfoDlg;

class ImgInfoDlg : public QDialog
{
    Q_OBJECT
public:
    struct Info
    {
        QImage::Format format;
        int width;
        int height;
    };

    // formatIndex: 0 indexed, 1 RGBA.
    ImgInfoDlg(QWidget* parent, int formatIndex, int width, int height);
    ~ImgInfoDlg() override;

    Info imageInfo() const;

private:
    Ui_ImgInfoDlg* ui;
};
