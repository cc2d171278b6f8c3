#include "syntax/mugen/qmugensyntaxprocessor.h"

#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/mugen/mugenlinefacts.h"
#include "syntax/qtextformats.h"

#include <QCoreApplication>
#include <algorithm>
#include <climits>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

using K = MugenTokenKind;

namespace {

const QTextCharFormat& textFormat(QTextFormats::Category category)
{
    static const QTextCharFormat plain;
    return textFormats ? textFormats->formats[category] : plain;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isWordTail(QChar c)
{
    return c.isLetter() || c == QLatin1Char('.') || c == QLatin1Char('_');
}

bool isComparison(int kind)
{
    return kind == K::Equal || kind == K::NotEqual || kind == K::Less || kind == K::LessEqual
           || kind == K::Greater || kind == K::GreaterEqual;
}

bool equalsIgnoringCase(const QString& text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Redirections that take no argument, and those that may take one in parentheses.
bool isPlainRedirection(const QString& text)
{
    return equalsIgnoringCase(text, "root") || equalsIgnoringCase(text, "parent") || equalsIgnoringCase(text, "partner");
}

bool isRedirectionWithArgument(const QString& text)
{
    return equalsIgnoringCase(text, "enemy") || equalsIgnoringCase(text, "enemynear")
           || equalsIgnoringCase(text, "playerid") || equalsIgnoringCase(text, "helper")
           || equalsIgnoringCase(text, "target");
}

// The text of a token of one fixed spelling; empty for the others.
const char* spelling(int kind)
{
    switch (kind) {
    case K::Plus: return "+";
    case K::Minus: return "-";
    case K::Slash: return "/";
    case K::Percent: return "%";
    case K::Star: return "*";
    case K::Power: return "**";
    case K::BitAnd: return "&";
    case K::LogicalAnd: return "&&";
    case K::BitOr: return "|";
    case K::LogicalOr: return "||";
    case K::BitXor: return "^";
    case K::LogicalXor: return "^^";
    case K::Equal: return "=";
    case K::Less: return "<";
    case K::LessEqual: return "<=";
    case K::Greater: return ">";
    case K::GreaterEqual: return ">=";
    case K::Not: return "!";
    case K::NotEqual: return "!=";
    case K::Comma: return ",";
    case K::LeftParen: return "(";
    case K::RightParen: return ")";
    case K::LeftBracket: return "[";
    case K::RightBracket: return "]";
    case K::Colon: return ":";
    default: return "";
    }
}

const QChar FullWidthBlank(0x3000);

// Whether the key is one of a run of NUL-separated words ending in an empty one.
bool isOneOf(const QString& key, const char* keys)
{
    for (const char* p = keys; *p; p += qstrlen(p) + 1) {
        if (key == QLatin1String(p))
            return true;
    }
    return false;
}

// The keys of a [Statedef] section.
const char* const stateDefKeys = "type\0movetype\0physics\0anim\0ctrl\0poweradd\0juggle\0facep2\0hitdefpersist\0"
                                 "movehitpersist\0hitcountpersist\0sprpriority\0velset\0";

} // namespace

QMugenSyntaxProcessor::QMugenSyntaxProcessor(QTextDocument* document, QMugenSyntaxProperties* properties,
                                             bool checkErrors)
    : QSyntaxProcessor(document, Mugen, properties)
    , properties(properties)
    , checkErrors(checkErrors)
{
    for (QChar& c : tokenText)
        c = QChar();
    if (document) {
        m_recheckStart = QTextCursor(document);
        m_recheckStart.setKeepPositionOnInsert(true);
        m_recheckEnd = QTextCursor(document);
        m_blockCount = document->blockCount();
        // A line changed is checked again and says when its section's other
        // lines must be; removed lines cannot, so their place is noted here.
        m_changes = connect(document, &QTextDocument::contentsChange, this, [this, document](int position, int, int) {
            const int count = document->blockCount();
            if (count < m_blockCount)
                noteRecheck(position);
            m_blockCount = count;
        });
    }
}

QMugenSyntaxProcessor::~QMugenSyntaxProcessor()
{
    // The base's teardown clears the colours, which the document reports as
    // a change: this part of the object must hear of it no more.
    disconnect(m_changes);
}

QSyntaxHierarchy* QMugenSyntaxProcessor::hierarchy()
{
    return &outline;
}

void QMugenSyntaxProcessor::versionChanged()
{
    rehighlight();
}

// ---------------------------------------------------------------------------
// Tokenizer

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

MugenToken QMugenSyntaxProcessor::nextToken()
{
    MugenToken result;
    result.start = position;
    int count = 0;
    tokenTextLength = 0;
    auto store = [this](QChar c) {
        if (tokenTextLength < 512)
            tokenText[tokenTextLength++] = c;
    };
    auto finish = [&](int kind) {
        tokenText[tokenTextLength] = QChar();
        result.kind = kind;
        result.length = count;
        return result;
    };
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
                    continue;
                }
                // Trailing digits become a number of their own; digits inside
                // a word stay in it.
                const QChar after = readChar(count);
                if (isWordTail(after)) {
                    putBack(count);
                    store(w);
                    continue;
                }
                putBack(count);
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
        for (;;) {
            const QChar n = readChar(count);
            if (n.isNull())
                return finish(K::End);
            if (isLineEnd(n)) {
                --count;
                return finish(K::End);
            }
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

// ---------------------------------------------------------------------------
// Marks and small checks

void QMugenSyntaxProcessor::markWarning(QTextCharFormat& format, const QString& text, int start, int length)
{
    format.setUnderlineColor(TextBlockMessage::underlineColor(false));
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    blockMessages.append({false, start, start + length, text});
}

void QMugenSyntaxProcessor::markErrorAt(QTextCharFormat& format, const QString& text, int start, int length)
{
    if (!checkErrors)
        return;
    format.setUnderlineColor(TextBlockMessage::underlineColor(true));
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    blockMessages.append({true, start, start + length, text});
}

void QMugenSyntaxProcessor::markError(QTextCharFormat& format, const QString& text)
{
    markErrorAt(format, text, token.start, token.length);
}

void QMugenSyntaxProcessor::apply(const MugenToken& t, const QTextCharFormat& format)
{
    setFormat(t.start, t.length, format);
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

bool QMugenSyntaxProcessor::expect(int kind, const QTextCharFormat* format)
{
    // A stopped line is already marked once.
    if (m_stopped)
        return false;
    if (token.kind == kind) {
        if (format)
            apply(token, *format);
        consume();
        return true;
    }
    QTextCharFormat error;
    if (token.kind == K::End) {
        // What is missing at the end of a line is told once.
        if (m_endReported)
            return false;
        m_endReported = true;
        const QString missing = QLatin1String(spelling(kind));
        if (!missing.isEmpty())
            markError(error, tr("Missing '%1'").arg(missing));
        else if (*spelling(m_previous))
            markError(error, tr("No value after '%1'").arg(QLatin1String(spelling(m_previous))));
        else
            markError(error, tr("Missing value"));
        return false;
    }
    markError(error, tr("Unexpected token '%1'").arg(tokenString()));
    if (token.kind != K::End) {
        apply(token, error);
        consume();
    }
    return false;
}

void QMugenSyntaxProcessor::expectNumber(int kind)
{
    if (token.kind == K::Minus) {
        apply(token, textFormat(QTextFormats::Number));
        consume();
    }
    expect(kind, &textFormat(QTextFormats::Number));
}

void QMugenSyntaxProcessor::stopLine()
{
    consumeLine();
    m_stopped = true;
}

void QMugenSyntaxProcessor::reportMissingValues(int count)
{
    if (m_stopped)
        return;
    if (blockMessages.size() > valueMessageCount)
        blockMessages.resize(qMax(0, valueMessageCount));
    const int length = token.kind != K::End ? token.start + token.length - valueStart : token.start - valueStart;
    QTextCharFormat error;
    markErrorAt(error,
                QCoreApplication::translate("QMugenSyntaxProcessor", "This parameter requires %n values(s)", nullptr,
                                            count),
                valueStart, length);
    setFormat(valueStart, length, error);
    consumeLine();
}

// ---------------------------------------------------------------------------
// Trigger expressions

void QMugenSyntaxProcessor::checkExpression()
{
    m_depth = 0;
    expressionMode = true;
    checkLogical();
    expressionMode = false;
    // Once the nesting limit is hit the rest of the block stays unchecked,
    // so no later check marks the line again.
}

void QMugenSyntaxProcessor::checkLogical()
{
    if (m_stopped)
        return;
    if (m_depth >= maxExpressionDepth) {
        // Marked once on the token that goes too deep; the rest of the line
        // is not checked.
        QTextCharFormat error;
        markError(error, tr("Expression nested too deeply"));
        apply(token, error);
        consumeLine();
        m_stopped = true;
        return;
    }
    ++m_depth;
    checkBitwise();
    while (!m_stopped
           && (token.kind == K::LogicalOr || token.kind == K::LogicalAnd || token.kind == K::LogicalXor)) {
        consume();
        checkBitwise();
    }
    --m_depth;
}

void QMugenSyntaxProcessor::checkBitwise()
{
    checkAssignment();
    while (token.kind == K::BitOr || token.kind == K::BitAnd || token.kind == K::BitXor) {
        consume();
        checkAssignment();
    }
}

void QMugenSyntaxProcessor::checkAssignment()
{
    checkEquality();
    while (token.kind == K::Colon) {
        consume();
        expect(K::Equal, nullptr);
        checkEquality();
    }
}

void QMugenSyntaxProcessor::checkEquality()
{
    checkRelation();
    while (token.kind == K::Equal || token.kind == K::NotEqual) {
        consume();
        if (token.kind == K::LeftBracket) {
            consume();
            checkRelation();
            expect(K::Comma, nullptr);
            checkRelation();
            if (token.kind == K::RightBracket || token.kind == K::RightParen)
                consume();
            else
                expect(K::RightBracket, nullptr);
        } else {
            checkRelation();
        }
    }
}

void QMugenSyntaxProcessor::checkRelation()
{
    checkSum();
    while (token.kind == K::Less || token.kind == K::LessEqual || token.kind == K::Greater
           || token.kind == K::GreaterEqual) {
        consume();
        checkSum();
    }
}

void QMugenSyntaxProcessor::checkSum()
{
    checkProduct();
    while (token.kind == K::Plus || token.kind == K::Minus) {
        consume();
        checkProduct();
    }
}

void QMugenSyntaxProcessor::checkProduct()
{
    checkPower();
    while (token.kind == K::Star || token.kind == K::Slash || token.kind == K::Percent) {
        consume();
        checkPower();
    }
}

void QMugenSyntaxProcessor::checkPower()
{
    checkPrimary();
    while (token.kind == K::Power) {
        consume();
        checkPrimary();
    }
}

void QMugenSyntaxProcessor::checkPrimary()
{
    if (m_stopped)
        return;
    switch (token.kind) {
    case K::Integer:
    case K::Float:
        apply(token, textFormat(QTextFormats::Number));
        consume();
        return;
    case K::String:
        apply(token, textFormat(QTextFormats::String));
        consume();
        return;
    case K::Minus:
        apply(token, textFormat(QTextFormats::Number));
        consume();
        if (token.kind != K::Minus)
            checkPrimary();
        return;
    case K::Not:
        consume();
        checkLogical();
        return;
    case K::LeftParen:
        consume();
        checkLogical();
        if (token.kind == K::Comma) {
            consume();
            checkLogical();
            if (token.kind == K::RightBracket || token.kind == K::RightParen)
                consume();
            else
                expect(K::RightBracket, nullptr);
        } else {
            expect(K::RightParen, nullptr);
        }
        return;
    default:
        break;
    }

    const QString text = tokenString();
    if (isPlainRedirection(text)) {
        apply(token, textFormat(QTextFormats::Trigger));
        consume();
        expect(K::Comma, nullptr);
        checkLogical();
        return;
    }
    if (isRedirectionWithArgument(text)) {
        apply(token, textFormat(QTextFormats::Trigger));
        consume();
        if (token.kind == K::LeftParen) {
            consume();
            checkLogical();
            expect(K::RightParen, nullptr);
        }
        expect(K::Comma, nullptr);
        checkLogical();
        return;
    }

    const QString name = text.toLower();
    QString key;
    MugenParamInfo record;
    if (token.kind == K::End) {
        expect(K::Word, nullptr);
        return;
    }
    if (!properties || !properties->findTrigger(name, &key, &record)) {
        QTextCharFormat error;
        if (token.kind == K::Word)
            markError(error, tr("Invalid trigger: %1").arg(text));
        else
            markError(error, tr("Unexpected token '%1'").arg(text));
        apply(token, error);
        // The engine refuses the whole expression: one mark for it.
        stopLine();
        return;
    }
    QTextCharFormat format;
    if (record.minVersion > version) {
        markError(format, tr("Trigger invalid for the M.U.G.E.N. version of the current project"));
    } else {
        format = textFormat(QTextFormats::Trigger);
        if (!record.deprecated.isEmpty())
            markWarning(format, tr("Trigger deprecated in the M.U.G.E.N %1").arg(record.deprecated), token.start,
                        token.length);
    }
    apply(token, format);
    const QString spelt = text;
    consume();
    if (key.contains(QLatin1Char('(')) && token.kind == K::LeftParen) {
        // ProjContact1200 carries its ID in the name; in parentheses the
        // engine takes the trigger without one.
        const int start = token.start;
        QString id;
        consume();
        while (token.kind != K::RightParen && token.kind != K::End) {
            id += tokenString();
            consume();
        }
        const int end = token.start + token.length;
        if (token.kind == K::RightParen)
            consume();
        QTextCharFormat warning;
        markWarning(warning, tr("M.U.G.E.N. reads a projectile ID only glued to the name: %1%2").arg(spelt, id),
                    start, end - start);
        setFormat(start, end - start, warning);
    }
    checkTriggerArguments(record, key);
}

void QMugenSyntaxProcessor::checkTriggerArguments(const MugenParamInfo& record, const QString& key)
{
    if (m_stopped)
        return;
    auto comparison = [this](int fallback) {
        if (isComparison(token.kind))
            consume();
        else
            expect(fallback, nullptr);
    };
    auto integer = [this]() { expectNumber(K::Integer); };
    auto value = [this, &record]() {
        if (token.kind != K::Word) {
            QTextCharFormat error;
            markError(error, tr("Unknown value"));
            apply(token, error);
            return;
        }
        QString text = tokenString();
        const int start = token.start;
        int end = token.start + token.length;
        consume();
        if (record.extra.contains(QLatin1Char(','))) {
            while (token.kind == K::Comma) {
                const QString word = peekWord();
                if (word.isEmpty() || properties->isTriggerName(word))
                    break;
                text += QLatin1Char(',') + word;
                consume();
                end = token.start + token.length;
                consume();
            }
        }
        if (properties->matches(QStringLiteral("^(?:") + record.extra + QStringLiteral(")$"), text.toLower())) {
            setFormat(start, end - start, textFormat(QTextFormats::Value));
        } else {
            QTextCharFormat error;
            markErrorAt(error, tr("Unknown value"), start, end - start);
            setFormat(start, end - start, error);
        }
    };

    switch (record.type) {
    case MugenExp:
        expect(K::LeftParen, nullptr);
        checkLogical();
        expect(K::RightParen, nullptr);
        break;
    case MugenExp2:
        expect(K::LeftParen, nullptr);
        checkLogical();
        expect(K::Comma, nullptr);
        checkLogical();
        expect(K::RightParen, nullptr);
        break;
    case MugenExp3:
        expect(K::LeftParen, nullptr);
        checkLogical();
        for (int i = 0; i < 2; ++i) {
            expect(K::Comma, nullptr);
            checkLogical();
        }
        expect(K::RightParen, nullptr);
        break;
    case MugenNilExp:
    case MugenExpOpt:
        if (token.kind == K::LeftParen) {
            consume();
            checkLogical();
            expect(K::RightParen, nullptr);
        }
        break;
    case MugenValue:
        value();
        break;
    case MugenValueEq:
        if (token.kind == K::Equal || token.kind == K::NotEqual)
            consume();
        else
            expect(K::Equal, nullptr);
        value();
        break;
    case MugenOpInt:
        expect(K::Equal, nullptr);
        integer();
        if (token.kind == K::Comma) {
            consume();
            comparison(K::Less);
            integer();
        }
        break;
    case MugenOpInt2:
        comparison(K::Less);
        integer();
        expect(K::Comma, nullptr);
        integer();
        break;
    case MugenOp2Int2:
        comparison(K::Less);
        integer();
        if (token.kind == K::Comma) {
            consume();
            if (isComparison(token.kind))
                consume();
            integer();
        }
        break;
    case MugenOpStr:
        if (token.kind == K::Equal || token.kind == K::NotEqual)
            consume();
        else
            expect(K::Less, nullptr);
        expect(K::String, &textFormat(QTextFormats::String));
        break;
    case MugenConst:
        if (properties->hasConstGroup(key)) {
            expect(K::LeftParen, nullptr);
            if (token.kind == K::Word) {
                const QString name = tokenString().toLower();
                if (properties->constNames(key).contains(name)) {
                    apply(token, textFormat(QTextFormats::Const));
                } else {
                    QTextCharFormat error;
                    markError(error, tr("Unknown constant '%1'").arg(name));
                    apply(token, error);
                }
                consume();
            } else {
                expect(K::Word, nullptr);
            }
            expect(K::RightParen, nullptr);
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Parameter lines

void QMugenSyntaxProcessor::checkParameter(const QMugenSyntaxProperties::ParamMap& params, const QString& owner)
{
    const int start = token.start;
    QString name;
    int column = 0;
    while (token.kind != K::End && token.kind != K::Equal) {
        name += tokenString().toLower();
        column += token.length;
        consume();
    }
    const int length = qMax(0, column - start);

    QString key;
    MugenParamInfo record;
    if (!properties || !properties->findParam(params, name, &key, &record)) {
        markIgnoredKey(name, start, length);
        consumeLine();
        return;
    }
    if (record.minVersion > version) {
        QTextCharFormat error;
        markErrorAt(error, tr("Parameter invalid for the M.U.G.E.N. version of the current project"), start, length);
        setFormat(start, length, error);
        return;
    }
    QTextCharFormat format = textFormat(QTextFormats::Keyword);
    if (!record.deprecated.isEmpty())
        markWarning(format, tr("Parameter deprecated in the M.U.G.E.N %1").arg(record.deprecated), start, length);
    setFormat(start, length, format);
    const bool action = (key == QLatin1String("value") && owner.startsWith(QLatin1String("ChangeAnim"), Qt::CaseInsensitive))
                        || (key == QLatin1String("anim")
                            && (owner.compare(QLatin1String("ChangeState"), Qt::CaseInsensitive) == 0
                                || owner.compare(QLatin1String("SelfState"), Qt::CaseInsensitive) == 0));
    const int equal = token.start;
    checkParameterValue(record);
    if (action)
        checkActionNumber(equal);
}

void QMugenSyntaxProcessor::checkActionNumber(int equal)
{
    if (!actionExists || !m_begin || m_begin + equal >= m_end || m_begin[equal] != QLatin1Char('='))
        return;
    // The engine runs a missing action as its stand pose and says so only
    // in its debug mode.
    int start = equal + 1;
    while (m_begin + start < m_end && isBlank(m_begin[start]))
        ++start;
    int end = start;
    while (m_begin + end < m_end && m_begin[end].isDigit())
        ++end;
    int after = end;
    while (m_begin + after < m_end && isBlank(m_begin[after]))
        ++after;
    const bool alone = m_begin + after >= m_end || m_begin[after] == QLatin1Char(';') || isLineEnd(m_begin[after])
                       || m_begin[after].isNull();
    if (end == start || !alone)
        return;
    bool ok = false;
    const int number = QString(m_begin + start, end - start).toInt(&ok);
    if (!ok || actionExists(number) || sectionMentions(QStringLiteral("animexist(%1)").arg(number)))
        return;
    QTextCharFormat warning = textFormat(QTextFormats::Number);
    markWarning(warning, tr("No action %1 in the animations: M.U.G.E.N. changes to invalid action %1").arg(number),
                start, end - start);
    setFormat(start, end - start, warning);
}

void QMugenSyntaxProcessor::checkEnumeratedWord(const MugenParamInfo& record)
{
    const QString text = tokenString().toLower();
    if (properties->matches(record.extra, text)) {
        expect(K::Word, &textFormat(QTextFormats::Value));
        return;
    }
    QTextCharFormat error;
    markError(error, tr("Unknown parameter value '%1'").arg(text));
    expect(K::Word, &error);
}

void QMugenSyntaxProcessor::rereadFrom(int column)
{
    cursor += column - position;
    position = column;
    atEnd = false;
    consume();
}

bool QMugenSyntaxProcessor::restIsEmpty() const
{
    const QChar* p = cursor;
    while (p && p < m_end && isBlank(*p))
        ++p;
    return !p || p >= m_end || p->isNull() || isLineEnd(*p) || *p == QLatin1Char(';');
}

bool QMugenSyntaxProcessor::checkPrefix(const MugenParamInfo& record, int valueColumn)
{
    // The current Word was read with trailing digits split off: "S" of S10,
    // "F" of F(var(1)), or a whole word such as Fifelse or Const720p.
    const QString word = tokenString();
    const QChar next = cursor && cursor < m_end ? *cursor : QChar();
    if (word.size() == 1 && (next.isDigit() || next == QLatin1Char('('))) {
        // A letter glued to a number or a parenthesis is a prefix.
        if (properties->matches(record.extra, word.toLower()))
            return false;
        QTextCharFormat error;
        markError(error, tr("Unknown prefix '%1'").arg(word));
        apply(token, error);
        consume();
        return true;
    }
    // Any other word is read again whole, so that triggers such as Const720p
    // keep their digits inside the expression.
    rereadFrom(valueColumn);
    const QString whole = tokenString().toLower();
    if (whole.size() < 2 || isTriggerOrRedirection(whole) || !properties->matches(record.extra, whole.left(1))
        || !isTriggerOrRedirection(whole.mid(1)))
        return false;
    // A prefix glued to a trigger name: Fifelse(...) is F and IfElse.
    MugenToken letter = token;
    letter.length = 1;
    apply(letter, textFormat(QTextFormats::Value));
    rereadFrom(token.start + 1);
    return true;
}

bool QMugenSyntaxProcessor::isTriggerOrRedirection(const QString& lower) const
{
    return isPlainRedirection(lower) || isRedirectionWithArgument(lower)
           || (properties && properties->findTrigger(lower, nullptr, nullptr));
}

void QMugenSyntaxProcessor::checkParameterValue(const MugenParamInfo& record)
{
    const int type = record.type;
    const bool prefixed = type == MugenStrExp || type == MugenStrExp2;
    digitsInWords = !prefixed;
    const MugenToken equal = token;
    const bool hadEqual = expect(K::Equal, nullptr);
    bool prefixChecked = false;
    if (prefixed) {
        digitsInWords = true;
        if (hadEqual && token.kind == K::Word)
            prefixChecked = checkPrefix(record, equal.start + 1);
    }
    valueMessageCount = blockMessages.size();
    valueStart = token.start;

    const QTextCharFormat* numberFormat = &textFormat(QTextFormats::Number);
    auto integer = [&]() { expect(K::Integer, numberFormat); };
    auto number = [&]() { expect(token.kind == K::Float ? K::Float : K::Integer, numberFormat); };
    auto expression = [&]() { checkExpression(); };
    // A missing separator or part ends the value with one mark over it.
    auto sep = [&](int count) {
        if (token.kind != K::Comma) {
            reportMissingValues(count);
            return false;
        }
        consume();
        if (token.kind == K::End) {
            reportMissingValues(count);
            return false;
        }
        return true;
    };
    auto optional = [&]() {
        if (token.kind != K::Comma)
            return false;
        consume();
        return true;
    };
    auto prefixWord = [&]() {
        if (!prefixChecked && token.kind == K::Word && properties->matches(record.extra, tokenString().toLower())) {
            apply(token, textFormat(QTextFormats::Value));
            consume();
        }
    };

    switch (type) {
    case MugenInt:
        integer();
        break;
    case MugenInt2:
        integer();
        if (sep(2))
            integer();
        break;
    case MugenInt3:
        integer();
        if (sep(3)) {
            integer();
            if (sep(3))
                integer();
        }
        break;
    case MugenIntN: {
        integer();
        // Reads one more value after each comma, up to the largest count.
        const int max = record.extra.toInt();
        for (int read = 1; read < max && token.kind == K::Comma; ++read) {
            consume();
            integer();
        }
        break;
    }
    case MugenIntFloat3:
        integer();
        if (sep(3)) {
            number();
            if (sep(3))
                number();
        }
        break;
    case MugenIntFloat3Opt:
        integer();
        if (optional()) {
            number();
            if (optional())
                number();
        }
        break;
    case MugenFloat:
        number();
        break;
    case MugenFloat2:
        number();
        if (sep(2))
            number();
        break;
    case MugenFloat2Opt:
        number();
        if (optional())
            number();
        break;
    case MugenFloat3:
        number();
        if (sep(3)) {
            number();
            if (sep(3))
                number();
        }
        break;
    case MugenExp:
        expression();
        break;
    case MugenExp2:
        expression();
        if (sep(2))
            expression();
        break;
    case MugenExp2Value:
        expression();
        if (sep(3)) {
            expression();
            if (sep(3))
                checkEnumeratedWord(record);
        }
        break;
    case MugenExp3:
        expression();
        if (sep(3)) {
            expression();
            if (sep(3))
                expression();
        }
        break;
    case MugenExp4:
        expression();
        if (sep(4)) {
            expression();
            if (sep(4)) {
                expression();
                if (sep(4))
                    expression();
            }
        }
        break;
    case MugenExpN:
        expression();
        while (token.kind == K::Comma) {
            consume();
            expression();
        }
        break;
    case MugenExp2Opt:
        expression();
        if (optional())
            expression();
        break;
    case MugenExp3Nil:
        if (token.kind == K::Integer && tokenString().toInt() == -1) {
            integer();
        } else {
            expression();
            if (sep(3)) {
                expression();
                if (sep(3))
                    expression();
            }
        }
        break;
    case MugenString:
        if (token.kind != K::String && token.kind != K::End) {
            // name = 401: the engine takes the text as it stands.
            markRestOfLine(false, tr("Text without quotes: M.U.G.E.N. reads it as it stands"));
            break;
        }
        expect(K::String, &textFormat(QTextFormats::String));
        break;
    case MugenStrExp:
        prefixWord();
        expression();
        break;
    case MugenStrExp2:
        prefixWord();
        // -1 alone stands for "no sound".
        if (!prefixChecked && token.kind == K::Integer && tokenString() == QLatin1String("-1") && restIsEmpty()) {
            integer();
            break;
        }
        expression();
        if (sep(2))
            expression();
        break;
    case MugenExpStr:
        expression();
        if (optional())
            checkEnumeratedWord(record);
        break;
    case MugenExpStrExp2:
        break;
    case MugenValue: {
        QString text;
        const int start = token.start;
        int end = token.start;
        while (token.kind != K::End) {
            text += tokenString().toLower();
            end = token.start + token.length;
            consume();
        }
        const QString signLast = text.size() > 1 && (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-'))
                                     ? text.mid(1) + text.at(0)
                                     : QString();
        if (properties->matches(record.extra, text)) {
            setFormat(start, end - start, textFormat(QTextFormats::Value));
        } else if (!signLast.isEmpty() && properties->matches(record.extra, signLast)) {
            // +MAFD loads, but the sign counts only after the flags.
            QTextCharFormat warning;
            markWarning(warning, tr("The sign goes after the flags (%1): M.U.G.E.N. passes over it in front").arg(signLast.toUpper()),
                        start, end - start);
            setFormat(start, end - start, warning);
        } else {
            QTextCharFormat error;
            markErrorAt(error, tr("Unknown parameter value '%1'").arg(text), start, end - start);
            setFormat(start, end - start, error);
        }
        break;
    }
    case MugenUnknownType:
        consumeLine();
        break;
    default:
        break;
    }
    digitsInWords = true;
    m_valueRead = true;
}

// ---------------------------------------------------------------------------
// Blocks

namespace {

// Block states of the sections; see the header table in checkHeader.
enum BlockState {
    NoSection = -1,
    Working = 0,
    Remap = 1,
    Defaults = 2,
    Command = 3,
    Statedef = 4,
    Data = 5,
    Size = 6,
    Velocity = 7,
    Movement = 8,
    Quotes = 9,
    Action = 10,
    Info = 11,
    Files = 12,
    PaletteKeymap = 13,
    Arcade = 14,
    State = 15,
    Camera = 16,
    PlayerInfo = 17,
    Bound = 18,
    Scaling = 19,
    StageInfo = 20,
    Shadow = 21,
    Reflection = 22,
    Music = 23,
    BgDef = 24,
    Bg = 25,
    BgCtrlDef = 26,
    BgCtrl = 27,
    FntV2 = 28,
    Def = 29,
    SceneDef = 30,
    Scene = 31,
    NothingSelected = 32,
    FirstStateController = 33,
    FirstBgController = 200,
    FirstBgControl = 210,
    FirstFntDef = 250
};

bool isStateSection(int state)
{
    return state == State || (state >= FirstStateController && state < FirstBgController);
}

// Sections some of whose marks rest on their other lines: a controller's
// (its trigger1, its type, its parameters) and a command's (its name).
bool linesDependOnEachOther(int state)
{
    return state == Command || state == NothingSelected || isStateSection(state);
}

// The fold level of a line after the one whose data is given.
int foldLevelAfter(const QTextEditorBlockData* before, bool header, bool closes, bool nextIsState, int state)
{
    if (!before)
        return 0;
    if (header && !before->closesSection)
        return before->foldLevel - 1;
    if (before->headerLine)
        return before->foldLevel + 1;
    if (closes && !before->closesSection) {
        if (isStateSection(state))
            return before->foldLevel - (nextIsState ? 1 : 2);
        return before->foldLevel - (nextIsState ? 0 : 1);
    }
    return before->foldLevel;
}

} // namespace

void QMugenSyntaxProcessor::highlightBlock(const QString& text)
{
    QSyntaxProcessor::highlightBlock(text);
    auto* data = static_cast<QTextEditorBlockData*>(currentBlockUserData());
    const int previous = previousBlockState();
    const TextLineFacts facts = MugenLineFacts::read(text);
    const TextLineFacts before = data ? data->facts : TextLineFacts();
    if (data)
        data->facts = facts;
    followSection(facts);
    int state = Working;
    bool header = false;
    m_stopped = false;
    m_endReported = false;
    m_previous = K::End;
    m_valueRead = false;
    expressionMode = false;
    digitsInWords = true;

    if (!text.isEmpty()) {
        beginText(text);
        consume();
        header = token.kind == K::LeftBracket;
        // A "type" line selects a controller only where one may stand; in
        // the other sections it is a key like any other.
        const bool typeSelects = previous == NoSection || previous == State || previous == Bg
                                 || previous == BgCtrl || previous == Def || previous >= NothingSelected;
        if (header) {
            const int start = token.start;
            checkHeader(state);
            const int length = token.start - start;
            // The engine reads a header up to its "]".
            if (!m_stopped && token.kind != K::End)
                markRestOfLine(false, tr("M.U.G.E.N. ignores the text after the header"));
            if (state == State || state == Command) {
                checkStateHeader(previous, state, start, length);
                if (data)
                    data->setSectionDigest(sectionFacts().digest);
            }
        } else if (token.kind != K::End) {
            if (tokenIs("type") && typeSelects)
                checkTypeLine(previous, state);
            else
                checkLine(previous);
            checkSurplus();
        }
    }

    if (data) {
        data->setMessages(blockMessages, errorTally());
        data->setParentheses(blockParentheses);
    }
    // Emptied, keeping the room they grew to for the next line.
    blockMessages.clear();
    blockParentheses.clear();

    if (state == Working)
        state = previous;
    setCurrentBlockState(state);
    foldLine(data, facts, header, state);

    // A blank or comment line that comes or goes changes nothing the other
    // lines read; any other change may change their marks.
    if (before != facts && !(before.kind == TextLineFacts::Unread && facts.kind == TextLineFacts::Blank)
        && linesDependOnEachOther(previous))
        noteRecheck(currentBlock().position());
}

void QMugenSyntaxProcessor::checkSurplus()
{
    if (token.kind == K::End || m_stopped)
        return;
    // The engine refuses a key given more values than it takes.
    if (m_valueRead && token.kind == K::Comma)
        markRestOfLine(true, tr("Too many values: M.U.G.E.N. takes fewer here"));
    else if (token.kind == K::Unknown && tokenText[0] == FullWidthBlank)
        markRestOfLine(true, tr("Full-width blank after the value: M.U.G.E.N. cannot read it"));
    else
        markRestOfLine(true, tr("Syntax error - code ends before line"));
}

void QMugenSyntaxProcessor::markRestOfLine(bool isError, const QString& text)
{
    const int start = token.start;
    int length = 0;
    while (token.kind != K::End) {
        length += token.length;
        consume();
    }
    QTextCharFormat format;
    if (isError)
        markErrorAt(format, text, start, length);
    else
        markWarning(format, text, start, length);
    setFormat(start, length, format);
}

void QMugenSyntaxProcessor::checkHeader(int& state)
{
    const int start = token.start;
    QTextCharFormat format = textFormat(QTextFormats::Block);
    auto toBracket = [this]() {
        while (token.kind != K::RightBracket && token.kind != K::End)
            consume();
    };

    consume();
    bool set = false;
    if (token.kind == K::Word) {
        struct Plain
        {
            const char* word;
            int state;
        };
        static const Plain plain[] = {
            {"command", Command},       {"data", Data},          {"size", Size},
            {"velocity", Velocity},     {"movement", Movement},  {"info", Info},
            {"files", Files},           {"arcade", Arcade},      {"remap", Remap},
            {"defaults", Defaults},     {"camera", Camera},      {"playerinfo", PlayerInfo},
            {"bound", Bound},           {"scaling", Scaling},    {"stageinfo", StageInfo},
            {"shadow", Shadow},         {"reflection", Reflection}, {"music", Music},
            {"bgdef", BgDef},           {"scenedef", SceneDef},  {"def", Def},
        };
        static const QRegularExpression quotes(QStringLiteral("^([a-z]{2,2}.)?quotes$"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QString word = tokenString();
        auto is = [&](const char* w) { return equalsIgnoringCase(word, w); };
        if (is("begin")) {
            consume();
            if (token.kind == K::Word && tokenIs("action")) {
                consume();
                if (token.kind == K::Integer) {
                    state = Action;
                    set = true;
                }
            }
        } else if (is("state")) {
            state = State;
            set = true;
            toBracket();
        } else if (is("statedef")) {
            consume();
            if (token.kind == K::Integer) {
                // The engine reads the number and passes over any name after
                // it ([Statedef 200, Punch], [Statedef 1310 - Hit ground]).
                state = Statedef;
                set = true;
                toBracket();
            }
        } else if (is("palette")) {
            consume();
            if (token.kind == K::Word && tokenIs("keymap")) {
                state = PaletteKeymap;
                set = true;
            }
        } else if (is("bg") || is("bgctrl") || is("bgctrldef")) {
            state = is("bg") ? Bg : is("bgctrl") ? BgCtrl : BgCtrlDef;
            set = true;
            toBracket();
        } else if (is("scene")) {
            consume();
            if (token.kind != K::RightBracket)
                consume();
            state = Scene;
            set = true;
        } else if (is("fnt")) {
            consume();
            if (token.kind == K::Word && tokenIs("v2")) {
                state = FntV2;
                set = true;
                consume();
            }
        } else {
            for (const Plain& entry : plain) {
                if (is(entry.word)) {
                    state = entry.state;
                    set = true;
                    break;
                }
            }
            if (!set && quotes.match(word).hasMatch()) {
                state = Quotes;
                set = true;
            }
        }
        if (token.kind != K::RightBracket && token.kind != K::End)
            consume();
    }
    if (set && token.kind == K::End)
        markWarning(format, tr("Header without ']': M.U.G.E.N. reads it all the same"), start,
                    token.start - start);
    else if (token.kind != K::RightBracket || !set)
        markError(format, tr("Invalid block"));
    setFormat(start, token.start + token.length - start, format);
    consume();
}

void QMugenSyntaxProcessor::checkTypeLine(int previous, int& state)
{
    const bool selected = previous >= FirstStateController && previous < FirstBgController;
    if (selected || previous == NothingSelected) {
        // A second type line: the engine keeps the controller of the first.
        if (selected)
            markRestOfLine(false, tr("Second type line: M.U.G.E.N. uses the first, %1").arg(sectionFacts().firstType));
        else
            consumeLine();
        return;
    }
    expect(K::Word, &textFormat(QTextFormats::Keyword));
    expect(K::Equal, nullptr);
    const QString name = tokenString().toLower();

    const QMugenSyntaxProperties::ControllerList* list = nullptr;
    int first = 0;
    int capacity = 0;
    switch (properties ? previous : Working) {
    case State:
        list = &properties->stateControllers;
        first = FirstStateController;
        capacity = QMugenSyntaxProperties::maxStateControllers;
        break;
    case BgCtrl:
        list = &properties->bgControls;
        first = FirstBgControl;
        capacity = QMugenSyntaxProperties::maxBgControls;
        break;
    case Bg:
        list = &properties->bgControllers;
        first = FirstBgController;
        capacity = QMugenSyntaxProperties::maxBgControllers;
        break;
    case Def:
        list = &properties->fntDefs;
        first = FirstFntDef;
        capacity = INT_MAX - FirstFntDef;
        break;
    default:
        break;
    }
    if (list && properties) {
        const int index = QMugenSyntaxProperties::controllerIndex(*list, name);
        const MugenControllerInfo* info = QMugenSyntaxProperties::controllerAt(*list, index);
        if (info && index < capacity) {
            if (previous == State) {
                if (info->minVersion > version) {
                    QTextCharFormat error;
                    markError(error, tr("Controller invalid for the M.U.G.E.N. version of the current project"));
                    apply(token, error);
                    consumeLine();
                    state = NothingSelected;
                    return;
                }
                QTextCharFormat format = textFormat(QTextFormats::Controller);
                if (!info->deprecated.isEmpty())
                    markWarning(format, tr("State controller deprecated in the M.U.G.E.N %1").arg(info->deprecated),
                                token.start, token.length);
                expect(K::Word, &format);
            } else {
                expect(K::Word, &textFormat(QTextFormats::Controller));
            }
            state = first + index;
            return;
        }
    }
    if (previous == State) {
        if (token.kind == K::End) {
            expect(K::Word, nullptr);
        } else {
            QTextCharFormat error;
            markError(error, tr("Not a valid controller type: %1").arg(name));
            apply(token, error);
            consumeLine();
        }
        state = NothingSelected;
        return;
    }
    const char* message = previous == Def      ? QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'Def' type")
                          : previous == Bg     ? QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'BG' type")
                          : previous == BgCtrl ? QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'BG Ctrl' type")
                                               : QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'State' type");
    QTextCharFormat error;
    markError(error, tr(message));
    apply(token, error);
    state = NothingSelected;
}

void QMugenSyntaxProcessor::checkLine(int previous)
{
    if (!properties)
        return;
    if (previous != NoSection && previous != Working && previous != Action && previous != NothingSelected
        && !lineHasEqual()) {
        // The engine reads key lines only: "-----" or ":D" are passed over.
        markRestOfLine(false, tr("A line without '=': M.U.G.E.N. ignores it"));
        return;
    }
    // Sections whose keys come from the vocabulary, with the name their
    // messages give them.
    struct Table
    {
        int state;
        QMugenSyntaxProperties::ParamMap QMugenSyntaxProperties::*params;
        const char* owner;
    };
    static const Table tables[] = {
        {Data, &QMugenSyntaxProperties::dataParams, "Data"},
        {Size, &QMugenSyntaxProperties::sizeParams, "Size"},
        {Velocity, &QMugenSyntaxProperties::velocityParams, "Velocity"},
        {Movement, &QMugenSyntaxProperties::movementParams, "Movement"},
        {Files, &QMugenSyntaxProperties::filesParams, "Files"},
        {Arcade, &QMugenSyntaxProperties::arcadeParams, "Arcade"},
        {Camera, &QMugenSyntaxProperties::cameraParams, "Camera"},
        {PlayerInfo, &QMugenSyntaxProperties::playerInfoParams, "PlayerInfo"},
        {Bound, &QMugenSyntaxProperties::boundParams, "Bound"},
        {Scaling, &QMugenSyntaxProperties::scalingParams, "Scaling"},
        {StageInfo, &QMugenSyntaxProperties::stageInfoParams, "StageInfo"},
        {Shadow, &QMugenSyntaxProperties::shadowParams, "Shadow"},
        {Reflection, &QMugenSyntaxProperties::reflectionParams, "Reflection"},
        {Music, &QMugenSyntaxProperties::musicParams, "Music"},
        {BgDef, &QMugenSyntaxProperties::bgDefParams, "BGDef"},
        {BgCtrlDef, &QMugenSyntaxProperties::bgControlDefParams, "BGCtrlDef"},
        {FntV2, &QMugenSyntaxProperties::fntParams, "FNT v2"},
        {SceneDef, &QMugenSyntaxProperties::sceneDefParams, "SceneDef"},
        {Scene, &QMugenSyntaxProperties::sceneParams, "Scene"},
    };
    for (const Table& table : tables) {
        if (table.state == previous) {
            checkParameter(properties->*table.params, QLatin1String(table.owner));
            return;
        }
    }
    switch (previous) {
    case Working:
    case BgCtrl:
    case Def:
        return;
    case Remap:
    case Defaults:
    case Command:
    case Statedef:
    case Info:
    case PaletteKeymap:
        checkKeyRules(previous);
        return;
    case Quotes:
        checkQuotes();
        return;
    case Action:
        checkAnimation();
        return;
    default:
        checkControllerLine(previous);
        return;
    }
}

// ---------------------------------------------------------------------------
// Section line rules

void QMugenSyntaxProcessor::checkLetterValue(const char* letters, const char* message)
{
    if (token.kind == K::Word) {
        const QString text = tokenString().toLower();
        const bool known = isOneOf(text, letters);
        QTextCharFormat format = textFormat(QTextFormats::Value);
        if (!known) {
            format = QTextCharFormat();
            const QString text = tr(message);
            markError(format, text.contains(QLatin1String("%1")) ? text.arg(tokenString()) : text);
        }
        apply(token, format);
        consume();
        return;
    }
    expect(K::Word, &textFormat(QTextFormats::Value));
}

void QMugenSyntaxProcessor::checkKeyRules(int previous)
{
    // Each key list is a run of NUL-separated words ending in an empty one.
    struct KeySet
    {
        int state;
        const char* keys;
    };
    static const KeySet sets[] = {
        {Remap, "x\0y\0z\0a\0b\0c\0s\0"},
        {Defaults, "command.time\0command.buffer.time\0"},
        {Command, "name\0command\0time\0buffer.time\0"},
        {Statedef, stateDefKeys},
        {Info, "name\0displayname\0author\0localcoord\0versiondate\0pal.defaults\0mugenversion\0"},
        {PaletteKeymap, "x\0y\0z\0a\0b\0c\0x2\0y2\0z2\0a2\0b2\0c2\0"},
    };
    const KeySet* set = nullptr;
    for (const KeySet& entry : sets) {
        if (entry.state == previous)
            set = &entry;
    }
    if (!set)
        return;

    QString key;
    bool known = false;
    if (token.kind == K::Word) {
        key = tokenString().toLower();
        known = isOneOf(key, set->keys);
    }
    if (token.kind == K::Word && !known) {
        // One mark for a misspelt key: the engine passes over its line.
        markIgnoredKey(key, token.start, token.length);
        consumeLine();
        return;
    }
    expect(K::Word, &textFormat(QTextFormats::Keyword));
    const int equal = token.start;
    expect(K::Equal, nullptr);
    // Sections whose keys share one value rule check the value after a line
    // that does not start with a key too.
    if (!known && previous != Remap && previous != Defaults && previous != PaletteKeymap)
        return;

    const QTextCharFormat* number = &textFormat(QTextFormats::Number);
    auto integer = [&]() { expect(K::Integer, number); };
    auto is = [&](const char* k) { return key == QLatin1String(k); };
    // A value the engine reads, but not as the author likely meant: one
    // warning over it, and the line is done.
    auto warnValue = [&](const QString& text) { markRestOfLine(false, text); };
    // Command times: a whole number alone, else a warning.
    auto time = [&]() {
        if (token.kind == K::Integer && restIsEmpty())
            integer();
        else
            warnValue(tr("Not a number: M.U.G.E.N. reads only the digits it begins with"));
    };
    switch (previous) {
    case Remap:
        checkLetterValue("x\0y\0z\0a\0b\0c\0s\0", QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'Remap' value"));
        break;
    case Defaults:
        time();
        break;
    case PaletteKeymap:
        integer();
        break;
    case Command:
        if (is("name"))
            expect(K::String, &textFormat(QTextFormats::String));
        else if (is("command"))
            checkCommandKeys();
        else
            time();
        break;
    case Statedef:
        if (is("type"))
            checkLetterValue("s\0c\0a\0l\0u\0", QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Invalid state type: %1"));
        else if (is("movetype"))
            checkLetterValue("a\0i\0h\0u\0", QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'StateDef movetype' value"));
        else if (is("physics"))
            checkLetterValue("s\0c\0a\0n\0u\0", QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'StateDef physics' value"));
        else if (is("velset")) {
            // The engine takes a missing second value as 0.
            checkExpression();
            if (token.kind == K::Comma) {
                consume();
                checkExpression();
            }
        } else {
            checkExpression();
            if (is("anim"))
                checkActionNumber(equal);
        }
        break;
    case Info:
        if (is("name") || is("displayname") || is("author")) {
            expect(K::String, &textFormat(QTextFormats::String));
        } else if (is("localcoord")) {
            if (token.kind == K::Integer && restIsEmpty()) {
                warnValue(tr("One value: M.U.G.E.N. reads localcoord as width, height"));
                return;
            }
            integer();
            expect(K::Comma, nullptr);
            integer();
        } else if (is("versiondate")) {
            if (token.kind == K::Integer && restIsEmpty()) {
                warnValue(tr("One number: M.U.G.E.N. reads a version date as MM,DD,YYYY"));
                return;
            }
            integer();
            for (int i = 0; i < 2; ++i) {
                expect(token.kind == K::Comma ? K::Comma : K::Slash, nullptr);
                integer();
            }
        } else if (is("pal.defaults")) {
            integer();
            while (token.kind == K::Comma) {
                consume();
                integer();
            }
        } else if (is("mugenversion")) {
            if (token.kind == K::End) {
                warnValue(tr("No version: M.U.G.E.N. loads the character in pre-1.0 compatible mode"));
                return;
            }
            if (token.kind == K::Float) {
                expect(K::Float, number);
            } else {
                integer();
                expect(K::Comma, nullptr);
                integer();
                expect(K::Comma, nullptr);
                integer();
            }
        }
        break;
    default:
        break;
    }
    m_valueRead = true;
}

void QMugenSyntaxProcessor::checkQuotes()
{
    static const QRegularExpression victory(QStringLiteral("^victory[0-9]{1,2}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (token.kind == K::Word && !victory.match(tokenString()).hasMatch()) {
        markIgnoredKey(tokenString().toLower(), token.start, token.length);
        consumeLine();
        return;
    }
    QTextCharFormat format = textFormat(QTextFormats::Keyword);
    expect(K::Word, &format);
    expect(K::Equal, nullptr);
    expect(K::String, &textFormat(QTextFormats::String));
}

void QMugenSyntaxProcessor::checkAnimation()
{
    const QTextCharFormat* number = &textFormat(QTextFormats::Number);
    const QTextCharFormat& keyword = textFormat(QTextFormats::Keyword);
    auto integer = [&]() { expect(K::Integer, number); };
    auto comma = [&]() { expect(K::Comma, nullptr); };

    if (token.kind == K::Word) {
        if (tokenIs("clsn2default") || tokenIs("clsn1default")) {
            apply(token, keyword);
            consume();
            expect(K::Colon, nullptr);
            integer();
        } else if (tokenIs("clsn2") || tokenIs("clsn1")) {
            apply(token, keyword);
            consume();
            if (token.kind != K::LeftBracket) {
                expect(K::Colon, nullptr);
                integer();
            } else {
                consume();
                integer();
                expect(K::RightBracket, nullptr);
                expect(K::Equal, nullptr);
                integer();
                for (int i = 0; i < 3; ++i) {
                    comma();
                    integer();
                }
            }
        } else if (tokenIs("loopstart")) {
            apply(token, keyword);
            consume();
        } else if (tokenIs("interpolate")) {
            apply(token, keyword);
            consume();
            if (tokenIs("offset") || tokenIs("blend") || tokenIs("scale") || tokenIs("angle")) {
                apply(token, keyword);
            } else {
                QTextCharFormat error;
                markError(error, tr("Unknown interpolation"));
                apply(token, error);
            }
            consume();
        }
        return;
    }
    if (token.kind != K::Integer)
        return;

    integer();
    for (int i = 0; i < 4; ++i) {
        comma();
        integer();
    }
    if (token.kind != K::Comma)
        return;
    consume();
    if (token.kind == K::Word) {
        if (tokenIs("h") || tokenIs("v") || tokenIs("hv") || tokenIs("vh")) {
            apply(token, textFormat(QTextFormats::Value));
        } else {
            QTextCharFormat error;
            markError(error, tr("Unknown flip type"));
            apply(token, error);
        }
        consume();
    }
    if (token.kind != K::Comma)
        return;
    consume();
    if (token.kind == K::Word) {
        static const QRegularExpression additive(QStringLiteral("^as[0-9]{1,3}d[0-9]{1,3}$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (tokenIs("a") || tokenIs("a1") || tokenIs("s") || additive.match(tokenString()).hasMatch()) {
            apply(token, textFormat(QTextFormats::Value));
        } else {
            QTextCharFormat error;
            markError(error, tr("Unknown transparency"));
            apply(token, error);
        }
        consume();
    }
    for (int i = 0; i < 3 && token.kind == K::Comma; ++i) {
        consume();
        if (token.kind == K::Integer || token.kind == K::Float) {
            apply(token, *number);
            consume();
        }
    }
}

void QMugenSyntaxProcessor::checkControllerLine(int previous)
{
    const int s = previous;
    // The engine reads these two also before the section's "type" line.
    if ((s == State || (s >= FirstStateController && s < FirstBgController))
        && (tokenIs("ignorehitpause") || tokenIs("persistent"))) {
        expect(K::Word, &textFormat(QTextFormats::Keyword));
        expect(K::Equal, nullptr);
        checkExpression();
        m_valueRead = true;
        return;
    }
    const QTextCharFormat* number = &textFormat(QTextFormats::Number);
    if (s >= FirstBgControl && s < FirstFntDef && (tokenIs("time") || tokenIs("ctrlid"))) {
        const int more = tokenIs("time") ? 2 : 1;
        expect(K::Word, &textFormat(QTextFormats::Keyword));
        expect(K::Equal, nullptr);
        expect(K::Integer, number);
        for (int i = 0; i < more && token.kind == K::Comma; ++i) {
            consume();
            expect(K::Integer, number);
        }
        m_valueRead = true;
        return;
    }
    if (token.kind != K::Word || !properties)
        return;

    auto parameter = [this](const QMugenSyntaxProperties::ControllerList& list, int index) {
        if (const MugenControllerInfo* info = QMugenSyntaxProperties::controllerAt(list, index))
            checkParameter(info->params, info->name);
    };
    if (s >= FirstFntDef) {
        parameter(properties->fntDefs, s - FirstFntDef);
    } else if (s >= FirstBgControl) {
        parameter(properties->bgControls, s - FirstBgControl);
    } else if (s >= FirstBgController) {
        parameter(properties->bgControllers, s - FirstBgController);
    } else {
        static const QRegularExpression trigger(QStringLiteral("^trigger([0-9]{1,2})$"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (tokenIs("triggerall") || trigger.match(tokenString()).hasMatch()) {
            const SectionFacts& facts = sectionFacts();
            QTextCharFormat keyword = textFormat(QTextFormats::Keyword);
            // The engine wants a trigger1 in every controller: marked on its
            // first trigger line, or on the header when there is none.
            if (!facts.trigger1 && facts.firstTrigger == facts.lineIndex)
                markError(keyword, tr("Need at least one trigger: trigger1 is missing"));
            expect(K::Word, &keyword);
            expect(K::Equal, nullptr);
            checkExpression();
        } else if (s == NothingSelected) {
            // The controller's type was refused once; its lines are passed over.
            consumeLine();
        } else if (s > NothingSelected) {
            const MugenControllerInfo* info =
                QMugenSyntaxProperties::controllerAt(properties->stateControllers, s - FirstStateController);
            if (!info)
                return;
            if (info->name == QLatin1String("null"))
                consumeLine();
            else
                checkParameter(info->params, info->name);
        }
    }
}

// ---------------------------------------------------------------------------
// Sections whose lines depend on each other

namespace {

TextLineFacts::Kind kindIn(const QTextEditorBlockData* data)
{
    return data ? TextLineFacts::Kind(data->facts.kind) : TextLineFacts::Unread;
}

} // namespace

quint32 QMugenSyntaxProcessor::textRevision(int editsAhead) const
{
    const QTextDocument* doc = document();
    return doc ? quint32(doc->revision() + editsAhead) * 31u + quint32(doc->characterCount()) : 0;
}

TextLineFacts QMugenSyntaxProcessor::factsOf(QTextBlock block)
{
    QTextEditorBlockData* data = QTextEditorBlockData::of(block);
    if (data && data->facts.kind != TextLineFacts::Unread)
        return data->facts;
    // A line the check has not reached yet is read once, and keeps what was read.
    const TextLineFacts facts = MugenLineFacts::read(block.text());
    if (!data) {
        data = new QTextEditorBlockData;
        block.setUserData(data);
    }
    data->facts = facts;
    return facts;
}

bool QMugenSyntaxProcessor::SectionFacts::hasKey(const QString& key) const
{
    return std::binary_search(keys.cbegin(), keys.cend(), MugenLineFacts::keyHash(key));
}

QMugenSyntaxProcessor::SectionFacts QMugenSyntaxProcessor::gatherSection(QTextBlock header)
{
    SectionFacts facts;
    facts.revision = textRevision();
    facts.header = header;
    quint32 digest = 17;
    int index = 0;
    QTextBlock line = header.next();
    for (; line.isValid(); line = line.next()) {
        ++index;
        const TextLineFacts read = factsOf(line);
        if (read.kind == TextLineFacts::Header)
            break;
        if (read.kind != TextLineFacts::Entry)
            continue;
        digest = ((digest * 31u + read.key) * 31u + read.flags) * 31u + read.detail;
        if (read.has(TextLineFacts::Trigger)) {
            if (!facts.anyTrigger)
                facts.firstTrigger = index;
            facts.anyTrigger = true;
            facts.trigger1 = facts.trigger1 || read.has(TextLineFacts::Trigger1);
        } else if (read.has(TextLineFacts::Type)) {
            if (facts.typeLines == 0)
                facts.firstType = MugenLineFacts::typeOf(line.text());
            else if (facts.typeLines == 1)
                facts.secondType = index;
            ++facts.typeLines;
        }
        facts.keys.append(read.key);
    }
    std::sort(facts.keys.begin(), facts.keys.end());
    facts.keys.erase(std::unique(facts.keys.begin(), facts.keys.end()), facts.keys.end());
    facts.end = line;
    facts.digest = digest;
    return facts;
}

void QMugenSyntaxProcessor::followSection(const TextLineFacts& facts)
{
    // While one check goes from line to line, the facts read for a line
    // hold for the next one of the same section.
    const QTextBlock current = currentBlock();
    if (facts.kind != TextLineFacts::Header && current.previous() == m_facts.line
        && m_facts.revision == textRevision()) {
        m_facts.line = current;
        ++m_facts.lineIndex;
    }
}

const QMugenSyntaxProcessor::SectionFacts& QMugenSyntaxProcessor::sectionFacts()
{
    const QTextBlock current = currentBlock();
    if (m_facts.revision == textRevision() && current == m_facts.line)
        return m_facts;
    QTextBlock header = current;
    int index = 0;
    if (factsOf(current).kind != TextLineFacts::Header) {
        while (header.previous().isValid()) {
            header = header.previous();
            ++index;
            if (factsOf(header).kind == TextLineFacts::Header)
                break;
        }
    }
    m_facts = gatherSection(header);
    m_facts.line = current;
    m_facts.lineIndex = index;
    return m_facts;
}

void QMugenSyntaxProcessor::foldLine(QTextEditorBlockData* data, const TextLineFacts& facts, bool header, int state)
{
    const QTextBlock block = currentBlock();
    bool closes = header;
    bool nextIsState = header && state == State;
    if (facts.kind == TextLineFacts::Blank) {
        // A run of blank and comment lines takes the answer of the line
        // after it, kept there once that line has been checked; until then
        // the check settles the run when it gets there.
        const QTextEditorBlockData* after = QTextEditorBlockData::of(block.next());
        const TextLineFacts::Kind next = kindIn(after);
        if (next == TextLineFacts::Header || next == TextLineFacts::Blank) {
            closes = after->closesSection;
            nextIsState = after->nextIsState;
        }
    }
    const QTextBlock previous = block.previous();
    QTextEditorBlockData* before = QTextEditorBlockData::of(previous);
    const bool answer = header || facts.kind == TextLineFacts::Blank;
    if (kindIn(before) == TextLineFacts::Blank
        && (before->closesSection != (answer && closes) || before->nextIsState != (answer && nextIsState)))
        settleRun(previous, answer && closes, answer && nextIsState);
    if (data) {
        data->headerLine = header;
        data->closesSection = closes;
        data->nextIsState = nextIsState;
    }
    setFoldLevel(data, foldLevelAfter(before, header, closes, nextIsState, state));
}

void QMugenSyntaxProcessor::settleRun(QTextBlock last, bool closes, bool nextIsState)
{
    // Every line of the run gets the answer; their levels follow it, from
    // the first line of the run on.
    QTextBlock first = last;
    for (QTextBlock line = last; kindIn(QTextEditorBlockData::of(line)) == TextLineFacts::Blank;
         line = line.previous()) {
        QTextEditorBlockData* data = QTextEditorBlockData::of(line);
        data->closesSection = closes;
        data->nextIsState = nextIsState;
        first = line;
    }
    for (QTextBlock line = first;; line = line.next()) {
        setFoldLevel(QTextEditorBlockData::of(line), foldLevelAfter(QTextEditorBlockData::of(line.previous()), false,
                                                                  closes, nextIsState, line.userState()));
        if (line == last)
            break;
    }
}

bool QMugenSyntaxProcessor::previousLineHasKey(const char* keys)
{
    for (QTextBlock block = currentBlock().previous(); block.isValid(); block = block.previous()) {
        const TextLineFacts::Kind kind = TextLineFacts::Kind(factsOf(block).kind);
        if (kind == TextLineFacts::Blank)
            continue;
        if (kind == TextLineFacts::Header)
            return false;
        const QString text = block.text();
        return isOneOf(MugenLineFacts::keyAt(text, MugenLineFacts::firstColumn(text)), keys);
    }
    return false;
}

void QMugenSyntaxProcessor::markIgnoredKey(const QString& key, int start, int length)
{
    const int previous = previousBlockState();
    const bool controller = previous >= FirstStateController && previous < FirstBgController;
    if (controller) {
        // Lines after a second type line belong to a controller whose header
        // went missing; that line carries the one mark.
        const SectionFacts& facts = sectionFacts();
        if (facts.secondType >= 0 && facts.lineIndex > facts.secondType)
            return;
    }
    QTextCharFormat warning;
    if (!controller && previous != State && previous != Statedef && isOneOf(key, stateDefKeys)) {
        // A statedef's lines whose header went missing: one mark on the first.
        if (previousLineHasKey(stateDefKeys))
            return;
        markWarning(warning, tr("No [Statedef] header above: M.U.G.E.N. ignores '%1' here").arg(key), start, length);
    } else {
        markWarning(warning, tr("M.U.G.E.N. ignores '%1'").arg(key), start, length);
    }
    setFormat(start, length, warning);
}

void QMugenSyntaxProcessor::checkStateHeader(int previous, int state, int start, int length)
{
    if (!checkErrors)
        return;
    const SectionFacts& facts = sectionFacts();
    QTextCharFormat format = textFormat(QTextFormats::Block);
    auto error = [&](const QString& text) {
        markErrorAt(format, text, start, length);
        setFormat(start, length, format);
    };
    if (state == Command) {
        if (!facts.hasKey(QStringLiteral("name")))
            error(tr("Command without a name: M.U.G.E.N. refuses the command file"));
        return;
    }
    if (previous == Command || previous == Remap || previous == Defaults)
        error(tr("No [Statedef -1] above: M.U.G.E.N. refuses the command file"));
    if (!facts.anyTrigger)
        error(tr("Need at least one trigger: trigger1 is missing"));
    if (!properties || facts.firstType.isEmpty())
        return;
    const int index = QMugenSyntaxProperties::controllerIndex(properties->stateControllers, facts.firstType);
    const MugenControllerInfo* info = QMugenSyntaxProperties::controllerAt(properties->stateControllers, index);
    if (!info)
        return;
    for (auto it = info->params.constBegin(); it != info->params.constEnd(); ++it) {
        if (it.value().required && !facts.hasKey(it.key()))
            error(tr("Required parameter missing: %1 needs '%2'").arg(facts.firstType, it.key()));
    }
}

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

void QMugenSyntaxProcessor::noteRecheck(int position)
{
    // From the end of the line before, so that a header noted brings the
    // section it now ends.
    position = qMax(0, position - 1);
    if (!m_recheckPending) {
        m_recheckPending = true;
        m_recheckStart.setPosition(position);
        m_recheckEnd.setPosition(position);
    } else if (position < m_recheckStart.position()) {
        m_recheckStart.setPosition(position);
    } else if (position > m_recheckEnd.position()) {
        m_recheckEnd.setPosition(position);
    }
    // Once the highlighter is done with the change.
    if (!m_recheckQueued) {
        m_recheckQueued = true;
        QMetaObject::invokeMethod(this, [this]() { recheckSections(); }, Qt::QueuedConnection);
    }
}

void QMugenSyntaxProcessor::recheckSections()
{
    // A read's progress dialog lets events through in the middle of a check:
    // the sections are checked again once that check is done.
    if (reportingProgress()) {
        QMetaObject::invokeMethod(this, [this]() { recheckSections(); }, Qt::QueuedConnection);
        return;
    }
    m_recheckQueued = false;
    QTextDocument* doc = document();
    if (!doc || !m_recheckPending)
        return;
    m_recheckPending = false;
    const int last = m_recheckEnd.position();
    QTextBlock block = doc->findBlock(m_recheckStart.position());
    while (block.previous().isValid() && factsOf(block).kind != TextLineFacts::Header)
        block = block.previous();
    while (block.isValid()) {
        const SectionFacts facts = gatherSection(block);
        const QTextEditorBlockData* head = QTextEditorBlockData::of(block);
        // Only the lines of a section whose facts changed since its header
        // was checked; each is checked with the facts read once.
        if (head && linesDependOnEachOther(block.userState()) && facts.digest != head->sectionDigest()) {
            int index = 0;
            for (QTextBlock line = block; line.isValid() && line != facts.end; line = line.next(), ++index) {
                if (index > 0 && factsOf(line).kind != TextLineFacts::Entry)
                    continue;
                m_facts = facts;
                // rehighlightBlock opens an edit block, which counts as one edit.
                m_facts.revision = textRevision(1);
                m_facts.line = line;
                m_facts.lineIndex = index;
                rehighlightBlock(line);
            }
        }
        if (!facts.end.isValid() || facts.end.position() > last)
            break;
        block = facts.end;
    }
}

void QMugenSyntaxProcessor::checkCommandKeys()
{
    // The keys of a command, each with its prefixes (~30, /, $, >) and
    // joined by "+"; the engine passes over a key it does not know.
    static const QStringList keys{QStringLiteral("b"),  QStringLiteral("db"), QStringLiteral("d"),
                                  QStringLiteral("df"), QStringLiteral("f"),  QStringLiteral("uf"),
                                  QStringLiteral("u"),  QStringLiteral("ub"), QStringLiteral("a"),
                                  QStringLiteral("c"),  QStringLiteral("x"),  QStringLiteral("y"),
                                  QStringLiteral("z"),  QStringLiteral("s")};
    const int start = token.start;
    int end = start;
    while (m_begin + end < m_end && !(m_begin + end)->isNull() && m_begin[end] != QLatin1Char(';')
           && !isLineEnd(m_begin[end]))
        ++end;
    const QString value(m_begin + start, end - start);
    int column = start;
    for (const QString& element : value.split(QLatin1Char(','))) {
        for (const QString& part : element.split(QLatin1Char('+'))) {
            QString name = part.trimmed();
            int skipped = 0;
            while (skipped < name.size()
                   && (name.at(skipped).isDigit() || QStringLiteral("~/$>").contains(name.at(skipped))))
                ++skipped;
            name = name.mid(skipped).trimmed();
            if (name.isEmpty() || keys.contains(name.toLower()))
                continue;
            const int at = start + int(value.indexOf(name, column - start));
            QTextCharFormat warning;
            markWarning(warning, tr("M.U.G.E.N. knows no key '%1': it passes over it").arg(name), at,
                        int(name.size()));
            setFormat(at, int(name.size()), warning);
            consumeLine();
            return;
        }
        column += int(element.size()) + 1;
    }
    consumeLine();
}

bool QMugenSyntaxProcessor::sectionMentions(const QString& text)
{
    // Read only for the rare line that is about to be marked; comments test nothing.
    const SectionFacts& facts = sectionFacts();
    for (QTextBlock line = facts.header.next(); line.isValid() && line != facts.end; line = line.next()) {
        if (factsOf(line).kind != TextLineFacts::Entry)
            continue;
        QString code = line.text();
        const qsizetype comment = code.indexOf(QLatin1Char(';'));
        if (comment >= 0)
            code.truncate(comment);
        code.remove(QLatin1Char(' '));
        if (code.contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
