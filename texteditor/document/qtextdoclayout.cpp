#include "texteditor/document/qtextdoclayout.h"

#include <QTextBlock>
#include <QTextDocument>

QTextDocLayout::QTextDocLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document)
    , m_blockCount(document->blockCount())
{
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
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(from + qMax(1, charsAdded) - 1);
    if (!sameLines || charsRemoved == 0 || !first.isValid() || !last.isValid()
        || (last != first && last != first.next())) {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
        return;
    }
    for (QTextBlock block = first;; block = block.next()) {
        QPlainTextDocumentLayout::documentChanged(block.position(), 0, block.length());
        if (block == last)
            break;
    }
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
