#pragma once
// Cuts AIR text into tokens. Line ends, blank lines and comment-only lines fold
// into one end-of-line token; the comment line that names the next action is
// kept, with the line where its comment block began.

#include <QChar>
#include <QString>
#include <QStringView>

enum AirToken {
    TokenOther = 0,
    TokenEndOfLine = 1,
    TokenEndOfText = 2,
    TokenIdentifier = 3,
    TokenInteger = 4,
    TokenFloat = 5,
    TokenEquals = 6,
    TokenComma = 7,
    TokenOpenBracket = 8,
    TokenCloseBracket = 9,
    TokenColon = 10
};

class QAirTokenizer
{
public:
    static constexpr int MaxTokenLength = 128;
    static constexpr int MaxCommentLength = 256;

    QAirTokenizer();

    // Starts on text, which the caller keeps alive and unchanged; returns the
    // first real token (leading blank and comment lines are passed over).
    AirToken setText(const QString& text);
    AirToken next();
    // Passes over the rest of the current line up to its comment, which is
    // read as next() reads it: the next token is an end of line or of text.
    AirToken toLineEnd();
    // Passes over the rest of the current line unread (comments included) and
    // goes on as after any line end: an end of line, or the end of the text.
    AirToken skipLine();

    QString text() const;
    // The rest of the line from the start of the current token, without its
    // comment and trailing blanks, as the text holds it.
    QStringView lineText() const;
    // The same text without a copy, valid until the next token is read.
    QStringView view() const { return QStringView(m_buffer, m_length); }
    int toInt() const;
    float toFloat() const;
    QString takeComment();
    int takeLine();

    // Line ends read so far: the 0-based line of the cursor.
    int line() const { return m_line; }
    // 0-based line on which the last token began; for an end of line, the line it ends.
    int tokenLine() const { return m_tokenLine; }

private:
    enum State { Start, Identifier, Integer, Fraction, Comment, LineStart };
    AirToken read(State state);
    QChar readChar();
    void stepBack();
    void append(QChar c);

    const QChar* m_cursor = nullptr;
    const QChar* m_end = nullptr;
    const QChar* m_tokenStart = nullptr;
    int m_line = 0;
    int m_tokenLine = 0;
    int m_commentLine = -1;
    bool m_atEnd = false;
    bool m_lastReadMoved = false;
    QChar m_buffer[MaxTokenLength + 1];
    int m_length = 0;
    QString m_comment;
};
