/*
 * Cuts a text into tokens with a state machine that takes one character at a time. next() gathers
 * a token in tokenText and returns its code; text(), view(), toInt() and toFloat() then read that
 * buffer. A state gives back the character that ended its token through ungetChar(). skipLine(),
 * skipTo() and restOfLine() pass over raw text from the same position, and line and comment are
 * kept up along the way.
 */
#include "core/base/qmugenlexer.h"

namespace {

enum State { Start, InIdentifier, InMinus, InInteger, InFloat, InString, EqualsSuffix, Doubling, InComment,
             AfterNewline };

const int CommentScratchSize = 256;

// A comment line holding a run of more equal characters than this is a ruler.
const int MaxCommentRun = 4;

int singleCharToken(QChar c)
{
    switch (c.unicode()) {
    case '/': return QMugenLexer::Slash;
    case '(': return QMugenLexer::LeftParen;
    case '$': return QMugenLexer::Dollar;
    case '%': return QMugenLexer::Percent;
    case '+': return QMugenLexer::Plus;
    case ',': return QMugenLexer::Comma;
    case ')': return QMugenLexer::RightParen;
    case ']': return QMugenLexer::RightBracket;
    case '=': return QMugenLexer::Equal;
    case '[': return QMugenLexer::LeftBracket;
    case ':': return QMugenLexer::Colon;
    case '}': return QMugenLexer::RightBrace;
    case '~': return QMugenLexer::Tilde;
    case '{': return QMugenLexer::LeftBrace;
    default: return -1;
    }
}

} // namespace

// Only a pointer into the text is taken here, so the string has to outlive the lexer unchanged.
QMugenLexer::QMugenLexer(const QString& text)
    : line(1), position(text.constData()), atEnd(false), tokenLength(0)
{
    tokenText[0] = QChar();
}

QMugenLexer::~QMugenLexer() = default;

QChar QMugenLexer::getChar()
{
    // The null after a QString's data marks the end; position stays on it, which is why
    // ungetChar() must not step back then.
    const QChar c = *position;
    if (c.isNull()) {
        atEnd = true;
        return c;
    }
    ++position;
    return c;
}

void QMugenLexer::ungetChar()
{
    if (!atEnd)
        --position;
}

QString QMugenLexer::text() const { return QString(tokenText, tokenLength); }

QStringView QMugenLexer::view() const { return QStringView(tokenText, tokenLength); }

int QMugenLexer::toInt() const
{
    bool ok = false;
    // A token that is no whole number, or does not fit an int, gives 0: "2.5" gives 0, not 2.
    const int v = view().toInt(&ok, 10);
    return ok ? v : 0;
}

float QMugenLexer::toFloat() const
{
    bool ok = false;
    const float v = text().toFloat(&ok);
    return ok ? v : 0.0f;
}

int QMugenLexer::next()
{
    State state = Start;
    int code = End;
    QChar remembered;
    QChar scratch[CommentScratchSize];
    int scratchLength = 0;
    int run = 0;
    int longestRun = 0;
    tokenLength = 0;

    // Characters past MaxTokenLength are read but dropped; finish() writes a terminator after the
    // last one kept, so tokenText needs one place more.
    auto store = [this](QChar c) {
        if (tokenLength < MaxTokenLength)
            tokenText[tokenLength++] = c;
    };
    auto finish = [this](int result) {
        tokenText[tokenLength] = QChar();
        return result;
    };

    for (;;) {
        const QChar c = getChar();
        const ushort u = c.unicode();
        switch (state) {
        case Start:
            if (atEnd)
                return finish(End);
            if (c.isDigit()) {
                store(c);
                state = InInteger;
            } else if (c.isLetter()) {
                store(c);
                state = InIdentifier;
            } else if (u == '-') {
                store(c);
                state = InMinus;
            } else if (u == ' ' || u == '\t' || u == '\r') {
            } else if (u == ';') {
                comment = QString();
                state = InComment;
            } else if (u == '"') {
                state = InString;
            } else if (u == '.') {
                // The added zero makes ".5" read "0.5"; InMinus does the same, so "-.5" reads
                // "-0.5".
                store(QLatin1Char('0'));
                store(c);
                state = InFloat;
            } else if (u == '<' || u == '>' || u == '!') {
                store(c);
                // The longer form is returned as code + 1, so the token enum must list it directly
                // after the short one: "<=" gives Less + 1. The doubled operators below rely on
                // the same order.
                code = u == '<' ? Less : u == '>' ? Greater : Not;
                state = EqualsSuffix;
            } else if (u == '|' || u == '&' || u == '^' || u == '*') {
                store(c);
                code = u == '|' ? Or : u == '&' ? And : u == '^' ? Xor : Star;
                remembered = c;
                state = Doubling;
            } else if (u == '\n') {
                ++line;
                state = AfterNewline;
            } else {
                store(c);
                const int single = singleCharToken(c);
                return finish(single >= 0 ? single : Other);
            }
            break;

        case InIdentifier:
            if (c.isLetter() || c.isDigit() || u == '.' || u == '_') {
                store(c);
            } else {
                ungetChar();
                return finish(Identifier);
            }
            break;

        case InMinus:
            if (u == '.') {
                store(QLatin1Char('0'));
                store(c);
                state = InFloat;
            } else if (c.isDigit()) {
                // A minus touching a digit belongs to the number, whatever came before: "a-1"
                // gives Identifier and Integer, "a - 1" gives Identifier, Minus and Integer.
                store(c);
                state = InInteger;
            } else {
                ungetChar();
                return finish(Minus);
            }
            break;

        case InInteger:
            if (u == '.') {
                store(c);
                state = InFloat;
            } else if (c.isDigit()) {
                store(c);
            } else {
                ungetChar();
                return finish(Integer);
            }
            break;

        case InFloat:
            if (c.isDigit()) {
                store(c);
            } else {
                ungetChar();
                return finish(Float);
            }
            break;

        case InString:
            if (atEnd)
                return finish(End);
            if (u == '"')
                return finish(String);
            store(c);
            break;

        case EqualsSuffix:
            if (u == '=') {
                store(c);
                return finish(code + 1);
            }
            ungetChar();
            return finish(code);

        case Doubling:
            if (c == remembered) {
                store(c);
                return finish(code + 1);
            }
            ungetChar();
            return finish(code);

        case InComment:
            if (atEnd)
                return finish(End);
            // run counts repeats after the first character: six dashes give 5 and make the line a
            // ruler, five give 4 and do not.
            if (scratchLength > 0 && c == scratch[scratchLength - 1]) {
                ++run;
            } else {
                longestRun = qMax(longestRun, run);
                run = 0;
            }
            if (scratchLength < CommentScratchSize)
                scratch[scratchLength++] = c;
            if (u == '\n') {
                ++line;
                // Filled only while empty, so in a block of comment lines the first that is no
                // ruler wins over those below it.
                if (longestRun <= MaxCommentRun && comment.isEmpty())
                    comment.append(scratch, scratchLength);
                scratchLength = 0;
                run = 0;
                longestRun = 0;
                state = AfterNewline;
            }
            break;

        case AfterNewline:
            if (u == '\n') {
                ++line;
                // A blank line cuts the comment above it off from what follows.
                comment = QString();
            } else if (u == ';') {
                state = InComment;
            } else if (u == ' ' || u == '\t' || u == '\r') {
            } else {
                // Blank and comment lines are folded into this one LineEnd, and line already
                // counts them. A text ending in a line break gives LineEnd here and End on the
                // next call.
                ungetChar();
                return finish(LineEnd);
            }
            break;
        }
    }
}

// Stops right after the line break, so a blank line below gives a further LineEnd from next(). The
// buffer still holds the previous token.
int QMugenLexer::skipLine()
{
    comment = QString();
    for (;;) {
        const QChar c = getChar();
        if (atEnd || c.unicode() == '\n')
            break;
    }
    ++line;
    return LineEnd;
}

int QMugenLexer::skipTo(QChar stop)
{
    comment = QString();
    for (;;) {
        const QChar c = getChar();
        if (atEnd)
            break;
        if (c == stop) {
            // Given back so that next() reads the stop as a token; a line break as stop is counted
            // there, not here.
            ungetChar();
            break;
        }
        if (c.unicode() == '\n')
            ++line;
    }
    return next();
}

int QMugenLexer::restOfLine(QString& out, QChar stop)
{
    comment = QString();
    // The raw text is copied in one piece once its end is found.
    const QChar* start = position;
    QChar c;
    for (;;) {
        c = getChar();
        if (atEnd || c == stop || c.unicode() == ';')
            break;
        if (c.unicode() == '\n')
            ++line;
    }
    // getChar() has moved past a stop or semicolon, but not past the end of the text.
    const QChar* end = atEnd ? position : position - 1;
    out = QString(start, end - start);
    if (atEnd)
        return next();
    ungetChar();
    // A comment is left out and passed over up to the stop: " a ; b" before a line break as stop
    // gives " a " and then LineEnd.
    if (c.unicode() == ';' && c != stop)
        return skipTo(stop);
    return next();
}
