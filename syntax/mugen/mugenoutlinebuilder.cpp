/*
 * Turns the lexer's tokens into the sections tree and the variables tree in one forward pass. A
 * section reader starts with token on the first token of a body line and leaves it on the first
 * token of the line where it stopped, so the readers can follow one another without looking back.
 * Keys are read until a line begins with something other than a name; the rest is skipped up to
 * the next bracket. The current statedef and the commands group carry over from section to
 * section, which is how later states and commands find their parent. One builder serves one build,
 * since neither is reset.
 */
#include "syntax/mugen/mugenoutlinebuilder.h"

#include "syntax/mugen/qmugensyntaxhierarchy.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

bool equalsWord(QStringView text, const char* word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A trigger or value that assigns a variable: var(12) := 1.
const QRegularExpression& assignmentPattern()
{
    // At most three digits are captured, so the later toInt() cannot overflow; 999 passes here and
    // is dropped by enterVariables().
    static const QRegularExpression pattern(QStringLiteral("var\\s*\\(\\s*(\\d{1,3})\\s*\\)\\s*:="));
    return pattern;
}

} // namespace

MugenOutlineBuilder::MugenOutlineBuilder(QMugenSyntaxHierarchy& outline, const QString& text)
    : outline(outline)
    , lexer(text)
{
}

// Looks at the text alone, so callers first check that the token is a name.
bool MugenOutlineBuilder::tokenIs(const char* word) const
{
    return equalsWord(lexer.view(), word);
}

// Moves to the first token of the next line that is not blank, skipping what
// is left of the current line unless its last token already ended it.
void MugenOutlineBuilder::toNextLine()
{
    if (token == QMugenLexer::End)
        return;
    // After a LineEnd token the lexer already stands on the following line; skipping then would
    // lose that line.
    if (token != QMugenLexer::LineEnd)
        lexer.skipLine();
    do {
        token = lexer.next();
    } while (token == QMugenLexer::LineEnd);
}

void MugenOutlineBuilder::build()
{
    token = lexer.next();
    if (token == QMugenLexer::LineEnd)
        token = lexer.next();
    // Text ahead of the first header belongs to no section. It is passed over by whole lines, so a
    // bracket further along such a line does not count as a header.
    while (token != QMugenLexer::LeftBracket && token != QMugenLexer::End)
        toNextLine();

    // The numbers must exist before the first section is read, since enterVariables() looks them
    // up by position.
    buildVariableSkeleton();

    while (token == QMugenLexer::LeftBracket) {
        readSection();
        // Needed because a reader may stop early, as readStatedef() does after the type line.
        while (token != QMugenLexer::LeftBracket && token != QMugenLexer::End)
            toNextLine();
    }
}

// Lays out group 0 with 60 integer variables and group 1 with 40 float ones, used or not. Position
// equals number: children.at(12) of a group is variable 12, and enterVariables() depends on it.
void MugenOutlineBuilder::buildVariableSkeleton()
{
    const int counts[2] = {QMugenSyntaxHierarchy::IntegerCount, QMugenSyntaxHierarchy::FloatCount};
    for (int group = 0; group < 2; ++group) {
        MugenVarItem* groupItem = QMugenSyntaxHierarchy::takeVarItem();
        groupItem->number = group;
        outline.varsRoot->append(groupItem);
        for (int n = 0; n < counts[group]; ++n) {
            MugenVarItem* numberItem = QMugenSyntaxHierarchy::takeVarItem();
            numberItem->number = n;
            groupItem->append(numberItem);
        }
    }
}

void MugenOutlineBuilder::readSection()
{
    MugenOutlineItem* item = QMugenSyntaxHierarchy::takeItem();
    // Line and comment are taken while the lexer still stands on the bracket, before further reads
    // move it on.
    item->line = lexer.line;
    const QString comment = lexer.comment.trimmed();

    token = lexer.next();
    const QString word = lexer.text();
    QString header;
    token = lexer.restOfLine(header, QLatin1Char(']'));
    header = header.trimmed();
    // The header "200, 1" with the comment "Kick" becomes "200, 1 - Kick"; a header that already
    // ends in the comment is left as it is.
    if (!comment.isEmpty() && !header.endsWith(comment))
        header += QLatin1String(" - ") + comment;
    toNextLine();

    MugenOutlineItem* root = outline.sectionsRoot;
    // States and commands are linked by their own readers, because their parent is a statedef or
    // the commands group; the other branches append to the root here.
    if (equalsWord(word, "state")) {
        item->name = header;
        readState(item);
    } else if (equalsWord(word, "command")) {
        readCommand(item);
    } else if (equalsWord(word, "info")) {
        item->kind = QStringLiteral("info");
        item->name = word;
        readInfo(item);
        root->append(item);
    } else if (equalsWord(word, "begin")) {
        // [Begin Action 200] is named "Begin Action 200". Its lines are not read as keys but left
        // to the skipping loop in build().
        item->kind = QStringLiteral("anim");
        item->name = word + QLatin1Char(' ') + header;
        root->append(item);
    } else if (equalsWord(word, "statedef")) {
        item->kind = QStringLiteral("s");
        item->name = header;
        // Stays set through sections of other kinds, so states after them still go to this
        // statedef until the next one begins.
        currentStatedef = item;
        readStatedef(item);
        root->append(item);
    } else if (equalsWord(word, "data") || equalsWord(word, "size") || equalsWord(word, "velocity")
               || equalsWord(word, "movement")) {
        item->kind = QStringLiteral("const");
        item->name = word;
        readConstants(item);
        root->append(item);
    } else if (word.endsWith(QLatin1String("quotes"), Qt::CaseInsensitive)) {
        item->kind = QStringLiteral("quote");
        item->name = word;
        readQuotes(item);
        root->append(item);
    } else {
        item->kind = word.toLower();
        item->name = word;
        readKeys(item);
        root->append(item);
    }
}

// Replaces the default kind "s" with the word after "type =" and stops at that line; without such
// a word the default remains.
void MugenOutlineBuilder::readStatedef(MugenOutlineItem* item)
{
    while (token == QMugenLexer::Identifier) {
        if (tokenIs("type")) {
            token = lexer.next();
            if (token == QMugenLexer::Equal) {
                token = lexer.next();
                if (token == QMugenLexer::Identifier)
                    item->kind = lexer.text().toLower();
            }
            toNextLine();
            return;
        }
        toNextLine();
    }
}

// Gathers the variables a state sets from two sources: the parameters of a variable controller,
// and ":=" in the other lines. The type line chooses the mode, so parameters count only below it.
void MugenOutlineBuilder::readState(MugenOutlineItem* item)
{
    // States ahead of the first statedef hang on the root, which then also stands as the section
    // of their variable usages.
    MugenOutlineItem* owner = currentStatedef ? currentStatedef : outline.sectionsRoot;
    owner->append(item);

    enum { NoVariables, RangeMode, SingleMode } mode = NoVariables;
    bool setsVariables = false;
    bool isFloat = false;
    QVector<int> numbers;

    while (token == QMugenLexer::Identifier) {
        const QString key = lexer.text();
        if (equalsWord(key, "type")) {
            token = lexer.next();
            if (token == QMugenLexer::Equal) {
                token = lexer.next();
                if (token == QMugenLexer::Identifier) {
                    item->kind = lexer.text().toLower();
                    if (item->kind == QLatin1String("varrangeset")) {
                        mode = RangeMode;
                        setsVariables = true;
                    } else if (item->kind == QLatin1String("parentvaradd") || item->kind == QLatin1String("parentvarset")
                               || item->kind == QLatin1String("varadd") || item->kind == QLatin1String("varrandom")
                               || item->kind == QLatin1String("varset")) {
                        mode = SingleMode;
                        setsVariables = true;
                    }
                }
            }
            toNextLine();
            continue;
        }

        token = lexer.next();
        if (mode == RangeMode) {
            // "first = 3" puts 3 in the list and "last = 6" then adds 4, 5 and 6; a single entry
            // means that the start is known and the end still open.
            if (numbers.isEmpty()) {
                if (equalsWord(key, "first") && token == QMugenLexer::Equal) {
                    token = lexer.next();
                    if (token == QMugenLexer::Integer)
                        numbers.append(lexer.toInt());
                } else if (equalsWord(key, "fvalue")) {
                    isFloat = true;
                }
            } else if (numbers.size() == 1 && equalsWord(key, "last") && token == QMugenLexer::Equal) {
                token = lexer.next();
                if (token == QMugenLexer::Integer) {
                    // Only variables that exist are recorded, so a huge "last" costs nothing.
                    const int count = isFloat ? QMugenSyntaxHierarchy::FloatCount : QMugenSyntaxHierarchy::IntegerCount;
                    // For integers, first = 58 and last = 100 give 58 and 59, as the range is cut
                    // at the last existing number. The sum is done in 64 bits because first may be
                    // the largest int; after a negative first the run starts at 0.
                    const qint64 first = qMax<qint64>(qint64(numbers.first()) + 1, 0);
                    const qint64 last = qMin<qint64>(lexer.toInt(), count - 1);
                    for (qint64 n = first; n <= last; ++n)
                        numbers.append(int(n));
                }
            }
        } else if (mode == SingleMode && numbers.isEmpty()) {
            // The number follows the parenthesis in "var(5) = 1" and the equal sign in "v = 5"; a
            // leading f selects the float group.
            const bool named = equalsWord(key, "var") || equalsWord(key, "fvar");
            const bool shortNamed = equalsWord(key, "v") || equalsWord(key, "fv");
            if (named || shortNamed) {
                isFloat = key.startsWith(QLatin1Char('f'), Qt::CaseInsensitive);
                const int separator = named ? QMugenLexer::LeftParen : QMugenLexer::Equal;
                if (token == separator) {
                    token = lexer.next();
                    if (token == QMugenLexer::Integer)
                        numbers.append(lexer.toInt());
                }
            }
        }

        // At a line end there is no rest left, and reading on would take in the next line with its
        // key.
        if (token != QMugenLexer::LineEnd && token != QMugenLexer::End) {
            QString rest;
            token = lexer.restOfLine(rest, QLatin1Char('\n'));
            // Most lines assign nothing; only one with ":=" can match.
            if (rest.contains(QLatin1String(":=")))
                recordAssignments(rest, numbers, setsVariables);
        }
        toNextLine();
    }

    if (setsVariables && !numbers.isEmpty())
        enterVariables(owner, numbers, isFloat);
}

void MugenOutlineBuilder::recordAssignments(const QString& rest, QVector<int>& numbers, bool& setsVariables)
{
    const QRegularExpression& pattern = assignmentPattern();
    int from = 0;
    for (;;) {
        const QRegularExpressionMatch match = pattern.match(rest, from);
        if (!match.hasMatch())
            break;
        numbers.append(match.captured(1).toInt());
        setsVariables = true;
        // Six is the length of the shortest "var(0)", so the search resumes past this match's
        // start without jumping over the next one. In "var(1) := var(2) := 3" the matches begin at
        // 0 and 10 and give 1 and 2.
        from = int(match.capturedStart(0)) + 6;
    }
}

void MugenOutlineBuilder::enterVariables(MugenOutlineItem* owner, const QVector<int>& numbers, bool isFloat)
{
    MugenVarItem* group = outline.varsRoot->children.at(isFloat ? 1 : 0);
    const int count = int(group->children.size());
    for (int n : numbers) {
        // The numbers come unchecked from the text; integer variable 60, for one, has no item, as
        // the 60 items count from 0.
        if (n < 0 || n >= count)
            continue;
        MugenVarItem* numberItem = group->children.at(n);
        // Several states of one statedef may set the same variable; the statedef is listed under
        // it once.
        bool known = false;
        for (const MugenVarItem* usage : std::as_const(numberItem->children)) {
            if (usage->section == owner) {
                known = true;
                break;
            }
        }
        if (known)
            continue;
        // The usage keeps the number -1, by which data() knows to show the section's name.
        MugenVarItem* usage = QMugenSyntaxHierarchy::takeVarItem();
        usage->section = owner;
        numberItem->append(usage);
    }
}

void MugenOutlineBuilder::readCommand(MugenOutlineItem* item)
{
    // The group is made at the first command and takes its place and line among the sections;
    // later commands join it wherever they stand.
    if (!commandsGroup) {
        commandsGroup = QMugenSyntaxHierarchy::takeItem();
        commandsGroup->kind = QStringLiteral("commands");
        commandsGroup->name = QCoreApplication::translate("QMugenSyntaxHierarchy", "Commands");
        commandsGroup->line = item->line;
        outline.sectionsRoot->append(commandsGroup);
    }
    commandsGroup->append(item);
    item->kind = QStringLiteral("command");

    while (token == QMugenLexer::Identifier) {
        if (tokenIs("name")) {
            token = lexer.next();
            if (token == QMugenLexer::Equal) {
                token = lexer.next();
                if (token == QMugenLexer::String)
                    item->name = lexer.text();
            }
            toNextLine();
            break;
        }
        toNextLine();
    }

    // Names count as written: "a", "b", "a" give 2. Commands without a quoted name share the empty
    // name and together add one.
    if (!commandNames.contains(item->name)) {
        commandNames.insert(item->name);
        ++outline.uniqueCommandCount;
    }
}

// Call it while the lexer stands on the key, since name and line are read from there.
MugenOutlineItem* MugenOutlineBuilder::takeKeyItem(MugenOutlineItem* section)
{
    MugenOutlineItem* key = QMugenSyntaxHierarchy::takeItem();
    key->name = lexer.text();
    key->line = lexer.line;
    section->append(key);
    return key;
}

void MugenOutlineBuilder::readInfo(MugenOutlineItem* item)
{
    while (token == QMugenLexer::Identifier) {
        MugenOutlineItem* key = takeKeyItem(item);
        const bool isName = equalsWord(key->name, "name");
        token = lexer.next();
        if (token == QMugenLexer::Equal) {
            QString first;
            // The outline's name gets the first token alone, while the key's value also holds what
            // follows it on the line.
            if (readValue(key, &first) == QMugenLexer::String && isName)
                outline.setName(first);
        }
        toNextLine();
    }
}

void MugenOutlineBuilder::readConstants(MugenOutlineItem* item)
{
    while (token == QMugenLexer::Identifier) {
        MugenOutlineItem* key = takeKeyItem(item);
        // Whatever follows the key serves as its separator, but a line that
        // ends there has no value: the next line's key is not one.
        token = lexer.next();
        if (token != QMugenLexer::LineEnd && token != QMugenLexer::End)
            readValue(key);
        toNextLine();
    }
}

void MugenOutlineBuilder::readQuotes(MugenOutlineItem* item)
{
    while (token == QMugenLexer::Identifier) {
        const int line = lexer.line;
        token = lexer.next();
        if (token == QMugenLexer::Equal) {
            token = lexer.next();
            // The item is taken only once a string is found, so other lines leave no empty entry
            // and no item without a parent.
            if (token == QMugenLexer::String) {
                MugenOutlineItem* quote = QMugenSyntaxHierarchy::takeItem();
                quote->name = lexer.text();
                quote->line = line;
                item->append(quote);
            }
        }
        toNextLine();
    }
}

void MugenOutlineBuilder::readKeys(MugenOutlineItem* item)
{
    while (token == QMugenLexer::Identifier) {
        MugenOutlineItem* key = takeKeyItem(item);
        token = lexer.next();
        // A key followed by anything but an equal sign is still listed, with an empty value.
        if (token == QMugenLexer::Equal)
            readValue(key);
        toNextLine();
    }
}

// The value is the token after the separator followed by the raw rest of the
// line up to a comment, untrimmed; a separator that ends the line gives none.
int MugenOutlineBuilder::readValue(MugenOutlineItem* item, QString* firstText)
{
    token = lexer.next();
    const int first = token;
    if (token == QMugenLexer::LineEnd || token == QMugenLexer::End)
        return first;
    // Copied before restOfLine() moves the lexer on. From "= 160, 20" the token "160" and the rest
    // ", 20" make "160, 20".
    QString value = lexer.text();
    if (firstText)
        *firstText = value;
    QString rest;
    token = lexer.restOfLine(rest, QLatin1Char('\n'));
    // A CR LF line end is no part of the value.
    if (rest.endsWith(QLatin1Char('\r')))
        rest.chop(1);
    item->value = value + rest;
    return first;
}
