#pragma once
// "Extra cross": a small modeless window that shows and edits the position
// of the canvas's extra cross.

#include <QDialog>
#include <QPoint>

namespace Ui {
class ExAxisDlg;
}

class ExAxisDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ExAxisDlg(QWidget* parent);
    ~ExAxisDlg() override;

    // Fills both fields without emitting axisChanged.
    void setAxis(int x, int y);
    void showAxis(int x, int y);
    void retranslate();

signals:
    void axisChanged(QPoint axis);
    void axisClose();

public slots:
    void valueChanged(int);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Ui::ExAxisDlg* ui;
    // False while setAxis fills the fields.
    bool m_react = true;
};
