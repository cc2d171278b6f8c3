/*
 * Turns the three kinds of find text into one regular expression body and compiles it twice: free,
 * for searching inside a text, and anchored, for testing a text as a whole. When the body does not
 * compile, the searches return an empty match instead of reporting an error. Capture marks in a
 * replacement are filled by plain string work, apart from the expressions.
 */
#include "core/base/findpattern.h"

#include <QList>
#include <algorithm>

namespace {
QRegularExpression::PatternOptions optionsFor(bool caseSensitive)
{
    return caseSensitive ? QRegularExpression::NoPatternOption : QRegularExpression::CaseInsensitiveOption;
}

// A capture mark at position i: "%" and one or two digits worth 1 to 99.
// Gives its number and length, or 0.
int captureMarkAt(const QString& text, int i, int* length)
{
    if (text.at(i) != QLatin1Char('%') || i + 1 >= text.size() || !text.at(i + 1).isDigit())
        return 0;
    int number = text.at(i + 1).digitValue();
    int size = 2;
    if (i + 2 < text.size() && text.at(i + 2).isDigit()) {
        number = number * 10 + text.at(i + 2).digitValue();
        size = 3;
    }
    // "%0" and "%00" are no marks, while "%05" is mark 5 with length 3. In "%123" the mark is
    // "%12" and the 3 stays text.
    if (number == 0)
        return 0;
    *length = size;
    return number;
}
}  // namespace

FindPattern::FindPattern(const QString& pattern, Syntax syntax, bool caseSensitive)
{
    QString body;
    switch (syntax) {
    case FixedString: body = QRegularExpression::escape(pattern); break;
    case RegExp: body = pattern; break;
    case Wildcard: body = wildcardToRegExp(pattern); break;
    }
    m_expression = QRegularExpression(body, optionsFor(caseSensitive));
    // Comparing the free match's length with the text would not do: "a|ab" on "ab" stops at "a",
    // while the anchored form is made to try "ab" as well.
    m_whole = QRegularExpression(QRegularExpression::anchoredPattern(body), optionsFor(caseSensitive));
}

QRegularExpressionMatch FindPattern::nextMatch(const QString& text, int from) const
{
    if (from < 0)
        from = 0;
    if (!isValid() || from > text.size())
        return QRegularExpressionMatch();
    return m_expression.match(text, from);
}

QRegularExpressionMatch FindPattern::previousMatch(const QString& text, int from) const
{
    QRegularExpressionMatch last;
    if (!isValid() || from < 0)
        return last;
    from = std::min(from, int(text.size()));
    // Every position where a match begins is met in turn, overlapping ones
    // included, so the last one at or before from is the closest.
    for (int start = 0; start <= from;) {
        QRegularExpressionMatch match = m_expression.match(text, start);
        if (!match.hasMatch() || match.capturedStart() > from)
            break;
        // One past the start, not the end: "aa" in "aaa" with from 2 matches at 0, then at 1, then
        // no more, so the match at 1 is returned. It also moves the loop on after an empty match.
        start = int(match.capturedStart()) + 1;
        last = std::move(match);
    }
    return last;
}

bool FindPattern::contains(const QString& text) const
{
    return isValid() && m_expression.match(text).hasMatch();
}

QRegularExpressionMatch FindPattern::wholeMatch(const QString& text) const
{
    return m_whole.isValid() ? m_whole.match(text) : QRegularExpressionMatch();
}

QString FindPattern::fillCaptureMarks(const QString& replacement, const QStringList& captures)
{
    QList<int> numbers;
    for (int i = 0; i < replacement.size(); ++i) {
        int length = 0;
        if (const int number = captureMarkAt(replacement, i, &length)) {
            if (!numbers.contains(number))
                numbers.append(number);
            i += length - 1;
        }
    }
    // A mark's rank in the sorted list picks its capture, not its own number. In "%5-%2" the
    // numbers sort to 2, 5, so captures "ab" and "c" give "c-ab".
    std::sort(numbers.begin(), numbers.end());

    QString filled;
    filled.reserve(replacement.size());
    for (int i = 0; i < replacement.size(); ++i) {
        int length = 0;
        const int number = captureMarkAt(replacement, i, &length);
        const int rank = number ? int(numbers.indexOf(number)) : -1;
        if (rank >= 0 && rank < captures.size()) {
            filled += captures.at(rank);
            i += length - 1;
        } else {
            // For a mark without a capture only the "%" is copied here; its digits follow as plain
            // characters in the next rounds.
            filled += replacement.at(i);
        }
    }
    return filled;
}

QString FindPattern::wildcardToRegExp(const QString& wildcard)
{
    QString rx;
    const int n = int(wildcard.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = wildcard.at(i);
        if (c == QLatin1Char('*')) {
            rx += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            // A set runs to the next "]" that is not its first member; an
            // unclosed "[" is a plain character.
            int j = i + 1;
            if (j < n && (wildcard.at(j) == QLatin1Char('!') || wildcard.at(j) == QLatin1Char('^')))
                ++j;
            if (j < n && wildcard.at(j) == QLatin1Char(']'))
                ++j;
            while (j < n && wildcard.at(j) != QLatin1Char(']'))
                ++j;
            if (j >= n) {
                rx += QRegularExpression::escape(QString(c));
                continue;
            }
            // From i to j the set is now known to be closed. "[!a-c]" becomes "[^a-c]" and "[]a]"
            // becomes "[\]a]", where the escape keeps the first "]" from ending the set.
            QString set = QStringLiteral("[");
            int k = i + 1;
            if (wildcard.at(k) == QLatin1Char('!') || wildcard.at(k) == QLatin1Char('^')) {
                set += QLatin1Char('^');
                ++k;
            }
            for (; k < j; ++k) {
                const QChar member = wildcard.at(k);
                // Ranges keep their "-"; everything else a set could read is escaped.
                if (member == QLatin1Char('\\') || member == QLatin1Char('[') || member == QLatin1Char(']')
                    || member == QLatin1Char('^'))
                    set += QLatin1Char('\\');
                set += member;
            }
            set += QLatin1Char(']');
            rx += set;
            i = j;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    return rx;
}
