#include "project/definitionfiles.h"

#include "core/base/qmugenlexer.h"

namespace {

// Walks a definition text with the shared lexer, one section at a time.
class DefinitionWalk
{
public:
    DefinitionWalk(const QString& text, ProjectInfo& info, QString& name) : lexer(text), info(info), name(name)
    {
    }

    void run()
    {
        token = lexer.next();
        while (token != QMugenLexer::End && token != QMugenLexer::LeftBracket) {
            if (token == QMugenLexer::LineEnd)
                token = lexer.next();
            else
                skipLine();
        }
        while (token == QMugenLexer::LeftBracket) {
            section();
            passOver();
        }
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
        token = lexer.skipLine();
        while (token == QMugenLexer::LineEnd)
            token = lexer.next();
    }
    // The raw rest of the line after "=", trimmed; null without "=".
    QString readValue()
    {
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
        lexer.next();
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
        while (token == QMugenLexer::Identifier) {
            if (!is("name")) {
                skipLine();
                continue;
            }
            token = lexer.next();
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
                const QString value = readValue();
                if (!value.isNull())
                    info.palettes.append(value);
            } else if (is("cmd")) {
                assign(info.commands);
            } else if (is("cns") || startsWith("st")) {
                const QString value = readValue();
                if (!value.isNull() && !info.states.contains(value))
                    info.states.append(value);
            } else {
                skipLine();
                continue;
            }
            endOfValue();
        }
    }

    void assign(QString& field)
    {
        const QString value = readValue();
        if (!value.isNull())
            field = value;
    }

    void spriteSection(const char* key, bool stagePrefix)
    {
        skipLine();
        while (token == QMugenLexer::Identifier) {
            if (!is(key)) {
                skipLine();
                continue;
            }
            QString value = readValue();
            if (!value.isNull()) {
                if (stagePrefix && (value.startsWith(QLatin1String("stages/"), Qt::CaseInsensitive) ||
                                    value.startsWith(QLatin1String("stages\\"), Qt::CaseInsensitive))) {
                    value = value.mid(7).trimmed();
                    info.spriteInStages = true;
                }
                info.sprite = value;
            }
            return;
        }
    }

    QMugenLexer lexer;
    ProjectInfo& info;
    QString& name;
    int token = QMugenLexer::End;
};

} // namespace

namespace DefinitionFiles {

void read(const QString& text, ProjectInfo& info, QString& name)
{
    DefinitionWalk(text, info, name).run();
}

QList<ValueSpan> findValues(const QStringList& lines, const QString& section,
                            const std::function<bool(const QString& key, const QString& value)>& matches)
{
    QList<ValueSpan> found;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            const int close = trimmed.indexOf(QLatin1Char(']'));
            const QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const int comment = line.indexOf(QLatin1Char(';'));
        const QString code = comment < 0 ? line : line.left(comment);
        const int equal = code.indexOf(QLatin1Char('='));
        if (equal < 0)
            continue;
        const QString key = code.left(equal).trimmed();
        const QString value = code.mid(equal + 1).trimmed();
        if (key.isEmpty() || !matches(key, value))
            continue;
        int start = equal + 1;
        while (start < code.size() && code.at(start).isSpace())
            ++start;
        found.append(ValueSpan{i, start, int(value.size())});
    }
    return found;
}

} // namespace DefinitionFiles
