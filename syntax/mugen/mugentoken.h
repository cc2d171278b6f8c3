#pragma once
// One token of the M.U.G.E.N. checker: its kind, the column of its first
// character and the characters the read consumed (blanks skipped before it
// included). Plain integers, so long lines and comments keep their spans.

struct MugenTokenKind
{
    enum {
        End = 0,
        Unknown,
        Word,
        Integer,
        Float,
        String,
        Plus,
        Minus,
        Slash,
        Percent,
        Star,
        Power,
        BitAnd,
        LogicalAnd,
        BitOr,
        LogicalOr,
        BitXor,
        LogicalXor,
        Equal,
        Less,
        LessEqual,
        Greater,
        GreaterEqual,
        Not,
        NotEqual,
        Comma,
        LeftParen,
        RightParen,
        LeftBrace,
        RightBrace,
        LeftBracket,
        RightBracket,
        Colon,
        Tilde,
        Dollar
    };
};

struct MugenToken
{
    int kind = MugenTokenKind::End;
    int start = 0;
    int length = 0;
};
