/*
 * Lets tests colour a text with the checker and read the results back from the document's blocks,
 * where marks, fold levels and states are kept. checkText() owns its document and returns copies,
 * while marksOnLine() reads a document that the caller has had highlighted.
 */
#pragma once
// Runs the M.U.G.E.N. checker over a text and lists the marks it made.

#include "syntax/blockdata/qtexteditorblockdata.h"
#include "syntax/mugen/qmugensyntaxprocessor.h"

#include <QString>
#include <QStringList>
#include <QTextDocument>

struct CheckedMark
{
    int line;
    TextBlockMessage message;
};

inline QList<CheckedMark> checkText(QMugenSyntaxProperties* properties, const QString& text, quint32 version,
                                    bool checkErrors = true, QList<int>* states = nullptr,
                                    QList<int>* levels = nullptr)
{
    QTextDocument document;
    QMugenSyntaxProcessor processor(&document, properties, checkErrors);
    // The version has to be set before rehighlight(), which checks all blocks at once without
    // waiting for an event loop.
    processor.version = version;
    document.setPlainText(text);
    processor.rehighlight();
    QList<CheckedMark> marks;
    int line = 0;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next(), ++line) {
        if (const QTextEditorBlockData* data = QTextEditorBlockData::of(block)) {
            for (const TextBlockMessage& message : data->messages())
                marks.append({line, message});
            // Only blocks with data add a level, but every block adds a state, so the two lists
            // can differ in length.
            if (levels)
                levels->append(data->foldLevel);
        }
        if (states)
            states->append(block.userState());
    }
    return marks;
}

// The texts of the marks on a line of the document.
inline QStringList marksOnLine(const QTextDocument& document, int line)
{
    QStringList texts;
    if (const QTextEditorBlockData* data = QTextEditorBlockData::of(document.findBlockByNumber(line))) {
        for (const TextBlockMessage& message : data->messages())
            texts.append(message.text);
    }
    return texts;
}

// Counts the blocks it is asked to check.
class CountingProcessor : public QMugenSyntaxProcessor
{
public:
    using QMugenSyntaxProcessor::QMugenSyntaxProcessor;
    int highlighted = 0;

protected:
    void highlightBlock(const QString& text) override
    {
        ++highlighted;
        QMugenSyntaxProcessor::highlightBlock(text);
    }
};

inline QString describe(const CheckedMark& mark)
{
    return QStringLiteral("%1:%2-%3 %4 %5")
        .arg(mark.line)
        .arg(mark.message.start)
        .arg(mark.message.end)
        .arg(mark.message.isError ? QStringLiteral("E") : QStringLiteral("W"), mark.message.text);
}
