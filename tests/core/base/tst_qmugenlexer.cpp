/*
 * Checks how the lexer splits MUGEN text into tokens, and the line counter, section comments,
 * number conversion and skipping calls that go with them. Most cases are rows of text run through
 * lex(), which turns each token into a short "code:text" string so that a whole input is compared
 * as one list. The remaining tests drive a lexer step by step, because text(), line and comment
 * describe its current state and change as it moves on.
 */
#include "core/base/qmugenlexer.h"

#include <QtTest>

namespace {

// Line ends become visible escapes, so expected values are written with "\\n" and a mismatch
// prints on one line.
QString escaped(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return out;
}

// Every token as "code:text"; an opening bracket also shows the comment above it
// ("#null" when there is none). The walk stops at code 0 or after far too many tokens.
QStringList lex(const QString& input, int* finalLine = nullptr)
{
    QMugenLexer lexer(input);
    QStringList out;
    for (int guard = 0; guard < 100000; ++guard) {
        const int code = lexer.next();
        QString entry = QString::number(code);
        // A token without text is listed by its code alone, so an empty string shows as "6" and a
        // line end as "1".
        if (!lexer.text().isEmpty())
            entry += QLatin1Char(':') + escaped(lexer.text());
        // A null comment is told apart from an empty one: the first gives "#null", the second just
        // "#".
        if (code == QMugenLexer::LeftBracket)
            entry += lexer.comment.isNull() ? QStringLiteral("#null") : QLatin1Char('#') + escaped(lexer.comment);
        if (code == QMugenLexer::End)
            break;
        out << entry;
    }
    if (finalLine)
        *finalLine = lexer.line;
    return out;
}

} // namespace

class TestMugenLexer : public QObject
{
    Q_OBJECT
private slots:
    void tokens_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("tokens");
        QTest::addColumn<int>("line");

        // numbers
        QTest::newRow("negative integer") << "-5" << QStringList{"4:-5"} << 1;
        // A minus directly before a digit belongs to the number, so "5-3" gives the numbers 5 and
        // -3 and no operator between them. A blank after the minus makes it token 8.
        QTest::newRow("subtraction is a negative number") << "5-3" << QStringList{"4:5", "4:-3"} << 1;
        QTest::newRow("minus blank digit") << "- 3" << QStringList{"8:-", "4:3"} << 1;
        QTest::newRow("float") << "1.25" << QStringList{"5:1.25"} << 1;
        // The token text isn't always the source text: a missing zero before the point is added,
        // as also in "1.2.3", which gives 1.2 and 0.3.
        QTest::newRow("point five") << ".5" << QStringList{"5:0.5"} << 1;
        QTest::newRow("minus point five") << "-.5" << QStringList{"5:-0.5"} << 1;
        QTest::newRow("lone point") << "." << QStringList{"5:0."} << 1;
        QTest::newRow("trailing point") << "7." << QStringList{"5:7."} << 1;
        QTest::newRow("second point ends the number") << "1.2.3" << QStringList{"5:1.2", "5:0.3"} << 1;
        QTest::newRow("no exponent") << "1e5" << QStringList{"4:1", "3:e5"} << 1;
        QTest::newRow("number then identifier") << "12ab" << QStringList{"4:12", "3:ab"} << 1;
        // identifiers
        QTest::newRow("identifier with dot and underscore") << "a.b_c1" << QStringList{"3:a.b_c1"} << 1;
        // Code 2 covers a character with no meaning of its own; an underscore is part of an
        // identifier only after its first letter.
        QTest::newRow("underscore cannot start") << "_x" << QStringList{"2:_", "3:x"} << 1;
        QTest::newRow("letters outside ASCII") << QString::fromUtf8("ñandú2") << QStringList{QString::fromUtf8("3:ñandú2")}
                                               << 1;
        QTest::newRow("dot after identifier") << "anim.time" << QStringList{"3:anim.time"} << 1;
        // operators
        QTest::newRow("single operators")
            << "+-/%*&|^=<>!,(){}[]:~$"
            << QStringList{"7:+", "8:-", "9:/", "10:%", "11:*", "13:&", "15:|", "17:^", "19:=", "20:<", "22:>",
                           "24:!", "26:,", "27:(", "28:)", "29:{", "30:}", "31:[#null", "32:]", "33::", "34:~",
                           "35:$"}
            << 1;
        QTest::newRow("double operators")
            << "** && || ^^ <= >= !=" << QStringList{"12:**", "14:&&", "16:||", "18:^^", "21:<=", "23:>=", "25:!="}
            << 1;
        // Double operators need both characters side by side. A pair that isn't in the language,
        // such as "==", falls apart into single tokens.
        QTest::newRow("less blank equal") << "< =" << QStringList{"20:<", "19:="} << 1;
        QTest::newRow("two equal signs") << "==" << QStringList{"19:=", "19:="} << 1;
        QTest::newRow("three ampersands") << "&&&" << QStringList{"14:&&", "13:&"} << 1;
        QTest::newRow("operator then equal") << "*=|=" << QStringList{"11:*", "19:=", "15:|", "19:="} << 1;
        QTest::newRow("other characters") << "#@?" << QStringList{"2:#", "2:@", "2:?"} << 1;
        // strings
        QTest::newRow("string") << "\"abc def\"" << QStringList{"6:abc def"} << 1;
        QTest::newRow("empty string") << "\"\"x" << QStringList{"6", "3:x"} << 1;
        QTest::newRow("semicolon inside string") << "\"a;b\" c" << QStringList{"6:a;b", "3:c"} << 1;
        // The line feed goes into the string's text but does not raise the line counter, which
        // stays at 1.
        QTest::newRow("line feed inside string keeps line") << "\"a\nb\"" << QStringList{"6:a\\nb"} << 1;
        // A backslash is an ordinary character, so the quote after it closes the string and b
        // becomes an identifier.
        QTest::newRow("no escapes") << "\"a\\\"b" << QStringList{"6:a\\", "3:b"} << 1;
        // line ends
        QTest::newRow("final line feed") << "a\n" << QStringList{"3:a", "1"} << 2;
        QTest::newRow("no final line feed") << "a" << QStringList{"3:a"} << 1;
        QTest::newRow("blank lines and comments are one line end")
            << "a\n\n\n; one\n; two\n\nb" << QStringList{"3:a", "1", "3:b"} << 7;
        QTest::newRow("CRLF") << "a = 1\r\nb = 2\r\n"
                              << QStringList{"3:a", "19:=", "4:1", "1", "3:b", "19:=", "4:2", "1"} << 3;
        QTest::newRow("ends inside a comment") << "a ; tail" << QStringList{"3:a"} << 1;
        QTest::newRow("leading comment gives a line end") << "; head\nx" << QStringList{"1", "3:x"} << 2;
        // comments above a section
        QTest::newRow("comment above section") << "; Title\n[S]"
                                               << QStringList{"1", "31:[# Title\\n", "3:S", "32:]"} << 2;
        QTest::newRow("comment keeps carriage return") << ";T\r\n[S]"
                                                       << QStringList{"1", "31:[#T\\r\\n", "3:S", "32:]"} << 2;
        QTest::newRow("first comment line of a block wins")
            << ";one\n;two\n[S]" << QStringList{"1", "31:[#one\\n", "3:S", "32:]"} << 3;
        // The comment must touch the section: one blank line between them is enough to leave the
        // bracket with a null comment.
        QTest::newRow("blank line cuts the comment off")
            << "; Title\n\n[S]" << QStringList{"1", "31:[#null", "3:S", "32:]"} << 3;
        QTest::newRow("ruler then title") << ";------------\n; Title\n[S]"
                                          << QStringList{"1", "31:[# Title\\n", "3:S", "32:]"} << 3;
        // Runs of one character decide what a ruler is: five in a row still make a comment, six
        // make a decoration that is passed over. Blanks count like any other character.
        QTest::newRow("run of five equal characters is a comment")
            << ";a=====b\n[S]" << QStringList{"1", "31:[#a=====b\\n", "3:S", "32:]"} << 2;
        QTest::newRow("run of six equal characters is a ruler")
            << ";a======b\n[S]" << QStringList{"1", "31:[#null", "3:S", "32:]"} << 2;
        QTest::newRow("blank ruler") << ";x      y\n[S]" << QStringList{"1", "31:[#null", "3:S", "32:]"} << 2;
        QTest::newRow("comment after a token describes the next")
            << "a ; note\n[S]" << QStringList{"3:a", "1", "31:[# note\\n", "3:S", "32:]"} << 2;
        // malformed input
        QTest::newRow("unclosed string") << "x \"abc" << QStringList{"3:x"} << 1;
        // The explicit length of 5 keeps the characters after the NUL in the input; the lexer must
        // stop before them.
        QTest::newRow("NUL ends the text") << QString::fromLatin1("ab\0cd", 5) << QStringList{"3:ab"} << 1;
        QTest::newRow("control characters") << QString("\x01\x7f\f") << QStringList{"2:\x01", "2:\x7f", "2:\f"} << 1;
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QStringList{QString("2:") + QChar(0xD800)} << 1;
        QTest::newRow("empty") << "" << QStringList{} << 1;
    }

    void tokens()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, tokens);
        QFETCH(int, line);
        int finalLine = 0;
        QCOMPARE(lex(input, &finalLine), tokens);
        QCOMPARE(finalLine, line);
    }

    void unclosedStringKeepsItsText()
    {
        const QString input = QStringLiteral("\"abc\ndef");
        QMugenLexer lexer(input);
        // No closing quote means no string token: the lexer goes to the end and reports End, but
        // the collected text stays readable.
        QCOMPARE(lexer.next(), int(QMugenLexer::End));
        QCOMPARE(lexer.text(), QStringLiteral("abc\ndef"));
        QCOMPARE(lexer.next(), int(QMugenLexer::End));
    }

    void overlongTokenIsCut()
    {
        const QString input = QString(600, QLatin1Char('a')) + QStringLiteral(" b");
        QMugenLexer lexer(input);
        QCOMPARE(lexer.next(), int(QMugenLexer::Identifier));
        // The text is cut at 512 characters, but all 600 are consumed; otherwise the remaining 88
        // would come back as a second identifier before b.
        QCOMPARE(lexer.text(), QString(512, QLatin1Char('a')));
        QCOMPARE(lexer.next(), int(QMugenLexer::Identifier));
        QCOMPARE(lexer.text(), QStringLiteral("b"));
    }

    void lineNumbersForMessages()
    {
        const QString input = QStringLiteral("[Files]\nsprite = kfm.sff\n\n; note\nsound = kfm.snd\n");
        QMugenLexer lexer(input);
        QList<QPair<QString, int>> seen;
        for (int code = lexer.next(); code != QMugenLexer::End; code = lexer.next())
            if (code == QMugenLexer::Identifier)
                seen.append({lexer.text(), lexer.line});
        const QList<QPair<QString, int>> expected{
            {"Files", 1}, {"sprite", 2}, {"kfm.sff", 2}, {"sound", 5}, {"kfm.snd", 5}};
        QCOMPARE(seen, expected);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("integer");
        QTest::addColumn<float>("real");
        QTest::newRow("integer") << "42" << 42 << 42.0f;
        QTest::newRow("negative") << "-7" << -7 << -7.0f;
        QTest::newRow("float") << "-0.5" << 0 << -0.5f;
        QTest::newRow("identifier") << "abc" << 0 << 0.0f;
        // 99999999999 exceeds the int maximum of 2147483647, so toInt gives 0 while toFloat still
        // holds an approximation. Sixty nines exceed the float range too, and there both give 0.
        QTest::newRow("too large for int") << "99999999999" << 0 << 99999999999.0f;
        QTest::newRow("float beyond range") << QString(60, QLatin1Char('9')) + QStringLiteral(".5") << 0 << 0.0f;
    }

    void numbers()
    {
        QFETCH(QString, input);
        QFETCH(int, integer);
        QFETCH(float, real);
        QMugenLexer lexer(input);
        lexer.next();
        QCOMPARE(lexer.toInt(), integer);
        QCOMPARE(lexer.toFloat(), real);
    }

    void skipLine()
    {
        const QString input = QStringLiteral("a b c ; x\nd");
        QMugenLexer lexer(input);
        QCOMPARE(lexer.next(), int(QMugenLexer::Identifier));
        QCOMPARE(lexer.skipLine(), int(QMugenLexer::LineEnd));
        // Skipping consumes the rest of the line, comment included, but leaves text() at the last
        // token read.
        QCOMPARE(lexer.text(), QStringLiteral("a"));
        QCOMPARE(lexer.line, 2);
        QCOMPARE(lexer.next(), int(QMugenLexer::Identifier));
        QCOMPARE(lexer.text(), QStringLiteral("d"));
        // at the end of the text the line still advances
        QCOMPARE(lexer.skipLine(), int(QMugenLexer::LineEnd));
        QCOMPARE(lexer.line, 3);
        QCOMPARE(lexer.next(), int(QMugenLexer::End));
    }

    void skipTo()
    {
        const QString input = QStringLiteral("[Statedef 200\n junk]x");
        QMugenLexer lexer(input);
        QCOMPARE(lexer.next(), int(QMugenLexer::LeftBracket));
        // The stop character is consumed and its own token code returned, and the line feed passed
        // on the way is counted. When the character doesn't occur again, as in the last check, the
        // result is End.
        QCOMPARE(lexer.skipTo(QLatin1Char(']')), int(QMugenLexer::RightBracket));
        QCOMPARE(lexer.line, 2);
        QCOMPARE(lexer.next(), int(QMugenLexer::Identifier));
        QCOMPARE(lexer.skipTo(QLatin1Char(']')), int(QMugenLexer::End));
    }

    // The expected code tells what ended the copy: 1 for a line end, 32 for the closing bracket, 0
    // for the end of the text.
    void restOfLine_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<QString>("out");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("line");
        QTest::newRow("comment ends the copy") << " kfm.def ; the file\nx" << "\n" << " kfm.def " << 1 << 2;
        QTest::newRow("stop character") << " a b]c" << "]" << " a b" << 32 << 1;
        QTest::newRow("carriage return kept") << "name\r\nx" << "\n" << "name\r" << 1 << 2;
        QTest::newRow("end of text") << " tail" << "\n" << " tail" << 0 << 1;
        QTest::newRow("line feed copied when not the stop") << "a\nb]" << "]" << "a\nb" << 32 << 2;
        // A comment is left out of the copy but still searched for the stop character, so "a;b]c"
        // gives "a" and ends at the bracket.
        QTest::newRow("comment skipped up to stop") << "a;b]c" << "]" << "a" << 32 << 1;
    }

    void restOfLine()
    {
        QFETCH(QString, input);
        QFETCH(QString, stop);
        QFETCH(QString, out);
        QFETCH(int, code);
        QFETCH(int, line);
        QMugenLexer lexer(input);
        // Old content in the output string shows that the call replaces it and does not append.
        QString copied = QStringLiteral("old");
        QCOMPARE(lexer.restOfLine(copied, stop.at(0)), code);
        QCOMPARE(copied, out);
        QCOMPARE(lexer.line, line);
    }

    void binaryInputEnds()
    {
        // Arbitrary code units, NULs removed so the whole text is walked.
        QString input;
        quint32 seed = 12345;
        for (int i = 0; i < 20000; ++i) {
            // The unsigned product wraps at 32 bits by design, and the fixed seed makes the same
            // text on every run. The upper 16 bits become the code unit; 0 is turned into 1
            // because a NUL would end the text early.
            seed = seed * 1103515245u + 12345u;
            const ushort u = ushort(seed >> 16);
            input.append(QChar(u ? u : ushort(1)));
        }
        QMugenLexer lexer(input);
        int tokens = 0;
        while (lexer.next() != QMugenLexer::End) {
            ++tokens;
            // Each token must consume at least one character, so there can't be more tokens than
            // characters. A lexer that stops advancing fails here and doesn't loop forever.
            QVERIFY(tokens <= input.size());
            QVERIFY(lexer.text().size() <= QMugenLexer::MaxTokenLength);
        }
        QCOMPARE(lexer.next(), int(QMugenLexer::End));
    }
};

// The lexer needs neither an event loop nor a GUI, so this test runs without an application
// object.
QTEST_APPLESS_MAIN(TestMugenLexer)
#include "tst_qmugenlexer.moc"
