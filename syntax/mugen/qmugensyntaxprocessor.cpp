#include "syntax/mugen/qmugensyntaxprocessor.h"

#include "syntax/mugen/qmugensyntaxproperties.h"

QMugenSyntaxProcessor::QMugenSyntaxProcessor(QTextDocument* document, QMugenSyntaxProperties* properties,
                                             bool checkErrors)
    : QSyntaxProcessor(document, Mugen, properties)
    , properties(properties)
    , checkErrors(checkErrors)
{
}

QMugenSyntaxProcessor::~QMugenSyntaxProcessor() = default;

QSyntaxHierarchy* QMugenSyntaxProcessor::hierarchy()
{
    return &outline;
}

void QMugenSyntaxProcessor::versionChanged()
{
    rehighlight();
}

void QMugenSyntaxProcessor::highlightBlock(const QString& text)
{
    QSyntaxProcessor::highlightBlock(text);
}
