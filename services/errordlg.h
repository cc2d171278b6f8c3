#pragma once
// The issue list: a tool window showing the current project's messages. A
// double click on a message that starts with "file(line)" asks the
// controller to open that file at that line. It opens wide enough for the
// usual message and scrolls sideways for a longer one.

#include <QDialog>
#include <QString>

class QAbstractItemModel;
class QModelIndex;
class Ui_ErrorDlg;

class ErrorDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ErrorDlg(QWidget* parent);
    ~ErrorDlg() override;

    // The list shows model; the dialog does not own it.
    Q_INVOKABLE void setModel(QAbstractItemModel* model);
    Q_INVOKABLE void retranslate();

signals:
    // line counts from 0.
    void itemClicked(QString file, uint line);

public slots:
    void doubleClicked(const QModelIndex& index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui_ErrorDlg* ui;
};
