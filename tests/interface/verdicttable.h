#pragma once
// The engine's recorded verdicts on single changes to the sample character
// (data/engine/*.md), read as the sweep script writes them: each row names a
// file of the sample, where the change looks from, the lines it replaces and
// their replacement, where the checker's mark belongs, what the engine did and
// the mark the checker must show. Header-only: one test reads it.

#include <QFile>
#include <QList>
#include <QSet>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>

namespace verdicts {

enum class Expect { Error, Warning, None };

struct Row
{
    int number = 0;  // 1-based, in its table
    QString file;
    QString from;
    QString old;
    QString replacement;  // null: the old lines are deleted
    QString mark;
    QString engine;
    QString words;
    Expect expect = Expect::None;

    QString describe() const
    {
        return QStringLiteral("row %1 (%2: from '%3', '%4' -> '%5'; engine %6%7)")
            .arg(number)
            .arg(file, from, old, replacement.isNull() ? QStringLiteral("(none)") : replacement, engine,
                 words.isEmpty() ? QString() : QStringLiteral(": ") + words);
    }
};

// A cell's text: "\|" is "|", "{U+3000}" a character by its code.
inline QString unescape(QString cell)
{
    cell.replace(QLatin1String("\\|"), QLatin1String("|"));
    static const QRegularExpression code(QStringLiteral("\\{U\\+([0-9A-Fa-f]{4,6})\\}"));
    QString out;
    qsizetype last = 0;
    for (auto it = code.globalMatch(cell); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += cell.mid(last, m.capturedStart() - last);
        out += QString::fromUcs4(std::array<char32_t, 1>{char32_t(m.captured(1).toUInt(nullptr, 16))}.data(), 1);
        last = m.capturedEnd();
    }
    return out + cell.mid(last);
}

inline QStringList cellsOf(const QString& line)
{
    QStringList cells;
    QString cell;
    const QString body = line.trimmed();
    for (qsizetype i = 1; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c == QLatin1Char('\\') && i + 1 < body.size() && body.at(i + 1) == QLatin1Char('|')) {
            cell += QLatin1String("\\|");
            ++i;
        } else if (c == QLatin1Char('|')) {
            cells.append(cell.trimmed());
            cell.clear();
        } else {
            cell += c;
        }
    }
    return cells;
}

// The rows of a table; an empty list and a reason in problem when the file
// does not read as one.
inline QList<Row> readTable(const QString& path, QString& problem)
{
    QList<Row> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = path + QStringLiteral(": cannot be read");
        return rows;
    }
    static const QStringList columns = {"file", "from", "old", "new", "mark", "engine", "words", "checker"};
    static const QRegularExpression rule(QStringLiteral("^\\|[-| ]+\\|$"));
    bool inTable = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1Char('|'))) {
            inTable = inTable && rows.isEmpty();
            continue;
        }
        const QStringList cells = cellsOf(line);
        if (!inTable) {
            QStringList lower;
            for (const QString& cell : cells)
                lower.append(cell.toLower());
            inTable = lower == columns;
            continue;
        }
        if (rule.match(line.trimmed()).hasMatch())
            continue;
        if (cells.size() != columns.size()) {
            problem = QStringLiteral("%1: a row of %2 cells: %3").arg(path).arg(cells.size()).arg(line);
            return {};
        }
        Row row;
        row.number = int(rows.size()) + 1;
        row.file = unescape(cells.at(0));
        row.from = unescape(cells.at(1));
        row.old = unescape(cells.at(2));
        const QString replacement = unescape(cells.at(3));
        row.replacement = replacement == QLatin1String("(none)") ? QString() : replacement;
        row.mark = unescape(cells.at(4));
        row.engine = cells.at(5);
        row.words = unescape(cells.at(6));
        const QString expect = cells.at(7);
        if (expect == QLatin1String("error"))
            row.expect = Expect::Error;
        else if (expect == QLatin1String("warning"))
            row.expect = Expect::Warning;
        else if (expect == QLatin1String("none"))
            row.expect = Expect::None;
        else {
            problem = QStringLiteral("%1 row %2: the checker cell says '%3'").arg(path).arg(row.number).arg(expect);
            return {};
        }
        if (row.engine != QLatin1String("loads") && row.expect != Expect::Error) {
            problem = QStringLiteral("%1 row %2: the engine %3, but no error is expected")
                          .arg(path)
                          .arg(row.number)
                          .arg(row.engine);
            return {};
        }
        rows.append(row);
    }
    if (rows.isEmpty())
        problem = path + QStringLiteral(": no verdict table");
    return rows;
}

inline bool begins(const QString& line, const QString& text)
{
    return line.trimmed().startsWith(text);
}

// A row placed in the unchanged file: lines [at, at + count) become lines.
struct Change
{
    const Row* row = nullptr;
    int at = 0;
    int count = 0;
    QStringList lines;
    int header = -1;  // the section's header line, -1 before the first
    bool structural = false;  // it removes or alters a header
    // Where the mark belongs: a line of the replacement, or one of the file.
    bool markInNew = false;
    int markLine = 0;

    // Resolves row against lines; false and a reason in problem when it does
    // not apply.
    bool place(const Row& source, const QStringList& file, QString& problem)
    {
        row = &source;
        int start = 0;
        if (!source.from.isEmpty()) {
            while (start < file.size() && !begins(file.at(start), source.from))
                ++start;
            if (start == file.size()) {
                problem = QStringLiteral("no line begins with '%1'").arg(source.from);
                return false;
            }
        }
        lines = source.replacement.isNull() ? QStringList() : source.replacement.split(QLatin1String("\\n"));
        if (!source.old.isEmpty()) {
            const QStringList parts = source.old.split(QLatin1String("\\n"));
            auto matchesAt = [&](int index) {
                for (int i = 0; i < parts.size(); ++i) {
                    if (index + i >= file.size() || !begins(file.at(index + i), parts.at(i)))
                        return false;
                }
                return true;
            };
            at = start;
            while (at < file.size() && !matchesAt(at))
                ++at;
            if (at == file.size()) {
                problem = QStringLiteral("no line from '%1' on begins with '%2'").arg(source.from, source.old);
                return false;
            }
            count = int(parts.size());
        } else {
            if (source.from.isEmpty()) {
                problem = QStringLiteral("an insertion needs a line to follow");
                return false;
            }
            at = start + 1;
            count = 0;
        }
        header = count == 0 ? at - 1 : at;
        while (header >= 0 && !file.at(header).trimmed().startsWith(QLatin1Char('[')))
            --header;
        // A change that removes or alters a header moves lines between
        // sections; one that only adds sections leaves the others as they are.
        for (int i = at; i < at + count; ++i) {
            const QString line = file.at(i).trimmed();
            if (line.startsWith(QLatin1Char('[')) && !lines.contains(file.at(i)))
                structural = true;
        }

        // The mark is looked for in the file with this change alone.
        QStringList changed = file;
        for (int i = 0; i < count; ++i)
            changed.removeAt(at);
        for (int i = 0; i < lines.size(); ++i)
            changed.insert(at + i, lines.at(i));
        int mark = start;
        if (source.mark.isEmpty()) {
            mark = lines.isEmpty() ? start : at;
        } else {
            while (mark < changed.size() && !begins(changed.at(mark), source.mark))
                ++mark;
            if (mark == changed.size()) {
                problem = QStringLiteral("no changed line from '%1' on begins with '%2'").arg(source.from, source.mark);
                return false;
            }
        }
        if (mark >= at && mark < at + lines.size()) {
            markInNew = true;
            markLine = mark - at;
        } else {
            markInNew = false;
            markLine = mark < at ? mark : mark - int(lines.size()) + count;
        }
        return true;
    }

    bool overlaps(const Change& other) const
    {
        return at <= other.at + other.count && other.at <= at + count;
    }
};

// The file with every change of one file made; where each row's mark then
// lies (0-based) in marks, in the order of changes.
inline QStringList applied(const QStringList& file, const QList<const Change*>& changes, QList<int>& marks)
{
    QList<const Change*> order = changes;
    std::sort(order.begin(), order.end(), [](const Change* a, const Change* b) { return a->at > b->at; });
    QStringList out = file;
    for (const Change* change : order) {
        for (int i = 0; i < change->count; ++i)
            out.removeAt(change->at);
        for (int i = 0; i < change->lines.size(); ++i)
            out.insert(change->at + i, change->lines.at(i));
    }
    // A line of the unchanged file moves by what the changes above it add.
    auto shifted = [&](int line, const Change* self) {
        int moved = line;
        for (const Change* change : changes) {
            if (change != self && change->at + change->count <= line)
                moved += int(change->lines.size()) - change->count;
        }
        return moved;
    };
    marks.clear();
    for (const Change* change : changes) {
        if (change->markInNew)
            marks.append(shifted(change->at, change) + change->markLine);
        else if (change->markLine < change->at)
            marks.append(shifted(change->markLine, change));
        else
            marks.append(shifted(change->markLine, change) + int(change->lines.size()) - change->count);
    }
    return out;
}

} // namespace verdicts
