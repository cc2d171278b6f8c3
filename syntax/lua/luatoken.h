#pragma once
// One token of Lua text as the Lua highlighter reads it. Its range starts
// where the previous token ended, so it takes in the blanks before it.

namespace LuaTokenKind {
enum {
    End = 0,      // end of the line; also an unterminated string or a comment reaching it
    Other = 1,
    Name = 2,
    Number = 3,
    String = 4,
    Plus = 5,
    Minus = 6,
    Star = 7,
    Slash = 8,
    Percent = 9,
    Caret = 10,
    Equal = 11,
    Less = 12,
    Greater = 13,
    LessEqual = 14,
    GreaterEqual = 15,
    NotEqual = 16,
    FirstReserved = 17,  // "and" ... "while": 17 to 37
    LastReserved = 37,
    Assign = 38,
    Concat = 39,
    Length = 40,
    Semicolon = 41,
    Comma = 42,
    LeftParen = 43,
    RightParen = 44,
    LeftBrace = 45,
    RightBrace = 46,
    Bracket = 48,  // an opening "[" that opens no long string, and every "]"
    Dots = 49,
    Dot = 50,
    Colon = 51,
};
}

struct LuaToken
{
    int kind = LuaTokenKind::End;
    int start = 0;
    int end = 0;  // after the last character
};
