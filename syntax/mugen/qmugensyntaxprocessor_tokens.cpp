// QMugenSyntaxProcessor's tokenizer: a line's characters read into tokens,
// and the reads of the line around the current token.

#include "syntax/mugen/qmugensyntaxprocessor.h"

#include "syntax/mugen/mugencheckhelpers.h"

using K = MugenTokenKind;
using namespace MugenCheck;

namespace {

// Leaves digits out on purpose: nextToken decides about them separately through digitsInWords,
// while peekWord accepts them itself. Dots and underscores count, so a dotted name is read as one
// word.
bool isWordTail(QChar c)
{
    return c.isLetter() || c == QLatin1Char('.') || c == QLatin1Char('_');
}

} // namespace

// Keeps raw pointers into the text instead of a copy, so its characters must stay alive and
// unchanged while the line is read. Columns elsewhere are offsets from m_begin.
void QMugenSyntaxProcessor::beginText(const QString& text)
{
    cursor = text.constData();
    m_begin = cursor;
    m_end = cursor + text.size();
    position = 0;
    atEnd = false;
}

QChar QMugenSyntaxProcessor::readChar(int& count)
{
    // Hitting the end moves neither the cursor nor the counts; only atEnd is set. A null character
    // inside the text ends the line as well.
    if (!cursor || cursor >= m_end || cursor->isNull()) {
        atEnd = true;
        return QChar();
    }
    const QChar c = *cursor++;
    ++position;
    ++count;
    return c;
}

void QMugenSyntaxProcessor::putBack(int& count)
{
    // A failed read consumed nothing, so there is nothing to give back. This lets callers put back
    // the last read without checking whether it succeeded.
    if (atEnd)
        return;
    --cursor;
    --position;
    --count;
}

QString QMugenSyntaxProcessor::tokenString() const
{
    return QString(tokenText, tokenTextLength);
}

// Each branch reads one character too many to find where its token ends, then puts it back, so the
// cursor rests just behind the token. checkPrefix and restIsEmpty depend on that. Line ends and
// comments both come out as End.
MugenToken QMugenSyntaxProcessor::nextToken()
{
    MugenToken result;
    result.start = position;
    int count = 0;
    tokenTextLength = 0;
    auto store = [this](QChar c) {
        // Longer tokens lose their tail in the text, while count goes on and the length still
        // covers them. finish writes a terminator behind the text, so the buffer needs room for
        // 513 characters.
        if (tokenTextLength < 512)
            tokenText[tokenTextLength++] = c;
    };
    auto finish = [&](int kind) {
        tokenText[tokenTextLength] = QChar();
        result.kind = kind;
        result.length = count;
        return result;
    };
    // Digits after the point may be missing, and a second point ends the number: 1.2.3 gives 1.2
    // and then .3, whose text becomes 0.3.
    auto fraction = [&]() {
        for (;;) {
            const QChar c = readChar(count);
            if (c.isDigit()) {
                store(c);
                continue;
            }
            putBack(count);
            return finish(K::Float);
        }
    };
    auto integer = [&]() {
        for (;;) {
            const QChar c = readChar(count);
            if (c.isDigit()) {
                store(c);
                continue;
            }
            if (c == QLatin1Char('.')) {
                store(c);
                return fraction();
            }
            putBack(count);
            return finish(K::Integer);
        }
    };

    QChar c = readChar(count);
    while (isBlank(c)) {
        ++result.start;
        c = readChar(count);
    }

    if (c.isNull())
        return finish(K::End);
    if (isLineEnd(c)) {
        // The line end is not part of the line.
        --count;
        return finish(K::End);
    }
    if (c.isDigit()) {
        store(c);
        return integer();
    }
    if (c.isLetter()) {
        store(c);
        for (;;) {
            const QChar w = readChar(count);
            if (isWordTail(w)) {
                store(w);
                continue;
            }
            if (w.isDigit()) {
                if (digitsInWords) {
                    store(w);
                    // Keeps the digit and goes on with the same word; S10 is one Word in this
                    // mode.
                    continue;
                }
                // Trailing digits become a number of their own; digits inside
                // a word stay in it.
                const QChar after = readChar(count);
                // Only one character after the digit is examined. With splitting on, x1y stays
                // whole, but Const720p stops at Const, which is why checkPrefix reads such words
                // again.
                if (isWordTail(after)) {
                    putBack(count);
                    store(w);
                    continue;
                }
                putBack(count);
                // Two characters were read ahead and putBack has returned at most the second. For
                // F1 at the end of the text that second read failed and set atEnd, so the flag is
                // cleared and the digit is handed back by hand.
                atEnd = false;
                --cursor;
                --position;
                --count;
                return finish(K::Word);
            }
            putBack(count);
            return finish(K::Word);
        }
    }
    if (c == QLatin1Char(';')) {
        const int commentStart = position - 1;
        for (;;) {
            const QChar n = readChar(count);
            if (n.isNull())
                break;
            if (n == QLatin1Char('\n')) {
                --count;
                break;
            }
        }
        setFormat(commentStart, position - commentStart, textFormat(QTextFormats::Comment));
        return finish(K::End);
    }
    // Outside expressions the sign belongs to the number, so -1 is one Integer token. In
    // expression mode the minus falls through to the switch and stays an operator. For -.5 the
    // stored text becomes -0.5.
    if (c == QLatin1Char('-') && !expressionMode) {
        store(c);
        const QChar n = readChar(count);
        if (n == QLatin1Char('.')) {
            store(QLatin1Char('0'));
            store(n);
            return fraction();
        }
        if (n.isDigit()) {
            store(n);
            return integer();
        }
        putBack(count);
        return finish(K::Minus);
    }
    if (c == QLatin1Char('"')) {
        // Text without its closing quote is an Unknown token that keeps the
        // opening one, so that it is told apart.
        auto unclosed = [&]() {
            // One place is kept free for the quote, so the text stays within 512 characters. The
            // shift runs from the back because a forward copy would overwrite characters not yet
            // moved.
            const int kept = qMin(tokenTextLength, 511);
            for (int i = kept; i > 0; --i)
                tokenText[i] = tokenText[i - 1];
            tokenText[0] = c;
            tokenTextLength = kept + 1;
            return finish(K::Unknown);
        };
        for (;;) {
            const QChar n = readChar(count);
            if (n.isNull())
                return unclosed();
            if (isLineEnd(n)) {
                --count;
                return unclosed();
            }
            // The quotes are counted in the length but not stored, so tokenString gives the bare
            // text.
            if (n == QLatin1Char('"'))
                return finish(K::String);
            store(n);
        }
    }
    if (c == QLatin1Char('.')) {
        store(QLatin1Char('0'));
        store(c);
        return fraction();
    }

    store(c);
    // Picks between a one- and a two-character operator: <= gives LessEqual, while in <5 the 5 is
    // put back and Less is returned.
    auto pair = [&](QChar second, int single, int twice) {
        const QChar n = readChar(count);
        if (n == second) {
            store(n);
            return finish(twice);
        }
        putBack(count);
        return finish(single);
    };
    switch (c.unicode()) {
    case '<':
        return pair(QLatin1Char('='), K::Less, K::LessEqual);
    case '>':
        return pair(QLatin1Char('='), K::Greater, K::GreaterEqual);
    case '!':
        return pair(QLatin1Char('='), K::Not, K::NotEqual);
    case '|':
        return pair(c, K::BitOr, K::LogicalOr);
    case '&':
        return pair(c, K::BitAnd, K::LogicalAnd);
    case '^':
        return pair(c, K::BitXor, K::LogicalXor);
    case '*':
        return pair(c, K::Star, K::Power);
    case '/':
        return finish(K::Slash);
    case '%':
        return finish(K::Percent);
    case '$':
        return finish(K::Dollar);
    case ',':
        return finish(K::Comma);
    case '+':
        return finish(K::Plus);
    case '-':
        return finish(K::Minus);
    case '=':
        return finish(K::Equal);
    case ':':
        return finish(K::Colon);
    case '~':
        return finish(K::Tilde);
    case '(':
        // Brackets are recorded as they are read, and rereadFrom does not take them back. Going
        // back over one would therefore record it twice.
        blockParentheses.append({TextBlockParenthesis::Opening, c, position - 1});
        return finish(K::LeftParen);
    case ')':
        blockParentheses.append({TextBlockParenthesis::Closing, c, position - 1});
        return finish(K::RightParen);
    case '[':
        blockParentheses.append({TextBlockParenthesis::Opening, c, position - 1});
        return finish(K::LeftBracket);
    case ']':
        blockParentheses.append({TextBlockParenthesis::Closing, c, position - 1});
        return finish(K::RightBracket);
    case '{':
        return finish(K::LeftBrace);
    case '}':
        return finish(K::RightBrace);
    default:
        return finish(K::Unknown);
    }
}

// Looks ahead from behind the current token without moving the cursor. Digits stay in the word
// whatever digitsInWords says, and the result is empty when the next non-blank character is no
// letter.
QString QMugenSyntaxProcessor::peekWord() const
{
    const QChar* p = cursor;
    if (!p)
        return QString();
    auto valid = [&](const QChar* q) { return q < m_end && !q->isNull(); };
    while (valid(p) && isBlank(*p))
        ++p;
    if (!valid(p) || !p->isLetter())
        return QString();
    const QChar* begin = p;
    while (valid(p) && (isWordTail(*p) || p->isDigit()))
        ++p;
    return QString(begin, int(p - begin));
}

void QMugenSyntaxProcessor::consumeLine()
{
    while (token.kind != K::End)
        consume();
}

bool QMugenSyntaxProcessor::tokenIs(const char* word) const
{
    return equalsIgnoringCase(tokenString(), word);
}

// The column counts from the start of the line, like position, so the difference moves the cursor
// either way. atEnd has to be cleared, or putBack would do nothing afterwards. The word is split
// by the digitsInWords setting in force at the call.
void QMugenSyntaxProcessor::rereadFrom(int column)
{
    cursor += column - position;
    position = column;
    atEnd = false;
    consume();
}

// Starts behind the current token, which is not itself examined. A comment counts as empty.
bool QMugenSyntaxProcessor::restIsEmpty() const
{
    const QChar* p = cursor;
    while (p && p < m_end && isBlank(*p))
        ++p;
    return !p || p >= m_end || p->isNull() || isLineEnd(*p) || *p == QLatin1Char(';');
}

// Scans from the start of the line, wherever the cursor is. An equals sign inside an operator such
// as >= counts too; one behind a semicolon does not.
bool QMugenSyntaxProcessor::lineHasEqual() const
{
    for (const QChar* p = m_begin; p && p < m_end && !p->isNull(); ++p) {
        if (*p == QLatin1Char(';') || isLineEnd(*p))
            return false;
        if (*p == QLatin1Char('='))
            return true;
    }
    return false;
}
