// QMugenSyntaxProcessor's parameter values: the kind and count of values a
// key takes, enumerated words, prefixes and action numbers.

#include "syntax/mugen/qmugensyntaxprocessor.h"

#include "syntax/mugen/mugencheckhelpers.h"

using K = MugenTokenKind;
using namespace MugenCheck;

// Replaces whatever was reported inside the value by a single message. It relies on
// valueMessageCount and valueStart as set by checkParameterValue, and leaves the token at End, so
// the caller must read no further values.
void QMugenSyntaxProcessor::reportMissingValues(int count)
{
    if (m_stopped)
        return;
    if (blockMessages.size() > valueMessageCount)
        blockMessages.resize(qMax(0, valueMessageCount));
    // At End the mark stops where End begins: in "pos = 5" the value starts at column 6 and End at
    // 7, which gives length 1. Otherwise the mark takes in the current token.
    const int length = token.kind != K::End ? token.start + token.length - valueStart : token.start - valueStart;
    QTextCharFormat error;
    markErrorAt(error,
                m_parameterName.isEmpty()
                    ? tr("%1 values are due here: M.U.G.E.N. refuses fewer").arg(count)
                    : tr("'%1' takes %2 values: M.U.G.E.N. refuses fewer").arg(m_parameterName).arg(count),
                valueStart, length);
    setFormat(valueStart, length, error);
    consumeLine();
}

// Reads the key up to the equals sign, looks it up in params and hands the value to
// checkParameterValue. The owner name only decides whether the value is an action number.
void QMugenSyntaxProcessor::checkParameter(const QMugenSyntaxProperties::ParamMap& params, const QString& owner)
{
    const int start = token.start;
    QString name;
    int column = 0;
    while (token.kind != K::End && token.kind != K::Equal) {
        // Joining the tokens drops blanks and case, so "Var (5)" becomes var(5) and can hit a key
        // in the table that is a pattern for numbered names.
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
    // A record without a readable minimum version holds 0, which is never greater than the
    // project's version, so it passes here.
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
    // The test uses the key from the table, not the name as typed. The prefix comparison also
    // takes in owners with a longer name, such as ChangeAnim2.
    const bool action = (key == QLatin1String("value") && owner.startsWith(QLatin1String("ChangeAnim"), Qt::CaseInsensitive))
                        || (key == QLatin1String("anim")
                            && (owner.compare(QLatin1String("ChangeState"), Qt::CaseInsensitive) == 0
                                || owner.compare(QLatin1String("SelfState"), Qt::CaseInsensitive) == 0));
    // Must be noted before the value is read, since that moves the token past the equals sign. If
    // the line has no equals sign, checkActionNumber finds another character there and gives up.
    const int equal = token.start;
    // Set only while the value is read, so that reportMissingValues can name the parameter. Once
    // it is cleared, other callers get the message without a name.
    m_parameterName = name;
    checkParameterValue(record);
    m_parameterName.clear();
    if (action)
        checkActionNumber(equal);
}

// Works on the characters of the line because the tokens are used up by now. Only a bare unsigned
// number is judged: "value = 200 ; x" is looked up, whereas 200+var(1) and -1 are passed over.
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
    // A number too large for int is skipped without a warning. So is one for which the section
    // holds the matching animexist text, for example animexist(200) for action 200.
    if (!ok || actionExists(number) || sectionMentions(QStringLiteral("animexist(%1)").arg(number)))
        return;
    QTextCharFormat warning = textFormat(QTextFormats::Number);
    markWarning(warning, tr("No action %1 in the animations: M.U.G.E.N. changes to invalid action %1").arg(number),
                start, end - start);
    setFormat(start, end - start, warning);
}

// The word is compared in lower case, so the patterns in the syntax file must be written for lower
// case. properties has to be set here; checkParameter tests it before it comes this way.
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

// Settles a letter glued to the front of a value. True means the prefix has been dealt with and
// the token stands on what follows; false leaves the word current, for prefixWord or the
// expression to take.
bool QMugenSyntaxProcessor::checkPrefix(const MugenParamInfo& record, int valueColumn)
{
    // The current Word was read with trailing digits split off: "S" of S10,
    // "F" of F(var(1)), or a whole word such as Fifelse or Const720p.
    const QString word = tokenString();
    // The cursor rests directly behind the word, so this is the character glued to it. In "S 10"
    // it is a blank, and the word goes on to the second reading.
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
    // A word that is a trigger or redirection in its own right stays whole, even when its first
    // letter would be a valid prefix. The rest must also be a known name, or the word is left as
    // it stands.
    if (whole.size() < 2 || isTriggerOrRedirection(whole) || !properties->matches(record.extra, whole.left(1))
        || !isTriggerOrRedirection(whole.mid(1)))
        return false;
    // A prefix glued to a trigger name: Fifelse(...) is F and IfElse.
    MugenToken letter = token;
    letter.length = 1;
    apply(letter, textFormat(QTextFormats::Value));
    // Starts again one column on, so that for Fifelse the current token becomes ifelse and
    // checkExpression sees an ordinary trigger.
    rereadFrom(token.start + 1);
    return true;
}

// Expects lower case, because redirections are stored that way. Without loaded properties no name
// is known.
bool QMugenSyntaxProcessor::isTriggerOrRedirection(const QString& lower) const
{
    return (properties && properties->redirection(lower) != QMugenSyntaxProperties::NoRedirection)
           || (properties && properties->findTrigger(lower, nullptr, nullptr));
}

// Reads the equals sign and then the values the record's type asks for. What the type leaves
// unread, such as surplus values, stays in the token for the caller.
void QMugenSyntaxProcessor::checkParameterValue(const MugenParamInfo& record)
{
    const int type = record.type;
    const bool prefixed = type == MugenStrExp || type == MugenStrExp2;
    // Must be set before the equals sign is consumed, since that step already reads the first
    // token of the value. Set later, S10 would have become one word.
    digitsInWords = !prefixed;
    const MugenToken equal = token;
    const bool hadEqual = expect(K::Equal, nullptr);
    bool prefixChecked = false;
    if (prefixed) {
        digitsInWords = true;
        if (hadEqual && token.kind == K::Word)
            prefixChecked = checkPrefix(record, equal.start + 1);
    }
    // Noted after the prefix check, so a message about an unknown prefix survives when
    // reportMissingValues drops the later ones.
    valueMessageCount = blockMessages.size();
    valueStart = token.start;

    const QTextCharFormat* numberFormat = &textFormat(QTextFormats::Number);
    auto integer = [&]() { expect(K::Integer, numberFormat); };
    // Takes whole and decimal numbers alike; any other token is held against Integer and reported
    // by expect.
    auto number = [&]() { expect(token.kind == K::Float ? K::Float : K::Integer, numberFormat); };
    auto expression = [&]() { checkExpression(); };
    // A missing separator or part ends the value with one mark over it.
    auto sep = [&](int count) {
        if (token.kind != K::Comma) {
            reportMissingValues(count);
            return false;
        }
        consume();
        // A comma with nothing behind it counts as a missing value: "5," is reported just like
        // "5".
        if (token.kind == K::End) {
            reportMissingValues(count);
            return false;
        }
        return true;
    };
    // Without a comma the value is complete. With one, the caller reads a further value, so a
    // trailing comma is left for that read to object to.
    auto optional = [&]() {
        if (token.kind != K::Comma)
            return false;
        consume();
        return true;
    };
    auto prefixWord = [&]() {
        // Skipped once checkPrefix has settled the prefix, because the current word then belongs
        // to the expression.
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
        // A lone -1 replaces all three expressions. It arrives as one Integer token only while
        // expressionMode is off; otherwise the minus would be a token of its own.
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
        // The rest of the line must be empty, since in "-1, 2" or "-1+var(0)" the -1 is only the
        // start of an expression.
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
    // Joins all remaining tokens before matching, so "S, NA" is compared as s,na. Patterns for
    // this type must allow for neither blanks nor capitals.
    case MugenValue: {
        QString text;
        const int start = token.start;
        int end = token.start;
        while (token.kind != K::End) {
            text += tokenString().toLower();
            end = token.start + token.length;
            consume();
        }
        // Moves a leading sign to the end for a second try: +mafd becomes mafd+. A sign on its own
        // has nothing to move behind and stays out.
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
    // Type names the loader does not know end up here. The value is passed over without a mark, so
    // an unfamiliar type in the syntax file raises no errors in the user's text.
    case MugenUnknownType:
        consumeLine();
        break;
    default:
        break;
    }
    digitsInWords = true;
    m_valueRead = true;
}

// Compares the word in lower case with the allowed letters, but quotes it in the message as typed.
// A token that is no word goes to expect instead.
void QMugenSyntaxProcessor::checkLetterValue(const char* letters, const char* message)
{
    if (token.kind == K::Word) {
        const QString text = tokenString().toLower();
        const bool known = isOneOf(text, letters);
        QTextCharFormat format = textFormat(QTextFormats::Value);
        if (!known) {
            // Starts from an empty format so that the error does not carry the look of a valid
            // value.
            format = QTextCharFormat();
            const QString text = tr(message);
            // The placeholder is filled only if the translated message has one, because
            // QString::arg prints a warning when there is nothing to replace.
            markError(format, text.contains(QLatin1String("%1")) ? text.arg(tokenString()) : text);
        }
        apply(token, format);
        consume();
        return;
    }
    expect(K::Word, &textFormat(QTextFormats::Value));
}
