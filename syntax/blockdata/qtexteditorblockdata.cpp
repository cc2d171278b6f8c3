/*
 * Holds what is known of one text block and walks neighbouring blocks to fold regions and pair
 * brackets. Marks, brackets and the section digest live in a part allocated on first need and
 * dropped when all three are empty. Error counts flow into a tally shared between blocks, so each
 * change takes the block's old share out before adding the new one. The static functions reach the
 * data through the block and treat a block without data as level 0, not collapsed and without
 * brackets. Bracket matching and moving out of brackets both end in findUnmatched.
 */
#include "syntax/blockdata/qtexteditorblockdata.h"

#include <QTextLayout>

namespace {

// Shared empty lists let messages() and parentheses() return a reference even when the block has
// no extras.
const QVector<TextBlockMessage> noMessages;
const QVector<TextBlockParenthesis> noParentheses;

int errorsOf(const QVector<TextBlockMessage>& marks)
{
    int count = 0;
    for (const TextBlockMessage& message : marks) {
        if (message.isError)
            ++count;
    }
    return count;
}

} // namespace

QTextEditorBlockData::~QTextEditorBlockData()
{
    // The block's errors leave the tally with it. The shared pointer keeps the counter alive even
    // if this block is its last holder.
    if (m_extras && m_extras->tally)
        *m_extras->tally -= m_extras->errors;
}

const QVector<TextBlockMessage>& QTextEditorBlockData::messages() const
{
    return m_extras ? m_extras->messages : noMessages;
}

const QVector<TextBlockParenthesis>& QTextEditorBlockData::parentheses() const
{
    return m_extras ? m_extras->parentheses : noParentheses;
}

void QTextEditorBlockData::trimExtras()
{
    // Dropping the extras needs no change to the tally: without messages, errors is 0. A digest of
    // 0 counts as none.
    if (m_extras && m_extras->messages.isEmpty() && m_extras->parentheses.isEmpty() && !m_extras->sectionDigest)
        m_extras.reset();
}

void QTextEditorBlockData::setMessages(const QVector<TextBlockMessage>& marks, const ErrorTally& tally)
{
    if (marks.isEmpty() && !m_extras)
        return;
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    // The old share must go before errors is overwritten. With the same tally passed again, a
    // block going from 3 errors to 1 subtracts 3 and adds 1, a net change of -2.
    if (m_extras->tally)
        *m_extras->tally -= m_extras->errors;
    // A copy of its own size: the checker's list keeps the room it grew to.
    m_extras->messages = marks.isEmpty() ? QVector<TextBlockMessage>()
                                         : QVector<TextBlockMessage>(marks.cbegin(), marks.cend());
    m_extras->errors = errorsOf(marks);
    m_extras->tally = tally;
    if (tally)
        *tally += m_extras->errors;
    trimExtras();
}

void QTextEditorBlockData::setParentheses(const QVector<TextBlockParenthesis>& brackets)
{
    if (brackets.isEmpty() && !m_extras)
        return;
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    // An equal list is left in place, which spares a new allocation when the brackets of a line
    // have not changed.
    if (m_extras->parentheses != brackets)
        m_extras->parentheses = brackets.isEmpty() ? QVector<TextBlockParenthesis>()
                                                   : QVector<TextBlockParenthesis>(brackets.cbegin(), brackets.cend());
    trimExtras();
}

void QTextEditorBlockData::countIn(const ErrorTally& tally)
{
    // A block without extras has no errors to move, and a block already counted in this tally must
    // not be counted twice.
    if (!m_extras || m_extras->tally == tally)
        return;
    if (m_extras->tally)
        *m_extras->tally -= m_extras->errors;
    m_extras->tally = tally;
    if (tally)
        *tally += m_extras->errors;
}

quint32 QTextEditorBlockData::sectionDigest() const
{
    return m_extras ? m_extras->sectionDigest : 0;
}

void QTextEditorBlockData::setSectionDigest(quint32 digest)
{
    // Without extras the digest already reads as 0, so storing 0 needs no allocation.
    if (!digest && !m_extras)
        return;
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    m_extras->sectionDigest = digest;
    trimExtras();
}

// A mark's end column is exclusive (end = start + length), as the checkers set it.
const TextBlockMessage* QTextEditorBlockData::markAt(int column) const
{
    // Where marks overlap, the earliest in the list wins. The returned pointer leads into the
    // block's own list, so it must not be kept across setMessages().
    for (const TextBlockMessage& message : messages()) {
        if (message.covers(column))
            return &message;
    }
    return nullptr;
}

QString QTextEditorBlockData::messageAt(int column) const
{
    const TextBlockMessage* mark = markAt(column);
    return mark ? mark->text : QString();
}

QTextEditorBlockData* QTextEditorBlockData::of(const QTextBlock& block)
{
    if (!block.isValid())
        return nullptr;
    // Every block data of a text document is one of these: the processors and
    // the editor set no other kind.
    return static_cast<QTextEditorBlockData*>(block.userData());
}

QTextEditorBlockData* QTextEditorBlockData::ensure(QTextBlock& block)
{
    if (!block.isValid())
        return nullptr;
    QTextEditorBlockData* data = of(block);
    if (!data) {
        data = new QTextEditorBlockData;
        // The block takes ownership of the data, so nothing here deletes it.
        block.setUserData(data);
    }
    return data;
}

bool QTextEditorBlockData::isCollapsed(const QTextBlock& block)
{
    const QTextEditorBlockData* data = of(block);
    return data && data->collapsed;
}

int QTextEditorBlockData::foldLevelOf(const QTextBlock& block)
{
    const QTextEditorBlockData* data = of(block);
    return data ? data->foldLevel : 0;
}

bool QTextEditorBlockData::isFoldable(const QTextBlock& block)
{
    if (!block.isValid())
        return false;
    const QTextBlock next = block.next();
    // A block heads a fold only if the very next block lies deeper: levels 1, 2 make the first
    // foldable, levels 1, 1 do not. The last block of a document never is.
    return next.isValid() && foldLevelOf(next) > foldLevelOf(block);
}

bool QTextEditorBlockData::hasParentheses(const QTextBlock& block)
{
    const QTextEditorBlockData* data = of(block);
    return data && !data->parentheses().isEmpty();
}

QVector<TextBlockParenthesis> QTextEditorBlockData::parenthesesOf(const QTextBlock& block)
{
    const QTextEditorBlockData* data = of(block);
    return data ? data->parentheses() : QVector<TextBlockParenthesis>();
}

void QTextEditorBlockData::setCollapsedMark(QTextBlock block, bool collapsed)
{
    if (collapsed) {
        if (QTextEditorBlockData* data = ensure(block))
            data->collapsed = true;
    } else if (QTextEditorBlockData* data = of(block)) {
        // Clearing goes through of() rather than ensure(), because a block without data already
        // reads as not collapsed.
        data->collapsed = false;
    }
}

void QTextEditorBlockData::setFoldLevel(QTextBlock block, int level)
{
    // Level 0 is what a block without data reports, so it is written only where data exists.
    if (level == 0) {
        if (QTextEditorBlockData* data = of(block))
            data->foldLevel = 0;
    } else if (QTextEditorBlockData* data = ensure(block)) {
        // Levels never go below 0: adding -3 to level 1 asks for -2 and stores 0.
        data->foldLevel = qMax(0, level);
    }
}

void QTextEditorBlockData::addFoldLevel(QTextBlock block, int delta)
{
    if (delta == 0)
        return;
    setFoldLevel(block, foldLevelOf(block) + delta);
}

void QTextEditorBlockData::setParentheses(QTextBlock block, const QVector<TextBlockParenthesis>& parentheses)
{
    if (!parentheses.isEmpty()) {
        if (QTextEditorBlockData* data = ensure(block))
            data->setParentheses(parentheses);
    } else if (QTextEditorBlockData* data = of(block)) {
        data->setParentheses({});
    }
}

void QTextEditorBlockData::setCollapsed(QTextBlock block, bool show)
{
    if (!isFoldable(block))
        return;
    // The region is the run of following blocks deeper than the head. With levels 0, 1, 2, 0,
    // folding the first block hides the second and third and stops at the fourth, whose level is
    // not above 0. Collapsed marks of inner blocks are left alone, so a later unfolding can
    // restore the inner folds as they were.
    const int level = foldLevelOf(block);
    QTextBlock b = block.next();
    while (b.isValid() && foldLevelOf(b) > level) {
        if (!show) {
            // The last block stays visible so the document never ends inside a fold.
            if (!b.next().isValid())
                break;
            b.setVisible(false);
            // A hidden block must count no lines, or the line numbering of the layout would still
            // reserve room for it.
            b.setLineCount(0);
            b = b.next();
            continue;
        }
        b.setVisible(true);
        // A block not laid out yet reports 0 lines, but a visible one must count at least one.
        b.setLineCount(qMax(1, b.layout() ? b.layout()->lineCount() : 0));
        if (isCollapsed(b) && b.next().isValid()) {
            // A collapsed inner fold keeps its contents hidden.
            const int innerLevel = foldLevelOf(b);
            // Moves past the inner contents without touching them; the inner head itself has just
            // been made visible.
            b = b.next();
            while (b.isValid() && foldLevelOf(b) > innerLevel)
                b = b.next();
        } else {
            b = b.next();
        }
    }
    // Only the head carries the mark. It is set after the walk, which reads the marks of the inner
    // blocks but not this one.
    setCollapsedMark(block, !show);
}

namespace {

int columnOf(const QTextCursor& cursor)
{
    return cursor.position() - cursor.block().position();
}

bool hasBracketAt(const QTextBlock& block, int column, int type)
{
    const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
    if (!data)
        return false;
    for (const TextBlockParenthesis& p : data->parentheses()) {
        if (p.position == column && p.type == type)
            return true;
    }
    return false;
}

bool isSquare(const TextBlockParenthesis& p)
{
    return p.character == QLatin1Char('[') || p.character == QLatin1Char(']');
}

// Walks the brackets after (forward) or before (backward) the cursor, skipping
// those of the cursor's own block that `passOver` rejects, and stops at the
// first bracket of the wanted type at depth 0.
template <typename PassOver>
bool findUnmatched(const QTextCursor& cursor, bool forward, bool squareOnly, PassOver passOver,
                   QTextBlock& foundBlock, int& foundColumn)
{
    // Depth counts brackets met on the way that open a nested pair as seen in the walking
    // direction. In "(a(b)c)", going forward from column 1, the bracket at 2 raises depth to 1,
    // the one at 4 lowers it to 0, and the one at 6 is the result. Only the type is compared, not
    // the character, so a "]" can close a "(" unless squareOnly filters the others out. Each
    // block's list has to be in column order.
    const int wanted = forward ? TextBlockParenthesis::Closing : TextBlockParenthesis::Opening;
    int depth = 0;
    bool ownBlock = true;
    for (QTextBlock block = cursor.block(); block.isValid(); block = forward ? block.next() : block.previous()) {
        const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
        if (data) {
            const QVector<TextBlockParenthesis>& brackets = data->parentheses();
            const int count = brackets.size();
            for (int k = 0; k < count; ++k) {
                const TextBlockParenthesis& p = brackets.at(forward ? k : count - 1 - k);
                if (squareOnly && !isSquare(p))
                    continue;
                if (ownBlock && passOver(forward ? k : count - 1 - k, p))
                    continue;
                if (p.type != wanted) {
                    ++depth;
                } else if (depth == 0) {
                    foundBlock = block;
                    foundColumn = p.position;
                    return true;
                } else {
                    --depth;
                }
            }
        }
        // The pass-over test uses columns or indexes of the cursor's block, which mean nothing in
        // the blocks that follow.
        ownBlock = false;
    }
    return false;
}

bool moveOut(QTextCursor& cursor, QTextCursor::MoveMode mode, bool forward, bool squareOnly)
{
    const int c = columnOf(cursor);
    QTextBlock block;
    int column = 0;
    bool found;
    if (forward) {
        found = findUnmatched(
            cursor, true, squareOnly,
            [c](int, const TextBlockParenthesis& p) {
                // An opening bracket right at the cursor counts as passed, so the cursor leaves
                // that pair: in "(a(b)c)" from column 2 it lands at 5, behind the inner closing
                // bracket.
                return p.type == TextBlockParenthesis::Opening ? p.position <= c : p.position < c;
            },
            block, column);
        if (found)
            cursor.setPosition(block.position() + column + 1, mode);
    } else {
        found = findUnmatched(
            cursor, false, squareOnly,
            [c](int, const TextBlockParenthesis& p) {
                // The mirror case: a closing bracket just before the cursor counts as passed. In
                // "(a(b)c)" from column 5 the cursor lands at 2, before the inner opening bracket.
                // When nothing is found, the cursor stays as it was.
                return p.type == TextBlockParenthesis::Opening ? p.position >= c : p.position >= c - 1;
            },
            block, column);
        if (found)
            cursor.setPosition(block.position() + column, mode);
    }
    return found;
}

} // namespace

bool QTextEditorBlockData::matchParenthesisBeforeCursor(QTextCursor& cursor)
{
    // The selection is dropped even when no match follows, so a false result still leaves the
    // cursor without one.
    cursor.clearSelection();
    if (!hasBracketAt(cursor.block(), columnOf(cursor) - 1, TextBlockParenthesis::Closing))
        return false;
    return scanBackward(cursor);
}

bool QTextEditorBlockData::matchParenthesisAtCursor(QTextCursor& cursor)
{
    cursor.clearSelection();
    if (!hasBracketAt(cursor.block(), columnOf(cursor), TextBlockParenthesis::Opening))
        return false;
    return scanForward(cursor);
}

bool QTextEditorBlockData::scanBackward(QTextCursor& cursor)
{
    return scanFrom(cursor, false);
}

bool QTextEditorBlockData::scanForward(QTextCursor& cursor)
{
    return scanFrom(cursor, true);
}

// The bracket at column c (forward) or c - 1 (backward) and its partner.
bool QTextEditorBlockData::scanFrom(QTextCursor& cursor, bool forward)
{
    const QTextEditorBlockData* data = of(cursor.block());
    if (!data)
        return false;
    // A cursor stands between characters: forward looks at the one after it, backward at the one
    // before it.
    const int column = columnOf(cursor) - (forward ? 0 : 1);
    const QVector<TextBlockParenthesis>& brackets = data->parentheses();
    const int count = brackets.size();
    int index = -1;
    for (int k = 0; k < count && index < 0; ++k) {
        const int i = forward ? k : count - 1 - k;
        if (brackets.at(i).position == column)
            index = i;
    }
    // The bracket's type is not tested here. From a closing bracket, a forward scan finds the
    // closing bracket of the enclosing pair; the match functions rule this out by testing the type
    // first.
    if (index < 0)
        return false;
    // The found bracket and those on its near side count as already passed.
    QTextBlock block;
    int found = 0;
    if (!findUnmatched(
            cursor, forward, false,
            [index, forward](int k, const TextBlockParenthesis&) { return forward ? k <= index : k >= index; }, block,
            found))
        return false;
    cursor.clearSelection();
    // With the anchor left at the starting position, the selection spans both brackets. In "(a)"
    // forward from 0 it runs to 3, backward from 3 it runs to 0.
    cursor.setPosition(block.position() + found + (forward ? 1 : 0), QTextCursor::KeepAnchor);
    return true;
}

bool QTextEditorBlockData::moveOutForward(QTextCursor& cursor, QTextCursor::MoveMode mode)
{
    return moveOut(cursor, mode, true, false);
}

bool QTextEditorBlockData::moveOutBackward(QTextCursor& cursor, QTextCursor::MoveMode mode)
{
    return moveOut(cursor, mode, false, false);
}

bool QTextEditorBlockData::moveOutSquareForward(QTextCursor& cursor)
{
    return moveOut(cursor, QTextCursor::MoveAnchor, true, true);
}

bool QTextEditorBlockData::moveOutSquareBackward(QTextCursor& cursor)
{
    return moveOut(cursor, QTextCursor::MoveAnchor, false, true);
}
