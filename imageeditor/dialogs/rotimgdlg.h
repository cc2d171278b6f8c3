#pragma once
// "Rotate": an angle in degrees and the filter the layers are rotated with.

#include <QDialog>

class Ui_RotImgDlg;

class RotImgDlg : public QDialog
{
    Q_OBJECT
public:
    struct Rotation
    {
        float angle; // degrees
        int mode;    // a scaling mode: 0, 1, 2 or 4
    };

    explicit RotImgDlg(QWidget* parent);
    ~RotImgDlg() override;

    Rotation rotation() const;

private:
    Ui_RotImgDlg* ui;
};
