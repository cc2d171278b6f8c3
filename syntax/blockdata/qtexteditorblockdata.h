#pragma once
// What the syntax processors found in one block (fold level, header flags,
// marks, brackets), and the operations on it that the code editor uses.

#include "syntax/blockdata/textblockmessage.h"
#include "syntax/blockdata/textblockparenthesis.h"
#include "syntax/blockdata/textlinefacts.h"

#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextCursor>
#include <QVector>

#include <memory>

class QTextEditorBlockData : public QTextBlockUserData
{
public:
    // The number of error marks over the blocks of one document; its
    // processor keeps one and every block it checks adds its own errors.
    using ErrorTally = std::shared_ptr<int>;

    QTextEditorBlockData() = default;
    ~QTextEditorBlockData() override;
    QTextEditorBlockData(const QTextEditorBlockData&) = delete;
    QTextEditorBlockData& operator=(const QTextEditorBlockData&) = delete;

    // What the checker read of the line itself.
    TextLineFacts facts;
    bool headerLine = false;
    // A header, or a blank or comment line with only such lines between it
    // and the next header; with nextIsState whether that header opens a
    // state (of a header: whether it opens one itself).
    bool closesSection = false;
    bool nextIsState = false;
    bool collapsed = false;
    int foldLevel = 0;

    // The marks and brackets of the line; most lines have neither, and keep
    // no room for them.
    const QVector<TextBlockMessage>& messages() const;
    const QVector<TextBlockParenthesis>& parentheses() const;

    // The first mark spanning the column (see TextBlockMessage::covers); null when none.
    const TextBlockMessage* markAt(int column) const;
    // Its text; null when none.
    QString messageAt(int column) const;

    // Replaces the marks, counting their errors in the tally (in none
    // without one) and no longer in the one they counted in before.
    void setMessages(const QVector<TextBlockMessage>& marks, const ErrorTally& tally = ErrorTally());
    void setParentheses(const QVector<TextBlockParenthesis>& brackets);
    // Counts this block's errors in the tally from now on, no longer in the
    // one it counted in before.
    void countIn(const ErrorTally& tally);

    // Of a header: a digest of its section's facts when it was last checked.
    quint32 sectionDigest() const;
    void setSectionDigest(quint32 digest);

    // The data of a block, or null for an invalid block or one without data.
    static QTextEditorBlockData* of(const QTextBlock& block);

    static bool isCollapsed(const QTextBlock& block);
    static int foldLevelOf(const QTextBlock& block);
    static bool isFoldable(const QTextBlock& block);
    static bool hasParentheses(const QTextBlock& block);
    static QVector<TextBlockParenthesis> parenthesesOf(const QTextBlock& block);

    static void setCollapsedMark(QTextBlock block, bool collapsed);
    // Levels written from outside a processor: only for documents no
    // processor checks, which would not learn of them (its fold revision
    // stays, and the editor keeps the block ranges it found).
    static void setFoldLevel(QTextBlock block, int level);
    static void addFoldLevel(QTextBlock block, int delta);
    static void setParentheses(QTextBlock block, const QVector<TextBlockParenthesis>& parentheses);

    // Folds (show false) or unfolds (show true) the region the block heads.
    static void setCollapsed(QTextBlock block, bool show);

    static bool matchParenthesisBeforeCursor(QTextCursor& cursor);
    static bool matchParenthesisAtCursor(QTextCursor& cursor);
    static bool scanBackward(QTextCursor& cursor);
    static bool scanForward(QTextCursor& cursor);

    static bool moveOutForward(QTextCursor& cursor, QTextCursor::MoveMode mode);
    static bool moveOutBackward(QTextCursor& cursor, QTextCursor::MoveMode mode);
    static bool moveOutSquareForward(QTextCursor& cursor);
    static bool moveOutSquareBackward(QTextCursor& cursor);

private:
    static QTextEditorBlockData* ensure(QTextBlock& block);
    static bool scanFrom(QTextCursor& cursor, bool forward);
    // Drops the room for marks and brackets once it holds nothing.
    void trimExtras();

    // Kept apart, so a line without marks or brackets costs only the fields above.
    struct Extras
    {
        QVector<TextBlockMessage> messages;
        QVector<TextBlockParenthesis> parentheses;
        ErrorTally tally;  // the one the errors count in
        int errors = 0;    // what this block adds to it
        quint32 sectionDigest = 0;
    };
    std::unique_ptr<Extras> m_extras;
};
