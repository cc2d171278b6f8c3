#pragma once
// The processor of the engine's text files (definitions, commands, states,
// animation text, stages, storyboards, fonts): tokenizes each block, colours
// it, checks it against the vocabulary and the engine version, keeps the
// section in the block state and the marks and fold level in the block data.
// It embeds the text's outline and re-checks the whole document when the
// engine version changes.
//
// The class is implemented in one file per job on purpose, so that the rules
// of each can change apart: qmugensyntaxprocessor.cpp (construction, the line
// walk, marks, fold levels, re-checks of sections) and the
// qmugensyntaxprocessor_ files tokens, expressions, values, sections and
// commands. What several of them use is in mugencheckhelpers.h.

#include "syntax/blockdata/textblockmessage.h"
#include "syntax/blockdata/textblockparenthesis.h"
#include "syntax/mugen/mugentoken.h"
#include "syntax/mugen/qmugensyntaxhierarchy.h"
#include "syntax/mugen/qmugensyntaxproperties.h"
#include "syntax/qsyntaxprocessor.h"

#include <QCoreApplication>
#include <functional>
#include <QTextCharFormat>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QVector>

class QMugenSyntaxProcessor : public QSyntaxProcessor
{
    Q_DECLARE_TR_FUNCTIONS(QMugenSyntaxProcessor)

public:
    // Bracket and "!" nesting an expression may reach before it is marked
    // and left unchecked, so no line can exhaust the stack.
    static const int maxExpressionDepth = 128;

    // Error checking is on unless the caller only shows code.
    QMugenSyntaxProcessor(QTextDocument* document, QMugenSyntaxProperties* properties, bool checkErrors = true);
    ~QMugenSyntaxProcessor() override;

    QSyntaxHierarchy* hierarchy() override;
    void versionChanged() override;

    // Tokens.
    // Points the tokenizer at the start of a text, which must outlive the reads.
    void beginText(const QString& text);
    MugenToken nextToken();
    QString peekWord() const;
    QString tokenString() const;

    // Marks, and reads of a token that mark what is not there (core).
    void markWarning(QTextCharFormat& format, const QString& text, int start, int length);
    void markErrorAt(QTextCharFormat& format, const QString& text, int start, int length);
    void markError(QTextCharFormat& format, const QString& text);
    bool expect(int kind, const QTextCharFormat* format);
    void expectNumber(int kind);

    // Expressions.
    void checkExpression();
    void checkLogical();
    void checkBitwise();
    void checkAssignment();
    void checkEquality();
    void checkRelation();
    void checkSum();
    void checkProduct();
    void checkPower();
    void checkPrimary();
    // The arguments after a trigger's name, as spelt in the text.
    void checkTriggerArguments(const MugenParamInfo& record, const QString& key, const MugenToken& name,
                               const QString& spelt);

    // Values.
    void checkParameter(const QMugenSyntaxProperties::ParamMap& params, const QString& owner);
    void checkParameterValue(const MugenParamInfo& record);
    void reportMissingValues(int count);

    QMugenSyntaxProperties* properties;
    // Whether the animations hold an action of that number; when set, an
    // action number written alone that they lack gets a warning.
    std::function<bool(int)> actionExists;
    // Whether the command file names a command so (case-sensitive); when
    // set, a Command trigger that names another is an error.
    std::function<bool(const QString&)> commandExists;
    QMugenSyntaxHierarchy outline;
    MugenToken token;
    QChar tokenText[513];
    int tokenTextLength = 0;
    QVector<TextBlockParenthesis> blockParentheses;
    QVector<TextBlockMessage> blockMessages;
    const QChar* cursor = nullptr;
    int position = 0;
    int valueStart = 0;
    int valueMessageCount = 0;
    bool checkErrors;
    bool atEnd = false;
    bool expressionMode = false;
    bool digitsInWords = true;

protected:
    void highlightBlock(const QString& text) override;

private:
    // Core: the line walk, marks, fold levels and re-checks of sections.
    void apply(const MugenToken& t, const QTextCharFormat& format);
    void checkSurplus();
    // Marks the rest of the line, from the current token on, and consumes it.
    void markRestOfLine(bool isError, const QString& text);
    // Marks what is wrong on one line and leaves the rest of it unchecked.
    void stopLine();
    // Keeps the current line's fold level, and whether it closes its
    // section, which a run of blank and comment lines before it takes on.
    void foldLine(QTextEditorBlockData* data, const TextLineFacts& facts, bool header, int state);
    void settleRun(QTextBlock last, bool closes, bool nextIsState);
    // Checks again, once the event loop runs, the sections around a place
    // whose line changed what the other lines of its section read.
    void noteRecheck(int position);
    void recheckSections();
    // The line was marked where it goes wrong and is not checked further.
    bool m_stopped = false;
    // A missing part at the line's end is marked once.
    bool m_endReported = false;
    // The span of the text whose sections are to be checked again; the
    // cursors follow the edits made meanwhile.
    QTextCursor m_recheckStart;
    QTextCursor m_recheckEnd;
    bool m_recheckPending = false;
    bool m_recheckQueued = false;
    int m_blockCount = 0;
    QMetaObject::Connection m_changes;

    // Tokens: the tokenizer's reads of the current line.
    QChar readChar(int& count);
    void putBack(int& count);
    void consume()
    {
        m_previous = token.kind;
        token = nextToken();
    }
    void consumeLine();
    bool tokenIs(const char* word) const;
    // Passes over what stands between a line's key and its "=", with a
    // warning, as the engine does.
    void skipToEqual();
    // Moves the tokenizer back (or on) to a column of the block and reads the token there.
    void rereadFrom(int column);
    // Whether only blanks or a comment follow the current token.
    bool restIsEmpty() const;
    bool lineHasEqual() const;
    const QChar* m_begin = nullptr;
    const QChar* m_end = nullptr;
    int m_previous = MugenTokenKind::End;

    // Expressions: trigger lines and the nesting of their expressions.
    void checkTriggerLine();
    void checkRedirection(int argument);
    void checkTrigger();
    // Marks a fault over a span, or the current token, and leaves the rest
    // of the line unchecked.
    void fault(const QString& text, int start, int length);
    void faultHere(const QString& text);
    // Marks what stands after a complete value where an operator or the
    // line's end is due; expects the closing bracket of that kind.
    void faultAfterValue();
    void expectClosing(int kind);
    int m_depth = 0;
    // The columns where the current expression began (a "~" may stand only
    // there) and where an interval may open (right after "=" or "!=").
    int m_expressionStart = -1;
    int m_intervalStart = -1;
    // Operators read so far, and whether the last value read was a var or
    // fvar that ":=" may give a value to.
    int m_operations = 0;
    bool m_assignable = false;

    // Values: a key's value by the kind and count of values it takes.
    void checkLetterValue(const char* letters, const char* message);
    void checkEnumeratedWord(const MugenParamInfo& record);
    // Checks a prefix letter at the start of a "strexp" or "strexp2" value
    // that begins at valueColumn; true when it took the prefix itself.
    bool checkPrefix(const MugenParamInfo& record, int valueColumn);
    bool isTriggerOrRedirection(const QString& lower) const;
    // Warns of an action number after the "=" at that column that the
    // animations lack.
    void checkActionNumber(int equal);
    // Whether the line's key has had its value read: comma-separated values
    // after it are only passed over.
    bool m_valueRead = false;
    // The key whose value is being read, as written, for its marks.
    QString m_parameterName;

    // Sections: headers, each section's line rules and the keys it requires,
    // and the facts its lines share.
    void checkHeader(int& state);
    void checkTypeLine(int previous, int& state);
    void checkLine(int previous);
    void checkKeyRules(int previous);
    void checkQuotes();
    void checkAnimation();
    void checkControllerLine(int previous);
    void checkStateHeader(int previous, int state, int start, int length);
    // Marks a key the engine passes over, once for a run of keys that
    // belong under a missing [Statedef] header.
    void markIgnoredKey(const QString& key, int start, int length);

    // What the lines of one section hold, gathered from what each line's
    // check read of it: the trigger lines, the controller named first, the
    // keys given. Places count the lines of the section, its header 0.
    struct SectionFacts
    {
        quint32 revision = 0;  // of the text when gathered
        QTextBlock header;     // the header line (or the text's first line)
        QTextBlock end;        // the next header, or none
        QTextBlock line;       // the line the facts were last asked for,
        int lineIndex = 0;     // and its place
        bool anyTrigger = false;
        bool trigger1 = false;
        int firstTrigger = -1;  // the place of the first trigger line
        int typeLines = 0;
        int secondType = -1;  // the place of a second type line
        QString firstType;
        QVector<quint32> keys;  // the keys' hashes, sorted
        quint32 digest = 0;     // of every code line's facts, in order
        bool hasKey(const QString& key) const;
    };
    // The facts of the section the current line lies in, gathered once for
    // all of its lines while one check goes through them.
    const SectionFacts& sectionFacts();
    SectionFacts gatherSection(QTextBlock header);
    // Moves the facts on to the current line when the check comes from the line before.
    void followSection(const TextLineFacts& facts);
    // What a line's check read of it; a line not checked yet is read now.
    TextLineFacts factsOf(QTextBlock block);
    // The document's revision with its size (a text set into an empty
    // document may keep the empty one's revision), that many edits on.
    quint32 textRevision(int editsAhead = 0) const;
    // Whether the line before the current one, passing over blank and
    // comment lines within the section, begins with one of the keys (a run
    // of NUL-separated words).
    bool previousLineHasKey(const char* keys);
    // Whether a line of the current section holds the text, blanks left out.
    bool sectionMentions(const QString& text);
    SectionFacts m_facts;

    // Commands: the lines of [Command], [Remap] and [Defaults], a command's
    // key string, and the marks a [Command] header carries.
    void checkCommandFileLine(int previous);
    void checkCommandKeys();
    void checkCommandHeader(int previous, int start, int length);
    // Whether a header whose first word is this (lower case) stands above
    // the current line, or anywhere else in the text when below is set.
    bool headerAbove(const char* word, bool below = false);
};
