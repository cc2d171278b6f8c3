#include "texteditor/document/qtextdoclayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <QtMath>

QTextDocLayout::QTextDocLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document)
    , m_blockCount(document->blockCount())
{
    // Heard before the highlighter, whose colours take a changed line's
    // layout away.
    connect(document, &QTextDocument::contentsChange, this, &QTextDocLayout::noteHeights);
}

void QTextDocLayout::noteHeights(int from, int, int charsAdded)
{
    for (Height& noted : m_heights)
        noted = Height();
    const QTextDocument* doc = document();
    if (doc->blockCount() != m_blockCount)
        return;
    QTextBlock block = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(from + qMax(1, charsAdded) - 1);
    for (Height& noted : m_heights) {
        if (!block.isValid())
            break;
        if (block.layout()->lineCount() > 0)
            noted = {block, block.layout()->boundingRect().height(), block.layout()->lineAt(0).width()};
        if (block == last)
            break;
        block = block.next();
    }
}

// Qt's own layout of a line walks every line of the text when the widest
// one shrinks, to narrow the text; here the text keeps its width until its
// next full layout, and a keystroke costs the one line.
bool QTextDocLayout::relayoutLine(const QTextBlock& block)
{
    QTextDocument* doc = document();
    const QTextOption option = doc->defaultTextOption();
    if (option.wrapMode() != QTextOption::NoWrap || !block.isVisible())
        return false;
    Height before;
    for (const Height& noted : m_heights) {
        if (noted.block == block)
            before = noted;
    }
    if (before.height < 0)
        return false;

    const qreal margin = doc->documentMargin();
    QTextLayout* layout = block.layout();
    layout->setTextOption(option);
    // The width Qt gave the line before.
    const qreal available = before.lineWidth;
    qreal height = 0;
    qreal widest = 0;
    layout->beginLayout();
    for (;;) {
        QTextLine line = layout->createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(available);
        line.setPosition(QPointF(margin, height));
        height += line.height();
        if (line.leading() < 0)
            height += qCeil(line.leading());
        widest = qMax(widest, line.naturalTextWidth() + 2 * margin);
    }
    layout->endLayout();
    QTextBlock(block).setLineCount(layout->lineCount());

    if (widest > m_widest) {
        const bool wider = widest > documentSize().width();
        m_widest = widest;
        if (wider)
            emit documentSizeChanged(documentSize());
    }
    if (layout->boundingRect().height() != before.height) {
        // The lines below move: the whole view is painted anew.
        emit documentSizeChanged(documentSize());
        requestUpdate();
        return true;
    }
    emit updateBlock(block);
    return true;
}

// Qt takes removed plus added characters as the span of a change. A line
// the highlighter re-colours is reported as its whole text removed and added
// again, so the span runs past the line, and Qt would lay out anew and
// repaint the whole view for every keystroke. Where no line was added or
// removed, the change ends where its added characters end; when that is
// within the line it starts in or the next one (which the highlighter
// checks again after a deletion), each of those lines is handed on as a
// change of its own, and only they are laid out and repainted.
void QTextDocLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    const QTextDocument* doc = document();
    const int blocks = doc->blockCount();
    const bool sameLines = blocks == m_blockCount;
    m_blockCount = blocks;
    // A text set anew is measured anew.
    if (from == 0 && charsAdded >= doc->characterCount() - 1)
        m_widest = 0;
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(from + qMax(1, charsAdded) - 1);
    if (!sameLines || charsRemoved == 0 || !first.isValid() || !last.isValid()
        || (last != first && last != first.next())) {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    for (QTextBlock block = first;; block = block.next()) {
        if (!relayoutLine(block))
            QPlainTextDocumentLayout::documentChanged(block.position(), 0, block.length());
        if (block == last)
            break;
    }
}

QSizeF QTextDocLayout::documentSize() const
{
    QSizeF size = QPlainTextDocumentLayout::documentSize();
    size.setWidth(qMax(size.width(), qMax(m_widest, qreal(minimumWidth))));
    return size;
}

void QTextDocLayout::setMinimumWidth(int width)
{
    const int previous = minimumWidth;
    minimumWidth = width;
    const int natural = int(qMax(QPlainTextDocumentLayout::documentSize().width(), m_widest));
    if (previous > natural || width > natural)
        emit documentSizeChanged(documentSize());
}
