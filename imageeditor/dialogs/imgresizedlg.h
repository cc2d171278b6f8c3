#pragma once
// "Resize": a new picture size and the scaling filter the layers are resized with.

#include <QDialog>

class Ui_ImgResizeDlg;

class ImgResizeDlg : public QDialog
{
    Q_OBJECT
public:
    struct Size
    {
        int width;
        int height;
        int filter; // a scaling mode, 0 to 5
    };

    ImgResizeDlg(QWidget* parent, int width, int height);
    ~ImgResizeDlg() override;

    Size imageSize() const;

private:
    Ui_ImgResizeDlg* ui;
};
