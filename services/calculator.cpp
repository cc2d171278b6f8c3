/*
 * Carries a calculation through strings, one button press at a time. Digits build entry; a binary
 * operator moves entry, or the last result, into first, keeps its button's label in op and starts
 * a new entry. Equals takes the second operand from the display and fills result, which marks the
 * evaluated state until it is cleared. Digit and operator keys become clicks on the same buttons,
 * so both kinds of input share one path. Operations are told apart by label, so changing a label
 * in the form means changing the comparison here.
 */
#include "services/calculator.h"

#include "core/base/qprompt.h"

#include "ui_calculator.h"

#include <QKeyEvent>
#include <QPushButton>
#include <cmath>

namespace {

double numberOf(const QString& text)
{
    // Not a number (empty, "-" or "." alone) reads as 0.
    return text.toDouble();
}

// Later steps see only these six digits: 1/3 becomes 0.333333, and 1234567 becomes 1.23457e+06,
// which numberOf reads back as 1234570.
QString written(double value)
{
    return QString::number(value, 'g', 6);
}

// Rounded to a 32-bit integer, halves up; false for not-a-number, an
// infinity or a value outside the range.
bool rounded(double value, qint32* out)
{
    // 2.5 gives 3 and -2.5 gives -2.
    const double r = std::floor(value + 0.5);
    // Negated so that not-a-number, which fails both comparisons, is refused too. The output is
    // written only on success.
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return false;
    *out = qint32(r);
    return true;
}

// As rounded, with values outside the range held at its ends (not-a-number
// as 0); the factorial wraps to 0 long before either end.
qint32 roundedHeld(double value)
{
    qint32 n = 0;
    if (rounded(value, &n))
        return n;
    if (std::isnan(value))
        return 0;
    // The lower end is written as a difference because 2147483648 does not fit a 32-bit int.
    return value > 0 ? 2147483647 : -2147483647 - 1;
}

const QChar PlusMinus(0x00B1);
const double Pi = 3.14159265358979323846;

} // namespace

int factorial(int n)
{
    if (n <= 1)
        return 1;
    // Unsigned, because its overflow wraps by definition while signed overflow is undefined: 13!
    // is 6227020800, which leaves 1932053504.
    quint32 product = 1;
    // From 34 on the product holds 32 factors of two and stays 0.
    for (int i = 2; i <= n && product != 0; ++i)
        product *= quint32(i);
    return qint32(product);
}

Calculator::Calculator(QWidget* parent) : QDialog(parent), ui(new Ui::Calculator)
{
    ui->setupUi(this);
    adjustSize();
    // Each of these shared slots finds its button through sender(), so the connections are made by
    // hand; setupUi connects the on_..._clicked slots by name, which renaming would break.
    for (QPushButton* digit : {ui->zero, ui->one, ui->two, ui->tree, ui->four, ui->five, ui->six, ui->seven,
                               ui->eight, ui->nine})
        connect(digit, &QPushButton::clicked, this, &Calculator::num_clicked);
    for (QPushButton* binary :
         {ui->div, ui->mul, ui->sub, ui->add, ui->mod, ui->exp, ui->band, ui->bor, ui->bxor})
        connect(binary, &QPushButton::clicked, this, &Calculator::twoop_clicked);
    for (QPushButton* unary : {ui->sign, ui->onex, ui->sqrt, ui->fact, ui->sin, ui->cos, ui->tan, ui->bnot})
        connect(unary, &QPushButton::clicked, this, &Calculator::unary_clicked);
    // The display has the focus first; its keys go through the key table too.
    ui->line->installEventFilter(this);
    // Needs the finished form, as it writes the first 0 to the display as well as to entry.
    on_clear_clicked();
}

Calculator::~Calculator()
{
    delete ui;
}

void Calculator::retranslate()
{
    setWindowTitle(tr("Calculator"));
    ui->clear->setText(tr("clear"));
    ui->back->setText(tr("back"));
}

void Calculator::showError(const QString& text)
{
    QPrompt::critical(this, tr("Error"), text, QMessageBox::Ok, QMessageBox::Ok);
}

// Called before input that starts a new number, so that after "=" a digit does not extend the old
// operand; the pending operator goes too.
void Calculator::leaveEvaluated()
{
    if (!result.isEmpty())
        on_clear_clicked();
}

void Calculator::on_clear_clicked()
{
    op.clear();
    entry = QStringLiteral("0");
    ui->line->setText(entry);
    result.clear();
}

void Calculator::num_clicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    leaveEvaluated();
    // A lone 0 is replaced, so 0 then 5 gives 5 and not 05.
    if (entry == QLatin1String("0"))
        entry = button->text();
    else
        entry += button->text();
    ui->line->setText(entry);
}

void Calculator::on_dot_clicked()
{
    leaveEvaluated();
    // A number takes one dot; a second press changes nothing.
    if (entry.contains(ui->dot->text()))
        return;
    entry += ui->dot->text();
    ui->line->setText(entry);
}

void Calculator::on_pi_clicked()
{
    leaveEvaluated();
    // Replaces what was entered with 3.14159, and later steps calculate with those digits.
    entry = written(Pi);
    ui->line->setText(entry);
}

void Calculator::on_back_clicked()
{
    // A result cannot be shortened digit by digit, so back clears everything.
    if (!result.isEmpty()) {
        on_clear_clicked();
        return;
    }
    // Removing the last digit leaves an empty entry, which numberOf reads as 0.
    entry.chop(1);
    ui->line->setText(entry);
}

void Calculator::twoop_clicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    // Lets a calculation go on from its result: after 5 + 3 = the next operator takes 8 as first.
    if (!result.isEmpty())
        entry = result;
    first = numberOf(entry);
    op = button->text();
    entry = QStringLiteral("0");
    ui->line->setText(entry);
    result.clear();
}

void Calculator::on_equal_clicked()
{
    const QString shown = ui->line->text();
    double second = 0;
    // With 5 + 3 = the display gives 3 and the result is 8; pressing "=" again takes 3 from entry
    // and 8 from the display, giving 11.
    if (!result.isEmpty()) {
        // A repeated "=" applies the same operator and operand to the value shown.
        second = numberOf(entry);
        first = numberOf(shown);
    } else {
        second = numberOf(shown);
    }

    double value = 0;
    qint32 a = 0, b = 0;
    // These four work on integers, so both operands are rounded first: 7.5 % 2 becomes 8 % 2,
    // which is 0.
    const bool integer = op == QLatin1String("%") || op == ui->band->text() || op == QLatin1String("|")
                         || op == QLatin1String("^");
    if (integer && (!rounded(first, &a) || !rounded(second, &b))) {
        showError(tr("Invalid operand."));
    } else if (op == QLatin1String("+")) {
        value = first + second;
    } else if (op == QLatin1String("-")) {
        value = first - second;
    } else if (op == QLatin1String("*")) {
        value = first * second;
    } else if (op == QLatin1String("/")) {
        if (second == 0)
            showError(tr("Division by zero."));
        else
            value = first / second;
    } else if (op == QLatin1String("%")) {
        // In 64 bits, where the smallest integer divided by -1 does not overflow.
        if (b == 0)
            showError(tr("Division by zero."));
        else
            value = double(qint64(a) % qint64(b));
    } else if (op == QLatin1String("**")) {
        value = std::pow(first, second);
    } else if (op == ui->band->text()) {
        value = double(a & b);
    } else if (op == QLatin1String("|")) {
        value = double(a | b);
    } else if (op == QLatin1String("^")) {
        value = double(a ^ b);
    }
    // After an error message value is still 0, so 0 becomes the result. entry is not changed here,
    // because a repeated "=" reads its operand from it.
    result = written(value);
    ui->line->setText(result);
}

void Calculator::unary_clicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    const QString name = button->text();
    const QString before = entry;
    if (name == PlusMinus) {
        entry = written(-numberOf(ui->line->text()));
    } else if (name == QLatin1String("1/x")) {
        const double v = numberOf(entry);
        // After the message entry keeps its 0.
        if (v == 0)
            showError(tr("Division by zero."));
        else
            entry = written(1 / v);
    } else if (name == QLatin1String("sqrt")) {
        entry = written(std::sqrt(numberOf(entry)));
    } else if (name == QLatin1String("!n")) {
        // Printed in full, without the six-digit limit: 10 gives 3628800.
        entry = QString::number(factorial(roundedHeld(numberOf(entry))));
    } else if (name == QLatin1String("sin")) {
        entry = written(std::sin(numberOf(entry)));
    } else if (name == QLatin1String("cos")) {
        entry = written(std::cos(numberOf(entry)));
    } else if (name == QLatin1String("tan")) {
        entry = written(std::tan(numberOf(entry)));
    } else if (name == QLatin1String("~")) {
        qint32 n = 0;
        if (rounded(numberOf(entry), &n)) {
            // Inverts all 32 bits, so 5 gives -6.
            entry = QString::number(~n);
        } else {
            showError(tr("Invalid operand."));
            entry = QStringLiteral("0");
        }
    }
    if (!result.isEmpty())
        op.clear();
    if (before == ui->line->text())
        result.clear();
    ui->line->setText(entry);
}

void Calculator::pasteNumber()
{
    on_clear_clicked();
    // Emptied because paste inserts into the text already there, and the clear above left a 0.
    ui->line->clear();
    ui->line->paste();
    bool ok = false;
    // Only a whole decimal number within int range reaches entry: 42 does, while 3.5 leaves it at
    // 0.
    const int value = ui->line->text().toInt(&ok, 10);
    entry = ok ? QString::number(value) : QStringLiteral("0");
}

void Calculator::keyPressEvent(QKeyEvent* event)
{
    // Nothing goes on to QDialog: Escape keeps the window, Return presses nothing.
    event->accept();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier) {
        if (event->key() == Qt::Key_C)
            ui->line->copy();
        else if (event->key() == Qt::Key_V)
            pasteNumber();
        return;
    }
    // Keypad keys carry a modifier of their own and must pass like plain ones.
    if (modifiers != Qt::NoModifier && modifiers != Qt::KeypadModifier)
        return;

    QPushButton* button = nullptr;
    switch (event->key()) {
    case Qt::Key_0: button = ui->zero; break;
    case Qt::Key_1: button = ui->one; break;
    case Qt::Key_2: button = ui->two; break;
    case Qt::Key_3: button = ui->tree; break;
    case Qt::Key_4: button = ui->four; break;
    case Qt::Key_5: button = ui->five; break;
    case Qt::Key_6: button = ui->six; break;
    case Qt::Key_7: button = ui->seven; break;
    case Qt::Key_8: button = ui->eight; break;
    case Qt::Key_9: button = ui->nine; break;
    case Qt::Key_Plus: button = ui->add; break;
    case Qt::Key_Minus: button = ui->sub; break;
    case Qt::Key_Asterisk:
    case Qt::Key_multiply: button = ui->mul; break;
    case Qt::Key_Slash:
    case Qt::Key_division: button = ui->div; break;
    case Qt::Key_Comma: button = ui->dot; break;
    case Qt::Key_Enter: button = ui->equal; break;
    case Qt::Key_Backspace: button = ui->back; break;
    case Qt::Key_Delete: button = ui->clear; break;
    default: break;
    }
    // A click emits the button's signal, so the shared slots find their sender() just as with the
    // mouse.
    if (button)
        button->click();
}

bool Calculator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->line && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab still moves the focus.
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
            // Returning true keeps the key from the line edit, which would otherwise change the
            // display without changing entry.
            keyPressEvent(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
