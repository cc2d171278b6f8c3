// QMugenSyntaxProcessor's core: construction, the walk through a line, the
// marks, fold levels and re-checks of sections whose lines depend on each other.

#include "syntax/mugen/qmugensyntaxprocessor.h"

#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/mugen/mugencheckhelpers.h"
#include "syntax/mugen/mugenlinefacts.h"

#include <QTextBlock>
#include <QTextDocument>

using K = MugenTokenKind;
using namespace MugenCheck;

namespace {

// The text of a token of one fixed spelling; empty for the others.
const char* spelling(int kind)
{
    switch (kind) {
    case K::Plus: return "+";
    case K::Minus: return "-";
    case K::Slash: return "/";
    case K::Percent: return "%";
    case K::Star: return "*";
    case K::Power: return "**";
    case K::BitAnd: return "&";
    case K::LogicalAnd: return "&&";
    case K::BitOr: return "|";
    case K::LogicalOr: return "||";
    case K::BitXor: return "^";
    case K::LogicalXor: return "^^";
    case K::Equal: return "=";
    case K::Less: return "<";
    case K::LessEqual: return "<=";
    case K::Greater: return ">";
    case K::GreaterEqual: return ">=";
    case K::Not: return "!";
    case K::NotEqual: return "!=";
    case K::Comma: return ",";
    case K::LeftParen: return "(";
    case K::RightParen: return ")";
    case K::LeftBracket: return "[";
    case K::RightBracket: return "]";
    case K::Colon: return ":";
    default: return "";
    }
}

const QChar FullWidthBlank(0x3000);

bool isStateSection(int state)
{
    return state == State || (state >= FirstStateController && state < FirstBgController);
}

// Sections some of whose marks rest on their other lines: a controller's
// (its trigger1, its type, its parameters), a command's (its name and
// command) and a statedef's (the controllers that follow it).
bool linesDependOnEachOther(int state)
{
    return state == Command || state == Statedef || state == NothingSelected || isStateSection(state);
}

// The fold level of a line after the one whose data is given.
int foldLevelAfter(const QTextEditorBlockData* before, bool header, bool closes, bool nextIsState, int state)
{
    if (!before)
        return 0;
    if (header && !before->closesSection)
        return before->foldLevel - 1;
    if (before->headerLine)
        return before->foldLevel + 1;
    if (closes && !before->closesSection) {
        if (isStateSection(state))
            return before->foldLevel - (nextIsState ? 1 : 2);
        return before->foldLevel - (nextIsState ? 0 : 1);
    }
    return before->foldLevel;
}

TextLineFacts::Kind kindIn(const QTextEditorBlockData* data)
{
    return data ? TextLineFacts::Kind(data->facts.kind) : TextLineFacts::Unread;
}

} // namespace

QMugenSyntaxProcessor::QMugenSyntaxProcessor(QTextDocument* document, QMugenSyntaxProperties* properties,
                                             bool checkErrors)
    : QSyntaxProcessor(document, Mugen, properties)
    , properties(properties)
    , checkErrors(checkErrors)
{
    for (QChar& c : tokenText)
        c = QChar();
    if (document) {
        m_recheckStart = QTextCursor(document);
        m_recheckStart.setKeepPositionOnInsert(true);
        m_recheckEnd = QTextCursor(document);
        m_blockCount = document->blockCount();
        // A line changed is checked again and says when its section's other
        // lines must be; removed lines cannot, so their place is noted here.
        m_changes = connect(document, &QTextDocument::contentsChange, this, [this, document](int position, int, int) {
            const int count = document->blockCount();
            if (count < m_blockCount)
                noteRecheck(position);
            m_blockCount = count;
        });
    }
}

QMugenSyntaxProcessor::~QMugenSyntaxProcessor()
{
    // The base's teardown clears the colours, which the document reports as
    // a change: this part of the object must hear of it no more.
    disconnect(m_changes);
}

QSyntaxHierarchy* QMugenSyntaxProcessor::hierarchy()
{
    return &outline;
}

void QMugenSyntaxProcessor::versionChanged()
{
    rehighlight();
}

// ---------------------------------------------------------------------------
// Marks and small checks

void QMugenSyntaxProcessor::markWarning(QTextCharFormat& format, const QString& text, int start, int length)
{
    format.setUnderlineColor(TextBlockMessage::underlineColor(false));
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    blockMessages.append({false, start, start + length, text});
}

void QMugenSyntaxProcessor::markErrorAt(QTextCharFormat& format, const QString& text, int start, int length)
{
    if (!checkErrors)
        return;
    format.setUnderlineColor(TextBlockMessage::underlineColor(true));
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    blockMessages.append({true, start, start + length, text});
}

void QMugenSyntaxProcessor::markError(QTextCharFormat& format, const QString& text)
{
    markErrorAt(format, text, token.start, token.length);
}

void QMugenSyntaxProcessor::apply(const MugenToken& t, const QTextCharFormat& format)
{
    setFormat(t.start, t.length, format);
}

bool QMugenSyntaxProcessor::expect(int kind, const QTextCharFormat* format)
{
    // A stopped line is already marked once.
    if (m_stopped)
        return false;
    if (token.kind == kind) {
        if (format)
            apply(token, *format);
        consume();
        return true;
    }
    QTextCharFormat error;
    if (token.kind == K::End) {
        // What is missing at the end of a line is told once.
        if (m_endReported)
            return false;
        m_endReported = true;
        const QString missing = QLatin1String(spelling(kind));
        if (!missing.isEmpty())
            markError(error, tr("Missing '%1'").arg(missing));
        else if (*spelling(m_previous))
            markError(error, tr("No value after '%1'").arg(QLatin1String(spelling(m_previous))));
        else
            markError(error, tr("Missing value"));
        return false;
    }
    if (token.kind == K::Unknown && tokenText[0] == QLatin1Char('"'))
        markError(error, tr("Text without its closing '\"': M.U.G.E.N. refuses it"));
    else
        markError(error, tr("Unexpected token '%1'").arg(tokenString()));
    if (token.kind != K::End) {
        apply(token, error);
        consume();
    }
    return false;
}

void QMugenSyntaxProcessor::skipToEqual()
{
    if (token.kind == K::Equal || token.kind == K::End || !lineHasEqual())
        return;
    // The engine takes the line's first word as its key and its value
    // after the "=": what stands between is passed over.
    const int start = token.start;
    int end = start;
    while (token.kind != K::Equal && token.kind != K::End) {
        end = token.start + tokenTextLength;
        consume();
    }
    QTextCharFormat warning;
    markWarning(warning, tr("M.U.G.E.N. passes over '%1' between the key and the '='")
                             .arg(QString(m_begin + start, end - start).trimmed()),
                start, end - start);
    setFormat(start, end - start, warning);
}

void QMugenSyntaxProcessor::expectNumber(int kind)
{
    if (token.kind == K::Minus) {
        apply(token, textFormat(QTextFormats::Number));
        consume();
    }
    expect(kind, &textFormat(QTextFormats::Number));
}

void QMugenSyntaxProcessor::stopLine()
{
    consumeLine();
    m_stopped = true;
}

// ---------------------------------------------------------------------------
// The line walk

void QMugenSyntaxProcessor::highlightBlock(const QString& text)
{
    QSyntaxProcessor::highlightBlock(text);
    auto* data = static_cast<QTextEditorBlockData*>(currentBlockUserData());
    const int previous = previousBlockState();
    const TextLineFacts facts = MugenLineFacts::read(text);
    const TextLineFacts before = data ? data->facts : TextLineFacts();
    if (data)
        data->facts = facts;
    followSection(facts);
    int state = Working;
    bool header = false;
    m_stopped = false;
    m_endReported = false;
    m_previous = K::End;
    m_valueRead = false;
    expressionMode = false;
    digitsInWords = true;

    if (!text.isEmpty()) {
        beginText(text);
        consume();
        header = token.kind == K::LeftBracket;
        // A "type" line selects a controller only where one may stand; in
        // the other sections it is a key like any other.
        const bool typeSelects = previous == NoSection || previous == State || previous == Bg
                                 || previous == BgCtrl || previous == Def || previous >= NothingSelected;
        if (header) {
            const int start = token.start;
            checkHeader(state);
            const int length = token.start - start;
            // The engine reads a header up to its "]".
            if (!m_stopped && token.kind != K::End)
                markRestOfLine(false, tr("M.U.G.E.N. ignores the text after the header"));
            if (state == State || state == Command || state == Statedef) {
                checkStateHeader(previous, state, start, length);
                if (data)
                    data->setSectionDigest(sectionFacts().digest);
            }
        } else if (token.kind != K::End) {
            if (tokenIs("type") && typeSelects)
                checkTypeLine(previous, state);
            else
                checkLine(previous);
            checkSurplus();
        }
    }

    if (data) {
        data->setMessages(blockMessages, errorTally());
        data->setParentheses(blockParentheses);
    }
    // Emptied, keeping the room they grew to for the next line.
    blockMessages.clear();
    blockParentheses.clear();

    if (state == Working)
        state = previous;
    setCurrentBlockState(state);
    foldLine(data, facts, header, state);

    // A blank or comment line that comes or goes changes nothing the other
    // lines read; any other change may change their marks.
    if (before != facts && !(before.kind == TextLineFacts::Unread && facts.kind == TextLineFacts::Blank)
        && linesDependOnEachOther(previous))
        noteRecheck(currentBlock().position());
}

void QMugenSyntaxProcessor::checkSurplus()
{
    if (token.kind == K::End || m_stopped)
        return;
    // The engine refuses a key given more values than it takes.
    if (m_valueRead && token.kind == K::Comma)
        markRestOfLine(true, tr("Too many values: M.U.G.E.N. takes fewer here"));
    else if (token.kind == K::Unknown && tokenText[0] == FullWidthBlank)
        markRestOfLine(true, tr("Full-width blank after the value: M.U.G.E.N. cannot read it"));
    else
        markRestOfLine(true, tr("Syntax error - code ends before line"));
}

void QMugenSyntaxProcessor::markRestOfLine(bool isError, const QString& text)
{
    const int start = token.start;
    int length = 0;
    while (token.kind != K::End) {
        length += token.length;
        consume();
    }
    QTextCharFormat format;
    if (isError)
        markErrorAt(format, text, start, length);
    else
        markWarning(format, text, start, length);
    setFormat(start, length, format);
}

// ---------------------------------------------------------------------------
// Fold levels

void QMugenSyntaxProcessor::foldLine(QTextEditorBlockData* data, const TextLineFacts& facts, bool header, int state)
{
    const QTextBlock block = currentBlock();
    bool closes = header;
    bool nextIsState = header && state == State;
    if (facts.kind == TextLineFacts::Blank) {
        // A run of blank and comment lines takes the answer of the line
        // after it, kept there once that line has been checked; until then
        // the check settles the run when it gets there.
        const QTextEditorBlockData* after = QTextEditorBlockData::of(block.next());
        const TextLineFacts::Kind next = kindIn(after);
        if (next == TextLineFacts::Header || next == TextLineFacts::Blank) {
            closes = after->closesSection;
            nextIsState = after->nextIsState;
        }
    }
    const QTextBlock previous = block.previous();
    QTextEditorBlockData* before = QTextEditorBlockData::of(previous);
    const bool answer = header || facts.kind == TextLineFacts::Blank;
    if (kindIn(before) == TextLineFacts::Blank
        && (before->closesSection != (answer && closes) || before->nextIsState != (answer && nextIsState)))
        settleRun(previous, answer && closes, answer && nextIsState);
    if (data) {
        data->headerLine = header;
        data->closesSection = closes;
        data->nextIsState = nextIsState;
    }
    setFoldLevel(data, foldLevelAfter(before, header, closes, nextIsState, state));
}

void QMugenSyntaxProcessor::settleRun(QTextBlock last, bool closes, bool nextIsState)
{
    // Every line of the run gets the answer; their levels follow it, from
    // the first line of the run on.
    QTextBlock first = last;
    for (QTextBlock line = last; kindIn(QTextEditorBlockData::of(line)) == TextLineFacts::Blank;
         line = line.previous()) {
        QTextEditorBlockData* data = QTextEditorBlockData::of(line);
        data->closesSection = closes;
        data->nextIsState = nextIsState;
        first = line;
    }
    for (QTextBlock line = first;; line = line.next()) {
        setFoldLevel(QTextEditorBlockData::of(line), foldLevelAfter(QTextEditorBlockData::of(line.previous()), false,
                                                                  closes, nextIsState, line.userState()));
        if (line == last)
            break;
    }
}

// ---------------------------------------------------------------------------
// Re-checks of sections whose lines depend on each other

void QMugenSyntaxProcessor::noteRecheck(int position)
{
    // From the end of the line before, so that a header noted brings the
    // section it now ends.
    position = qMax(0, position - 1);
    if (!m_recheckPending) {
        m_recheckPending = true;
        m_recheckStart.setPosition(position);
        m_recheckEnd.setPosition(position);
    } else if (position < m_recheckStart.position()) {
        m_recheckStart.setPosition(position);
    } else if (position > m_recheckEnd.position()) {
        m_recheckEnd.setPosition(position);
    }
    // Once the highlighter is done with the change.
    if (!m_recheckQueued) {
        m_recheckQueued = true;
        QMetaObject::invokeMethod(this, [this]() { recheckSections(); }, Qt::QueuedConnection);
    }
}

void QMugenSyntaxProcessor::recheckSections()
{
    // A read's progress dialog lets events through in the middle of a check:
    // the sections are checked again once that check is done.
    if (reportingProgress()) {
        QMetaObject::invokeMethod(this, [this]() { recheckSections(); }, Qt::QueuedConnection);
        return;
    }
    m_recheckQueued = false;
    QTextDocument* doc = document();
    if (!doc || !m_recheckPending)
        return;
    m_recheckPending = false;
    const int last = m_recheckEnd.position();
    QTextBlock block = doc->findBlock(m_recheckStart.position());
    while (block.previous().isValid() && factsOf(block).kind != TextLineFacts::Header)
        block = block.previous();
    while (block.isValid()) {
        const SectionFacts facts = gatherSection(block);
        const QTextEditorBlockData* head = QTextEditorBlockData::of(block);
        // Only the lines of a section whose facts changed since its header
        // was checked; each is checked with the facts read once.
        if (head && linesDependOnEachOther(block.userState()) && facts.digest != head->sectionDigest()) {
            int index = 0;
            for (QTextBlock line = block; line.isValid() && line != facts.end; line = line.next(), ++index) {
                if (index > 0 && factsOf(line).kind != TextLineFacts::Entry)
                    continue;
                m_facts = facts;
                // rehighlightBlock opens an edit block, which counts as one edit.
                m_facts.revision = textRevision(1);
                m_facts.line = line;
                m_facts.lineIndex = index;
                rehighlightBlock(line);
            }
        }
        if (!facts.end.isValid() || facts.end.position() > last)
            break;
        block = facts.end;
    }
}
