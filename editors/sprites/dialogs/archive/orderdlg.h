#pragma once
// "Wrong sprite order": shown before an SFF 1.01 save when sprites must move
// to receive the character palette; reorders the archive or leaves it.

#include <QDialog>
#include <QList>

class QOrderModel;
class QSprites;

namespace Ui {
class OrderDlg;
}

class OrderDlg : public QDialog
{
    Q_OBJECT
public:
    OrderDlg(QWidget* parent, QSprites* sprites, const QList<uint>& indexes);
    ~OrderDlg() override;

private slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    Ui::OrderDlg* ui;
    QSprites* m_sprites; // not owned
    QOrderModel* m_model; // child of the dialog
};
