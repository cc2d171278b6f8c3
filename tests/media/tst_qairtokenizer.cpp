// The AIR tokenizer: token kinds and texts, line counting, and which comment
// survives as the name of the next action.

#include <QtTest>

#include "media/animations/qairtokenizer.h"

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point at a
// newly added kind. The question mark covers a value outside the enum.
QString kindName(AirToken token)
{
    switch (token) {
    case TokenOther: return QStringLiteral("other");
    case TokenEndOfLine: return QStringLiteral("eol");
    case TokenEndOfText: return QStringLiteral("end");
    case TokenIdentifier: return QStringLiteral("id");
    case TokenInteger: return QStringLiteral("int");
    case TokenFloat: return QStringLiteral("float");
    case TokenEquals: return QStringLiteral("equals");
    case TokenComma: return QStringLiteral("comma");
    case TokenOpenBracket: return QStringLiteral("open");
    case TokenCloseBracket: return QStringLiteral("close");
    case TokenColon: return QStringLiteral("colon");
    }
    return QStringLiteral("?");
}

// Every token up to the end, as "kind(text)" (text left out when empty).
QString dump(const QString& text)
{
    QAirTokenizer tokenizer;
    QStringList parts;
    // setText already reads the first token, so the loop records the current token before it calls
    // next. Calling next first would lose the first token of every row.
    AirToken token = tokenizer.setText(text);
    // The limit turns a tokenizer that never reaches the end into a failed comparison instead of a
    // hang.
    for (int guard = 0; guard < 1000; ++guard) {
        const QString t = tokenizer.text();
        // Line ends and the end of the text carry no text of their own and print as the bare words
        // eol and end.
        parts << (t.isEmpty() ? kindName(token) : kindName(token) + QLatin1Char('(') + t + QLatin1Char(')'));
        if (token == TokenEndOfText)
            break;
        token = tokenizer.next();
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestAirTokenizer : public QObject
{
    Q_OBJECT
private slots:
    void tokens_data();
    void tokens();
    void retainedComment_data();
    void retainedComment();
    void linesCountedAcrossBlankAndCommentLines();
    void longTokenIsCut();
    void endOfTextRepeats();
    void skipLineIgnoresItsComment();
    void blankLineAfterSkippedLineDiscardsComment();
    void numericValues_data();
    void numericValues();
};

// Each row pairs a source text with the exact string dump must build from it, so kinds, texts and
// order are checked together.
void TestAirTokenizer::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("frame line") << "0,0, -5,10, 3"
        << "int(0) comma(,) int(0) comma(,) int(-5) comma(,) int(10) comma(,) int(3) end";
    // A number that starts with a dot gets a zero put in front of its text; the next row shows
    // that one starting with a minus sign keeps its spelling.
    QTest::newRow("leading dot") << ".5" << "float(0.5) end";
    QTest::newRow("minus dot") << "-.5" << "float(-.5) end";
    // The second dot ends the first number and starts another, which then follows the leading dot
    // rule: 1.2.3 becomes 1.2 and 0.3.
    QTest::newRow("two dots") << "1.2.3" << "float(1.2) float(0.3) end";
    // A minus with no digit behind it still counts as an integer, with the sign alone as its text.
    // Its value is 0, as numericValues checks.
    QTest::newRow("lone minus") << "- 4" << "int(-) int(4) end";
    QTest::newRow("box header") << "Clsn2Default: 1" << "id(Clsn2Default) colon(:) int(1) end";
    QTest::newRow("weighted blending is one word") << "AS256D128" << "id(AS256D128) end";
    QTest::newRow("box line start") << "Clsn1[0] = 1"
        << "id(Clsn1) open([) int(0) close(]) equals(=) int(1) end";
    QTest::newRow("identifier with dot and underscore") << "a.b_c1 x" << "id(a.b_c1) id(x) end";
    QTest::newRow("digits then letters") << "5H" << "int(5) id(H) end";
    QTest::newRow("unknown characters") << "#&" << "other(#) other(&) end";
    QTest::newRow("non-latin letters") << QString::fromUtf8("\u0430\u0431 1") << QString::fromUtf8("id(\u0430\u0431) int(1) end");
    QTest::newRow("CRLF is one line end") << "1\r\n2" << "int(1) eol int(2) end";
    // The first line end stands for the empty line, the comment line and the tab line as well. The
    // second eol belongs to the line break after the 2.
    QTest::newRow("blank and comment lines fold") << "1\n\n  ; note\n\t\n2\n"
        << "int(1) eol int(2) eol end";
    QTest::newRow("comment after code") << "1 ; c\n2" << "int(1) eol int(2) end";
    QTest::newRow("leading blank lines skipped") << "\n\n; top\n[" << "open([) end";
    QTest::newRow("empty text") << "" << "end";
    // No eol appears here: the comment runs to the end of the text, so the token after 1 is the
    // end itself.
    QTest::newRow("comment without line end") << "1\n; last" << "int(1) end";
    // A carriage return without a line feed only separates tokens; it neither ends the line nor
    // makes a token.
    QTest::newRow("tabs and CR are blanks") << "\t1\r,\r2" << "int(1) comma(,) int(2) end";
}

void TestAirTokenizer::tokens()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(dump(text), expected);
}

void TestAirTokenizer::retainedComment_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("comment"); // retained when the second "[" is read
    QTest::addColumn<int>("commentLine");

    QTest::newRow("comment above header") << "[\n1\n\n; Stand\r\n[" << " Stand\r\n" << 3;
    // A blank line after the comment drops both the text and the line number, hence -1.
    QTest::newRow("blank line between") << "[\n1\n\n; Stand\n\n[" << "" << -1;
    // Six dashes leave no text, yet the line number is still recorded. Text and line are therefore
    // separate results, and an empty comment does not imply line -1.
    QTest::newRow("dashes never retained") << "[\n1\n\n;------\n[" << "" << 3;
    QTest::newRow("five in a row is fine") << "[\n1\n\n;aaaaa\n[" << "aaaaa\n" << 3;
    QTest::newRow("dash line then name") << "[\n1\n\n;----------\n; Walk\n[" << " Walk\n" << 3;
    QTest::newRow("first qualifying of a block") << "[\n1\n\n; one\n; two\n[" << " one\n" << 3;
    // The bare semicolon retains just its line end. That is not empty, so it counts as the first
    // comment and the later one cannot replace it.
    QTest::newRow("bare semicolon blocks the rest") << "[\n1\n\n;\n; two\n[" << "\n" << 3;
    // A comment behind code on the same line wins over an earlier retained one and brings its own
    // line number, 4.
    QTest::newRow("comment after code replaces") << "[\n1\n\n; one\n2 ; two\n[" << " two\n" << 4;
    QTest::newRow("survives code lines") << "[\n1\n\n; one\n2\n3\n[" << " one\n" << 3;
    QTest::newRow("comment inside a body") << "[\n1\n2\n; next\n[" << " next\n" << 3;
}

void TestAirTokenizer::retainedComment()
{
    QFETCH(QString, text);
    QFETCH(QString, comment);
    QFETCH(int, commentLine);

    QAirTokenizer tokenizer;
    QCOMPARE(tokenizer.setText(text), TokenOpenBracket);
    // What the first header would take.
    tokenizer.takeComment();
    // Taking the comment and the line clears both, so whatever is found later was collected after
    // the first bracket.
    tokenizer.takeLine();
    AirToken token = tokenizer.next();
    // Stopping at the end of the text as well keeps a missing second bracket from looping forever;
    // the comparison below then fails.
    while (token != TokenOpenBracket && token != TokenEndOfText)
        token = tokenizer.next();
    QCOMPARE(token, TokenOpenBracket);
    QCOMPARE(tokenizer.takeComment(), comment);
    QCOMPARE(tokenizer.takeLine(), commentLine);
    // A second take finds nothing: a null string and -1. Without this reset one comment could name
    // two actions.
    QVERIFY(tokenizer.takeComment().isNull());
    QCOMPARE(tokenizer.takeLine(), -1);
}

void TestAirTokenizer::linesCountedAcrossBlankAndCommentLines()
{
    QAirTokenizer tokenizer;
    QCOMPARE(tokenizer.setText(QStringLiteral("\n\n  \n5")), TokenInteger);
    QCOMPARE(tokenizer.text(), QStringLiteral("5"));
    // Three line breaks come before the 5, so the zero-based line is 3.
    QCOMPARE(tokenizer.line(), 3);

    // After a line end the counter already names the next content line.
    QCOMPARE(tokenizer.setText(QStringLiteral("1\n; c\n\n7")), TokenInteger);
    QCOMPARE(tokenizer.next(), TokenEndOfLine);
    QCOMPARE(tokenizer.line(), 3);
    // tokenLine stays with the line on which the current token was read, while line has moved on
    // past the comment and the blank line.
    QCOMPARE(tokenizer.tokenLine(), 0);
    QCOMPARE(tokenizer.next(), TokenInteger);
    QCOMPARE(tokenizer.tokenLine(), 3);
}

void TestAirTokenizer::longTokenIsCut()
{
    const QString word(200, QLatin1Char('w'));
    QAirTokenizer tokenizer;
    QCOMPARE(tokenizer.setText(word + QLatin1String(" 1")), TokenIdentifier);
    // The text stops at 128 characters, but all 200 are consumed. Otherwise the next token would
    // be an identifier made of the remaining 72.
    QCOMPARE(tokenizer.text(), QString(128, QLatin1Char('w')));
    QCOMPARE(tokenizer.next(), TokenInteger);
    QCOMPARE(tokenizer.text(), QStringLiteral("1"));

    // An over-long comment keeps its first 256 characters (then no line end).
    QString line = QStringLiteral(";");
    // Cycling through the alphabet avoids a run of equal characters, which could keep the comment
    // from being retained.
    for (int i = 0; i < 300; ++i)
        line += QChar(QLatin1Char('a' + i % 26));
    QCOMPARE(tokenizer.setText(QStringLiteral("1\n") + line + QStringLiteral("\n[")), TokenInteger);
    QCOMPARE(tokenizer.next(), TokenEndOfLine);
    QCOMPARE(tokenizer.next(), TokenOpenBracket);
    QCOMPARE(tokenizer.takeComment(), line.mid(1, 256));
}

void TestAirTokenizer::endOfTextRepeats()
{
    QAirTokenizer tokenizer;
    QCOMPARE(tokenizer.setText(QStringLiteral("x")), TokenIdentifier);
    // Loops that read until the end token rely on this: reading past the end repeats it.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(tokenizer.next(), TokenEndOfText);
    QCOMPARE(tokenizer.skipLine(), TokenEndOfText);
}

void TestAirTokenizer::skipLineIgnoresItsComment()
{
    QAirTokenizer tokenizer;
    QCOMPARE(tokenizer.setText(QStringLiteral("a b ; Name\n[")), TokenIdentifier);
    // Skipping drops the b and the comment on the same line, and the current token becomes the
    // line end.
    QCOMPARE(tokenizer.skipLine(), TokenEndOfLine);
    QCOMPARE(tokenizer.line(), 1);
    QCOMPARE(tokenizer.next(), TokenOpenBracket);
    QVERIFY(tokenizer.takeComment().isEmpty());
}

void TestAirTokenizer::blankLineAfterSkippedLineDiscardsComment()
{
    // As in a storyboard: a comment, a skipped key line, a blank line, then
    // the comment that names the action.
    QAirTokenizer tokenizer;
    QCOMPARE(tokenizer.setText(QStringLiteral("; Total time\nend.time = 600\n\n;Background\n[")),
             TokenIdentifier);
    // The first comment is still retained here. If the blank line did not discard it, the rule
    // that the first comment of a block wins would make it the action's name.
    QCOMPARE(tokenizer.skipLine(), TokenEndOfLine);
    QCOMPARE(tokenizer.next(), TokenOpenBracket);
    QCOMPARE(tokenizer.takeComment(), QStringLiteral("Background\n"));
    QCOMPARE(tokenizer.takeLine(), 3);
}

void TestAirTokenizer::numericValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("intValue");
    QTest::addColumn<float>("floatValue");

    QTest::newRow("integer") << "42" << 42 << 42.0f;
    QTest::newRow("negative") << "-7" << -7 << -7.0f;
    QTest::newRow("lone minus") << "-" << 0 << 0.0f;
    // An integer read of a float token gives 0, not the truncated 1.
    QTest::newRow("float") << "1.25" << 0 << 1.25f;
    QTest::newRow("minus dot") << "-.5" << 0 << -0.5f;
    // The digits exceed the range of int, so toInt gives 0 while toFloat still yields the value.
    QTest::newRow("too large for int") << "99999999999" << 0 << 99999999999.0f;
    // Sixty nines are about 1e60, beyond the float maximum of about 3.4e38. The result is 0 rather
    // than infinity.
    QTest::newRow("too large for float") << QString(60, QLatin1Char('9')) + QLatin1String(".0") << 0 << 0.0f;
}

void TestAirTokenizer::numericValues()
{
    QFETCH(QString, text);
    QFETCH(int, intValue);
    QFETCH(float, floatValue);
    QAirTokenizer tokenizer;
    // The returned kind is not needed: setText leaves the only token current, and both conversions
    // read that one.
    tokenizer.setText(text);
    QCOMPARE(tokenizer.toInt(), intValue);
    QCOMPARE(tokenizer.toFloat(), floatValue);
}

QTEST_APPLESS_MAIN(TestAirTokenizer)
#include "tst_qairtokenizer.moc"
