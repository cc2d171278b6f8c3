// QMugenSyntaxProcessor's trigger expressions: the operators by precedence,
// triggers and redirections, the arguments each trigger takes, trigger lines.
// The rules are M.U.G.E.N. 1.0's: what it refuses is marked once, where the
// line first goes wrong, and the rest of the line is left unchecked.

#include "syntax/mugen/qmugensyntaxprocessor.h"

#include "syntax/mugen/mugencheckhelpers.h"
#include "syntax/mugen/mugenlinefacts.h"

using K = MugenTokenKind;
using namespace MugenCheck;

namespace {

// Serves the triggers compared to an element number, both for the operator after the name and for
// the optional one after the comma, so that '=' and '>=' are taken alike there.
bool isComparison(int kind)
{
    return kind == K::Equal || kind == K::NotEqual || kind == K::Less || kind == K::LessEqual
           || kind == K::Greater || kind == K::GreaterEqual;
}

// What a trigger takes, for the marks of its arguments.
QString argumentCount(int count)
{
    return count == 1 ? QMugenSyntaxProcessor::tr("one argument")
                      : QMugenSyntaxProcessor::tr("%1 arguments").arg(count);
}

// The words of a pattern of plain alternatives ("x|y": "x or y"); empty
// for a pattern of another form.
QString alternatives(const QString& pattern)
{
    // One character that is neither letter, digit nor '|' marks the pattern as a real expression,
    // which would read badly in a message; callers then fall back on general words. "a|b|c" gives
    // "A, B or C", and a single word gives itself in capitals.
    for (const QChar c : pattern) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('|'))
            return QString();
    }
    QStringList words = pattern.toUpper().split(QLatin1Char('|'));
    if (words.size() < 2)
        return words.value(0);
    const QString last = words.takeLast();
    return QMugenSyntaxProcessor::tr("%1 or %2").arg(words.join(QStringLiteral(", ")), last);
}

// The keys trigger1 to trigger99, hashed as the line facts hash them.
quint32 triggerKeyHash(int number)
{
    // Built once, on the first call. Slot 0 stays 0, and value() also gives 0 for a number past 99
    // instead of reading outside the list.
    static const auto hashes = []() {
        QVector<quint32> list(100);
        for (int n = 1; n < 100; ++n)
            list[n] = MugenLineFacts::keyHash(QStringLiteral("trigger%1").arg(n));
        return list;
    }();
    return hashes.value(number);
}

} // namespace

// Replaces the warnings of the block by one error over the given range and stops the line. Callers
// return right after it, since what they would read next depends on what has just been refused.
void QMugenSyntaxProcessor::fault(const QString& text, int start, int length)
{
    // The line's one mark: a warning read before the fault gives way to it.
    for (qsizetype i = blockMessages.size() - 1; i >= 0; --i) {
        const TextBlockMessage& message = blockMessages.at(i);
        if (!message.isError) {
            setFormat(message.start, message.end - message.start, QTextCharFormat());
            blockMessages.remove(i);
        }
    }
    QTextCharFormat error;
    markErrorAt(error, text, start, length);
    setFormat(start, length, error);
    stopLine();
}

void QMugenSyntaxProcessor::faultHere(const QString& text)
{
    fault(text, token.start, token.length);
}

// For the place where a value is complete and no operator loop has taken the next token. The end
// of the line is fine here and a stopped line keeps its first mark, so callers need not test
// either. In "Time = 5 6" the token 6 lands in the default case.
void QMugenSyntaxProcessor::faultAfterValue()
{
    if (m_stopped || token.kind == K::End)
        return;
    const QString text = tokenString();
    switch (token.kind) {
    case K::RightParen:
    case K::RightBracket:
        faultHere(tr("'%1' without its opening bracket: M.U.G.E.N. refuses it").arg(text));
        return;
    case K::Comma:
        faultHere(tr("',' after a complete value: M.U.G.E.N. refuses it"));
        return;
    case K::Colon:
        faultHere(tr("':' stands only in ':=': M.U.G.E.N. refuses it"));
        return;
    default:
        faultHere(tr("'%1' follows a complete value without an operator: M.U.G.E.N. refuses it").arg(text));
        return;
    }
}

// Takes the closing bracket if it is there. At the end of the line the bracket is named as
// missing; any other token is judged by faultAfterValue, so "(1 2)" is marked on the 2 and not as
// a missing ')'.
void QMugenSyntaxProcessor::expectClosing(int kind)
{
    if (m_stopped)
        return;
    if (token.kind == kind) {
        consume();
        return;
    }
    if (token.kind == K::End) {
        faultHere(tr("Missing '%1'").arg(kind == K::RightParen ? QStringLiteral(")") : QStringLiteral("]")));
        return;
    }
    faultAfterValue();
}

void QMugenSyntaxProcessor::checkExpression()
{
    // The state of one expression starts afresh for each line. Tokens start at 0 or later, so -1
    // as interval start matches none until checkEquality has passed an '=' or '!='.
    m_depth = 0;
    m_intervalStart = -1;
    expressionMode = true;
    checkAssignment();
    expressionMode = false;
    // Once the nesting limit is hit the rest of the block stays unchecked,
    // so no later check marks the line again.
}

void QMugenSyntaxProcessor::checkAssignment()
{
    // A fresh expression: the top of a line, the inside of parentheses, an
    // argument or a bound. ":=" binds loosest and gives its value to the
    // var(...) or fvar(...) that stands alone on its left.
    if (m_stopped)
        return;
    // checkPrimary compares a '~' with this position. It is not put back after a nested expression
    // and need not be: the tokens of the outer one that follow lie further right and cannot match
    // it.
    m_expressionStart = token.start;
    // The count taken here shows afterwards whether the left side held an operator. In "1 + var(0)
    // := 2" the last operand is assignable, but the '+' has raised the count by one, so the
    // assignment is refused; "var(0) := 2" leaves it equal and passes.
    const int before = m_operations;
    checkLogical();
    if (m_stopped || token.kind != K::Colon)
        return;
    const MugenToken colon = token;
    const bool assignable = m_assignable && m_operations == before;
    consume();
    if (token.kind != K::Equal) {
        fault(tr("':' stands only in ':=': M.U.G.E.N. refuses it"), colon.start, colon.length);
        return;
    }
    // The two signs are separate tokens, so only their positions tell ":=" from ": =". With ':' at
    // 10 the '=' must start at 11; at 12 the mark covers both signs and the blank.
    if (token.start != colon.start + 1) {
        fault(tr("':=' is written without a blank: M.U.G.E.N. refuses ': ='"), colon.start,
              token.start + token.length - colon.start);
        return;
    }
    if (!assignable) {
        fault(tr("Only var(...) and fvar(...) take a value with ':=': M.U.G.E.N. refuses it here"), colon.start,
              token.start + token.length - colon.start);
        return;
    }
    // The right side is a whole expression again, so "var(0) := var(1) := 2" is read from right to
    // left, the inner call taking its own count of operations. The result is a plain value, hence
    // no target for a further ':='.
    consume();
    ++m_operations;
    checkAssignment();
    m_assignable = false;
}

// Lowest of the operator levels: each reads an operand from the next tighter level, then loops
// over its own operators. The three logical ones share a loop because nothing is computed here;
// how they group among themselves would change no mark.
void QMugenSyntaxProcessor::checkLogical()
{
    if (m_stopped)
        return;
    // Parentheses, arguments and the operand of '!' come back through here, so the count bounds
    // the recursion they cause. Returning before the increment keeps it paired with the decrement
    // at the end.
    if (m_depth >= maxExpressionDepth) {
        // Marked once on the token that goes too deep; the rest of the line
        // is not checked.
        faultHere(tr("Expression nested too deeply"));
        return;
    }
    ++m_depth;
    checkBitwise();
    while (!m_stopped
           && (token.kind == K::LogicalOr || token.kind == K::LogicalAnd || token.kind == K::LogicalXor)) {
        consume();
        ++m_operations;
        checkBitwise();
    }
    --m_depth;
}

void QMugenSyntaxProcessor::checkBitwise()
{
    checkEquality();
    while (!m_stopped && (token.kind == K::BitOr || token.kind == K::BitAnd || token.kind == K::BitXor)) {
        consume();
        ++m_operations;
        checkEquality();
    }
}

void QMugenSyntaxProcessor::checkEquality()
{
    checkRelation();
    // The position after the operator is noted before the right side is read, and checkPrimary
    // accepts an interval only at exactly that token. "Time = [1,5]" matches; in "Time = 2 +
    // [1,5]" the noted token is the 2, so the bracket is refused.
    while (!m_stopped && (token.kind == K::Equal || token.kind == K::NotEqual)) {
        consume();
        ++m_operations;
        // Only here may an interval, [a, b] or (a, b) and their mixes, stand.
        m_intervalStart = token.start;
        checkRelation();
    }
}

// Binds tighter than '=', and does not move the interval position: "Time > [1,5]" is therefore
// refused while "Time = [1,5]" passes.
void QMugenSyntaxProcessor::checkRelation()
{
    checkSum();
    while (!m_stopped
           && (token.kind == K::Less || token.kind == K::LessEqual || token.kind == K::Greater
               || token.kind == K::GreaterEqual)) {
        consume();
        ++m_operations;
        checkSum();
    }
}

void QMugenSyntaxProcessor::checkSum()
{
    checkProduct();
    while (!m_stopped && (token.kind == K::Plus || token.kind == K::Minus)) {
        consume();
        ++m_operations;
        checkProduct();
    }
}

void QMugenSyntaxProcessor::checkProduct()
{
    checkPower();
    while (!m_stopped && (token.kind == K::Star || token.kind == K::Slash || token.kind == K::Percent)) {
        consume();
        ++m_operations;
        checkPower();
    }
}

// Tightest of the two-sided operators. Signs belong to the operand and are read in checkPrimary,
// so "2 ** -1" needs nothing special here.
void QMugenSyntaxProcessor::checkPower()
{
    checkPrimary();
    while (!m_stopped && token.kind == K::Power) {
        consume();
        ++m_operations;
        checkPrimary();
    }
}

// Reads one operand with its leading signs and leaves the token after it, where the operator loops
// go on. Signs, '!' and parentheses call back into the levels above; names go to checkRedirection
// or checkTrigger.
void QMugenSyntaxProcessor::checkPrimary()
{
    if (m_stopped)
        return;
    // Both answers are taken before anything is consumed, because nested expressions overwrite the
    // two fields. In "Time = (Anim = 1, 5)" the inner '=' moves m_intervalStart, yet the comma
    // must still be judged by where the '(' stood.
    const bool atStart = token.start == m_expressionStart;
    const bool intervalHere = token.start == m_intervalStart;
    // Cleared for each operand; checkTrigger is what sets it again, for a trigger whose record
    // allows ':='.
    m_assignable = false;
    switch (token.kind) {
    case K::Integer:
    case K::Float:
        apply(token, textFormat(QTextFormats::Number));
        consume();
        return;
    case K::String:
        faultHere(tr("Quoted text stands only after the '=' or '!=' of a text trigger such as command: "
                     "M.U.G.E.N. refuses it here"));
        return;
    case K::Unknown:
        if (tokenText[0] == QLatin1Char('"')) {
            faultHere(tr("Text without its closing '\"': M.U.G.E.N. refuses it"));
            return;
        }
        break;
    case K::Minus:
        apply(token, textFormat(QTextFormats::Number));
        consume();
        // With two sign tokens before a 5, the first ends here as if it were a complete operand,
        // and the loop of checkSum takes the second as a subtraction of 5.
        ++m_operations;
        // A second sign is left to the level above, which reads it as a minus.
        if (token.kind != K::Minus)
            checkPrimary();
        m_assignable = false;
        return;
    case K::Not:
        consume();
        ++m_operations;
        // '!' takes the whole logical expression to its right, not one operand: in "!Time = 5 &&
        // Alive" the comparison and the '&&' belong to it. The loops above then find no operator
        // left to read.
        checkLogical();
        m_assignable = false;
        return;
    case K::Tilde:
        // Start means the first token checkAssignment saw: "1 + ~2" is refused and "1 + (~2)"
        // passes. A second '~' directly after the first fails the same test.
        if (!atStart) {
            faultHere(tr("'~' stands only at the start of an expression or of parentheses: "
                         "M.U.G.E.N. refuses it here"));
            return;
        }
        consume();
        ++m_operations;
        checkPrimary();
        m_assignable = false;
        return;
    case K::Plus:
        faultHere(tr("M.U.G.E.N. takes no '+' sign: it refuses '+' before a value"));
        return;
    case K::LeftParen:
    case K::LeftBracket: {
        // Kept because a fault in the interval is marked from the opening bracket on, and because
        // its kind still decides the case after the first value has been read.
        const MugenToken open = token;
        consume();
        checkAssignment();
        if (m_stopped)
            return;
        // No operator takes a comma, so finding one after the first value is what tells an
        // interval from plain parentheses. The opening bracket alone cannot, since "(1, 5)" may be
        // either until then.
        if (token.kind == K::Comma) {
            if (!intervalHere) {
                fault(tr("An interval stands only after '=' or '!=': M.U.G.E.N. refuses it here"), open.start,
                      token.start + token.length - open.start);
                return;
            }
            consume();
            checkAssignment();
            if (m_stopped)
                return;
            // Either closing bracket fits either opening one, as "(1, 5]" is a valid mix. Only
            // when neither is there does expectClosing choose the words.
            if (token.kind == K::RightBracket || token.kind == K::RightParen)
                consume();
            else
                expectClosing(K::RightBracket);
        } else if (open.kind == K::LeftBracket) {
            // A '[' whose first value is not followed by a comma. "Time = [5]" lacks its second
            // bound, while "[5]" elsewhere is refused for its place.
            fault(intervalHere ? tr("An interval takes two bounds: M.U.G.E.N. refuses one")
                               : tr("An interval stands only after '=' or '!=': M.U.G.E.N. refuses it here"),
                  open.start, token.start + token.length - open.start);
            return;
        } else {
            expectClosing(K::RightParen);
        }
        // The value inside may have left the flag set; "(var(0)) := 1" has to be refused, as the
        // var no longer stands alone.
        m_assignable = false;
        return;
    }
    default:
        break;
    }

    if (token.kind == K::End) {
        // The line ended where an operand had to stand, as in "Time =". The stop is set here as
        // well, so that callers still inside parentheses do not go on to report a missing ')' for
        // the same end.
        expect(K::Word, nullptr);
        m_stopped = true;
        return;
    }
    const QString text = tokenString();
    // What reaches this point as no word is an operator, a comma, a closing bracket or an
    // unreadable token: "1 + * 2" is marked on the '*', and "()" on the ')'.
    if (token.kind != K::Word) {
        faultHere(tr("A value is missing before '%1': M.U.G.E.N. refuses it").arg(text));
        return;
    }
    const QString lower = text.toLower();
    const QMugenSyntaxProperties::RedirectionArgument redirection =
        properties ? properties->redirection(lower) : QMugenSyntaxProperties::NoRedirection;
    if (redirection != QMugenSyntaxProperties::NoRedirection) {
        checkRedirection(redirection);
        // A redirected var leaves the flag set through checkTrigger, but it is no target: "parent,
        // var(1) := 2" is refused at its ':='.
        m_assignable = false;
        return;
    }
    checkTrigger();
}

// Reads the redirection's name, its ID in parentheses where one is given, the comma and then
// exactly one trigger. Of the kinds of argument, two are tested by name; any other leaves the
// parentheses optional.
void QMugenSyntaxProcessor::checkRedirection(int argument)
{
    const MugenToken name = token;
    const QString spelt = tokenString();
    apply(token, textFormat(QTextFormats::Trigger));
    consume();
    if (token.kind == K::LeftParen) {
        if (argument == QMugenSyntaxProperties::NoArgument) {
            faultHere(tr("'%1' takes no argument: M.U.G.E.N. refuses '(' after it").arg(spelt));
            return;
        }
        const int open = token.start;
        consume();
        if (token.kind == K::RightParen) {
            fault(tr("'%1' takes an ID in its parentheses: M.U.G.E.N. refuses none").arg(spelt), open,
                  token.start + token.length - open);
            return;
        }
        // The ID is a full expression and may hold triggers and redirections of its own. It ends
        // at a comma, which here can only mean a second ID.
        checkAssignment();
        if (m_stopped)
            return;
        if (token.kind == K::Comma) {
            fault(tr("'%1' takes one ID: M.U.G.E.N. refuses more").arg(spelt), open, token.start + token.length - open);
            return;
        }
        expectClosing(K::RightParen);
    } else if (argument == QMugenSyntaxProperties::RequiredArgument) {
        fault(tr("'%1' takes an ID in parentheses: M.U.G.E.N. refuses it without").arg(spelt), name.start,
              name.length);
        return;
    }
    if (m_stopped)
        return;
    // At the end of the line there is no token to mark, so the name carries the mark; otherwise it
    // goes on the token standing where the comma should be.
    if (token.kind != K::Comma) {
        if (token.kind == K::End)
            fault(tr("'%1' is followed by ',' and a trigger: M.U.G.E.N. refuses it alone").arg(spelt), name.start,
                  name.length);
        else
            faultHere(tr("'%1' is followed by ',' and a trigger: M.U.G.E.N. refuses '%2'").arg(spelt, tokenString()));
        return;
    }
    consume();
    // The redirected trigger: one trigger of the other player, never
    // another redirection or a plain value.
    if (token.kind == K::End) {
        expect(K::Word, nullptr);
        m_stopped = true;
        return;
    }
    const QString next = tokenString();
    if (token.kind != K::Word) {
        faultHere(tr("Invalid trigger: %1").arg(next));
        return;
    }
    if (properties && properties->redirection(next.toLower()) != QMugenSyntaxProperties::NoRedirection) {
        faultHere(tr("One redirection at a time: M.U.G.E.N. refuses '%1' after '%2,'").arg(next, spelt));
        return;
    }
    checkTrigger();
}

// Looks the word up, refuses it or colours it, then lets checkTriggerArguments read what belongs
// to it. Without loaded properties each name is refused here, which is why the argument check can
// use properties without testing it.
void QMugenSyntaxProcessor::checkTrigger()
{
    const QString text = tokenString();
    QString key;
    MugenParamInfo record;
    if (!properties || !properties->findTrigger(text.toLower(), &key, &record)) {
        // The engine refuses the whole expression: one mark for it.
        faultHere(tr("Invalid trigger: %1").arg(text));
        return;
    }
    if (record.minVersion > version) {
        faultHere(tr("Trigger invalid for the M.U.G.E.N. version of the current project"));
        return;
    }
    QTextCharFormat format = textFormat(QTextFormats::Trigger);
    // Being deprecated does not stop the line: its arguments are still checked, and a fault found
    // later removes this warning again through fault().
    if (!record.deprecated.isEmpty())
        markWarning(format, tr("Trigger deprecated in the M.U.G.E.N %1").arg(record.deprecated), token.start,
                    token.length);
    apply(token, format);
    const MugenToken name = token;
    consume();
    // A key with '(' is a pattern that matched a name together with its number. The parentheses
    // are passed over unchecked up to the first ')' or the end, and the check goes on behind them,
    // so a comparison there is still read.
    if (key.contains(QLatin1Char('(')) && token.kind == K::LeftParen) {
        // ProjContact1200 carries its ID in the name; in parentheses the
        // engine takes the trigger without one.
        const int start = token.start;
        QString id;
        consume();
        while (token.kind != K::RightParen && token.kind != K::End) {
            // The tokens are joined without their blanks, so "ProjContact( 1200 )" leads to the
            // suggestion ProjContact1200.
            id += tokenString();
            consume();
        }
        const int end = token.start + token.length;
        if (token.kind == K::RightParen)
            consume();
        QTextCharFormat warning;
        markWarning(warning, tr("M.U.G.E.N. reads a projectile ID only glued to the name: %1%2").arg(text, id), start,
                    end - start);
        setFormat(start, end - start, warning);
    }
    // What the arguments hold makes no operation of the value they give.
    const int operations = m_operations;
    checkTriggerArguments(record, key, name, text);
    // In "var(1 + 1) := 5" the inner '+' raises the count by one; putting it back lets
    // checkAssignment see a var that stands alone. The flag has to follow the arguments too,
    // because reading them changes it.
    m_operations = operations;
    m_assignable = record.assignable && !m_stopped;
}

// The record's type decides how much of the line belongs to the trigger. What it does not claim
// stays for the operator loops: the '=' of "Time = 5" is read by checkEquality, while triggers
// compared to words or text take theirs here.
void QMugenSyntaxProcessor::checkTriggerArguments(const MugenParamInfo& record, const QString& key,
                                                  const MugenToken& name, const QString& spelt)
{
    if (m_stopped)
        return;
    // Where the trigger's argument would be: the token after its name, or
    // the name itself at the end of the line.
    auto faultAfterName = [&](const QString& text) {
        if (token.kind == K::End)
            fault(text, name.start, name.length);
        else
            faultHere(text);
    };
    // A whole number written as such; the first of a trigger's two never
    // takes a sign.
    auto wholeNumber = [&](bool sign) {
        if (sign && token.kind == K::Minus) {
            apply(token, textFormat(QTextFormats::Number));
            consume();
        }
        if (token.kind == K::Integer && tokenText[0] != QLatin1Char('-')) {
            apply(token, textFormat(QTextFormats::Number));
            consume();
            return true;
        }
        faultAfterName(tr("'%1' takes a whole number here: M.U.G.E.N. refuses '%2'").arg(spelt, tokenString()));
        return false;
    };
    // "(" and count expressions separated by commas, then ")".
    auto arguments = [&](int count) {
        const int open = token.start;
        consume();
        if (token.kind == K::RightParen) {
            fault(tr("'%1' takes %2: M.U.G.E.N. refuses none").arg(spelt, argumentCount(count)), open,
                  token.start + token.length - open);
            return;
        }
        int given = 1;
        checkAssignment();
        while (!m_stopped && token.kind == K::Comma) {
            consume();
            ++given;
            checkAssignment();
        }
        if (m_stopped)
            return;
        // Surplus arguments are read before they are counted, so a fault inside one is marked
        // first. The count comes before the bracket: for two arguments, "(1" at the end of the
        // line is reported as too few, not as a missing ')'.
        if (given != count) {
            // Without a ')' the mark ends where the unexpected token begins, leaving that token
            // out of it.
            const int end = token.kind == K::RightParen ? token.start + token.length : token.start;
            fault(tr("'%1' takes %2: M.U.G.E.N. refuses %3")
                      .arg(spelt, argumentCount(count), given > count ? tr("more") : tr("fewer")),
                  open, end - open);
            return;
        }
        expectClosing(K::RightParen);
    };
    // "=" or "!=" before the value of a trigger that is compared.
    auto equality = [&](const QString& what) {
        if (token.kind == K::Equal || token.kind == K::NotEqual) {
            consume();
            return true;
        }
        faultAfterName(tr("'%1' is compared with '=' or '!=' to %2: M.U.G.E.N. refuses it otherwise").arg(spelt, what));
        return false;
    };
    auto quotedText = [&]() {
        // The text is coloured but not consumed, unlike in the other helpers: the caller may still
        // need to read it or mark it, and then consumes it itself.
        if (token.kind == K::String) {
            apply(token, textFormat(QTextFormats::String));
            return true;
        }
        if (token.kind == K::Unknown && tokenText[0] == QLatin1Char('"'))
            faultHere(tr("Text without its closing '\"': M.U.G.E.N. refuses it"));
        else
            faultAfterName(tr("'%1' is compared to a quoted text: M.U.G.E.N. refuses '%2'").arg(spelt, tokenString()));
        return false;
    };
    auto value = [&]() {
        const QString words = alternatives(record.extra);
        const QString expected = words.isEmpty() ? tr("a value it knows") : words;
        if (token.kind != K::Word) {
            faultAfterName(tr("'%1' takes %2 here: M.U.G.E.N. refuses '%3'").arg(spelt, expected, tokenString()));
            return;
        }
        QString text = tokenString();
        const int start = token.start;
        int end = token.start + token.length;
        consume();
        // A pattern with a comma stands for a value of several words. A comma is taken only if the
        // word after it is no trigger's name; otherwise it is left for what surrounds the trigger,
        // such as the next argument.
        if (record.extra.contains(QLatin1Char(','))) {
            while (token.kind == K::Comma) {
                const QString word = peekWord();
                if (word.isEmpty() || properties->isTriggerName(word))
                    break;
                // Joined without blanks, so that "S, NA" and "S,NA" meet the pattern in the same
                // form.
                text += QLatin1Char(',') + word;
                // Moves onto the word, whose end extends the mark, and then past it to the next
                // comma.
                consume();
                end = token.start + token.length;
                consume();
            }
        }
        // The group makes the anchors hold for the whole pattern. Without it, "a|b" would become
        // "^a|b$" and accept any text that starts with a or ends with b.
        if (properties->matches(QStringLiteral("^(?:") + record.extra + QStringLiteral(")$"), text.toLower()))
            setFormat(start, end - start, textFormat(QTextFormats::Value));
        else
            fault(tr("'%1' takes %2: M.U.G.E.N. refuses '%3'").arg(spelt, expected, text), start, end - start);
    };

    switch (record.type) {
    case MugenExp:
    case MugenExp2:
    case MugenExp3: {
        const int count = record.type == MugenExp ? 1 : record.type == MugenExp2 ? 2 : 3;
        if (token.kind != K::LeftParen) {
            faultAfterName(tr("'%1' takes %2 in parentheses: M.U.G.E.N. refuses it without").arg(spelt, argumentCount(count)));
            return;
        }
        arguments(count);
        break;
    }
    // The parentheses may be left out; then nothing is consumed and the token stays for the
    // operators.
    case MugenNilExp:
    case MugenExpOpt:
        if (token.kind == K::LeftParen)
            arguments(1);
        break;
    case MugenValue:
        value();
        break;
    case MugenValueEq:
        if (equality(alternatives(record.extra).isEmpty() ? tr("a value") : alternatives(record.extra)))
            value();
        break;
    case MugenOpInt2:
        // TimeMod = divisor, remainder
        if (token.kind != K::Equal) {
            // Only '=' is taken, not '!='. Both numbers have to follow, as in "TimeMod = 4, 1".
            faultAfterName(tr("'%1' is written '%1 = divisor, remainder': M.U.G.E.N. refuses it otherwise").arg(spelt));
            return;
        }
        consume();
        if (!wholeNumber(false))
            return;
        if (token.kind != K::Comma) {
            faultAfterName(tr("'%1' is written '%1 = divisor, remainder': M.U.G.E.N. refuses it otherwise").arg(spelt));
            return;
        }
        consume();
        wholeNumber(true);
        break;
    case MugenOpInt:
    case MugenOp2Int2:
        // AnimElem = element, [operator] time
        if (!isComparison(token.kind)) {
            faultAfterName(tr("'%1' is compared to an element number: M.U.G.E.N. refuses it otherwise").arg(spelt));
            return;
        }
        consume();
        if (!wholeNumber(false))
            return;
        // A comma here belongs to the trigger even inside another one's arguments: with "AnimElem
        // = 2, 1, 0" in the parentheses, the 1 is read as the time and just two arguments are
        // counted. Parentheses around "AnimElem = 2" end it before the comma.
        if (token.kind == K::Comma) {
            const MugenToken comma = token;
            consume();
            if (token.kind == K::End) {
                QTextCharFormat warning;
                markWarning(warning, tr("Nothing after the ',': M.U.G.E.N. passes over it"), comma.start, comma.length);
                setFormat(comma.start, comma.length, warning);
                return;
            }
            if (isComparison(token.kind))
                consume();
            wholeNumber(true);
        }
        break;
    case MugenOpStr: {
        if (!equality(tr("a quoted text")) || !quotedText())
            return;
        const QString text = tokenString();
        // The name is looked up as written, case included, and marked while it is still the
        // current token. With no commandExists set, any name passes.
        if (record.commandName && commandExists && !commandExists(text)) {
            faultHere(tr("No command \"%1\" in the command file: M.U.G.E.N. refuses it (names are case-sensitive)")
                          .arg(text));
            return;
        }
        consume();
        break;
    }
    case MugenConst:
        // A key without a group of constants has nothing to check against, so what follows its
        // name is left to the callers.
        if (properties->hasConstGroup(key)) {
            if (token.kind != K::LeftParen) {
                faultAfterName(tr("'%1' takes the name of a value in parentheses: M.U.G.E.N. refuses it without").arg(spelt));
                return;
            }
            const int open = token.start;
            consume();
            if (token.kind == K::RightParen) {
                fault(tr("'%1' takes the name of a value: M.U.G.E.N. refuses none").arg(spelt), open,
                      token.start + token.length - open);
                return;
            }
            const QString constant = tokenString().toLower();
            // Names are compared in lower case, but the message shows the word as it was typed.
            if (token.kind != K::Word || !properties->constNames(key).contains(constant)) {
                faultHere(tr("Unknown constant '%1'").arg(tokenString()));
                return;
            }
            apply(token, textFormat(QTextFormats::Const));
            consume();
            if (token.kind == K::Comma) {
                faultHere(tr("'%1' takes one name: M.U.G.E.N. refuses more").arg(spelt));
                return;
            }
            expectClosing(K::RightParen);
            // A number is a value like any other and leaves its comparison to the operator loops;
            // a text has to meet its '=' or '!=' and its quoted text right here.
            if (m_stopped || !record.text)
                break;
            // A text value is read only as compared to a quoted text.
            if (!equality(tr("a quoted text")) || !quotedText())
                return;
            consume();
        }
        break;
    default:
        // A trigger that takes no argument.
        if (token.kind == K::LeftParen)
            faultHere(tr("'%1' takes no argument: M.U.G.E.N. refuses '(' after it").arg(spelt));
        break;
    }
}

void QMugenSyntaxProcessor::checkTriggerLine()
{
    const SectionFacts& facts = sectionFacts();
    QTextCharFormat keyword = textFormat(QTextFormats::Keyword);
    const MugenToken key = token;
    // The engine wants a trigger1 in every controller: marked on its
    // first trigger line, or on the header when there is none.
    if (!facts.trigger1 && facts.firstTrigger == facts.lineIndex) {
        markError(keyword, tr("Need at least one trigger: trigger1 is missing"));
        apply(token, keyword);
        stopLine();
        return;
    }
    // Trigger lines are read by number from trigger1 on, up to the first
    // number the controller lacks; the ones after it are never read.
    const QString name = tokenString().toLower();
    if (facts.trigger1 && name != QLatin1String("triggerall")) {
        // "trigger" has seven letters, so the rest of the name is the number. With trigger1 and
        // trigger3 alone, the line of trigger3 looks for 1 and 2, misses trigger2 and gets the
        // warning; trigger1 looks for nothing.
        const int number = name.mid(7).toInt();
        for (int n = 1; n < number; ++n) {
            // The search relies on the keys being sorted by hash, and on the table hashing the
            // lower-case name as the line facts do.
            if (!std::binary_search(facts.keys.cbegin(), facts.keys.cend(), triggerKeyHash(n))) {
                QTextCharFormat warning = keyword;
                markWarning(warning, tr("M.U.G.E.N. never reads %1: the controller has no trigger%2").arg(name).arg(n),
                            key.start, key.length);
                apply(key, warning);
                // The expression is left unchecked: an error in a line that is never read would
                // not be refused.
                consumeLine();
                return;
            }
        }
    }
    apply(key, keyword);
    consume();
    skipToEqual();
    expect(K::Equal, nullptr);
    checkExpression();
    // Whatever the expression has left over is refused here, such as a stray ')'. If the line was
    // already stopped, this adds nothing.
    faultAfterValue();
}
