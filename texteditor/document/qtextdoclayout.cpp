#include "texteditor/document/qtextdoclayout.h"

QTextDocLayout::QTextDocLayout(QTextDocument* document)
    : QPlainTextDocumentLayout(document)
{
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
