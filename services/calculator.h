#pragma once
// The calculator tool window: a pocket calculator whose state is text. Every
// value carried from one step to the next is read back from the display or
// from its own strings, and every computed value is written with at most six
// significant digits, so values travel as the user sees them.

#include <QDialog>
#include <QString>

namespace Ui {
class Calculator;
}

class Calculator : public QDialog
{
    Q_OBJECT
public:
    explicit Calculator(QWidget* parent = nullptr);
    ~Calculator() override;

    Q_INVOKABLE void retranslate();

public slots:
    void on_equal_clicked();
    void on_back_clicked();
    void on_clear_clicked();
    void unary_clicked();
    void twoop_clicked();
    void num_clicked();
    void on_dot_clicked();
    void on_pi_clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showError(const QString& text);
    void leaveEvaluated();
    void pasteNumber();

    // The first operand of the pending operator.
    double first = 0;
    Ui::Calculator* ui;
    // The pending binary operator as its button's text; empty when none.
    QString op;
    // The text the last "=" produced; not empty exactly while evaluated.
    QString result;
    // The number being entered.
    QString entry;
};

// n! in 32-bit arithmetic: the product modulo 2^32 read as a signed value;
// 1 for every n up to 1.
int factorial(int n);
