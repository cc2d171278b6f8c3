#pragma once
// The processor of a plain-text document: no colours, empty block data.

#include "syntax/qnullsyntaxhierarchy.h"
#include "syntax/qsyntaxprocessor.h"

class QNullSyntaxProcessor : public QSyntaxProcessor
{
public:
    explicit QNullSyntaxProcessor(QTextDocument* document);

    QSyntaxHierarchy* hierarchy() override;

    QNullSyntaxHierarchy outline;

protected:
    void highlightBlock(const QString& text) override;
};
