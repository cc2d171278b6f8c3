/*
 * Sums up one line of text as its kind, a hash of its key, flags for trigger and type keys, and a
 * detail hash. read branches on the first character that is not blank: none or ";" makes the line
 * Blank, "[" a Header, anything else an Entry. keyAt and the hash both lower-case a key and cut it
 * at 32 characters, so the key in the facts can be compared with keyHash of a key from keyAt.
 */
#include "syntax/mugen/mugenlinefacts.h"

namespace {

const int MaxKeyLength = 32;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isKeyChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('_');
}

// FNV-1a over UTF-16 units: the same characters give the same hash in every run.
const quint32 HashStart = 2166136261u;

// The product wraps at 32 bits, which unsigned arithmetic allows and the hash relies on.
quint32 hashOn(quint32 hash, QChar c)
{
    return (hash ^ c.unicode()) * 16777619u;
}

QChar lowered(QChar c)
{
    // ASCII takes the short way: 'A' is 65 and gives 97, which is 'a'. Other characters go through
    // Qt's Unicode tables.
    if (c.unicode() < 128)
        return c.unicode() >= 'A' && c.unicode() <= 'Z' ? QChar(c.unicode() + 32) : c;
    return c.toLower();
}

// Whether the code names the AnimExist trigger, in any case.
bool mentionsAnimExist(QStringView code)
{
    // Must be in lower case, as only the text is lowered before the comparison. It matches inside
    // a longer word too, so "SelfAnimExist" counts.
    static const char word[] = "animexist";
    const qsizetype length = qsizetype(sizeof(word)) - 1;
    for (qsizetype i = 0; i + length <= code.size(); ++i) {
        qsizetype k = 0;
        while (k < length && lowered(code.at(i + k)) == QLatin1Char(word[k]))
            ++k;
        if (k == length)
            return true;
    }
    return false;
}

// The hash of the key at that column, lower-cased as keyAt() reads it.
quint32 keyHashAt(QStringView text, int column)
{
    quint32 hash = HashStart;
    for (int i = column; i < text.size() && i - column < MaxKeyLength && isKeyChar(text.at(i)); ++i)
        hash = hashOn(hash, lowered(text.at(i)));
    return hash;
}

// The code of a line, without its comment.
QStringView codeOf(QStringView text)
{
    const qsizetype comment = text.indexOf(QLatin1Char(';'));
    return comment < 0 ? text : text.left(comment);
}

// The result is a view into the text and must not outlive it. "type = ChangeAnim ; x" gives
// ChangeAnim; without a "=" it is empty.
QStringView typeWordOf(QStringView text)
{
    qsizetype i = text.indexOf(QLatin1Char('='));
    if (i < 0)
        return QStringView();
    ++i;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    qsizetype end = i;
    while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
        ++end;
    return text.mid(i, end - i);
}

} // namespace

namespace MugenLineFacts {

int firstColumn(QStringView text)
{
    for (int i = 0; i < text.size(); ++i) {
        if (!isBlank(text.at(i)) && !isLineEnd(text.at(i)))
            return i;
    }
    return -1;
}

QString keyAt(QStringView text, int column)
{
    QString key;
    for (int i = column; i < text.size() && key.size() < MaxKeyLength && isKeyChar(text.at(i)); ++i)
        key += lowered(text.at(i));
    return key;
}

// Stops at the first character that cannot be in a key, so it expects a bare key, not a line with
// leading blanks.
quint32 keyHash(QStringView key)
{
    return keyHashAt(key, 0);
}

bool isTriggerKey(QStringView key)
{
    if (key.compare(QLatin1String("triggerall"), Qt::CaseInsensitive) == 0)
        return true;
    // trigger1 to trigger99, without a leading zero: the engine reads no other.
    if (!key.startsWith(QLatin1String("trigger"), Qt::CaseInsensitive) || key.size() == 7 || key.size() > 9
        || key.at(7) == QLatin1Char('0'))
        return false;
    // One or two characters are left to check: "trigger12" passes, "trigger1a" does not. The
    // length test above also keeps at(7) in range for a bare "trigger".
    for (int i = 7; i < key.size(); ++i) {
        if (!key.at(i).isDigit())
            return false;
    }
    return true;
}

QString typeOf(QStringView text)
{
    return typeWordOf(text).toString();
}

TextLineFacts read(QStringView text)
{
    TextLineFacts facts;
    const int column = firstColumn(text);
    const QChar first = column < 0 ? QChar() : text.at(column);
    if (first.isNull() || first == QLatin1Char(';')) {
        facts.kind = TextLineFacts::Blank;
        return facts;
    }
    if (first == QLatin1Char('[')) {
        facts.kind = TextLineFacts::Header;
        int word = column + 1;
        while (word < text.size() && isBlank(text.at(word)))
            ++word;
        // The key ends at the first blank after the word: "[ State 200, 1]" hashes "state", so the
        // numbers are left out.
        facts.key = keyHashAt(text, word);
        return facts;
    }
    facts.kind = TextLineFacts::Entry;
    facts.key = keyHashAt(text, column);
    // Most lines are told by their first letter; the rest by their key.
    const QChar letter = first.toLower();
    if (letter == QLatin1Char('t')) {
        int end = column;
        while (end < text.size() && end - column < MaxKeyLength && isKeyChar(text.at(end)))
            ++end;
        const QStringView key = text.mid(column, end - column);
        if (isTriggerKey(key))
            facts.flags |= TextLineFacts::Trigger;
        if (key.compare(QLatin1String("trigger1"), Qt::CaseInsensitive) == 0)
            facts.flags |= TextLineFacts::Trigger1;
        if (key.compare(QLatin1String("type"), Qt::CaseInsensitive) == 0) {
            facts.flags |= TextLineFacts::Type;
            // The word is hashed as written, so a change of case alone gives another detail,
            // unlike the key.
            quint32 hash = HashStart;
            for (const QChar c : typeWordOf(text))
                hash = hashOn(hash, c);
            facts.detail = hash;
        }
    }
    const QStringView code = codeOf(text);
    if (mentionsAnimExist(code)) {
        // An action a line tests for spares the section's lines that name it a warning.
        quint32 hash = HashStart;
        for (const QChar c : code) {
            // Spaces and case do not count: "trigger1 = AnimExist(5)" and "trigger1=animexist( 5
            // )" give the same hash.
            if (c != QLatin1Char(' '))
                hash = hashOn(hash, lowered(c));
        }
        // Mixed into the detail instead of replacing it, so a type hash set above still counts.
        facts.detail = facts.detail * 31u + hash;
    }
    return facts;
}

} // namespace MugenLineFacts
