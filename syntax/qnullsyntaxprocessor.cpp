/*
 * Processes plain text without colouring it: the base keeps the block data and the error tally.
 */
#include "syntax/qnullsyntaxprocessor.h"

QNullSyntaxProcessor::QNullSyntaxProcessor(QTextDocument* document)
    : QSyntaxProcessor(document, None, nullptr)
{
}

QSyntaxHierarchy* QNullSyntaxProcessor::hierarchy()
{
    return &outline;
}

void QNullSyntaxProcessor::highlightBlock(const QString& text)
{
    QSyntaxProcessor::highlightBlock(text);
    // With the same state everywhere, an edit does not spread to later blocks.
    setCurrentBlockState(0);
}
