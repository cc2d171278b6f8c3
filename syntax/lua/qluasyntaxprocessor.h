#pragma once
// The highlighter of Lua 5.1 text: a hand-written lexer reads each block;
// numbers, strings, reserved words and comments get their formats, names of
// the vocabulary the function or class format. The brackets met go to the
// block data for bracket matching, and a long string or long comment still
// open at the end of a block carries over to the next through the block state.

#include "syntax/blockdata/textblockmessage.h"
#include "syntax/blockdata/textblockparenthesis.h"
#include "syntax/lua/luatoken.h"
#include "syntax/lua/qluasyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"

#include <QString>
#include <QVector>

class QLuaSyntaxProperties;

class QLuaSyntaxProcessor : public QSyntaxProcessor
{
public:
    // Block state: bits 30-31 say what is open at the end of the block, bits
    // 0-29 hold the level of its long bracket (the number of "=" plus one).
    static const int OpenLongString = 0x40000000;
    static const int OpenLongComment = int(0xC0000000);
    static const int OpenMask = int(0xC0000000);
    static const int LevelMask = 0x3FFFFFFF;

    QLuaSyntaxProcessor(QTextDocument* document, QLuaSyntaxProperties* properties);
    ~QLuaSyntaxProcessor() override;

    QSyntaxHierarchy* hierarchy() override;

    QLuaSyntaxProperties* vocabulary;
    QLuaSyntaxHierarchy outline;
    LuaToken token;
    QString tokenText;
    QVector<TextBlockParenthesis> blockParentheses;
    QVector<TextBlockMessage> blockMessages;  // Lua text is never marked

protected:
    void highlightBlock(const QString& text) override;

private:
    // The next token of the block; state is the previous block's state for
    // the first token and 0 for the rest.
    LuaToken nextToken(int state);
    QChar readChar();
    void giveBack();
    void addBracket(int type, QChar character, int column);
    LuaToken finish(int kind);
    // Reads a long string from after its opening bracket, or resumes one.
    LuaToken longString();
    // Reads a long comment; false when it ran to the end of the line.
    bool longComment();

    const QChar* m_text = nullptr;
    int m_length = 0;
    int position = 0;
    int level = 0;
    bool atEnd = false;
    // What the block ends inside: 0, OpenLongString or OpenLongComment.
    int m_open = 0;
};
