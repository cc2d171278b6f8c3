/*
 * Walks a command file line by line and collects the command names in a set, so a name given twice
 * appears once. Each line loses its comment and outer blanks; then a header switches inCommand,
 * or, while that is set, a "name" key gives a value that is stripped of its quotes. Headers and
 * keys match in any case, but the names keep theirs.
 */
#include "syntax/mugen/mugencommandnames.h"

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // The "\r" of a "\r\n" line end is cut too, as lines are split at "\n" alone.
    while (begin < end && (isBlank(text.at(begin)) || text.at(begin) == QLatin1Char('\r')))
        ++begin;
    while (end > begin && (isBlank(text.at(end - 1)) || text.at(end - 1) == QLatin1Char('\r')))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

namespace MugenCommandNames {

QSet<QString> read(QStringView text)
{
    QSet<QString> names;
    bool inCommand = false;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QStringView line = text.mid(start, end - start);
        start = end + 1;
        const qsizetype comment = line.indexOf(QLatin1Char(';'));
        if (comment >= 0)
            line = line.left(comment);
        line = trimmed(line);
        if (line.startsWith(QLatin1Char('['))) {
            inCommand = line.mid(1).startsWith(QLatin1String("command"), Qt::CaseInsensitive);
            continue;
        }
        if (!inCommand)
            continue;
        // The key is the line's first word; the value follows the "=".
        qsizetype word = 0;
        while (word < line.size() && !isBlank(line.at(word)) && line.at(word) != QLatin1Char('='))
            ++word;
        if (line.left(word).compare(QLatin1String("name"), Qt::CaseInsensitive) != 0)
            continue;
        // A name the engine refuses (not in double quotes, no "=") is taken
        // as the author meant it: its line carries that fault alone.
        const qsizetype equal = line.indexOf(QLatin1Char('='));
        // In name = "fire" the "=" is at 5, so the value is the rest from 6, trimmed; without a
        // "=" it is what follows the key.
        QStringView value = trimmed(line.mid(equal < 0 ? word : equal + 1));
        auto quote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
        if (!value.isEmpty() && quote(value.front()))
            value = value.mid(1);
        // Tested again, because a lone quote leaves nothing after the step above.
        if (!value.isEmpty() && quote(value.back()))
            value.chop(1);
        if (!value.isEmpty())
            names.insert(value.toString());
    }
    return names;
}

} // namespace MugenCommandNames
