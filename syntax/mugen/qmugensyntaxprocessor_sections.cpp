// QMugenSyntaxProcessor's sections: headers, type lines, the line rules and
// required keys of each section, and the facts a section's lines share.

#include "syntax/mugen/qmugensyntaxprocessor.h"

#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/mugen/mugencheckhelpers.h"
#include "syntax/mugen/mugenlinefacts.h"

#include <algorithm>
#include <climits>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

using K = MugenTokenKind;
using namespace MugenCheck;

namespace {

// The keys of a [Statedef] section.
const char* const stateDefKeys = "type\0movetype\0physics\0anim\0ctrl\0poweradd\0juggle\0facep2\0hitdefpersist\0"
                                 "movehitpersist\0hitcountpersist\0sprpriority\0velset\0";

} // namespace

// Reads a section header from its opening bracket on and writes the section's number into state.
// An unrecognised header leaves state as the caller passed it. The format is settled while reading
// but painted once at the end, so a warning or error covers the whole header.
void QMugenSyntaxProcessor::checkHeader(int& state)
{
    const int start = token.start;
    QTextCharFormat format = textFormat(QTextFormats::Block);
    // Stops at End as well as at the bracket, or a header without "]" would keep this loop running
    // for good.
    auto toBracket = [this]() {
        while (token.kind != K::RightBracket && token.kind != K::End)
            consume();
    };

    consume();
    // Tells a recognised header from an unknown one. state cannot serve for that, since it comes
    // in holding the caller's value.
    bool set = false;
    if (token.kind == K::Word) {
        struct Plain
        {
            const char* word;
            int state;
        };
        static const Plain plain[] = {
            {"data", Data},             {"size", Size},          {"velocity", Velocity},
            {"movement", Movement},     {"info", Info},
            {"files", Files},           {"arcade", Arcade},      {"remap", Remap},
            {"defaults", Defaults},     {"camera", Camera},      {"playerinfo", PlayerInfo},
            {"bound", Bound},           {"scaling", Scaling},    {"stageinfo", StageInfo},
            {"shadow", Shadow},         {"reflection", Reflection}, {"music", Music},
            {"bgdef", BgDef},           {"scenedef", SceneDef},  {"def", Def},
        };
        // Takes "Quotes" alone or behind two letters and one more character, as in "en.Quotes". A
        // longer prefix does not match.
        static const QRegularExpression quotes(QStringLiteral("^([a-z]{2,2}.)?quotes$"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QString word = tokenString();
        auto is = [&](const char* w) { return equalsIgnoringCase(word, w); };
        // [Begin Action 200] needs all three parts. Without the number set stays false and the
        // header ends as an invalid block. The number itself is still the current token here and
        // is stepped over by the shared consume() below.
        if (is("begin")) {
            consume();
            if (token.kind == K::Word && tokenIs("action")) {
                consume();
                if (token.kind == K::Integer) {
                    state = Action;
                    set = true;
                }
            }
        } else if (is("state")) {
            state = State;
            set = true;
            // Leaves the token on "]" or End, so any text after the word is accepted and the
            // shared consume() below has nothing to skip.
            toBracket();
        } else if (word.startsWith(QLatin1String("command"), Qt::CaseInsensitive)) {
            // The engine reads [Commands], [Command x] and the like as a [Command].
            state = Command;
            set = true;
            toBracket();
        } else if (is("statedef")) {
            consume();
            // [Statedef - 1] loads as well.
            if (token.kind == K::Minus)
                consume();
            if (token.kind == K::Integer) {
                // The engine reads the number and passes over any name after
                // it ([Statedef 200, Punch], [Statedef 1310 - Hit ground]).
                state = Statedef;
                set = true;
                toBracket();
            }
        } else if (is("palette")) {
            consume();
            if (token.kind == K::Word && tokenIs("keymap")) {
                state = PaletteKeymap;
                set = true;
            }
        } else if (is("bg") || is("bgctrl") || is("bgctrldef")) {
            state = is("bg") ? Bg : is("bgctrl") ? BgCtrl : BgCtrlDef;
            set = true;
            toBracket();
        } else if (is("scene")) {
            // Steps over the word and at most one token after it. For [Scene 1] this consumes
            // "Scene" and then "1", which leaves the bracket as the current token.
            consume();
            if (token.kind != K::RightBracket)
                consume();
            state = Scene;
            set = true;
        } else if (is("fnt")) {
            consume();
            if (token.kind == K::Word && tokenIs("v2")) {
                state = FntV2;
                set = true;
                consume();
            }
        } else {
            // Whole words are compared, so "database" does not count as "data". The token stays on
            // the word; a further word before the bracket, as in [Data x], fails the bracket test
            // below, yet state already holds the section and its lines are checked as such.
            for (const Plain& entry : plain) {
                if (is(entry.word)) {
                    state = entry.state;
                    set = true;
                    break;
                }
            }
            if (!set && quotes.match(word).hasMatch()) {
                state = Quotes;
                set = true;
            }
        }
        // Skips one token at most: the section word of a plain header, or the number of an action.
        // More text than that leaves a token that is not "]" and brings the error.
        if (token.kind != K::RightBracket && token.kind != K::End)
            consume();
    }
    // Only a recognised header that runs to the end of the line gets off with a warning. An
    // unknown word is an error with or without its bracket.
    if (set && token.kind == K::End)
        markWarning(format, tr("Header without ']': M.U.G.E.N. reads it all the same"), start,
                    token.start - start);
    else if (token.kind != K::RightBracket || !set)
        markError(format, tr("Invalid block"));
    // The length runs to the end of the current token. In "[Data]" at column 0 the bracket starts
    // at 5 and is 1 long, which gives 6 characters.
    setFormat(start, token.start + token.length - start, format);
    consume();
}

// Handles a "type = name" line. previous is the state the line above ended in; the result goes out
// through state, as the start of the controller list's number range plus the index in that list.
// checkControllerLine subtracts the same start again to find the controller for the lines that
// follow.
void QMugenSyntaxProcessor::checkTypeLine(int previous, int& state)
{
    const bool selected = previous >= FirstStateController && previous < FirstBgController;
    // Both cases return without writing state: a second type line must not change the controller,
    // and a section whose type was refused stays refused.
    if (selected || previous == NothingSelected) {
        // A second type line: the engine keeps the controller of the first.
        if (selected)
            markRestOfLine(false, tr("Second type line: M.U.G.E.N. uses the first, %1").arg(sectionFacts().firstType));
        else
            consumeLine();
        return;
    }
    expect(K::Word, &textFormat(QTextFormats::Keyword));
    expect(K::Equal, nullptr);
    // Taken before the calls below consume the token, because both the lookup and the error
    // message need the name afterwards.
    const QString name = tokenString().toLower();

    const QMugenSyntaxProperties::ControllerList* list = nullptr;
    int first = 0;
    int capacity = 0;
    // Without properties the switch runs on Working, which has no case here, so the null pointer
    // is not followed and list stays null.
    switch (properties ? previous : Working) {
    case State:
        list = &properties->stateControllers;
        first = FirstStateController;
        capacity = QMugenSyntaxProperties::maxStateControllers;
        break;
    case BgCtrl:
        list = &properties->bgControls;
        first = FirstBgControl;
        capacity = QMugenSyntaxProperties::maxBgControls;
        break;
    case Bg:
        list = &properties->bgControllers;
        first = FirstBgController;
        capacity = QMugenSyntaxProperties::maxBgControllers;
        break;
    case Def:
        list = &properties->fntDefs;
        first = FirstFntDef;
        // The font list has the last range, so its limit is what an int can still hold: any index
        // below this keeps first + index from overflowing.
        capacity = INT_MAX - FirstFntDef;
        break;
    default:
        break;
    }
    if (list && properties) {
        const int index = QMugenSyntaxProperties::controllerIndex(*list, name);
        const MugenControllerInfo* info = QMugenSyntaxProperties::controllerAt(*list, index);
        // The limit keeps first + index within the numbers meant for this list. An index equal to
        // capacity is already refused, since checkControllerLine would have no way to tell it from
        // a state beyond the range.
        if (info && index < capacity) {
            if (previous == State) {
                // A controller too new for the project's version is marked once, on its name.
                // NothingSelected then makes checkControllerLine pass over the parameters, which
                // would otherwise be checked against a controller that is not available.
                if (info->minVersion > version) {
                    QTextCharFormat error;
                    markError(error, tr("Controller invalid for the M.U.G.E.N. version of the current project"));
                    apply(token, error);
                    consumeLine();
                    state = NothingSelected;
                    return;
                }
                // A copy, because the deprecation warning alters the format and must stay on this
                // one word.
                QTextCharFormat format = textFormat(QTextFormats::Controller);
                if (!info->deprecated.isEmpty())
                    markWarning(format, tr("State controller deprecated in the M.U.G.E.N %1").arg(info->deprecated),
                                token.start, token.length);
                expect(K::Word, &format);
            } else {
                expect(K::Word, &textFormat(QTextFormats::Controller));
            }
            // The third controller of a list has index 2 and gives first + 2. Inserting entries in
            // a list therefore shifts the states of those behind it, and states are only
            // meaningful together with the lists they were made from.
            state = first + index;
            return;
        }
    }
    if (previous == State) {
        // With the value absent there is no word to mark as an invalid name, so expect() is left
        // to deal with the missing word.
        if (token.kind == K::End) {
            expect(K::Word, nullptr);
        } else {
            QTextCharFormat error;
            markError(error, tr("Not a valid controller type: %1").arg(name));
            apply(token, error);
            consumeLine();
        }
        state = NothingSelected;
        return;
    }
    // The macro only marks the text for the translation tools, and tr() looks it up when it is
    // used. The context given here has to stay the class name, or tr() would not find the
    // translation.
    const char* message = previous == Def      ? QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'Def' type")
                          : previous == Bg     ? QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'BG' type")
                          : previous == BgCtrl ? QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'BG Ctrl' type")
                                               : QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'State' type");
    QTextCharFormat error;
    markError(error, tr(message));
    apply(token, error);
    state = NothingSelected;
}

// Sends a key line to the rules of the section it stands in, which previous names. Order matters:
// command file sections go first because they may lack "=", then lines without "=" are dropped,
// then the sections driven by a table, and last those with rules of their own.
void QMugenSyntaxProcessor::checkLine(int previous)
{
    if (!properties)
        return;
    // The command file's sections read a key from a line without "=" too.
    if (previous == Command || previous == Remap || previous == Defaults) {
        checkCommandFileLine(previous);
        return;
    }
    // The exempt states have lines that are valid without "=", such as the comma lists of an
    // action, or lines that are passed over later on anyway.
    if (previous != NoSection && previous != Working && previous != Action && previous != NothingSelected
        && !lineHasEqual()) {
        // The engine reads key lines only: "-----" or ":D" are passed over.
        markRestOfLine(false, tr("A line without '=': M.U.G.E.N. ignores it"));
        return;
    }
    // Sections whose keys come from the vocabulary, with the name their
    // messages give them.
    struct Table
    {
        int state;
        // A pointer to the member and not to a map: the table is static and shared, and the map is
        // picked from the current properties object at the time of the call.
        QMugenSyntaxProperties::ParamMap QMugenSyntaxProperties::*params;
        const char* owner;
    };
    static const Table tables[] = {
        {Data, &QMugenSyntaxProperties::dataParams, "Data"},
        {Size, &QMugenSyntaxProperties::sizeParams, "Size"},
        {Velocity, &QMugenSyntaxProperties::velocityParams, "Velocity"},
        {Movement, &QMugenSyntaxProperties::movementParams, "Movement"},
        {Files, &QMugenSyntaxProperties::filesParams, "Files"},
        {Arcade, &QMugenSyntaxProperties::arcadeParams, "Arcade"},
        {Camera, &QMugenSyntaxProperties::cameraParams, "Camera"},
        {PlayerInfo, &QMugenSyntaxProperties::playerInfoParams, "PlayerInfo"},
        {Bound, &QMugenSyntaxProperties::boundParams, "Bound"},
        {Scaling, &QMugenSyntaxProperties::scalingParams, "Scaling"},
        {StageInfo, &QMugenSyntaxProperties::stageInfoParams, "StageInfo"},
        {Shadow, &QMugenSyntaxProperties::shadowParams, "Shadow"},
        {Reflection, &QMugenSyntaxProperties::reflectionParams, "Reflection"},
        {Music, &QMugenSyntaxProperties::musicParams, "Music"},
        {BgDef, &QMugenSyntaxProperties::bgDefParams, "BGDef"},
        {BgCtrlDef, &QMugenSyntaxProperties::bgControlDefParams, "BGCtrlDef"},
        {FntV2, &QMugenSyntaxProperties::fntParams, "FNT v2"},
        {SceneDef, &QMugenSyntaxProperties::sceneDefParams, "SceneDef"},
        {Scene, &QMugenSyntaxProperties::sceneParams, "Scene"},
    };
    for (const Table& table : tables) {
        if (table.state == previous) {
            checkParameter(properties->*table.params, QLatin1String(table.owner));
            return;
        }
    }
    switch (previous) {
    case Working:
    case BgCtrl:
    case Def:
        return;
    case Remap:
    case Defaults:
    case Command:
    case Statedef:
    case Info:
    case PaletteKeymap:
        checkKeyRules(previous);
        return;
    case Quotes:
        checkQuotes();
        return;
    case Action:
        checkAnimation();
        return;
    // Takes the states with a chosen controller, and also State and Bg, whose type line has not
    // come yet.
    default:
        checkControllerLine(previous);
        return;
    }
}

// ---------------------------------------------------------------------------
// Section line rules

void QMugenSyntaxProcessor::checkKeyRules(int previous)
{
    // Each key list is a run of NUL-separated words ending in an empty one.
    struct KeySet
    {
        int state;
        const char* keys;
    };
    // The written NUL at the end closes the last word, and the literal's own terminator behind it
    // supplies the empty one that ends the run. A key that starts with a digit from 0 to 7 must
    // not directly follow "\0", as the digit would be read as part of the octal escape.
    static const KeySet sets[] = {
        {Statedef, stateDefKeys},
        {Info, "name\0displayname\0author\0localcoord\0versiondate\0pal.defaults\0mugenversion\0"},
        {PaletteKeymap, "x\0y\0z\0a\0b\0c\0x2\0y2\0z2\0a2\0b2\0c2\0"},
    };
    const KeySet* set = nullptr;
    for (const KeySet& entry : sets) {
        if (entry.state == previous)
            set = &entry;
    }
    if (!set)
        return;

    QString key;
    // Stays false for a line that does not start with a word. Such a line gets past the misspelt
    // key test and is reported by expect() instead.
    bool known = false;
    if (token.kind == K::Word) {
        key = tokenString().toLower();
        known = isOneOf(key, set->keys);
    }
    if (token.kind == K::Word && !known) {
        // One mark for a misspelt key: the engine passes over its line.
        markIgnoredKey(key, token.start, token.length);
        consumeLine();
        return;
    }
    expect(K::Word, &textFormat(QTextFormats::Keyword));
    // Remembers where "=" stood, since checkActionNumber needs the place after the expression has
    // been read and the token has moved on.
    const int equal = token.start;
    expect(K::Equal, nullptr);
    // Sections whose keys share one value rule check the value after a line
    // that does not start with a key too.
    if (!known && previous != PaletteKeymap)
        return;

    const QTextCharFormat* number = &textFormat(QTextFormats::Number);
    auto integer = [&]() { expect(K::Integer, number); };
    auto is = [&](const char* k) { return key == QLatin1String(k); };
    // A value the engine reads, but not as the author likely meant: one
    // warning over it, and the line is done.
    auto warnValue = [&](const QString& text) { markRestOfLine(false, text); };
    // Each branch starts with the token just behind "=" and reads the value from there.
    switch (previous) {
    case PaletteKeymap:
        integer();
        break;
    case Statedef:
        if (is("type"))
            checkLetterValue("s\0c\0a\0l\0u\0", QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Invalid state type: %1"));
        else if (is("movetype"))
            checkLetterValue("a\0i\0h\0u\0", QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'StateDef movetype' value"));
        else if (is("physics"))
            checkLetterValue("s\0c\0a\0n\0u\0", QT_TRANSLATE_NOOP("QMugenSyntaxProcessor", "Unknown 'StateDef physics' value"));
        else if (is("velset")) {
            // The engine takes a missing second value as 0.
            checkExpression();
            // "velset = 3" ends before this test, while "velset = 3, -2" reads a second
            // expression.
            if (token.kind == K::Comma) {
                consume();
                checkExpression();
            }
        } else {
            checkExpression();
            if (is("anim"))
                checkActionNumber(equal);
        }
        break;
    case Info:
        if (is("name") || is("displayname") || is("author")) {
            expect(K::String, &textFormat(QTextFormats::String));
        } else if (is("localcoord")) {
            // "localcoord = 320" gets the single warning and returns; going on would add
            // complaints about the missing comma and the missing second number. "320,240" has more
            // behind its first number and takes the normal path.
            if (token.kind == K::Integer && restIsEmpty()) {
                warnValue(tr("One value: M.U.G.E.N. reads localcoord as width, height"));
                return;
            }
            integer();
            expect(K::Comma, nullptr);
            integer();
        } else if (is("versiondate")) {
            if (token.kind == K::Integer && restIsEmpty()) {
                warnValue(tr("One number: M.U.G.E.N. reads a version date as MM,DD,YYYY"));
                return;
            }
            integer();
            // Two rounds, for the second and third number. The separator is chosen anew in each,
            // so "04,21,2009" and "04/21/2009" both pass, and where there is neither, the slash is
            // the one asked for.
            for (int i = 0; i < 2; ++i) {
                expect(token.kind == K::Comma ? K::Comma : K::Slash, nullptr);
                integer();
            }
        } else if (is("pal.defaults")) {
            integer();
            // The list may have any length from one number up. A trailing comma makes integer()
            // ask for the number after it.
            while (token.kind == K::Comma) {
                consume();
                integer();
            }
        } else if (is("mugenversion")) {
            if (token.kind == K::End) {
                warnValue(tr("No version: M.U.G.E.N. loads the character in pre-1.0 compatible mode"));
                return;
            }
            // A version is either one decimal number such as "1.0" or three integers such as
            // "04,14,2002". Anything that is not a Float is held to the second form.
            if (token.kind == K::Float) {
                expect(K::Float, number);
            } else {
                integer();
                expect(K::Comma, nullptr);
                integer();
                expect(K::Comma, nullptr);
                integer();
            }
        }
        break;
    default:
        break;
    }
    // Reached only when a value rule has run to its end. The early returns above, for ignored keys
    // and for values with a single warning, leave the flag as it was.
    m_valueRead = true;
}

// Checks a quotes line, where the key must be "victory" with one or two digits: "victory7" goes on
// to its string, "victory100" is marked as ignored. A line that does not begin with a word falls
// through to expect(), which reports it.
void QMugenSyntaxProcessor::checkQuotes()
{
    static const QRegularExpression victory(QStringLiteral("^victory[0-9]{1,2}$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (token.kind == K::Word && !victory.match(tokenString()).hasMatch()) {
        markIgnoredKey(tokenString().toLower(), token.start, token.length);
        consumeLine();
        return;
    }
    QTextCharFormat format = textFormat(QTextFormats::Keyword);
    expect(K::Word, &format);
    expect(K::Equal, nullptr);
    expect(K::String, &textFormat(QTextFormats::String));
}

// Checks one line of an action, which is either a keyword line or an animation element. An element
// has five integers, then optional flip, transparency and up to three more numbers, each opened by
// its comma. The token moves strictly forward, so each step relies on the one before having
// consumed exactly its own part.
void QMugenSyntaxProcessor::checkAnimation()
{
    const QTextCharFormat* number = &textFormat(QTextFormats::Number);
    const QTextCharFormat& keyword = textFormat(QTextFormats::Keyword);
    auto integer = [&]() { expect(K::Integer, number); };
    auto comma = [&]() { expect(K::Comma, nullptr); };

    if (token.kind == K::Word) {
        if (tokenIs("clsn2default") || tokenIs("clsn1default")) {
            apply(token, keyword);
            consume();
            expect(K::Colon, nullptr);
            integer();
        } else if (tokenIs("clsn2") || tokenIs("clsn1")) {
            apply(token, keyword);
            consume();
            // Without a bracket the line is a count, as in "Clsn2: 1". With one it is a box, as in
            // "Clsn2[0] = -10, 0, 10, 80": an index and four coordinates, the first read directly
            // and the other three in the loop.
            if (token.kind != K::LeftBracket) {
                expect(K::Colon, nullptr);
                integer();
            } else {
                consume();
                integer();
                expect(K::RightBracket, nullptr);
                expect(K::Equal, nullptr);
                integer();
                for (int i = 0; i < 3; ++i) {
                    comma();
                    integer();
                }
            }
        } else if (tokenIs("loopstart")) {
            apply(token, keyword);
            consume();
        } else if (tokenIs("interpolate")) {
            apply(token, keyword);
            consume();
            // The second word is consumed whether it is known or not, so an unknown one is marked
            // once and not met again as a stray token.
            if (tokenIs("offset") || tokenIs("blend") || tokenIs("scale") || tokenIs("angle")) {
                apply(token, keyword);
            } else {
                QTextCharFormat error;
                markError(error, tr("Unknown interpolation"));
                apply(token, error);
            }
            consume();
        }
        return;
    }
    if (token.kind != K::Integer)
        return;

    integer();
    // Four more integers after the first, as in "200,0, 0,0, 5". All five are required, so a
    // missing one is reported by expect().
    for (int i = 0; i < 4; ++i) {
        comma();
        integer();
    }
    if (token.kind != K::Comma)
        return;
    consume();
    // The field may be empty. In "200,0, 0,0, 5,, A" the token here is the second comma, so
    // nothing is consumed and the transparency test below finds that comma and reads "A".
    if (token.kind == K::Word) {
        if (tokenIs("h") || tokenIs("v") || tokenIs("hv") || tokenIs("vh")) {
            apply(token, textFormat(QTextFormats::Value));
        } else {
            QTextCharFormat error;
            markError(error, tr("Unknown flip type"));
            apply(token, error);
        }
        consume();
    }
    if (token.kind != K::Comma)
        return;
    consume();
    if (token.kind == K::Word) {
        // Matches the form with two amounts, such as "AS256D128". Both numbers must be there with
        // one to three digits; their size is not tested.
        static const QRegularExpression additive(QStringLiteral("^as[0-9]{1,3}d[0-9]{1,3}$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (tokenIs("a") || tokenIs("a1") || tokenIs("s") || additive.match(tokenString()).hasMatch()) {
            apply(token, textFormat(QTextFormats::Value));
        } else {
            QTextCharFormat error;
            markError(error, tr("Unknown transparency"));
            apply(token, error);
        }
        consume();
    }
    // Each round takes one comma and, if there is one, the number behind it, so fields can be left
    // empty. ",1.5,,45" uses all three rounds, and the second finds no number.
    for (int i = 0; i < 3 && token.kind == K::Comma; ++i) {
        consume();
        if (token.kind == K::Integer || token.kind == K::Float) {
            apply(token, *number);
            consume();
        }
    }
}

// Checks a line of a section that has a controller, or is still waiting for its type line. The
// state is compared with the starts of the number ranges to learn which list the controller is
// from, and the distance from that start is its index.
void QMugenSyntaxProcessor::checkControllerLine(int previous)
{
    const int s = previous;
    // The engine reads these two also before the section's "type" line.
    if ((s == State || (s >= FirstStateController && s < FirstBgController))
        && (tokenIs("ignorehitpause") || tokenIs("persistent"))) {
        expect(K::Word, &textFormat(QTextFormats::Keyword));
        expect(K::Equal, nullptr);
        checkExpression();
        m_valueRead = true;
        return;
    }
    const QTextCharFormat* number = &textFormat(QTextFormats::Number);
    if (s >= FirstBgControl && s < FirstFntDef && (tokenIs("time") || tokenIs("ctrlid"))) {
        // Must be worked out before expect() consumes the key. "time" allows two integers after
        // the first, as in "time = 0, 60, 120", and "ctrlid" allows one.
        const int more = tokenIs("time") ? 2 : 1;
        expect(K::Word, &textFormat(QTextFormats::Keyword));
        expect(K::Equal, nullptr);
        expect(K::Integer, number);
        for (int i = 0; i < more && token.kind == K::Comma; ++i) {
            consume();
            expect(K::Integer, number);
        }
        m_valueRead = true;
        return;
    }
    if (token.kind != K::Word || !properties)
        return;

    // A state whose index has no entry in the current list gives a null info, and its line is then
    // left unchecked.
    auto parameter = [this](const QMugenSyntaxProperties::ControllerList& list, int index) {
        if (const MugenControllerInfo* info = QMugenSyntaxProperties::controllerAt(list, index))
            checkParameter(info->params, info->name);
    };
    // The ranges are tested from the highest down, and each test relies on the ones before it.
    // Asked in the other order, a font state would also pass as a background controller.
    if (s >= FirstFntDef) {
        parameter(properties->fntDefs, s - FirstFntDef);
    } else if (s >= FirstBgControl) {
        parameter(properties->bgControls, s - FirstBgControl);
    } else if (s >= FirstBgController) {
        parameter(properties->bgControllers, s - FirstBgController);
    } else {
        // The engine reads trigger1 to trigger99 written without a leading zero.
        static const QRegularExpression trigger(QStringLiteral("^trigger([1-9][0-9]?)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        // Stands before the NothingSelected test, so triggers are still checked when the
        // controller's type was refused. "trigger12" matches; "trigger0", "trigger01" and
        // "trigger100" do not and are treated as parameters.
        if (tokenIs("triggerall") || trigger.match(tokenString()).hasMatch()) {
            checkTriggerLine();
        } else if (s == NothingSelected) {
            // The controller's type was refused once; its lines are passed over.
            consumeLine();
        } else if (s > NothingSelected) {
            const MugenControllerInfo* info =
                QMugenSyntaxProperties::controllerAt(properties->stateControllers, s - FirstStateController);
            if (!info)
                return;
            // Parameters of a null controller are passed over without any mark, whatever their
            // keys are.
            if (info->name == QLatin1String("null"))
                consumeLine();
            else
                checkParameter(info->params, info->name);
        }
    }
}

// ---------------------------------------------------------------------------
// The facts a section's lines share

quint32 QMugenSyntaxProcessor::textRevision(int editsAhead) const
{
    // Mixes the document's revision with its length into one number to compare cached facts
    // against: revision 10 with 200 characters gives 10 * 31 + 200 = 510. editsAhead gives the
    // number for a revision that many steps further on. Without a document the result is 0.
    const QTextDocument* doc = document();
    return doc ? quint32(doc->revision() + editsAhead) * 31u + quint32(doc->characterCount()) : 0;
}

// Returns what is known about a line, reading its text only if the block holds no facts yet. The
// block comes by value, but a QTextBlock is a handle, so the data set through this copy lands on
// the real line.
TextLineFacts QMugenSyntaxProcessor::factsOf(QTextBlock block)
{
    QTextEditorBlockData* data = QTextEditorBlockData::of(block);
    if (data && data->facts.kind != TextLineFacts::Unread)
        return data->facts;
    // A line the check has not reached yet is read once, and keeps what was read.
    const TextLineFacts facts = MugenLineFacts::read(block.text());
    // Data that exists with unread facts is filled in and not replaced, as setUserData() would
    // delete the old object and whatever else it holds.
    if (!data) {
        data = new QTextEditorBlockData;
        // The document takes ownership of the object here, so it must not be deleted by hand.
        block.setUserData(data);
    }
    data->facts = facts;
    return facts;
}

bool QMugenSyntaxProcessor::SectionFacts::hasKey(const QString& key) const
{
    // The binary search needs keys sorted, which gatherSection sees to before it hands the facts
    // out. Hashes are compared, not the key texts.
    return std::binary_search(keys.cbegin(), keys.cend(), MugenLineFacts::keyHash(key));
}

// Collects in one pass what the lines below a header have in common, up to the next header or the
// end of the document. It leaves line and lineIndex to the caller, because the result holds for
// the whole section and not for one line of it.
QMugenSyntaxProcessor::SectionFacts QMugenSyntaxProcessor::gatherSection(QTextBlock header)
{
    SectionFacts facts;
    facts.revision = textRevision();
    facts.header = header;
    quint32 digest = 17;
    int index = 0;
    QTextBlock line = header.next();
    for (; line.isValid(); line = line.next()) {
        // Counted before any line is skipped, so blank lines have a number too. The header is 0
        // and the line below it 1, the same count as lineIndex in sectionFacts, which lets the two
        // be compared.
        ++index;
        const TextLineFacts read = factsOf(line);
        if (read.kind == TextLineFacts::Header)
            break;
        if (read.kind != TextLineFacts::Entry)
            continue;
        // Each step multiplies what came before, so the order of entries counts as well as their
        // content. Lines that are not entries were skipped above and do not change the digest.
        digest = ((digest * 31u + read.key) * 31u + read.flags) * 31u + read.detail;
        if (read.has(TextLineFacts::Trigger)) {
            // Tested before anyTrigger is set in the same round, so only the first trigger line
            // leaves its index.
            if (!facts.anyTrigger)
                facts.firstTrigger = index;
            facts.anyTrigger = true;
            facts.trigger1 = facts.trigger1 || read.has(TextLineFacts::Trigger1);
        } else if (read.has(TextLineFacts::Type)) {
            if (facts.typeLines == 0)
                facts.firstType = MugenLineFacts::typeOf(line.text());
            else if (facts.typeLines == 1)
                facts.secondType = index;
            ++facts.typeLines;
        }
        facts.keys.append(read.key);
    }
    std::sort(facts.keys.begin(), facts.keys.end());
    // std::unique only drops neighbours that are equal, so the sort has to come first.
    facts.keys.erase(std::unique(facts.keys.begin(), facts.keys.end()), facts.keys.end());
    // The next header, or an invalid block when the section runs to the end of the document. Users
    // of end have to test isValid() before reading it.
    facts.end = line;
    // What follows the section counts too: a statedef needs a controller.
    facts.digest = line.isValid() ? digest * 31u + factsOf(line).key : digest;
    return facts;
}

// Moves the stored facts on to the current line, so a section checked from top to bottom is
// gathered once and not again for each line.
void QMugenSyntaxProcessor::followSection(const TextLineFacts& facts)
{
    // While one check goes from line to line, the facts read for a line
    // hold for the next one of the same section.
    const QTextBlock current = currentBlock();
    // All three conditions are needed: a header starts a new section, a jump to another line may
    // leave the section, and a changed revision may have made the facts stale. If one fails,
    // nothing moves and sectionFacts() gathers anew.
    if (facts.kind != TextLineFacts::Header && current.previous() == m_facts.line
        && m_facts.revision == textRevision()) {
        m_facts.line = current;
        ++m_facts.lineIndex;
    }
}

// Returns the facts of the section around the current line, from the cache if line and revision
// still agree. The reference points at m_facts, which a later call for another line overwrites, so
// it should not be kept beyond the current line.
const QMugenSyntaxProcessor::SectionFacts& QMugenSyntaxProcessor::sectionFacts()
{
    const QTextBlock current = currentBlock();
    if (m_facts.revision == textRevision() && current == m_facts.line)
        return m_facts;
    QTextBlock header = current;
    int index = 0;
    // Walks up to the nearest header, counting the steps. A current line that is itself a header
    // keeps index 0. With no header above, the walk ends at the first block, which then takes the
    // header's place.
    if (factsOf(current).kind != TextLineFacts::Header) {
        while (header.previous().isValid()) {
            header = header.previous();
            ++index;
            if (factsOf(header).kind == TextLineFacts::Header)
                break;
        }
    }
    m_facts = gatherSection(header);
    // Set after the assignment above, which replaces the whole struct and would wipe both values.
    m_facts.line = current;
    m_facts.lineIndex = index;
    return m_facts;
}

// Asks whether the nearest line above that is not blank has one of the given keys. Only that one
// line decides, and a header in between means no.
bool QMugenSyntaxProcessor::previousLineHasKey(const char* keys)
{
    for (QTextBlock block = currentBlock().previous(); block.isValid(); block = block.previous()) {
        const TextLineFacts::Kind kind = TextLineFacts::Kind(factsOf(block).kind);
        if (kind == TextLineFacts::Blank)
            continue;
        if (kind == TextLineFacts::Header)
            return false;
        const QString text = block.text();
        return isOneOf(MugenLineFacts::keyAt(text, MugenLineFacts::firstColumn(text)), keys);
    }
    return false;
}

// Warns about a key the engine passes over, choosing between no mark, a hint at a missing statedef
// header, and the plain message. The first exists so that one lost header does not mark every line
// below it.
void QMugenSyntaxProcessor::markIgnoredKey(const QString& key, int start, int length)
{
    const int previous = previousBlockState();
    const bool controller = previous >= FirstStateController && previous < FirstBgController;
    if (controller) {
        // Lines after a second type line belong to a controller whose header
        // went missing; that line carries the one mark.
        const SectionFacts& facts = sectionFacts();
        if (facts.secondType >= 0 && facts.lineIndex > facts.secondType)
            return;
    }
    QTextCharFormat warning;
    // Sections where these keys are at home are left out, so a key found here is out of place. For
    // "type", "movetype" and "physics" in a row, the first is marked, and the other two find such
    // a key right above them and return.
    if (!controller && previous != State && previous != Statedef && isOneOf(key, stateDefKeys)) {
        // A statedef's lines whose header went missing: one mark on the first.
        if (previousLineHasKey(stateDefKeys))
            return;
        markWarning(warning, tr("No [Statedef] header above: M.U.G.E.N. ignores '%1' here").arg(key), start, length);
    } else {
        markWarning(warning, tr("M.U.G.E.N. ignores '%1'").arg(key), start, length);
    }
    setFormat(start, length, warning);
}

// Checks at a header what can only be judged from the section as a whole, and marks the problem on
// the header. previous is the state above it, state the one the header has just opened.
void QMugenSyntaxProcessor::checkStateHeader(int previous, int state, int start, int length)
{
    if (!checkErrors)
        return;
    const SectionFacts& facts = sectionFacts();
    // One format is shared by all messages for this header, so what an earlier error put into it
    // is still there when a later one is painted over the same span.
    QTextCharFormat format = textFormat(QTextFormats::Block);
    auto error = [&](const QString& text) {
        markErrorAt(format, text, start, length);
        setFormat(start, length, format);
    };
    if (state == Command) {
        checkCommandHeader(previous, start, length);
        return;
    }
    // The section that follows must open with a state header. facts.end is tested for validity
    // first, since a statedef at the end of the document has nothing after it.
    if (state == Statedef) {
        // The engine refuses a statedef without a controller, and a command
        // file without a command.
        if (!facts.end.isValid() || factsOf(facts.end).key != MugenLineFacts::keyHash(u"state"))
            error(tr("No controller after the statedef: M.U.G.E.N. refuses it (\"Need at least one state controller\")"));
        else if ((previous == Remap || previous == Defaults) && !headerAbove("command", true))
            error(tr("Command file without a [Command]: M.U.G.E.N. refuses it (\"Need at least 1 command\")"));
        return;
    }
    // A controller directly after the command file's own sections has skipped the statedef, unless
    // there is one further up.
    if ((previous == Command || previous == Remap || previous == Defaults) && !headerAbove("statedef"))
        error(tr("No [Statedef -1] above: M.U.G.E.N. refuses the command file"));
    if (!facts.anyTrigger)
        error(tr("Need at least one trigger: trigger1 is missing"));
    // Which parameters are required depends on the controller, so without a type name there is
    // nothing more to compare.
    if (!properties || facts.firstType.isEmpty())
        return;
    const int index = QMugenSyntaxProperties::controllerIndex(properties->stateControllers, facts.firstType);
    const MugenControllerInfo* info = QMugenSyntaxProperties::controllerAt(properties->stateControllers, index);
    if (!info)
        return;
    // Each missing parameter gets its own message: with two required and one present, there is one
    // error. Only the key's presence counts here, not its value.
    for (auto it = info->params.constBegin(); it != info->params.constEnd(); ++it) {
        if (it.value().required && !facts.hasKey(it.key()))
            error(tr("Required parameter missing: %1 needs '%2'").arg(facts.firstType, it.key()));
    }
}

// Searches the code of the current section for a text, ignoring case. Spaces are taken out of the
// lines but not out of text, so the caller must pass it without any: "time=0" finds "Time = 0".
bool QMugenSyntaxProcessor::sectionMentions(const QString& text)
{
    // Read only for the rare line that is about to be marked; comments test nothing.
    const SectionFacts& facts = sectionFacts();
    // Both tests are needed: end is the next header in the middle of a document, and at the
    // document's end the loop stops because the line is no longer valid.
    for (QTextBlock line = facts.header.next(); line.isValid() && line != facts.end; line = line.next()) {
        if (factsOf(line).kind != TextLineFacts::Entry)
            continue;
        QString code = line.text();
        // The comment is cut off before the search, so a mention behind ";" does not count.
        const qsizetype comment = code.indexOf(QLatin1Char(';'));
        if (comment >= 0)
            code.truncate(comment);
        code.remove(QLatin1Char(' '));
        if (code.contains(text, Qt::CaseInsensitive))
            return true;
    }
    return false;
}
