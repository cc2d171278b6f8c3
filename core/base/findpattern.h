#pragma once
// The pattern of every find and replace tool (text documents, sprites,
// sounds, animations): the find text taken literally, as a regular
// expression or as a wildcard pattern, always searched as one
// QRegularExpression.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

class FindPattern
{
public:
    enum Syntax { FixedString, RegExp, Wildcard };

    FindPattern(const QString& pattern, Syntax syntax, bool caseSensitive);

    // False for a regular expression that does not compile; it then matches nothing.
    bool isValid() const { return m_expression.isValid(); }
    const QRegularExpression& expression() const { return m_expression; }

    // The first match that begins at or after from.
    QRegularExpressionMatch nextMatch(const QString& text, int from) const;
    // The last match that begins at or before from (a match may reach past it).
    QRegularExpressionMatch previousMatch(const QString& text, int from) const;
    // A match anywhere in the text.
    bool contains(const QString& text) const;
    // The match that spans the whole text; none when the text is not one match.
    QRegularExpressionMatch wholeMatch(const QString& text) const;

    // The replacement with its capture marks %1 to %99 filled in one pass: the
    // lowest-numbered capture mark present takes captures[0] (the whole match),
    // the next captures[1], and so on; capture marks left over stay as written.
    // A captured text is never read for capture marks itself.
    static QString fillCaptureMarks(const QString& replacement, const QStringList& captures);
    // The one wildcard converter: "*" any run of characters, "?" one
    // character, "[...]" a set ("[!...]" or "[^...]" its complement); every
    // other character stands for itself. The result is not anchored.
    static QString wildcardToRegExp(const QString& wildcard);

private:
    QRegularExpression m_expression;
    QRegularExpression m_whole;
};
