// QMugenSyntaxProcessor's trigger expressions: the operators by precedence,
// triggers and redirections, the arguments each trigger takes, trigger lines.

#include "syntax/mugen/qmugensyntaxprocessor.h"

#include "syntax/mugen/mugencheckhelpers.h"

using K = MugenTokenKind;
using namespace MugenCheck;

namespace {

bool isComparison(int kind)
{
    return kind == K::Equal || kind == K::NotEqual || kind == K::Less || kind == K::LessEqual
           || kind == K::Greater || kind == K::GreaterEqual;
}

} // namespace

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

void QMugenSyntaxProcessor::checkTriggerLine()
{
    const SectionFacts& facts = sectionFacts();
    QTextCharFormat keyword = textFormat(QTextFormats::Keyword);
    // The engine wants a trigger1 in every controller: marked on its
    // first trigger line, or on the header when there is none.
    if (!facts.trigger1 && facts.firstTrigger == facts.lineIndex)
        markError(keyword, tr("Need at least one trigger: trigger1 is missing"));
    expect(K::Word, &keyword);
    expect(K::Equal, nullptr);
    checkExpression();
}
