/*
 * Colours one block at a time by pulling tokens from a lexer. highlightBlock points the reader at
 * the block's text and calls nextToken until it gives End, choosing a format by the token's kind
 * and looking names up in the vocabulary. Comments are coloured inside the lexer, as they are not
 * returned as tokens. Lexer and caller share the reading position, the token's text, the brackets
 * found and m_open, which becomes the block state the next block resumes from.
 */
#include "syntax/lua/qluasyntaxprocessor.h"

#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/lua/qluasyntaxproperties.h"
#include "syntax/qtextformats.h"

using namespace LuaTokenKind;

namespace {

struct ReservedWord
{
    const char* word;
    int kind;
};

// The kinds run without a gap from FirstReserved to LastReserved, because highlightBlock picks the
// keyword format by that range; a word with a kind outside it would not be coloured as one.
const ReservedWord reservedWords[] = {
    {"and", 17},    {"break", 18}, {"do", 19},     {"else", 20},   {"elseif", 21}, {"end", 22},
    {"false", 23},  {"for", 24},   {"function", 25}, {"if", 26},   {"in", 27},     {"local", 28},
    {"nil", 29},    {"not", 30},   {"or", 31},     {"repeat", 32}, {"return", 33}, {"then", 34},
    {"true", 35},   {"until", 36}, {"while", 37},
};

const int NoBracket = -1;

struct SingleCharacter
{
    char character;
    int kind;
    int bracket;  // the record it adds, or NoBracket
};

// "[" is not here because it may open a long string, and "-", "." and "=" are not because the next
// character decides their kind.
const SingleCharacter singleCharacters[] = {
    {'(', LeftParen, TextBlockParenthesis::Opening}, {')', RightParen, TextBlockParenthesis::Closing},
    {'{', LeftBrace, TextBlockParenthesis::Opening}, {'}', RightBrace, TextBlockParenthesis::Closing},
    {']', Bracket, TextBlockParenthesis::Closing},   {',', Comma, NoBracket},
    {'#', Length, NoBracket},                        {'%', Percent, NoBracket},
    {'*', Star, NoBracket},                          {'+', Plus, NoBracket},
    {'/', Slash, NoBracket},                         {':', Colon, NoBracket},
    {';', Semicolon, NoBracket},                     {'^', Caret, NoBracket},
};

// A null character counts because readChar returns one when the block is used up.
bool isLineEnd(QChar c)
{
    return c.isNull() || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Null while no formats are set: callers then skip setFormat, but tokens, brackets and the block
// state come out the same.
const QTextCharFormat* formatOf(QTextFormats::Category category)
{
    return textFormats ? &textFormats->formats[category] : nullptr;
}

} // namespace

QLuaSyntaxProcessor::QLuaSyntaxProcessor(QTextDocument* document, QLuaSyntaxProperties* properties)
    : QSyntaxProcessor(document, Lua, properties)
    , vocabulary(properties)
{
}

QLuaSyntaxProcessor::~QLuaSyntaxProcessor() = default;

QSyntaxHierarchy* QLuaSyntaxProcessor::hierarchy()
{
    return &outline;
}

// Reading past the end leaves the position where it is and sets atEnd, which tells giveBack there
// is nothing to return. Without the flag, "12" at the end of a block would step back onto the 2
// and never get past it.
QChar QLuaSyntaxProcessor::readChar()
{
    if (position >= m_length) {
        atEnd = true;
        return QChar();
    }
    return m_text[position++];
}

void QLuaSyntaxProcessor::giveBack()
{
    if (!atEnd)
        --position;
}

void QLuaSyntaxProcessor::addBracket(int type, QChar character, int column)
{
    TextBlockParenthesis record;
    record.type = type;
    record.character = character;
    record.position = column;
    blockParentheses.append(record);
}

LuaToken QLuaSyntaxProcessor::finish(int kind)
{
    token.kind = kind;
    token.end = position;
    return token;
}

// Looks for "]", then level - 1 signs "=", then "]". For "[==[" the level is 3, so "]==]" closes
// it and "]]" does not. At the end of the line the part read is still a String token, and m_open
// keeps the level for the next block, here as 0x40000003.
LuaToken QLuaSyntaxProcessor::longString()
{
    for (;;) {
        QChar c = readChar();
        if (isLineEnd(c)) {
            m_open = OpenLongString | level;
            return finish(String);
        }
        if (c != QLatin1Char(']'))
            continue;
        int equals = 0;
        c = readChar();
        while (c == QLatin1Char('=')) {
            ++equals;
            c = readChar();
        }
        if (equals == level - 1 && c == QLatin1Char(']'))
            return finish(String);
        if (isLineEnd(c)) {
            m_open = OpenLongString | level;
            return finish(String);
        }
    }
}

bool QLuaSyntaxProcessor::longComment()
{
    // Starts empty on each call, so a "]" that ends one line does not pair with one that starts
    // the next.
    QChar previous;
    for (;;) {
        const QChar c = readChar();
        const bool closed = c == QLatin1Char(']') && previous == QLatin1Char(']');
        if (closed || isLineEnd(c)) {
            if (const QTextCharFormat* format = formatOf(QTextFormats::Comment))
                setFormat(token.start, position - token.start, *format);
            if (!closed)
                m_open = OpenLongComment | level;
            return closed;
        }
        previous = c;
    }
}

LuaToken QLuaSyntaxProcessor::nextToken(int state)
{
    token = LuaToken{End, position, position};
    tokenText.clear();
    tokenText.reserve(256);

    // Bit 30 alone marks a string, bits 30 and 31 together a comment, so the masked value is
    // compared whole; testing bit 30 by itself would take a comment for a string.
    if ((state & OpenMask) == OpenLongString) {
        level = state & LevelMask;
        return longString();
    }
    // A long comment goes on from the previous line until its "]]".
    if ((state & OpenMask) == OpenLongComment) {
        level = state & LevelMask;
        if (!longComment())
            return finish(End);
        token.start = position;
    }

    for (;;) {
        level = 0;
        QChar c = readChar();
        if (isLineEnd(c))
            return finish(End);

        if (c.isDigit()) {
            do
                c = readChar();
            while (c.isDigit());
            if (c == QLatin1Char('.')) {
                do
                    c = readChar();
                while (c.isDigit());
            }
            giveBack();
            return finish(Number);
        }

        if (c.isLetter() || c == QLatin1Char('_')) {
            do {
                tokenText.append(c);
                c = readChar();
            } while (c.isLetter() || c.isDigit() || c == QLatin1Char('_'));
            giveBack();
            // The comparison minds case, as Lua does: "end" is reserved, "End" is a Name.
            // tokenText stays filled after the return, because highlightBlock looks it up in the
            // vocabulary.
            for (const ReservedWord& reserved : reservedWords) {
                if (tokenText == QLatin1String(reserved.word))
                    return finish(reserved.kind);
            }
            return finish(Name);
        }

        switch (c.unicode()) {
        case ' ':
        case '\t':
            continue;
        case '-': {
            c = readChar();
            if (c != QLatin1Char('-')) {
                giveBack();
                return finish(Minus);
            }
            c = readChar();
            if (c == QLatin1Char('[')) {
                c = readChar();
                if (c == QLatin1Char('[')) {
                    level = 1;
                    if (!longComment())
                        return finish(End);
                    // The comment is no token: the next one starts after it.
                    token.start = position;
                    continue;
                }
            }
            while (!isLineEnd(c))
                c = readChar();
            if (const QTextCharFormat* format = formatOf(QTextFormats::Comment))
                setFormat(token.start, position - token.start, *format);
            return finish(End);
        }
        case '"':
        case '\'': {
            const QChar quote = c;
            for (;;) {
                c = readChar();
                // The character after a backslash skips the quote test, so "a\"b" is one string;
                // it still goes through the line end test below.
                if (c == QLatin1Char('\\'))
                    c = readChar();
                else if (c == quote)
                    return finish(String);
                // An unterminated string ends the line uncoloured.
                if (isLineEnd(c))
                    return finish(End);
            }
        }
        case '[': {
            const int column = position - 1;
            level = 1;
            c = readChar();
            if (c == QLatin1Char('['))
                return longString();
            if (c == QLatin1Char('=')) {
                while (c == QLatin1Char('=')) {
                    ++level;
                    c = readChar();
                }
                if (c == QLatin1Char('['))
                    return longString();
                return finish(Other);
            }
            giveBack();
            addBracket(TextBlockParenthesis::Opening, QLatin1Char('['), column);
            return finish(Bracket);
        }
        case '<':
        case '>':
        case '~':
        case '=': {
            tokenText.append(c);
            // One character ahead decides: "<=" is LessEqual, while "<" before anything else is
            // Less and the character read goes back.
            const QChar next = readChar();
            const bool twice = next == QLatin1Char('=');
            if (twice)
                tokenText.append(next);
            else
                giveBack();
            switch (c.unicode()) {
            case '<':
                return finish(twice ? LessEqual : Less);
            case '>':
                return finish(twice ? GreaterEqual : Greater);
            case '~':
                return finish(twice ? NotEqual : Other);
            default:
                return finish(twice ? Equal : Assign);
            }
        }
        // Up to two more dots are read, and only a character that is no dot goes back: "a..b"
        // gives Concat and leaves the b for the next token.
        case '.':
            if (readChar() != QLatin1Char('.')) {
                giveBack();
                return finish(Dot);
            }
            if (readChar() != QLatin1Char('.')) {
                giveBack();
                return finish(Concat);
            }
            return finish(Dots);
        default:
            for (const SingleCharacter& single : singleCharacters) {
                if (c == QLatin1Char(single.character)) {
                    if (single.bracket != NoBracket)
                        addBracket(single.bracket, c, position - 1);
                    return finish(single.kind);
                }
            }
            return finish(Other);
        }
    }
}

void QLuaSyntaxProcessor::highlightBlock(const QString& text)
{
    QSyntaxProcessor::highlightBlock(text);
    // Both lists describe this block alone; left filled, they would hand the brackets of earlier
    // blocks to this block's data.
    blockParentheses.clear();
    blockMessages.clear();
    // -1 has all bits set, so unless it is replaced by 0 below it would match OpenLongComment and
    // colour the block as a comment.
    const int previous = previousBlockState();

    m_open = 0;
    if (!text.isEmpty()) {
        // The lexer reads the caller's text through a plain pointer that is good only during this
        // call, so it is reset after the loop.
        m_text = text.constData();
        m_length = int(text.size());
        position = 0;
        atEnd = false;
        // Qt's -1 (never coloured, or the first block) opens nothing.
        int state = previous == -1 ? 0 : previous;
        for (;;) {
            const LuaToken t = nextToken(state);
            // Only the first token can go on from the previous block; if the state were kept, each
            // later token would resume the string or comment again.
            state = 0;
            if (t.kind == End)
                break;
            // A name in both vocabulary lists takes the function format, as that list is asked
            // first.
            const QTextCharFormat* format = nullptr;
            if (t.kind == Number)
                format = formatOf(QTextFormats::Number);
            else if (t.kind == String)
                format = formatOf(QTextFormats::String);
            else if (t.kind >= FirstReserved && t.kind <= LastReserved)
                format = formatOf(QTextFormats::Keyword);
            else if (t.kind == Name && vocabulary && vocabulary->functions.contains(tokenText))
                format = formatOf(QTextFormats::Trigger);
            else if (t.kind == Name && vocabulary && vocabulary->classes.contains(tokenText))
                format = formatOf(QTextFormats::Controller);
            if (format)
                setFormat(t.start, t.end - t.start, *format);
        }
        m_text = nullptr;
        m_length = 0;
    }

    if (auto* data = static_cast<QTextEditorBlockData*>(currentBlockUserData())) {
        data->setParentheses(blockParentheses);
        data->setMessages(blockMessages, errorTally());
    }
    // An empty block passes the previous state on, so a blank line inside a long string or comment
    // does not close it.
    setCurrentBlockState(text.isEmpty() ? previous : m_open);
}
