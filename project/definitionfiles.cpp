/*
 * Finds the file names a definition text gives and replaces them where they stand. read goes over
 * the text twice: a walk with the lexer takes the archives, states, palettes and the project's
 * name, then a walk by lines adds names from sections the first one passes over. That second walk,
 * eachEntry, also serves the searching and renaming functions, so they agree on what an entry is
 * and where its value lies. Spans count from the line list handed in and hold only while those
 * lines are unchanged.
 */
#include "project/definitionfiles.h"

#include "core/base/qmugenlexer.h"

#include <limits>

namespace {

// Walks a definition text with the shared lexer, one section at a time.
class DefinitionWalk
{
public:
    // info and name are kept as references and filled during run, so both must outlive the walk.
    DefinitionWalk(const QString& text, ProjectInfo& info, QString& name) : lexer(text), info(info), name(name)
    {
    }

    void run()
    {
        // Text before the first section header belongs to no section and is dropped line by line.
        token = lexer.next();
        while (token != QMugenLexer::End && token != QMugenLexer::LeftBracket) {
            if (token == QMugenLexer::LineEnd)
                token = lexer.next();
            else
                skipLine();
        }
        // A section handler may stop in the middle of its section or even of a line; passOver then
        // leads to the next header or the end, so the loop moves on.
        while (token == QMugenLexer::LeftBracket) {
            section();
            passOver();
        }
        // Waits for the end of the walk because keys without a usable number go after the highest
        // one found in the whole text.
        numberPalettes();
    }

private:
    bool is(const char* name) const
    {
        return lexer.text().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    }
    bool startsWith(const char* prefix) const
    {
        return lexer.text().startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
    }
    void skipLine()
    {
        // The loop swallows blank lines too, so token ends up on the start of the next line with
        // content, on which the section loops depend.
        token = lexer.skipLine();
        while (token == QMugenLexer::LineEnd)
            token = lexer.next();
    }
    // The raw rest of the line after "=", trimmed; null without "=".
    QString readValue()
    {
        // Moves the lexer past the key, so a caller that still needs the key's text must take it
        // first. Without "=" the token found stays current and endOfValue skips the line.
        token = lexer.next();
        if (token != QMugenLexer::Equal)
            return QString();
        QString value;
        token = lexer.restOfLine(value, QLatin1Char('\n'));
        return value.trimmed();
    }
    // After a value: a line end leads to the next line, anything else skips it.
    void endOfValue()
    {
        if (token == QMugenLexer::LineEnd)
            token = lexer.next();
        else
            skipLine();
    }
    void passOver()
    {
        while (token != QMugenLexer::LeftBracket && token != QMugenLexer::End) {
            if (token == QMugenLexer::LineEnd)
                token = lexer.next();
            else
                skipLine();
        }
    }

    void section()
    {
        // The result is dropped, so token still holds the bracket; each handler below begins with
        // skipLine, which leaves the header line and sets it anew.
        lexer.next();
        // "bgdef" replaces a sprite that is already set, while "scenedef" and "def" count only if
        // none is, so they do not displace the one from "files".
        if (is("info"))
            infoSection();
        else if (is("files"))
            filesSection();
        else if (is("bgdef"))
            spriteSection("spr", true);
        else if (is("scenedef") && info.sprite.isEmpty())
            spriteSection("spr", false);
        else if (is("def") && info.sprite.isEmpty())
            spriteSection("file", false);
        else
            skipLine();
    }

    void infoSection()
    {
        skipLine();
        // The section is read as long as lines begin with an identifier; the first other token
        // ends it.
        while (token == QMugenLexer::Identifier) {
            if (!is("name")) {
                skipLine();
                continue;
            }
            token = lexer.next();
            // The first "name" line ends the search even without "=", and name then keeps what it
            // held.
            if (token == QMugenLexer::Equal) {
                token = lexer.next();
                name = lexer.text();
            }
            return;
        }
    }

    void filesSection()
    {
        skipLine();
        while (token == QMugenLexer::Identifier) {
            if (is("sprite")) {
                assign(info.sprite);
            } else if (is("anim")) {
                assign(info.animation);
            } else if (is("sound")) {
                assign(info.sound);
            } else if (startsWith("pal")) {
                // Copied before readValue moves the lexer on; the entry is only stored here and
                // gets its number in numberPalettes.
                const QString key = lexer.text();
                const QString value = readValue();
                if (!value.isNull())
                    paletteEntries.append({key, value});
            } else if (is("cmd")) {
                assign(info.commands);
            } else if (is("cns") || startsWith("st")) {
                // Asked before readValue for the same reason. A common file is listed both in
                // states and in commonStates.
                const bool common = is("stcommon");
                const QString value = readValue();
                if (!value.isNull() && !info.states.contains(value))
                    info.states.append(value);
                if (common && !value.isNull() && !info.commonStates.contains(value))
                    info.commonStates.append(value);
            } else {
                // A key not known here is taken to name a file as well, so that its value is not
                // lost.
                addOther(readValue());
            }
            endOfValue();
        }
    }

    void addOther(const QString& value)
    {
        if (!value.isEmpty() && !info.others.contains(value))
            info.others.append(value);
    }

    void assign(QString& field)
    {
        // A later line with the same key replaces an earlier one; a line without "=" changes
        // nothing.
        const QString value = readValue();
        if (!value.isNull())
            field = value;
    }

    void spriteSection(const char* key, bool stagePrefix)
    {
        skipLine();
        while (token == QMugenLexer::Identifier) {
            // Only the first line with the key is looked at, unlike the entries of "files", where
            // the last one counts.
            if (!is(key)) {
                skipLine();
                continue;
            }
            QString value = readValue();
            if (!value.isNull()) {
                if (stagePrefix && (value.startsWith(QLatin1String("stages/"), Qt::CaseInsensitive) ||
                                    value.startsWith(QLatin1String("stages\\"), Qt::CaseInsensitive))) {
                    // Both spellings of the prefix are 7 characters: "stages/kfm.sff" becomes
                    // "kfm.sff", and the flag keeps the folder that was cut off.
                    value = value.mid(7).trimmed();
                    info.spriteInStages = true;
                }
                info.sprite = value;
            }
            return;
        }
    }

    // "pal1" to "pal12" by their number, the first of two keys with one
    // number counting; any other "pal" key after the highest of them.
    void numberPalettes()
    {
        // With the keys pal1, pal3, pal1 and palx, the first two take 1 and 3, the second pal1
        // goes to the other files and palx gets 4.
        QStringList unnumbered;
        for (const auto& [key, value] : std::as_const(paletteEntries)) {
            const int number = paletteNumber(key);
            if (number == 0)
                unnumbered.append(value);
            else if (info.palettes.contains(number))
                addOther(value);
            else
                info.palettes.insert(number, value);
        }
        // The palettes are sorted by number, so the last key is the highest.
        int next = info.palettes.isEmpty() ? 1 : info.palettes.lastKey() + 1;
        for (const QString& value : std::as_const(unnumbered)) {
            // Palette numbers are 16-bit in the archive.
            if (next > std::numeric_limits<qint16>::max())
                addOther(value);
            else
                info.palettes.insert(next++, value);
        }
    }
    // 1 to 12 for the keys the engine reads as palettes, else 0.
    static int paletteNumber(const QString& key)
    {
        // Whole keys are compared instead of parsing digits, so "pal01" and "pal13" give 0 and
        // count as unnumbered.
        for (int n = 1; n <= MaxPaletteKey; ++n) {
            if (key.compare(QStringLiteral("pal%1").arg(n), Qt::CaseInsensitive) == 0)
                return n;
        }
        return 0;
    }
    static constexpr int MaxPaletteKey = 12;

    QMugenLexer lexer;
    ProjectInfo& info;
    QString& name;
    int token = QMugenLexer::End;
    QList<std::pair<QString, QString>> paletteEntries; // key and value, in the order written
};

} // namespace

namespace DefinitionFiles {

namespace {

// Every "key = value" line of the text, with the section it stands in: the
// one walk behind finding, renaming and the names the lexer's walk leaves.
void eachEntry(const QStringList& lines,
               const std::function<void(const QString& section, const QString& key, const QString& value,
                                        const ValueSpan& span)>& entry)
{
    // Empty until the first header, so entries above it are passed on with an empty section name.
    QString section;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            // In "[Files]" the bracket is at 6, so 5 characters are taken from 1; without a
            // closing bracket the rest of the line is the name.
            const int close = trimmed.indexOf(QLatin1Char(']'));
            section = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            continue;
        }
        // Cut before "=" is looked for, so an entry inside a comment is not found. A ";" within
        // quotes ends the value too.
        const int comment = line.indexOf(QLatin1Char(';'));
        const QString code = comment < 0 ? line : line.left(comment);
        const int equal = code.indexOf(QLatin1Char('='));
        if (equal < 0)
            continue;
        const QString key = code.left(equal).trimmed();
        if (key.isEmpty())
            continue;
        const QString value = code.mid(equal + 1).trimmed();
        // In "anim = kfm.air ; x" the "=" is at 5, so the value starts at 7 and is 7 long. An
        // empty value gets length 0 after the blanks.
        int start = equal + 1;
        while (start < code.size() && code.at(start).isSpace())
            ++start;
        entry(section, key, value, ValueSpan{i, start, int(value.size())});
    }
}

bool isFontKey(const QString& key)
{
    // Exactly one digit: "font1" passes, "font10" does not.
    return key.size() == 5 && key.startsWith(QLatin1String("font"), Qt::CaseInsensitive) && key.at(4).isDigit();
}

// The files the engine reads beside a definition that the lexer's walk does
// not name: a character's storyboards, a storyboard's sounds, fonts and
// music, a stage's music.
void readOtherNames(const QString& text, ProjectInfo& info)
{
    const auto add = [](QStringList& list, const QString& value) {
        if (!value.isEmpty() && !list.contains(value))
            list.append(value);
    };
    // The blank in "scene " below keeps "scenedef" from passing as a numbered scene. Fonts ending
    // in ".def" go to the definitions, since such a file names others itself.
    eachEntry(text.split(QLatin1Char('\n')), [&](const QString& section, const QString& key, const QString& value,
                                                 const ValueSpan&) {
        const auto in = [&](const char* name) { return section.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        const auto is = [&](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
        if (in("arcade") && key.endsWith(QLatin1String(".storyboard"), Qt::CaseInsensitive))
            add(info.definitions, value);
        else if (in("scenedef") && is("snd"))
            add(info.others, value);
        else if (in("scenedef") && isFontKey(key))
            add(value.endsWith(QLatin1String(".def"), Qt::CaseInsensitive) ? info.definitions : info.others, value);
        else if (section.startsWith(QLatin1String("scene "), Qt::CaseInsensitive) && is("bgm"))
            add(info.others, value);
        else if (in("music") && is("bgmusic"))
            add(info.others, value);
    });
}

} // namespace

void read(const QString& text, ProjectInfo& info, QString& name)
{
    // Runs first, so the second walk can leave out values already listed among the other files.
    DefinitionWalk(text, info, name).run();
    readOtherNames(text, info);
}

QList<Entry> entries(const QStringList& lines)
{
    QList<Entry> found;
    eachEntry(lines, [&](const QString& section, const QString& key, const QString& value, const ValueSpan& span) {
        found.append({section, key, value, span});
    });
    return found;
}

QList<ValueSpan> findValues(const QStringList& lines, const QString& section,
                            const std::function<bool(const QString& key, const QString& value)>& matches)
{
    QList<ValueSpan> found;
    // Spans come in line order and at most one per line, because eachEntry reports a line once.
    eachEntry(lines, [&](const QString& in, const QString& key, const QString& value, const ValueSpan& span) {
        if (in.compare(section, Qt::CaseInsensitive) == 0 && matches(key, value))
            found.append(span);
    });
    return found;
}

QList<std::pair<ValueSpan, QString>> valueRenames(const QStringList& lines, const QHash<QString, QString>& values)
{
    QList<std::pair<ValueSpan, QString>> renames;
    if (values.isEmpty())
        return renames;
    eachEntry(lines, [&](const QString&, const QString&, const QString& value, const ValueSpan& span) {
        // The whole value must match, letter case included; a path that merely contains a key is
        // left alone.
        const auto found = values.constFind(value);
        if (found != values.constEnd())
            renames.append({span, *found});
    });
    return renames;
}

QString renameValues(const QString& text, const QHash<QString, QString>& values)
{
    if (values.isEmpty())
        return text;
    QStringList lines = text.split(QLatin1Char('\n'));
    // The spans are all worked out before the first replacement, and no two share a line, so a
    // longer or shorter new value cannot displace another.
    for (const auto& [span, value] : valueRenames(lines, values))
        lines[span.line].replace(span.start, span.length, value);
    // Splitting and joining at the same character restores the text; a "\r" before it was outside
    // the span and stays.
    return lines.join(QLatin1Char('\n'));
}

} // namespace DefinitionFiles
