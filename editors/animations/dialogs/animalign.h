#pragma once
// "Alignment tool": moves the frame offsets, or moves, resizes or scales the
// collision boxes, of every frame of the animations chosen in its list.

#include <QDialog>

class QAnimations;

namespace Ui {
class AnimAlign;
}

class AnimAlign : public QDialog
{
    Q_OBJECT
public:
    // The operations, in the order of the "Operation:" list.
    enum Operation { OffsetAxis, OffsetBoxes, ResizeTopLeft, ResizeBottomRight, ScaleBoxes };

    AnimAlign(QWidget* parent, QAnimations* animations);
    ~AnimAlign() override;

signals:
    void update();

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();

private:
    Ui::AnimAlign* ui;
    QAnimations* m_animations;
};
