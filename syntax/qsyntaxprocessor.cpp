#include "syntax/qsyntaxprocessor.h"

#include "syntax/blockdata/qtexteditorblockdata.h"

#include <QTextDocument>

QSyntaxProcessor::QSyntaxProcessor(QTextDocument* document, int kind, QSyntaxProperties* properties)
    : QSyntaxHighlighter(document)
    , kind(kind)
    , properties(properties)
{
}

QSyntaxProcessor::~QSyntaxProcessor() = default;

void QSyntaxProcessor::versionChanged()
{
}

void QSyntaxProcessor::setVersion(quint32 newVersion)
{
    version = newVersion;
    versionChanged();
}

int QSyntaxProcessor::errorCount() const
{
    const QTextDocument* doc = document();
    if (!doc)
        return 0;
    int count = 0;
    for (QTextBlock block = doc->firstBlock(); block.isValid(); block = block.next()) {
        const QTextEditorBlockData* data = QTextEditorBlockData::of(block);
        if (!data)
            continue;
        for (const TextBlockMessage& message : data->messages) {
            if (message.isError)
                ++count;
        }
    }
    return count;
}

void QSyntaxProcessor::highlightBlock(const QString&)
{
    if (!currentBlockUserData())
        createBlockData();
}

QTextEditorBlockData* QSyntaxProcessor::createBlockData()
{
    auto* data = new QTextEditorBlockData;
    setCurrentBlockUserData(data);
    return data;
}
