// The calculator from its buttons and keys: values travel as six-digit text,
// a second operator drops the pending one, and the integer operators refuse
// what does not fit 32 bits.

#include "services/calculator.h"
#include "tests/support/scriptedprompt.h"

#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// Checks the calculator only from outside: press() clicks buttons by their text, the key tests
// send key events, and display() reads the line the user sees. Data rows pair an input with the
// text expected at the end, and a ScriptedPrompt created before the input records the error boxes,
// which boxes() flattens to kind/title/text. Each test and each data row builds its own
// Calculator, so no pending operator or entry carries over from one to the next.
class TstCalculator : public QObject
{
    Q_OBJECT

    // Presses the buttons named by their texts, separated by blanks.
    static void press(Calculator& calc, const QString& sequence)
    {
        // The texts in a sequence must match the button texts exactly. The blank is the separator,
        // so a button whose text contains a blank could not be named.
        const QList<QPushButton*> buttons = calc.findChildren<QPushButton*>();
        for (const QString& text : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QPushButton* button = nullptr;
            for (QPushButton* candidate : buttons) {
                if (candidate->text() == text)
                    button = candidate;
            }
            // A text that no button carries fails the test with that text as the message, and
            // returns before the null pointer is used.
            QVERIFY2(button, qPrintable(text));
            button->click();
        }
    }
    static QString display(Calculator& calc) { return calc.findChild<QLineEdit*>(QStringLiteral("line"))->text(); }
    static QStringList boxes(const ScriptedPrompt& prompt)
    {
        QStringList texts;
        for (const PromptCall& call : prompt.calls)
            texts << call.kind + QLatin1Char('/') + call.title + QLatin1Char('/') + call.text;
        return texts;
    }

private slots:
    void startsAtZero();
    void buttons_data();
    void buttons();
    void factorialWraps_data();
    void factorialWraps();
    void keys_data();
    void keys();
    void keysOnTheDisplay();
    void escapeKeepsTheWindow();
    void pasteTakesIntegersOnly_data();
    void pasteTakesIntegersOnly();
    void smallestIntegerModMinusOne();
};

void TstCalculator::startsAtZero()
{
    Calculator calc;
    QCOMPARE(display(calc), QStringLiteral("0"));
    QVERIFY(!calc.isVisible());
    QCOMPARE(calc.windowTitle(), QStringLiteral("Calculator"));
    // Qt shows a doubled ampersand as a single one and takes a lone one as a mnemonic mark, so the
    // text holds two. Sequences must therefore write && for this button.
    QCOMPARE(calc.findChild<QPushButton*>(QStringLiteral("band"))->text(), QStringLiteral("&&"));
    QVERIFY(calc.findChild<QLineEdit*>(QStringLiteral("line"))->isReadOnly());
}

// Each row gives the buttons pressed, the final display and the boxes expected on the way, in
// order. An empty error list also asserts that no box came up.
void TstCalculator::buttons_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("errors");
    const QStringList none;
    const QStringList divZero{QStringLiteral("critical/Error/Division by zero.")};
    const QStringList invalid{QStringLiteral("critical/Error/Invalid operand.")};

    // The second + takes 3 as its left operand and forgets 2, so the result is 3 + 4 = 7 and not
    // 9.
    QTest::newRow("second operator drops the first") << "2 + 3 + 4 =" << "7" << none;
    // A further = applies the same operator and right operand to the result: 6 / 2 = 3, then 3 / 2
    // = 1.5.
    QTest::newRow("repeated =") << "6 / 2 = =" << "1.5" << none;
    QTest::newRow("division by zero") << "6 / 0 =" << "0" << divZero;
    // The operator stays pending after the error, so every = raises its own box; adding the two
    // lists gives the two expected entries.
    QTest::newRow("division by zero, again") << "6 / 0 = =" << "0" << divZero + divZero;
    QTest::newRow("= without operator") << "5 =" << "0" << none;
    QTest::newRow("= at start") << "=" << "0" << none;
    // The remainder keeps the sign of the left operand, as in C++: -7 % 3 is -1, not 2.
    QTest::newRow("negative remainder") << "7 ± % 3 =" << "-1" << none;
    // Operands are rounded to integers before the zero check: 0.4 becomes 0, so this counts as a
    // division by zero.
    QTest::newRow("remainder by a rounded 0") << "7 % 0 . 4 =" << "0" << divZero;
    // 2.5 becomes 3 and 3 % 2 is 1. Truncation or rounding to even would give 2 % 2 = 0.
    QTest::newRow("remainder rounds halves up") << "2 . 5 % 2 =" << "1" << none;
    // The operator is bitwise although its button reads like the logical one: 1100 & 1010 is 1000,
    // which is 8.
    QTest::newRow("and") << "1 2 && 1 0 =" << "8" << none;
    QTest::newRow("or") << "1 2 | 3 =" << "15" << none;
    QTest::newRow("xor") << "1 2 ^ 1 0 =" << "6" << none;
    QTest::newRow("complement") << "5 ~" << "-6" << none;
    // Ten zeros after the 1 make 10000000000, above the 32-bit maximum of 2147483647, so the
    // operand is refused and the display falls to 0.
    QTest::newRow("complement beyond 32 bits") << "1 0 0 0 0 0 0 0 0 0 0 ~" << "0" << invalid;
    // The first = leaves about 9.9998e+09, so the result of an earlier calculation is
    // range-checked just like a typed operand.
    QTest::newRow("and beyond 32 bits") << "9 9 9 9 9 * 9 9 9 9 9 = && 1 =" << "0" << invalid;
    // The power yields nan, which has no integer value; the remainder must refuse it instead of
    // converting it.
    QTest::newRow("remainder of not-a-number") << "2 ± ** 0 . 5 = % 3 =" << "0" << invalid;
    QTest::newRow("power") << "2 ** 1 0 =" << "1024" << none;
    QTest::newRow("negative base, fractional exponent") << "2 ± ** 0 . 5 =" << "nan" << none;
    // The quotient is carried on as the text 0.333333, and three times that is 0.999999. Keeping
    // full precision between steps would show 1.
    QTest::newRow("six-digit text") << "1 / 3 = * 3 =" << "0.999999" << none;
    QTest::newRow("1/x of 0") << "0 1/x" << "0" << divZero;
    QTest::newRow("1/x") << "4 1/x" << "0.25" << none;
    // An undefined square root shows nan without a box, whereas 1/x of 0 reports an error.
    QTest::newRow("sqrt of a negative") << "4 ± sqrt" << "nan" << none;
    QTest::newRow("sine in radians") << "9 0 sin" << "0.893997" << none;
    QTest::newRow("pi") << "2 + pi =" << "5.14159" << none;
    QTest::newRow("0 then 0") << "0 0" << "0" << none;
    QTest::newRow("fraction") << "0 . 5" << "0.5" << none;
    QTest::newRow("second point ignored") << "1 . 2 . 3" << "1.23" << none;
    QTest::newRow("point after =") << "2 + 3 = ." << "0." << none;
    QTest::newRow("digit after = starts afresh") << "2 + 3 = 4" << "4" << none;
    // After = the display holds a result, not an entry, so back resets it to 0 instead of removing
    // its last digit.
    QTest::newRow("back after = clears") << "2 + 3 = back" << "0" << none;
    // Back removes even the initial 0 and leaves the display empty; the next rows check that
    // another back is harmless and that an empty operand counts as 0.
    QTest::newRow("back on 0") << "back" << "" << none;
    QTest::newRow("back on empty") << "back back" << "" << none;
    QTest::newRow("empty is 0") << "back + 2 =" << "2" << none;
    QTest::newRow("back leaves a lone minus") << "5 ± back" << "-" << none;
    QTest::newRow("lone minus then a digit") << "5 ± back 3" << "-3" << none;
    // After = the square root works on the right operand still held, 3, giving 1.73205; the root
    // of the result 5 would be 2.23607.
    QTest::newRow("sqrt after = takes the second operand") << "2 + 3 = sqrt" << "1.73205" << none;
    QTest::newRow("± after = negates the result") << "2 + 3 = ±" << "-5" << none;
    // The root shows 1.73205, yet the following + starts from the result 5, so 5 + 1 gives 6.
    QTest::newRow("operator after unary uses the result") << "2 + 3 = sqrt + 1 =" << "6" << none;
    QTest::newRow("= after unary in the evaluated state") << "2 + 3 = sqrt =" << "0" << none;
    // Negation rewrites the number with six significant digits, so 1234567 turns into exponent
    // form.
    QTest::newRow("seven digits negated") << "1 2 3 4 5 6 7 ±" << "-1.23457e+06" << none;
    QTest::newRow("clear") << "1 2 + 3 clear" << "0" << none;
    // Had the + survived clear, = would have calculated something; instead 4 = shows 0, as in the
    // row for = without operator.
    QTest::newRow("clear drops the operator") << "1 2 + 3 clear 4 =" << "0" << none;
}

void TstCalculator::buttons()
{
    QFETCH(QString, sequence);
    QFETCH(QString, shown);
    QFETCH(QStringList, errors);
    ScriptedPrompt prompt;
    Calculator calc;
    press(calc, sequence);
    QCOMPARE(display(calc), shown);
    QCOMPARE(boxes(prompt), errors);
}

// The product is kept in 32 bits and wraps silently. These results appear with all their digits,
// not as six-digit text.
void TstCalculator::factorialWraps_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("shown");
    QTest::newRow("5") << "5 !n" << "120";
    QTest::newRow("12, the last exact") << "1 2 !n" << "479001600";
    // 13! is 6227020800; less 4294967296 that leaves 1932053504, which still fits a signed
    // integer.
    QTest::newRow("13 wraps") << "1 3 !n" << "1932053504";
    QTest::newRow("0") << "0 !n" << "1";
    QTest::newRow("1") << "1 !n" << "1";
    // For a negative operand no factor is multiplied in, so the result stays 1, as for 0.
    QTest::newRow("negative") << "5 ± !n" << "1";
    QTest::newRow("2.5 rounds to 3") << "2 . 5 !n" << "6";
    // 33! contains the factor 2 exactly 31 times, so only the top bit of the 32 remains set, which
    // is the smallest integer. 34 adds one more factor 2 and the result becomes 0.
    QTest::newRow("33") << "3 3 !n" << "-2147483648";
    QTest::newRow("34") << "3 4 !n" << "0";
    // Unlike the complement of the same number, an operand out of range gives 0 here without a
    // box.
    QTest::newRow("beyond 32 bits") << "1 0 0 0 0 0 0 0 0 0 0 !n" << "0";
}

void TstCalculator::factorialWraps()
{
    QFETCH(QString, sequence);
    QFETCH(QString, shown);
    ScriptedPrompt prompt;
    Calculator calc;
    press(calc, sequence);
    QCOMPARE(display(calc), shown);
    QVERIFY(prompt.calls.isEmpty());
}

// The lists keys and modifiers run in parallel: keys() reads modifiers at the index of each key,
// so both need the same length in every row.
void TstCalculator::keys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QList<int>>("modifiers");
    QTest::addColumn<QString>("shown");
    const int none = Qt::NoModifier;
    const int pad = Qt::KeypadModifier;
    QTest::newRow("keypad Enter is =") << QList<int>{Qt::Key_6, Qt::Key_Slash, Qt::Key_2, Qt::Key_Enter}
                                       << QList<int>{pad, pad, pad, pad} << "3";
    // The display keeps the entry 2; had Return calculated, it would show 3.
    QTest::newRow("Return is nothing") << QList<int>{Qt::Key_6, Qt::Key_Slash, Qt::Key_2, Qt::Key_Return}
                                       << QList<int>{none, none, none, none} << "2";
    QTest::newRow("comma is the point") << QList<int>{Qt::Key_1, Qt::Key_Comma, Qt::Key_5}
                                        << QList<int>{none, none, none} << "1.5";
    QTest::newRow("full stop is nothing") << QList<int>{Qt::Key_1, Qt::Key_Period, Qt::Key_5}
                                          << QList<int>{none, none, none} << "15";
    QTest::newRow("keypad asterisk") << QList<int>{Qt::Key_3, Qt::Key_Asterisk, Qt::Key_4, Qt::Key_Enter}
                                     << QList<int>{pad, pad, pad, pad} << "12";
    QTest::newRow("shifted asterisk is nothing")
        << QList<int>{Qt::Key_3, Qt::Key_Asterisk, Qt::Key_4}
        << QList<int>{none, int(Qt::ShiftModifier), none} << "34";
    // The second operator drops the 8 here too, so the result is 3 / 2 = 1.5.
    QTest::newRow("multiplication and division signs")
        << QList<int>{Qt::Key_8, Qt::Key_multiply, Qt::Key_3, Qt::Key_division, Qt::Key_2, Qt::Key_Enter}
        << QList<int>{none, none, none, none, none, pad} << "1.5";
    QTest::newRow("plus and minus") << QList<int>{Qt::Key_9, Qt::Key_Plus, Qt::Key_1, Qt::Key_Minus, Qt::Key_4,
                                                  Qt::Key_Enter}
                                    << QList<int>{pad, pad, pad, pad, pad, pad} << "-3";
    QTest::newRow("Backspace is back") << QList<int>{Qt::Key_4, Qt::Key_2, Qt::Key_Backspace}
                                       << QList<int>{none, none, none} << "4";
    QTest::newRow("Delete is clear") << QList<int>{Qt::Key_4, Qt::Key_2, Qt::Key_Delete}
                                     << QList<int>{none, none, none} << "0";
    QTest::newRow("Control with a digit is nothing") << QList<int>{Qt::Key_4, Qt::Key_2}
                                                     << QList<int>{none, int(Qt::ControlModifier)} << "4";
}

void TstCalculator::keys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<int>, modifiers);
    QFETCH(QString, shown);
    ScriptedPrompt prompt;
    Calculator calc;
    for (int i = 0; i < keys.size(); ++i)
        QTest::keyClick(&calc, Qt::Key(keys.at(i)), Qt::KeyboardModifiers(modifiers.at(i)));
    QCOMPARE(display(calc), shown);
}

void TstCalculator::keysOnTheDisplay()
{
    // The display has the focus when the window opens; its keys are the calculator's.
    ScriptedPrompt prompt;
    Calculator calc;
    calc.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calc));
    auto* line = calc.findChild<QLineEdit*>(QStringLiteral("line"));
    // The keys go to the read-only line edit, which would otherwise handle paste and Backspace
    // itself. Pasted 7, plus 2, gives 9; Backspace after the evaluation then clears to 0.
    line->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(line, Qt::Key_2);
    QTest::keyClick(line, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(display(calc), QStringLiteral("9"));
    QTest::keyClick(line, Qt::Key_Backspace);
    QCOMPARE(display(calc), QStringLiteral("0"));
}

// Qt dialogs normally close on Escape and let Return click a focused button. Here the window must
// stay open, and the 0 at the end shows that Return entered nothing.
void TstCalculator::escapeKeepsTheWindow()
{
    Calculator calc;
    calc.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calc));
    QTest::keyClick(&calc, Qt::Key_Escape);
    QVERIFY(calc.isVisible());
    calc.findChild<QPushButton*>(QStringLiteral("seven"))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(calc.isVisible());
    QCOMPARE(display(calc), QStringLiteral("0"));
}

void TstCalculator::pasteTakesIntegersOnly_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("shown");
    // The display shows what was pasted; the entry holds it only as an integer.
    QTest::newRow("integer") << "42" << "" << "42";
    QTest::newRow("integer, then + 1 =") << "42" << "+ 1 =" << "43";
    QTest::newRow("fraction shown") << "4.5" << "" << "4.5";
    QTest::newRow("fraction is entry 0") << "4.5" << "+ 1 =" << "1";
    QTest::newRow("text") << "abc" << "+ 1 =" << "1";
}

void TstCalculator::pasteTakesIntegersOnly()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, then);
    QFETCH(QString, shown);
    Calculator calc;
    // A pending operation comes first, so the paste has to replace the right operand. In the row
    // "+ 1 =" the 9 is then dropped by the second +, and 42 + 1 gives 43.
    press(calc, QStringLiteral("9 +"));
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&calc, Qt::Key_V, Qt::ControlModifier);
    press(calc, then);
    QCOMPARE(display(calc), shown);
}

// Dividing the smallest 32-bit integer by -1 overflows, and in C++ the remainder is undefined with
// it, so this pair needs its own handling. The expected answer is the mathematical 0, with no box.
void TstCalculator::smallestIntegerModMinusOne()
{
    ScriptedPrompt prompt;
    Calculator calc;
    QGuiApplication::clipboard()->setText(QStringLiteral("-2147483648"));
    QTest::keyClick(&calc, Qt::Key_V, Qt::ControlModifier);
    press(calc, QStringLiteral("% 1 ± ="));
    QCOMPARE(display(calc), QStringLiteral("0"));
    QVERIFY(prompt.calls.isEmpty());
}

QTEST_MAIN(TstCalculator)
#include "tst_calculator.moc"
