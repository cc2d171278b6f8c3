#pragma once
// Cuts the engine's text files (definitions, commands, states, export
// descriptions) into tokens. A lexer lives on the caller's stack for one pass
// over a string it reads in place: the string must stay alive and unchanged.

#include <QChar>
#include <QString>
#include <QStringView>

class QMugenLexer
{
public:
    enum Token {
        End = 0,        // end of text, an unclosed string, or the end met in a comment line
        LineEnd = 1,    // line ends with the blanks, blank lines and comment lines between them
        Other = 2,      // any other single character
        Identifier = 3,
        Integer = 4,
        Float = 5,
        String = 6,
        Plus = 7,
        Minus = 8,
        Slash = 9,
        Percent = 10,
        Star = 11,
        StarStar = 12,
        And = 13,
        AndAnd = 14,
        Or = 15,
        OrOr = 16,
        Xor = 17,
        XorXor = 18,
        Equal = 19,
        Less = 20,
        LessEqual = 21,
        Greater = 22,
        GreaterEqual = 23,
        Not = 24,
        NotEqual = 25,
        Comma = 26,
        LeftParen = 27,
        RightParen = 28,
        LeftBrace = 29,
        RightBrace = 30,
        LeftBracket = 31,
        RightBracket = 32,
        Colon = 33,
        Tilde = 34,
        Dollar = 35
    };

    static const int MaxTokenLength = 512;

    explicit QMugenLexer(const QString& text);
    // The lexer reads the caller's characters in place, so a temporary would dangle.
    explicit QMugenLexer(QString&&) = delete;
    ~QMugenLexer();

    int next();
    QString text() const;
    // The token's text in place, valid until the next read.
    QStringView view() const;
    int toInt() const;
    float toFloat() const;
    // Drops the rest of the line; returns LineEnd.
    int skipLine();
    // Skips to the stop character, then reads a token.
    int skipTo(QChar stop);
    // Copies raw text up to the stop character or a comment into out, then reads a token.
    int restOfLine(QString& out, QChar stop);

    // Line of the read position, counted from 1 (for "%1(%2): " messages).
    int line;
    // The first comment line that is not a ruler in the block directly above the
    // current token; null when there is none. Raw text: callers trim it.
    QString comment;

private:
    QChar getChar();
    void ungetChar();

    const QChar* position;
    bool atEnd;
    QChar tokenText[MaxTokenLength + 1];
    int tokenLength;
};
