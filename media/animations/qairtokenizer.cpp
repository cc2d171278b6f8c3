/*
 * Reads AIR text character by character through a small state machine and hands out one token per
 * call. The entry calls differ in where they leave the cursor and in the state in which they enter
 * the shared read loop. Besides the token, that loop maintains its start and line, and a retained
 * comment with the line its block began on. A caller takes that comment before reading past the
 * header line's end, because a comment there replaces it.
 */
#include "media/animations/qairtokenizer.h"

#include <cmath>

namespace {

inline bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

} // namespace

QAirTokenizer::QAirTokenizer()
{
    for (QChar& c : m_buffer)
        c = QChar();
}

// Keeps bare pointers into text. One further next() is enough, since an end-of-line token has
// already folded in the blank and comment lines after it.
AirToken QAirTokenizer::setText(const QString& text)
{
    m_line = 0;
    m_commentLine = 0;
    m_atEnd = false;
    m_lastReadMoved = false;
    m_cursor = text.constData();
    m_end = m_cursor + text.size();
    m_tokenStart = nullptr;
    m_length = 0;
    m_buffer[0] = QChar();
    AirToken token = next();
    if (token == TokenEndOfLine)
        token = next();
    return token;
}

// At the end it returns a null character, which the text may also hold, so callers test m_atEnd.
// Clearing m_lastReadMoved there makes a following stepBack() do nothing.
QChar QAirTokenizer::readChar()
{
    if (m_cursor >= m_end) {
        m_atEnd = true;
        m_lastReadMoved = false;
        return QChar();
    }
    m_lastReadMoved = true;
    return *m_cursor++;
}

void QAirTokenizer::stepBack()
{
    if (m_lastReadMoved) {
        --m_cursor;
        m_lastReadMoved = false;
    }
}

// Characters past the 128th are dropped but still consumed, so a word of 200 letters stays one
// token. The buffer's extra slot is for the closing null.
void QAirTokenizer::append(QChar c)
{
    if (m_length < MaxTokenLength)
        m_buffer[m_length++] = c;
}

AirToken QAirTokenizer::next()
{
    return read(Start);
}

AirToken QAirTokenizer::read(State state)
{
    m_length = 0;
    const int entryLine = m_line;

    // The comment line being read, and how often its characters repeat in a row:
    // separator lines (dashes, stars) must never name an action.
    QChar commentLine[MaxCommentLength];
    int commentLength = 0;
    int run = 0;
    int maxRun = 0;

    AirToken result = TokenOther;
    bool done = false;
    while (!done) {
        const QChar c = readChar();
        switch (state) {
        case Start:
            if (!m_atEnd && !isBlank(c))
                m_tokenStart = m_cursor - 1;
            if (m_atEnd) {
                result = TokenEndOfText;
                // A lone '-' is an integer token too, for which toInt() gives 0.
                done = true;
            } else if (c.isDigit() || c == QLatin1Char('-')) {
                append(c);
                state = Integer;
            } else if (c.isLetter()) {
                append(c);
                state = Identifier;
            } else if (isBlank(c)) {
                // stay
            } else if (c == QLatin1Char(';')) {
                m_commentLine = m_line;
                if (!m_comment.isNull())
                    m_comment = QString();
                run = maxRun = 0;
                state = Comment;
            } else if (c == QLatin1Char('.')) {
                // ".5" is buffered as "0.5", while lineText() still shows it as written.
                append(QLatin1Char('0'));
                append(c);
                state = Fraction;
            } else if (c == QLatin1Char('=') || c == QLatin1Char(',') || c == QLatin1Char(':')
                       || c == QLatin1Char('[') || c == QLatin1Char(']')) {
                append(c);
                result = c == QLatin1Char('=')   ? TokenEquals
                       : c == QLatin1Char(',')   ? TokenComma
                       : c == QLatin1Char(':')   ? TokenColon
                       : c == QLatin1Char('[')   ? TokenOpenBracket
                                                 : TokenCloseBracket;
                done = true;
            } else if (c == QLatin1Char('\n')) {
                ++m_line;
                state = LineStart;
            } else {
                append(c);
                done = true;
            }
            break;

        case Identifier:
            if (!m_atEnd
                && (c.isLetter() || c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('_'))) {
                append(c);
            } else {
                stepBack();
                result = TokenIdentifier;
                done = true;
            }
            break;

        case Integer:
            if (!m_atEnd && c == QLatin1Char('.')) {
                append(c);
                state = Fraction;
            } else if (!m_atEnd && c.isDigit()) {
                append(c);
            } else {
                stepBack();
                result = TokenInteger;
                done = true;
            }
            break;

        case Fraction:
            if (!m_atEnd && c.isDigit()) {
                append(c);
            } else {
                stepBack();
                result = TokenFloat;
                done = true;
            }
            break;

        case Comment:
            // A comment cut off by the end of the text, with no newline, is not retained.
            if (m_atEnd) {
                result = TokenEndOfText;
                done = true;
                break;
            }
            // This counts repeats, not characters: five dashes give 4 and may still name an
            // action, six give 5 and may not. The newline differs from what precedes it, so a run
            // at the line's end reaches maxRun before the test below.
            if (commentLength > 0 && c == commentLine[commentLength - 1]) {
                ++run;
            } else {
                maxRun = qMax(maxRun, run);
                run = 0;
            }
            if (commentLength < MaxCommentLength)
                commentLine[commentLength++] = c;
            if (c != QLatin1Char('\n'))
                break;
            ++m_line;
            // The first line that qualifies is kept until the comment is cleared. Its newline is
            // usually stored too, so the parser trims the name.
            if (maxRun <= 4 && m_comment.isEmpty())
                m_comment.append(commentLine, commentLength);
            commentLength = 0;
            run = maxRun = 0;
            state = LineStart;
            break;

        case LineStart:
            if (!m_atEnd && c == QLatin1Char('\n')) {
                ++m_line;
                m_comment = QString();
                m_commentLine = -1;
            } else if (!m_atEnd && c == QLatin1Char(';')) {
                if (m_commentLine == -1)
                    m_commentLine = m_line;
                state = Comment;
            } else if (!m_atEnd && isBlank(c)) {
                // stay
            } else {
                // The next line's first character goes back for the following call. At the end of
                // the text there is nothing to give back, and that call returns the end of text.
                stepBack();
                result = TokenEndOfLine;
                done = true;
            }
            break;
        }
    }
    m_buffer[m_length] = QChar();
    m_tokenLine = result == TokenEndOfLine ? entryLine : m_line;
    return result;
}

// Must be called before the end-of-line token is read, or it passes over the following line
// instead.
AirToken QAirTokenizer::toLineEnd()
{
    // The tokens up to a comment or the line end are passed over unread;
    // from there on the line is read as always, so its comment is kept.
    for (;;) {
        const QChar c = readChar();
        if (m_atEnd || c == QLatin1Char(';') || c == QLatin1Char('\n'))
            break;
    }
    stepBack();
    return read(Start);
}

AirToken QAirTokenizer::skipLine()
{
    for (;;) {
        const QChar c = readChar();
        if (m_atEnd) {
            ++m_line;
            return read(Start);
        }
        if (c == QLatin1Char('\n'))
            break;
    }
    ++m_line;
    // The next line starts a line like any other, so a blank line after a
    // skipped one still discards the comment retained above it.
    return read(LineStart);
}

QStringView QAirTokenizer::lineText() const
{
    if (!m_tokenStart)
        return QStringView();
    const QChar* end = m_tokenStart;
    while (end < m_end && *end != QLatin1Char('\n') && *end != QLatin1Char(';'))
        ++end;
    while (end > m_tokenStart && (isBlank(end[-1]) || end[-1].isNull()))
        --end;
    return QStringView(m_tokenStart, end);
}

QString QAirTokenizer::text() const
{
    return QString(m_buffer, m_length);
}

// A number too large for an int, such as 99999999999, gives 0 like any other failure.
int QAirTokenizer::toInt() const
{
    bool ok = false;
    const int value = text().toInt(&ok, 10);
    return ok ? value : 0;
}

float QAirTokenizer::toFloat() const
{
    bool ok = false;
    const float value = text().toFloat(&ok);
    return ok && std::isfinite(value) ? value : 0.0f;
}

// Clears what it returns, so one comment does not name two actions.
QString QAirTokenizer::takeComment()
{
    QString comment = m_comment;
    m_comment = QString();
    return comment;
}

// After a blank line or an earlier call this gives -1 until another comment is met; the parser
// then uses the current line.
int QAirTokenizer::takeLine()
{
    const int line = m_commentLine;
    m_commentLine = -1;
    return line;
}
