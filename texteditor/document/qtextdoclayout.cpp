#include "texteditor/document/qtextdoclayout.h"

#include <QTextBlock>
#include <QTextDocument>

QTextDocLayout::QTextDocLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document)
    , m_blockCount(document->blockCount())
{
}

// Qt takes removed plus added characters as the span of a change. A block
// the highlighter re-colours is reported as its whole text removed and added
// again, so the span runs past the block, and Qt would lay out anew and
// repaint the whole view for every keystroke. Where no line was added or
// removed, the change ends where its added characters end: handed on as
// such, a change inside one line repaints that line only.
void QTextDocLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    const QTextDocument* doc = document();
    const int blocks = doc->blockCount();
    const int span = qMax(1, charsAdded);
    const bool sameLines = blocks == m_blockCount;
    m_blockCount = blocks;
    if (sameLines && charsRemoved > 0 && doc->findBlock(from) == doc->findBlock(from + span - 1))
        QPlainTextDocumentLayout::documentChanged(from, 0, span);
    else
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

QSizeF QTextDocLayout::documentSize() const
{
    QSizeF size = QPlainTextDocumentLayout::documentSize();
    if (minimumWidth > size.width())
        size.setWidth(minimumWidth);
    return size;
}

void QTextDocLayout::setMinimumWidth(int width)
{
    const int previous = minimumWidth;
    minimumWidth = width;
    const int natural = int(QPlainTextDocumentLayout::documentSize().width());
    if (previous > natural || width > natural)
        emit documentSizeChanged(documentSize());
}
