#pragma once
// "Apply palette": the sprite groups the current palette is given to.

#include <QDialog>
#include <QList>

class QSprGroupModel;
class QSprites;

namespace Ui {
class AppPalDlg;
}

class AppPalDlg : public QDialog
{
    Q_OBJECT
public:
    AppPalDlg(QWidget* parent, const QSprites* sprites);
    ~AppPalDlg() override;

    // The groups of the selected rows, in the selection model's order.
    QList<int> selectedGroups() const;

private slots:
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    Ui::AppPalDlg* ui;
    QSprGroupModel* m_groups; // child of the list
};
