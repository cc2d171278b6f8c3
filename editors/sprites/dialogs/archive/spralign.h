#pragma once
// "Alignment tool": shifts the axis of the sprites selected in a list of the
// archive by an offset, as often as the user applies it, until closed.

#include <QDialog>

class QSprites;

namespace Ui {
class SprAlign;
}

class SprAlign : public QDialog
{
    Q_OBJECT
public:
    SprAlign(QWidget* parent, QSprites* sprites);
    ~SprAlign() override;

signals:
    // Emitted by Apply when it changed at least one sprite.
    void update();

private slots:
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    Ui::SprAlign* ui;
    QSprites* m_sprites; // not owned; also the list's model
};
