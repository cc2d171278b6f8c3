#pragma once
// The processor of the engine's text files (definitions, commands, states,
// animation text, stages, storyboards, fonts): tokenizes each block, colours
// it, checks it against the vocabulary and the engine version, keeps the
// section in the block state and the marks and fold level in the block data.
// It embeds the text's outline and re-checks the whole document when the
// engine version changes.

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

    // Points the tokenizer at the start of a text, which must outlive the reads.
    void beginText(const QString& text);
    MugenToken nextToken();
    QString peekWord() const;
    QString tokenString() const;

    void markWarning(QTextCharFormat& format, const QString& text, int start, int length);
    void markErrorAt(QTextCharFormat& format, const QString& text, int start, int length);
    void markError(QTextCharFormat& format, const QString& text);
    bool expect(int kind, const QTextCharFormat* format);
    void expectNumber(int kind);
    void reportMissingValues(int count);
    // Whether the line being checked (its text given) is a header, or a blank
    // or comment line with only such lines between it and a header;
    // nextIsState tells whether that header opens a state.
    bool closesSection(const QString& text, bool& nextIsState);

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
    void checkTriggerArguments(const MugenParamInfo& record, const QString& key);

    void checkParameter(const QMugenSyntaxProperties::ParamMap& params, const QString& owner);
    void checkParameterValue(const MugenParamInfo& record);

    QMugenSyntaxProperties* properties;
    // Whether the animations hold an action of that number; when set, an
    // action number written alone that they lack gets a warning.
    std::function<bool(int)> actionExists;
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
    // The run of blank and comment lines closesSection last walked over, by
    // block number; used for the next line while the revision stays.
    struct
    {
        int revision = -1;
        int first = -1;
        int last = -1;
        int next = -1;
        bool closes = false;
        bool nextIsState = false;
    } m_blankRun;

protected:
    void highlightBlock(const QString& text) override;

private:
    QChar readChar(int& count);
    void putBack(int& count);
    void consume()
    {
        m_previous = token.kind;
        token = nextToken();
    }
    void apply(const MugenToken& t, const QTextCharFormat& format);
    void consumeLine();
    bool tokenIs(const char* word) const;

    void checkHeader(int& state);
    void checkTypeLine(int previous, int& state);
    void checkLine(int previous);
    void checkSurplus();
    // Marks the rest of the line, from the current token on, and consumes it.
    void markRestOfLine(bool isError, const QString& text);
    void checkLetterValue(const char* letters, const char* message);
    void checkKeyRules(int previous);
    void checkQuotes();
    void checkAnimation();
    void checkControllerLine(int previous);
    void checkEnumeratedWord(const MugenParamInfo& record);
    // Checks a prefix letter at the start of a "strexp" or "strexp2" value
    // that begins at valueColumn; true when it took the prefix itself.
    bool checkPrefix(const MugenParamInfo& record, int valueColumn);
    bool isTriggerOrRedirection(const QString& lower) const;
    // Moves the tokenizer back (or on) to a column of the block and reads the token there.
    void rereadFrom(int column);
    // Whether only blanks or a comment follow the current token.
    bool restIsEmpty() const;
    void checkRange();
    // Marks what is wrong on one line and leaves the rest of it unchecked.
    void stopLine();

    // What the lines of one section hold, read without checking them: the
    // trigger lines, the controller named first and the keys given.
    struct SectionFacts
    {
        int revision = -1;
        int header = -1;  // block number of the header line
        int last = -1;    // of the section's last line
        bool anyTrigger = false;
        bool trigger1 = false;
        int firstTrigger = -1;
        int typeLines = 0;
        int secondType = -1;  // block number of a second type line
        QString firstType;
        QStringList keys;
    };
    // The facts of the section the current block lies in, read once for
    // all of its lines while the text stays as it is.
    const SectionFacts& sectionFacts();
    // Whether the line before the current one, passing over blank and
    // comment lines within the section, begins with one of the keys (a run
    // of NUL-separated words).
    bool previousLineHasKey(const char* keys) const;
    void checkStateHeader(int previous, int state, int start, int length);
    // Marks a key the engine passes over, once for a run of keys that
    // belong under a missing [Statedef] header.
    void markIgnoredKey(const QString& key, int start, int length);
    void checkCommandKeys();
    // Warns of an action number after the "=" at that column that the
    // animations lack.
    void checkActionNumber(int equal);
    // Whether a line of the current section holds the text, blanks left out.
    bool sectionMentions(const QString& text);
    bool lineHasEqual() const;
    void refreshSection();

    const QChar* m_begin = nullptr;
    const QChar* m_end = nullptr;
    int m_depth = 0;
    // The line was marked where it goes wrong and is not checked further.
    bool m_stopped = false;
    // A missing part at the line's end is marked once.
    bool m_endReported = false;
    int m_previous = MugenTokenKind::End;
    SectionFacts m_facts;
    // A line whose change may alter the marks of its section's other lines.
    int m_refreshPosition = -1;
    QMetaObject::Connection m_changes;
    // Whether the line's key has had its value read: comma-separated values
    // after it are only passed over.
    bool m_valueRead = false;
};
