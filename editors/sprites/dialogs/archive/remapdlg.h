#pragma once
// "Remap": a modeless window over the archive's palette remap table, with
// rows added, deleted and cleared by its buttons and cells edited in place.

#include <QDialog>

class QRemapModel;

namespace Ui {
class RemapDlg;
}

class RemapDlg : public QDialog
{
    Q_OBJECT
public:
    explicit RemapDlg(QWidget* parent);
    ~RemapDlg() override;

    // The table shown; not owned. Null shows none, and the buttons do nothing.
    void setModel(QRemapModel* model);

signals:
    // After each button changed the table.
    void updateView();

private slots:
    void on_pushButton_3_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    Ui::RemapDlg* ui;
    QRemapModel* m_model = nullptr;
};
