#pragma once
// "State controller": the text of one state-controller template in a code
// editor coloured as M.U.G.E.N. code. The dialog only edits; its caller reads
// the text back after OK and writes the file.

#include <QDialog>

class QMugenSyntaxProcessor;
class QTextEditor;

namespace Ui {
class SCtrlEdit;
}

class SCtrlEdit : public QDialog
{
    Q_OBJECT
public:
    SCtrlEdit(QWidget* parent, const QString& text);
    ~SCtrlEdit() override;

    // Public so the caller can style it and read the edited text.
    QTextEditor* editor;

public slots:
    void on_pushButton_2_clicked();
    void on_pushButton_clicked();

private:
    Ui::SCtrlEdit* ui;
    QMugenSyntaxProcessor* highlighter;
};
