#include "syntax/qsyntaxprocessor.h"

#include "syntax/blockdata/qtexteditorblockdata.h"

#include <QTextDocument>

QSyntaxProcessor::QSyntaxProcessor(QTextDocument* document, int kind, QSyntaxProperties* properties)
    : QSyntaxHighlighter(document)
    , kind(kind)
    , properties(properties)
{
    if (document) {
        // Marks a processor before this one left in the blocks count here.
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
            if (QTextEditorBlockData* data = QTextEditorBlockData::of(block))
                data->countIn(m_errors);
        }
        m_blockCount = document->blockCount();
        m_contentsChange =
            connect(document, &QTextDocument::contentsChange, this,
                    [this, document](int from, int, int added) { noteContentsChange(document, from, added); });
    }
}

// ~QSyntaxHighlighter clears the document's formats, which reports a change
// of contents; by then this part of the object is gone.
QSyntaxProcessor::~QSyntaxProcessor()
{
    disconnect(m_contentsChange);
}

void QSyntaxProcessor::versionChanged()
{
}

void QSyntaxProcessor::setVersion(quint32 newVersion)
{
    version = newVersion;
    versionChanged();
}

QSyntaxProcessor* QSyntaxProcessor::of(const QTextDocument* document)
{
    return document ? document->findChild<QSyntaxProcessor*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void QSyntaxProcessor::noteContentsChange(const QTextDocument* doc, int from, int added)
{
    // An edit inside one line keeps every block number; one that adds or
    // removes a line break renumbers what follows it. Removed breaks show in
    // the block count, added ones in the span of the inserted text.
    const int count = doc->blockCount();
    const int last = qMax(0, doc->characterCount() - 1);
    const bool lineBreaks =
        doc->findBlock(qMin(from + added, last)).blockNumber() != doc->findBlock(qMin(from, last)).blockNumber();
    if (count != m_blockCount || lineBreaks)
        ++m_foldRevision;
    m_blockCount = count;
}

void QSyntaxProcessor::setFoldLevel(QTextEditorBlockData* data, int level)
{
    if (!data || data->foldLevel == level)
        return;
    data->foldLevel = level;
    ++m_foldRevision;
}

int QSyntaxProcessor::errorCount() const
{
    return *m_errors;
}

void QSyntaxProcessor::highlightBlock(const QString&)
{
    if (auto* data = static_cast<QTextEditorBlockData*>(currentBlockUserData()))
        data->countIn(m_errors);
    else
        createBlockData();
    if (m_checkProgress && ++m_checked % CheckProgressStep == 0) {
        m_reportingProgress = true;
        m_checkProgress(m_checked);
        m_reportingProgress = false;
    }
}

void QSyntaxProcessor::setCheckProgress(std::function<void(int checked)> report)
{
    m_checkProgress = std::move(report);
    m_checked = 0;
}

QTextEditorBlockData* QSyntaxProcessor::createBlockData()
{
    auto* data = new QTextEditorBlockData;
    data->countIn(m_errors);
    setCurrentBlockUserData(data);
    return data;
}
